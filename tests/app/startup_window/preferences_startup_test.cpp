// The preferences file as start-up meets it after a crash, a hand edit or
// another program's save: damaged lines, UTF-16, a file that cannot be read,
// and the leftovers of a save that was killed. Toolkit assertions fail the
// test (StartupTest).
#include "startup_fixture.h"

#include "app/status_line.h"
#include "common/large_jpeg.h"
#include "common/tooltip_rows.h"

#include <wx/dir.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/textctrl.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>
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
    testing::internal::CaptureStderr();
    Start();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(frame->m_sharpenAmount, 41);
    EXPECT_EQ(frame->m_highlightBlinkThreshold, 250);
    // The threshold no control could set is the one thing said.
    const std::vector<wxString> boxes = StartupBoxesBesidesHelp();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Out of range in " + PreferencesPath() + ": Threshold (150 to 255) -5 became 250.");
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
    EXPECT_NE(boxes[0].Find("will not be saved there"), wxNOT_FOUND) << boxes[0];
    EXPECT_EQ(frame->m_sharpenAmount, 75);

    // The run's settings are not written over it, and no second box says so.
    frame->m_sharpenAmount = 10;
    recorder.boxes.clear();
    bool saved = true;
    g_preferencesWrittenObserver = [&](bool ok) { saved = ok; };
    Exit();
    EXPECT_FALSE(saved);
    EXPECT_TRUE(recorder.boxes.empty());
    struct stat info;
    ASSERT_EQ(lstat(path.utf8_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the unreadable file was replaced";
}

// A link whose target's folder is missing: no save could create the file,
// and the start says so, naming where the link points. Exit does not ask
// again, and the link stays.
TEST_F(StartupTest, LinkIntoAMissingFolderIsToldAtStart)
{
    const wxString path = PreferencesPath();
    const wxString target = configHome + "/gone/Calvexa for Mac Preferences";
    ASSERT_EQ(symlink(target.utf8_str(), path.utf8_str()), 0);
    testing::internal::CaptureStderr();
    Start();
    const std::vector<wxString> boxes = StartupBoxesBesidesHelp();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Find(target), wxNOT_FOUND) << boxes[0];
    EXPECT_NE(boxes[0].Find("cannot be kept there"), wxNOT_FOUND) << boxes[0];

    recorder.boxes.clear();
    bool saved = true;
    g_preferencesWrittenObserver = [&](bool ok) { saved = ok; };
    Exit();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(saved);
    EXPECT_TRUE(recorder.boxes.empty());
    struct stat info;
    ASSERT_EQ(lstat(path.utf8_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_FALSE(wxFileName::DirExists(configHome + "/gone"));
}

// A link to a file not yet made in a folder that is there is a first run.
TEST_F(StartupTest, LinkToAFileNotYetMadeIsAFirstRun)
{
    const wxString path = PreferencesPath();
    ASSERT_TRUE(wxFileName::Mkdir(configHome + "/real"));
    ASSERT_EQ(symlink("real/Calvexa for Mac Preferences", path.utf8_str()), 0);
    Start();
    EXPECT_TRUE(StartupBoxesBesidesHelp().empty());
    frame->m_sharpenAmount = 12;
    Exit();
    EXPECT_NE(ReadFile(configHome + "/real/Calvexa for Mac Preferences").find("SharpenAmount=12\n"),
              std::string::npos);
    EXPECT_TRUE(recorder.boxes.empty());
}

// Saves killed before their rename (of the preferences, a profile of a slot
// and the booth folder's settings) leave nothing behind after the next start.
TEST_F(StartupTest, LeftoversOfAKilledSaveAreRemovedAtStart)
{
    const wxString path = PreferencesPath();
    const wxString profiles = configHome + "/profiles";
    const wxString booth = configHome + "/booth";
    ASSERT_TRUE(wxFileName::Mkdir(profiles));
    ASSERT_TRUE(wxFileName::Mkdir(booth));
    WriteFile(path, "SharpenAmount=43\nPhotoboothImageDir=" + booth.utf8_string()
                        + "\nPhotoboothProfile1=" + profiles.utf8_string()
                        + "/party.xml\nPhotoboothProfile2={photoboothDir}/settings.xml\n");
    const auto killed = [](SaveStep step) { return step == SaveStep::KillBeforeRename; };
    for (const wxString& file : {path, profiles + "/party.xml", booth + "/settings.xml"})
        ASSERT_FALSE(SaveFileAtomically(file, "half", 4, nullptr, killed));
    WriteFile(configHome + "/notes.txt", "someone else's");
    WriteFile(profiles + "/party.xml.backup", "someone else's");
    auto leftovers = [&] {
        std::vector<wxString> found;
        for (const wxString& folder : {configHome, profiles, booth}) {
            wxArrayString names;
            wxDir::GetAllFiles(folder, &names, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
            for (const wxString& name : names)
                if (IsSaveTemporaryName(wxFileName(name).GetFullName()))
                    found.push_back(name);
        }
        return found;
    };
    ASSERT_EQ(leftovers().size(), 3u);
    Start();
    EXPECT_EQ(frame->m_sharpenAmount, 43);
    EXPECT_TRUE(leftovers().empty());
    EXPECT_TRUE(wxFileName::FileExists(configHome + "/notes.txt"));
    EXPECT_TRUE(wxFileName::FileExists(profiles + "/party.xml.backup"));
}

// A guest's page whose copy was killed before its rename is finished at the
// next start: the whole JPEG takes its name, a cut one is removed.
TEST_F(StartupTest, PrintCopiesOfKilledSavesAreFinishedAtStart)
{
    const wxString prints = configHome + "/shots/prints";
    ASSERT_TRUE(wxFileName::Mkdir(prints, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    WriteFile(PreferencesPath(), "Directory=" + configHome.utf8_string()
                                     + "/shots\nYear=0\nMonth=0\nDay=0\n");
    wxImage page(300, 200);
    page.SetRGB(wxRect(0, 0, 300, 200), 20, 120, 220);
    wxMemoryOutputStream out;
    ASSERT_TRUE(page.SaveFile(out, wxBITMAP_TYPE_JPEG));
    std::string jpeg(out.GetLength(), '\0');
    out.CopyTo(&jpeg[0], jpeg.size());
    const auto killed = [](SaveStep step) { return step == SaveStep::KillBeforeRename; };
    ASSERT_FALSE(SaveFileAtomically(prints + "/20261213_200000.jpg", jpeg.data(), jpeg.size(),
                                    nullptr, killed));
    ASSERT_FALSE(SaveFileAtomically(prints + "/20261213_200100.jpg", jpeg.data(), jpeg.size() / 2,
                                    nullptr, killed));
    Start();
    wxArrayString names;
    wxDir::GetAllFiles(prints, &names, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], prints + "/20261213_200000.jpg");
    EXPECT_EQ(ReadFile(names[0]), jpeg);
}

// After a power cut: a page copy larger than any camera's picture is kept
// byte for byte, a cut one goes, and a RAW download is kept with the bytes it
// had. Each is said once on stderr and on the status line, after the
// connection's own words, which would hide them; no box.
TEST_F(StartupTest, LeftoversOfAKillAreSaidOnTheStatusLineAfterTheConnection)
{
    const wxString shots = configHome + "/shots/";
    const wxString prints = shots + "prints/";
    ASSERT_TRUE(wxFileName::Mkdir(prints, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    WriteFile(PreferencesPath(), "Directory=" + shots.utf8_string() + "\nYear=0\nMonth=0\nDay=0\n");
    const std::string page = LargeGreyJpeg(kLargePageWidth, kLargePageHeight);
    const auto killed = [](SaveStep step) { return step == SaveStep::KillBeforeRename; };
    ASSERT_FALSE(SaveFileAtomically(prints + "20261213_200000.jpg", page.data(), page.size(), nullptr, killed));
    ASSERT_FALSE(SaveFileAtomically(prints + "20261213_200100.jpg", page.data(), page.size() / 2, nullptr,
                                    killed));
    ASSERT_FALSE(SaveFileAtomically(shots + "IMG_0001.CR2", "raw", 3, nullptr, killed));
    sim::AttachCamera("Canon EOS 5D Mark III");
    testing::internal::CaptureStderr();
    Start();
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(StartupBoxesBesidesHelp().empty()) << StartupBoxesBesidesHelp()[0];
    EXPECT_TRUE(recorder.boxes.empty()) << recorder.boxes[0];
    EXPECT_TRUE(ReadFile(prints + "20261213_200000.jpg") == page) << "the page copy is not the page saved";
    EXPECT_FALSE(wxFileName::Exists(prints + "20261213_200100.jpg"));
    EXPECT_EQ(ReadFile(shots + "IMG_0001.CR2"), "raw");
    const wxString lines[] = {
        "A page copy interrupted when the program last stopped was whole and is kept as " + prints +
            "20261213_200000.jpg",
        "A page copy interrupted when the program last stopped was cut short and is lost: " + prints +
            "20261213_200100.jpg",
        "A RAW download interrupted when the program last stopped is kept as " + shots +
            "IMG_0001.CR2 with the bytes it had: it may be cut short",
    };
    for (const wxString& line : lines) {
        const std::string said = "Calvexa: " + line.utf8_string() + "\n";
        EXPECT_NE(printed.find(said), std::string::npos) << said << printed;
        EXPECT_EQ(printed.find(said), printed.rfind(said)) << printed;
    }
    // The loss leads, after the counts.
    const wxString status = "Files interrupted when the program last stopped: 1 cut short and lost, 1 RAW kept "
                            "that may be cut short, 1 kept whole - " + lines[1] + " - " + lines[2] + " - " +
                            lines[0];
    EXPECT_TRUE(frame->GetTitle().StartsWith("Calvexa for Mac - Connected to Canon EOS 5D Mark III"))
        << frame->GetTitle();
    EXPECT_EQ(frame->m_statusBar->GetStatusText(0), status);
    Exit();

    // Said once: the next start finds nothing to say.
    Start();
    EXPECT_EQ(frame->m_statusBar->GetStatusText(0), "Connected to Canon EOS 5D Mark III");
    Exit();
}

// An operator starting after a power cut with sixteen leftovers of killed
// downloads: each is said on stderr, and the status line that says them all
// too stays a small part of the default window at its bottom, which keeps its
// controls; the readout keeps its width, and the tooltip keeps to the display.
TEST_F(StartupTest, SixteenLeftoversKeepTheStatusLineSmall)
{
    const wxString shots = configHome + "/shots/";
    ASSERT_TRUE(wxFileName::Mkdir(shots, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    WriteFile(PreferencesPath(), "Directory=" + shots.utf8_string() + "\nYear=0\nMonth=0\nDay=0\n");
    wxImage picture(64, 48);
    picture.SetRGB(wxRect(0, 0, 64, 48), 70, 130, 180);
    wxMemoryOutputStream out;
    ASSERT_TRUE(picture.SaveFile(out, wxBITMAP_TYPE_JPEG));
    std::string jpeg(out.GetLength(), '\0');
    out.CopyTo(&jpeg[0], jpeg.size());
    const auto killed = [](SaveStep step) { return step == SaveStep::KillBeforeRename; };
    for (int i = 1; i <= 16; ++i) {
        const wxString stem = shots + wxString::Format("IMG_%04d", i);
        if (i % 3 == 0)
            ASSERT_FALSE(SaveFileAtomically(stem + ".JPG", jpeg.data(), jpeg.size(), nullptr, killed));
        else if (i % 3 == 1)
            ASSERT_FALSE(SaveFileAtomically(stem + ".JPG", jpeg.data(), jpeg.size() / 2, nullptr, killed));
        else
            ASSERT_FALSE(SaveFileAtomically(stem + ".CR2", "raw", 3, nullptr, killed));
    }
    sim::AttachCamera("Canon EOS 5D Mark III");
    testing::internal::CaptureStderr();
    Start();
    const std::string printed = testing::internal::GetCapturedStderr();
    Settle();

    wxStatusBar* line = frame->m_statusBar;
    const wxString status = line->GetStatusText(0);
    const std::string said = "interrupted when the program last stopped";
    const auto count = [](const std::string& text, const std::string& part) {
        size_t found = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count(printed, "Calvexa: A "), 16u) << printed;
    EXPECT_EQ(count(printed, said), 16u) << printed;
    // Each line, and the counts before them.
    EXPECT_EQ(count(status.utf8_string(), said), 17u) << status;

    const wxSize client = frame->GetClientSize();
    const wxRect bar = line->GetRect();
    EXPECT_LE(bar.height, client.y / 10) << "the status line takes " << bar.height << " of " << client.y;
    EXPECT_EQ(bar.GetBottom(), client.y - 1);
    EXPECT_EQ(frame->m_controlColumn->GetRect().GetBottom() + 1, bar.y) << "the controls lost their place";
    ExpectToolTipKeepsToTheDisplay(*line, status);
    const int readout = line->GetStatusWidth(1);

    line->SetStatusText("Image saved", 0);
    Settle();
    EXPECT_EQ(line->GetStatusWidth(1), readout) << "the readout's width changed with the line's height";
    EXPECT_LT(line->GetSize().y, bar.height);
    Exit();
}

// After a power cut that lost one download of sixteen (the one found last),
// the rows the status line shows tell the loss: the counts lead, then the
// lost file, before any of the fifteen kept.
TEST_F(StartupTest, APowerCutsLossLeadsTheStatusLinesRows)
{
    const wxString shots = configHome + "/shots/";
    ASSERT_TRUE(wxFileName::Mkdir(shots, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    WriteFile(PreferencesPath(), "Directory=" + shots.utf8_string() + "\nYear=0\nMonth=0\nDay=0\n");
    wxImage picture(64, 48);
    picture.SetRGB(wxRect(0, 0, 64, 48), 70, 130, 180);
    wxMemoryOutputStream out;
    ASSERT_TRUE(picture.SaveFile(out, wxBITMAP_TYPE_JPEG));
    std::string jpeg(out.GetLength(), '\0');
    out.CopyTo(&jpeg[0], jpeg.size());
    const auto killed = [](SaveStep step) { return step == SaveStep::KillBeforeRename; };
    for (int i = 1; i <= 16; ++i) {
        const wxString path = shots + wxString::Format("IMG_%04d.JPG", i);
        const size_t bytes = i == 16 ? jpeg.size() / 2 : jpeg.size();
        ASSERT_FALSE(SaveFileAtomically(path, jpeg.data(), bytes, nullptr, killed));
    }
    sim::AttachCamera("Canon EOS 5D Mark III");
    testing::internal::CaptureStderr();
    Start();
    testing::internal::GetCapturedStderr();
    Settle();

    auto* line = dynamic_cast<StatusLine*>(frame->m_statusBar);
    ASSERT_NE(line, nullptr);
    wxString shown;
    for (const wxString& row : line->ShownRows())
        shown += row + " ";
    EXPECT_TRUE(shown.StartsWith("Files interrupted when the program last stopped: 1 cut short and lost, "
                                 "15 kept whole"))
        << shown;
    EXPECT_TRUE(shown.Contains("was cut short and is lost: " + shots)) << shown;
    EXPECT_FALSE(shown.Contains("is kept as")) << shown;
    Exit();
}

// Values no control could set start the program held to the controls'
// ranges, are named in one box, and are written back held: the next start
// says nothing.
TEST_F(StartupTest, HeldPreferencesAreNamedOnceAndWrittenBack)
{
    WriteFile(PreferencesPath(), "PhotoboothMsgFont=Sans 999999\nGreenScreenGreenThreshold=2147483647\n"
                                 "PresetLayoutSpacing=-2147483648\n"
                                 "PhotoboothTouchscreenButtons1Action=2147483647\n");
    testing::internal::CaptureStderr();
    Start();
    const std::string said = testing::internal::GetCapturedStderr();
    std::vector<wxString> boxes = StartupBoxesBesidesHelp();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Out of range in " + PreferencesPath()
                            + ": Text displayed when counting down to taking photo (font) 999999 "
                              "became 100, Green threshold 2147483647 became 255, Margins: Spacing "
                              "-2147483648 became 0, Touchscreen Settings row 1 Action 2147483647 "
                              "became 0.");
    EXPECT_NE(said.find(std::string(boxes[0].utf8_str())), std::string::npos) << said;
    EXPECT_EQ(frame->m_photoboothMsgFont.GetPointSize(), 100);
    EXPECT_EQ(frame->m_greenScreenGreenThreshold, 255);
    Exit();

    const std::string text = ReadFile(PreferencesPath());
    EXPECT_NE(text.find("GreenScreenGreenThreshold=255\n"), std::string::npos) << text;
    EXPECT_NE(text.find("PresetLayoutSpacing=0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("PhotoboothTouchscreenButtons1Action=0\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("999999"), std::string::npos) << text;

    Start();
    EXPECT_TRUE(StartupBoxesBesidesHelp().empty()) << StartupBoxesBesidesHelp()[0];
    Exit();
}

// A bracketing step that the Auto Bracket Settings window does not offer
// starts as the step that window shows for it (one stop), is said once at
// start and is written back: the run brackets by what the window shows.
TEST_F(StartupTest, BracketingStepTheWindowDoesNotOfferIsToldAtStartAndWrittenBack)
{
    for (const char* stored : {"-4", "13"}) {
        SCOPED_TRACE(stored);
        WriteFile(PreferencesPath(), std::string("AutoBracketInterval=") + stored + "\n");
        testing::internal::CaptureStderr();
        Start();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(StartupBoxesBesidesHelp(),
                  std::vector<wxString>{"Out of range in " + PreferencesPath() + ": Stops separating each shot " +
                                        stored + " became 3."});
        EXPECT_EQ(frame->m_autoBracketInterval, 3);
        Exit();
        const std::string text = ReadFile(PreferencesPath());
        EXPECT_NE(text.find("AutoBracketInterval=3\n"), std::string::npos) << text;

        Start();
        EXPECT_TRUE(StartupBoxesBesidesHelp().empty());
        Exit();
    }
}

// A file that holds every touch area and layout box out of range makes a list
// far taller than the screen: the box keeps to the display's free area, the
// whole list in a text that scrolls, with its OK button on the screen.
TEST_F(StartupTest, ALongHeldListStaysOnTheScreen)
{
    std::string file;
    for (int n = 1; n <= 10; ++n) {
        const std::string area = "PhotoboothTouchscreenButtons" + std::to_string(n);
        const std::string box = "PhotoboothCustomLayout" + std::to_string(n);
        file += area + "Action=2147483647\n" + area + "Left=-99999\n" + area + "Top=-99999\n"
                + area + "Right=99999999\n" + area + "Bottom=99999999\n" + box + "Left=-99999\n"
                + box + "Top=-99999\n" + box + "Right=99999999\n" + box + "Bottom=99999999\n"
                + box + "Rotation=99999\n";
    }
    WriteFile(PreferencesPath(), file);
    wxRect screen;
    wxRect boxRect;
    wxRect okRect;
    wxString scrolled;
    recorder.onBoxWindow = [&](wxDialog* box) {
        if (!static_cast<wxMessageDialogBase*>(box)->GetMessage().StartsWith("Out of range in"))
            return;
        screen = wxDisplay(0u).GetClientArea();
        boxRect = box->GetRect();
        if (wxWindow* ok = box->FindWindow(wxID_OK))
            okRect = wxRect(ok->GetScreenPosition(), ok->GetSize());
        for (wxWindow* child : box->GetChildren())
            if (auto* text = dynamic_cast<wxTextCtrl*>(child))
                scrolled = text->GetValue();
    };
    testing::internal::CaptureStderr();
    Start();
    testing::internal::GetCapturedStderr();
    const std::vector<wxString> boxes = StartupBoxesBesidesHelp();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_GT(boxes[0].length(), 4000u);
    ASSERT_FALSE(screen.IsEmpty());
    EXPECT_TRUE(screen.Contains(boxRect)) << "box " << boxRect.width << "x" << boxRect.height
                                           << " on " << screen.width << "x" << screen.height;
    EXPECT_TRUE(screen.Contains(okRect)) << "no OK button on the screen";
    EXPECT_EQ(scrolled, boxes[0]);
}
