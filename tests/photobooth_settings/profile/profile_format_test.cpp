// Writing a profile and reading it back: the exact bytes, the reader's rules
// for every kind of element, and failures that must change nothing.
#include <gtest/gtest.h>

#include "profile_test_util.h"

#include "common/other_user.h"

#include "photobooth_settings/profile_bindings.h"
#include "photobooth_settings/profile_file.h"
#include "photobooth_settings/profile_font.h"

#include <wx/dir.h>
#include <wx/regex.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using P = PhotoboothSettings;

// A fixed build date for the golden bytes, so the expected output does not depend on when the
// tests were built.
const wxString kBuildDate = "Dec 23 2013";

// Reads the golden profile below the folder named by CALVEXA_TEST_DATA; when that is unset the
// path becomes "/photobooth_settings/golden_profile.xml".
std::string Golden()
{
    const char* data = std::getenv("CALVEXA_TEST_DATA");
    return ReadBytes(wxString::FromUTF8(data ? data : "") + "/photobooth_settings/golden_profile.xml");
}

// A profile file around the given children of "photobooth_settings".
std::string Profile(const std::string& children)
{
    // The declaration, the calvexa_mac root with version 1.0 and the photobooth_settings element
    // each get their own line around the children.
    return "<?xml version=\"1.0\" ?>\n<calvexa_mac version=\"1.0\">\n<photobooth_settings>\n"
           + children + "\n</photobooth_settings>\n</calvexa_mac>\n";
}

// Goes through a real file, so each case reaches the reader by the same path as a profile opened
// from disk.
ProfileReadResult ReadText(const std::string& bytes, P& settings)
{
    TempFolder folder;
    const wxString path = folder.File("profile.xml");
    WriteBytes(path, bytes);
    return ReadPhotoboothProfile(path, settings);
}

// The value of the field behind an element, in the file's text form.
wxString ValueText(const P& settings, const char* element)
{
    // Looks the element up in the binding table, then std::visit dispatches on the member
    // pointer's type: int and bool print as decimal, so true is "1"; strings come as they are;
    // colours as HTML "#RRGGBB"; the remaining type is taken as a font and written with
    // FontToProfileText. An element the table lacks is a test failure and gives empty text.
    const PhotoboothBinding* rows = PhotoboothBindings();
    for (int i = 0; i < kPhotoboothBindingCount; ++i) {
        if (std::strcmp(rows[i].element, element) != 0)
            continue;
        wxString text;
        std::visit(
            [&](auto field) {
                const auto& value = settings.*field;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, int> || std::is_same_v<T, bool>)
                    text = wxString::Format("%d", int(value));
                else if constexpr (std::is_same_v<T, wxString>)
                    text = value;
                else if constexpr (std::is_same_v<T, wxColour>)
                    text = value.GetAsString(wxC2S_HTML_SYNTAX);
                else
                    text = FontToProfileText(value);
            },
            rows[i].field);
        return text;
    }
    ADD_FAILURE() << "no element " << element;
    return wxString();
}

// Compares the whole output with the golden file; every byte must be below 0x80 and no carriage
// return, so the non-ASCII letter in Distinct()'s image folder can reach the file only in an
// escaped form.
TEST(ProfileWrite, GoldenFile)
{
    const std::string bytes = PhotoboothProfileBytes(Distinct(), kBuildDate);
    ASSERT_GE(bytes.size(), 23u);
    EXPECT_EQ(bytes.substr(0, 23), std::string("<?xml version=\"1.0\" ?>\n"));
    EXPECT_EQ(bytes, Golden());
    for (char c : bytes)
        ASSERT_TRUE(static_cast<unsigned char>(c) < 0x80 && c != '\r') << int(c);
}

TEST(ProfileWrite, FileHoldsTheBytesWithTheBuildDate)
{
    // The date must look like "Dec 23 2013": a capitalised three-letter month, one space, a day of
    // one or two digits without a leading zero, one space, a four-digit year.
    EXPECT_TRUE(wxRegEx("^[A-Z][a-z][a-z] [1-9][0-9]? [0-9]{4}$").Matches(PhotoboothProfileBuildDate()))
        << PhotoboothProfileBuildDate();
    TempFolder folder;
    // A UTF-8 file name with a non-ASCII letter is written to, and the file must hold exactly the
    // bytes built with the same build date.
    const wxString path = folder.File(wxString::FromUTF8("f\xC3\xAAte.xml"));
    wxString error;
    ASSERT_TRUE(WritePhotoboothProfile(Distinct(), path, &error)) << error;
    EXPECT_EQ(ReadBytes(path), PhotoboothProfileBytes(Distinct(), PhotoboothProfileBuildDate()));
}

TEST(ProfileRoundTrip, EveryFieldComesBack)
{
    TempFolder folder;
    const wxString path = folder.File("round.xml");
    ASSERT_TRUE(WritePhotoboothProfile(Distinct(), path, nullptr));
    // Starts from Other(), which differs from Distinct(); any field the reader skipped would
    // therefore still differ afterwards.
    P read = Other();
    ASSERT_EQ(Differences(read, Distinct()).size(), Differences(Other(), Distinct()).size());
    ASSERT_EQ(ReadPhotoboothProfile(path, read), PROFILE_READ_OK);
    EXPECT_EQ(Differences(read, Distinct()), "");
    // The image folder holds a UTF-8 "ö" and must come back unchanged.
    EXPECT_EQ(read.m_photoboothImageDir, wxString::FromUTF8("/home/j\xC3\xB6rg/Booth"));
}

TEST(ProfileRoundTrip, KnownLossesOnly)
{
    P written = Distinct();
    // The leading blank and tab are dropped and each "\n" or "\r\n" comes back as "\r", as checked
    // below; the 0x01 control character comes back as "_".
    written.m_photoboothCaption1Text = " \tlead\nand\r\nbreaks";
    written.m_photoboothCaption2Text = wxString("ctrl\x01here");
    written.m_photoboothMsgFont = wxFont();
    written.m_photoboothMsgColour = wxColour();
    P read = Other();
    ASSERT_EQ(ReadText(PhotoboothProfileBytes(written, kBuildDate), read), PROFILE_READ_OK);
    EXPECT_EQ(read.m_photoboothCaption1Text, "lead\rand\rbreaks");
    EXPECT_EQ(read.m_photoboothCaption2Text, "ctrl_here");
    // An empty font or colour text keeps what the holder had.
    EXPECT_EQ(FontToProfileText(read.m_photoboothMsgFont), FontToProfileText(Other().m_photoboothMsgFont));
    EXPECT_EQ(read.m_photoboothMsgColour, Other().m_photoboothMsgColour);
}

// Each case reads one element into Other(); where the text is rejected the expected value is
// Other()'s own, such as 9 copies or #090909 for the message colour. Any non-zero number reads as
// true, the word "yes" is no number and keeps the old value, a rotation of 45 reads as 0 while 180
// stays, the first of two duplicates wins, and wrong case, unknown names and deeper nesting are
// ignored.
TEST(ProfileRead, ElementCases)
{
    struct Case {
        const char* name;
        std::string children;
        const char* element;
        const char* expected;
    };
    const Case cases[] = {
        // A text that is no number keeps what the holder had, as in the
        // preferences.
        {"digits then letters", "<photoboothPrintCopies>12ab</photoboothPrintCopies>", "photoboothPrintCopies", "9"},
        {"blanks and sign", "<photoboothPrintPreviewX> \t+7 </photoboothPrintPreviewX>", "photoboothPrintPreviewX", "7"},
        {"no digits", "<photoboothPrintCopies>ab12</photoboothPrintCopies>", "photoboothPrintCopies", "9"},
        {"empty int", "<photoboothPrintCopies></photoboothPrintCopies>", "photoboothPrintCopies", "9"},
        {"twenty digits", "<photoboothEvfMaxHeight>99999999999999999999</photoboothEvfMaxHeight>", "photoboothEvfMaxHeight", "1000"},
        {"negative", "<photoboothCaption1Angle>-12</photoboothCaption1Angle>", "photoboothCaption1Angle", "-12"},
        {"too large", "<photoboothEvfMaxHeight>99999999999</photoboothEvfMaxHeight>", "photoboothEvfMaxHeight", "1000"},
        {"too small", "<photoboothEvfMaxHeight>-99999999999</photoboothEvfMaxHeight>", "photoboothEvfMaxHeight", "50"},
        {"bool 2", "<photoboothBW>2</photoboothBW>", "photoboothBW", "1"},
        {"bool -1", "<photoboothBW>-1</photoboothBW>", "photoboothBW", "1"},
        {"bool word kept", "<photoboothShowProgress>yes</photoboothShowProgress>", "photoboothShowProgress", "1"},
        {"colour", "<photoboothMsgColour>#a0B0c0</photoboothMsgColour>", "photoboothMsgColour", "#A0B0C0"},
        {"colour name", "<photoboothMsgColour>red</photoboothMsgColour>", "photoboothMsgColour", "#FF0000"},
        {"bad colour kept", "<photoboothMsgColour>#12345</photoboothMsgColour>", "photoboothMsgColour", "#090909"},
        {"duplicate: first wins", "<photoboothPrintCopies>3</photoboothPrintCopies><photoboothPrintCopies>4</photoboothPrintCopies>", "photoboothPrintCopies", "3"},
        {"wrong case ignored", "<PhotoboothPrintCopies>3</PhotoboothPrintCopies>", "photoboothPrintCopies", "9"},
        {"unknown elements ignored", "<somethingElse>3</somethingElse>", "photoboothPrintCopies", "9"},
        {"nested deeper ignored", "<g><photoboothPrintCopies>3</photoboothPrintCopies></g>", "photoboothPrintCopies", "9"},
        {"string escapes", "<photoboothMsg>a &amp; b &lt;c&gt; &apos;d&apos; &quot;e&quot;</photoboothMsg>", "photoboothMsg", "a & b <c> 'd' &quot;e&quot;"},
        {"string line breaks", "<photoboothMsg>one\ntwo&#xA;three</photoboothMsg>", "photoboothMsg", "one\rtwo\rthree"},
        {"string references", "<photoboothMsg>j&#xF6;rg &#246; &#65;</photoboothMsg>", "photoboothMsg", "j\xF6rg \xF6 &#65;"},
        {"string comment kept", "<photoboothMsg>a<!-- b -->c</photoboothMsg>", "photoboothMsg", "a<!-- b -->c"},
        {"UTF-8 text", "<photoboothMsg>caf\xC3\xA9</photoboothMsg>", "photoboothMsg", "caf\xE9"},
        // Brought into the dialogs' ranges.
        {"images above 20", "<numberOfPhotoboothImages>99999999999</numberOfPhotoboothImages>", "numberOfPhotoboothImages", "20"},
        {"no images", "<numberOfPhotoboothImages>0</numberOfPhotoboothImages>", "numberOfPhotoboothImages", "1"},
        {"no columns", "<photoboothNumberOfColumns>-3</photoboothNumberOfColumns>", "photoboothNumberOfColumns", "1"},
        {"rows", "<photoboothNumberOfRows>21</photoboothNumberOfRows>", "photoboothNumberOfRows", "20"},
        {"no copies", "<photoboothPrintCopies>0</photoboothPrintCopies>", "photoboothPrintCopies", "1"},
        {"output 7", "<photoboothOutput>7</photoboothOutput>", "photoboothOutput", "3"},
        {"trigger", "<photoboothUseMouseToTrigger>-1</photoboothUseMouseToTrigger>", "photoboothUseMouseToTrigger", "0"},
        {"border", "<photoboothBorderInMM>500</photoboothBorderInMM>", "photoboothBorderInMM", "100"},
        {"sharpening", "<photoboothSharpeningAmount>0</photoboothSharpeningAmount>", "photoboothSharpeningAmount", "1"},
        {"caption offset", "<photoboothCaption2TopOffset>-5</photoboothCaption2TopOffset>", "photoboothCaption2TopOffset", "0"},
        {"caption angle", "<photoboothCaption1Angle>-200</photoboothCaption1Angle>", "photoboothCaption1Angle", "-180"},
        {"preview width", "<photoboothPrintPreviewW>5000</photoboothPrintPreviewW>", "photoboothPrintPreviewW", "2000"},
        {"preview rotation 45", "<photoboothPrintPreviewRotate>45</photoboothPrintPreviewRotate>", "photoboothPrintPreviewRotate", "0"},
        {"preview rotation 180", "<photoboothPrintPreviewRotate>180</photoboothPrintPreviewRotate>", "photoboothPrintPreviewRotate", "180"},
        {"interval", "<photoboothInterval>1000</photoboothInterval>", "photoboothInterval", "100"},
        {"timeout negative", "<photoboothPrintPreviewTimeout>-4</photoboothPrintPreviewTimeout>", "photoboothPrintPreviewTimeout", "0"},
    };
    for (const Case& c : cases) {
        P settings = Other();
        ASSERT_EQ(ReadText(Profile(c.children), settings), PROFILE_READ_OK) << c.name;
        // Expected texts are Latin-1 bytes, so "\xF6" and "\xE9" in the table stand for ö and é
        // after the conversion.
        EXPECT_EQ(ValueText(settings, c.element), wxString(c.expected, wxConvISO8859_1)) << c.name;
    }
}

// A profile applied while the booth runs must not give it a value its
// controls cannot: a year-long countdown, a photo that stays on screen, a
// sliver of live view.
TEST(ProfileRead, EveryNumberIsHeldToTheRangeOfItsControl)
{
    struct Range {
        const char* element;
        int min;
        int max;
    };
    // Each row gives the bounds of the control for that element; a number outside them is held to
    // the nearer bound.
    const Range ranges[] = {
        {"numberOfPhotoboothImages", 1, 20},
        {"photoboothNumberOfColumns", 1, 20},
        {"photoboothNumberOfRows", 1, 20},
        {"photoboothBorderInMM", 0, 100},
        {"photoboothFirstInterval", 1, 100},
        {"photoboothInterval", 1, 100},
        {"photoboothOutput", 0, 3},
        {"photoboothPrintPreviewX", 0, 2000},
        {"photoboothPrintPreviewY", 0, 2000},
        {"photoboothPrintPreviewW", 0, 2000},
        {"photoboothPrintPreviewH", 0, 2000},
        {"photoboothPrintPreviewTimeout", 0, 600},
        {"photoboothEvfMaxHeight", 50, 1000},
        {"photoboothEvfCrop", 0, 250},
        {"photoboothSharpeningAmount", 1, 100},
        {"photoboothCaption1LeftOffset", 0, 200},
        {"photoboothCaption2LeftOffset", 0, 200},
        {"photoboothCaption1TopOffset", 0, 200},
        {"photoboothCaption2TopOffset", 0, 200},
        {"photoboothCaption1Angle", -180, 359},
        {"photoboothCaption2Angle", -180, 359},
        {"photoboothPreviewTime", 0, 100},
        {"photoboothMinProcessingDuration", 0, 100},
        {"photoboothUseMouseToTrigger", 0, 5},
        {"photoboothPrintCopies", 1, 9},
    };
    // Every number of the file has its row here (the rotation has only four
    // values and its own case above).
    const PhotoboothBinding* rows = PhotoboothBindings();
    // Every int member in the binding table except the rotation must have a row here, so an int
    // element added to the table without a range fails this test.
    for (int i = 0; i < kPhotoboothBindingCount; ++i) {
        if (!std::holds_alternative<int P::*>(rows[i].field)
            || std::strcmp(rows[i].element, "photoboothPrintPreviewRotate") == 0)
            continue;
        bool listed = false;
        for (const Range& range : ranges)
            listed = listed || std::strcmp(range.element, rows[i].element) == 0;
        EXPECT_TRUE(listed) << rows[i].element << " has no range in this table";
    }

    // Eight texts per element: each bound, one beyond each, the limits of a 32-bit int and
    // eleven-digit numbers past them; for photoboothPrintCopies, ranged 1 to 9, "10" must read 9
    // and "-99999999999" must read 1.
    for (const Range& range : ranges) {
        const struct {
            std::string text;
            int expected;
        } values[] = {
            {std::to_string(range.min), range.min},
            {std::to_string(range.max), range.max},
            {std::to_string(range.min - 1), range.min},
            {std::to_string(range.max + 1), range.max},
            {"2147483647", range.max},
            {"-2147483648", range.min},
            {"99999999999", range.max},
            {"-99999999999", range.min},
        };
        for (const auto& value : values) {
            const std::string element = range.element;
            P settings = Other();
            ASSERT_EQ(ReadText(Profile("<" + element + ">" + value.text + "</" + element + ">"),
                               settings),
                      PROFILE_READ_OK);
            EXPECT_EQ(ValueText(settings, range.element), wxString::Format("%d", value.expected))
                << element << " read from " << value.text;
        }
    }
}

// Custom layout slots and touch areas are groups of children numbered from 1; suffixes 0 and 11
// lie outside the ten entries and are ignored, and the misspelt PhotoboothTouchscreenButtons4 is
// no group, so every entry from index 3 on stays cleared.
TEST(ProfileRead, Groups)
{
    const std::string children =
        // Three edges: no rectangle, but image and rotation still count.
        "<PhotoboothCustomLayout1><left>1</left><top>2</top><right>3</right>"
        "<image>2</image><rotation>-900</rotation></PhotoboothCustomLayout1>"
        // Order of the children is free; later duplicates do not count.
        "<PhotoboothCustomLayout2><bottom>40</bottom><right>30</right><top>20</top><left>10</left>"
        "<left>99</left></PhotoboothCustomLayout2>"
        // A photo beyond the number of photos is no photo.
        "<PhotoboothCustomLayout3><image>3</image></PhotoboothCustomLayout3>"
        "<PhotoboothCustomLayout0><image>1</image></PhotoboothCustomLayout0>"
        "<PhotoboothCustomLayout11><image>1</image></PhotoboothCustomLayout11>"
        "<PhotoboothTouchscreenButton1><action>6</action><left>1</left><top>2</top><right>3</right>"
        "</PhotoboothTouchscreenButton1>"
        "<PhotoboothTouchscreenButton2><left>300</left><top>0</top><right>100</right><bottom>10</bottom>"
        "</PhotoboothTouchscreenButton2>"
        "<PhotoboothTouchscreenButton3><action>22</action><left>100</left><top>50</top>"
        "<right>300</right><bottom>130</bottom></PhotoboothTouchscreenButton3>"
        "<PhotoboothTouchscreenButtons4><action>1</action></PhotoboothTouchscreenButtons4>"
        "<numberOfPhotoboothImages>2</numberOfPhotoboothImages>";
    P s = Other();
    ASSERT_EQ(ReadText(Profile(children), s), PROFILE_READ_OK);
    const CustomLayoutSlots& slots = s.m_photoboothCustomLayoutSlots;
    EXPECT_EQ(slots[0].m_rect, wxRect());
    EXPECT_EQ(slots[0].m_image, 2);
    EXPECT_EQ(slots[0].m_rotation, -900);
    // Slot 2 has left 10, top 20, right 30 and bottom 40, which give x 10, y 20, width 30 − 10 =
    // 20 and height 40 − 20 = 20; the later left of 99 is not used.
    EXPECT_EQ(slots[1].m_rect, wxRect(10, 20, 20, 20));
    EXPECT_EQ(slots[1].m_image, 0);
    EXPECT_EQ(slots[2].m_image, 0);
    for (size_t i = 3; i < 10; ++i) {
        EXPECT_EQ(slots[i].m_image, 0) << i;
        EXPECT_EQ(slots[i].m_rect, wxRect()) << i;
        EXPECT_EQ(slots[i].m_rotation, 0) << i;
    }
    const TouchAreas& areas = s.m_photoboothTouchscreenButtons;
    EXPECT_EQ(areas[0].m_action, 6);
    EXPECT_EQ(areas[0].m_rect, wxRect());
    EXPECT_EQ(areas[1].m_action, 0);
    // A right edge of 100 left of the left edge at 300 is kept as a width of -200: the edges are
    // not reordered.
    EXPECT_EQ(areas[1].m_rect, wxRect(300, 0, -200, 10));
    EXPECT_EQ(areas[2].m_action, 22);
    EXPECT_EQ(areas[2].m_rect, wxRect(100, 50, 200, 80));
    for (size_t i = 3; i < 10; ++i) {
        EXPECT_EQ(areas[i].m_action, 0) << i;
        EXPECT_EQ(areas[i].m_rect, wxRect()) << i;
    }
}

// Reading a profile with no elements leaves Distinct() everywhere except the listed names, each
// followed by a space: the first interval, confirm printing, the print-preview values,
// green-screen enable and saving, and all ten slots and areas, which are cleared.
TEST(ProfileRead, EmptySettingsChangeOnlyThePresetsAndClearTheGroups)
{
    P s = Distinct();
    ASSERT_EQ(ReadText(Profile(""), s), PROFILE_READ_OK);
    EXPECT_EQ(Differences(s, Distinct()),
              "photoboothFirstInterval photoboothConfirmPrinting photoboothPrintPreviewX "
              "photoboothPrintPreviewY photoboothPrintPreviewW photoboothPrintPreviewH "
              "photoboothPrintPreviewRotate photoboothPrintPreviewTimeout "
              "photoboothPrintPreviewTimeoutPrint greenScreenEnable "
              "photoboothSaveGreenscreenedImage slot1 area1 slot2 area2 slot3 area3 slot4 area4 "
              "slot5 area5 slot6 area6 slot7 area7 slot8 area8 slot9 area9 slot10 area10 ");
    // These are the values the listed presets take when the file names none: the first interval
    // copies Distinct()'s interval of 11.
    EXPECT_EQ(s.m_photoboothFirstInterval, Distinct().m_photoboothInterval);
    EXPECT_EQ(s.m_photoboothPrintPreviewTimeout, 1);
    EXPECT_TRUE(s.m_photoboothPrintPreviewTimeoutPrint);
    EXPECT_FALSE(s.m_photoboothConfirmPrinting);
    EXPECT_EQ(s.m_photoboothPrintPreviewRotate, 0);
}

// With no photoboothFirstInterval element the first interval takes the interval as read; given
// alone it changes only the first interval, and the interval keeps 11.
TEST(ProfileRead, FirstIntervalFollowsTheInterval)
{
    struct Case {
        std::string children;
        int first;
        int interval;
    };
    const Case cases[] = {
        {"<photoboothInterval>7</photoboothInterval>", 7, 7},
        {"<photoboothFirstInterval>3</photoboothFirstInterval>", 3, 11},
        {"<photoboothFirstInterval>3</photoboothFirstInterval><photoboothInterval>7</photoboothInterval>", 3, 7},
        {"", 11, 11},
    };
    for (const Case& c : cases) {
        P s = Distinct();  // first 9, interval 11
        ASSERT_EQ(ReadText(Profile(c.children), s), PROFILE_READ_OK) << c.children;
        EXPECT_EQ(s.m_photoboothFirstInterval, c.first) << c.children;
        EXPECT_EQ(s.m_photoboothInterval, c.interval) << c.children;
    }
}

// Every case starts from Distinct() and must leave it whole, so nothing read before an error may
// reach the settings; the truncated files and the parse error after a good element check this.
TEST(ProfileRead, FailuresChangeNothing)
{
    struct Case {
        const char* name;
        std::string bytes;
        ProfileReadResult result;
    };
    const std::string settings = "<photoboothPrintCopies>3</photoboothPrintCopies>";
    const std::string whole = Profile(settings + "<photoboothInterval>4</photoboothInterval>");
    // The first cut keeps "<photoboothInterval>4<", the 20-byte tag plus two; the second drops the
    // last four bytes of the closing root tag. "another document" has no calvexa_mac root, and in
    // "no settings" the settings element is in the wrong case or not a direct child of the root.
    const Case cases[] = {
        {"not XML", "hello, world", PROFILE_READ_ERROR},
        {"empty", "", PROFILE_READ_ERROR},
        {"cut off after some elements", whole.substr(0, whole.find("<photoboothInterval>") + 22), PROFILE_READ_ERROR},
        {"cut off in the last end tag", whole.substr(0, whole.size() - 4), PROFILE_READ_ERROR},
        {"invalid UTF-8", Profile(settings + "<photoboothMsg>caf\xC3</photoboothMsg>"), PROFILE_READ_ERROR},
        {"parse error after some elements", Profile(settings + "<a><b></a>"), PROFILE_READ_ERROR},
        {"junk after the document", whole + "junk", PROFILE_READ_ERROR},
        {"control character", Profile(settings + "<photoboothMsg>\x01</photoboothMsg>"), PROFILE_READ_ERROR},
        {"another document", "<?xml version=\"1.0\" ?>\n<settings><photobooth_settings/></settings>", PROFILE_NO_ROOT},
        {"no settings", "<calvexa_mac><PhotoBooth_Settings/><x><photobooth_settings/></x></calvexa_mac>", PROFILE_NO_SETTINGS},
    };
    for (const Case& c : cases) {
        P s = Distinct();
        EXPECT_EQ(ReadText(c.bytes, s), c.result) << c.name;
        EXPECT_EQ(Differences(s, Distinct()), "") << c.name;
    }
    TempFolder folder;
    P s = Distinct();
    // A missing file and a folder in place of a file both fail as read errors.
    EXPECT_EQ(ReadPhotoboothProfile(folder.File("missing.xml"), s), PROFILE_READ_ERROR);
    EXPECT_EQ(ReadPhotoboothProfile(folder.path, s), PROFILE_READ_ERROR);
    EXPECT_EQ(Differences(s, Distinct()), "");
}

TEST(ProfileRead, RootAnywhereAndVersionIgnored)
{
    // The root may sit inside another element after a sibling, its version attribute may be
    // anything, and the XML declaration may be absent.
    const char* documents[] = {
        "<outer><x/><calvexa_mac><photobooth_settings><photoboothPrintCopies>3</photoboothPrintCopies>"
        "</photobooth_settings></calvexa_mac></outer>",
        "<calvexa_mac version=\"7.5\"><photobooth_settings><photoboothPrintCopies>3"
        "</photoboothPrintCopies></photobooth_settings></calvexa_mac>",
        "<calvexa_mac><photobooth_settings><photoboothPrintCopies>3</photoboothPrintCopies>"
        "</photobooth_settings></calvexa_mac>",
    };
    for (const char* document : documents) {
        P s = Other();
        EXPECT_EQ(ReadText(document, s), PROFILE_READ_OK) << document;
        EXPECT_EQ(s.m_photoboothPrintCopies, 3) << document;
    }
}

TEST(ProfileRead, ErrorTexts)
{
    // Only the read error names the path; the other two texts are the same for every file.
    EXPECT_EQ(PhotoboothProfileErrorText(PROFILE_READ_ERROR, "/x/y.xml"), "Error reading file: /x/y.xml");
    EXPECT_EQ(PhotoboothProfileErrorText(PROFILE_NO_ROOT, "/x/y.xml"),
              "Can't find <calvexa_mac> tag, file may not be a Calvexa for Mac photobooth settings file");
    EXPECT_EQ(PhotoboothProfileErrorText(PROFILE_NO_SETTINGS, "/x/y.xml"),
              "Can't find <photobooth_settings> tag, file may not be a Calvexa photobooth settings file");
}

// Each kind of bad file says why after "Error reading file: <path>", and a
// named pipe answers at once instead of waiting for a writer.
TEST(ProfileRead, ErrorTextsSayWhy)
{
    TempFolder folder;
    WriteBytes(folder.File("broken.xml"), "<calvexa_mac>\n<photobooth_settings>\n<a></b>\n");
    WriteBytes(folder.File("other.xml"), "<html><body/></html>");
    WriteBytes(folder.File("no_settings.xml"), "<calvexa_mac><x/></calvexa_mac>");
    // Three hundred nested elements must be refused as too deep rather than read.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    for (int i = 0; i < 300; ++i)
        deep += "</a>";
    WriteBytes(folder.File("deep.xml"), deep);
    ASSERT_EQ(mkfifo(folder.File("pipe.xml").utf8_str(), 0600), 0);
    // A symbolic link to /dev/zero must be refused as not a regular file; reading it would never
    // reach an end.
    ASSERT_EQ(symlink("/dev/zero", folder.File("zero.xml").utf8_str()), 0);
    struct Row {
        const char* name;
        ProfileReadResult result;
        const char* why;
    };
    const Row rows[] = {
        {"missing.xml", PROFILE_READ_ERROR, " (not found)"},
        {"pipe.xml", PROFILE_READ_ERROR, " (not a regular file)"},
        {"zero.xml", PROFILE_READ_ERROR, " (not a regular file)"},
        {"", PROFILE_READ_ERROR, " (not a regular file)"},  // the folder itself
        {"broken.xml", PROFILE_READ_ERROR, " (not XML at line 3: mismatched tag)"},
        {"deep.xml", PROFILE_READ_ERROR, " (XML nested too deeply for a profile)"},
        {"other.xml", PROFILE_NO_ROOT, "\nCan't find <calvexa_mac> tag"},
        {"no_settings.xml", PROFILE_NO_SETTINGS, "\nCan't find <photobooth_settings> tag"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An empty name stands for the folder itself. The reason follows the path in parentheses
        // for read errors, and on a new line for a missing root or settings element.
        const wxString path = *row.name ? folder.File(row.name) : folder.path;
        P s = Distinct();
        wxString reason;
        EXPECT_EQ(ReadPhotoboothProfile(path, s, &reason), row.result);
        EXPECT_EQ(Differences(s, Distinct()), "");
        const wxString text = PhotoboothProfileErrorText(row.result, path, reason);
        EXPECT_TRUE(text.StartsWith("Error reading file: " + path + row.why)) << text;
    }
}

// Root reads a file of mode 000: as root the case runs as another user.
TEST(ProfileRead, ErrorTextOfAFileWithoutReadPermission)
{
    TempFolder folder;
    const wxString path = folder.File("locked.xml");
    WriteBytes(path, PhotoboothProfileBytes(Other(), kBuildDate));
    // The file is made unreadable while the folder stays searchable, so the open fails on
    // permission and not on finding the file.
    ASSERT_EQ(chmod(path.utf8_str(), 0), 0);
    ASSERT_EQ(chmod(folder.path.utf8_str(), 0755), 0);
    RunAsOrdinaryUser([&] {
        P s = Distinct();
        wxString reason;
        EXPECT_EQ(ReadPhotoboothProfile(path, s, &reason), PROFILE_READ_ERROR);
        EXPECT_EQ(Differences(s, Distinct()), "");
        EXPECT_TRUE(PhotoboothProfileErrorText(PROFILE_READ_ERROR, path, reason)
                        .StartsWith("Error reading file: " + path + " (not readable: "))
            << reason;
    });
}

// The names in a folder, sorted, a temporary file of a save shown as its
// target's name and ".calvexa-*".
std::vector<std::string> Entries(const wxString& folder)
{
    // Temporary names carry individual suffixes, so they are listed under their target's name to
    // compare with fixed expectations.
    std::vector<std::string> names;
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name); more; more = dir.GetNext(&name))
        names.push_back(IsSaveTemporaryName(name)
                            ? std::string(SaveTargetOf(name).utf8_str()) + ".calvexa-*"
                            : std::string(name.utf8_str()));
    std::sort(names.begin(), names.end());
    return names;
}

// At start, what saves killed before their rename left of the booth folder's
// settings.xml and of the slots' profiles is removed; temporary files of other
// names in those folders (another program's too) stay.
TEST(ProfileWrite, StartRemovesWhatKilledSavesLeftOfItsOwnFiles)
{
    TempFolder booth;
    TempFolder profiles;
    // Each killed save stops at the step before its rename and returns false, leaving its
    // temporary file beside the target.
    auto killed = [](const wxString& path) {
        EXPECT_FALSE(WritePhotoboothProfile(Other(), path, nullptr, [](SaveStep step) {
            return step == SaveStep::KillBeforeRename;
        })) << path;
    };
    for (const char* name : {"settings.xml", "party.xml", "notes.xml"})
        killed(booth.File(name));
    for (const char* name : {"wedding.xml", "spare.xml"})
        killed(profiles.File(name));
    WriteBytes(booth.File("other.txt.calvexa-Ab3xYz"), "theirs");
    // A hand-made temporary name of another file and a real settings.xml go into the booth folder;
    // both must survive the cleanup.
    WriteBytes(booth.File("settings.xml"), "kept");
    ASSERT_EQ(Entries(booth.path),
              (std::vector<std::string>{"notes.xml.calvexa-*", "other.txt.calvexa-*",
                                        "party.xml.calvexa-*", "settings.xml",
                                        "settings.xml.calvexa-*"}));

    // Slot 0 names the booth folder through {photoboothDir}, slot 3 gives an absolute path and
    // slot 5 a relative one, and no slot names notes.xml. Only the temporaries of settings.xml,
    // party.xml and wedding.xml go; spare.xml's stays, since its slot names a relative path and
    // not the profiles folder.
    std::array<wxString, 8> slots;
    slots[0] = "{photoboothDir}/party.xml";
    slots[3] = profiles.File("wedding.xml");
    slots[5] = "relative/spare.xml";
    RemoveStaleProfileSaves(slots, booth.path);
    EXPECT_EQ(Entries(booth.path),
              (std::vector<std::string>{"notes.xml.calvexa-*", "other.txt.calvexa-*",
                                        "settings.xml"}));
    EXPECT_EQ(Entries(profiles.path), (std::vector<std::string>{"spare.xml.calvexa-*"}));
    EXPECT_EQ(ReadBytes(booth.File("settings.xml")), "kept");
    EXPECT_EQ(ReadBytes(booth.File("other.txt.calvexa-Ab3xYz")), "theirs");
}

TEST(ProfileWrite, AFailedSaveLeavesTheOldFile)
{
    TempFolder folder;
    const wxString path = folder.File("profile.xml");
    const std::string old = PhotoboothProfileBytes(Other(), kBuildDate);
    WriteBytes(path, old);
    // For each step made to fail, the save returns false with an error naming the path, the old
    // bytes stay, and the folder holds only that one file, so no temporary is left behind.
    for (SaveStep failing : {SaveStep::CreateTemp, SaveStep::Write, SaveStep::Flush, SaveStep::Close,
                             SaveStep::Rename}) {
        wxString error;
        EXPECT_FALSE(WritePhotoboothProfile(Distinct(), path, &error,
                                            [&](SaveStep step) { return step == failing; }))
            << int(failing);
        EXPECT_TRUE(error.StartsWith("Error writing file: " + path)) << error;
        EXPECT_EQ(ReadBytes(path), old) << int(failing);
        wxArrayString files;
        wxDir::GetAllFiles(folder.path, &files);
        EXPECT_EQ(files.size(), 1u) << int(failing);
    }
    wxString error;
    // A target whose folder does not exist fails with the same error prefix.
    EXPECT_FALSE(WritePhotoboothProfile(Distinct(), folder.File("no/such/folder.xml"), &error));
    EXPECT_TRUE(error.StartsWith("Error writing file: " + folder.File("no/such/folder.xml"))) << error;
}

}  // namespace
