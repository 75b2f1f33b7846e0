// The print page without a display: where the decorations of the photobooth
// folder go and the photo area they leave, the page overlay, photos of a short
// list, the captions handed to the GUI thread, the copy's name, and the job's
// steps with a fake clock and a fake hand-off.
#include "photobooth/print_compose.h"

#include "camera/file_naming.h"
#include "imaging/jpeg_decode.h"
#include "imaging/png_rows.h"
#include "photobooth/page_output.h"
#include "photobooth/picture_files.h"
#include "printing/page_names.h"
#include "printing/page_printing.h"
#include "printing/waiting_folder.h"

#include "jpeg_test_util.h"
#include "common/temp_folder.h"
#include "common/wait.h"

#include <gtest/gtest.h>

#include <png.h>

#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using jpegtest::Bytes;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}

const Rgb kWhite{255, 255, 255};
const Rgb kGrey{128, 128, 128};
const Rgb kBlue{0, 0, 255};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kYellow{255, 255, 0};
const Rgb kCyan{0, 255, 255};

Rgb At(const wxImage& image, int x, int y)
{
    return Rgb{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

wxImage Solid(int w, int h, const Rgb& c)
{
    wxImage image(w, h, false);
    image.SetRGB(wxRect(0, 0, w, h), c.r, c.g, c.b);
    return image;
}

wxImage WhitePage(int w, int h)
{
    return Solid(w, h, kWhite);
}

class PrintCompose : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
            wxImage::AddHandler(new wxJPEGHandler);
    }

    void SetUp() override
    {
        m_dir = MakeTempFolder("calvexa-print");
    }

    void TearDown() override
    {
        wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE);
        ForgetKeptPictures();
    }

    // Decorations are written as PNG data under their ".jpg" names: the loader
    // goes by the content, and PNG keeps the colours exact.
    void Decoration(const wxString& name, int w, int h, const Rgb& c) const
    {
        ASSERT_TRUE(Solid(w, h, c).SaveFile(m_dir + "/" + name, wxBITMAP_TYPE_PNG));
    }

    wxString Photo(const wxString& name, int w, int h, unsigned char r, unsigned char g,
                   unsigned char b) const
    {
        const wxString path = m_dir + "/" + name;
        const Bytes jpeg = jpegtest::EncodeJpeg(jpegtest::Solid(w, h, r, g, b), w, h);
        wxFFile file(path, "wb");
        EXPECT_TRUE(file.IsOpened());
        file.Write(jpeg.data(), jpeg.size());
        return path;
    }

    wxString WriteFile(const wxString& name, const Bytes& bytes) const
    {
        const wxString path = m_dir + "/" + name;
        wxFFile file(path, "wb");
        EXPECT_TRUE(file.IsOpened());
        file.Write(bytes.data(), bytes.size());
        return path;
    }

    PrintJobInput Input(int w, int h) const
    {
        PrintJobInput in;
        in.page.widthPx = w;
        in.page.heightPx = h;
        in.page.widthMM = w / 10;
        in.page.heightMM = h / 10;
        in.imageDir = m_dir;
        in.grid.m_photoboothBorderInMM = 0;
        in.sharpening = 0;
        in.host.directory = m_dir + "/downloads/";
        return in;
    }

    wxString m_dir;
};

// ---- decorations ----

struct DecorationCase {
    const char* name;
    bool custom;
    int columns;
    PhotoArea area;
    // Pixels that must show a given colour.
    std::vector<std::pair<wxPoint, Rgb>> probes;
};

TEST_F(PrintCompose, DecorationsFollowTheirTableAndLeaveThePhotoArea)
{
    // Page 100 x 60; background 30 x 20 grey; footer 40 x 10 blue; header
    // wider than the page (120 x 8) red; right strip taller than the area
    // (10 x 100) green; left strip 6 x 20 yellow; middle strip 3 x 10 cyan.
    Decoration("background.jpg", 30, 20, kGrey);
    Decoration("footer.jpg", 40, 10, kBlue);
    Decoration("header.jpg", 120, 8, kRed);
    Decoration("right.jpg", 10, 100, kGreen);
    Decoration("left.jpg", 6, 20, kYellow);
    Decoration("middle.jpg", 3, 10, kCyan);

    const std::vector<DecorationCase> cases = {
        {"grid, 3 columns", false, 3, {6, 8, 78, 42, 3},
         {{{29, 55}, kGrey},   // beside the footer
          {{30, 50}, kBlue},   // footer centred: (100 - 40) / 2, 60 - 10
          {{69, 59}, kBlue},
          {{70, 55}, kGrey},
          {{0, 0}, kRed},      // header cut to the page from x = 0
          {{99, 7}, kRed},
          {{90, 8}, kGreen},   // right strip: its top 42 rows from the area's top
          {{99, 49}, kGreen},
          {{89, 30}, kGrey},
          {{0, 19}, kYellow},  // left strip centred in the area: (42 - 20) / 2 + 8
          {{5, 38}, kYellow},
          {{0, 18}, kGrey},
          {{0, 39}, kGrey},
          {{32, 24}, kCyan},   // middle strips at 6 + k * 26 + (k - 1) * 3
          {{34, 33}, kCyan},
          {{31, 24}, kGrey},
          {{35, 24}, kGrey},
          {{61, 24}, kCyan},
          {{63, 33}, kCyan},
          {{64, 24}, kGrey}}},
        {"grid, 1 column: no middle strip", false, 1, {6, 8, 84, 42, 0},
         {{{32, 24}, kGrey}, {{0, 19}, kYellow}, {{90, 8}, kGreen}}},
        {"custom layout: no side or middle strips", true, 3, {0, 8, 100, 42, 0},
         {{{0, 19}, kGrey}, {{95, 20}, kGrey}, {{32, 24}, kGrey}, {{0, 0}, kRed},
          {{30, 50}, kBlue}}},
    };
    for (const DecorationCase& c : cases) {
        wxImage page = WhitePage(100, 60);
        const PhotoArea area = DrawDecorations(page, m_dir, c.custom, c.columns);
        EXPECT_EQ(area.left, c.area.left) << c.name;
        EXPECT_EQ(area.top, c.area.top) << c.name;
        EXPECT_EQ(area.width, c.area.width) << c.name;
        EXPECT_EQ(area.height, c.area.height) << c.name;
        EXPECT_EQ(area.middle, c.area.middle) << c.name;
        for (const auto& probe : c.probes)
            EXPECT_EQ(At(page, probe.first.x, probe.first.y), probe.second)
                << c.name << " at " << probe.first.x << "," << probe.first.y;
    }
}

TEST_F(PrintCompose, BackgroundTilesFromTheCornerAndNarrowHeaderIsCentred)
{
    // A 30 x 20 tile with a red first column: tiles start at x = 0, 30, 60, 90.
    wxImage tile = Solid(30, 20, kGrey);
    tile.SetRGB(wxRect(0, 0, 1, 20), 255, 0, 0);
    ASSERT_TRUE(tile.SaveFile(m_dir + "/background.jpg", wxBITMAP_TYPE_PNG));
    Decoration("header.jpg", 20, 4, kBlue);
    wxImage page = WhitePage(100, 50);
    DrawDecorations(page, m_dir, false, 2);
    for (int x : {0, 30, 60, 90})
        EXPECT_EQ(At(page, x, 45), kRed) << x;
    EXPECT_EQ(At(page, 99, 45), kGrey);
    EXPECT_EQ(At(page, 40, 3), kBlue);  // (100 - 20) / 2
    EXPECT_EQ(At(page, 39, 3), kGrey);
    EXPECT_EQ(At(page, 61, 3), kGrey);
}

TEST_F(PrintCompose, NoDecorationFilesLeaveTheWholePageToThePhotos)
{
    // A file that is no picture counts as missing.
    wxFFile junk(m_dir + "/header.jpg", "wb");
    junk.Write("not a picture", 13);
    junk.Close();
    wxImage page = WhitePage(40, 30);
    const PhotoArea area = DrawDecorations(page, m_dir, false, 2);
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.width, 40);
    EXPECT_EQ(area.height, 30);
    EXPECT_EQ(At(page, 20, 0), kWhite);
}

TEST_F(PrintCompose, PageOverlayBlendsByItsAlphaAtItsOwnSize)
{
    wxImage overlay = Solid(10, 10, kRed);
    overlay.InitAlpha();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            overlay.SetAlpha(x, y, x < 5 ? 0 : 255);
    wxImage page = Solid(20, 20, kBlue);
    DrawPageOverlay(page, overlay);
    EXPECT_EQ(At(page, 2, 2), kBlue);   // transparent
    EXPECT_EQ(At(page, 7, 2), kRed);    // opaque
    EXPECT_EQ(At(page, 15, 2), kBlue);  // beyond the overlay: not stretched
    EXPECT_EQ(At(page, 7, 15), kBlue);
}

// The page's overlay is the one made for prints; the live view's overlay
// stands in only when there is none.
TEST_F(PrintCompose, ThePrintOverlayComesBeforeTheLiveViewOverlay)
{
    const struct {
        const char* name;
        bool print;
        bool liveView;
        Rgb expected;
        bool loaded;
    } rows[] = {
        {"both", true, true, kRed, true},
        {"print overlay only", true, false, kRed, true},
        {"live view overlay only", false, true, kGreen, true},
        {"neither", false, false, kWhite, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        wxRemoveFile(m_dir + "/image_overlay.png");
        wxRemoveFile(m_dir + "/live_view_overlay.png");
        if (row.print) {
            ASSERT_TRUE(Solid(4, 3, kRed).SaveFile(m_dir + "/image_overlay.png", wxBITMAP_TYPE_PNG));
        }
        if (row.liveView) {
            ASSERT_TRUE(
                Solid(4, 3, kGreen).SaveFile(m_dir + "/live_view_overlay.png", wxBITMAP_TYPE_PNG));
        }
        const wxImage overlay = LoadPhotoOverlay(m_dir);
        ASSERT_EQ(overlay.IsOk(), row.loaded);
        if (row.loaded) {
            EXPECT_EQ(At(overlay, 1, 1), row.expected);
        }
    }
}

// ---- pictures of the folder at their size on the page ----

// A decoration far larger than the page is decoded only where it reaches the
// page: one whose data ends below the page's last row is drawn all the same,
// pixel for pixel as the whole picture would be.
TEST_F(PrintCompose, DecorationsAreDecodedOnlyWhereTheyReachThePage)
{
    const Bytes whole = jpegtest::EncodeJpeg(jpegtest::PhotoLike(400, 600, 7), 400, 600);
    WriteFile("background.jpg", Bytes(whole.begin(), whole.begin() + whole.size() / 2));
    const wxImage reference = LoadPictureFile(WriteFile("whole.jpg", whole));
    ASSERT_TRUE(reference.IsOk());
    wxImage page = WhitePage(100, 60);
    DrawDecorations(page, m_dir, false, 2);
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(50, 30), wxPoint(99, 59)})
        EXPECT_EQ(At(page, p.x, p.y), At(reference, p.x, p.y)) << p.x << "," << p.y;

    // The footer shows its bottom rows; those are decoded and no others.
    wxRemoveFile(m_dir + "/background.jpg");
    const wxImage tall = LoadPictureFile(WriteFile("footer.jpg", whole));
    page = WhitePage(100, 60);
    const PhotoArea area = DrawDecorations(page, m_dir, true, 1);
    EXPECT_EQ(area.height, 60 - 600);
    // Centred: (100 - 100) / 2; its row 600 - 60 + y at page row y.
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(50, 30), wxPoint(99, 59)})
        EXPECT_EQ(At(page, p.x, p.y), At(tall, p.x, 540 + p.y)) << p.x << "," << p.y;
}

// The booth prints the same decorations and overlays on every page: they are
// decoded for the first page and kept, until their file changes.
TEST_F(PrintCompose, FolderPicturesAreKeptFromPageToPageUntilTheyChange)
{
    Decoration("footer.jpg", 40, 10, kBlue);
    WriteFile("background.jpg", jpegtest::EncodeJpeg(jpegtest::Solid(300, 200, 255, 0, 0), 300, 200));
    wxImage overlay = Solid(300, 200, kGreen);
    overlay.InitAlpha();
    std::memset(overlay.GetAlpha(), 0, 300 * 200);
    overlay.SetAlpha(0, 0, 255);
    ASSERT_TRUE(overlay.SaveFile(m_dir + "/live_view_overlay.png", wxBITMAP_TYPE_PNG));
    PrintJobInput in = Input(200, 100);
    in.grid.m_numberOfPhotoboothImages = 2;
    in.grid.m_photoboothNumberOfRows = 1;
    in.photos = {Photo("a.jpg", 90, 60, 250, 250, 250), Photo("b.jpg", 90, 60, 250, 250, 250)};

    const std::uint64_t before = jpeg_decode_count();
    ASSERT_TRUE(ComposePrintPage(in, "x.jpg", 0));
    const std::uint64_t first = jpeg_decode_count() - before;
    EXPECT_EQ(first, 3u) << "two photos and the background";
    const std::uint64_t loads = KeptPictureLoads();
    const auto page = ComposePrintPage(in, "x.jpg", 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(jpeg_decode_count() - before - first, 2u) << "only the photos again";
    EXPECT_EQ(KeptPictureLoads(), loads);
    EXPECT_GT(At(page->page, 150, 2).r, 240);
    EXPECT_LT(At(page->page, 150, 2).b, 16);

    // A new background (another size, so another file whatever the clock).
    WriteFile("background.jpg", jpegtest::EncodeJpeg(jpegtest::Solid(320, 200, 0, 0, 255), 320, 200));
    const auto changed = ComposePrintPage(in, "x.jpg", 0);
    ASSERT_TRUE(changed);
    EXPECT_GT(At(changed->page, 150, 2).b, 240) << "the new background";
    EXPECT_LT(At(changed->page, 150, 2).r, 16);
}

// A background replaced by another of the very same byte size (an operator
// who swaps one template for another) is a new file by its modification
// time: the next page shows the new one.
TEST_F(PrintCompose, KeptBackgroundReplacedBySameSizeFileShowsTheNewOne)
{
    // BMP: the byte size is the picture's size whatever its colours.
    const wxString background = m_dir + "/background.jpg";
    ASSERT_TRUE(Solid(200, 100, kRed).SaveFile(background, wxBITMAP_TYPE_BMP));
    const wxDateTime earlier = wxDateTime::Now() - wxTimeSpan::Minutes(5);
    ASSERT_TRUE(wxFileName(background).SetTimes(nullptr, &earlier, nullptr));
    const wxULongLong bytes = wxFileName::GetSize(background);
    wxImage page = WhitePage(200, 100);
    DrawDecorations(page, m_dir, false, 1);
    EXPECT_EQ(At(page, 100, 50), kRed);

    ASSERT_TRUE(Solid(200, 100, kBlue).SaveFile(background, wxBITMAP_TYPE_BMP));
    ASSERT_EQ(wxFileName::GetSize(background), bytes) << "the same byte size";
    page = WhitePage(200, 100);
    DrawDecorations(page, m_dir, false, 1);
    EXPECT_EQ(At(page, 100, 50), kBlue) << "the new background, not the kept one";
}

// What cannot be brought to its size on the page cheaply is refused, and the
// operator is told once, not on every page.
TEST_F(PrintCompose, PicturesTooDearToScaleAreRefusedAndToldOnce)
{
    // A PNG header of 10000 x 12000 (above the limit for a picture read
    // whole) and a progressive JPEG whose frame says 8000 x 6000.
    const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                       0, 0, 0x27, 0x10, 0, 0, 0x2E, 0xE0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    const wxString overlayPath = WriteFile("live_view_overlay.png", png);
    jpegtest::EncodeOptions progressive;
    progressive.progressive = true;
    Bytes jpeg = jpegtest::EncodeJpeg(jpegtest::Solid(16, 16, 0, 0, 255), 16, 16, progressive);
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC2) {
            jpeg[i + 5] = 0x17;  // 6000 high
            jpeg[i + 6] = 0x70;
            jpeg[i + 7] = 0x1F;  // 8000 wide
            jpeg[i + 8] = 0x40;
            break;
        }
    const wxString backgroundPath = WriteFile("background.jpg", jpeg);
    PrintJobInput in = Input(200, 100);
    in.photos = {Photo("a.jpg", 90, 60, 250, 0, 0)};
    std::vector<wxString> notices;
    const auto page = ComposePrintPage(in, "x.jpg", 0, StopCheck(), nullptr, &notices);
    ASSERT_TRUE(page);
    EXPECT_EQ(At(page->page, 190, 90), kWhite) << "no background";
    EXPECT_GT(At(page->page, 50, 50).r, 200) << "the photo, without the overlay";
    ASSERT_EQ(notices.size(), 2u);
    // Each with its reason.
    EXPECT_TRUE(std::count(notices.begin(), notices.end(),
                           PictureRefusedMessage(overlayPath, PictureRefusal::SlowToScale)) == 1)
        << notices[0] << "\n" << notices[1];
    EXPECT_TRUE(std::count(notices.begin(), notices.end(),
                           PictureRefusedMessage(backgroundPath, PictureRefusal::SlowToScale)) == 1)
        << notices[0] << "\n" << notices[1];
    notices.clear();
    ASSERT_TRUE(ComposePrintPage(in, "x.jpg", 0, StopCheck(), nullptr, &notices));
    EXPECT_TRUE(notices.empty());
}

// An interlaced PNG of 8 or 16 bits a channel (written by libpng: the toolkit
// writes none); 16 bits hold each 8-bit value v as v * 257.
void WriteInterlacedPng(const wxString& path, const wxImage& image, int bits)
{
    FILE* file = std::fopen(path.fn_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    const std::size_t bytes = bits / 8;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4 * bytes);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char* p = rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4 * bytes;
            const unsigned char values[] = {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y),
                                            image.GetAlpha(x, y)};
            for (std::size_t c = 0; c < 4; ++c)
                for (std::size_t b = 0; b < bytes; ++b)
                    p[c * bytes + b] = values[c];
        }
    std::vector<png_bytep> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        rows[y] = rgba.data() + static_cast<std::size_t>(y) * w * 4 * bytes;
    png_init_io(png, file);
    png_set_IHDR(png, info, w, h, bits, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_interlace_handling(png);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// An interlaced PNG is read in parts and averaged down as a plain one is,
// pixel for pixel, without being held whole: an overlay or decoration saved
// interlaced costs no more than one saved plainly. The white picture fills
// the block sums to their most (17 x 17 blocks of 255 overflow 16 bits).
TEST_F(PrintCompose, InterlacedPngReadsAsAPlainOne)
{
    wxImage ramp(37, 23);
    ramp.SetAlpha();
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 37; ++x) {
            ramp.SetRGB(x, y, static_cast<unsigned char>(x * 7), static_cast<unsigned char>(y * 11),
                        static_cast<unsigned char>((x * y) & 0xff));
            ramp.SetAlpha(x, y, static_cast<unsigned char>((x + y) * 5));
        }
    wxImage white(37, 23);
    white.SetRGB(wxRect(0, 0, 37, 23), 255, 255, 255);
    white.SetAlpha();
    std::memset(white.GetAlpha(), 255, 37 * 23);

    struct Row {
        const char* what;
        wxRect region;
        int shrink;
    };
    const Row rows[] = {
        {"whole", wxRect(0, 0, 37, 23), 1},
        {"whole, 3 x 3 blocks", wxRect(0, 0, 37, 23), 3},
        {"a part", wxRect(5, 4, 20, 11), 1},
        {"a part, 4 x 4 blocks", wxRect(5, 4, 20, 11), 4},
        {"whole, 16 x 16 blocks", wxRect(0, 0, 37, 23), 16},
        {"whole, 17 x 17 blocks", wxRect(0, 0, 37, 23), 17},
        {"the last pixel", wxRect(36, 22, 1, 1), 1},
    };
    const struct {
        const char* name;
        const wxImage& image;
    } pictures[] = {{"ramp", ramp}, {"white", white}};
    for (const auto& picture : pictures) {
        const wxString plain = m_dir + "/plain_" + picture.name + ".png";
        const wxString interlaced = m_dir + "/interlaced_" + picture.name + ".png";
        const wxString deep = m_dir + "/interlaced16_" + picture.name + ".png";
        ASSERT_TRUE(picture.image.SaveFile(plain, wxBITMAP_TYPE_PNG));
        WriteInterlacedPng(interlaced, picture.image, 8);
        WriteInterlacedPng(deep, picture.image, 16);
        ASSERT_TRUE(png_read_info_file(interlaced).interlaced);
        for (const wxString& file : {interlaced, deep})
            for (const Row& row : rows) {
                const wxImage expected = png_read_region(plain, row.region, row.shrink);
                const wxImage read = png_read_region(file, row.region, row.shrink);
                ASSERT_TRUE(expected.IsOk()) << row.what;
                ASSERT_TRUE(read.IsOk()) << file << ", " << row.what;
                ASSERT_EQ(read.GetSize(), expected.GetSize()) << file << ", " << row.what;
                ASSERT_TRUE(read.HasAlpha()) << file << ", " << row.what;
                const std::size_t pixels = static_cast<std::size_t>(read.GetWidth()) * read.GetHeight();
                EXPECT_EQ(std::memcmp(read.GetData(), expected.GetData(), pixels * 3), 0)
                    << file << ", " << row.what;
                EXPECT_EQ(std::memcmp(read.GetAlpha(), expected.GetAlpha(), pixels), 0) << file << ", " << row.what;
            }
        if (&picture.image == &white) {
            // The plain reader is the reference: it must not overflow either.
            const wxImage whole = png_read_region(plain, wxRect(0, 0, 37, 23), 17);
            ASSERT_TRUE(whole.IsOk());
            EXPECT_EQ(At(whole, 0, 0), (Rgb{255, 255, 255}));
            EXPECT_EQ(whole.GetAlpha(0, 0), 255);
        }
    }
    const wxString interlaced = m_dir + "/interlaced_ramp.png";
    EXPECT_EQ(At(LoadPictureRegion(interlaced, wxRect(5, 4, 20, 11)), 0, 0), At(ramp, 5, 4));
    EXPECT_EQ(LoadPictureStretched(interlaced, wxSize(12, 7)).GetSize(), wxSize(12, 7));
}

// A part of a picture that is read whole to get there (a progressive JPEG)
// and that is more than the kept pictures hold would be decoded again for
// every page: it is refused before anything is decoded, and said once. A
// part of it that can be kept is decoded.
TEST_F(PrintCompose, DearPicturePartsTooLargeToKeepAreRefusedOnce)
{
    jpegtest::EncodeOptions progressive;
    progressive.progressive = true;
    Bytes jpeg = jpegtest::EncodeJpeg(jpegtest::Solid(16, 16, 0, 0, 255), 16, 16, progressive);
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC2) {
            jpeg[i + 5] = 0x18;  // 6200 high
            jpeg[i + 6] = 0x38;
            jpeg[i + 7] = 0x18;  // 6200 wide
            jpeg[i + 8] = 0x38;
            break;
        }
    const wxString path = WriteFile("background.jpg", jpeg);
    ASSERT_EQ(ReadPictureHeader(path).size, wxSize(6200, 6200));

    const std::uint64_t decodes = jpeg_decode_count();
    const KeptPicture whole = KeptPictureRegion(path, wxRect(0, 0, 6200, 6200));
    EXPECT_FALSE(whole.image);
    EXPECT_TRUE(whole.refusedNow);
    EXPECT_EQ(jpeg_decode_count(), decodes) << "refused before decoding";
    EXPECT_FALSE(KeptPictureRegion(path, wxRect(0, 0, 6200, 6200)).refusedNow) << "said once";
    EXPECT_FALSE(KeptPictureStretched(path, wxSize(6000, 6000)).image);
    EXPECT_EQ(jpeg_decode_count(), decodes);

    // A part the kept pictures can hold is decoded (and found damaged here).
    KeptPictureRegion(path, wxRect(0, 0, 2480, 3508));
    EXPECT_EQ(jpeg_decode_count(), decodes + 1);
}

// ---- reading ahead ----

// The booth decodes the folder's pictures before the first guest: the first
// page then decodes only its photos, and a picture refused while reading
// ahead is said then, not again on the page.
TEST_F(PrintCompose, PicturesReadAheadLeaveThePageOnlyItsPhotos)
{
    WriteFile("background.jpg", jpegtest::EncodeJpeg(jpegtest::Solid(300, 200, 255, 0, 0), 300, 200));
    Decoration("footer.jpg", 40, 10, kBlue);
    wxImage overlay = Solid(200, 100, kGreen);
    overlay.InitAlpha();
    std::memset(overlay.GetAlpha(), 0, 200 * 100);
    overlay.SetAlpha(199, 0, 255);
    ASSERT_TRUE(overlay.SaveFile(m_dir + "/overlay.png", wxBITMAP_TYPE_PNG));
    // A header too dear to scale: a PNG header of 10000 x 12000.
    WriteFile("header.jpg", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                             0, 0, 0x27, 0x10, 0, 0, 0x2E, 0xE0, 8, 6, 0, 0, 0, 0, 0, 0, 0});
    PrintJobInput in = Input(200, 100);
    in.grid.m_numberOfPhotoboothImages = 2;
    in.grid.m_photoboothNumberOfRows = 1;
    in.photos = {Photo("a.jpg", 90, 60, 250, 250, 250), Photo("b.jpg", 90, 60, 250, 250, 250)};

    std::vector<wxString> notices;
    const std::uint64_t before = jpeg_decode_count();
    ReadAheadPagePictures(in, StopCheck(), &notices);
    EXPECT_EQ(jpeg_decode_count() - before, 1u) << "the background, no photo";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("header.jpg"), wxString::npos) << notices[0];

    const std::uint64_t loads = KeptPictureLoads();
    const std::uint64_t decodes = jpeg_decode_count();
    notices.clear();
    const auto page = ComposePrintPage(in, "x.jpg", 0, StopCheck(), nullptr, &notices);
    ASSERT_TRUE(page);
    EXPECT_EQ(KeptPictureLoads(), loads) << "nothing of the folder decoded again";
    EXPECT_EQ(jpeg_decode_count() - decodes, 2u) << "the two photos";
    EXPECT_TRUE(notices.empty()) << "the header was said when read ahead";
    EXPECT_GT(At(page->page, 150, 2).r, 240) << "the background";
    EXPECT_EQ(At(page->page, 100, 95), kBlue) << "the footer";
    EXPECT_EQ(At(page->page, 199, 0), kGreen) << "the page overlay";
}

// The stamp the booth reads ahead by: a picture that comes, changes (even
// to the same byte size) or goes gives another stamp; nothing else does.
TEST_F(PrintCompose, PagePicturesStampFollowsThePicturesOnly)
{
    const wxString path = m_dir + "/footer.jpg";
    auto setTime = [&path](int minutesAgo) {
        const wxDateTime when = wxDateTime::Now() - wxTimeSpan::Minutes(minutesAgo);
        ASSERT_TRUE(wxFileName(path).SetTimes(nullptr, &when, nullptr));
    };
    struct Row {
        const char* what;
        std::function<void()> change;
        bool differs;
    };
    const Row rows[] = {
        {"nothing there, nothing changed", [] {}, false},
        {"a footer comes", [&] { Decoration("footer.jpg", 40, 10, kBlue); setTime(10); }, true},
        {"left as it is", [] {}, false},
        {"another file of the folder", [&] { Decoration("ready.jpg", 40, 10, kRed); }, false},
        {"the same bytes, a new time", [&] { setTime(5); }, true},
        {"replaced by the same size", [&] { ASSERT_TRUE(Solid(40, 10, kBlue).SaveFile(path, wxBITMAP_TYPE_BMP)); setTime(3); }, true},
        {"goes", [&] { wxRemoveFile(path); }, true},
    };
    wxString stamp = PagePicturesStamp(m_dir);
    for (const Row& row : rows) {
        row.change();
        const wxString now = PagePicturesStamp(m_dir);
        EXPECT_EQ(now != stamp, row.differs) << row.what;
        stamp = now;
    }
}

// ---- the composed page ----

TEST_F(PrintCompose, FewerPhotosThanAskedForFillOnlyTheirOwnCells)
{
    PrintJobInput in = Input(200, 200);
    in.photos = {Photo("a.jpg", 100, 100, 255, 0, 0), Photo("b.jpg", 100, 100, 0, 0, 255)};
    const auto page = ComposePrintPage(in, "x.jpg", 0);
    ASSERT_TRUE(page->page.IsOk());
    EXPECT_EQ(page->page.GetWidth(), 200);
    const Rgb topLeft = At(page->page, 50, 50);
    const Rgb topRight = At(page->page, 150, 50);
    EXPECT_GT(topLeft.r, 200);
    EXPECT_LT(topLeft.b, 60);
    EXPECT_GT(topRight.b, 200);
    EXPECT_LT(topRight.r, 60);
    EXPECT_EQ(At(page->page, 50, 150), kWhite);
    EXPECT_EQ(At(page->page, 150, 150), kWhite);
}

TEST_F(PrintCompose, CustomBoxesBeyondTheListAndUnreadablePhotosStayEmpty)
{
    PrintJobInput in = Input(200, 100);
    in.customLayout = true;
    in.photos = {Photo("a.jpg", 150, 100, 0, 255, 0), m_dir + "/missing.jpg"};
    in.slots[0] = {1, wxRect(0, 0, 60, 40), 0};
    in.slots[1] = {2, wxRect(70, 0, 60, 40), 0};   // unreadable
    in.slots[2] = {3, wxRect(140, 0, 60, 40), 0};  // beyond the list
    const auto page = ComposePrintPage(in, "x.jpg", 0);
    EXPECT_GT(At(page->page, 30, 20).g, 200);
    EXPECT_LT(At(page->page, 30, 20).r, 60);
    EXPECT_EQ(At(page->page, 100, 20), kWhite);
    EXPECT_EQ(At(page->page, 170, 20), kWhite);
}

// A photo that came from the camera damaged: a baseline JPEG of 160 x 120,
// red above and blue below, cut short a third into its picture data; its
// header made to declare 60000 x 60000 pixels; bytes of no picture at all.
Bytes RedOverBlue()
{
    Bytes pixels = jpegtest::Solid(160, 120, 255, 0, 0);
    for (std::size_t i = pixels.size() / 2; i < pixels.size(); i += 3) {
        pixels[i] = 0;
        pixels[i + 2] = 255;
    }
    return jpegtest::EncodeJpeg(pixels, 160, 120);
}

Bytes CutInItsScan(const Bytes& jpeg)
{
    std::size_t scan = 0;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA)
            scan = i;
    return Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(scan + (jpeg.size() - scan) / 3));
}

Bytes Declaring60000Square(Bytes jpeg)
{
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = 0xEA;  // 60000 high
            jpeg[i + 6] = 0x60;
            jpeg[i + 7] = 0xEA;  // 60000 wide
            jpeg[i + 8] = 0x60;
            break;
        }
    return jpeg;
}

bool Greyish(const Rgb& c)
{
    return std::abs(c.r - 128) < 24 && std::abs(c.g - 128) < 24 && std::abs(c.b - 128) < 24;
}

// A damaged photo is kept as the camera sent it; on the page a photo cut short
// shows the rows its file holds (the rest as the decoder fills it, as the main
// window shows such a picture), one that gives no picture leaves its box
// white, and the operator is told in one notice which photos are not whole on
// the page and why, oldest first.
TEST_F(PrintCompose, PhotosNotWholeOnThePageAreDrawnAsFarAsTheyGoAndSaid)
{
    const Bytes whole = RedOverBlue();
    struct Row {
        const char* name;
        Bytes bytes;
        // The box's top and bottom rows.
        std::function<bool(const Rgb&)> top, bottom;
        // In the notice, besides the photo's number and path; none for a
        // whole photo, which is not named.
        std::vector<std::string> words;
    };
    const auto red = [](const Rgb& c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    const auto blue = [](const Rgb& c) { return c.b > 200 && c.r < 60 && c.g < 60; };
    const auto white = [](const Rgb& c) { return c == kWhite; };
    const Row rows[] = {
        {"cut short in its scan", CutInItsScan(whole), red, Greyish, {"cut short", "Premature end of JPEG file"}},
        {"header of 60000 x 60000", Declaring60000Square(whole), white, white, {"not on the page", "60000 x 60000"}},
        {"no picture at all", Bytes(3000, 'x'), white, white, {"not on the page", "not a JPEG image"}},
        {"whole", whole, red, blue, {}},
    };
    PrintJobInput in = Input(400, 100);
    in.customLayout = true;
    in.grid.m_numberOfPhotoboothImages = 4;
    for (int i = 0; i < 4; ++i) {
        in.photos.push_back(WriteFile(wxString::Format("%d.jpg", i + 1), rows[i].bytes));
        in.slots[i] = {i + 1, wxRect(i * 100, 0, 80, 60), 0};
    }
    std::vector<wxString> notices;
    const auto page = ComposePrintPage(in, "x.jpg", 0, StopCheck(), nullptr, &notices);
    ASSERT_TRUE(page);
    ASSERT_EQ(notices.size(), 1u);
    const std::string notice = notices[0].ToStdString();
    std::size_t last = 0;
    for (int i = 0; i < 4; ++i) {
        const Row& row = rows[i];
        EXPECT_TRUE(row.top(At(page->page, i * 100 + 40, 1))) << row.name << ": " << At(page->page, i * 100 + 40, 1);
        EXPECT_TRUE(row.bottom(At(page->page, i * 100 + 40, 58)))
            << row.name << ": " << At(page->page, i * 100 + 40, 58);
        const std::string path = in.photos[i].ToStdString();
        const std::string photo = "Photo " + std::to_string(i + 1) + " ";
        if (row.words.empty()) {
            EXPECT_EQ(notice.find(path), std::string::npos) << row.name << ": " << notice;
            EXPECT_EQ(notice.find(photo), std::string::npos) << row.name << ": " << notice;
            continue;
        }
        const std::size_t at = notice.find(photo);
        ASSERT_NE(at, std::string::npos) << row.name << ": " << notice;
        EXPECT_GE(at, last) << row.name << " comes after the photos before it: " << notice;
        last = at;
        for (const std::string& word : row.words)
            EXPECT_NE(notice.find(word, at), std::string::npos) << row.name << ": " << word << " in " << notice;
        EXPECT_NE(notice.find(path, at), std::string::npos) << row.name << ": " << notice;
    }
    // Each damaged file is as the camera sent it.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<std::size_t>(wxFileName::GetSize(in.photos[i]).GetValue()), rows[i].bytes.size())
            << rows[i].name;
}

// The photo overlay cut short is left off the photos and said once, as a
// refused picture is, also when the only photo is cut short (and still
// drawn); the photo is said on every page it is on, after the overlay.
TEST_F(PrintCompose, ACutPhotoOverlayIsSaidOnceBesideACutPhoto)
{
    wxImage overlay = Solid(160, 120, kGreen);
    overlay.InitAlpha();
    std::memset(overlay.GetAlpha(), 255, 160 * 120);
    ASSERT_TRUE(overlay.SaveFile(m_dir + "/whole.png", wxBITMAP_TYPE_PNG));
    wxFFile whole(m_dir + "/whole.png", "rb");
    Bytes png(static_cast<std::size_t>(whole.Length()));
    ASSERT_EQ(whole.Read(png.data(), png.size()), png.size());
    png.resize(png.size() / 2);
    const wxString overlayPath = WriteFile("image_overlay.png", png);
    PrintJobInput in = Input(200, 100);
    in.customLayout = true;
    in.grid.m_numberOfPhotoboothImages = 1;
    in.photos = {WriteFile("cut.jpg", CutInItsScan(RedOverBlue()))};
    in.slots[0] = {1, wxRect(0, 0, 80, 60), 0};
    for (int pageNumber = 1; pageNumber <= 2; ++pageNumber) {
        std::vector<wxString> notices;
        const auto page = ComposePrintPage(in, "x.jpg", 0, StopCheck(), nullptr, &notices);
        ASSERT_TRUE(page);
        const Rgb top = At(page->page, 40, 1);
        EXPECT_TRUE(top.r > 200 && top.g < 60 && top.b < 60) << "page " << pageNumber << ", no overlay: " << top;
        ASSERT_EQ(notices.size(), pageNumber == 1 ? 2u : 1u) << "page " << pageNumber;
        if (pageNumber == 1) {
            EXPECT_EQ(notices[0], PictureRefusedMessage(overlayPath, PictureRefusal::Damaged));
        }
        EXPECT_TRUE(notices.back().StartsWith("Photo 1 ")) << notices.back();
        EXPECT_NE(notices.back().find(in.photos[0]), wxString::npos) << notices.back();
    }
}

// A keyed copy that cannot be saved is said in one notice of the page, with
// its reason; a photo keyed twice (two boxes) is said once; the page is made.
TEST_F(PrintCompose, AKeyedCopyThatCannotBeSavedIsSaidOnceWithItsReason)
{
    PrintJobInput in = Input(200, 100);
    in.customLayout = true;
    in.grid.m_numberOfPhotoboothImages = 1;
    in.photos = {Photo("a.jpg", 150, 100, 0, 255, 0)};
    in.slots[0] = {1, wxRect(0, 0, 60, 40), 0};
    in.slots[1] = {1, wxRect(70, 0, 120, 80), 0};
    in.greenscreen.m_greenScreenEnable = true;
    in.greenscreen.m_photoboothSaveGreenscreenedImage = true;
    const wxString downloads = ExpandFolder(DownloadDirectory(in.host, 0));
    ASSERT_TRUE(wxFileName::Mkdir(downloads, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    // A file where the copies' folder would be.
    ASSERT_TRUE(wxFFile(downloads + "greenscreen", "wb").Close());
    std::vector<wxString> notices;
    const auto page = ComposePrintPage(in, "x.jpg", 0, StopCheck(), nullptr, &notices);
    ASSERT_TRUE(page);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ("Error writing file: " + downloads + "greenscreen/a.jpg (Not a directory)", notices[0]);
}

// One photo in two boxes of different sizes is decoded twice at the same
// time, each decoding thread opening the same photo and laying the same photo
// overlay over it; both boxes show it. (Under ThreadSanitizer this is where
// threads sharing one path would be caught.)
TEST_F(PrintCompose, APhotoInTwoBoxesIsDecodedForBothAtOnce)
{
    wxImage overlay = Solid(30, 20, kRed);
    overlay.InitAlpha();
    std::memset(overlay.GetAlpha(), 0, 30 * 20);
    ASSERT_TRUE(overlay.SaveFile(m_dir + "/image_overlay.png", wxBITMAP_TYPE_PNG));
    PrintJobInput in = Input(200, 100);
    in.customLayout = true;
    in.photos = {Photo("a.jpg", 150, 100, 0, 255, 0)};
    in.slots[0] = {1, wxRect(0, 0, 60, 40), 0};
    in.slots[1] = {1, wxRect(70, 0, 120, 80), 0};
    const auto page = ComposePrintPage(in, "x.jpg", 0);
    ASSERT_TRUE(page);
    for (const wxPoint& at : {wxPoint(30, 20), wxPoint(130, 40)}) {
        EXPECT_GT(At(page->page, at.x, at.y).g, 200) << at.x;
        EXPECT_LT(At(page->page, at.x, at.y).r, 60) << at.x;
    }
}

TEST_F(PrintCompose, CaptionsAreListedWithTagsReplacedAndOffsetsInPagePixels)
{
    PrintJobInput in = Input(2480, 3508);
    in.page.widthMM = 209;  // 11 whole pixels a millimetre
    in.page.heightMM = 297;
    in.addCaptions = true;
    in.captions[0].enable = true;
    in.captions[0].text = "Party {filename} %Y";
    in.captions[0].leftMM = 10;
    in.captions[0].topMM = 10;
    in.captions[0].angle = 90;
    in.captions[0].centre = true;
    in.captions[1].enable = false;
    in.captions[1].text = "off";
    const auto page = ComposePrintPage(in, "20261212_101500.jpg", 0);
    ASSERT_EQ(page->captions.size(), 1u);
    // Without a camera only "{filename}" is known; camera tags stay as typed.
    EXPECT_EQ(page->captions[0].text, "Party 20261212_101500.jpg %Y");
    EXPECT_EQ(page->captions[0].x, 110);
    EXPECT_EQ(page->captions[0].y, 110);
    EXPECT_EQ(page->captions[0].angle, 90);
    EXPECT_TRUE(page->captions[0].centre);

    in.addCaptions = false;
    EXPECT_TRUE(ComposePrintPage(in, "x.jpg", 0)->captions.empty());
}

// The data folder (where pages wait and names are taken) set to a folder of
// a test's own while it lives.
struct OwnDataFolder {
    explicit OwnDataFolder(const wxString& path) : had(wxGetEnv("XDG_DATA_HOME", &old))
    {
        wxSetEnv("XDG_DATA_HOME", path);
    }
    ~OwnDataFolder()
    {
        if (had)
            wxSetEnv("XDG_DATA_HOME", old);
        else
            wxUnsetEnv("XDG_DATA_HOME");
    }
    wxString old;
    bool had;
};

// Pages of the same second take numbered names, each taken once; a copy's
// name passes over a file its folder holds, and one already numbered counts
// on from its number.
TEST_F(PrintCompose, PagesOfTheSameSecondTakeNumberedNames)
{
    const OwnDataFolder data(m_dir + "/data");
    const wxString folder = m_dir + "/";
    wxFFile(folder + "20260101_130000.jpg", "wb").Close();
    struct Row {
        const char* name;
        bool copy;
        const char* taken;
    };
    const Row rows[] = {
        {"20260101_120000.jpg", false, "20260101_120000.jpg"},
        {"20260101_120000.jpg", true, "20260101_120000_1.jpg"},
        {"20260101_120000.jpg", false, "20260101_120000_2.jpg"},
        // A file on disk from an earlier run is passed over for a copy.
        {"20260101_130000.jpg", true, "20260101_130000_1.jpg"},
        {"20260101_120000_1.jpg", true, "20260101_120000_3.jpg"},
        {"Calvexa test page 20260101_120000", false, "Calvexa test page 20260101_120000"},
        {"Calvexa test page 20260101_120000", false, "Calvexa test page 20260101_120000_1"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TakePageName(row.name, row.copy ? folder : wxString()), row.taken)
            << row.name << (row.copy ? " (a copy)" : "");
    EXPECT_TRUE(wxFileExists(PageNamesFolder() + "20260101_120000_3.jpg"));
    EXPECT_FALSE(wxFileExists(PageNamesFolder() + "20260101_130000.jpg"));

    // A booth of another home that downloads into the same folder passes
    // over the names taken there, and gives back in its own home's folder a
    // name it took there first.
    SharePageNamesIn(m_dir + "/downloads");
    EXPECT_EQ(TakePageName("20260101_150000.jpg"), "20260101_150000.jpg");
    {
        const OwnDataFolder otherHome(m_dir + "/other-home");
        EXPECT_EQ(TakePageName("20260101_150000.jpg"), "20260101_150000_1.jpg");
        EXPECT_FALSE(wxFileExists(PageNamesFolder() + "20260101_150000.jpg"));
        EXPECT_TRUE(wxFileExists(PageNamesFolder() + "20260101_150000_1.jpg"));
    }
    EXPECT_TRUE(wxFileExists(SharedPageNamesFolder() + "20260101_150000_1.jpg"));
    SharePageNamesIn(wxString());

    // Where no names folder can be made, this run's own names still count.
    const wxString blocker = m_dir + "/not-a-folder";
    wxFFile(blocker, "wb").Close();
    const OwnDataFolder blocked(blocker);
    const wxString first = TakePageName("20260101_140000.jpg");
    EXPECT_TRUE(first.StartsWith("20260101_140000")) << first;
    EXPECT_NE(TakePageName("20260101_140000.jpg"), first);
}

TEST(PrintCopyStampTest, IsTheLocalTimeAsAFileName)
{
    const wxDateTime t(12, wxDateTime::Dec, 2026, 9, 5, 7);
    EXPECT_EQ(PrintCopyStamp(t.GetTicks()), "20261212_090507.jpg");
}

// ---- the job's steps ----

// A clock that moves only when the job sleeps.
struct FakeWorld {
    std::time_t clock = 1000;
    std::vector<unsigned> sleeps;
    int displayAnswers = 0;  // photoOnDisplay answers true this many times
    int ended = 0;
    PrintPageSlot slot;

    PrintJobEnv Env()
    {
        PrintJobEnv env;
        env.now = [this] { return clock; };
        env.sleep = [this](unsigned ms) {
            sleeps.push_back(ms);
            clock += ms >= 500 ? 1 : 0;
            return true;
        };
        env.photoOnDisplay = [this] { return displayAnswers-- > 0; };
        env.ended = [this] { ++ended; };
        env.slot = &slot;
        return env;
    }
};

// The GUI side: takes the page when it arrives.
std::thread HandOff(PrintPageSlot& slot, std::unique_ptr<PrintedPage>& taken)
{
    return std::thread([&slot, &taken] {
        PollUntil([&slot, &taken] { return (taken = slot.Take()) != nullptr; });
    });
}

TEST_F(PrintCompose, OutputNoneComposesNothingButWaitsTheMinimumTime)
{
    FakeWorld world;
    PrintJobInput in = Input(100, 100);
    in.output = OUTPUT_NONE;
    in.minProcessingSeconds = 3;
    std::atomic<bool> cancelled{false};
    RunPrintJob(in, world.Env(), cancelled);
    EXPECT_TRUE(world.slot.IsEmpty());
    EXPECT_EQ(world.ended, 1);
    // Started at 1000: the clock must pass 1003.
    EXPECT_EQ(world.clock, 1004);
    EXPECT_FALSE(wxDirExists(m_dir + "/downloads/prints"));
}

TEST_F(PrintCompose, MinimumTimeOfZeroStillWaitsForTheNextSecond)
{
    FakeWorld world;
    PrintJobInput in = Input(100, 100);
    in.output = OUTPUT_NONE;
    std::atomic<bool> cancelled{false};
    RunPrintJob(in, world.Env(), cancelled);
    EXPECT_EQ(world.clock, 1001);
}

TEST_F(PrintCompose, CopyOnlyHandsOverThePageWithItsCopyPathAfterThePhotoDisplay)
{
    FakeWorld world;
    world.displayAnswers = 3;
    PrintJobInput in = Input(100, 100);
    in.output = OUTPUT_JPEG_ONLY;
    in.waitForPhotoDisplay = true;
    std::unique_ptr<PrintedPage> taken;
    std::thread gui = HandOff(world.slot, taken);
    std::atomic<bool> cancelled{false};
    RunPrintJob(in, world.Env(), cancelled);
    gui.join();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->copyPath, m_dir + "/downloads/prints/" + PrintCopyStamp(1000));
    EXPECT_TRUE(wxDirExists(m_dir + "/downloads/prints"));
    EXPECT_EQ(std::count(world.sleeps.begin(), world.sleeps.end(), 250u), 3);
    EXPECT_EQ(world.ended, 1);

    // Print only: no copy, no folder asked for.
    in.output = OUTPUT_PRINT_ONLY;
    in.waitForPhotoDisplay = false;
    taken.reset();
    gui = HandOff(world.slot, taken);
    RunPrintJob(in, world.Env(), cancelled);
    gui.join();
    ASSERT_TRUE(taken);
    EXPECT_TRUE(taken->copyPath.empty());
}

TEST_F(PrintCompose, SecondJobWaitsForTheSlotAndBothFilesDiffer)
{
    PrintJobInput in = Input(100, 100);
    in.output = OUTPUT_PRINT_AND_SAVE_JPEG;
    in.photos = {Photo("a.jpg", 60, 40, 200, 10, 10)};
    PrintJobs jobs;
    std::atomic<int> ended{0};
    auto env = [&] {
        PrintJobEnv e;
        e.now = [] { return std::time(nullptr); };
        e.photoOnDisplay = [] { return false; };
        e.ended = [&ended] { ++ended; };
        e.slot = &g_photoboothPrintSlot;
        return e;
    };
    jobs.Start(in, env());
    jobs.Start(in, env());
    std::vector<wxString> copies;
    PollUntil([&copies] {
        if (auto page = g_photoboothPrintSlot.Take()) {
            EXPECT_TRUE(page->page.IsOk());
            copies.push_back(page->copyPath);
        }
        return copies.size() >= 2;
    });
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0], copies[1]);
    // Each job waits out its minimum second, then ends.
    PollUntil([&ended] { return ended >= 2; });
    EXPECT_EQ(ended.load(), 2);
    EXPECT_TRUE(jobs.CancelAndJoin(1000));
}

// Two copies of the program on one home, two booths writing into one
// download folder, lay out a page each in the same second, round after
// round, each taking its page's name before either writes its page. Every
// page has a name of its own, which is its copy's name and its job's title,
// and no copy replaces another's; a "Print only" page's name and a layout
// test page's title are their own too. A page whose run ended between its
// name and its write leaves nothing that a start tells or that lies in
// prints/.
TEST_F(PrintCompose, TwoRunsOnOneHomeNeverShareAPagesName)
{
    const OwnDataFolder data(m_dir + "/data");
    constexpr int kRounds = 20;
    const std::time_t second = wxDateTime(13, wxDateTime::Dec, 2026, 4, 57, 27).GetTicks();
    PrintJobInput base = Input(60, 40);
    base.photos = {Photo("a.jpg", 60, 40, 200, 10, 10)};
    const wxString prints = m_dir + "/downloads/prints/";
    // Takes the page's name as a booth does (laid out at `now`), then writes
    // the page once `barrier` lets it, as its page writer does, and lets the
    // print server take it: its title and where its copy is.
    const auto boothPage = [&base](int output, std::time_t now, const std::function<void()>& barrier,
                                   std::unique_ptr<PrintedPage>& taken) {
        FakeWorld world;
        world.clock = now;
        PrintJobInput in = base;
        in.output = output;
        std::thread gui = HandOff(world.slot, taken);
        std::atomic<bool> cancelled{false};
        RunPrintJob(in, world.Env(), cancelled);
        gui.join();
        barrier();
        if (!taken)
            return wxString();
        const PageOnDisk on = WritePageToWait(taken->page, taken->copyPath, taken->fileName, nullptr, nullptr);
        PageTakenByPrintServer(on);
        return taken->fileName + "\t" + (taken->copyPath.empty() ? wxString() : on.path);
    };
    struct Row {
        const char* what;
        std::function<wxString(int round, const std::function<void()>& barrier)> page;
    };
    const Row rows[] = {
        {"Print and save",
         [&](int round, const std::function<void()>& barrier) {
             std::unique_ptr<PrintedPage> taken;
             return boothPage(OUTPUT_PRINT_AND_SAVE_JPEG, second + round, barrier, taken);
         }},
        {"Print only",
         [&](int round, const std::function<void()>& barrier) {
             std::unique_ptr<PrintedPage> taken;
             return boothPage(OUTPUT_PRINT_ONLY, second + round, barrier, taken);
         }},
        {"a layout test page",
         [](int /*round*/, const std::function<void()>& barrier) {
             barrier();
             return PrintJobTitle("Calvexa test page") + "\t";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each run says when it has taken its name and waits to be let on.
        int taken[2][2];
        int go[2][2];
        pid_t runs[2];
        for (int run = 0; run < 2; ++run) {
            ASSERT_EQ(::pipe(taken[run]), 0);
            ASSERT_EQ(::pipe(go[run]), 0);
            runs[run] = fork();
            ASSERT_GE(runs[run], 0);
            if (runs[run] == 0) {
                const auto barrier = [&] {
                    char byte = 1;
                    if (::write(taken[run][1], &byte, 1) != 1 || ::read(go[run][0], &byte, 1) != 1)
                        _exit(2);
                };
                wxFFile said(m_dir + wxString::Format("/run%d.txt", run), "w");
                for (int round = 0; round < kRounds; ++round) {
                    const wxString line = row.page(round, barrier);
                    if (line.empty())
                        _exit(3);
                    said.Write(line + "\n");
                }
                said.Close();
                _exit(0);
            }
        }
        for (int round = 0; round < kRounds; ++round) {
            char byte = 0;
            for (int run = 0; run < 2; ++run)
                ASSERT_EQ(::read(taken[run][0], &byte, 1), 1) << "round " << round;
            for (int run = 0; run < 2; ++run)
                ASSERT_EQ(::write(go[run][1], &byte, 1), 1) << "round " << round;
        }
        std::set<wxString> titles;
        std::set<wxString> copies;
        for (int run = 0; run < 2; ++run) {
            int status = 0;
            ASSERT_EQ(waitpid(runs[run], &status, 0), runs[run]);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            for (int end = 0; end < 2; ++end) {
                ::close(taken[run][end]);
                ::close(go[run][end]);
            }
            wxString text;
            ASSERT_TRUE(wxFFile(m_dir + wxString::Format("/run%d.txt", run)).ReadAll(&text));
            for (const wxString& line : wxSplit(text.BeforeLast('\n'), '\n', '\0')) {
                const wxString title = line.BeforeFirst('\t');
                const wxString copy = line.AfterFirst('\t');
                EXPECT_TRUE(titles.insert(title).second) << "two pages titled " << title;
                if (copy.empty())
                    continue;
                EXPECT_TRUE(copies.insert(copy).second) << "two pages copied to " << copy;
                EXPECT_EQ(copy, prints + title);
            }
        }
        EXPECT_EQ(titles.size(), 2u * kRounds);
    }
    wxArrayString files;
    wxDir::GetAllFiles(prints, &files);
    EXPECT_EQ(files.size(), 2u * kRounds) << "a copy replaced another";

    // A run that ends once its page has its name, before the page is on disk.
    const pid_t killed = fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        std::unique_ptr<PrintedPage> taken;
        boothPage(OUTPUT_PRINT_AND_SAVE_JPEG, second, [] { _exit(0); }, taken);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    files.clear();
    wxDir::GetAllFiles(prints, &files);
    EXPECT_EQ(files.size(), 2u * kRounds);
    testing::internal::CaptureStderr();
    const LeftoversSaid said = RecoverPrintCopiesAtStart(base.host, std::time(nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(said.Empty());
}

TEST_F(PrintCompose, CancelEndsAJobWhosePageIsNeverTaken)
{
    PrintJobInput in = Input(100, 100);
    PrintJobs jobs;
    std::atomic<int> ended{0};
    PrintPageSlot slot;
    PrintJobEnv env;
    env.now = [] { return std::time(nullptr); };
    env.photoOnDisplay = [] { return false; };
    env.ended = [&ended] { ++ended; };
    env.slot = &slot;
    jobs.Start(in, env);
    PollUntil([&slot] { return !slot.IsEmpty(); });
    EXPECT_FALSE(slot.IsEmpty());
    EXPECT_EQ(jobs.Running(), 1);
    // A job that waited for its page to be taken would never end.
    EXPECT_TRUE(jobs.CancelAndJoin(std::chrono::milliseconds(kStateWaitBound).count()));
    EXPECT_EQ(ended.load(), 1);
    EXPECT_EQ(jobs.Running(), 0);
}

// A page that cannot be made (a paper far beyond any booth's) ends the job
// with a word for the operator instead of writing through a missing image.
TEST_F(PrintCompose, APageTooLargeToMakeEndsTheJobWithAMessage)
{
    FakeWorld world;
    std::vector<wxString> failures;
    PrintJobEnv env = world.Env();
    env.failed = [&failures](const wxString& text) { failures.push_back(text); };
    PrintJobInput in = Input(kPageSideLimitPx, kPageSideLimitPx);
    in.output = OUTPUT_PRINT_AND_SAVE_JPEG;
    in.photos = {Photo("a.jpg", 60, 40, 200, 10, 10)};
    std::atomic<bool> cancelled{false};
    RunPrintJob(in, env, cancelled);
    EXPECT_TRUE(world.slot.IsEmpty());
    EXPECT_EQ(world.ended, 1);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].Find(wxString::Format("%d x %d", kPageSideLimitPx, kPageSideLimitPx)),
              wxNOT_FOUND)
        << failures[0];
    // The photo is still there.
    EXPECT_TRUE(wxFileExists(in.photos[0]));

    wxString error;
    EXPECT_FALSE(ComposePrintPage(in, "x.jpg", 1000, nullptr, &error));
    EXPECT_FALSE(error.empty());
}

// A cancel from another thread (the program ending) stops the composition
// within a band of rows, whatever step it is in: the decodes of the
// decorations and photos and the drawing all ask. The stop trips after a
// given number of questions; the test then sets the flag on its own thread.
TEST_F(PrintCompose, ACancelFromAnotherThreadEndsTheCompositionWithinABand)
{
    WriteFile("background.jpg", jpegtest::EncodeJpeg(jpegtest::PhotoLike(1200, 1600, 3), 1200, 1600));
    PrintJobInput in = Input(1200, 1600);
    in.grid.m_numberOfPhotoboothImages = 2;
    in.grid.m_photoboothNumberOfColumns = 1;
    in.photos = {Photo("a.jpg", 1200, 800, 10, 200, 10), Photo("b.jpg", 1200, 800, 10, 10, 200)};

    std::atomic<int> asked{0};
    const auto whole = ComposePrintPage(in, "x.jpg", 0, [&asked] {
        ++asked;
        return false;
    });
    ASSERT_TRUE(whole);
    const int questions = asked.load();
    ASSERT_GT(questions, 60) << "asked in bands, not only between steps";

    for (const int tripAt : {3, questions / 3, questions * 2 / 3}) {
        SCOPED_TRACE(tripAt);
        std::atomic<bool> cancelled{false};
        std::mutex mutex;
        std::condition_variable changed;
        bool tripped = false;
        std::atomic<int> count{0};
        std::atomic<int> afterCancel{0};
        const StopCheck stop = [&] {
            if (++count == tripAt) {
                std::unique_lock<std::mutex> lock(mutex);
                tripped = true;
                changed.notify_all();
                changed.wait(lock, [&] { return cancelled.load(); });
            }
            if (cancelled)
                ++afterCancel;
            return cancelled.load();
        };
        std::unique_ptr<PrintedPage> page;
        std::thread composer([&] { page = ComposePrintPage(in, "x.jpg", 0, stop); });
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return tripped; });
            cancelled = true;
            changed.notify_all();
        }
        composer.join();
        EXPECT_FALSE(page);
        // The question that saw the cancel, then no more than a few from
        // each thread that was decoding at the time (each ends its band and
        // its steps ask once more on the way out).
        EXPECT_LE(afterCancel.load(), 8);
        EXPECT_LE(count.load(), tripAt + 8) << "of " << questions;
    }
}

// A cancel (the program ending) stops the composition at its next step.
TEST_F(PrintCompose, ACancelledCompositionMakesNoPage)
{
    PrintJobInput in = Input(200, 100);
    in.photos = {Photo("a.jpg", 60, 40, 200, 10, 10)};
    std::atomic<bool> cancelled{true};
    wxString error = "old";
    EXPECT_FALSE(ComposePrintPage(in, "x.jpg", 1000, &cancelled, &error));
    EXPECT_TRUE(error.empty());
    cancelled = false;
    EXPECT_TRUE(ComposePrintPage(in, "x.jpg", 1000, &cancelled, &error));
}

} // namespace

