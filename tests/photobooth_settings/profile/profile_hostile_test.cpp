// Hostile and huge profile files end in a defined result, without a crash and
// without reading any file but the one named.
#include <gtest/gtest.h>

#include "profile_test_util.h"

#include "photobooth_settings/profile_bindings.h"
#include "photobooth_settings/profile_file.h"

#include <variant>

namespace {

using P = PhotoboothSettings;

std::string Wrap(const std::string& prolog, const std::string& children)
{
    return "<?xml version=\"1.0\" ?>\n" + prolog + "<calvexa_mac><photobooth_settings>" + children
           + "</photobooth_settings></calvexa_mac>\n";
}

bool AnyStringHolds(const P& settings, const wxString& needle)
{
    const PhotoboothBinding* rows = PhotoboothBindings();
    bool found = false;
    for (int i = 0; i < kPhotoboothBindingCount; ++i) {
        if (auto field = std::get_if<wxString P::*>(&rows[i].field))
            found = found || (settings.**field).Contains(needle);
    }
    return found;
}

TEST(ProfileHostile, FilesEndInADefinedResult)
{
    TempFolder folder;
    const wxString secretPath = folder.File("secret.txt");
    WriteBytes(secretPath, "SECRET");
    WriteBytes(folder.File("secret.dtd"), "<!ENTITY leak \"SECRET\">");
    const std::string secretUrl = "file://" + std::string(secretPath.utf8_str());

    std::string nesting;
    for (int i = 0; i < 1000000; ++i)
        nesting += "<a>";
    std::string siblings;
    for (int i = 0; i < 1000000; ++i)
        siblings += "<x>1</x>";
    std::string laughs = "<!DOCTYPE calvexa_mac [<!ENTITY lol0 \"lol\">";
    for (int i = 1; i <= 9; ++i)
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"" + std::string() + [&] {
            std::string refs;
            for (int k = 0; k < 10; ++k)
                refs += "&lol" + std::to_string(i - 1) + ";";
            return refs;
        }() + "\">";
    laughs += "]>\n";

    struct Case {
        const char* name;
        std::string bytes;
        ProfileReadResult result;
    };
    const Case cases[] = {
        {"a million levels", Wrap("", nesting), PROFILE_READ_ERROR},
        {"a million siblings",
         Wrap("", siblings + "<photoboothPrintCopies>3</photoboothPrintCopies>" + siblings),
         PROFILE_READ_OK},
        {"billion laughs", Wrap(laughs, "<photoboothMsg>&lol9;</photoboothMsg>"), PROFILE_READ_OK},
        {"external entity",
         Wrap("<!DOCTYPE calvexa_mac [<!ENTITY ext SYSTEM \"" + secretUrl + "\">]>\n",
              "<photoboothMsg>&ext;</photoboothMsg>"),
         PROFILE_READ_OK},
        {"external DTD",
         Wrap("<!DOCTYPE calvexa_mac SYSTEM \"secret.dtd\">\n", "<photoboothMsg>&leak;</photoboothMsg>"),
         PROFILE_READ_OK},
        {"parameter entity",
         Wrap("<!DOCTYPE calvexa_mac [<!ENTITY % p SYSTEM \"" + secretUrl + "\"> %p;]>\n",
              "<photoboothMsg>x</photoboothMsg>"),
         PROFILE_READ_OK},
        {"5 MB of text",
         Wrap("", "<photoboothMsg>" + std::string(5 * 1024 * 1024, 'x') + "</photoboothMsg>"),
         PROFILE_READ_OK},
        {"huge numbers",
         Wrap("", "<numberOfPhotoboothImages>99999999999</numberOfPhotoboothImages>"
                  "<photoboothInterval>99999999999</photoboothInterval>"
                  "<PhotoboothTouchscreenButton1><left>-99999999999</left><top>0</top>"
                  "<right>99999999999</right><bottom>99999999999</bottom></PhotoboothTouchscreenButton1>"),
         PROFILE_READ_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = folder.File("hostile.xml");
        WriteBytes(path, c.bytes);
        P s = Other();
        const ProfileReadResult result = ReadPhotoboothProfile(path, s);
        EXPECT_EQ(result, c.result);
        EXPECT_FALSE(AnyStringHolds(s, "SECRET"));
        if (result != PROFILE_READ_OK) {
            EXPECT_EQ(Differences(s, Other()), "");
        }
    }
}

TEST(ProfileHostile, ValuesOfHugeFilesAsRead)
{
    TempFolder folder;
    const wxString path = folder.File("big.xml");
    WriteBytes(path, Wrap("", "<photoboothMsg>" + std::string(5 * 1024 * 1024, 'x')
                                  + "</photoboothMsg><numberOfPhotoboothImages>99999999999"
                                    "</numberOfPhotoboothImages><photoboothInterval>99999999999"
                                    "</photoboothInterval><PhotoboothTouchscreenButton1>"
                                    "<left>-99999999999</left><top>0</top><right>99999999999</right>"
                                    "<bottom>10</bottom></PhotoboothTouchscreenButton1>"));
    P s = Other();
    ASSERT_EQ(ReadPhotoboothProfile(path, s), PROFILE_READ_OK);
    EXPECT_EQ(s.m_photoboothMsg.length(), size_t(5 * 1024 * 1024));
    EXPECT_EQ(s.m_numberOfPhotoboothImages, 20);
    EXPECT_EQ(s.m_photoboothInterval, 100);
    // The edges saturate; their difference wraps and is no area that can fire.
    EXPECT_EQ(s.m_photoboothTouchscreenButtons[0].m_rect.x, -2147483647 - 1);
    EXPECT_EQ(s.m_photoboothTouchscreenButtons[0].m_rect.width, -1);
}

}  // namespace
