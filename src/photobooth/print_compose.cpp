#include "photobooth/print_compose.h"

#include "camera/file_naming.h"
#include "camera/substitution_tags.h"
#include "imaging/greenscreen_key.h"
#include "imaging/jpeg_decode.h"
#include "imaging/memory_policy.h"
#include "layouts/photo_header.h"
#include "layouts/placement_render.h"
#include "photobooth/caption_layout.h"
#include "photobooth/greenscreen.h"
#include "photobooth/page_output.h"
#include "photobooth/picture_files.h"
#include "printing/page_names.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

#include <sys/stat.h>

PrintJobs g_photoboothPrintJobs;

namespace {

// Copies the part `src` of the picture (RGB only, no blending) to the page
// with its top-left corner at (x, y); what falls off either is cut. Asks
// `stop` between bands of rows; false once it answered true.
bool CopyPart(wxImage& page, const wxImage& picture, wxRect src, int x, int y, const StopCheck* stop)
{
    src.Intersect(wxRect(0, 0, picture.GetWidth(), picture.GetHeight()));
    if (src.IsEmpty())
        return true;
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min<long long>(static_cast<long long>(x) + src.width, page.GetWidth());
    const int bottom = std::min<long long>(static_cast<long long>(y) + src.height, page.GetHeight());
    if (left >= right || top >= bottom)
        return true;
    const int pw = page.GetWidth();
    const int sw = picture.GetWidth();
    unsigned char* dst = page.GetData();
    const unsigned char* from = picture.GetData();
    const std::size_t bytes = static_cast<std::size_t>(right - left) * 3;
    for (int row = top; row < bottom; ++row) {
        if ((row - top) % kStopBandRows == 0 && StopRequested(stop))
            return false;
        const int sy = src.y + (row - y);
        const int sx = src.x + (left - x);
        std::memcpy(dst + (static_cast<std::size_t>(row) * pw + left) * 3,
                    from + (static_cast<std::size_t>(sy) * sw + sx) * 3, bytes);
    }
    return true;
}

// 64-bit arithmetic for the decoration table: files may be any size.
int Clamp32(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30));
}

// One copy of a decoration: its part `src` (picture pixels) with the part's
// top-left corner at (x, y) on the page.
struct DecorationCopy
{
    wxRect src;
    int x = 0;
    int y = 0;
};

// What of the picture a copy puts on a W x H page, in picture pixels.
wxRect VisiblePart(const DecorationCopy& copy, int W, int H)
{
    const long long left = std::max<long long>(copy.src.x, static_cast<long long>(copy.src.x) - copy.x);
    const long long top = std::max<long long>(copy.src.y, static_cast<long long>(copy.src.y) - copy.y);
    const long long right = std::min<long long>(static_cast<long long>(copy.src.x) + copy.src.width,
                                                static_cast<long long>(copy.src.x) - copy.x + W);
    const long long bottom = std::min<long long>(static_cast<long long>(copy.src.y) + copy.src.height,
                                                 static_cast<long long>(copy.src.y) - copy.y + H);
    if (left >= right || top >= bottom)
        return wxRect();
    return wxRect(int(left), int(top), int(right - left), int(bottom - top));
}

// Where a page's work reports to.
struct PageWork
{
    PageWork() = default;
    PageWork(const StopCheck* stopCheck, std::vector<wxString>* noticesTo) : stop(stopCheck), notices(noticesTo) {}

    const StopCheck* stop = nullptr;
    std::vector<wxString>* notices = nullptr;
    // The decoding threads add their notices under it.
    mutable std::mutex noticesMutex;

    bool Stopped() const { return StopRequested(stop); }
    void Refused(const wxString& path, PictureRefusal why) const
    {
        if (!notices)
            return;
        std::lock_guard<std::mutex> lock(noticesMutex);
        notices->push_back(PictureRefusedMessage(path, why));
    }
};

// Draws the decoration imageDir + name when its file exists and loads: the
// copies that `place` lays out for the picture's size. Only the part of the
// picture that reaches the page is decoded. The picture's size, or (0, 0)
// when it is not drawn (missing, refused, or stopped). Without a page (null,
// reading ahead) the part is only decoded and kept, for a page of `pageSize`.
template <class Place>
wxSize DrawDecoration(wxImage* page, const wxSize& pageSize, const wxString& imageDir, const wxString& name,
                      const PageWork& work, Place place)
{
    const wxString path = imageDir + name;
    if (work.Stopped() || !wxFileName::FileExists(path))
        return wxSize(0, 0);
    const PictureHeader header = ReadPictureHeader(path);
    const std::vector<DecorationCopy> copies =
        header.size.x > 0 && header.size.y > 0 ? place(header.size) : std::vector<DecorationCopy>();
    wxRect region;
    for (const DecorationCopy& copy : copies) {
        const wxRect part = VisiblePart(copy, pageSize.x, pageSize.y);
        if (!part.IsEmpty())
            region = region.IsEmpty() ? part : region.Union(part);
    }
    // Nothing of it shows: its first pixel still says whether it loads.
    if (region.IsEmpty())
        region = wxRect(0, 0, 1, 1);
    const KeptPicture kept = KeptPictureRegion(path, region, work.stop);
    if (!kept.image) {
        if (kept.refusedNow)
            work.Refused(path, kept.why);
        return wxSize(0, 0);
    }
    if (!page)
        return header.size;
    const wxImage& part = *kept.image;
    for (const DecorationCopy& copy : copies) {
        const wxRect shown = copy.src.Intersect(region);
        if (shown.IsEmpty())
            continue;
        if (!CopyPart(*page, part, wxRect(shown.x - region.x, shown.y - region.y, shown.width, shown.height),
                      Clamp32(static_cast<long long>(copy.x) + shown.x - copy.src.x),
                      Clamp32(static_cast<long long>(copy.y) + shown.y - copy.src.y), work.stop))
            return wxSize(0, 0);
    }
    return header.size;
}

PhotoArea DrawDecorationsFor(wxImage* page, const wxSize& pageSize, const wxString& imageDir, bool customLayout,
                             int columns, const PageWork& work)
{
    const long long W = pageSize.x;
    const long long H = pageSize.y;
    long long AW = W, AH = H, L = 0, T = 0, M = 0;

    DrawDecoration(page, pageSize, imageDir, _("/background.jpg"), work, [&](wxSize size) {
        // Every tile shows a part of the first one's.
        std::vector<DecorationCopy> copies;
        for (long long x = 0; x < W; x += size.x)
            for (long long y = 0; y < H; y += size.y)
                copies.push_back({wxRect(0, 0, size.x, size.y), int(x), int(y)});
        return copies;
    });
    const wxSize footer = DrawDecoration(page, pageSize, imageDir, _("/footer.jpg"), work, [&](wxSize size) {
        const long long w = std::min<long long>(size.x, W);
        return std::vector<DecorationCopy>{
            {wxRect(0, 0, int(w), size.y), Clamp32((W - w) / 2), Clamp32(H - size.y)}};
    });
    if (footer.x > 0)
        AH = H - footer.y;
    const wxSize header = DrawDecoration(page, pageSize, imageDir, _("/header.jpg"), work, [&](wxSize size) {
        const long long w = std::min<long long>(size.x, W);
        return std::vector<DecorationCopy>{{wxRect(0, 0, int(w), size.y), Clamp32((W - w) / 2), 0}};
    });
    if (header.x > 0) {
        AH -= header.y;
        T = header.y;
    }
    if (!customLayout) {
        const wxSize right = DrawDecoration(page, pageSize, imageDir, _("/right.jpg"), work, [&](wxSize size) {
            const long long h = std::min<long long>(size.y, AH);
            if (h <= 0)
                return std::vector<DecorationCopy>();
            return std::vector<DecorationCopy>{
                {wxRect(0, 0, size.x, int(h)), Clamp32(W - size.x), Clamp32((AH - h) / 2 + T)}};
        });
        if (right.x > 0)
            AW = W - right.x;
        const wxSize left = DrawDecoration(page, pageSize, imageDir, _("/left.jpg"), work, [&](wxSize size) {
            const long long h = std::min<long long>(size.y, AH);
            if (h <= 0)
                return std::vector<DecorationCopy>();
            return std::vector<DecorationCopy>{{wxRect(0, 0, size.x, int(h)), 0, Clamp32((AH - h) / 2 + T)}};
        });
        if (left.x > 0) {
            AW -= left.x;
            L = left.x;
        }
        if (columns >= 2) {
            const wxSize middle = DrawDecoration(page, pageSize, imageDir, _("/middle.jpg"), work, [&](wxSize size) {
                const long long mw = size.x;
                const long long h = std::min<long long>(size.y, AH);
                const long long cw = (AW - (columns - 1) * mw) / columns;
                std::vector<DecorationCopy> copies;
                if (h > 0)
                    for (long long k = 1; k < columns; ++k)
                        copies.push_back({wxRect(0, 0, int(mw), int(h)), Clamp32(L + k * cw + (k - 1) * mw),
                                          Clamp32((AH - h) / 2 + T)});
                return copies;
            });
            if (middle.x > 0) {
                AW -= (columns - 1) * static_cast<long long>(middle.x);
                M = middle.x;
            }
        }
    }
    PhotoArea area;
    area.left = Clamp32(L);
    area.top = Clamp32(T);
    area.width = Clamp32(AW);
    area.height = Clamp32(AH);
    area.middle = Clamp32(M);
    return area;
}

// What the page overlay at `path` shows on a W x H page: the part of it at
// its own size that covers the page.
wxRect PageOverlayRegion(const wxString& path, int W, int H)
{
    const wxSize size = ReadPictureHeader(path).size;
    return wxRect(0, 0, std::max(1, std::min(size.x, W)), std::max(1, std::min(size.y, H)));
}

} // namespace

PhotoArea DrawDecorations(wxImage& page, const wxString& imageDir, bool customLayout, int columns)
{
    return DrawDecorationsFor(&page, page.GetSize(), imageDir, customLayout, columns, PageWork());
}

namespace {

bool DrawPageOverlayFor(wxImage& page, const wxImage& overlay, const StopCheck* stop)
{
    if (!page.IsOk() || !overlay.IsOk())
        return true;
    const int w = std::min(page.GetWidth(), overlay.GetWidth());
    const int h = std::min(page.GetHeight(), overlay.GetHeight());
    // A mask counts as transparency: its colour is transparent, the rest opaque.
    std::vector<unsigned char> maskAlpha;
    const bool masked = overlay.HasMask() && !overlay.HasAlpha();
    if (masked)
        maskAlpha.resize(static_cast<std::size_t>(w));
    const unsigned char* alpha = overlay.HasAlpha() ? overlay.GetAlpha() : nullptr;
    for (int y = 0; y < h; ++y) {
        if (y % kStopBandRows == 0 && StopRequested(stop))
            return false;
        const std::size_t pageRow = static_cast<std::size_t>(y) * page.GetWidth();
        const std::size_t overRow = static_cast<std::size_t>(y) * overlay.GetWidth();
        const unsigned char* rowAlpha = alpha ? alpha + overRow : nullptr;
        if (masked) {
            const unsigned char* p = overlay.GetData() + overRow * 3;
            for (int x = 0; x < w; ++x, p += 3)
                maskAlpha[static_cast<std::size_t>(x)] =
                    p[0] == overlay.GetMaskRed() && p[1] == overlay.GetMaskGreen() && p[2] == overlay.GetMaskBlue() ? 0
                                                                                                             : 255;
            rowAlpha = maskAlpha.data();
        }
        CompositeOverlay(page.GetData() + pageRow * 3, overlay.GetData() + overRow * 3, rowAlpha,
                         static_cast<std::size_t>(w));
    }
    return true;
}

} // namespace

void DrawPageOverlay(wxImage& page, const wxImage& overlay)
{
    DrawPageOverlayFor(page, overlay, nullptr);
}

wxString PhotoOverlayPath(const wxString& imageDir)
{
    for (const wxString& name : {_("/image_overlay.png"), _("/live_view_overlay.png")}) {
        const wxString path = imageDir + name;
        if (wxFileName::FileExists(path))
            return path;
    }
    return wxString();
}

wxImage LoadPhotoOverlay(const wxString& imageDir)
{
    const wxString path = PhotoOverlayPath(imageDir);
    return path.empty() ? wxImage() : LoadPictureFile(path);
}

wxString PhotoNotWholeMessage(int n, const wxString& path, const JpegFileOutcome& outcome)
{
    switch (outcome.problem) {
    case JpegFileOutcome::None:
        break;
    case JpegFileOutcome::CutShort:
        return wxString::Format(_("Photo %d is only partly on the page: its file is cut short (%s): %s"), n,
                                outcome.message.empty() ? wxString(_("it ends early")) : outcome.message, path);
    case JpegFileOutcome::Unreadable:
        return wxString::Format(_("Photo %d is not on the page: its file cannot be read: %s"), n, path);
    case JpegFileOutcome::NotJpeg:
        return wxString::Format(_("Photo %d is not on the page: it is not a JPEG image: %s"), n, path);
    case JpegFileOutcome::TooLarge:
        return wxString::Format(_("Photo %d is not on the page: %s: %s"), n,
                                JpegTooLargeReason(outcome.width, outcome.height), path);
    case JpegFileOutcome::Damaged:
        return outcome.message.empty()
                   ? wxString::Format(_("Photo %d is not on the page: it is damaged: %s"), n, path)
                   : wxString::Format(_("Photo %d is not on the page: it is damaged (%s): %s"), n, outcome.message,
                                      path);
    }
    return wxString();
}

wxString PrintCopyStamp(std::time_t now)
{
    return wxDateTime(now).Format(_("%Y%m%d_%H%M%S.jpg"));
}

wxString PrintCopyFolder(const HostSnapshot& host, std::time_t now)
{
    return ExpandFolder(DownloadDirectory(host, now)) + _("prints/");
}

std::unique_ptr<PrintedPage> ComposePrintPage(const PrintJobInput& input, const wxString& fileName,
                                              std::time_t now, const std::atomic<bool>* cancelled,
                                              wxString* error)
{
    const StopCheck stop = [cancelled] { return cancelled && cancelled->load(std::memory_order_relaxed); };
    return ComposePrintPage(input, fileName, now, stop, error);
}

std::unique_ptr<PrintedPage> ComposePrintPage(const PrintJobInput& input, const wxString& fileName,
                                              std::time_t now, const StopCheck& stopCheck, wxString* error,
                                              std::vector<wxString>* notices)
{
    const StopCheck* const stop = stopCheck ? &stopCheck : nullptr;
    PageWork work(stop, notices);
    if (error)
        error->clear();
    const int W = std::max(1, input.page.widthPx);
    const int H = std::max(1, input.page.heightPx);
    const wxString tooLarge = wxString::Format(
        _("The print page of %d x %d pixels cannot be made: nothing was printed. Choose a smaller paper with Page Setup."),
        W, H);
    if (static_cast<long long>(W) * H > kPageMaxPixels) {
        if (error)
            *error = tooLarge;
        return nullptr;
    }
    if (work.Stopped())
        return nullptr;
    auto printed = std::make_unique<PrintedPage>();
    printed->paperUnreadWhy = input.paperUnreadWhy;
    printed->printer = input.printer;
    printed->guestLetGo = input.guestLetGo;
    printed->waitRecord = input.waitRecord;
    printed->waitingPage = input.waitingPage;
    wxImage& page = printed->page;
    page.Create(W, H, false);
    if (!page.IsOk() || page.GetData() == nullptr) {
        if (error)
            *error = tooLarge;
        return nullptr;
    }
    {
        const std::size_t rowBytes = static_cast<std::size_t>(W) * 3;
        for (int y = 0; y < H; y += kStopBandRows) {
            if (work.Stopped())
                return nullptr;
            const int rows = std::min(kStopBandRows, H - y);
            std::memset(page.GetData() + static_cast<std::size_t>(y) * rowBytes, 255, rowBytes * rows);
        }
    }

    const int columns = std::max(1, input.grid.m_photoboothNumberOfColumns);
    PhotoArea area;
    try {
        area = DrawDecorationsFor(&page, page.GetSize(), input.imageDir, input.customLayout, columns, work);
    } catch (const WorkStopped&) {
        return nullptr;
    }
    if (work.Stopped())
        return nullptr;

    MyStringMap tags;
    if (input.cameraConnected)
        BuildTags(input.firstPhoto, tags, &input.host, now);
    tags[_("{filename}")] = fileName;

    PhotoEffectsInput effects;
    effects.greenscreen = input.greenscreen;
    effects.imageDir = input.imageDir;
    effects.downloadDirectory = ExpandFolder(DownloadDirectory(input.host, now));
    effects.photoOverlayPath = PhotoOverlayPath(input.imageDir);
    effects.stop = stop;
    effects.refused = [&work](const wxString& path, PictureRefusal why) { work.Refused(path, why); };

    // Photos beyond the list (fewer images than N) are simply not there.
    const int n = std::max(0, input.grid.m_numberOfPhotoboothImages);
    std::vector<wxSize> sizes;
    for (std::size_t i = 0; i < input.photos.size() && static_cast<int>(i) < n; ++i)
        sizes.push_back(JpegFileSize(input.photos[i]));
    const std::vector<PhotoPlacement> placements =
        input.customLayout
            ? CustomLayout(input.slots, n, sizes)
            : GridLayout(input.grid, area, W, input.page.widthMM, sizes);

    // Each distinct decode once, all at the same time: decoding dominates the
    // page's time and every decode has its own decompressor.
    using Key = std::tuple<int, int, int, int>;
    struct Decoded
    {
        wxImage image;
        JpegFileOutcome outcome;
        // Why its keyed copy was not saved ("" when it was, or none was asked).
        wxString copyError;
    };
    std::map<Key, Decoded> decoded;
    for (const PhotoPlacement& p : placements)
        decoded[Key(p.photo, p.decodeSize.x, p.decodeSize.y, p.decodeRotation)];
    {
        std::vector<std::thread> decoders;
        for (auto& entry : decoded) {
            const int photo = std::get<0>(entry.first);
            if (photo < 0 || static_cast<std::size_t>(photo) >= input.photos.size())
                continue;
            Decoded* out = &entry.second;
            const Key key = entry.first;
            // Every thread gets copies of the paths it opens, made here before
            // it starts: a wxString keeps its narrow conversion inside itself,
            // so two threads opening a file by the same string (the photo
            // overlay, a photo placed twice) would both write that buffer.
            const wxString path = input.photos[static_cast<std::size_t>(photo)];
            PhotoEffectsInput ownEffects = effects;
            ownEffects.copyFailed = [out](const wxString& error) { out->copyError = error; };
            const bool bw = input.bw;
            const int sharpening = input.sharpening;
            auto decode = [path, ownEffects, bw, sharpening, &work, out, key, photo] {
                if (work.Stopped())
                    return;
                // A photo cut short is drawn as far as its file goes.
                JpegFileOutcome outcome;
                wxImage image = GetBitmapFromJpeg(path, std::get<1>(key), std::get<2>(key), std::get<3>(key), bw,
                                                  sharpening, work.stop, &outcome);
                if (work.Stopped())
                    return;
                ApplyPhotoEffects(image, path, photo + 1, ownEffects);
                out->image = image;
                out->outcome = outcome;
            };
            auto work_ = [decode] {
                try {
                    decode();
                } catch (const WorkStopped&) {
                    // The page is not wanted any more; the place stays empty.
                }
            };
            try {
                decoders.emplace_back(work_);
            } catch (const std::system_error&) {
                work_();  // no thread to be had: decode here
            }
        }
        for (std::thread& t : decoders)
            t.join();
    }
    if (work.Stopped())
        return nullptr;
    // Each photo that is not whole on the page once, oldest first, said after
    // everything else of the page so that the kiosk's line ends on it.
    wxString photosNotWhole;
    {
        // A photo whose header gives no size has no place on the page: its
        // header says why.
        std::map<int, JpegFileOutcome> outcomes;
        for (std::size_t i = 0; i < sizes.size(); ++i)
            if (sizes[i].x <= 0 || sizes[i].y <= 0)
                outcomes[static_cast<int>(i)] = JpegFileHeaderOutcome(input.photos[i]);
        for (const auto& entry : decoded) {
            const int photo = std::get<0>(entry.first);
            if (entry.second.outcome.problem != JpegFileOutcome::None)
                outcomes.emplace(photo, entry.second.outcome);
        }
        for (const auto& entry : outcomes) {
            const wxString said =
                PhotoNotWholeMessage(entry.first + 1, input.photos[static_cast<std::size_t>(entry.first)],
                                     entry.second);
            if (said.empty())
                continue;
            if (!photosNotWhole.empty())
                photosNotWhole += wxS("; ");
            photosNotWhole += said;
        }
    }
    // The keyed copies not saved, each once (a photo placed at two sizes is
    // keyed twice), in one notice for the page.
    {
        wxString copiesNotSaved;
        for (const auto& entry : decoded) {
            const wxString& error = entry.second.copyError;
            if (error.empty() || copiesNotSaved.Contains(error))
                continue;
            if (!copiesNotSaved.empty())
                copiesNotSaved += wxS("; ");
            copiesNotSaved += error;
        }
        if (!copiesNotSaved.empty() && notices) {
            std::lock_guard<std::mutex> lock(work.noticesMutex);
            notices->push_back(copiesNotSaved);
        }
    }
    DrawPlacements(
        page, placements,
        [&decoded](const PhotoPlacement& p) {
            auto it = decoded.find(Key(p.photo, p.decodeSize.x, p.decodeSize.y, p.decodeRotation));
            return it == decoded.end() ? wxImage() : it->second.image;
        },
        stop);
    if (work.Stopped())
        return nullptr;

    // The page overlay at its own size: only what covers the page is decoded.
    const wxString overlayPath = input.imageDir + _("/overlay.png");
    if (wxFileName::FileExists(overlayPath)) {
        try {
            const KeptPicture overlay = KeptPictureRegion(overlayPath, PageOverlayRegion(overlayPath, W, H), stop);
            if (overlay.image) {
                if (!DrawPageOverlayFor(page, *overlay.image, stop))
                    return nullptr;
            } else if (overlay.refusedNow) {
                work.Refused(overlayPath, overlay.why);
            }
        } catch (const WorkStopped&) {
            return nullptr;
        }
    }

    if (input.addCaptions) {
        const int X = PixelsPerMillimetre(W, input.page.widthMM);
        const int Y = PixelsPerMillimetre(H, input.page.heightMM);
        for (const CaptionSettings& caption : input.captions) {
            if (!caption.enable || caption.text.empty())
                continue;
            PageCaption out;
            out.text = caption.text;
            DoSubstitutions(tags, out.text);
            out.font = caption.font;
            out.red = caption.red;
            out.green = caption.green;
            out.blue = caption.blue;
            out.x = Clamp32(static_cast<long long>(caption.leftMM) * X);
            out.y = Clamp32(static_cast<long long>(caption.topMM) * Y);
            out.centre = caption.centre;
            out.angle = caption.angle;
            printed->captions.push_back(out);
        }
    }
    if (!photosNotWhole.empty() && notices) {
        std::lock_guard<std::mutex> lock(work.noticesMutex);
        notices->push_back(photosNotWhole);
    }
    return printed;
}

void RunPrintJob(const PrintJobInput& input, const PrintJobEnv& env,
                 const std::atomic<bool>& cancelled)
{
    auto body = [&] {
        if (!env.sleep(50))
            return;
        // A page whose guest has gone leaves the booth's times to the guest
        // at it now.
        if (!input.guestLetGo)
            g_startPrintingTime = input.processingStarted > 0 ? input.processingStarted : env.now();
        if (input.output != OUTPUT_NONE) {
            const std::time_t started = env.now();
            // The page's name is its copy's and its print job's title too,
            // which a PDF printer names its file after: pages laid out in
            // the same second, by this run or another on the same home, each
            // take one of their own.
            wxString fileName;
            wxString copyPath;
            if (input.output == OUTPUT_PRINT_AND_SAVE_JPEG
                || input.output == OUTPUT_JPEG_ONLY) {
                const wxString folder = PrintCopyFolder(input.host, started);
                CreateDir(folder);
                fileName = TakePageName(PrintCopyStamp(started), folder);
                copyPath = folder + fileName;
            } else {
                fileName = TakePageName(PrintCopyStamp(started));
            }
            wxString error;
            std::vector<wxString> notices;
            std::unique_ptr<PrintedPage> page = ComposePrintPage(
                input, fileName, started, [&cancelled] { return cancelled.load(std::memory_order_relaxed); },
                &error, &notices);
            if (cancelled)
                return;
            if (env.notice)
                for (const wxString& notice : notices)
                    env.notice(notice);
            if (!page) {
                if (env.failed)
                    env.failed(error);
                return;
            }
            page->copyPath = copyPath;
            page->fileName = fileName;
            if (input.waitForPhotoDisplay && !input.guestLetGo && env.photoOnDisplay)
                while (env.photoOnDisplay())
                    if (!env.sleep(250))
                        return;
            if (!env.slot->PublishWhenEmpty(page, [&cancelled] { return cancelled.load(); }))
                return;
            while (!env.slot->WaitUntilEmpty(std::chrono::milliseconds(500)))
                if (cancelled)
                    return;
            // The page and its bitmaps are gone now: the pool of freed memory
            // they leave (a page is tens of megabytes, made anew each session)
            // goes back to the system instead of staying with the process
            // until the next page.
            GiveBackFreeMemory();
        }
        while (!input.guestLetGo && env.now() <= g_startPrintingTime.load() + input.minProcessingSeconds)
            if (!env.sleep(500))
                return;
    };
    body();
    // Whatever the GUI side freed after taking the page goes back too.
    GiveBackFreeMemory();
    if (env.ended)
        env.ended();
}

// ---- reading ahead ----

wxString PagePicturesStamp(const wxString& imageDir)
{
    wxString stamp;
    for (const wxString& name : {_("/background.jpg"), _("/footer.jpg"), _("/header.jpg"), _("/right.jpg"),
                                 _("/left.jpg"), _("/middle.jpg"), _("/overlay.png"), _("/image_overlay.png"),
                                 _("/live_view_overlay.png")}) {
        struct stat st {};
        if (::stat((imageDir + name).fn_str(), &st) != 0)
            continue;
        stamp += wxString::Format("%s %lld %lld.%09ld\n", name, static_cast<long long>(st.st_size),
                                  static_cast<long long>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec));
    }
    return stamp;
}

void ReadAheadPagePictures(const PrintJobInput& input, const StopCheck& stopCheck, std::vector<wxString>* notices)
{
    // The parts a page without photos takes, decoded and kept without the
    // page itself: a page's memory would come on top of the pictures' (a
    // progressive decoration holds the coefficients of the whole picture).
    const StopCheck* const stop = stopCheck ? &stopCheck : nullptr;
    PageWork work(stop, notices);
    const int W = std::max(1, input.page.widthPx);
    const int H = std::max(1, input.page.heightPx);
    if (static_cast<long long>(W) * H > kPageMaxPixels)
        return;  // no page is made of it
    try {
        DrawDecorationsFor(nullptr, wxSize(W, H), input.imageDir, input.customLayout,
                           std::max(1, input.grid.m_photoboothNumberOfColumns), work);
        const wxString overlayPath = input.imageDir + _("/overlay.png");
        if (!work.Stopped() && wxFileName::FileExists(overlayPath)) {
            const KeptPicture overlay = KeptPictureRegion(overlayPath, PageOverlayRegion(overlayPath, W, H), stop);
            if (!overlay.image && overlay.refusedNow)
                work.Refused(overlayPath, overlay.why);
        }
    } catch (const WorkStopped&) {
        // No longer wanted: what was kept stays kept.
    }
    // What the decoding used goes back.
    GiveBackFreeMemory();
}

// ---- PrintJobs ----

PrintJobs::~PrintJobs()
{
    if (!CancelAndJoin(2000)) {
        // The process is ending; a job still decoding must not take it down.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& job : m_jobs)
            if (job->thread.joinable())
                job->thread.detach();
    }
}

void PrintJobs::Start(PrintJobInput input, PrintJobEnv env)
{
    if (!env.sleep)
        env.sleep = [this](unsigned ms) {
            std::unique_lock<std::mutex> lock(m_mutex);
            return !m_wake.wait_for(lock, std::chrono::milliseconds(ms),
                                    [this] { return m_cancelled.load(); });
        };
    std::function<void()> ended = env.ended;
    StartWork([input = std::move(input), env = std::move(env)](const std::atomic<bool>& cancelled) {
        RunPrintJob(input, env, cancelled);
    }, std::move(ended));
}

void PrintJobs::StartWork(std::function<void(const std::atomic<bool>& cancelled)> work)
{
    StartWork(std::move(work), nullptr);
}

void PrintJobs::StartWork(std::function<void(const std::atomic<bool>& cancelled)> work,
                          std::function<void()> noThread)
{
    Reap();
    auto job = std::make_unique<Job>();
    Job* raw = job.get();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled = false;
        m_jobs.push_back(std::move(job));
    }
    auto run = [this, raw, work = std::move(work)] {
        work(m_cancelled);
        raw->done = true;
    };
    try {
        raw->thread = std::thread(std::move(run));
    } catch (const std::system_error&) {
        // No thread: the job ends at once, so the printing mark comes back.
        raw->done = true;
        if (noThread)
            noThread();
    }
}

int PrintJobs::Running() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int running = 0;
    for (const auto& job : m_jobs)
        running += job->done ? 0 : 1;
    return running;
}

void PrintJobs::Reap()
{
    std::list<std::unique_ptr<Job>> finished;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto it = m_jobs.begin(); it != m_jobs.end();) {
            if ((*it)->done) {
                finished.push_back(std::move(*it));
                it = m_jobs.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& job : finished)
        if (job->thread.joinable())
            job->thread.join();
}

bool PrintJobs::CancelAndJoin(unsigned timeoutMs)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled = true;
    }
    m_wake.notify_all();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Running() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool all = Running() == 0;
    if (all)
        Reap();
    return all;
}
