#include "photobooth/picture_files.h"

#include "imaging/jpeg_decode.h"
#include "imaging/png_rows.h"
#include "layouts/photo_header.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/ffile.h>
#include <wx/filename.h>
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

// A JPEG's frame header, read by walking its markers: the size it declares
// and whether its scans are progressive.
struct JpegFrame
{
    bool signature = false;  // the file starts as a JPEG does
    bool found = false;      // a frame header came before the end or the first scan
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    bool progressive = false;
};

JpegFrame ReadJpegFrame(const wxString& path)
{
    JpegFrame frame;
    wxLogNull noLog;
    wxFFile file;
    if (!file.Open(path, "rb"))
        return frame;
    unsigned char soi[3];
    if (!ReadExactly(file, soi, sizeof soi) || soi[0] != 0xFF || soi[1] != 0xD8 || soi[2] != 0xFF)
        return frame;
    frame.signature = true;
    unsigned char marker = 0xFF;
    for (;;) {
        // Fill bytes (0xFF) may come before a marker's code.
        while (marker == 0xFF) {
            if (!ReadExactly(file, &marker, 1))
                return frame;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            marker = 0xFF;
            unsigned char next = 0;
            if (!ReadExactly(file, &next, 1) || next != 0xFF)
                return frame;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)
            return frame;
        unsigned char length[2];
        if (!ReadExactly(file, length, sizeof length))
            return frame;
        const std::size_t bytes = static_cast<std::size_t>(length[0] << 8 | length[1]);
        if (bytes < 2)
            return frame;
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            unsigned char head[5];
            if (bytes < 2 + sizeof head || !ReadExactly(file, head, sizeof head))
                return frame;
            frame.found = true;
            frame.height = static_cast<std::uint64_t>(head[1] << 8 | head[2]);
            frame.width = static_cast<std::uint64_t>(head[3] << 8 | head[4]);
            frame.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            return frame;
        }
        if (!Skip(file, bytes - 2))
            return frame;
        unsigned char next = 0;
        if (!ReadExactly(file, &next, 1) || next != 0xFF)
            return frame;
        marker = 0xFF;
    }
}

// The whole file, or nothing when it cannot be read or is longer than any
// picture this program takes.
bool ReadWholeFile(const wxString& path, std::vector<unsigned char>& bytes)
{
    wxLogNull noLog;
    wxFFile file;
    if (!file.Open(path, "rb"))
        return false;
    const wxFileOffset length = file.Length();
    if (length <= 0 || static_cast<std::uint64_t>(length) > kMaxPictureFileBytes)
        return false;
    bytes.resize(static_cast<std::size_t>(length));
    return file.Read(bytes.data(), bytes.size()) == bytes.size();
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

wxImage LoadPictureFile(const wxString& path, const wxSize& box, PictureRefusal* why, const StopCheck* stop)
{
    wxLogNull noLog;
    PictureRefusal unused = PictureRefusal::None;
    PictureRefusal& refusal = why ? *why : unused;
    refusal = PictureRefusal::None;
    auto refuse = [&refusal](PictureRefusal reason) {
        refusal = reason;
        return wxImage();
    };
    if (!wxFileName::Exists(path, wxFILE_EXISTS_ANY))
        return refuse(PictureRefusal::Missing);
    if (!wxFileName::FileExists(path))
        return refuse(PictureRefusal::NotAFile);
    const PictureHeader header = ReadPictureHeader(path);
    const bool scaled = box.x > 0 && box.y > 0;
    const JpegFrame frame = header.format == PictureFormat::Jpeg || header.format == PictureFormat::Unknown
                                ? ReadJpegFrame(path)
                                : JpegFrame();
    if (header.format == PictureFormat::Unknown) {
        if (!wxFFile(path, "rb").IsOpened())
            return refuse(PictureRefusal::Unreadable);
        if (!frame.signature)
            return refuse(PictureRefusal::NotAPicture);
        if (frame.found && frame.width * frame.height > kPictureMaxPixels)
            return refuse(PictureRefusal::TooLarge);
        return refuse(PictureRefusal::Damaged);
    }
    const std::uint64_t w = header.size.x > 0 ? static_cast<std::uint64_t>(header.size.x) : 0;
    const std::uint64_t h = header.size.y > 0 ? static_cast<std::uint64_t>(header.size.y) : 0;
    if (w == 0 || h == 0)
        return refuse(PictureRefusal::Damaged);
    if (w * h > kPictureMaxPixels)
        return refuse(PictureRefusal::TooLarge);
    if (header.format == PictureFormat::Jpeg && !(scaled && frame.progressive && w * h > kScaledPictureMaxPixels)) {
        // Our own decoder: it refuses data that ends early, which the
        // toolkit's loader fills with grey without a word.
        wxFFile file;
        if (!file.Open(path, "rb"))
            return refuse(PictureRefusal::Unreadable);
        const wxFileOffset length = file.Length();
        if (length <= 0 || static_cast<std::uint64_t>(length) > kMaxPictureFileBytes)
            return refuse(PictureRefusal::Damaged);
        std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
        if (file.Read(bytes.data(), bytes.size()) != bytes.size())
            return refuse(PictureRefusal::Unreadable);
        // The decoder halves while the picture stays twice the box's width
        // and at least its height; twice the height as well keeps the halved
        // picture covering the box both ways.
        const int boxWidth = scaled ? box.x : static_cast<int>(w);
        const int boxHeight = scaled ? static_cast<int>(std::min<std::int64_t>(2 * std::int64_t(box.y), INT32_MAX))
                                     : static_cast<int>(h);
        try {
            JpegPixels pixels = jpeg_decode_rgb(bytes.data(), static_cast<unsigned long>(bytes.size()), boxWidth,
                                                boxHeight, kPictureMaxPixels, stop);
            // The image takes the malloc'ed pixels over.
            return wxImage(pixels.width, pixels.height, pixels.rgb.release(), false);
        } catch (const wxString&) {
            return refuse(PictureRefusal::Damaged);
        }
    }
    if (scaled && w * h > kScaledPictureMaxPixels)
        return refuse(PictureRefusal::SlowToScale);
    if (scaled && header.format == PictureFormat::Png) {
        // Averaged in whole blocks while it is read, still covering the box.
        const std::uint64_t shrink = std::max<std::uint64_t>(
            1, std::min(w / static_cast<std::uint64_t>(box.x), h / static_cast<std::uint64_t>(box.y)));
        wxImage averaged =
            png_read_region(path, wxRect(wxPoint(0, 0), header.size), static_cast<int>(shrink), stop);
        return averaged.IsOk() ? averaged : refuse(PictureRefusal::Damaged);
    }
    wxImage image;
    if (!image.LoadFile(path, ToolkitType(header.format)))
        return refuse(PictureRefusal::Damaged);
    // A file that changed between the two reads is refused as well.
    if (static_cast<std::uint64_t>(image.GetWidth()) * image.GetHeight() > kPictureMaxPixels)
        return refuse(PictureRefusal::TooLarge);
    return image;
}

wxString PictureRefusedMessage(const wxString& path)
{
    return _("A picture is not used: it is cut short, damaged, or too large to be scaled down quickly "
             "(save it again at the size it is shown): ") +
           path;
}

wxString PictureRefusedMessage(const wxString& path, PictureRefusal why)
{
    wxString reason;
    switch (why) {
    case PictureRefusal::None:
        return PictureRefusedMessage(path);
    case PictureRefusal::Missing:
        reason = _("it is missing");
        break;
    case PictureRefusal::NotAFile:
        reason = _("it is not a regular file (a named pipe, a device or a folder)");
        break;
    case PictureRefusal::Unreadable:
        reason = _("it cannot be read");
        break;
    case PictureRefusal::NotAPicture:
        reason = _("it is no JPEG, PNG, GIF or BMP picture");
        break;
    case PictureRefusal::TooLarge:
        reason = wxString::Format(_("it declares more than %d million pixels"),
                                  static_cast<int>(kPictureMaxPixels / 1000000));
        break;
    case PictureRefusal::SlowToScale:
        reason = wxString::Format(_("it has more than %d million pixels and cannot be scaled down quickly "
                                    "(save it again at the size it is shown, or as a baseline JPEG)"),
                                  static_cast<int>(kScaledPictureMaxPixels / 1000000));
        break;
    case PictureRefusal::Damaged:
        reason = _("it is cut short or damaged (save it again)");
        break;
    }
    return wxString::Format(_("A picture is not used: %s: %s"), reason, path);
}

// ---- pictures for the print page ----

namespace {

// What decoding the whole picture would cost is more than a picture for a
// part or a size of the page may cost.
bool TooDearWhole(std::uint64_t w, std::uint64_t h)
{
    return w * h > kScaledPictureMaxPixels;
}

// The picture whole with the toolkit's loader, for the formats that cannot be
// read in parts; refused above kScaledPictureMaxPixels.
wxImage LoadWholeCheaply(const wxString& path, const PictureHeader& header)
{
    if (TooDearWhole(static_cast<std::uint64_t>(header.size.x), static_cast<std::uint64_t>(header.size.y)))
        return wxImage();
    return LoadPictureFile(path);
}

bool UsableHeader(const PictureHeader& header)
{
    const std::uint64_t w = header.size.x > 0 ? static_cast<std::uint64_t>(header.size.x) : 0;
    const std::uint64_t h = header.size.y > 0 ? static_cast<std::uint64_t>(header.size.y) : 0;
    return header.format != PictureFormat::Unknown && w > 0 && h > 0 && w * h <= kPictureMaxPixels;
}

// The bytes of a w x h JPEG meant for a part or a size of the page; false when
// they cannot be read or the picture is progressive and too large to decode
// whole (such a picture cannot be decoded in part or at a smaller scale
// cheaply).
bool ReadJpegCheaplyScaled(const wxString& path, std::uint64_t w, std::uint64_t h, std::vector<unsigned char>& bytes)
{
    if (!ReadWholeFile(path, bytes))
        return false;
    return !(jpeg_read_info(bytes.data(), static_cast<unsigned long>(bytes.size())).progressive && TooDearWhole(w, h));
}

wxImage StretchTo(const wxImage& image, const wxSize& size)
{
    if (!image.IsOk() || image.GetSize() == size)
        return image;
    return image.Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
}

} // namespace

wxImage LoadPictureRegion(const wxString& path, const wxRect& regionIn, const StopCheck* stop)
{
    const PictureHeader header = ReadPictureHeader(path);
    if (!UsableHeader(header))
        return wxImage();
    const wxRect region = regionIn.Intersect(wxRect(wxPoint(0, 0), header.size));
    if (region.IsEmpty())
        return wxImage();
    const std::uint64_t w = static_cast<std::uint64_t>(header.size.x);
    const std::uint64_t h = static_cast<std::uint64_t>(header.size.y);
    if (header.format == PictureFormat::Jpeg) {
        // Such a picture cannot be decoded in part cheaply.
        if (ReadJpegFrame(path).progressive && TooDearWhole(w, h))
            return wxImage();
        // Read a piece at a time: a decoration's file is tens of megabytes,
        // which a progressive one would hold beside the coefficients of the
        // whole picture.
        const int fd = ::open(path.fn_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return wxImage();
        const struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{fd};
        try {
            JpegPixels pixels = jpeg_decode_region_fd(fd, region.x, region.y, region.width, region.height,
                                                      kPictureMaxPixels, stop);
            return wxImage(pixels.width, pixels.height, pixels.rgb.release(), false);
        } catch (const wxString&) {
            return wxImage();
        }
    }
    if (header.format == PictureFormat::Png) {
        // Every row above the part's end is inflated; every row of an
        // interlaced file.
        const bool interlaced = png_read_info_file(path).interlaced;
        if (TooDearWhole(w, interlaced ? h : static_cast<std::uint64_t>(region.GetBottom()) + 1))
            return wxImage();
        return png_read_region(path, region, 1, stop);
    }
    const wxImage whole = LoadWholeCheaply(path, header);
    if (!whole.IsOk() || whole.GetSize() != header.size)
        return wxImage();
    return whole.GetSubImage(region);
}

wxImage LoadPictureStretched(const wxString& path, const wxSize& size, const StopCheck* stop)
{
    if (size.x <= 0 || size.y <= 0)
        return wxImage();
    const PictureHeader header = ReadPictureHeader(path);
    if (!UsableHeader(header))
        return wxImage();
    const std::uint64_t w = static_cast<std::uint64_t>(header.size.x);
    const std::uint64_t h = static_cast<std::uint64_t>(header.size.y);
    if (header.format == PictureFormat::Jpeg) {
        std::vector<unsigned char> bytes;
        if (!ReadJpegCheaplyScaled(path, w, h, bytes))
            return wxImage();
        const unsigned long length = static_cast<unsigned long>(bytes.size());
        try {
            // The decoder halves while the picture stays twice the box's width
            // and at least its height; twice the height as well keeps the
            // halved picture covering the size both ways.
            JpegPixels pixels = jpeg_decode_rgb(bytes.data(), length, size.x,
                                                static_cast<int>(std::min<std::int64_t>(2 * std::int64_t(size.y), INT32_MAX)),
                                                kPictureMaxPixels, stop);
            return StretchTo(wxImage(pixels.width, pixels.height, pixels.rgb.release(), false), size);
        } catch (const wxString&) {
            return wxImage();
        }
    }
    if (header.format == PictureFormat::Png) {
        if (TooDearWhole(w, h))
            return wxImage();
        // Whole blocks that still leave at least the size both ways.
        const std::uint64_t shrink = std::max<std::uint64_t>(
            1, std::min(w / static_cast<std::uint64_t>(size.x), h / static_cast<std::uint64_t>(size.y)));
        return StretchTo(png_read_region(path, wxRect(wxPoint(0, 0), header.size), static_cast<int>(shrink), stop),
                         size);
    }
    return StretchTo(LoadWholeCheaply(path, header), size);
}

namespace {

// What a kept picture is: which file (as it was when read), and which part
// (kind 0) or size (kind 1) of it.
using KeptKey = std::tuple<std::string, long long, long long, int, int, int, int, int>;

struct KeptEntry
{
    std::shared_ptr<const wxImage> image;
    bool loading = true;
    std::size_t bytes = 0;
    std::uint64_t used = 0;
};

struct KeptPictures
{
    std::mutex mutex;
    std::condition_variable loaded;
    std::map<KeptKey, KeptEntry> entries;
    std::uint64_t clock = 0;
    std::atomic<std::uint64_t> loads{0};
};

KeptPictures& Kept()
{
    static KeptPictures kept;
    return kept;
}

std::size_t ImageBytes(const wxImage& image)
{
    const std::size_t pixels = static_cast<std::size_t>(image.GetWidth()) * static_cast<std::size_t>(image.GetHeight());
    return pixels * (image.HasAlpha() ? 4 : 3);
}

// Drops what a newer version of the same file replaced, then the least
// recently used pictures while more than the budget is kept. Under the mutex.
void TrimKept(KeptPictures& kept, const KeptKey& fresh)
{
    std::size_t total = 0;
    for (auto it = kept.entries.begin(); it != kept.entries.end();) {
        const KeptKey& key = it->first;
        const bool stale = !it->second.loading && std::get<0>(key) == std::get<0>(fresh)
                           && (std::get<1>(key) != std::get<1>(fresh) || std::get<2>(key) != std::get<2>(fresh));
        if (stale) {
            it = kept.entries.erase(it);
            continue;
        }
        total += it->second.bytes;
        ++it;
    }
    while (total > kKeptPictureBytes) {
        auto oldest = kept.entries.end();
        for (auto it = kept.entries.begin(); it != kept.entries.end(); ++it)
            if (!it->second.loading && it->second.bytes > 0
                && (oldest == kept.entries.end() || it->second.used < oldest->second.used))
                oldest = it;
        if (oldest == kept.entries.end())
            break;
        total -= oldest->second.bytes;
        kept.entries.erase(oldest);
    }
}

// A part or size of the picture that is more than the kept pictures may hold
// would be decoded again for every page; for a picture that is read whole to
// get there (a progressive JPEG, an interlaced PNG, a GIF or BMP) that is
// seconds and hundreds of megabytes each time.
bool TooDearToKeep(const wxString& path, int kind, const wxRect& what)
{
    const PictureHeader header = ReadPictureHeader(path);
    if (!UsableHeader(header))
        return false;
    const wxRect wanted = kind == 0 ? what.Intersect(wxRect(wxPoint(0, 0), header.size)) : what;
    const std::uint64_t bytes = static_cast<std::uint64_t>(std::max(0, wanted.width))
                                * static_cast<std::uint64_t>(std::max(0, wanted.height)) * 3;
    if (bytes <= kKeptPictureBytes)
        return false;
    switch (header.format) {
    case PictureFormat::Jpeg: return ReadJpegFrame(path).progressive;
    case PictureFormat::Png: return png_read_info_file(path).interlaced;
    case PictureFormat::Gif:
    case PictureFormat::Bmp: return true;
    case PictureFormat::Unknown: break;
    }
    return false;
}

// Why a picture the page loaders gave no image of was refused, from its file
// and what was asked of it: the reasons LoadPictureFile gives, the cost of a
// part or size that cannot be had cheaply, else damaged data.
PictureRefusal RefusalOf(const wxString& path, int kind, const wxRect& what)
{
    const PictureHeader header = ReadPictureHeader(path);
    if (header.format == PictureFormat::Unknown || !UsableHeader(header)) {
        // The whole picture's own reasons (it is not decoded for them).
        PictureRefusal why = PictureRefusal::Damaged;
        if (header.format == PictureFormat::Unknown || header.size.x <= 0 || header.size.y <= 0)
            LoadPictureFile(path, wxSize(1, 1), &why);
        else
            why = PictureRefusal::TooLarge;
        return why == PictureRefusal::None ? PictureRefusal::Damaged : why;
    }
    const std::uint64_t w = static_cast<std::uint64_t>(header.size.x);
    const std::uint64_t h = static_cast<std::uint64_t>(header.size.y);
    const bool readWhole = header.format == PictureFormat::Gif || header.format == PictureFormat::Bmp
                           || (header.format == PictureFormat::Jpeg && ReadJpegFrame(path).progressive)
                           || (header.format == PictureFormat::Png && (kind == 1 || png_read_info_file(path).interlaced));
    if ((readWhole && TooDearWhole(w, h)) || TooDearToKeep(path, kind, what))
        return PictureRefusal::SlowToScale;
    return PictureRefusal::Damaged;
}

template <class Load>
KeptPicture KeepPicture(const wxString& path, int kind, const wxRect& what, Load load)
{
    struct stat st {};
    if (::stat(path.fn_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return KeptPicture();
    const KeptKey key(std::string(path.utf8_str()), static_cast<long long>(st.st_size),
                      static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec, kind,
                      what.x, what.y, what.width, what.height);
    KeptPictures& kept = Kept();
    std::unique_lock<std::mutex> lock(kept.mutex);
    for (;;) {
        auto it = kept.entries.find(key);
        if (it == kept.entries.end())
            break;
        if (!it->second.loading) {
            it->second.used = ++kept.clock;
            KeptPicture found;
            found.image = it->second.image;
            return found;
        }
        kept.loaded.wait(lock);
    }
    kept.entries[key];  // loading: others wait for it
    lock.unlock();
    wxImage image;
    try {
        if (!TooDearToKeep(path, kind, what))
            image = load();
    } catch (...) {
        lock.lock();
        kept.entries.erase(key);
        kept.loaded.notify_all();
        throw;
    }
    kept.loads.fetch_add(1, std::memory_order_relaxed);
    KeptPicture result;
    if (image.IsOk())
        result.image = std::make_shared<const wxImage>(image);
    result.refusedNow = !result.image;
    if (result.refusedNow)
        result.why = RefusalOf(path, kind, what);
    image = wxImage();
    lock.lock();
    KeptEntry& entry = kept.entries[key];
    entry.image = result.image;
    entry.loading = false;
    entry.bytes = result.image ? ImageBytes(*result.image) : 0;
    entry.used = ++kept.clock;
    TrimKept(kept, key);
    kept.loaded.notify_all();
    return result;
}

} // namespace

KeptPicture KeptPictureRegion(const wxString& path, const wxRect& region, const StopCheck* stop)
{
    return KeepPicture(path, 0, region, [&] { return LoadPictureRegion(path, region, stop); });
}

KeptPicture KeptPictureStretched(const wxString& path, const wxSize& size, const StopCheck* stop)
{
    return KeepPicture(path, 1, wxRect(wxPoint(0, 0), size), [&] { return LoadPictureStretched(path, size, stop); });
}

void ForgetKeptPictures()
{
    KeptPictures& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    for (auto it = kept.entries.begin(); it != kept.entries.end();)
        it = it->second.loading ? std::next(it) : kept.entries.erase(it);
}

std::uint64_t KeptPictureLoads()
{
    return Kept().loads.load(std::memory_order_relaxed);
}
