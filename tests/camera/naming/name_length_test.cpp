// Names made from long or non-ASCII text stay within the file system's 255
// bytes per name, cut between characters, and can be written.
#include "camera/camera_host.h"
#include "camera/file_naming.h"
#include "camera/name_length.h"
#include "imaging/exif.h"
#include "naming_fixture.h"

#include <gtest/gtest.h>
#include <wx/tokenzr.h>

#include <clocale>
#include <string>

namespace {

wxString Repeat(const wxString& piece, int times)
{
    wxString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

class NameLengthTest : public NamingTest {
protected:
    void SetUp() override
    {
        NamingTest::SetUp();
        // File names reach the file system in the locale's encoding.
        const char* old = std::setlocale(LC_ALL, nullptr);
        m_savedLocale = old ? old : "C";
        ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    }

    void TearDown() override
    {
        std::setlocale(LC_ALL, m_savedLocale.c_str());
        NamingTest::TearDown();
    }

    // Every folder and file name below the temporary folder is within the
    // limit and survives the trip through UTF-8 whole.
    void ExpectNamesFit(const wxString& path) const
    {
        ASSERT_TRUE(path.StartsWith(m_dir + "/")) << path;
        wxStringTokenizer levels(path.Mid(m_dir.length() + 1), "/");
        while (levels.HasMoreTokens()) {
            const wxString level = levels.GetNextToken();
            const wxScopedCharBuffer utf8 = level.utf8_str();
            EXPECT_LE(utf8.length(), kMaxFileNameBytes) << level;
            EXPECT_EQ(wxString::FromUTF8(utf8.data(), utf8.length()), level);
        }
    }

    std::string m_savedLocale;
};

TEST_F(NameLengthTest, GeneratedNamesFitAndAreWritten)
{
    const wxString japanese = Repeat(wxString::FromUTF8("\xE6\x97\xA5"), 200);  // 600 bytes
    const wxString accented = Repeat(wxString::FromUTF8("\xC3\xA9"), 300);      // 600 bytes
    struct Row {
        const char* name;
        wxString folder;   // relative to the temporary folder
        wxString prefix;
        wxString comment;  // put in front of the prefix when not empty
        wxString owner;
        int bracketIndex;
        const char* ending;  // how the file name must end
    };
    const Row rows[] = {
        {"comment of 200 three-byte characters", "dl", "IMG_", japanese, "", 0, "IMG_0001.JPG"},
        {"comment of 300 two-byte characters", "dl", "IMG_", accented, "", 0, "IMG_0001.JPG"},
        {"the comment gives way to a long prefix", "dl", accented.Left(100), japanese, "", 0,
         "0001.JPG"},
        {"owner tag in the prefix", "dl", "%O_", "", accented, 0, "0001.JPG"},
        {"bracketing letter", "dl", "IMG_", japanese, "", 1, "IMG_0001a.JPG"},
        {"camera file name after the comment", "dl", "{cameraFilename}", japanese, "", 0, "IMG_0123.JPG"},
        {"folder level from a tag", "dl/%O", "IMG_", "", japanese, 0, "IMG_0001.JPG"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HostSnapshot host;
        host.directory = m_dir + "/" + row.folder;
        host.filenamePrefix = row.prefix;
        host.comment = row.comment;
        host.prefixWithComment = !row.comment.empty();
        host.autoBracket = row.bracketIndex > 0;
        host.autoBracketIndex = row.bracketIndex;
        host.appendLetterDuringAEB = true;
        Exif record;
        record.m_captureTime = kNow;
        record.m_ownerName = row.owner;
        NamingMemory memory;
        const wxString chosen = ChooseFilename(CCamera::JPG_NUMBERED, &record, "IMG_0123", host,
                                               false, memory, kNow);
        EXPECT_TRUE(chosen.EndsWith(row.ending)) << chosen;
        // Written twice: the second file takes the next free name, which
        // carries a number as well.
        for (const char* suffix : {"", "_1"}) {
            wxString path = chosen;
            ASSERT_TRUE(WriteNewFile(path, "x", 1)) << path;
            ExpectNamesFit(path);
            EXPECT_TRUE(path.EndsWith(wxString(suffix) + ".JPG")) << path;
        }
        wxFileName::Rmdir(m_dir + "/dl", wxPATH_RMDIR_RECURSIVE);
    }
}

TEST_F(NameLengthTest, CameraNameStaysWholeWhenTheUserTextIsCut)
{
    const wxString day = wxString::FromUTF8("\xE6\x97\xA5");  // three bytes
    const wxString japanese = Repeat(day, 200);
    // 255 bytes less ".JPG" and one camera name of 8 leave 243: 81 characters.
    struct Row {
        const char* name;
        wxString prefix;
        wxString first;   // the file name for IMG_0001
        wxString second;  // the file name for IMG_0002
    };
    const Row rows[] = {
        {"camera name after the text", japanese + "{cameraFilename}", Repeat(day, 81) + "IMG_0001.JPG",
         Repeat(day, 81) + "IMG_0002.JPG"},
        {"camera name before the text", "{cameraFilename}" + japanese, "IMG_0001" + Repeat(day, 81) + ".JPG",
         "IMG_0002" + Repeat(day, 81) + ".JPG"},
        // Two names leave 235 bytes: the text gives way from its end.
        {"camera name twice", japanese + "{cameraFilename}-{cameraFilename}",
         Repeat(day, 78) + "IMG_0001IMG_0001.JPG", Repeat(day, 78) + "IMG_0002IMG_0002.JPG"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HostSnapshot host;
        host.directory = m_dir + "/dl";
        host.filenamePrefix = row.prefix;
        NamingMemory memory;
        Exif record;
        record.m_captureTime = kNow;
        for (const char* cameraName : {"IMG_0001", "IMG_0002"}) {
            wxString path = ChooseFilename(CCamera::JPG_NUMBERED, &record, cameraName, host, false, memory, kNow);
            ASSERT_TRUE(WriteNewFile(path, "x", 1)) << path;
            ExpectNamesFit(path);
            EXPECT_EQ(path, m_dir + "/dl/" + (cameraName == std::string("IMG_0001") ? row.first : row.second));
        }
        wxFileName::Rmdir(m_dir + "/dl", wxPATH_RMDIR_RECURSIVE);
    }
}

}  // namespace
