// The preferences file as our own reader takes it: damaged lines, encodings
// chosen by a byte-order mark, a file that cannot be read, the toolkit's
// escaping, and the temporary files of a save that was killed. Every test
// runs with toolkit assertions failing the test (SettingsTest).
#include "settings_support.h"

#include "app/preferences_store.h"

#include <wx/fileconf.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <unistd.h>

namespace {

// Adds nothing to SettingsTest; the separate name only groups these file-level cases apart from
// the reading rules.
class PreferencesFileTest : public SettingsTest {};

// UTF-8 text as UTF-16 with its byte-order mark.
std::string Utf16(const std::string& utf8, bool bigEndian)
{
    // The text is widened first, so the loop below sees one wchar_t per code unit of the
    // platform's wide string.
    const std::wstring text = wxString::FromUTF8(utf8).ToStdWstring();
    // FE FF leads big-endian text and FF FE little-endian text: the byte-order mark the reader is
    // expected to recognise and then drop.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // Writes one 16-bit unit as two bytes, high byte first for big endian and low byte first
    // otherwise; 0x00E9 becomes 00 E9 or E9 00.
    auto put = [&](unsigned unit) {
        const char hi = char(unit >> 8), lo = char(unit & 0xFF);
        out += bigEndian ? hi : lo;
        out += bigEndian ? lo : hi;
    };
    for (wchar_t c : text) {
        const auto code = unsigned(c);
        // A code point above the 16-bit range becomes a surrogate pair. For 0x10437: subtracting
        // 0x10000 leaves 0x437, shifted right by 10 that is 1, giving 0xD801; its low ten bits
        // 0x037 give 0xDC37. This branch only runs where wchar_t holds whole code points.
        if (code >= 0x10000) {
            put(0xD800 + ((code - 0x10000) >> 10));
            put(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            // Everything in the basic plane, ASCII included, is a single unit.
            put(code);
        }
    }
    return out;
}

// Held as raw UTF-8 bytes, so the encoding, escaping and write-back tests can compare it in every
// form against wxString::FromUTF8(kCaption).
const char kCaption[] = "Gr\xC3\xBC\xC3\x9F" "e \xE5\x86\x99\xE7\x9C\x9F \xF0\x9F\x93\xB7";

TEST_F(PreferencesFileTest, DamagedLinesCostOnlyThemselves)
{
    // The reader is expected to drop an empty key before the equals sign, a line with no equals
    // sign, both [Group] headers and [Other]=x. The rest must be kept: keys with blanks around
    // them, a CRLF line end and a last line with no line end.
    const std::string file =
        "=novalue\n"
        "Red=1\n"
        "a line without an equals sign\n"
        "[Group]\n"
        "SharpenAmount=40\n"
        "[Group]\n"
        "   \n"
        "# kept comment\n"
        "Green=0\n"
        "UnknownKey=kept\n"
        "Green=1\n"
        "  Blue = 1\n"
        "\tSharpen=1\r\n"
        "[Other]=x\n"
        "ShadowBlinkThreshold=30";
    const CalvexaSettings read = ReadFromText(PathOf("prefs"), file);
    EXPECT_TRUE(read.m_red);
    EXPECT_EQ(read.m_sharpenAmount, 40);
    // Green is given as 0 and then as 1; the check further down also requires the written file to
    // hold a single Green line.
    EXPECT_TRUE(read.m_green) << "the last of a repeated key wins";
    EXPECT_TRUE(read.m_blue);
    EXPECT_TRUE(read.m_sharpen);
    EXPECT_EQ(read.m_shadowBlinkThreshold, 30) << "a last line without a line end";

    // Written back without the damaged lines, the rest in its place.
    m_settings = read;
    wxString error;
    ASSERT_TRUE(WritePreferences(m_settings, wxRect(), PathOf("prefs"), &error)) << error;
    const std::string text = ReadBytes(PathOf("prefs"));
    EXPECT_EQ(text.find("novalue"), std::string::npos) << text;
    EXPECT_EQ(text.find("without an equals"), std::string::npos) << text;
    EXPECT_EQ(text.find('['), std::string::npos) << text;
    const std::vector<std::string> keys = KeysOf(text);
    // Only the first seven keys are compared, because keys the program writes that the file lacked
    // may follow them.
    ASSERT_GE(keys.size(), 7u);
    const std::vector<std::string> first(keys.begin(), keys.begin() + 7);
    // The one Green sits after UnknownKey, where its last line stood, not where Green=0 stood; the
    // keys with blanks keep them as written.
    EXPECT_EQ(first, (std::vector<std::string>{"Red", "SharpenAmount", "UnknownKey", "Green",
                                                "  Blue ", "\tSharpen", "ShadowBlinkThreshold"}));
    // The blank-only line and the comment line survive byte for byte, in their order.
    EXPECT_NE(text.find("   \n# kept comment\n"), std::string::npos) << text;
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "Green"), 1);
}

// What a read left out is said on stderr as what it is: damaged lines
// counted in the right number, a key given more than once by its name and how
// often; a file that repeats many keys names the first ten.
TEST_F(PreferencesFileTest, WhatAReadLeftOutIsSaidAsWhatItIs)
{
    // Twelve and eleven repeated keys straddle the limit of ten named keys, so the summary counts
    // 2 more keys in one case and 1 more key, in the singular wording, in the other.
    std::string manyKeys;
    for (int i = 1; i <= 12; ++i)
        manyKeys += "Key" + std::to_string(i) + "=a\nKey" + std::to_string(i) + "=b\n";
    std::string elevenKeys;
    for (int i = 1; i <= 11; ++i)
        elevenKeys += "Key" + std::to_string(i) + "=a\nKey" + std::to_string(i) + "=b\n";
    const std::string twice = ": its last line is read, the earlier one is left out\n";
    struct Row {
        const char* what;
        std::string file;
        std::vector<std::string> said;  // each after "Calvexa: ", %s the file's path
    };
    const Row rows[] = {
        {"a clean file", "Red=1\nGreen=0\n", {}},
        {"one key twice", "Green=0\nRed=1\nGreen=1\n", {"the key Green is given twice in %s" + twice}},
        {"one damaged line", "=novalue\nRed=1\n", {"1 damaged line of %s is left out\n"}},
        {"both",
         "Red=1\n[Group]\nRed=0\nno equals sign\nBlue=1\nRed=1\nBlue=0\n",
         {"2 damaged lines of %s are left out\n",
          "the key Red is given 3 times in %s: its last line is read, the 2 earlier ones are left out\n",
          "the key Blue is given twice in %s" + twice}},
        {"twelve keys twice", manyKeys,
         {"the key Key1 is given twice in %s" + twice, "the key Key2 is given twice in %s" + twice,
          "the key Key3 is given twice in %s" + twice, "the key Key4 is given twice in %s" + twice,
          "the key Key5 is given twice in %s" + twice, "the key Key6 is given twice in %s" + twice,
          "the key Key7 is given twice in %s" + twice, "the key Key8 is given twice in %s" + twice,
          "the key Key9 is given twice in %s" + twice, "the key Key10 is given twice in %s" + twice,
          "2 more keys are given more than once in %s: the last line of each is read, the earlier ones are "
          "left out\n"}},
        {"eleven keys twice", elevenKeys,
         {"the key Key1 is given twice in %s" + twice, "the key Key2 is given twice in %s" + twice,
          "the key Key3 is given twice in %s" + twice, "the key Key4 is given twice in %s" + twice,
          "the key Key5 is given twice in %s" + twice, "the key Key6 is given twice in %s" + twice,
          "the key Key7 is given twice in %s" + twice, "the key Key8 is given twice in %s" + twice,
          "the key Key9 is given twice in %s" + twice, "the key Key10 is given twice in %s" + twice,
          "1 more key is given more than once in %s: its last line is read, the earlier ones are left out\n"}},
    };
    // The expected text puts this UTF-8 path in place of %s, so it has to be the same path that
    // ReadPreferences is given.
    const std::string path = PathOf("prefs").utf8_string();
    for (const Row& row : rows) {
        // Each row starts from reset shared settings and a freshly written file, so nothing from
        // an earlier row can show up in this row's output.
        ResetSharedSettings();
        WriteBytes(PathOf("prefs"), row.file);
        CalvexaSettings read;
        // Everything written to stderr until GetCapturedStderr is compared as a whole, so a clean
        // file must print nothing at all.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(ReadPreferences(read, PathOf("prefs"))) << row.what;
        const std::string said = testing::internal::GetCapturedStderr();
        std::string expected;
        for (const std::string& line : row.said)
            expected += "Calvexa: " + wxString::Format(wxString::FromUTF8(line), path).utf8_string();
        EXPECT_EQ(said, expected) << row.what;
    }
}

TEST_F(PreferencesFileTest, ByteOrderMarkChoosesTheEncoding)
{
    // The Directory value holds a backslash followed by t, which the toolkit's escaping turns into
    // a tab (checked below), and every line ends in CRLF.
    const std::string utf8 = std::string("PhotoboothCaption1Text=") + kCaption
        + "\r\nSharpenAmount=33\r\nDirectory=/d\\tx\r\n";
    struct Row {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"UTF-8 without a mark", utf8},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + utf8},
        {"UTF-16 little endian", Utf16(utf8, false)},
        {"UTF-16 big endian", Utf16(utf8, true)},
    };
    // All four encodings must give the same three values and the same write-back.
    for (const Row& row : rows) {
        ResetSharedSettings();
        WriteBytes(PathOf("prefs"), row.bytes);
        CalvexaSettings read;
        wxString error;
        EXPECT_TRUE(ReadPreferences(read, PathOf("prefs"), &error)) << row.name;
        EXPECT_EQ(read.m_photoboothCaption1Text, wxString::FromUTF8(kCaption)) << row.name;
        EXPECT_EQ(read.m_sharpenAmount, 33) << row.name;
        EXPECT_EQ(read.m_directory, wxS("/d\tx")) << row.name;

        // Written back as UTF-8, the values kept.
        wxString saveError;
        ASSERT_TRUE(WritePreferences(read, wxRect(), PathOf("prefs"), &saveError)) << saveError;
        const std::string text = ReadBytes(PathOf("prefs"));
        // Position 0 means the written file starts with the caption line itself: no byte-order
        // mark is written, and CRLF has become a plain LF.
        EXPECT_EQ(text.find(std::string("PhotoboothCaption1Text=") + kCaption + "\n"), 0u)
            << row.name;
        EXPECT_NE(text.find("SharpenAmount=33\n"), std::string::npos) << row.name;
    }
}

// The lone byte 0xE9 is not valid UTF-8, so the file is read as Latin-1, where that byte is the
// character whose UTF-8 form is C3 A9; the integer on the next line is unaffected.
TEST_F(PreferencesFileTest, BytesThatAreNotUtf8AreReadAsLatin1)
{
    const CalvexaSettings read =
        ReadFromText(PathOf("prefs"), "FullscreenCaption=Caf\xE9\nSharpenAmount=12\n");
    EXPECT_EQ(read.m_fullscreenCaption, wxString::FromUTF8("Caf\xC3\xA9"));
    EXPECT_EQ(read.m_sharpenAmount, 12);
}

TEST_F(PreferencesFileTest, UnreadableFileIsNamedAndTheDefaultsAreUsed)
{
    // A link to itself exists but cannot be opened, whoever runs the test.
    const wxString path = PathOf("prefs");
    ASSERT_EQ(symlink(path.utf8_str(), path.utf8_str()), 0);
    // A value other than the default before the read shows that a failed read puts the defaults
    // back instead of leaving the settings as they were.
    m_settings.m_sharpenAmount = 75;
    wxString error;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReadPreferences(m_settings, path, &error));
    const std::string printed = testing::internal::GetCapturedStderr();
    // The failure is told twice: in the error text, with the path and the fallback, and on stderr,
    // with the path.
    EXPECT_NE(error.Find(path), wxNOT_FOUND) << error;
    EXPECT_NE(error.Find(wxS("default settings are used")), wxNOT_FOUND) << error;
    EXPECT_NE(printed.find(path.utf8_string()), std::string::npos) << printed;
    EXPECT_EQ(Serialise(m_settings), Serialise(CalvexaSettings()));
}

TEST_F(PreferencesFileTest, MissingFileIsNoError)
{
    wxString error;
    // A file that does not exist still counts as a successful read and leaves the error text
    // empty.
    EXPECT_TRUE(ReadPreferences(m_settings, PathOf("absent"), &error));
    EXPECT_TRUE(error.empty());
}

// Values with line breaks, quotes, backslashes and blanks at either end:
// what we write the toolkit's class reads, and the other way round, so files
// of earlier versions and of ours mean the same.
TEST_F(PreferencesFileTest, EscapingMatchesTheToolkitsFiles)
{
    // Each value is checked in both directions: our Serialise read by wxFileConfig, and
    // wxFileConfig's Save read by our Parse.
    const wxString values[] = {
        wxS("Line one\nLine two = \"quoted\" \\ back"),
        wxS(" leading and trailing "),
        wxS("\"starts with a quote"),
        wxS("tab\there\rand CR"),
        wxS("ends with a backslash\\"),
        wxS("$HOME stays"),
        wxString::FromUTF8(kCaption),
        wxString(),
    };
    for (const wxString& value : values) {
        PreferencesStore ours;
        ours.Set(wxS("Key"), value);
        const std::string text = ours.Serialise();
        wxStringInputStream in(wxString::FromUTF8(text));
        wxFileConfig theirs(in);
        // wxFileConfig expands environment variables in values by default, which would change the
        // $HOME value; both instances turn that off.
        theirs.SetExpandEnvVars(false);
        EXPECT_EQ(theirs.Read(wxS("Key"), wxS("<missing>")), value) << text;

        wxMemoryInputStream empty("", 0);
        wxFileConfig written(empty);
        written.SetExpandEnvVars(false);
        written.Write(wxS("Key"), value);
        wxMemoryOutputStream out;
        ASSERT_TRUE(written.Save(out, wxConvUTF8));
        // The saved bytes are taken straight from the memory stream's buffer, GetLength bytes
        // long, with no conversion in between.
        const auto* start = static_cast<const char*>(out.GetOutputStreamBuffer()->GetBufferStart());
        PreferencesStore read;
        read.Parse(std::string(start, std::size_t(out.GetLength())));
        wxString back;
        ASSERT_TRUE(read.Find(wxS("Key"), &back));
        EXPECT_EQ(back, value);
    }
}

TEST_F(PreferencesFileTest, TemporaryFilesOfAKilledSaveAreRemoved)
{
    // Besides the real file come decoys: suffixes of other lengths or characters, a six-character
    // suffix on another file's name, a .bak file, and a six-character suffix on prefs itself.
    for (const char* name : {"prefs", "prefs.Ab3xYz", "prefs.toolong", "prefs.abc", "prefs.ab-cde",
                             "other.Ab3xYz", "prefs.bak"})
        WriteBytes(PathOf(name), "x");
    // A save killed after writing its temporary file, before the rename.
    EXPECT_FALSE(WritePreferences(m_settings, wxRect(), PathOf("prefs"), nullptr,
                                  [](SaveStep step) { return step == SaveStep::KillBeforeRename; }));
    // The seven files written above plus the temporary file the killed save left.
    EXPECT_EQ(FolderEntries().size(), 8u);
    RemoveStaleSaveFiles(PathOf("prefs"));
    // Only the killed save's temporary file is gone; prefs.Ab3xYz, with a name of the same shape,
    // stays, as do all the other decoys.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"other.Ab3xYz", "prefs", "prefs.Ab3xYz",
                                                         "prefs.ab-cde", "prefs.abc", "prefs.bak",
                                                         "prefs.toolong"}));
    // The save stopped before its rename, so the file keeps its old content.
    EXPECT_EQ(ReadBytes(PathOf("prefs")), "x");
}

// Parse, write, parse, write: the second write gives the bytes of the first,
// so saving never changes the user's file a little more each time.
TEST_F(PreferencesFileTest, OneWriteIsAFixedPointOfTheNext)
{
    // Inputs where a first write could still differ from the next: byte-order marks inside lines,
    // at line starts or repeated, a key that is only a mark, bytes that are not UTF-8, and UTF-16
    // with two marks.
    const char* const files[] = {
        "[Group]\n\xEF\xBB\xBFRed=1\n",
        "Red=1\n\xEF\xBB\xBFRed=0\nRed=1\n",
        "\xEF\xBB\xBF\xEF\xBB\xBFRed=0\n",
        "\xEF\xBB\xBF=d\n",
        "\xEF\xBB\xBF" "d=1\n\n\xC3\xBF=x\nF\xEF\xBB\xBFlscreenCapti \xE2\x80\xA8on=\n",
        "FullscreenCaption=Caf\xE9\n\xEF\xBB\xBF" "Caf\xE9=\xFF\n",
        "\xFF\xFE\xFF\xFE" "R\0e\0d\0=\0" "1\0",
    };
    auto write = [](const std::string& bytes) {
        // Reset before each write, so statics read from one input are not written out as values of
        // the next.
        ResetSharedSettings();
        CalvexaSettings settings;
        PreferencesStore store;
        store.Parse(bytes);
        ReadPreferencesFrom(store, settings);
        // A fixed rectangle, the same in both writes, so the window keys cannot differ between the
        // first and second result.
        WritePreferencesTo(store, settings, wxRect(1, 2, 3, 4));
        return store.Serialise();
    };
    for (const char* file : files) {
        // The UTF-16 file holds zero bytes: its length is that of the literal.
        const std::string bytes = file == files[6] ? std::string(file, 14) : std::string(file);
        const std::string first = write(bytes);
        EXPECT_EQ(write(first), first) << testing::PrintToString(bytes);
    }
}

}  // namespace
