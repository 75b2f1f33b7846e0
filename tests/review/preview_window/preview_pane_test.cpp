// The main window's preview pane showing a shot of the simulated camera:
// the picture fitted to the pane, the colour readout, the flashing warning
// copy, the grid, a damaged picture, the View toggles and the bitmap view.
#include "app/window/main_window_fixture.h"

#include "capture/main_hooks.h"

#include "imaging/exif.h"
#include "review/bitmap_static.h"
#include "review/histogram_draw.h"
#include "review/preview_render.h"
#include "sdk/camera_sdk.h"
#include "sdk/sim/sim.h"

#include "jpeg_test_util.h"
#include "common/temp_folder.h"

#include <jpeglib.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/statusbr.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// The shot is 3:2, so a fitted picture must keep a width-to-height ratio of 1.5; the quadrants
// meet at x 600 and y 400.
const int kShotWidth = 1200;
const int kShotHeight = 800;

// A JPEG that keeps its pixels as RGB instead of YCbCr, at quality 100: pure
// colours come back exactly (through YCbCr, red comes back as 254,0,0).
Bytes EncodeRgbJpeg(const Bytes& rgb, int w, int h)
{
    // The standard libjpeg error manager is used, with no recovery point set for failures.
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest allocates the output buffer itself and fills in out and size when compression
    // finishes; the bytes are copied into a vector and the buffer is released with std::free.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // jpeg_set_defaults picks its settings from in_color_space, so that field must be set first;
    // jpeg_set_colorspace then stores the pixels as RGB and skips the YCbCr conversion.
    jpeg_set_defaults(&c);
    jpeg_set_colorspace(&c, JCS_RGB);
    // Quality 100 gives the finest quantisation, so flat quadrants decode within the small
    // tolerance that Near allows; TRUE forces baseline-compatible tables.
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    // Each jpeg_write_scanlines call advances next_scanline by one. A row therefore starts at
    // next_scanline * w * 3 in the packed buffer; row 2 of a 1200-wide picture starts at byte
    // 7200.
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(&rgb[size_t(c.next_scanline) * w * 3]);
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes jpeg(out, out + size);
    std::free(out);
    return jpeg;
}

// Four quadrants: red, white (clipped), black (deep shadow), grey 128.
Bytes QuadrantPicture()
{
    // This is packed RGB with three bytes per pixel: 1200 * 800 * 3 = 2,880,000 bytes.
    Bytes rgb(size_t(kShotWidth) * kShotHeight * 3);
    for (int y = 0; y < kShotHeight; ++y)
        for (int x = 0; x < kShotWidth; ++x) {
            // Pixels with x of 600 or more belong to the right half, and rows with y of 400 or
            // more belong to the bottom half.
            const bool right = x >= kShotWidth / 2;
            const bool bottom = y >= kShotHeight / 2;
            unsigned char* p = &rgb[(size_t(y) * kShotWidth + x) * 3];
            if (!bottom && !right) {
                p[0] = 255;
                p[1] = 0;
                p[2] = 0;
            } else {
                // The top-left quadrant is handled above. Of the rest, top-right is 255 (white),
                // bottom-right is 128 (grey) and bottom-left is 0 (black).
                const unsigned char v = !bottom ? 255 : right ? 128 : 0;
                p[0] = p[1] = p[2] = v;
            }
        }
    return EncodeRgbJpeg(rgb, kShotWidth, kShotHeight);
}

// This is the object event handler. A transfer request's reference goes into the vector passed as
// the context, and SimulatedShot releases it later; a reference from any other event is released
// at once. It returns OK in every case.
EdsError CollectTransfers(EdsObjectEvent event, EdsBaseRef ref, EdsVoid* context)
{
    if (event == kEdsObjectEvent_DirItemRequestTransfer && ref) {
        static_cast<std::vector<EdsDirectoryItemRef>*>(context)->push_back(ref);
        return EDS_ERR_OK;
    }
    if (ref)
        EdsRelease(ref);
    return EDS_ERR_OK;
}

// One shot of a simulated EOS 5D Mark III, downloaded as the camera session
// downloads it: the camera's own picture with its Exif and maker note, or,
// with a picture given, that file as the camera delivers it.
Bytes SimulatedShot(const Bytes& picture = Bytes())
{
    // Both strings stay empty when no picture is given, and that decides below whether any
    // temporary file is removed.
    wxString folder;
    wxString file;
    // The simulator is reset and switched to deterministic mode before the SDK starts, so each
    // call begins from the same state.
    sim::Reset();
    sim::SetDeterministic(true);
    // With a picture, it is written as IMG_0001.JPG into a fresh temporary folder, and the
    // simulator's shotsFolder knob is pointed there before the camera is attached.
    if (!picture.empty()) {
        folder = MakeTempFolder("calvexa-shots");
        file = folder + "/IMG_0001.JPG";
        wxFFile out(file, "wb");
        out.Write(picture.data(), picture.size());
        out.Close();
        sim::Knobs knobs = sim::GetKnobs();
        knobs.shotsFolder = folder.ToStdString();
        sim::SetKnobs(knobs);
    }
    // The knobs are set before EdsInitializeSDK and AttachCamera, so the attached camera sees
    // them.
    EdsInitializeSDK();
    sim::AttachCamera("Canon EOS 5D Mark III");

    Bytes jpeg;
    EdsCameraListRef list = nullptr;
    EdsCameraRef camera = nullptr;
    // Only the first camera is used, and the list is released straight away. If no camera appears,
    // camera stays null and an empty result is returned, which the fixture's SetUp rejects.
    EdsGetCameraList(&list);
    EdsGetChildAtIndex(list, 0, &camera);
    if (list)
        EdsRelease(list);
    if (camera) {
        EdsOpenSession(camera);
        std::vector<EdsDirectoryItemRef> items;
        EdsSetObjectEventHandler(camera, kEdsObjectEvent_All, CollectTransfers, &items);
        // Saving to the host makes the camera announce each file as a transfer request. The
        // capacity call reports plenty of room on the host for the shot.
        EdsUInt32 saveTo = kEdsSaveTo_Host;
        EdsSetPropertyData(camera, kEdsPropID_SaveTo, 0, sizeof saveTo, &saveTo);
        EdsCapacity capacity = {0x7FFFFFFF, 0x1000, 1};
        EdsSetCapacity(camera, capacity);
        EdsSendCommand(camera, kEdsCameraCommand_TakePicture, 0);
        // DrainEvents delivers the queued object events, so CollectTransfers has filled items
        // before the loop runs.
        sim::DrainEvents();
        // Only the first item whose name ends in ".JPG" is downloaded. The suffix check is
        // case-sensitive, and names of four characters or fewer are skipped. Every other item is
        // cancelled, and every item is released.
        for (EdsDirectoryItemRef item : items) {
            EdsDirectoryItemInfo info;
            std::memset(&info, 0, sizeof info);
            EdsGetDirectoryItemInfo(item, &info);
            const std::string name = info.szFileName;
            if (jpeg.empty() && name.size() > 4 && name.compare(name.size() - 4, 4, ".JPG") == 0) {
                EdsStreamRef stream = nullptr;
                // The memory stream is sized to the item. Its bytes are copied out before
                // EdsRelease, because the pointer belongs to the stream.
                EdsCreateMemoryStream(info.size, &stream);
                EdsDownload(item, info.size, stream);
                EdsDownloadComplete(item);
                EdsVoid* data = nullptr;
                EdsUInt64 length = 0;
                EdsGetPointer(stream, &data);
                EdsGetLength(stream, &length);
                if (data)
                    jpeg.assign(static_cast<unsigned char*>(data),
                                static_cast<unsigned char*>(data) + length);
                EdsRelease(stream);
            } else {
                EdsDownloadCancel(item);
            }
            EdsRelease(item);
        }
        EdsCloseSession(camera);
        EdsRelease(camera);
    }
    // The SDK is shut down and the simulator reset again, so the next shot or the window's own
    // session starts fresh. The temporary file and folder are removed only when this call created
    // them.
    EdsTerminateSDK();
    sim::Reset();
    if (!file.empty()) {
        wxRemoveFile(file);
        wxFileName::Rmdir(folder);
    }
    return jpeg;
}

// This assertion log is shared by both fixtures. SetUp clears it, RecordAssert appends to it and
// TearDown turns each entry into a test failure.
std::vector<wxString>& Asserts()
{
    static std::vector<wxString> asserts;
    return asserts;
}

// This has the toolkit's assert-handler signature. The function name is not recorded; the rest is
// stored as "file:line condition message".
void RecordAssert(const wxString& file, int line, const wxString& /*func*/, const wxString& cond,
                  const wxString& msg)
{
    Asserts().push_back(wxString::Format("%s:%d %s %s", file, line, cond, msg));
}

// Lets the toolkit handle what is pending (paints, sizes) for a moment.
void Settle()
{
    // Twenty rounds of Yield plus a 5 ms sleep take about 100 ms. Passing true to Yield skips the
    // call when a yield is already running, instead of nesting one.
    for (int i = 0; i < 20; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

struct Rgb {
    int r, g, b;
};

Rgb At(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

std::string Describe(Rgb c)
{
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The tolerance is per channel and inclusive. With the default of 2, (254,0,0) matches (255,0,0)
// but (252,0,0) does not.
bool Near(Rgb a, Rgb b, int tolerance = 2)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// This fixture builds on the main-window fixture, which supplies frame, recorder, ShowFrame and
// RunEventsUntil. The two camera pictures are taken once per suite, and each test starts with the
// window shown and the preview pane laid out.
class PreviewPaneTest : public MainWindowTest {
protected:
    static void SetUpTestSuite()
    {
        MainWindowTest::SetUpTestSuite();
        // Taken before any window exists, so the window's own camera session
        // (if it starts one) meets a fresh simulator.
        Shot() = SimulatedShot(QuadrantPicture());
        CameraPicture() = SimulatedShot();
    }

    // The quadrant picture, delivered by the simulated camera.
    static Bytes& Shot()
    {
        static Bytes shot;
        return shot;
    }

    // The simulated camera's own picture, which names its body and focus points.
    static Bytes& CameraPicture()
    {
        static Bytes shot;
        return shot;
    }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The recording handler is installed before ShowFrame, so assertions raised while the
        // window is shown are caught too; TearDown restores the previous handler.
        m_oldAssertHandler = wxSetAssertHandler(RecordAssert);
        Asserts().clear();
        ShowFrame();
        // The test waits until the pane is taller than 100 pixels, so that fitted sizes and
        // quadrant positions are measured against a real layout.
        ASSERT_TRUE(RunEventsUntil([this] { return Pane()->GetClientSize().y > 100; }));
        ASSERT_FALSE(Shot().empty());
        ASSERT_FALSE(CameraPicture().empty());
    }

    void TearDown() override
    {
        // The bytes belong to the test.
        frame->m_displayJpeg = nullptr;
        frame->m_displayJpegSize = 0;
        // Null bitmaps and an empty histogram are handed over, so no bitmap or count from this
        // test carries into the next.
        Histogram empty;
        frame->DisplayBitMap(nullptr, nullptr, empty);
        // Assertions are reported before the previous handler is restored, so any raised during
        // teardown are caught as well.
        for (const wxString& a : Asserts())
            ADD_FAILURE() << "assertion: " << a;
        wxSetAssertHandler(m_oldAssertHandler);
        MainWindowTest::TearDown();
    }

    MyBitmapStatic* Pane() const { return frame->m_imageView; }

    // Hands the bytes to the window as the image arrival does, and renders.
    void Display(Bytes& bytes)
    {
        // The frame keeps a pointer into the vector, so the vector must outlive the display;
        // TearDown clears the pointer for that reason.
        frame->m_displayJpeg = bytes.data();
        frame->m_displayJpegSize = bytes.size();
        // The Exif data is parsed from the same bytes, with orientation 0. SizePreview then
        // renders at the pane's current size.
        frame->m_displayExif = Exif(bytes.data(), bytes.size());
        frame->m_displayOrientation = 0;
        frame->SizePreview();
    }

    void Command(int id, int checked = -1)
    {
        // A check value of -1 leaves the event's int unset, for plain commands; 0 or 1 sets the
        // state of a check item.
        wxCommandEvent event(wxEVT_MENU, id);
        if (checked >= 0)
            event.SetInt(checked);
        frame->GetEventHandler()->ProcessEvent(event);
    }

    // A mouse move over the pane at pane coordinates, reported by the pane
    // or by the frame.
    void MoveOver(wxPoint at, bool fromFrame = false)
    {
        // The pane point goes to screen coordinates and then into the source's client coordinates.
        // With fromFrame, the frame therefore reports the same spot in its own coordinates.
        wxMouseEvent event(wxEVT_MOTION);
        wxWindow* source = fromFrame ? static_cast<wxWindow*>(frame) : Pane();
        event.SetPosition(source->ScreenToClient(Pane()->ClientToScreen(at)));
        event.SetEventObject(source);
        source->GetEventHandler()->ProcessEvent(event);
    }

    // The colour readout is the status bar's second field, at index 1.
    wxString Readout() const { return frame->m_statusBar->GetStatusText(1); }

    wxImage Plain() const { return frame->m_previewBitmap->ConvertToImage(); }
    // This dereferences m_blinkBitmap, so it is only called once a warning copy exists.
    wxImage Warning() const { return frame->m_blinkBitmap->ConvertToImage(); }

    // Where a quadrant's centre lies in the rendered picture.
    static wxPoint Quadrant(const wxImage& image, bool right, bool bottom)
    {
        // This gives the quarter and three-quarter positions. On a 600x400 render, the red centre
        // is (150,100) and the grey one is (450,300).
        return {image.GetWidth() * (right ? 3 : 1) / 4, image.GetHeight() * (bottom ? 3 : 1) / 4};
    }

    wxAssertHandler_t m_oldAssertHandler = nullptr;
};

TEST_F(PreviewPaneTest, ShotIsShownFittedToThePane)
{
    Display(Shot());
    const wxSize client = Pane()->GetClientSize();
    ASSERT_NE(frame->m_previewBitmap, nullptr);
    // The pane shows the frame's own plain bitmap. No warning copy is made, because no flashing is
    // turned on.
    EXPECT_EQ(Pane()->m_bitmap, frame->m_previewBitmap);
    EXPECT_EQ(frame->m_blinkBitmap, nullptr);
    const int w = frame->m_previewBitmap->GetWidth();
    const int h = frame->m_previewBitmap->GetHeight();
    EXPECT_LE(w, client.x);
    EXPECT_LE(h, client.y);
    // Fitted means one side fills the pane while the other fits inside it.
    EXPECT_TRUE(w == client.x || h == client.y) << w << "x" << h << " in " << client.x << "x" << client.y;
    EXPECT_NEAR(double(w) / h, 1.5, 0.01);
    // A width below 1200 shows the picture was scaled down rather than shown one to one.
    EXPECT_LT(w, kShotWidth);

    // The histogram counts the fitted picture and its view shows it.
    EXPECT_EQ(frame->m_histogram.m_pixelCount, w * h);
    // The expected view is rendered from a copy, so the frame's own histogram stays as it was.
    Histogram copy = frame->m_histogram;
    const wxImage expected = RenderHistogram(copy, HistogramLayers());
    const wxImage shown = frame->m_histogramBitmap->m_bitmap->ConvertToImage();
    ASSERT_EQ(shown.GetWidth(), expected.GetWidth());
    // The RGB bytes of the two images must be identical, width * height * 3 of them.
    EXPECT_EQ(std::memcmp(shown.GetData(), expected.GetData(), size_t(expected.GetWidth()) * expected.GetHeight() * 3), 0);

    const wxImage plain = Plain();
    struct Row {
        bool right, bottom;
        Rgb colour;
    };
    // Each quadrant centre must keep its colour within 2 per channel after scaling. The RGB
    // encoding lets pure red come back as 255.
    const Row rows[] = {{false, false, {255, 0, 0}}, {true, false, {255, 255, 255}},
                        {false, true, {0, 0, 0}}, {true, true, {128, 128, 128}}};
    for (const Row& row : rows) {
        const wxPoint p = Quadrant(plain, row.right, row.bottom);
        EXPECT_TRUE(Near(At(plain, p.x, p.y), row.colour))
            << p.x << "," << p.y << " is " << Describe(At(plain, p.x, p.y));
    }
}

TEST_F(PreviewPaneTest, ColourReadoutFromACachedCopy)
{
    // Before any picture is displayed, the readout shows only its label.
    MoveOver({10, 10});
    EXPECT_EQ(Readout(), "RGB:") << "no picture yet";

    Display(Shot());
    const wxImage plain = Plain();
    const wxPoint red = Quadrant(plain, false, false);
    MoveOver(red);
    // Each channel is right-aligned in three characters, so 0 reads as two spaces and a zero.
    EXPECT_EQ(Readout(), "RGB: 255,  0,  0");
    ASSERT_TRUE(frame->m_previewImage.IsOk());
    // The cached data's address is kept, so the next check can show the same copy was reused
    // rather than converted again.
    const unsigned char* cached = frame->m_previewImage.GetData();

    // From the frame's own motion events too, and without a new conversion.
    MoveOver(Quadrant(plain, true, true), true);
    EXPECT_EQ(Readout(), "RGB: 128,128,128");
    EXPECT_EQ(frame->m_previewImage.GetData(), cached);

    const wxSize client = Pane()->GetClientSize();
    // This picks a point just past the picture, on the right if the pane has more than 5 spare
    // pixels of width, otherwise below the picture.
    const wxPoint outside = plain.GetWidth() + 5 < client.x ? wxPoint(plain.GetWidth() + 2, 5)
                                                              : wxPoint(5, plain.GetHeight() + 2);
    for (const wxPoint& p : {outside, wxPoint(-3, 5), wxPoint(5, -3)}) {
        // Hovering over red first gives a non-empty readout, so each clear is seen afresh.
        MoveOver(red);
        MoveOver(p);
        EXPECT_EQ(Readout(), "RGB:") << p.x << "," << p.y;
    }

    // The warning copy on show does not change what is read.
    frame->m_highlightBlink = true;
    // With highlights flagged, this render builds a warning copy and drops the cached readout
    // copy.
    frame->SizePreview();
    EXPECT_FALSE(frame->m_previewImage.IsOk()) << "a new picture drops the copy";
    frame->BlinkPreview();
    ASSERT_EQ(Pane()->m_bitmap, frame->m_blinkBitmap);
    MoveOver(Quadrant(plain, true, false));
    // Clipped white is marked black in the warning copy, yet the readout still gives 255, because
    // it reads the plain picture.
    EXPECT_EQ(Readout(), "RGB: 255,255,255");
}

TEST_F(PreviewPaneTest, FlashingAlternatesWithoutDecoding)
{
    // With only shadows flagged, a render makes no warning copy. The menu command below toggles
    // highlights on, and only then is the copy built.
    frame->m_shadowBlink = true;
    Display(Shot());
    EXPECT_EQ(frame->m_blinkBitmap, nullptr);
    Command(ID_MENU_FLASHING_HIGHLIGHTS);
    ASSERT_TRUE(frame->m_highlightBlink);
    ASSERT_NE(frame->m_blinkBitmap, nullptr);
    wxBitmap* const plain = frame->m_previewBitmap;
    wxBitmap* const warning = frame->m_blinkBitmap;
    EXPECT_EQ(Pane()->m_bitmap, plain);

    const wxImage marks = Warning();
    struct Row {
        bool right, bottom;
        Rgb colour;
    };
    // With both flags on, red stays red, clipped white turns black, deep black turns blue and grey
    // 128 is left alone.
    const Row rows[] = {{false, false, {255, 0, 0}},  // luminosity 76: kept
                        {true, false, {0, 0, 0}},     // clipped
                        {false, true, {0, 0, 255}},   // shadow
                        {true, true, {128, 128, 128}}};
    for (const Row& row : rows) {
        const wxPoint p = Quadrant(marks, row.right, row.bottom);
        EXPECT_TRUE(Near(At(marks, p.x, p.y), row.colour))
            << p.x << "," << p.y << " is " << Describe(At(marks, p.x, p.y));
    }

    // Flashing starts from the plain picture, so even ticks show the warning copy and odd ticks
    // the plain one.
    for (int tick = 0; tick < 4; ++tick) {
        frame->BlinkPreview();
        EXPECT_EQ(Pane()->m_bitmap, tick % 2 == 0 ? warning : plain) << "swap " << tick;
    }
    // Neither the flashing nor a histogram toggle renders again.
    Command(ID_MENU_HISTOGRAM_RED);
    Command(ID_MENU_HISTOGRAM_RED);
    EXPECT_EQ(frame->m_previewBitmap, plain);
    EXPECT_EQ(frame->m_blinkBitmap, warning);

    // Off: no new render; the next step puts the plain picture back for good.
    frame->BlinkPreview();
    ASSERT_EQ(Pane()->m_bitmap, warning);
    // Turning highlights off keeps the existing warning copy, but every flashing step afterwards
    // shows the plain picture.
    Command(ID_MENU_FLASHING_HIGHLIGHTS);
    EXPECT_FALSE(frame->m_highlightBlink);
    EXPECT_EQ(frame->m_blinkBitmap, warning);
    for (int tick = 0; tick < 3; ++tick) {
        frame->BlinkPreview();
        EXPECT_EQ(Pane()->m_bitmap, plain) << "step " << tick;
    }
    // Shadows are still flagged, but as at the start they alone give no warning copy.
    frame->SizePreview();
    EXPECT_EQ(frame->m_blinkBitmap, nullptr);
}

TEST_F(PreviewPaneTest, GridAndCropFrameOnBothPictures)
{
    // Magenta does not occur in the shot, and highlights are on, so the grid can be checked on
    // both the plain and the warning bitmaps.
    const wxColour magenta(255, 0, 255);
    frame->m_gridColour = magenta;
    frame->m_highlightBlink = true;
    Display(Shot());
    Command(ID_MENU_DISPLAY_GRID);
    ASSERT_TRUE(frame->m_displayGrid);

    struct Row {
        const char* name;
        int horizontal, vertical;
        bool crop;
        int cropWidth, cropHeight;
    };
    const Row rows[] = {
        {"9 by 9", 9, 9, false, 10, 8},
        {"square print frame", 3, 3, true, 1, 1},
        {"10x8 print frame", 4, 2, true, 10, 8},
        // Only a damaged preferences file holds these.
        {"divisions out of range", 0, 1000, false, 10, 8},
        {"crop ratio of 0", 2, 2, true, 0, 8},
    };
    for (const Row& row : rows) {
        frame->m_numberOfHorizontalGridDivisions = row.horizontal;
        frame->m_numberOfVerticalGridDivisions = row.vertical;
        frame->m_gridDisplayCrop = row.crop;
        frame->m_gridCropWidth = row.cropWidth;
        frame->m_gridCropHeight = row.cropHeight;
        // Each row re-renders with its settings, and both bitmaps are compared against ComputeGrid
        // run at their own size.
        frame->SizePreview();
        ASSERT_NE(frame->m_blinkBitmap, nullptr) << row.name;
        for (const wxImage& image : {Plain(), Warning()}) {
            const int w = image.GetWidth();
            const int h = image.GetHeight();
            GridSpec spec;
            spec.horizontalDivisions = row.horizontal;
            spec.verticalDivisions = row.vertical;
            spec.displayCrop = row.crop;
            spec.cropWidth = row.cropWidth;
            spec.cropHeight = row.cropHeight;
            const GridGeometry grid = ComputeGrid(w, h, spec);
            // Even the out-of-range rows must yield at least one line, and each line must be drawn
            // exactly in magenta.
            EXPECT_FALSE(grid.lines.empty()) << row.name;
            for (const GridLine& line : grid.lines) {
                // For a vertical line the fixed x is used and the midpoint of its y span is
                // checked; a line from (200,0) to (200,399) is checked at (200,199).
                const int x = line.x1 == line.x2 ? line.x1 : (line.x1 + line.x2) / 2;
                const int y = line.y1 == line.y2 ? line.y1 : (line.y1 + line.y2) / 2;
                EXPECT_TRUE(Near(At(image, x, y), {255, 0, 255}, 0))
                    << row.name << ": line at " << x << "," << y << " is " << Describe(At(image, x, y));
            }
        }
    }
    // The square frame on a 3:2 picture has its two side edges.
    frame->m_gridDisplayCrop = true;
    frame->m_gridCropWidth = 1;
    frame->m_gridCropHeight = 1;
    frame->SizePreview();
    const wxImage plain = Plain();
    // A square frame on a 3:2 picture starts (width − height) / 2 in from the left; on 600x400
    // that is 100.
    const int left = (plain.GetWidth() - plain.GetHeight()) / 2;
    EXPECT_TRUE(Near(At(plain, left, 3), {255, 0, 255}, 0));
    // Three pixels further left is still the red top-left quadrant.
    EXPECT_TRUE(Near(At(plain, left - 3, 3), {255, 0, 0})) << "left of the frame: the picture";

    Command(ID_MENU_DISPLAY_GRID);
    EXPECT_FALSE(frame->m_displayGrid);
    // Turning the grid off re-renders, so the edge pixel is red again.
    EXPECT_TRUE(Near(At(Plain(), left, 3), {255, 0, 0}));
}

TEST_F(PreviewPaneTest, DamagedPictureIsNamedInThePicturesPlaceWithoutABox)
{
    // Stepping onto a file cut off before its picture, again and again,
    // resizing in between: the pane says what is wrong each time and no box
    // ever opens.
    Bytes damaged = jpegtest::CutBeforeScan(Shot());
    Bytes other = jpegtest::CutBeforeScan(Shot(), 20);
    // The first damaged file comes back after another one, and each pass first shows the good
    // shot, so every message replaces a picture.
    for (Bytes* bytes : {&damaged, &other, &damaged}) {
        Display(Shot());
        ASSERT_NE(frame->m_previewBitmap, nullptr);
        EXPECT_TRUE(Pane()->GetMessage().empty());

        Display(*bytes);
        EXPECT_TRUE(Pane()->GetMessage().StartsWith("Error reading JPEG")) << Pane()->GetMessage();
        EXPECT_EQ(frame->m_previewBitmap, nullptr);
        EXPECT_EQ(Pane()->m_bitmap, nullptr);
        EXPECT_EQ(frame->m_histogram.m_pixelCount, 0);

        // The frame grows by 40x30, Settle lets the size events through, and SizePreview runs
        // again; the message must survive the resize.
        frame->SetSize(frame->GetSize() + wxSize(40, 30));
        Settle();
        frame->SizePreview();
        EXPECT_TRUE(Pane()->GetMessage().StartsWith("Error reading JPEG")) << Pane()->GetMessage();
        EXPECT_EQ(frame->m_previewBitmap, nullptr);
    }
    // recorder comes from the main-window fixture and lists any message boxes opened. The index is
    // only read when the expectation fails.
    EXPECT_TRUE(recorder.boxes.empty()) << recorder.boxes[0].message;
    // The decoder's own words follow.
    EXPECT_GT(Pane()->GetMessage().length(), wxString("Error reading JPEG:\n").length());
}

TEST_F(PreviewPaneTest, FileThatIsNoJpegIsNamedInThePicturesPlace)
{
    // This is the 8-byte PNG signature. Each header is padded with spaces to 400 bytes, so length
    // alone does not give it away.
    const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto padded = [](Bytes head) {
        head.resize(400, 0x20);
        return head;
    };
    struct Row {
        const char* name;
        Bytes bytes;
    };
    const Row rows[] = {
        {"PNG", padded(png)},
        {"text", padded({'h', 'e', 'l', 'l', 'o'})},
        {"three bytes", {0xFF, 0xD8, 0xFF}},
        {"big-endian TIFF", padded({'M', 'M', 0, '*'})},
        {"little-endian TIFF without a JPEG strip", padded({'I', 'I', '*', 0})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Display(Shot());
        ASSERT_NE(frame->m_previewBitmap, nullptr);
        EXPECT_TRUE(Pane()->GetMessage().empty());

        // This is a mutable copy that the frame points at only during this iteration.
        Bytes bytes = row.bytes;
        frame->m_displayJpeg = bytes.data();
        frame->m_displayJpegSize = bytes.size();
        // A fresh Exif carries only the pathname; the message names just its last part.
        frame->m_displayExif = Exif();
        frame->m_displayExif.m_pathname = "/pics/2026_12_12/IMG_0001.JPG";
        frame->SizePreview();
        EXPECT_EQ(Pane()->GetMessage(), "Cannot display IMG_0001.JPG: not a JPEG image");
        EXPECT_EQ(frame->m_previewBitmap, nullptr);
        EXPECT_EQ(Pane()->m_bitmap, nullptr);
        EXPECT_EQ(frame->m_histogram.m_pixelCount, 0);
        EXPECT_TRUE(recorder.boxes.empty()) << recorder.boxes[0].message;

        // Said again after a resize, and gone with the next picture.
        frame->SizePreview();
        EXPECT_EQ(Pane()->GetMessage(), "Cannot display IMG_0001.JPG: not a JPEG image");
        // Displaying a good picture clears the message and puts a bitmap back.
        Display(Shot());
        EXPECT_TRUE(Pane()->GetMessage().empty());
        EXPECT_NE(Pane()->m_bitmap, nullptr);
    }
    // A damaged JPEG is not called "not a JPEG".
    Bytes damaged = jpegtest::CutBeforeScan(Shot());
    Display(damaged);
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_TRUE(Pane()->GetMessage().StartsWith("Error reading JPEG")) << Pane()->GetMessage();
}

TEST_F(PreviewPaneTest, NoPictureForAnEmptyBox)
{
    // Highlights are on, so a warning bitmap would be requested too. Every box has a side of zero
    // or less.
    frame->m_highlightBlink = true;
    frame->m_displayJpeg = Shot().data();
    frame->m_displayJpegSize = Shot().size();
    for (const wxSize& box : {wxSize(300, 0), wxSize(0, 200), wxSize(300, -4)}) {
        Histogram histogram;
        // The histogram is pre-filled, so a count of zero shows GetPreview reset it.
        histogram.Set(1, 2, 3);
        wxBitmap* warning = nullptr;
        wxBitmap* picture = frame->GetPreview(frame, box.x, box.y, histogram, &warning, false);
        EXPECT_EQ(picture, nullptr) << box.x << "x" << box.y;
        EXPECT_EQ(warning, nullptr) << box.x << "x" << box.y;
        EXPECT_EQ(histogram.m_pixelCount, 0) << box.x << "x" << box.y;
        // Deleting null does nothing; if an expectation failed, these free whatever was returned.
        delete picture;
        delete warning;
    }
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(PreviewPaneTest, ViewTogglesRenderAgain)
{
    Display(Shot());
    const wxPoint red = Quadrant(Plain(), false, false);

    // The event's int carries the new check state: 1 turns black and white on, 0 turns it off.
    Command(ID_MENU_BW, 1);
    EXPECT_TRUE(frame->m_bwMode);
    const Rgb grey = At(Plain(), red.x, red.y);
    // In black and white the red spot must come out with three equal channels.
    EXPECT_TRUE(grey.r == grey.g && grey.g == grey.b) << Describe(grey);
    Command(ID_MENU_BW, 0);
    EXPECT_FALSE(frame->m_bwMode);
    EXPECT_TRUE(Near(At(Plain(), red.x, red.y), {255, 0, 0}));

    wxBitmap* before = frame->m_previewBitmap;
    Command(ID_MENU_SHARPENING, 1);
    EXPECT_TRUE(frame->m_sharpen);
    // Sharpening re-renders, so the plain bitmap is a new object.
    EXPECT_NE(frame->m_previewBitmap, before);
    Command(ID_MENU_SHARPENING, 0);
    EXPECT_FALSE(frame->m_sharpen);

    // The camera's own picture names the body whose focus points are drawn.
    frame->m_displayFocusPoints = false;
    Display(CameraPicture());
    ASSERT_EQ(frame->m_displayExif.m_model, "Canon EOS 5D Mark III");
    const wxImage without = Plain();
    Command(ID_MENU_FOCUS_POINTS);
    EXPECT_TRUE(frame->m_displayFocusPoints);
    const wxImage with = Plain();
    ASSERT_EQ(without.GetWidth(), with.GetWidth());
    ASSERT_EQ(without.GetHeight(), with.GetHeight());
    const size_t bytes = size_t(with.GetWidth()) * with.GetHeight() * 3;
    // Some pixel must differ once the points are drawn.
    EXPECT_NE(std::memcmp(without.GetData(), with.GetData(), bytes), 0);
    Command(ID_MENU_FOCUS_POINTS);
    EXPECT_FALSE(frame->m_displayFocusPoints);
    // Turning the points off again must give bytes identical to the first render.
    EXPECT_EQ(std::memcmp(without.GetData(), Plain().GetData(), bytes), 0);
}

TEST_F(PreviewPaneTest, PhotoboothModeDrawsNoOverlays)
{
    // Booth overrides only PhotoboothMode, to return true.
    struct Booth : PhotoboothHooks {
        bool PhotoboothMode() override { return true; }
    };
    // This is true only if every pixel has equal red, green and blue.
    const auto allGrey = [](const wxImage& image) {
        const unsigned char* p = image.GetData();
        for (long i = 0; i < long(image.GetWidth()) * image.GetHeight(); ++i, p += 3)
            if (p[0] != p[1] || p[1] != p[2])
                return false;
        return true;
    };
    frame->m_bwMode = true;
    frame->m_displayGrid = true;
    frame->m_displayFocusPoints = true;
    frame->m_gridColour = wxColour(255, 0, 255);
    Display(CameraPicture());
    // With black and white on, any coloured pixel must come from the grid or the focus points.
    EXPECT_FALSE(allGrey(Plain())) << "grid and focus points in colour over a grey picture";

    Booth booth;
    PhotoboothHooks* const before = frame->m_photoboothHooks;
    // The hooks are swapped for this one render and restored before anything can fail, so the
    // local Booth is not used after it goes out of scope.
    frame->m_photoboothHooks = &booth;
    frame->SizePreview();
    frame->m_photoboothHooks = before;
    ASSERT_NE(frame->m_previewBitmap, nullptr);
    EXPECT_TRUE(allGrey(Plain())) << "black and white still applies, nothing is drawn over it";
}

TEST_F(PreviewPaneTest, ViewMenuUpdateRules)
{
    frame->m_displayGrid = true;
    frame->m_highlightBlink = false;
    frame->m_displayFocusPoints = true;
    frame->m_bwMode = true;
    frame->m_sharpen = false;
    // Whether a camera is connected decides the expected enabled state of the rows that set one.
    const bool connected = frame->m_camera != nullptr;
    struct Row {
        int id;
        bool setsEnabled;
        bool setsCheck;
        bool checked;
    };
    // Grid, flashing and focus points set both enabled and checked. Full screen only sets enabled,
    // while black and white and sharpening only set checked, following the flags above.
    const Row rows[] = {
        {ID_MENU_DISPLAY_GRID, true, true, true},
        {ID_MENU_FLASHING_HIGHLIGHTS, true, true, false},
        {ID_MENU_FOCUS_POINTS, true, true, true},
        {ID_MENU_FULL_SCREEN, true, false, false},
        {ID_MENU_BW, false, true, true},
        {ID_MENU_SHARPENING, false, true, false},
    };
    for (const Row& row : rows) {
        wxUpdateUIEvent event(row.id);
        event.SetEventObject(frame);
        // After dispatch, GetSetEnabled and GetSetChecked tell whether a handler called Enable or
        // Check at all.
        frame->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(event.GetSetEnabled(), row.setsEnabled) << row.id;
        if (row.setsEnabled) {
            EXPECT_EQ(event.GetEnabled(), connected) << row.id;
        }
        EXPECT_EQ(event.GetSetChecked(), row.setsCheck) << row.id;
        if (row.setsCheck) {
            EXPECT_EQ(event.GetChecked(), row.checked) << row.id;
        }
    }
}

// ----- the bitmap view on its own

class BitmapViewTest : public ::testing::Test {
protected:
    // This fixture needs no main window: each test builds its own frame through Open, and TearDown
    // closes it.
    void SetUp() override
    {
        m_oldAssertHandler = wxSetAssertHandler(RecordAssert);
        Asserts().clear();
    }

    void TearDown() override
    {
        Close();
        for (const wxString& a : Asserts())
            ADD_FAILURE() << "assertion: " << a;
        wxSetAssertHandler(m_oldAssertHandler);
    }

    // A 200 x 100 view on a blue panel, showing the bitmap. Shown on screen
    // only when a test needs the toolkit to paint it.
    void Open(wxBitmap* bitmap, bool show = true)
    {
        Close();
        frame = new wxFrame(nullptr, wxID_ANY, "view", wxPoint(0, 0), wxSize(400, 300));
        // The panel fills the frame; the view keeps its own size on it.
        wxWindow* panel = new wxWindow(frame, wxID_ANY);
        panel->SetBackgroundColour(*wxBLUE);
        // The view only borrows the bitmap; Close clears the pointer before the frame is
        // destroyed.
        view = new MyBitmapStatic(panel, 10025, wxPoint(0, 0), wxSize(200, 100), wxNO_BORDER);
        view->SetBackgroundColour(*wxBLUE);
        view->m_bitmap = bitmap;
        // Tests that only use Drawn skip showing the frame, because Drawn paints into memory.
        if (!show)
            return;
        frame->Show();
        ASSERT_TRUE(RunEventsUntil([this] { return frame->IsShownOnScreen(); }));
        Settle();
    }

    void Close()
    {
        if (!frame)
            return;
        // The bitmap is often a local in the test, so the view drops the pointer first.
        view->m_bitmap = nullptr;
        // Destroy defers deletion of a top-level window, and Settle runs the pending events that
        // carry it out.
        frame->Destroy();
        frame = nullptr;
        view = nullptr;
        Settle();
    }

    // What a paint of the view draws, into a memory bitmap of its client size
    // on the view's blue background: nothing read back from the screen, so a
    // busy display cannot make it race the toolkit's own paint.
    wxImage Drawn()
    {
        const wxSize size = view->GetClientSize();
        // The 24-bit canvas matches the view's client size, so drawn coordinates are view
        // coordinates.
        wxBitmap canvas(size.x, size.y, 24);
        {
            // The inner scope ends the memory DC before the conversion, since the bitmap must be
            // released from the DC before it is read.
            wxMemoryDC dc(canvas);
            dc.SetBackground(wxBrush(view->GetBackgroundColour()));
            dc.Clear();
            view->Draw(dc, size);
        }
        return canvas.ConvertToImage();
    }

    // w x h, red at the left and green at the right half.
    static wxBitmap TwoHalves(int w, int h)
    {
        // Columns below w / 2 are red and the rest green; for w 100 that means 0 to 49 red and 50
        // to 99 green.
        wxImage image(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.SetRGB(x, y, x < w / 2 ? 255 : 0, x < w / 2 ? 0 : 255, 0);
        return wxBitmap(image);
    }

    wxFrame* frame = nullptr;
    MyBitmapStatic* view = nullptr;
    wxAssertHandler_t m_oldAssertHandler = nullptr;
};

TEST_F(BitmapViewTest, FitsOneToOneOrScaledDownTopLeft)
{
    struct Row {
        const char* name;
        int w, h;
        wxPoint red, green, background;  // points to look at, in view coordinates
    };
    // The view is 200 x 100.
    const Row rows[] = {
        {"no bitmap", 0, 0, {-1, -1}, {-1, -1}, {50, 50}},
        {"smaller: one to one, not enlarged", 100, 50, {10, 10}, {90, 40}, {120, 70}},
        {"exactly the view's size", 200, 100, {10, 10}, {190, 90}, {-1, -1}},
        {"twice as wide: halved, space below", 400, 100, {10, 10}, {190, 40}, {100, 75}},
        {"twice as high: halved, space at the right", 100, 200, {10, 10}, {40, 90}, {150, 50}},
    };
    for (const Row& row : rows) {
        wxBitmap bitmap;
        if (row.w > 0)
            bitmap = TwoHalves(row.w, row.h);
        // With no bitmap the view gets a null pointer and must draw only its background.
        Open(row.w > 0 ? &bitmap : nullptr, false);
        const wxImage shown = Drawn();
        ASSERT_EQ(shown.GetSize(), wxSize(200, 100)) << row.name;
        const struct {
            wxPoint at;
            Rgb colour;
        } looks[] = {{row.red, {255, 0, 0}}, {row.green, {0, 255, 0}}, {row.background, {0, 0, 255}}};
        for (const auto& look : looks) {
            if (look.at.x < 0)
                continue;
            const Rgb got = At(shown, look.at.x, look.at.y);
            // A tolerance of 8 allows for smoothing where the picture is scaled down.
            EXPECT_TRUE(Near(got, look.colour, 8))
                << row.name << ": at " << look.at.x << "," << look.at.y << " " << Describe(got);
        }
        Close();
    }
}

TEST_F(BitmapViewTest, MessageInThePicturesPlace)
{
    Open(nullptr, false);
    const wxImage empty = Drawn();
    view->SetMessage("Cannot display IMG_0001.JPG: not a JPEG image");
    view->SetForegroundColour(*wxWHITE);
    const wxImage said = Drawn();
    // Text in the middle band of the view, nothing in its corners.
    int textPixels = 0;
    for (int y = 0; y < said.GetHeight(); ++y)
        for (int x = 0; x < said.GetWidth(); ++x)
            if (!Near(At(said, x, y), {0, 0, 255}, 8)) {
                ++textPixels;
                EXPECT_GT(y, 20) << x << "," << y;
                EXPECT_LT(y, 80) << x << "," << y;
            }
    EXPECT_GT(textPixels, 50);
    // Without a message, the empty view must be background blue throughout.
    for (int y = 0; y < empty.GetHeight(); ++y)
        for (int x = 0; x < empty.GetWidth(); ++x)
            ASSERT_TRUE(Near(At(empty, x, y), {0, 0, 255}, 8)) << "drawn without a message";

    // With the message gone the bitmap is drawn again.
    wxBitmap bitmap = TwoHalves(200, 100);
    // The bitmap is set while the message still stands; no red pixel at all shows the message is
    // drawn instead.
    view->m_bitmap = &bitmap;
    {
        const wxImage both = Drawn();
        int red = 0;
        for (int y = 0; y < both.GetHeight(); ++y)
            for (int x = 0; x < both.GetWidth(); ++x)
                red += Near(At(both, x, y), {255, 0, 0}, 8);
        EXPECT_EQ(red, 0) << "the message goes before the bitmap";
    }
    // An empty message brings the bitmap back, drawn one to one since it is exactly the view's
    // size.
    view->SetMessage(wxString());
    const wxImage picture = Drawn();
    EXPECT_TRUE(Near(At(picture, 50, 50), {255, 0, 0}, 8));
    EXPECT_TRUE(Near(At(picture, 150, 50), {0, 255, 0}, 8));
    view->m_bitmap = nullptr;
}

TEST_F(BitmapViewTest, NothingDrawnWithoutArea)
{
    wxBitmap bitmap = TwoHalves(400, 300);
    Open(&bitmap);
    // Repainting a view of zero size must raise no toolkit assertion; the recording handler would
    // catch one.
    view->SetSize(0, 0);
    view->Refresh(true);
    view->Update();
    Settle();
    EXPECT_TRUE(Asserts().empty());
}

TEST_F(BitmapViewTest, RightClicksArePassedOn)
{
    Open(nullptr);
    // The view's own handlers skip them, so they stay unprocessed and reach
    // whatever the owner connected.
    for (wxEventType type : {wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP}) {
        wxMouseEvent event(type);
        event.SetEventObject(view);
        // ProcessEvent returns false when every handler skipped the event, leaving it free to
        // reach handlers connected by the owner.
        EXPECT_FALSE(view->GetEventHandler()->ProcessEvent(event)) << type;
    }
}

}  // namespace
