// The full-screen window's photo display, its view toggles, the camera
// adjustments and the green-screen settings, over the real main window with
// the simulated camera; and the rules behind them as tables.
#include "common/sim_window.h"

#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "common/temp_folder.h"
#include "common/wait.h"
#include "photobooth/booth_sequence.h"
#include "photobooth/evf_overlay.h"
#include "photobooth/fullscreen_dlg.h"
#include "photobooth/fullscreen_photo.h"
#include "photobooth/fullscreen_screens.h"
#include "photobooth/greenscreen_settings_event.h"
#include "photobooth/picture_files.h"
#include "photobooth/print_compose.h"
#include "photobooth/shot_sequence.h"
#include "photobooth_settings/greenscreen_settings_dlg.h"
#include "review/bitmap_static.h"
#include "review/image_preview_dlg.h"
#include "sdk/sim/sim.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>
#include <wx/scrolwin.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

TEST(FullScreenPhotoRules, PreviewSizeTable)
{
    struct Row {
        int w, h, iw, ih, rotation;
        wxSize size;
    };
    const Row rows[] = {
        {1280, 800, 3000, 2000, 0, wxSize(1200, 800)},   // too tall at full width
        {1280, 800, 3000, 2000, 180, wxSize(1200, 800)},
        {1280, 800, 3000, 2000, 90, wxSize(800, 533)},   // 533 x 800 once turned
        {1280, 800, 3000, 2000, 270, wxSize(800, 533)},
        {1280, 1024, 3000, 2000, 0, wxSize(1280, 853)},
        {1280, 800, 2000, 3000, 0, wxSize(533, 800)},
        {1280, 800, 0, 2000, 0, wxSize(0, 0)},
        {0, 800, 3000, 2000, 0, wxSize(0, 0)},           // a window with no width yet
        {1280, 0, 3000, 2000, 90, wxSize(0, 0)},
        {1280, 800, 100000, 10, 0, wxSize(1280, 1)},     // a strip keeps one row
    };
    for (const Row& row : rows)
        EXPECT_EQ(GreenscreenPreviewSize(row.w, row.h, row.iw, row.ih, row.rotation), row.size)
            << row.w << "x" << row.h << " photo " << row.iw << "x" << row.ih << " turned " << row.rotation;

    // The fitted photo is centred: 40 pixels of black at each side.
    const ScreenPaintPlan plan = PlanPhoto(wxSize(1280, 800), wxSize(1200, 800));
    ASSERT_EQ(plan.copies.size(), 1u);
    EXPECT_EQ(plan.copies[0].target, wxPoint(40, 0));
}

TEST(FullScreenPhotoRules, GreenscreenSettingsUnpackTable)
{
    struct Row {
        int packed;
        int third, threshold, red;
        bool enable, blue;
    };
    const Row rows[] = {
        {180 | 90 << 8 | 70 << 16 | 1 << 24, 180, 90, 70, true, false},
        {0x03ffffff, 255, 255, 255, true, true},
        {0x02000000, 0, 0, 0, false, true},
        {static_cast<int>(0xfc000000u) | 5, 5, 0, 0, false, false},  // bits 26-31 carry nothing
    };
    for (const Row& row : rows) {
        const GreenscreenSettingsValues v = UnpackGreenscreenSettings(row.packed);
        EXPECT_EQ(v.thirdLevel, row.third) << std::hex << row.packed;
        EXPECT_EQ(v.threshold, row.threshold) << std::hex << row.packed;
        EXPECT_EQ(v.redLevel, row.red) << std::hex << row.packed;
        EXPECT_EQ(v.enable, row.enable) << std::hex << row.packed;
        EXPECT_EQ(v.blueScreen, row.blue) << std::hex << row.packed;
    }
}

TEST(FullScreenPhotoRules, ListStepsTable)
{
    struct Row {
        const char* name;
        std::function<int(int, int)> step;
        int selected, count, target;
    };
    const Row rows[] = {
        {"lighter", LighterSelection, 2, 5, 3},
        {"lighter at the end", LighterSelection, 4, 5, 4},
        {"lighter, nothing selected", LighterSelection, -1, 5, -1},
        {"darker", DarkerSelection, 2, 5, 1},
        {"darker at the start", DarkerSelection, 0, 5, 0},
        {"darker, nothing selected", DarkerSelection, -1, 5, -1},
        {"evf lighter", EvfLighterSelection, 2, 5, 1},
        {"evf lighter at the start", EvfLighterSelection, 0, 5, -1},
        {"evf darker", EvfDarkerSelection, 2, 5, 3},
        {"evf darker at the end", EvfDarkerSelection, 4, 5, -1},
        {"evf darker, nothing selected", EvfDarkerSelection, -1, 5, -1},
        {"next style", NextStyleSelection, 3, 10, 4},
        {"next style wraps", NextStyleSelection, 9, 10, 0},
        {"next style, nothing selected", NextStyleSelection, -1, 10, 0},
        {"next style, one entry", NextStyleSelection, 0, 1, -1},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.step(row.selected, row.count), row.target) << row.name;
}

// Plays the green-screen settings dialog when it opens: sends `moves` as the
// dialog would, sets its save-copy box, and ends it with `result`. Answers
// message boxes with OK.
class GreenscreenScript : public wxModalDialogHook {
public:
    int result = wxID_CANCEL;
    int moves = -1;  // a WM_GS_SETTINGS integer; -1 = none
    bool saveCopy = false;
    int opened = 0;
    wxString background;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* settings = dynamic_cast<CGreenscreenSettingsDlg*>(dialog)) {
            ++opened;
            background = settings->m_backgroundImage;
            settings->m_saveCopy = saveCopy;
            if (moves >= 0) {
                wxCommandEvent event(WM_GS_SETTINGS, 0);
                event.SetInt(moves);
                dialog->GetParent()->GetEventHandler()->AddPendingEvent(event);
                wxTheApp->ProcessPendingEvents();
            }
            if (result == wxID_OK)
                settings->m_saveCopy = saveCopy;
            return result;
        }
        return dynamic_cast<wxMessageDialogBase*>(dialog) ? wxID_OK : wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

class FullScreenPhotoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const wxString configHome = MakeTempFolder("calvexa-config");
        setenv("XDG_CONFIG_HOME", configHome.utf8_str(), 1);
    }

    void SetUp() override
    {
        script.Register();
        booth = MakeTempFolder("calvexa-booth");
        sim::Reset();
        sim::SetDeterministic(true);
        body = sim::AttachCamera("Canon EOS 5D Mark III");
        EdsInitializeSDK();
        frame = new CalvexaWin(nullptr, ID_CALVEXAWIN, "Calvexa", wxDefaultPosition, wxSize(800, 650),
                               wxDEFAULT_FRAME_STYLE);
        frame->m_photoboothImageDir = booth;
        simwindow::Settle(200);
        simwindow::ConnectCamera(frame);
        simwindow::Settle(200);
    }

    void TearDown() override
    {
        if (window) {
            delete window;
            window = nullptr;
            frame->m_fullScreenDlg = nullptr;
            frame->m_fullScreen = false;
            simwindow::Settle(200);
        }
        simwindow::Close(frame);
        wxFileName::Rmdir(booth, wxPATH_RMDIR_RECURSIVE);
        script.Unregister();
    }

    void Open(bool photobooth)
    {
        window = new CFullScreenDlg(frame, 10056, "CFullScreenDlg", wxDefaultPosition, wxSize(400, 300),
                                    wxSTAY_ON_TOP | wxTAB_TRAVERSAL);
        // Out of sight: other window tests may be reading the display back.
        window->Hide();
        frame->m_fullScreen = true;
        frame->m_fullScreenDlg = window;
        window->m_photobooth = photobooth;
        client = window->GetClientSize();
    }

    // A 3:2 photo, red on its left half and blue on its right, as the
    // displayed image.
    void DisplayPhoto()
    {
        wxImage photo(1200, 800);
        photo.SetRGB(wxRect(0, 0, 600, 800), 220, 20, 20);
        photo.SetRGB(wxRect(600, 0, 600, 800), 20, 20, 220);
        wxMemoryOutputStream out;
        ASSERT_TRUE(photo.SaveFile(out, wxBITMAP_TYPE_JPEG));
        auto bytes = std::make_shared<std::vector<unsigned char>>(out.GetSize());
        out.CopyTo(bytes->data(), bytes->size());
        frame->SetDisplayJpeg(bytes);
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        window->GetEventHandler()->ProcessEvent(event);
    }

    // The booth's photo, made on a print worker, handed to the window.
    static bool PumpUntil(const std::function<bool()>& done)
    {
        for (const auto deadline = StateWaitDeadline(); !done();) {
            if (StateWaitOver(deadline))
                return false;
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
            wxMilliSleep(2);
        }
        return true;
    }
    void ShowBoothPhoto()
    {
        window->DisplayJpeg();
        EXPECT_TRUE(PumpUntil([this] { return !window->PhotoComing(); })) << "the photo never came";
    }
    // The print workers (reading ahead) have ended.
    static bool WorkersDone()
    {
        return PumpUntil([] { return g_photoboothPrintJobs.Running() == 0; });
    }

    GreenscreenScript script;
    wxString booth;
    sim::CameraId body{};
    CalvexaWin* frame = nullptr;
    CFullScreenDlg* window = nullptr;
    wxSize client;
};

bool Reddish(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 150 && image.GetBlue(x, y) < 100;
}

bool Bluish(const wxImage& image, int x, int y)
{
    return image.GetBlue(x, y) > 150 && image.GetRed(x, y) < 100;
}

// A 60 x 40 overlay, opaque green on its left half and clear on its right.
bool SaveHalfGreenOverlay(const wxString& path)
{
    wxImage overlay(60, 40);
    overlay.SetRGB(wxRect(0, 0, 60, 40), 0, 255, 0);
    overlay.SetAlpha();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            overlay.SetAlpha(x, y, x < 30 ? 255 : 0);
    return overlay.SaveFile(path, wxBITMAP_TYPE_PNG);
}

// The booth's photo as it is made for the kiosk: fitted to the window, keyed,
// turned, greyed, mirrored last; and the window shows what is made for it.
TEST_F(FullScreenPhotoTest, BoothPhotoIsFittedMirroredAndTurned)
{
    Open(true);
    DisplayPhoto();
    KioskPhotoRequest request;
    request.bytes = frame->m_displayBytes;
    request.window = wxSize(1280, 1024);
    request.plain = frame->DisplayOptions(1280, 1024, false);

    // Plain preview (no green screen, no overlay), not mirrored; the
    // preview renderer never enlarges.
    wxImage shown = MakeKioskPhoto(request).picture;
    EXPECT_EQ(shown.GetSize(), wxSize(1200, 800));
    EXPECT_TRUE(Reddish(shown, 20, 400));

    // Green screen on: the green-screen preview, mirrored last.
    request.greenscreen.m_greenScreenEnable = true;
    request.mirror = true;
    shown = MakeKioskPhoto(request).picture;
    EXPECT_EQ(shown.GetSize(), wxSize(1280, 853));
    EXPECT_TRUE(Bluish(shown, 20, 400));
    EXPECT_TRUE(Reddish(shown, 1260, 400));

    // Turned a quarter clockwise, then mirrored: the red half, turned to the
    // top, stays at the top.
    request.rotation = 90;
    shown = MakeKioskPhoto(request).picture;
    EXPECT_EQ(shown.GetSize(), wxSize(682, 1024));
    EXPECT_TRUE(Reddish(shown, 340, 20));
    EXPECT_TRUE(Bluish(shown, 340, 1000));

    // Black and white.
    request.grey = true;
    shown = MakeKioskPhoto(request).picture;
    ASSERT_TRUE(shown.IsOk());
    EXPECT_EQ(shown.GetRed(340, 20), shown.GetBlue(340, 20));

    // The window asks for the same with its own settings and size.
    frame->m_greenScreenEnable = true;
    frame->m_photoboothBW = true;
    window->m_mirror = true;
    window->m_evfRotation = 90;
    request.window = window->GetClientSize();
    request.plain = frame->DisplayOptions(request.window.x, request.window.y, true);
    ShowBoothPhoto();
    ASSERT_NE(window->m_photoBitmap, nullptr);
    const wxImage made = MakeKioskPhoto(request).picture;
    shown = window->m_photoBitmap->ConvertToImage();
    ASSERT_EQ(shown.GetSize(), made.GetSize());
    for (const wxPoint& at : {wxPoint(20, 20), wxPoint(made.GetWidth() / 2, made.GetHeight() - 20)})
        EXPECT_EQ(shown.GetRed(at.x, at.y), made.GetRed(at.x, at.y)) << at.x << "," << at.y;
}

// The live-view overlay over the booth's photos is decoded once, at the size
// the photos take it, and kept: every later photo, of every session, takes
// the kept one (an interlaced PNG would otherwise be decoded whole for each
// photo).
TEST_F(FullScreenPhotoTest, PhotoOverlayIsDecodedOnceForAllPhotos)
{
    Open(true);
    const wxString path = booth + "/live_view_overlay.png";
    ASSERT_TRUE(SaveHalfGreenOverlay(path));
    window->m_overlayPath = path;
    DisplayPhoto();
    const std::uint64_t loads = KeptPictureLoads();
    for (int photo = 0; photo < 3; ++photo) {
        ShowBoothPhoto();
        ASSERT_NE(window->m_photoBitmap, nullptr) << "photo " << photo;
        const wxImage shown = window->m_photoBitmap->ConvertToImage();
        const int w = shown.GetWidth();
        const int h = shown.GetHeight();
        EXPECT_GT(shown.GetGreen(w / 8, h / 2), 200) << "photo " << photo << ": the overlay's left half";
        EXPECT_LT(shown.GetRed(w / 8, h / 2), 60) << "photo " << photo;
        EXPECT_TRUE(Bluish(shown, w - w / 8, h / 2)) << "photo " << photo << ": the photo through its right half";
    }
    EXPECT_EQ(KeptPictureLoads() - loads, 1u) << "decoded for the first photo only";
}

// Bytes that give no picture leave no photo, and the kiosk's failure line
// says why; with no bytes at all nothing is asked of a worker.
TEST_F(FullScreenPhotoTest, NoPictureLeavesNoPhotoAndSaysWhy)
{
    Open(true);
    frame->m_greenScreenEnable = true;
    window->m_photoBitmap = new wxBitmap(8, 8);
    window->DisplayJpeg();
    EXPECT_EQ(window->m_photoBitmap, nullptr);
    EXPECT_FALSE(window->PhotoComing());

    std::vector<unsigned char> marker(200, 0);
    marker[0] = 0xff;
    marker[1] = 0xd8;
    marker[2] = 0xff;
    struct Row {
        const char* what;
        std::vector<unsigned char> bytes;
        bool keyed;
        const char* said;
    };
    const Row rows[] = {
        {"a JPEG marker and nothing, keyed", marker, true, "cannot be shown: it is damaged"},
        {"a JPEG marker and nothing, plain", marker, false, "cannot be shown: it is damaged"},
        {"99 bytes", std::vector<unsigned char>(marker.begin(), marker.begin() + 99), true,
         "cannot be shown: it is damaged"},
        {"no JPEG image", std::vector<unsigned char>(300, 'x'), true, "cannot be shown: it is not a JPEG image."},
    };
    for (const Row& row : rows) {
        KioskPhotoRequest request;
        request.bytes = std::make_shared<const std::vector<unsigned char>>(row.bytes);
        request.window = client;
        request.greenscreen.m_greenScreenEnable = row.keyed;
        request.plain = frame->DisplayOptions(client.x, client.y, false);
        const KioskPhoto photo = MakeKioskPhoto(request);
        EXPECT_FALSE(photo.picture.IsOk()) << row.what;
        EXPECT_TRUE(PhotoNotShownMessage(photo).Contains(row.said)) << row.what << ": " << PhotoNotShownMessage(photo);
    }
    KioskPhotoRequest none;
    none.window = client;
    EXPECT_FALSE(MakeKioskPhoto(none).picture.IsOk());

    // Through the window: no photo, and the failure line says why.
    frame->SetDisplayJpeg(std::make_shared<const std::vector<unsigned char>>(marker));
    ShowBoothPhoto();
    EXPECT_EQ(window->m_photoBitmap, nullptr);
    EXPECT_TRUE(window->FailureText().Contains("The photo just taken cannot be shown: it is damaged"))
        << window->FailureText();
}

// A shot whose header declares more pixels than the decoder takes is one
// fault wherever it is shown or printed: the kiosk, the page, the main
// window's pane, View Image and the full-screen viewer each say it in the one
// precise wording, with the size it declares and the limit.
TEST_F(FullScreenPhotoTest, AShotThatDeclaresTooManyPixelsIsSaidInOneWordingEverywhere)
{
    const wxString reason = "it declares 60000 x 60000 pixels, more than 120 million";
    DisplayPhoto();
    std::vector<unsigned char> declaring = *frame->m_displayBytes;
    for (std::size_t i = 2; i + 8 < declaring.size(); ++i)
        if (declaring[i] == 0xFF && declaring[i + 1] == 0xC0) {
            declaring[i + 5] = 0xEA;  // 60000 high
            declaring[i + 6] = 0x60;
            declaring[i + 7] = 0xEA;  // 60000 wide
            declaring[i + 8] = 0x60;
            break;
        }
    const wxString path = booth + "/IMG_0001.JPG";
    {
        wxFile file(path, wxFile::write);
        ASSERT_TRUE(file.Write(declaring.data(), declaring.size()));
    }
    auto bytes = std::make_shared<const std::vector<unsigned char>>(declaring);
    frame->m_displayExif.m_pathname = path;
    frame->SetDisplayJpeg(bytes);

    // The kiosk, with and without the green screen.
    for (const bool keyed : {false, true}) {
        KioskPhotoRequest request;
        request.bytes = bytes;
        request.window = wxSize(1280, 1024);
        request.greenscreen.m_greenScreenEnable = keyed;
        request.plain = frame->DisplayOptions(1280, 1024, false);
        EXPECT_EQ("The photo just taken cannot be shown: " + reason + ".",
                  PhotoNotShownMessage(MakeKioskPhoto(request)))
            << (keyed ? "keyed" : "plain");
    }

    // The page, with its keyed copy asked for: the photo is said, and no
    // copy is made of a photo that was not decoded.
    PrintJobInput in;
    in.page.widthPx = 200;
    in.page.heightPx = 100;
    in.page.widthMM = 20;
    in.page.heightMM = 10;
    in.imageDir = booth;
    in.host.directory = booth + "/downloads/";
    in.customLayout = true;
    in.grid.m_numberOfPhotoboothImages = 1;
    in.photos = {path};
    in.slots[0] = {1, wxRect(0, 0, 80, 60), 0};
    in.greenscreen.m_greenScreenEnable = true;
    in.greenscreen.m_photoboothSaveGreenscreenedImage = true;
    std::vector<wxString> notices;
    ASSERT_TRUE(ComposePrintPage(in, "x.jpg", 0, StopCheck(), nullptr, &notices));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ("Photo 1 is not on the page: " + reason + ": " + path, notices[0]);

    // The main window's pane, View Image and the full-screen viewer.
    const wxString inItsPlace = "Cannot display IMG_0001.JPG: " + reason;
    frame->SizePreview();
    EXPECT_EQ(inItsPlace, frame->m_imageView->GetMessage());
    EXPECT_FALSE(frame->m_imagePreviewDlg->Update(bytes->data(), static_cast<unsigned long>(bytes->size()), 0));
    EXPECT_EQ(inItsPlace, frame->m_imagePreviewDlg->m_bitmapView->GetMessage());
    EXPECT_FALSE(frame->m_imagePreviewDlg->ShownPicture().IsOk());
    // Shown, the words have the window's whole room, not the size the view
    // had while the window was hidden.
    CImagePreviewDlg& view = *frame->m_imagePreviewDlg;
    view.Show();
    EXPECT_TRUE(PumpUntil([&view] {
        const wxSize room = view.m_scrolledWindow->GetClientSize();
        return room.x > 200 && view.m_bitmapView->GetClientSize() == room;
    })) << view.m_bitmapView->GetClientSize().x << " x " << view.m_bitmapView->GetClientSize().y << " in "
        << view.m_scrolledWindow->GetClientSize().x << " x " << view.m_scrolledWindow->GetClientSize().y;
    view.Hide();
    Open(false);
    window->DisplayJpeg();
    EXPECT_EQ(window->m_photoBitmap, nullptr);
    EXPECT_EQ(inItsPlace, window->m_viewerMessage);

    // A picture that decodes takes the words' place again.
    DisplayPhoto();
    window->DisplayJpeg();
    EXPECT_NE(window->m_photoBitmap, nullptr);
    EXPECT_EQ("", window->m_viewerMessage);
    EXPECT_TRUE(frame->m_imagePreviewDlg->Update(frame->m_displayJpeg, frame->m_displayJpegSize, 0));
    EXPECT_EQ("", frame->m_imagePreviewDlg->m_bitmapView->GetMessage());
}

// The booth's sequence on a clock of the test's, its ticks and wakes run by
// the test: a photo of a session of two arrives with a display time of 3 s.
class KioskSessionTest : public FullScreenPhotoTest {
protected:
    void SetUp() override
    {
        FullScreenPhotoTest::SetUp();
        Open(true);
        frame->m_timer.Stop();
        BoothSequenceOf(*frame).SetClock({[this] { return nowMs; }, [](unsigned, SequenceWake) {}});
        frame->m_numberOfPhotoboothImages = 2;
        frame->m_photoboothPreviewTime = 3;
        for (const char* name : {"ready.jpg", "taking.jpg", "1.jpg", "2.jpg"}) {
            wxImage screen(64, 48);
            ASSERT_TRUE(screen.SaveFile(booth + "/" + name, wxBITMAP_TYPE_JPEG));
        }
    }

    BoothSequence& Sequence() { return BoothSequenceOf(*frame); }

    // A photo of the session arrives with `remaining` shots to take, the
    // kiosk making it on a worker.
    void Arrive(int remaining)
    {
        frame->m_photoboothShotsRemaining = remaining;
        frame->m_photoboothDisplayCountdown = 0;
        const std::function<unsigned(int)> noLiveView = [](int) { return 0u; };
        ASSERT_TRUE(Sequence().PhotoArrived(noLiveView).showPhoto);
        ASSERT_TRUE(window->PhotoComing());
        ASSERT_EQ(frame->m_photoboothDisplayCountdown, 30);
    }

    // The next whole second has begun, and its wake has come.
    void NextSecond()
    {
        nowMs += 1000;
        Sequence().Wake(SequenceWake::SecondBegun);
    }

    long long nowMs = 1000000000000;
};

// The kiosk tells the booth's sequence of a photo it cannot show, whether it
// cannot be made or a screen takes its place: the display ends at the next
// tick, instead of holding the kiosk for the wait and the display time.
TEST_F(KioskSessionTest, APhotoTheKioskCannotShowEndsItsDisplayAtTheNextTick)
{
    std::vector<unsigned char> damaged(200, 0);
    damaged[0] = 0xff;
    damaged[1] = 0xd8;
    damaged[2] = 0xff;
    const struct Row {
        const char* what;
        bool cannotBeMade;
    } rows[] = {{"cannot be made", true}, {"a screen in its place", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        window->PhotoboothImage(booth + "/taking.jpg", false);
        if (row.cannotBeMade)
            frame->SetDisplayJpeg(std::make_shared<const std::vector<unsigned char>>(damaged));
        else
            DisplayPhoto();
        Arrive(2);
        if (row.cannotBeMade) {
            ASSERT_TRUE(PumpUntil([this] { return !window->PhotoComing(); }));
            EXPECT_TRUE(window->FailureText().Contains("cannot be shown")) << window->FailureText();
        } else {
            window->PhotoboothImage(booth + "/ready.jpg", false);
        }
        Sequence().Tick();
        EXPECT_EQ(frame->m_photoboothDisplayCountdown, 0) << "the kiosk is held on a photo it does not show";
        ASSERT_TRUE(WorkersDone());
        NextSecond();
    }
}

// A photo not ready within the sequence's wait is given up: the kiosk says
// so once, on its failure line and stderr, never shows it late, and leaves
// the screen before it for the next countdown screen, or for the ready
// screen after the session's last photo.
TEST_F(KioskSessionTest, APhotoNotReadyInTimeIsSaidOnceAndTheKioskGoesOn)
{
    DisplayPhoto();
    const wxString said = "The photo just taken cannot be shown: it was not ready within 10 s.";
    const struct Row {
        const char* what;
        int remaining;
        const char* next;
    } rows[] = {{"between shots", 2, "/2.jpg"}, {"the last photo", 1, "/ready.jpg"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        window->ClearFailure();
        window->PhotoboothImage(booth + "/taking.jpg", false);
        Arrive(row.remaining);
        testing::internal::CaptureStderr();
        // The ticks run without the event loop: the photo cannot arrive.
        for (int tick = 0; tick < ShotSequencer::kPhotoWaitTicks; ++tick)
            Sequence().Tick();
        EXPECT_TRUE(window->PhotoComing()) << "given up before the wait was over";
        EXPECT_EQ(frame->m_photoboothDisplayCountdown, 30);
        for (int tick = 0; tick < 3; ++tick)
            Sequence().Tick();
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(window->PhotoComing());
        EXPECT_EQ(frame->m_photoboothDisplayCountdown, 0);
        EXPECT_EQ(printed, "Calvexa: " + said.utf8_string() + "\n");
        EXPECT_TRUE(window->FailureText().Contains(said)) << window->FailureText();

        // Made after all: not shown.
        ASSERT_TRUE(WorkersDone());
        EXPECT_EQ(window->m_photoBitmap, nullptr) << "shown late";
        // The next screen, not the one before the photo.
        NextSecond();
        Sequence().Tick();
        EXPECT_EQ(window->m_screenPath, booth + row.next);
    }
}

// The photo is made on a print worker and handed to the window; one that is
// no longer wanted (another photo, a screen in its place, the window gone)
// is dropped, never shown late or delivered to a window that has closed.
TEST_F(FullScreenPhotoTest, ThePhotoIsMadeOnAWorkerAndDroppedOnceNoLongerWanted)
{
    Open(true);
    DisplayPhoto();
    window->DisplayJpeg();
    EXPECT_TRUE(window->PhotoComing());
    EXPECT_EQ(window->m_photoBitmap, nullptr) << "made on the GUI thread";
    EXPECT_TRUE(PumpUntil([this] { return window->m_photoBitmap != nullptr; }));
    EXPECT_FALSE(window->PhotoComing());

    // A screen takes its place before it is ready: it never shows.
    const wxString screen = booth + "/taking.jpg";
    wxImage(64, 48).SaveFile(screen, wxBITMAP_TYPE_JPEG);
    window->DisplayJpeg();
    window->PhotoboothImage(screen, false);
    EXPECT_FALSE(window->PhotoComing());
    EXPECT_TRUE(WorkersDone());
    simwindow::Settle(50);
    EXPECT_EQ(window->m_photoBitmap, nullptr) << "a dropped photo was shown";
    EXPECT_EQ(window->m_screenPath, screen);

    // Asked for twice: the second is the one shown.
    window->PhotoboothImage(wxString(), false);
    window->m_mirror = false;
    window->DisplayJpeg();
    window->m_mirror = true;
    ShowBoothPhoto();
    ASSERT_NE(window->m_photoBitmap, nullptr);
    EXPECT_TRUE(Bluish(window->m_photoBitmap->ConvertToImage(), 20, 400)) << "the first request's photo";

    // The window goes while its photo is made.
    window->DisplayJpeg();
    delete window;
    window = nullptr;
    frame->m_fullScreenDlg = nullptr;
    frame->m_fullScreen = false;
    EXPECT_TRUE(WorkersDone());
    simwindow::Settle(50);
}

// Escape closes the booth, seconds before its window goes on a slow display:
// the photo being made is dropped then, not shown, and nothing more is made
// or read for the kiosk, neither a photo nor the live view's overlay.
TEST_F(FullScreenPhotoTest, NothingIsMadeOrReadForTheKioskOnceEscapeHasClosedIt)
{
    Open(true);
    DisplayPhoto();
    const wxString overlay = booth + "/live_view_overlay.png";
    ASSERT_TRUE(SaveHalfGreenOverlay(overlay));
    window->DisplayJpeg();
    ASSERT_TRUE(window->PhotoComing());

    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    window->GetEventHandler()->ProcessEvent(escape);
    EXPECT_FALSE(window->PhotoComing()) << "the photo under way was kept";
    window->DisplayJpeg();
    EXPECT_FALSE(window->PhotoComing()) << "a photo was made after the booth closed";
    const EvfOverlayReads before = EvfOverlayReadCounts();
    window->m_frameWidth = 64;
    window->m_frameHeight = 40;
    EXPECT_FALSE(window->LoadOverlay(overlay));
    ASSERT_TRUE(WorkersDone());
    EXPECT_EQ(EvfOverlayReadCounts().started, before.started) << "the overlay was read after the booth closed";
    EXPECT_EQ(window->m_photoBitmap, nullptr) << "a photo was shown after the booth closed";
}

// The photos' overlay is read ahead as the ready screen comes up, at the size
// the photos take it, so that the first guest's first photo does not wait
// for it; the photos then take the one read ahead.
TEST_F(FullScreenPhotoTest, ThePhotosOverlayIsReadAheadWithTheReadyScreen)
{
    Open(true);
    ASSERT_TRUE(SaveHalfGreenOverlay(booth + "/live_view_overlay.png"));
    ASSERT_TRUE(WorkersDone());
    const std::uint64_t loads = KeptPictureLoads();
    window->PhotoboothImage(booth + "/ready.jpg", false);
    EXPECT_EQ(window->m_overlayPath, booth + "/live_view_overlay.png");
    ASSERT_TRUE(WorkersDone());
    EXPECT_EQ(KeptPictureLoads() - loads, 1u) << "not read ahead";

    DisplayPhoto();
    window->PhotoboothImage(wxString(), false);
    ShowBoothPhoto();
    ASSERT_NE(window->m_photoBitmap, nullptr);
    const wxImage shown = window->m_photoBitmap->ConvertToImage();
    EXPECT_GT(shown.GetGreen(shown.GetWidth() / 8, shown.GetHeight() / 2), 200) << "the overlay's left half";
    EXPECT_TRUE(Bluish(shown, shown.GetWidth() - shown.GetWidth() / 8, shown.GetHeight() / 2));
    EXPECT_EQ(KeptPictureLoads() - loads, 1u) << "read again for the photo";
}

TEST_F(FullScreenPhotoTest, ViewerTogglesRedrawAndTheBoothOnlyTakesBlackAndWhite)
{
    Open(false);
    DisplayPhoto();
    const bool bw = frame->m_bwMode, grid = frame->m_displayGrid, points = frame->m_displayFocusPoints;
    Command(ID_MENU_BW);
    Command(ID_MENU_DISPLAY_GRID);
    Command(ID_MENU_FOCUS_POINTS);
    EXPECT_NE(frame->m_bwMode, bw);
    EXPECT_NE(frame->m_displayGrid, grid);
    EXPECT_NE(frame->m_displayFocusPoints, points);
    EXPECT_NE(window->m_photoBitmap, nullptr);
    EXPECT_EQ(script.opened, 0);

    delete window;
    window = nullptr;
    Open(true);
    frame->m_photoboothBW = false;
    frame->m_photoboothShotsRemaining = 2;  // a sequence runs
    Command(10210);
    EXPECT_FALSE(frame->m_photoboothBW);
    frame->m_photoboothShotsRemaining = -1;
    Command(10210);
    EXPECT_TRUE(frame->m_photoboothBW);
    Command(ID_MENU_BW);
    EXPECT_TRUE(frame->m_photoboothBW) << "set, not inverted";
    Command(ID_MENU_FOCUS_POINTS);
    EXPECT_EQ(frame->m_displayFocusPoints, !points) << "nothing in the booth";
}

// The viewer names the picture at its top left in dark yellow; the booth
// shows its guests no file names.
TEST_F(FullScreenPhotoTest, ViewerDrawsTheCaptionOfThePictureAtTheTopLeft)
{
    DisplayPhoto();
    frame->m_images.Add(CEosImage(booth + "/0001.JPG", Exif()));
    frame->m_currentImage = 0;
    ASSERT_EQ(frame->GetCaption(), "[1 of 1]: 0001.JPG");
    auto captionPixels = [this](bool photobooth) {
        Open(photobooth);
        window->DisplayJpeg();
        const wxSize size = window->GetClientSize();
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            window->DrawWindow(dc);
        }
        const wxImage shown = bitmap.ConvertToImage();
        int yellow = 0;
        for (int y = 0; y < std::min(40, size.y); ++y)
            for (int x = 0; x < std::min(300, size.x); ++x)
                yellow += shown.GetRed(x, y) > 110 && shown.GetGreen(x, y) > 110 && shown.GetBlue(x, y) < 60;
        delete window;
        window = nullptr;
        return yellow;
    };
    EXPECT_GT(captionPixels(false), 20) << "the viewer shows no caption";
    EXPECT_EQ(captionPixels(true), 0) << "the booth shows a caption";
}

TEST_F(FullScreenPhotoTest, SettingsEventsWriteTheKeyingValues)
{
    Open(true);
    wxImage(4, 4).SaveFile(booth + "/greenscreen_background_1.jpg", wxBITMAP_TYPE_JPEG);
    wxImage(4, 4).SaveFile(booth + "/greenscreen_overlay.png", wxBITMAP_TYPE_PNG);
    wxImage(4, 4).SaveFile(booth + "/live_view_overlay.png", wxBITMAP_TYPE_PNG);
    frame->m_greenScreenEnable = false;

    auto send = [&](int packed) {
        wxCommandEvent event(WM_GS_SETTINGS, 0);
        event.SetInt(packed);
        window->GetEventHandler()->AddPendingEvent(event);
        wxTheApp->ProcessPendingEvents();
    };
    send(180 | 90 << 8 | 70 << 16 | 1 << 24);
    EXPECT_EQ(frame->m_greenScreenBluePercentage, 180);
    EXPECT_EQ(frame->m_greenScreenGreenThreshold, 90);
    EXPECT_EQ(frame->m_greenScreenRedPercentage, 70);
    EXPECT_TRUE(frame->m_greenScreenEnable);
    EXPECT_FALSE(frame->m_blueScreen);
    EXPECT_EQ(window->m_greenscreenBackgroundPath, booth + "/greenscreen_background_1.jpg");
    EXPECT_EQ(window->m_overlayPath, booth + "/greenscreen_overlay.png");

    // The same keying state again: only the levels change, the files stay.
    window->m_overlayPath = "kept";
    send(1 | 2 << 8 | 3 << 16 | 1 << 24 | 1 << 25);
    EXPECT_EQ(frame->m_greenScreenBluePercentage, 1);
    EXPECT_TRUE(frame->m_blueScreen);
    EXPECT_EQ(window->m_overlayPath, "kept");

    // Keying off: the live-view overlay, the background left as it was.
    send(0);
    EXPECT_FALSE(frame->m_greenScreenEnable);
    EXPECT_EQ(window->m_overlayPath, booth + "/live_view_overlay.png");
    EXPECT_EQ(window->m_greenscreenBackgroundPath, booth + "/greenscreen_background_1.jpg");
}

TEST_F(FullScreenPhotoTest, SettingsDialogOpensOnlyWhenIdleAndCancelPutsTheValuesBack)
{
    Open(true);
    wxImage(4, 4).SaveFile(booth + "/greenscreen_background.jpg", wxBITMAP_TYPE_JPEG);
    frame->m_greenScreenEnable = false;
    frame->m_blueScreen = false;
    frame->m_greenScreenRedPercentage = 230;
    frame->m_greenScreenBluePercentage = 179;
    frame->m_greenScreenGreenThreshold = 70;
    frame->m_photoboothSaveGreenscreenedImage = false;
    script.moves = 10 | 20 << 8 | 30 << 16 | 1 << 24 | 1 << 25;
    script.saveCopy = true;

    frame->m_photoboothShotsRemaining = 1;
    Command(ID_MENU_DISPLAY_GRID);
    EXPECT_EQ(script.opened, 0) << "a shot is still to come";
    frame->m_photoboothShotsRemaining = 0;
    frame->m_busy = true;
    Command(ID_MENU_DISPLAY_GRID);
    EXPECT_EQ(script.opened, 0) << "a shot is in progress";
    frame->m_busy = false;

    // Right after the last shot: opens; Cancel puts the five values back.
    script.result = wxID_CANCEL;
    Command(ID_MENU_DISPLAY_GRID);
    EXPECT_EQ(script.opened, 1);
    EXPECT_EQ(script.background, booth + "/greenscreen_background.jpg");
    EXPECT_FALSE(frame->m_greenScreenEnable);
    EXPECT_FALSE(frame->m_blueScreen);
    EXPECT_EQ(frame->m_greenScreenRedPercentage, 230);
    EXPECT_EQ(frame->m_greenScreenBluePercentage, 179);
    EXPECT_EQ(frame->m_greenScreenGreenThreshold, 70);
    EXPECT_FALSE(frame->m_photoboothSaveGreenscreenedImage);
    EXPECT_TRUE(window->m_overlayPath.empty()) << "files follow the restored keying state";

    // OK keeps what the dialog sent and takes the save-copy box.
    frame->m_photoboothShotsRemaining = -1;
    script.result = wxID_OK;
    Command(ID_MENU_DISPLAY_GRID);
    EXPECT_EQ(script.opened, 2);
    EXPECT_TRUE(frame->m_greenScreenEnable);
    EXPECT_TRUE(frame->m_blueScreen);
    EXPECT_EQ(frame->m_greenScreenRedPercentage, 30);
    EXPECT_EQ(frame->m_greenScreenBluePercentage, 10);
    EXPECT_EQ(frame->m_greenScreenGreenThreshold, 20);
    EXPECT_TRUE(frame->m_photoboothSaveGreenscreenedImage);
    EXPECT_EQ(window->m_greenscreenBackgroundPath, booth + "/greenscreen_background.jpg");
}

TEST_F(FullScreenPhotoTest, LighterAndDarkerStepIsoInManualAndCompensationOtherwise)
{
    Open(true);
    sim::SetPropertyValue(body, kEdsPropID_AEMode, kManualExposureMode);
    frame->UpdateSettings(0);
    simwindow::Settle(200);
    wxChoice* iso = frame->m_isoChoice;
    wxChoice* comp = frame->m_exposureCompChoice;
    ASSERT_GT(iso->GetCount(), 2u);

    iso->SetSelection(0);
    comp->SetSelection(0);
    Command(10221);
    EXPECT_EQ(iso->GetSelection(), 1);
    EXPECT_EQ(comp->GetSelection(), 0);
    EXPECT_EQ(window->StatusText(), "  ISO=" + iso->GetString(1) + "  ");
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_ISOSpeed),
              static_cast<uint32_t>(reinterpret_cast<uintptr_t>(iso->GetClientData(1))));

    // At the last entry Lighter stays there and still shows it.
    const int last = static_cast<int>(iso->GetCount()) - 1;
    iso->SetSelection(last);
    window->m_statusExpiry = 0;
    Command(10221);
    EXPECT_EQ(iso->GetSelection(), last);
    EXPECT_NE(window->m_statusExpiry, 0);

    // No selection: nothing at all.
    iso->SetSelection(wxNOT_FOUND);
    window->m_statusExpiry = 0;
    Command(10222);
    EXPECT_EQ(iso->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(window->m_statusExpiry, 0);

    // Aperture priority: the compensation moves, not the ISO.
    sim::SetPropertyValue(body, kEdsPropID_AEMode, 2);
    frame->UpdateSettings(0);
    simwindow::Settle(200);
    ASSERT_GT(comp->GetCount(), 2u);
    comp->SetSelection(1);
    iso->SetSelection(1);
    Command(10222);
    EXPECT_EQ(comp->GetSelection(), 0);
    EXPECT_EQ(iso->GetSelection(), 1);
    EXPECT_EQ(window->StatusText(), "  Exp comp=" + comp->GetString(0) + "  ");

    // During a sequence: nothing.
    frame->m_photoboothShotsRemaining = 2;
    Command(10221);
    EXPECT_EQ(comp->GetSelection(), 0);
}

TEST_F(FullScreenPhotoTest, ShutterStepsOnlyWithLiveViewAndExternalFlash)
{
    Open(true);
    wxChoice* tv = frame->m_tvChoice;
    ASSERT_GT(tv->GetCount(), 3u);
    tv->SetSelection(2);
    frame->m_photoboothEnableLiveView = true;
    frame->m_photoboothExternalFlashMode = false;
    Command(10234);
    EXPECT_EQ(tv->GetSelection(), 2);
    frame->m_photoboothExternalFlashMode = true;
    Command(10234);
    EXPECT_EQ(tv->GetSelection(), 1);
    Command(10235);
    Command(10235);
    EXPECT_EQ(tv->GetSelection(), 3);
    tv->SetSelection(0);
    Command(10234);
    EXPECT_EQ(tv->GetSelection(), 0);
}

TEST_F(FullScreenPhotoTest, PictureStylesByLabelAndTheNextOneWraps)
{
    Open(true);
    wxChoice* styles = frame->m_pictureStyleChoice;
    const int user3 = styles->FindString("User 3");
    ASSERT_NE(user3, wxNOT_FOUND) << "the body offers the user styles";
    Command(10217);
    EXPECT_EQ(styles->GetStringSelection(), "User 2");
    EXPECT_EQ(window->StatusText(), "  Picture Style=User 2  ");
    EXPECT_EQ(sim::PropertyValue(body, kEdsPropID_PictureStyle), 0x22u);

    styles->SetSelection(static_cast<int>(styles->GetCount()) - 1);
    Command(10215);
    EXPECT_EQ(styles->GetSelection(), 0);
    styles->SetSelection(wxNOT_FOUND);
    Command(10215);
    EXPECT_EQ(styles->GetSelection(), 0) << "no selection starts at the first entry";
}

}  // namespace
