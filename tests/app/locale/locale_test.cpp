// Text that is not ASCII reaches files in the locale's encoding once the
// locale is set from the environment at start-up.
#include "app/locale_setup.h"
#include "camera/camera_host.h"
#include "camera/file_naming.h"
#include "imaging/exif.h"
#include "tiff_builder.h"
#include "common/temp_folder.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/strconv.h>

#include <clocale>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

using namespace fixture;

namespace {

const char kUtf8Text[] = "J\xC3\xB6rg Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC";  // Jörg Café 日本

// A JPEG with an empty 264-byte UserComment entry.
Bytes CommentJpeg()
{
    const std::string value = std::string("ASCII\0\0\0", 8) + std::string(256, '\0');
    const Ifd ifd0{
        Field::Ascii(0x0110, "Canon EOS 7D"),
        Field::Pointer(0x8769, MakeIfd({Field::Undefined(0x9286, value)})),
    };
    return WrapInJpeg(BuildTiff(ifd0, true));
}

// The names in a folder as the bytes the file system holds.
std::vector<std::string> RawNames(const wxString& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.utf8_str());
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.')
            names.push_back(entry->d_name);
    closedir(dir);
    return names;
}

class LocaleTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        for (const char* name : {"LC_ALL", "LC_CTYPE", "LC_MESSAGES", "LC_TIME", "LANG"})
            unsetenv(name);
        if (*GetParam())
            setenv("LC_ALL", GetParam(), 1);
        SetLocaleFromEnvironment();
        m_dir = MakeTempFolder("calvexa-locale-");
        ASSERT_FALSE(m_dir.empty());
    }
    void TearDown() override
    {
        wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE);
        std::setlocale(LC_ALL, "C");
    }
    wxString m_dir;
};

TEST_P(LocaleTest, CommentReachesUserCommentAsUtf8)
{
    Bytes jpeg = CommentJpeg();
    Exif exif(jpeg.data(), jpeg.size());
    ASSERT_NE(exif.m_commentOffset, 0u);
    exif.SetComment(wxString::FromUTF8(kUtf8Text), jpeg.data(), jpeg.size());
    // The reader gives each byte of the field as one character.
    const wxString field = Exif(jpeg.data(), jpeg.size()).m_comment;
    EXPECT_EQ(std::string(field.mb_str(wxConvISO8859_1)), kUtf8Text);
}

TEST_P(LocaleTest, OwnerNameReachesTheFileNameIntact)
{
    HostSnapshot host;
    host.directory = m_dir;
    host.filenamePrefix = "%O_";
    Exif record;
    record.m_ownerName = wxString::FromUTF8(kUtf8Text);
    NamingMemory memory;
    wxString path =
        ChooseFilename(CCamera::JPG_NUMBERED, &record, "IMG_0001", host, true, memory, 0);
    ASSERT_TRUE(WriteNewFile(path, "x", 1)) << path.utf8_string();
    EXPECT_EQ(RawNames(m_dir), std::vector<std::string>{std::string(kUtf8Text) + "_0001.JPG"});
}

// A UTF-8 locale from the environment, and none at all (the C locale, which
// could hold no such text).
INSTANTIATE_TEST_SUITE_P(Environments, LocaleTest, ::testing::Values("C.UTF-8", ""));

}  // namespace
