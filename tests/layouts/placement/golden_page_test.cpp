// Whole pages from real JPEG files: sizes read from the headers, photos decoded
// as the placements ask and drawn; probed where each photo must show.
#include "layouts/layout_test_pages.h"
#include "layouts/photo_header.h"
#include "layouts/photo_placement.h"
#include "layouts/placement_render.h"
#include "layouts/preset_layouts_geometry.h"

#include "imaging/jpeg_decode.h"
#include "jpeg_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace {

// One pixel colour as three 0 to 255 channels.
struct Rgb
{
    unsigned char r, g, b;
};

// Four distinct colours for photos 0 to 3, so a probe tells which photo covers a point.
const Rgb kColours[4] = {{220, 30, 30}, {30, 200, 40}, {40, 60, 210}, {230, 210, 30}};

// A folder of photo files that goes away with the test.
class PhotoFolder : public ::testing::Test
{
protected:
    // The folder name carries the process id, so test processes running at the same time do not
    // share files.
    void SetUp() override
    {
        m_dir = wxFileName::GetTempDir() + "/calvexa_layouts_"
                + wxString::Format("%lu", wxGetProcessId());
        wxFileName::Mkdir(m_dir, 0700, wxPATH_MKDIR_FULL);
    }
    // Removes the folder along with every file the test wrote into it.
    void TearDown() override { wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE); }

    // Writes raw bytes into the folder and returns the full path; the name is taken as UTF-8.
    wxString Write(const std::string& name, const jpegtest::Bytes& bytes)
    {
        const wxString path = m_dir + "/" + wxString::FromUTF8(name);
        wxFFile file(path, "wb");
        file.Write(bytes.data(), bytes.size());
        return path;
    }

    // Four solid photos of the given size, the page's photos 0..3.
    std::vector<wxString> SolidPhotos(int w, int h)
    {
        std::vector<wxString> paths;
        // Photo i is written as photo<i>.jpg in kColours[i], so a placement's photo index picks
        // both the file and the colour to expect.
        for (int i = 0; i < 4; ++i) {
            const Rgb& c = kColours[i];
            const jpegtest::Bytes jpeg =
                jpegtest::EncodeJpeg(jpegtest::Solid(w, h, c.r, c.g, c.b), w, h);
            paths.push_back(Write("photo" + std::to_string(i) + ".jpg", jpeg));
        }
        return paths;
    }

    wxString m_dir;
};

// Decodes and draws every placement as the page composition does.
void Compose(wxImage& page, const std::vector<PhotoPlacement>& placements,
             const std::vector<wxString>& paths)
{
    // Each placement is decoded at its own decodeSize and decodeRotation, just as the layout
    // asked, and a photo that fails to decode fails the test here.
    DrawPlacements(page, placements, [&](const PhotoPlacement& p) {
        const wxImage photo = GetBitmapFromJpeg(paths[p.photo], p.decodeSize.x, p.decodeSize.y,
                                                p.decodeRotation, false, 0);
        EXPECT_TRUE(photo.IsOk());
        return photo;
    });
}

::testing::AssertionResult Near(const wxImage& page, int x, int y, const Rgb& want)
{
    // Compares one page pixel with a colour within 8 per channel, which leaves room for JPEG loss
    // on a solid photo; the failure message gives the pixel actually found.
    const int r = page.GetRed(x, y);
    const int g = page.GetGreen(x, y);
    const int b = page.GetBlue(x, y);
    if (std::abs(r - want.r) <= 8 && std::abs(g - want.g) <= 8 && std::abs(b - want.b) <= 8)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << x << ", " << y << ": " << r << "," << g << ","
                                         << b << " instead of " << int(want.r) << ","
                                         << int(want.g) << "," << int(want.b);
}

const Rgb kWhite = {255, 255, 255};

TEST_F(PhotoFolder, GridPageOfFourPhotos)
{
    // Sizes come from the file headers, not from the values used to encode, so the header reader
    // is part of what is checked.
    const std::vector<wxString> paths = SolidPhotos(600, 400);
    std::vector<wxSize> sizes;
    for (const wxString& path : paths)
        sizes.push_back(JpegFileSize(path));
    ASSERT_EQ(sizes[0], wxSize(600, 400));

    GridLayoutSettings s; // 4 photos, 2 x 2, 1 mm
    PhotoArea area;
    area.width = 1200;
    area.height = 1800;
    // The 1200 and 102 are the page width in pixels and in millimetres, which together set the
    // border.
    const std::vector<PhotoPlacement> placements = GridLayout(s, area, 1200, 102, sizes);
    ASSERT_EQ(placements.size(), 4u);
    wxImage page = WhitePage(1200, 1800);
    Compose(page, placements, paths);

    // Cells 589 x 889; each photo fits at 589 x 392, centred in its 600 x 900 cell.
    const wxPoint centres[4] = {{300, 450}, {900, 450}, {300, 1350}, {900, 1350}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Near(page, centres[i].x, centres[i].y, kColours[i]));
        // The photo's edges, and the white bands above and below it.
        EXPECT_TRUE(Near(page, centres[i].x - 294, centres[i].y, kColours[i]));
        EXPECT_TRUE(Near(page, centres[i].x, centres[i].y - 195, kColours[i]));
        EXPECT_TRUE(Near(page, centres[i].x, centres[i].y - 197, kWhite));
        EXPECT_TRUE(Near(page, centres[i].x - 296, centres[i].y, kWhite));
    }
}

TEST_F(PhotoFolder, CropToFitFillsTheCells)
{
    const std::vector<wxString> paths = SolidPhotos(1500, 1000);
    std::vector<wxSize> sizes;
    for (const wxString& path : paths)
        sizes.push_back(JpegFileSize(path));
    GridLayoutSettings s;
    // Crop to fit with no border: each 1500 x 1000 photo is decoded to cover its 400 x 400 cell
    // and its centre is cut out.
    s.m_photoboothCropToFit = true;
    s.m_photoboothBorderInMM = 0;
    PhotoArea area;
    area.width = 800;
    area.height = 800;
    const std::vector<PhotoPlacement> placements = GridLayout(s, area, 800, 68, sizes);
    ASSERT_EQ(placements.size(), 4u);
    wxImage page = WhitePage(800, 800);
    Compose(page, placements, paths);
    // Square 400 x 400 cells, filled edge to edge.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int x = (i % 2) * 400;
        const int y = (i / 2) * 400;
        EXPECT_TRUE(Near(page, x + 200, y + 200, kColours[i]));
        // Probing the first and the last pixel of each cell checks that no white band is left at
        // any edge.
        EXPECT_TRUE(Near(page, x, y, kColours[i]));
        EXPECT_TRUE(Near(page, x + 399, y + 399, kColours[i]));
    }
}

TEST_F(PhotoFolder, PresetBoxesTurnedOnThePage)
{
    const std::vector<wxString> paths = SolidPhotos(1500, 1000);
    std::vector<wxSize> sizes;
    for (const wxString& path : paths)
        sizes.push_back(JpegFileSize(path));
    PresetLayoutsGeometry preset;
    PageGeometry paper;
    paper.widthPx = 1200;
    paper.heightPx = 1800;
    // Layout2x2 fills m_layoutSlots from the paper set by InitializeVariables; CustomLayout then
    // places the four photos in those boxes.
    preset.InitializeVariables(paper);
    preset.Layout2x2();
    const std::vector<PhotoPlacement> placements = CustomLayout(preset.m_layoutSlots, 4, sizes);
    ASSERT_EQ(placements.size(), 4u);
    wxImage page = WhitePage(1200, 1800);
    Compose(page, placements, paths);
    // Each box turned 2700 covers 525 x 787 exactly from its corner.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const wxRect& box = preset.m_layoutSlots[i].m_rect;
        const wxRect& target = placements[i].target;
        // A quarter-turned box swaps its sides on the page, so the target is box height wide and
        // box width tall from the box's own corner.
        EXPECT_EQ(target, wxRect(box.x, box.y, box.height, box.width));
        EXPECT_TRUE(Near(page, box.x + box.height / 2, box.y + box.width / 2, kColours[i]));
        EXPECT_TRUE(Near(page, box.x, box.y, kColours[i]));
        EXPECT_TRUE(Near(page, box.x + box.height - 1, box.y + box.width - 1, kColours[i]));
        // The pixels just past the right and left edges of the turned photo must stay white, so it
        // neither spills over nor falls short.
        EXPECT_TRUE(Near(page, box.x + box.height, box.y + box.width / 2, kWhite));
        EXPECT_TRUE(Near(page, box.x - 1, box.y + box.width / 2, kWhite));
    }
}

// DecodedPhotoSize must predict exactly the size GetBitmapFromJpeg returns for the same bounds and
// turn. The cases include bounds below and above the photo, turned bounds and a 2000 x 30 strip.
TEST_F(PhotoFolder, PredictedDecodeSizesMatchTheDecoder)
{
    struct Case
    {
        int w, h, maxW, maxH, rotation;
    };
    const Case cases[] = {
        {600, 400, 589, 889, 0},   {600, 400, 1333, 889, 0}, {1500, 1000, 600, 400, 0},
        {1500, 1000, 500, 333, 0}, {1500, 1000, 399, 600, 90}, {1001, 667, 123, 77, 0},
        {1001, 667, 77, 123, 90},  {333, 999, 100, 100, 270}, {640, 480, 640, 480, 0},
        {2000, 30, 100, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " in "
                     + std::to_string(c.maxW) + " x " + std::to_string(c.maxH) + " turned "
                     + std::to_string(c.rotation));
        const jpegtest::Bytes jpeg =
            jpegtest::EncodeJpeg(jpegtest::Solid(c.w, c.h, 90, 90, 90), c.w, c.h);
        // Every case overwrites the same file.
        const wxString path = Write("size.jpg", jpeg);
        const wxImage decoded = GetBitmapFromJpeg(path, c.maxW, c.maxH, c.rotation, false, 0);
        ASSERT_TRUE(decoded.IsOk());
        EXPECT_EQ(DecodedPhotoSize(JpegFileSize(path), wxSize(c.maxW, c.maxH), c.rotation),
                  decoded.GetSize());
    }
}

TEST_F(PhotoFolder, HeaderSizes)
{
    // Header sizes for good files, and 0 x 0 for every file that cannot be read as a JPEG.
    jpegtest::Bytes jpeg = jpegtest::EncodeJpeg(jpegtest::Solid(37, 21, 1, 2, 3), 37, 21);
    EXPECT_EQ(JpegFileSize(Write("small.jpg", jpeg)), wxSize(37, 21));
    EXPECT_EQ(JpegFileSize(m_dir + "/missing.jpg"), wxSize(0, 0));
    EXPECT_EQ(JpegFileSize(Write("text.jpg", jpegtest::Bytes{'h', 'e', 'l', 'l', 'o'})),
              wxSize(0, 0));
    EXPECT_EQ(JpegFileSize(Write("empty.jpg", jpegtest::Bytes{})), wxSize(0, 0));
    // Only the start of the file: the header is cut off.
    EXPECT_EQ(JpegFileSize(Write("cut.jpg", jpegtest::Bytes(jpeg.begin(), jpeg.begin() + 30))),
              wxSize(0, 0));
    // A header that declares more pixels than the decoder takes.
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = 0xEA; // height 60000
            jpeg[i + 6] = 0x60;
            jpeg[i + 7] = 0xEA; // width 60000
            jpeg[i + 8] = 0x60;
            break;
        }
    }
    EXPECT_EQ(JpegFileSize(Write("huge.jpg", jpeg)), wxSize(0, 0));
    // A file name beyond ASCII.
    EXPECT_EQ(JpegFileSize(Write("f\xc3\xb6to.jpg", jpegtest::EncodeJpeg(
                                     jpegtest::Solid(8, 9, 1, 2, 3), 8, 9))),
              wxSize(8, 9));
}

} // namespace
