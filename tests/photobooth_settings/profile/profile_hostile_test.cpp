// Hostile and huge profile files end in a defined result, without a crash and
// without reading any file but the one named.
#include <gtest/gtest.h>

#include "profile_test_util.h"

#include "app/held_values.h"
#include "photobooth_settings/profile_bindings.h"
#include "photobooth_settings/profile_file.h"

#include <variant>

namespace {

using P = PhotoboothSettings;

// Builds a whole profile file: the XML declaration, then the prolog (where a DOCTYPE and its
// entity declarations go), then the children inside the root and photobooth_settings elements that
// the reader expects.
std::string Wrap(const std::string& prolog, const std::string& children)
{
    return "<?xml version=\"1.0\" ?>\n" + prolog + "<calvexa_mac><photobooth_settings>" + children
           + "</photobooth_settings></calvexa_mac>\n";
}

// Searches every string field in the bindings table for the needle. get_if skips rows whose member
// pointer is not a wxString, so fonts, colours and numbers are never searched; this shows whether
// text from any other file reached the settings.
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

// Each case writes one file and reads it into settings that start as Other(). Every read must
// return the listed result and leave no string holding the secret text. A read that fails must
// also leave the settings exactly as they started.
TEST(ProfileHostile, FilesEndInADefinedResult)
{
    TempFolder folder;
    const wxString secretPath = folder.File("secret.txt");
    // The secret file and a DTD that declares an entity holding the same text sit beside the
    // profile. If either were read, "SECRET" would show up in a string field.
    WriteBytes(secretPath, "SECRET");
    WriteBytes(folder.File("secret.dtd"), "<!ENTITY leak \"SECRET\">");
    // A file URL naming the secret file, used as the SYSTEM identifier in the external-entity and
    // parameter-entity cases.
    const std::string secretUrl = "file://" + std::string(secretPath.utf8_str());

    // A million <a> elements that are opened and never closed. The case expects
    // PROFILE_READ_ERROR, not a crash.
    std::string nesting;
    for (int i = 0; i < 1000000; ++i)
        nesting += "<a>";
    // A million unknown <x> siblings sit on each side of one known element. The case expects OK,
    // so unknown elements are passed over and the value between them is still read.
    std::string siblings;
    for (int i = 0; i < 1000000; ++i)
        siblings += "<x>1</x>";
    // lol0 is "lol", and each lolN for N from 1 to 9 holds ten references to lol(N-1). So &lol9;
    // would expand to 10^9 copies of lol0, about 3 GB; the read must still end OK.
    std::string laughs = "<!DOCTYPE calvexa_mac [<!ENTITY lol0 \"lol\">";
    for (int i = 1; i <= 9; ++i)
        laughs += "<!ENTITY lol" + std::to_string(i) + " \"" + std::string() + [&] {
            // The lambda is called at once and returns the ten references to the previous entity,
            // e.g. ten "&lol0;" for lol1.
            std::string refs;
            for (int k = 0; k < 10; ++k)
                refs += "&lol" + std::to_string(i - 1) + ";";
            return refs;
        }() + "\">";
    laughs += "]>\n";

    // One input: its name for SCOPED_TRACE, the full file bytes, and the result the read must
    // return.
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
    // Every case reuses the same hostile.xml path, and each write replaces the previous case's
    // bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxString path = folder.File("hostile.xml");
        WriteBytes(path, c.bytes);
        // Starting from Other() gives a known copy to compare against when the read fails.
        P s = Other();
        const ProfileReadResult result = ReadPhotoboothProfile(path, s);
        EXPECT_EQ(result, c.result);
        EXPECT_FALSE(AnyStringHolds(s, "SECRET"));
        // The settings are only required to stay unchanged when the read fails; an OK read may set
        // values from the file.
        if (result != PROFILE_READ_OK) {
            EXPECT_EQ(Differences(s, Other()), "");
        }
    }
}

// Follows one big file through to the values it yields. The 5 MB message is cut, the out-of-range
// counts are held, and the touch area's edges are held before they form a rectangle.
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
    EXPECT_EQ(s.m_photoboothMsg, wxString(4096, 'x')) << "no screen shows more";
    // 99999999999 is above the image count's range and ends as 20; the same text in the interval
    // ends as 100.
    EXPECT_EQ(s.m_numberOfPhotoboothImages, 20);
    EXPECT_EQ(s.m_photoboothInterval, 100);
    // The edges are held to the display's range before they make an area.
    EXPECT_EQ(s.m_photoboothTouchscreenButtons[0].m_rect, wxRect(0, 0, 20000, 10));
}

// Values no control could set: each is held to its control's range (a touch
// action outside the action list is no action, a font the pickers' sizes)
// and named with what it became.
TEST(ProfileHostile, ValuesNoControlCouldSetAreHeldAndNamed)
{
    TempFolder folder;
    const wxString path = folder.File("held.xml");
    WriteBytes(path, Wrap("", "<photoboothMsgFont>Sans 999999</photoboothMsgFont>"
                              "<photoboothCaption1Font>0;999999;70;90;400;0;Sans;0</photoboothCaption1Font>"
                              "<photoboothCaption2Font>Sans 12</photoboothCaption2Font>"
                              "<numberOfPhotoboothImages>4</numberOfPhotoboothImages>"
                              "<PhotoboothCustomLayout1><left>-2147483648</left><top>2147483647</top>"
                              "<right>2147483647</right><bottom>-2147483648</bottom><image>1</image>"
                              "<rotation>2147483647</rotation></PhotoboothCustomLayout1>"
                              "<PhotoboothTouchscreenButton1><action>2147483647</action><left>-2147483648"
                              "</left><top>0</top><right>2147483647</right><bottom>10</bottom>"
                              "</PhotoboothTouchscreenButton1>"
                              "<PhotoboothTouchscreenButton2><action>-1</action><left>0</left><top>0"
                              "</top><right>10</right><bottom>10</bottom></PhotoboothTouchscreenButton2>"
                              "<PhotoboothTouchscreenButton3><action>23</action><left>5</left><top>6"
                              "</top><right>70</right><bottom>80</bottom></PhotoboothTouchscreenButton3>"));
    P s = Other();
    HeldValues held;
    // The fourth argument collects each value that was held to a range, with what it became.
    ASSERT_EQ(ReadPhotoboothProfile(path, s, nullptr, &held), PROFILE_READ_OK);
    // "Sans 999999" and the semicolon form with 999999 both end as size 100. Caption 2's size 12
    // is in range and kept.
    EXPECT_EQ(s.m_photoboothMsgFont.GetPointSize(), 100);
    EXPECT_EQ(s.m_photoboothCaption1Font.GetPointSize(), 100);
    EXPECT_EQ(s.m_photoboothCaption2Font.GetPointSize(), 12);
    const CustomLayoutSlot& slot = s.m_photoboothCustomLayoutSlots[0];
    // Left is held to -20000 and top to 20000. The file's right edge is reported as 0, which is x
    // plus the width of 20000. The height ends as 0.
    EXPECT_EQ(slot.m_rect, wxRect(-20000, 20000, 20000, 0));
    EXPECT_EQ(slot.m_rotation, 3600);
    EXPECT_EQ(slot.m_image, 1);
    const TouchAreas& areas = s.m_photoboothTouchscreenButtons;
    // Actions 2147483647 and -1 both become 0. Action 23 is kept, and row 3's edges give width
    // 70-5=65 and height 80-6=74.
    EXPECT_EQ(areas[0].m_action, 0);
    EXPECT_EQ(areas[0].m_rect, wxRect(0, 0, 20000, 10));
    EXPECT_EQ(areas[1].m_action, 0);
    EXPECT_EQ(areas[2].m_action, 23);
    EXPECT_EQ(areas[2].m_rect, wxRect(5, 6, 65, 74));

    // Each entry names the control's label, the file's text and what it became.
    const wxString text = held.Text(path);
    for (const char* said :
         {"Text displayed when counting down to taking photo (font) 999999 became 100",
          "Caption 1: Font 999999 became 100",
          "Photobooth Custom Layout row 1 Left -2147483648 became -20000",
          "Photobooth Custom Layout row 1 Right 2147483647 became 0",
          "Photobooth Custom Layout row 1 Rotation 2147483647 became 3600",
          "Touchscreen Settings row 1 Action 2147483647 became 0",
          "Touchscreen Settings row 2 Action -1 became 0",
          "Touchscreen Settings row 1 Right 2147483647 became 20000"})
        EXPECT_TRUE(text.Contains(said)) << said << " in " << text;
    // Caption 2's font and every field of row 3 were in range, so neither may be named.
    EXPECT_FALSE(text.Contains("Caption 2")) << text;
    EXPECT_FALSE(text.Contains("row 3")) << text;
    // With a limit of 2, the first two held values are spelled out and the rest are counted: "and
    // 9 more" shows eleven values were held in all.
    EXPECT_TRUE(text.StartsWith("Out of range in " + path + ": ")) << text;
    // The kiosk's one line names the first few.
    EXPECT_EQ(held.Text(path, 2), "Out of range in " + path
                                      + ": Text displayed when counting down to taking photo "
                                        "(font) 999999 became 100, Caption 1: Font 999999 became "
                                        "100 and 9 more.");

    // What was held reads back unchanged and holds nothing more.
    const wxString again = folder.File("again.xml");
    // The held values are all inside their ranges, so writing them and reading them back must hold
    // nothing.
    ASSERT_TRUE(WritePhotoboothProfile(s, again, nullptr));
    P t = Other();
    HeldValues none;
    // Reading into Other() makes any field the written file failed to set show up in Differences.
    ASSERT_EQ(ReadPhotoboothProfile(again, t, nullptr, &none), PROFILE_READ_OK);
    EXPECT_TRUE(none.Empty()) << none.Text(again);
    EXPECT_EQ(Differences(s, t), "");
}

// Texts longer than any page or screen shows are cut and named.
TEST(ProfileHostile, LongTextsAreCutAndNamed)
{
    TempFolder folder;
    const wxString path = folder.File("long.xml");
    // 10 MB of text, far past the 4096-character cut.
    const std::string longText(10 * 1024 * 1024, 'c');
    WriteBytes(path, Wrap("", "<photoboothCaption1Text>" + longText + "</photoboothCaption1Text>"
                              "<photoboothCaption2Text>" + std::string(4096, 'd') + "</photoboothCaption2Text>"
                              "<photoboothMsg>&#xE9;" + std::string(5000, 'e') + "</photoboothMsg>"));
    P s = Other();
    HeldValues held;
    ASSERT_EQ(ReadPhotoboothProfile(path, s, nullptr, &held), PROFILE_READ_OK);
    EXPECT_EQ(s.m_photoboothCaption1Text, wxString(4096, 'c'));
    EXPECT_EQ(s.m_photoboothCaption2Text, wxString(4096, 'd'));
    // &#xE9; counts as one character, giving é plus 4095 'e' = 4096. The cut therefore counts
    // characters, not UTF-8 bytes, since é takes two bytes.
    EXPECT_EQ(s.m_photoboothMsg, wxString(wxUniChar(0xE9)) + wxString(4095, 'e'));
    const wxString text = held.Text(path);
    // Shortened fields are listed by their control labels in one sentence ending with a period.
    EXPECT_TRUE(text.Contains("shortened: Text displayed when counting down to taking photo, "
                              "Caption 1.")) << text;
    EXPECT_FALSE(text.Contains("Caption 2")) << text;
}

}  // namespace

#include "app/settings.h"
#include "common/held_value_rows.h"

namespace {

// The rows that the preferences reader's test reads too: the same value,
// told by the control's label with the file's text, by both readers.
TEST(ProfileHeld, HeldValuesByTheOneRuleOfBothReaders)
{
    TempFolder folder;
    const wxString path = folder.File("row.xml");
    // Each shared row gives an element and its text, the value the read must give, a phrase that
    // must appear, and a phrase that must not.
    for (const HeldValueRow& row : HeldValueRows()) {
        WriteBytes(path, Wrap("", std::string("<") + row.element + ">" + row.text + "</"
                                      + row.element + ">"));
        // Each row starts from fresh settings, so an earlier row's value cannot leak into the next
        // check.
        P read = PhotoboothSettingsOf(CalvexaSettings());
        HeldValues held;
        ASSERT_EQ(ReadPhotoboothProfile(path, read, nullptr, &held), PROFILE_READ_OK) << row.name;
        EXPECT_EQ(row.value(read), row.expected) << row.name;
        const wxString text = held.Text(path);
        // An empty said phrase means the row's text is in range, so nothing at all may be held.
        if (*row.said == '\0') {
            EXPECT_TRUE(held.Empty()) << row.name << ": " << text;
        } else {
            EXPECT_TRUE(text.Contains(wxString::FromUTF8(row.said))) << row.name << ": " << text;
        }
        // An empty unsaid phrase means there is nothing to rule out.
        if (*row.unsaid != '\0') {
            EXPECT_FALSE(text.Contains(row.unsaid)) << row.name << ": " << text;
        }
    }
}

// A layout box's width is no value of the file: what changed is its edge.
TEST(ProfileHeld, ABoxIsToldByTheFilesEdges)
{
    TempFolder folder;
    const wxString path = folder.File("box.xml");
    // Right 30000 from left 0 is held to 20000. Action "x" is not a number and becomes 0.
    WriteBytes(path, Wrap("", "<PhotoboothCustomLayout1><left>0</left><top>0</top><right>30000"
                              "</right><bottom>10</bottom><image>1</image><rotation>0</rotation>"
                              "</PhotoboothCustomLayout1><PhotoboothTouchscreenButton2><action>x"
                              "</action><left>0</left><top>0</top><right>10</right><bottom>10"
                              "</bottom></PhotoboothTouchscreenButton2>"));
    P read = PhotoboothSettingsOf(CalvexaSettings());
    HeldValues held;
    ASSERT_EQ(ReadPhotoboothProfile(path, read, nullptr, &held), PROFILE_READ_OK);
    EXPECT_EQ(read.m_photoboothCustomLayoutSlots[0].m_rect, wxRect(0, 0, 20000, 10));
    const wxString text = held.Text(path);
    EXPECT_TRUE(text.Contains("Photobooth Custom Layout row 1 Right 30000 became 20000")) << text;
    // The message quotes non-numeric file text as it stood.
    EXPECT_TRUE(text.Contains("Touchscreen Settings row 2 Action \"x\" became 0")) << text;
    // The message names the right edge from the file, not the width derived from it.
    EXPECT_FALSE(text.Contains("width")) << text;
}

}  // namespace
