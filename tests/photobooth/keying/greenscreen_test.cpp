// The photobooth's green-screen steps on pictures and files: keying against a
// background file, overlays, supplied pictures with hostile headers, the photo
// effects of a print photo and its keyed copy, and photo loading.
#include "photobooth/greenscreen.h"
#include "photobooth/picture_files.h"

#include "imaging/jpeg_decode.h"
#include "jpeg_test_util.h"
#include "common/temp_folder.h"

#include <gtest/gtest.h>

#include <wx/colour.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

// gtest names a colour by its components.
void PrintTo(const wxColour& c, std::ostream* out)
{
    *out << c.GetAsString(wxC2S_CSS_SYNTAX);
}

namespace {

using jpegtest::Bytes;

// The keyed colour; the tests fill the background of a photo with it.
const wxColour kGreen(0, 200, 0);
// A colour far from green that stands for the subject, which keying must leave exactly as it is.
const wxColour kSkin(220, 170, 140);

wxImage Solid(int w, int h, const wxColour& c)
{
    // false skips clearing the pixels; the SetRGB below fills every one of them, so no
    // uninitialised data is ever read.
    wxImage image(w, h, false);
    image.SetRGB(wxRect(0, 0, w, h), c.Red(), c.Green(), c.Blue());
    return image;
}

// Alpha is not looked at; only the three colour channels are compared.
wxColour At(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

::testing::AssertionResult Near(const wxColour& got, const wxColour& want, int tolerance = 2)
{
    // Each channel may be off by the tolerance, which absorbs the rounding of stretching and of
    // JPEG coding.
    if (std::abs(got.Red() - want.Red()) <= tolerance &&
        std::abs(got.Green() - want.Green()) <= tolerance &&
        std::abs(got.Blue() - want.Blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    // The failure message names both colours, so a mismatch shows how far off it is.
    return ::testing::AssertionFailure() << "got " << got.GetAsString(wxC2S_CSS_SYNTAX)
                                         << ", want " << want.GetAsString(wxC2S_CSS_SYNTAX);
}

// A GIF of w x h red pixels behind a comment block. Its LZW stream sends a
// clear code before every pixel, so every code stays 3 bits wide.
Bytes RedGif(int w, int h)
{
    // Width and height go in as a low byte followed by a zero high byte, so w and h must stay
    // below 256.
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a', static_cast<unsigned char>(w), 0,
                 static_cast<unsigned char>(h), 0, 0x80, 0, 0, 255, 0, 0, 0, 0, 0,
                 0x21, 0xFE, 2, 'o', 'k', 0,
                 0x2C, 0, 0, 0, 0, static_cast<unsigned char>(w), 0,
                 static_cast<unsigned char>(h), 0, 0, 2};
    Bytes data;
    // bits holds the bits not yet written out, and count says how many of them are pending.
    unsigned bits = 0, count = 0;
    // Codes are packed least significant bit first, the order GIF uses, and each whole byte is
    // emitted as soon as it fills.
    auto put = [&](unsigned code) {
        bits |= code << count;
        count += 3;
        while (count >= 8) {
            data.push_back(static_cast<unsigned char>(bits));
            bits >>= 8;
            count -= 8;
        }
    };
    // Each pixel costs two 3-bit codes, the clear code 4 and then colour 0, so no code table ever
    // grows past 3-bit width.
    for (int i = 0; i < w * h; ++i) {
        put(4);
        put(0);
    }
    // Code 5, one above the clear code, ends the stream; any leftover bits are flushed in a final
    // partial byte.
    put(5);
    if (count > 0)
        data.push_back(static_cast<unsigned char>(bits));
    // All the data goes out as a single sub-block whose length is one byte. That keeps 6 x w x h +
    // 3 bits within 255 bytes, so w x h can be at most 339.
    gif.push_back(static_cast<unsigned char>(data.size()));
    gif.insert(gif.end(), data.begin(), data.end());
    // A zero-length block closes the image data, and the trailer byte after it ends the file.
    gif.push_back(0);
    gif.push_back(0x3B);
    return gif;
}

class Greenscreen : public ::testing::Test
{
protected:
    // Handlers are added once per suite and only if they are missing, so PhotoEffects, which
    // inherits this, does not register them twice.
    static void SetUpTestSuite()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
            wxImage::AddHandler(new wxJPEGHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
            wxImage::AddHandler(new wxGIFHandler);
    }

    // Each test gets a fresh folder, and keying is on by default; rows that need it off change a
    // copy of m_on.
    void SetUp() override
    {
        m_dir = MakeTempFolder("calvexa-keying");
        m_on.m_greenScreenEnable = true;
    }

    // The removal is recursive, so the FIFOs, subfolders and copies the tests make all go with the
    // folder.
    void TearDown() override { wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE); }

    // Writes raw bytes, for crafted or broken files that no image handler would produce.
    wxString Write(const wxString& name, const Bytes& bytes) const
    {
        const wxString path = m_dir + "/" + name;
        wxFFile file(path, "wb");
        // EXPECT rather than ASSERT, so the path still comes back and the failing test goes on to
        // report its own checks.
        EXPECT_TRUE(file.IsOpened()) << path;
        file.Write(bytes.data(), bytes.size());
        return path;
    }

    wxString Save(const wxString& name, const wxImage& image, wxBitmapType type) const
    {
        const wxString path = m_dir + "/" + name;
        EXPECT_TRUE(image.SaveFile(path, type)) << path;
        return path;
    }

    // Left half red, right half blue.
    static wxImage TwoHalves(int w, int h)
    {
        // The right half starts at w / 2 and spans w - w / 2 columns, so an odd width still leaves
        // no column unfilled.
        wxImage image = Solid(w, h, *wxRED);
        image.SetRGB(wxRect(w / 2, 0, w - w / 2, h), 0, 0, 255);
        return image;
    }

    wxString m_dir;
    GreenscreenParams m_on;
};

TEST_F(Greenscreen, BackdropTakesTheStretchedBackground)
{
    // A 20 x 10 background for a 40 x 40 photo: it must be stretched on both axes and by different
    // factors.
    const wxString background = Save("bg.png", TwoHalves(20, 10), wxBITMAP_TYPE_PNG);
    wxImage photo = Solid(40, 40, kGreen);
    photo.SetRGB(wxRect(18, 18, 4, 4), kSkin.Red(), kSkin.Green(), kSkin.Blue());
    // GreenscreenImage keys the photo in place, putting background pixels wherever the photo shows
    // the green.
    GreenscreenImage(photo, background, m_on);
    // The photo keeps its size; the background is fitted to it.
    ASSERT_EQ(photo.GetSize(), wxSize(40, 40));
    // Stretched across and down, not cut or centred: its halves reach the corners.
    EXPECT_TRUE(Near(At(photo, 0, 0), *wxRED));
    EXPECT_TRUE(Near(At(photo, 0, 39), *wxRED));
    EXPECT_TRUE(Near(At(photo, 39, 0), wxColour(0, 0, 255)));
    EXPECT_TRUE(Near(At(photo, 39, 39), wxColour(0, 0, 255)));
    EXPECT_EQ(At(photo, 19, 19), kSkin) << "the subject stays exactly";
}

TEST_F(Greenscreen, NothingChangesWithoutAUsableBackground)
{
    const wxString background = Save("bg.png", Solid(8, 8, *wxRED), wxBITMAP_TYPE_PNG);
    struct Row {
        const char* name;
        bool enable;
        wxString path;
    };
    const Row rows[] = {
        {"keying off", false, background},
        {"no path", true, ""},
        {"missing file", true, m_dir + "/missing.png"},
        {"not a picture", true, Write("text.png", Bytes(300, 'x'))},
    };
    // Every row starts from a fresh copy of the parameters and a fresh green photo, so one row
    // cannot leave state for the next.
    for (const Row& r : rows) {
        GreenscreenParams params = m_on;
        params.m_greenScreenEnable = r.enable;
        wxImage photo = Solid(8, 8, kGreen);
        GreenscreenImage(photo, r.path, params);
        EXPECT_EQ(At(photo, 4, 4), kGreen) << r.name;
    }
}

TEST_F(Greenscreen, CopiesOfThePhotoKeepTheirPixels)
{
    const wxImage original = Solid(8, 8, kGreen);
    // wxImage copies share their pixel data by reference counting, so this checks that KeyImage
    // writes to an unshared buffer and leaves the original green.
    wxImage keyed = original;
    KeyImage(keyed, Solid(8, 8, *wxRED), KeyRuleFromParams(m_on));
    EXPECT_EQ(At(keyed, 3, 3), *wxRED);
    EXPECT_EQ(At(original, 3, 3), kGreen);
}

TEST_F(Greenscreen, OverlayByItsTransparencyStretched)
{
    // Left half transparent, right half opaque white, over a 40 x 20 photo.
    wxImage overlay = Solid(10, 10, *wxWHITE);
    overlay.InitAlpha();
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            overlay.SetAlpha(x, y, x < 5 ? 0 : 255);
    // The 10 x 10 overlay is stretched over 40 x 20, so its transparent columns 0 to 4 fall on
    // photo columns 0 to 19.
    wxImage photo = Solid(40, 20, kSkin);
    AddOverlay(photo, overlay);
    ASSERT_EQ(photo.GetSize(), wxSize(40, 20));
    // A fully transparent overlay pixel leaves the photo pixel exact, not merely near.
    EXPECT_EQ(At(photo, 2, 10), kSkin);
    EXPECT_TRUE(Near(At(photo, 37, 10), *wxWHITE));

    wxImage hidden = Solid(40, 20, kSkin);
    // A 3 x 3 overlay without alpha is stretched over the whole photo and hides it completely.
    AddOverlay(hidden, Solid(3, 3, *wxBLUE));
    EXPECT_EQ(At(hidden, 20, 10), *wxBLUE) << "an overlay without transparency hides the photo";

    wxImage untouched = Solid(4, 4, kSkin);
    // An empty image counts as no overlay, and the photo is left unchanged.
    AddOverlay(untouched, wxImage());
    EXPECT_EQ(At(untouched, 1, 1), kSkin) << "no overlay loaded";
}

// Headers that declare pictures far beyond any real one; loading them would ask
// for gigabytes before reading a pixel.
TEST_F(Greenscreen, SuppliedPicturesWithAbsurdHeadersAreRefused)
{
    // Only the signature and the header chunk, with no pixel data behind them, so a load can only
    // go by the header.
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                 0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 2, 0, 0, 0, 0, 0, 0, 0};
    Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0, 0, 0,
                 0x21, 0xFE, 3, 'h', 'i', '!', 0,  // a comment before the image
                 0x2C, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 2, 0x44, 0x01, 0, 0x3B};
    // A 54-byte file: a header alone with no pixel data behind it.
    Bytes bmp(54, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[14] = 40;
    for (int i : {18, 22}) {  // 100000 x 100000
        bmp[i] = 0xA0;
        bmp[i + 1] = 0x86;
        bmp[i + 2] = 0x01;
    }
    bmp[26] = 1;
    bmp[28] = 24;
    // A baseline JPEG whose frame header says 65000 x 65000.
    Bytes jpeg = jpegtest::EncodeJpeg(jpegtest::Solid(16, 16, 0, 200, 0), 16, 16);
    // The scan starts past the start marker and stops at the first baseline frame header that has
    // 8 bytes after it.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            // Bytes 5 and 6 after the marker hold the height and bytes 7 and 8 the width, each
            // written big-endian with the same value.
            jpeg[i + 5] = jpeg[i + 7] = 0xFD;
            jpeg[i + 6] = jpeg[i + 8] = 0xE8;
            break;
        }
    struct Row {
        const char* name;
        wxString path;
        // What ReadPictureHeader reports even though loading is refused; 0 x 0 means no size could
        // be read.
        wxSize declared;  // what the header is read as
    };
    const Row rows[] = {
        {"png", Write("huge.png", png), wxSize(100000, 100000)},
        {"gif first image", Write("huge.gif", gif), wxSize(65535, 65535)},
        {"bmp", Write("huge.bmp", bmp), wxSize(100000, 100000)},
        // The JPEG header reader gives no size beyond the decoder's limit.
        {"jpeg", Write("huge.jpg", jpeg), wxSize(0, 0)},
        {"png cut in its header", Write("cut.png", Bytes(png.begin(), png.begin() + 20)),
         wxSize(0, 0)},
        {"gif without an image", Write("empty.gif", Bytes(gif.begin(), gif.begin() + 13)),
         wxSize(0, 0)},
        {"unknown format", Write("text.xpm", Bytes(100, 'x')), wxSize(0, 0)},
    };
    // Each file is checked three ways: by its header, by loading, and by keying a photo against
    // it, which must leave the photo green.
    for (const Row& r : rows) {
        EXPECT_EQ(ReadPictureHeader(r.path).size, r.declared) << r.name;
        EXPECT_FALSE(LoadPictureFile(r.path).IsOk()) << r.name;
        wxImage photo = Solid(8, 8, kGreen);
        GreenscreenImage(photo, r.path, m_on);
        EXPECT_EQ(At(photo, 4, 4), kGreen) << r.name;
    }
}

TEST_F(Greenscreen, SuppliedPicturesLoadByTheirContent)
{
    const wxImage red = Solid(6, 4, *wxRED);
    struct Row {
        const char* name;
        wxString path;
    };
    const Row rows[] = {
        {"png named .jpg", Save("png.jpg", red, wxBITMAP_TYPE_PNG)},
        {"jpeg", Write("photo.jpg", jpegtest::EncodeJpeg(jpegtest::Solid(6, 4, 255, 0, 0), 6, 4))},
        {"gif", Write("pic.gif", RedGif(6, 4))},
        {"bmp", Save("pic.bmp", red, wxBITMAP_TYPE_BMP)},
        {"name beyond ASCII", Save(wxString::FromUTF8("Hintergrund_grün_ß.png"), red,
                                   wxBITMAP_TYPE_PNG)},
    };
    // The size comes from the header before any decoding, then the decoded picture must match it.
    for (const Row& r : rows) {
        const PictureHeader header = ReadPictureHeader(r.path);
        EXPECT_EQ(header.size, wxSize(6, 4)) << r.name;
        const wxImage loaded = LoadPictureFile(r.path);
        ASSERT_TRUE(loaded.IsOk()) << r.name;
        EXPECT_EQ(loaded.GetSize(), wxSize(6, 4)) << r.name;
        // The tolerance of 8 allows for JPEG coding of the solid red.
        EXPECT_TRUE(Near(At(loaded, 2, 2), *wxRED, 8)) << r.name;
    }
}

// A background cut short would key the guest onto a grey field with a strip
// of picture: a picture that does not decode whole is not used at all.
TEST_F(Greenscreen, PicturesCutShortAreRefused)
{
    const Bytes jpeg = jpegtest::EncodeJpeg(jpegtest::PhotoLike(256, 256), 256, 256);
    Bytes pixels = jpegtest::PhotoLike(256, 256);
    // static_data true leaves the buffer owned by pixels, which outlives the temporary image
    // because the save runs within this statement.
    const wxString wholePng = Save("whole.png", wxImage(256, 256, pixels.data(), true), wxBITMAP_TYPE_PNG);
    Bytes png;
    {
        wxFFile file(wholePng, "rb");
        png.resize(static_cast<size_t>(file.Length()));
        ASSERT_EQ(file.Read(png.data(), png.size()), png.size());
    }
    // Two thirds of the file keeps the header intact while the pixel data runs out partway
    // through.
    const wxString cutJpeg = Write("cut.jpg", Bytes(jpeg.begin(), jpeg.begin() + jpeg.size() * 2 / 3));
    const wxString cutPng = Write("cut.png", Bytes(png.begin(), png.begin() + png.size() * 2 / 3));
    for (const wxString& path : {cutJpeg, cutPng}) {
        // The header alone still reads as a picture with a width, so the refusal has to come from
        // decoding.
        EXPECT_GT(ReadPictureHeader(path).size.x, 0) << path;
        EXPECT_FALSE(LoadPictureFile(path).IsOk()) << path;
        // Refused both at full size and when decoded for a box.
        EXPECT_FALSE(LoadPictureFile(path, wxSize(32, 32)).IsOk()) << path;
        wxImage photo = Solid(8, 8, kGreen);
        GreenscreenImage(photo, path, m_on);
        EXPECT_EQ(At(photo, 4, 4), kGreen) << path;
    }
    EXPECT_NE(PictureRefusedMessage(cutJpeg).Find(cutJpeg), wxNOT_FOUND);
    // The whole JPEG loads, so the refusal above comes from the cut and not from the picture
    // itself.
    EXPECT_TRUE(LoadPictureFile(Write("whole.jpg", jpeg)).IsOk());
}

// A picture far larger than it is drawn is decoded at a reduced scale that
// still covers its box; one that cannot be scaled while decoded is refused.
TEST_F(Greenscreen, PicturesForABoxAreDecodedAtTheSmallestScaleThatCoversIt)
{
    const wxString jpeg = Write("big.jpg", jpegtest::EncodeJpeg(jpegtest::Solid(800, 640, 0, 200, 0), 800, 640));
    struct Row {
        wxSize box;
        wxSize decoded;
    };
    const Row rows[] = {
        {wxSize(), wxSize(800, 640)},
        {wxSize(800, 640), wxSize(800, 640)},
        {wxSize(400, 320), wxSize(400, 320)},
        {wxSize(300, 200), wxSize(400, 320)},
        {wxSize(200, 300), wxSize(400, 320)},  // the height decides
        {wxSize(100, 80), wxSize(100, 80)},
        {wxSize(10, 10), wxSize(100, 80)},  // 1/8 at most
    };
    // The scale halves from 1/1 down to 1/8, and the smallest scale whose both sides still reach
    // the box is taken. For a 300 x 200 box, 1/4 gives 200 x 160, which is too narrow, so 1/2 is
    // used.
    for (const Row& row : rows) {
        const wxImage image = LoadPictureFile(jpeg, row.box);
        ASSERT_TRUE(image.IsOk()) << row.box.x;
        EXPECT_EQ(image.GetSize(), row.decoded) << row.box.x << "x" << row.box.y;
        EXPECT_TRUE(Near(At(image, 5, 5), kGreen, 8));
    }

    // A PNG is averaged in whole blocks while it is read, as far as it still
    // covers the box: each output pixel the mean of its block, the blocks at
    // the right and bottom edges holding what is left.
    wxImage ramp(801, 642, false);
    ramp.InitAlpha();
    for (int y = 0; y < 642; ++y)
        for (int x = 0; x < 801; ++x) {
            // Coordinate-based values let a block's mean be worked out by hand: red is x % 200,
            // green is y % 250, and blue stays 7.
            ramp.SetRGB(x, y, static_cast<unsigned char>(x % 200), static_cast<unsigned char>(y % 250), 7);
            // Alpha alternates between 55 on even columns and 255 on odd ones, so a block two
            // columns wide averages to 155.
            ramp.SetAlpha(x, y, static_cast<unsigned char>(x % 2 ? 255 : 55));
        }
    const wxString rampPng = Save("ramp.png", ramp, wxBITMAP_TYPE_PNG);
    const struct {
        wxSize box;
        wxSize decoded;
    } pngRows[] = {
        {wxSize(801, 642), wxSize(801, 642)},
        {wxSize(300, 200), wxSize(401, 321)},  // blocks of 2: 801 / 300 and 642 / 200 give 2 and 3
        {wxSize(100, 100), wxSize(134, 107)},  // blocks of 6: 801 / 100 and 642 / 100 give 8 and 6
    };
    // The block side is the smaller of width / box width and height / box height, rounded down,
    // and each side of the output is rounded up. For 300 x 200 that is min(2, 3) = 2, and 801 / 2
    // rounds up to 401.
    for (const auto& row : pngRows) {
        const wxImage image = LoadPictureFile(rampPng, row.box);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetSize(), row.decoded) << row.box.x;
    }
    const wxImage halved = LoadPictureFile(rampPng, wxSize(300, 200));
    ASSERT_TRUE(halved.HasAlpha());
    // Block (10, 20): x 20..21, y 40..41.
    EXPECT_EQ(At(halved, 10, 20), wxColour(21, 41, 7));  // (20 + 21) / 2 rounded, (40 + 41) / 2 rounded
    EXPECT_EQ(halved.GetAlpha(10, 20), 155);              // (55 + 255) / 2
    // The last column holds one picture column (800), the last row two (640, 641).
    EXPECT_EQ(At(halved, 400, 320), wxColour(0, 141, 7));  // 800 % 200 = 0; (640 % 250 + 641 % 250) / 2
    // Column 800 is even and alone in its block, so its alpha is the 55 of even columns with
    // nothing averaged in.
    EXPECT_EQ(halved.GetAlpha(400, 320), 55);

    // A PNG above the limit for a box: its header is enough to refuse it.
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                 0, 0, 0x27, 0x10, 0, 0, 0x2E, 0xE0, 8, 2, 0, 0, 0, 0, 0, 0, 0};  // 10000 x 12000
    const wxString huge = Write("huge.png", png);
    EXPECT_EQ(ReadPictureHeader(huge).size, wxSize(10000, 12000));
    // Refused from the header alone, since the file holds no pixel data to decode.
    EXPECT_FALSE(LoadPictureFile(huge, wxSize(960, 640)).IsOk());
}

// The operator is told why a supplied picture is not used, and a picture
// that would hold the kiosk (a pipe that waits for a writer, a progressive
// JPEG that cannot be scaled while decoded) is refused without decoding it.
TEST_F(Greenscreen, RefusedPicturesSayWhy)
{
    // Makes a real 16 x 16 JPEG whose frame header claims width x height, baseline or progressive
    // as asked.
    auto claiming = [](int width, int height, bool progressive) {
        jpegtest::EncodeOptions options;
        options.progressive = progressive;
        Bytes jpeg = jpegtest::EncodeJpeg(jpegtest::Solid(16, 16, 0, 200, 0), 16, 16, options);
        for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
            if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
                jpeg[i + 5] = static_cast<unsigned char>(height >> 8);
                jpeg[i + 6] = static_cast<unsigned char>(height);
                jpeg[i + 7] = static_cast<unsigned char>(width >> 8);
                jpeg[i + 8] = static_cast<unsigned char>(width);
                break;
            }
        return jpeg;
    };
    jpegtest::EncodeOptions progressive;
    progressive.progressive = true;
    const Bytes photo = jpegtest::EncodeJpeg(jpegtest::PhotoLike(320, 240), 320, 240);
    const wxString pipe = m_dir + "/pipe.jpg";
    // Opening a FIFO for reading blocks until a writer appears, so this row only finishes if the
    // loader refuses it by its type.
    ASSERT_EQ(mkfifo(pipe.fn_str(), 0600), 0);
    // A folder with a picture's name, which must be refused as not a file and not treated as a
    // missing one.
    wxFileName::Mkdir(m_dir + "/folder.jpg");
    const wxSize box(160, 120);
    struct Row {
        const char* name;
        wxString path;
        wxSize box;
        PictureRefusal why;
    };
    // The two 10950-square rows differ only in coding: the progressive one is refused as slow to
    // scale, while the baseline one is decoded and runs out of data, so it counts as damaged.
    const Row rows[] = {
        {"missing", m_dir + "/none.jpg", box, PictureRefusal::Missing},
        {"named pipe", pipe, box, PictureRefusal::NotAFile},
        {"folder", m_dir + "/folder.jpg", box, PictureRefusal::NotAFile},
        {"text", Write("text.jpg", Bytes(200, 'x')), box, PictureRefusal::NotAPicture},
        {"huge in its header", Write("huge.jpg", claiming(65000, 65000, false)), box, PictureRefusal::TooLarge},
        {"cut short", Write("cut.jpg", Bytes(photo.begin(), photo.begin() + static_cast<std::ptrdiff_t>(photo.size() / 2))),
         box, PictureRefusal::Damaged},
        {"progressive above the limit for a box", Write("prog.jpg", claiming(10950, 10950, true)), box,
         PictureRefusal::SlowToScale},
        {"baseline as large, for a box", Write("base.jpg", claiming(10950, 10950, false)), box,
         PictureRefusal::Damaged},
        {"small progressive", Write("small.jpg", jpegtest::EncodeJpeg(jpegtest::PhotoLike(320, 240), 320, 240, progressive)),
         box, PictureRefusal::None},
        {"whole", Write("whole.jpg", photo), wxSize(), PictureRefusal::None},
    };
    for (const Row& r : rows) {
        // Starts as NotAFile, a value no passing row expects, so a loader that left the reason
        // unset would fail those rows.
        PictureRefusal why = PictureRefusal::NotAFile;
        const wxImage image = LoadPictureFile(r.path, r.box, &why);
        EXPECT_EQ(image.IsOk(), r.why == PictureRefusal::None) << r.name;
        EXPECT_EQ(why, r.why) << r.name;
        // Every message, even the one for a picture that loaded, names the path it is about.
        const wxString message = PictureRefusedMessage(r.path, why);
        EXPECT_NE(message.Find(r.path), wxNOT_FOUND) << r.name;
    }
    // Each reason in its own words.
    EXPECT_NE(PictureRefusedMessage(pipe, PictureRefusal::NotAFile).Find("not a regular file"), wxNOT_FOUND);
    EXPECT_NE(PictureRefusedMessage(pipe, PictureRefusal::SlowToScale).Find("baseline JPEG"), wxNOT_FOUND);
}

// One-byte files are enough, because only whether a file exists decides which path comes back.
TEST_F(Greenscreen, NumberedPictureBeforeThePlainOne)
{
    const wxString plain = m_dir + "/greenscreen_background.jpg";
    EXPECT_EQ(GreenscreenImagePath(plain, 2), "");
    // With only the plain file present, index 2 falls back to it.
    Write("greenscreen_background.jpg", Bytes(1, 0));
    EXPECT_EQ(GreenscreenImagePath(plain, 2), plain);
    Write("greenscreen_background_2.jpg", Bytes(1, 0));
    EXPECT_EQ(GreenscreenImagePath(plain, 2), m_dir + "/greenscreen_background_2.jpg");
    // The numbered file is used only for its own index; index 3 has none and gets the plain file.
    EXPECT_EQ(GreenscreenImagePath(plain, 3), plain);
}

class PhotoEffects : public Greenscreen
{
protected:
    // The download folder is not made here; the tests that save a copy rely on ApplyPhotoEffects
    // making the folders under it.
    void SetUp() override
    {
        Greenscreen::SetUp();
        m_input.greenscreen = m_on;
        m_input.imageDir = m_dir + "/booth";
        // A name beyond ASCII, ending in a slash because the code appends file and folder names
        // directly.
        m_input.downloadDirectory = m_dir + wxString::FromUTF8("/Fotos äöü/");
        ASSERT_TRUE(wxFileName::Mkdir(m_input.imageDir, 0700));
        m_photoPath = m_input.downloadDirectory + "IMG_0042.JPG";
    }

    wxString Booth(const wxString& name) const { return m_input.imageDir + "/" + name; }

    // An overlay whose top-left quarter is opaque in `c`, the rest transparent.
    static wxImage CornerOverlay(const wxColour& c)
    {
        wxImage overlay = Solid(8, 8, c);
        overlay.InitAlpha();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                overlay.SetAlpha(x, y, x < 4 && y < 4 ? 255 : 0);
        return overlay;
    }

    PhotoEffectsInput m_input;
    // Only the name is used: the copy's path is derived from it, and no file is ever written
    // there.
    wxString m_photoPath;
};

TEST_F(PhotoEffects, KeyedWithBackgroundAndOverlayAndCopySaved)
{
    ASSERT_TRUE(Solid(16, 16, *wxRED).SaveFile(Booth("greenscreen_background_2.jpg"),
                                               wxBITMAP_TYPE_JPEG));
    ASSERT_TRUE(CornerOverlay(*wxBLUE).SaveFile(Booth("greenscreen_overlay.png"), wxBITMAP_TYPE_PNG));
    m_input.greenscreen.m_photoboothSaveGreenscreenedImage = true;
    // An opaque white photo overlay would cover everything, so the red and blue checks below show
    // it is not drawn while keying.
    m_input.photoOverlay = Solid(4, 4, *wxWHITE);
    wxImage photo = Solid(64, 48, kGreen);
    // Index 2 selects the numbered background; the overlay has no numbered file, so the plain one
    // is used.
    ApplyPhotoEffects(photo, m_photoPath, 2, m_input);
    EXPECT_TRUE(Near(At(photo, 60, 40), *wxRED, 6)) << "background";
    EXPECT_TRUE(Near(At(photo, 2, 2), *wxBLUE)) << "green-screen overlay";

    // The keyed copy goes into a greenscreen folder under the download folder and keeps the
    // photo's name.
    const wxString copy = m_input.downloadDirectory + "greenscreen/IMG_0042.JPG";
    ASSERT_TRUE(wxFileExists(copy));
    // The copy is JPEG by its content, not only by its name.
    EXPECT_EQ(ReadPictureHeader(copy).format, PictureFormat::Jpeg);
    const wxImage saved = LoadPictureFile(copy);
    ASSERT_TRUE(saved.IsOk());
    EXPECT_EQ(saved.GetSize(), wxSize(64, 48));
    // A wider tolerance than on the photo itself, because the copy has been through JPEG coding.
    EXPECT_TRUE(Near(At(saved, 2, 2), *wxBLUE, 12)) << "the copy carries the overlay";
    EXPECT_TRUE(Near(At(saved, 60, 40), *wxRED, 12));
}

// A keyed copy that cannot be saved is told with its path and the system's
// reason; one that is saved is told nothing.
TEST_F(PhotoEffects, AKeyedCopyThatCannotBeSavedIsToldWithItsReason)
{
    m_input.greenscreen.m_photoboothSaveGreenscreenedImage = true;
    const wxString copy = KeyedCopyPath(m_input.downloadDirectory, m_photoPath);
    struct Row {
        const char* what;
        std::function<void()> setUp;
        const char* reason;  // "" for a copy that is saved
    };
    // The rows run in order and each setUp builds on the state the previous row left. The first
    // saves a copy and so makes the folder, the second replaces that folder with a file, and the
    // third removes the file and makes a folder at the copy's path.
    const Row rows[] = {
        {"saved", [] {}, ""},
        {"a file where its folder would be",
         [this] {
             wxFileName::Rmdir(m_input.downloadDirectory + "greenscreen", wxPATH_RMDIR_RECURSIVE);
             wxFFile(m_input.downloadDirectory + "greenscreen", "wb").Close();
         },
         " (Not a directory)"},
        {"a folder of the copy's name",
         [this, &copy] {
             wxRemoveFile(m_input.downloadDirectory + "greenscreen");
             // The full mkdir creates the greenscreen folder again on the way to the folder named
             // like the copy.
             ASSERT_TRUE(wxFileName::Mkdir(copy, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
         },
         " (Is a directory)"},
    };
    // The download folder exists from the start, so the first row only has to make the greenscreen
    // folder.
    ASSERT_TRUE(wxFileName::Mkdir(m_input.downloadDirectory, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.setUp();
        std::vector<wxString> told;
        // A fresh list and callback for each row, so each row counts only its own reports.
        m_input.copyFailed = [&told](const wxString& error) { told.push_back(error); };
        wxImage photo = Solid(32, 32, kGreen);
        ApplyPhotoEffects(photo, m_photoPath, 1, m_input);
        if (wxString(row.reason).empty()) {
            // The streamed told[0] is evaluated only when the expectation fails, and that is
            // exactly when told has an entry.
            EXPECT_TRUE(told.empty()) << told[0];
            EXPECT_TRUE(wxFileExists(copy));
        } else {
            ASSERT_EQ(told.size(), 1u);
            // The whole message is the fixed prefix, the copy's path and the system's reason in
            // parentheses.
            EXPECT_EQ("Error writing file: " + copy + row.reason, told[0]);
        }
    }
}

TEST_F(PhotoEffects, KeyingOnWithoutBackgroundsStillOverlaysAndSaves)
{
    // Only a numbered overlay, matching index 1, and no background at all.
    ASSERT_TRUE(CornerOverlay(*wxBLUE).SaveFile(Booth("greenscreen_overlay_1.png"), wxBITMAP_TYPE_PNG));
    m_input.greenscreen.m_photoboothSaveGreenscreenedImage = true;
    m_input.photoOverlay = Solid(4, 4, *wxWHITE);
    wxImage photo = Solid(32, 32, kGreen);
    ApplyPhotoEffects(photo, m_photoPath, 1, m_input);
    // Without a background nothing is keyed, but keying being on still keeps the white photo
    // overlay off.
    EXPECT_EQ(At(photo, 30, 30), kGreen) << "unkeyed, and no photo overlay while keying";
    EXPECT_TRUE(Near(At(photo, 1, 1), *wxBLUE));
    // The copy is saved even though nothing was keyed into the photo.
    EXPECT_TRUE(wxFileExists(KeyedCopyPath(m_input.downloadDirectory, m_photoPath)));
}

TEST_F(PhotoEffects, KeyingOffGivesOnlyThePhotoOverlay)
{
    ASSERT_TRUE(Solid(16, 16, *wxRED).SaveFile(Booth("greenscreen_background.jpg"),
                                               wxBITMAP_TYPE_JPEG));
    // With keying off, the background in the booth folder is ignored, no copy is saved, and only
    // the photo overlay applies.
    m_input.greenscreen.m_greenScreenEnable = false;
    m_input.greenscreen.m_photoboothSaveGreenscreenedImage = true;
    m_input.photoOverlay = CornerOverlay(*wxWHITE);
    wxImage photo = Solid(32, 32, kGreen);
    ApplyPhotoEffects(photo, m_photoPath, 1, m_input);
    EXPECT_EQ(At(photo, 30, 30), kGreen);
    EXPECT_TRUE(Near(At(photo, 1, 1), *wxWHITE));
    EXPECT_FALSE(wxDirExists(m_input.downloadDirectory + "greenscreen"));

    // An image that never decoded gets nothing done to it, and no copy folder is made, even with
    // keying on.
    wxImage missing;
    m_input.greenscreen.m_greenScreenEnable = true;
    ApplyPhotoEffects(missing, m_photoPath, 1, m_input);
    EXPECT_FALSE(missing.IsOk()) << "a photo that was not decoded stays absent";
    EXPECT_FALSE(wxDirExists(m_input.downloadDirectory + "greenscreen"));
}

TEST_F(PhotoEffects, UnwritableCopyFolderLeavesThePhotoKeyed)
{
    ASSERT_TRUE(Solid(16, 16, *wxRED).SaveFile(Booth("greenscreen_background.jpg"),
                                               wxBITMAP_TYPE_JPEG));
    // A file where the download folder should be.
    m_input.downloadDirectory = Write("blocked", Bytes(1, 0)) + "/";
    m_input.greenscreen.m_photoboothSaveGreenscreenedImage = true;
    wxImage photo = Solid(16, 16, kGreen);
    // A failed copy leaves the keyed photo in place.
    ApplyPhotoEffects(photo, m_photoPath, 1, m_input);
    EXPECT_TRUE(Near(At(photo, 8, 8), *wxRED, 6));
}

TEST_F(Greenscreen, PhotoLoadingRefusesAbsurdFilesAndKeepsNames)
{
    const Bytes jpeg = jpegtest::EncodeJpeg(jpegtest::PhotoLike(120, 80), 120, 80);
    const wxString named = Write(wxString::FromUTF8("Hochzeit_Müller_é.jpg"), jpeg);
    // The 120 x 80 picture is fitted into 60 x 60 keeping its shape, which gives 60 x 40.
    const wxImage photo = GetBitmapFromJpeg(named, 60, 60, 0, false, 0);
    ASSERT_TRUE(photo.IsOk()) << "a name beyond ASCII opens as the file system names it";
    EXPECT_EQ(photo.GetSize(), wxSize(60, 40));

    // A file far larger than any JPEG the decoder takes: refused before a
    // buffer of its size is made. Sparse, so it costs no disk.
    const wxString big = Write("big.jpg", jpeg);
    // off_t is cast before the shift so 3 << 30, 3221225472 bytes, does not overflow an int;
    // truncate only grows the file's size, without writing data.
    ASSERT_EQ(truncate(big.fn_str(), static_cast<off_t>(3) << 30), 0);
    EXPECT_FALSE(GetBitmapFromJpeg(big, 60, 60, 0, false, 0).IsOk());
}

} // namespace
