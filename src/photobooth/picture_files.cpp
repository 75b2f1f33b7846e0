#include "photobooth/picture_files.h"

#include "imaging/jpeg_decode.h"
#include "layouts/photo_header.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include <wx/ffile.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <vector>

namespace {

// A JPEG of kPictureMaxPixels pixels at the lowest compression stays well
// below this; a longer file is no picture this program supplies.
constexpr std::uint64_t kMaxPictureFileBytes = 1ull << 30;

std::uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
std::uint32_t Le32(const unsigned char* p)
{
    return Le16(p) | (static_cast<std::uint32_t>(Le16(p + 2)) << 16);
}
std::uint32_t Be32(const unsigned char* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

bool ReadExactly(wxFFile& file, void* into, std::size_t n)
{
    return file.Read(into, n) == n;
}

bool Skip(wxFFile& file, std::size_t n)
{
    return file.Seek(static_cast<wxFileOffset>(n), wxFromCurrent);
}

// Skips GIF data sub-blocks up to and including the terminating empty one.
bool SkipSubBlocks(wxFFile& file)
{
    for (;;) {
        unsigned char length = 0;
        if (!ReadExactly(file, &length, 1))
            return false;
        if (length == 0)
            return true;
        if (!Skip(file, length))
            return false;
    }
}

// The size of the first image of a GIF (the file positioned after the
// signature): the image the loader decodes, whatever the logical screen says.
wxSize GifFirstImageSize(wxFFile& file)
{
    unsigned char screen[7];
    if (!ReadExactly(file, screen, sizeof screen))
        return wxSize(0, 0);
    if (screen[4] & 0x80 && !Skip(file, 3u << ((screen[4] & 7) + 1)))
        return wxSize(0, 0);
    for (;;) {
        unsigned char block = 0;
        if (!ReadExactly(file, &block, 1))
            return wxSize(0, 0);
        if (block == 0x2C) {
            unsigned char descriptor[9];
            if (!ReadExactly(file, descriptor, sizeof descriptor))
                return wxSize(0, 0);
            return wxSize(static_cast<int>(Le16(descriptor + 4)),
                          static_cast<int>(Le16(descriptor + 6)));
        }
        if (block != 0x21)
            return wxSize(0, 0);
        if (!Skip(file, 1) || !SkipSubBlocks(file))
            return wxSize(0, 0);
    }
}

wxSize BmpSize(const unsigned char* head, std::size_t got)
{
    if (got < 26)
        return wxSize(0, 0);
    const std::uint32_t infoSize = Le32(head + 14);
    if (infoSize == 12)
        return wxSize(static_cast<int>(Le16(head + 18)), static_cast<int>(Le16(head + 20)));
    // Width and height are signed; a negative height means rows top down.
    const std::int64_t w = static_cast<std::int32_t>(Le32(head + 18));
    std::int64_t h = static_cast<std::int32_t>(Le32(head + 22));
    if (h < 0)
        h = -h;
    if (w <= 0 || w > INT32_MAX || h > INT32_MAX)
        return wxSize(0, 0);
    return wxSize(static_cast<int>(w), static_cast<int>(h));
}

wxBitmapType ToolkitType(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Jpeg: return wxBITMAP_TYPE_JPEG;
    case PictureFormat::Png: return wxBITMAP_TYPE_PNG;
    case PictureFormat::Gif: return wxBITMAP_TYPE_GIF;
    case PictureFormat::Bmp: return wxBITMAP_TYPE_BMP;
    case PictureFormat::Unknown: break;
    }
    return wxBITMAP_TYPE_INVALID;
}

} // namespace

PictureHeader ReadPictureHeader(const wxString& path)
{
    wxLogNull noLog;
    PictureHeader header;
    wxFFile file;
    if (!file.Open(path, "rb"))
        return header;
    unsigned char head[32];
    std::memset(head, 0, sizeof head);
    const std::size_t got = file.Read(head, sizeof head);
    if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
        file.Close();
        header.size = JpegFileSize(path);
        if (header.size.x > 0)
            header.format = PictureFormat::Jpeg;
        return header;
    }
    static const unsigned char pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got >= 24 && std::memcmp(head, pngSignature, 8) == 0 && std::memcmp(head + 12, "IHDR", 4) == 0) {
        const std::uint32_t w = Be32(head + 16);
        const std::uint32_t h = Be32(head + 20);
        // PNG sides are limited to 2^31 - 1.
        if (w <= INT32_MAX && h <= INT32_MAX) {
            header.format = PictureFormat::Png;
            header.size = wxSize(static_cast<int>(w), static_cast<int>(h));
        }
        return header;
    }
    if (got >= 6 && (std::memcmp(head, "GIF87a", 6) == 0 || std::memcmp(head, "GIF89a", 6) == 0)) {
        if (file.Seek(6)) {
            header.size = GifFirstImageSize(file);
            header.format = PictureFormat::Gif;
        }
        return header;
    }
    if (got >= 2 && head[0] == 'B' && head[1] == 'M') {
        header.size = BmpSize(head, got);
        header.format = PictureFormat::Bmp;
        return header;
    }
    return header;
}

wxImage LoadPictureFile(const wxString& path, const wxSize& box)
{
    const PictureHeader header = ReadPictureHeader(path);
    const std::uint64_t w = header.size.x > 0 ? static_cast<std::uint64_t>(header.size.x) : 0;
    const std::uint64_t h = header.size.y > 0 ? static_cast<std::uint64_t>(header.size.y) : 0;
    if (header.format == PictureFormat::Unknown || w == 0 || h == 0 || w * h > kPictureMaxPixels)
        return wxImage();
    const bool scaled = box.x > 0 && box.y > 0;
    if (header.format == PictureFormat::Jpeg) {
        // Our own decoder: it refuses data that ends early, which the
        // toolkit's loader fills with grey without a word.
        wxLogNull noLog;
        wxFFile file;
        if (!file.Open(path, "rb"))
            return wxImage();
        const wxFileOffset length = file.Length();
        if (length <= 0 || static_cast<std::uint64_t>(length) > kMaxPictureFileBytes)
            return wxImage();
        std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
        if (file.Read(bytes.data(), bytes.size()) != bytes.size())
            return wxImage();
        // The decoder halves while the picture stays twice the box's width
        // and at least its height; twice the height as well keeps the halved
        // picture covering the box both ways.
        const int boxWidth = scaled ? box.x : static_cast<int>(w);
        const int boxHeight = scaled ? static_cast<int>(std::min<std::int64_t>(2 * std::int64_t(box.y), INT32_MAX))
                                     : static_cast<int>(h);
        try {
            JpegPixels pixels = jpeg_decode_rgb(bytes.data(), static_cast<unsigned long>(bytes.size()), boxWidth,
                                                boxHeight, kPictureMaxPixels);
            // The image takes the malloc'ed pixels over.
            return wxImage(pixels.width, pixels.height, pixels.rgb.release(), false);
        } catch (const wxString&) {
            return wxImage();
        }
    }
    if (scaled && w * h > kScaledPictureMaxPixels)
        return wxImage();
    wxLogNull noLog;
    wxImage image;
    if (!image.LoadFile(path, ToolkitType(header.format)))
        return wxImage();
    // A file that changed between the two reads is refused as well.
    if (static_cast<std::uint64_t>(image.GetWidth()) * image.GetHeight() > kPictureMaxPixels)
        return wxImage();
    return image;
}

wxString PictureRefusedMessage(const wxString& path)
{
    return _("A picture is not used: it is cut short, damaged, or too large to be scaled down quickly "
             "(save it again at the size it is shown): ") +
           path;
}
