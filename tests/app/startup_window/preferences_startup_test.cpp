// The preferences file as start-up meets it after a crash, a hand edit or
// another program's save: damaged lines, UTF-16, a file that cannot be read,
// and the leftovers of a save that was killed. Toolkit assertions fail the
// test (StartupTest).
#include "startup_fixture.h"

#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

void WriteFile(const wxString& path, const std::string& bytes)
{
    std::ofstream out(path.utf8_string(), std::ios::binary);
    out << bytes;
}

std::string ReadFile(const wxString& path)
{
    std::ifstream in(path.utf8_string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(StartupTest, DamagedPreferencesCostOnlyTheirLines)
{
    WriteFile(PreferencesPath(), "=novalue\n[Group]\nSharpenAmount=41\n[Group]\nno equals sign\n"
                                 "HighlightBlinkThreshold=-5\nUnknownKey=kept\n");
    Start();
    EXPECT_EQ(frame->m_sharpenAmount, 41);
    EXPECT_EQ(frame->m_highlightBlinkThreshold, 250);
    EXPECT_TRUE(StartupBoxesBesidesHelp().empty());
    Exit();

    const std::string text = ReadFile(PreferencesPath());
    EXPECT_EQ(text.find("SharpenAmount=41\nHighlightBlinkThreshold=250\nUnknownKey=kept\n"), 0u)
        << text;
    EXPECT_EQ(text.find("novalue"), std::string::npos);
    EXPECT_EQ(text.find("[Group]"), std::string::npos);
}

TEST_F(StartupTest, Utf16PreferencesAreReadNotReplaced)
{
    // "SharpenAmount=42", "FullscreenCaption=Grüße" in UTF-16 LE with its mark.
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : std::wstring(L"SharpenAmount=42\r\nFullscreenCaption=Gr\u00FC\u00DFe\r\n")) {
        bytes += char(c & 0xFF);
        bytes += char(c >> 8);
    }
    WriteFile(PreferencesPath(), bytes);
    Start();
    EXPECT_EQ(frame->m_sharpenAmount, 42);
    EXPECT_EQ(frame->m_fullscreenCaption, wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F" "e"));
    EXPECT_TRUE(StartupBoxesBesidesHelp().empty());
    Exit();
    const std::string text = ReadFile(PreferencesPath());
    EXPECT_EQ(text.find("SharpenAmount=42\nFullscreenCaption=Gr\xC3\xBC\xC3\x9F" "e\n"), 0u);
}

TEST_F(StartupTest, UnreadablePreferencesAreNamedInABox)
{
    // A link to itself: there, but it cannot be opened.
    const wxString path = PreferencesPath();
    ASSERT_EQ(symlink(path.utf8_str(), path.utf8_str()), 0);
    testing::internal::CaptureStderr();
    Start();
    testing::internal::GetCapturedStderr();
    const std::vector<wxString> boxes = StartupBoxesBesidesHelp();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Find(path), wxNOT_FOUND) << boxes[0];
    EXPECT_NE(boxes[0].Find("default settings are used"), wxNOT_FOUND) << boxes[0];
    EXPECT_EQ(frame->m_sharpenAmount, 75);
}

TEST_F(StartupTest, LeftoversOfAKilledSaveAreRemovedAtStart)
{
    const wxString path = PreferencesPath();
    WriteFile(path, "SharpenAmount=43\n");
    WriteFile(path + ".a1B2c3", "half a file");
    WriteFile(configHome + "/notes.txt", "someone else's");
    Start();
    EXPECT_EQ(frame->m_sharpenAmount, 43);
    EXPECT_FALSE(wxFileName::FileExists(path + ".a1B2c3"));
    EXPECT_TRUE(wxFileName::FileExists(configHome + "/notes.txt"));
}
