#include "photobooth/print_compose.h"

#include "camera/file_naming.h"
#include "camera/substitution_tags.h"
#include "imaging/greenscreen_key.h"
#include "imaging/jpeg_decode.h"
#include "layouts/photo_header.h"
#include "layouts/placement_render.h"
#include "photobooth/caption_layout.h"
#include "photobooth/greenscreen.h"
#include "photobooth/picture_files.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

PrintJobs g_photoboothPrintJobs;

namespace {

// Copies the part `src` of the picture (RGB only, no blending) to the page
// with its top-left corner at (x, y); what falls off either is cut.
void CopyPart(wxImage& page, const wxImage& picture, wxRect src, int x, int y)
{
    src.Intersect(wxRect(0, 0, picture.GetWidth(), picture.GetHeight()));
    if (src.IsEmpty())
        return;
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min<long long>(static_cast<long long>(x) + src.width, page.GetWidth());
    const int bottom = std::min<long long>(static_cast<long long>(y) + src.height, page.GetHeight());
    if (left >= right || top >= bottom)
        return;
    const int pw = page.GetWidth();
    const int sw = picture.GetWidth();
    unsigned char* dst = page.GetData();
    const unsigned char* from = picture.GetData();
    const std::size_t bytes = static_cast<std::size_t>(right - left) * 3;
    for (int row = top; row < bottom; ++row) {
        const int sy = src.y + (row - y);
        const int sx = src.x + (left - x);
        std::memcpy(dst + (static_cast<std::size_t>(row) * pw + left) * 3,
                    from + (static_cast<std::size_t>(sy) * sw + sx) * 3, bytes);
    }
}

wxImage LoadDecoration(const wxString& imageDir, const wxString& name)
{
    const wxString path = imageDir + name;
    if (!wxFileName::FileExists(path))
        return wxImage();
    return LoadPictureFile(path);
}

// 64-bit arithmetic for the decoration table: files may be any size.
int Clamp32(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30));
}

} // namespace

PhotoArea DrawDecorations(wxImage& page, const wxString& imageDir, bool customLayout, int columns)
{
    const long long W = page.GetWidth();
    const long long H = page.GetHeight();
    long long AW = W, AH = H, L = 0, T = 0, M = 0;

    const wxImage background = LoadDecoration(imageDir, _("/background.jpg"));
    if (background.IsOk()) {
        const int bw = background.GetWidth();
        const int bh = background.GetHeight();
        for (long long x = 0; x < W; x += bw)
            for (long long y = 0; y < H; y += bh)
                CopyPart(page, background, wxRect(0, 0, bw, bh), int(x), int(y));
    }
    const wxImage footer = LoadDecoration(imageDir, _("/footer.jpg"));
    if (footer.IsOk()) {
        const long long w = std::min<long long>(footer.GetWidth(), W);
        CopyPart(page, footer, wxRect(0, 0, int(w), footer.GetHeight()), Clamp32((W - w) / 2),
                 Clamp32(H - footer.GetHeight()));
        AH = H - footer.GetHeight();
    }
    const wxImage header = LoadDecoration(imageDir, _("/header.jpg"));
    if (header.IsOk()) {
        const long long w = std::min<long long>(header.GetWidth(), W);
        CopyPart(page, header, wxRect(0, 0, int(w), header.GetHeight()), Clamp32((W - w) / 2), 0);
        AH -= header.GetHeight();
        T = header.GetHeight();
    }
    if (!customLayout) {
        const wxImage right = LoadDecoration(imageDir, _("/right.jpg"));
        if (right.IsOk()) {
            const long long h = std::min<long long>(right.GetHeight(), AH);
            if (h > 0)
                CopyPart(page, right, wxRect(0, 0, right.GetWidth(), int(h)),
                         Clamp32(W - right.GetWidth()), Clamp32((AH - h) / 2 + T));
            AW = W - right.GetWidth();
        }
        const wxImage left = LoadDecoration(imageDir, _("/left.jpg"));
        if (left.IsOk()) {
            const long long h = std::min<long long>(left.GetHeight(), AH);
            if (h > 0)
                CopyPart(page, left, wxRect(0, 0, left.GetWidth(), int(h)), 0,
                         Clamp32((AH - h) / 2 + T));
            AW -= left.GetWidth();
            L = left.GetWidth();
        }
        if (columns >= 2) {
            const wxImage middle = LoadDecoration(imageDir, _("/middle.jpg"));
            if (middle.IsOk()) {
                const long long mw = middle.GetWidth();
                const long long h = std::min<long long>(middle.GetHeight(), AH);
                AW -= (columns - 1) * mw;
                M = mw;
                const long long cw = AW / columns;
                if (h > 0)
                    for (long long k = 1; k < columns; ++k)
                        CopyPart(page, middle, wxRect(0, 0, int(mw), int(h)),
                                 Clamp32(L + k * cw + (k - 1) * M), Clamp32((AH - h) / 2 + T));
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

void DrawPageOverlay(wxImage& page, const wxImage& overlayIn)
{
    if (!page.IsOk() || !overlayIn.IsOk())
        return;
    wxImage overlay = overlayIn;
    if (overlay.HasMask() && !overlay.HasAlpha()) {
        overlay = overlay.Copy();
        overlay.InitAlpha();
    }
    const int w = std::min(page.GetWidth(), overlay.GetWidth());
    const int h = std::min(page.GetHeight(), overlay.GetHeight());
    const unsigned char* alpha = overlay.HasAlpha() ? overlay.GetAlpha() : nullptr;
    for (int y = 0; y < h; ++y) {
        const std::size_t pageRow = static_cast<std::size_t>(y) * page.GetWidth();
        const std::size_t overRow = static_cast<std::size_t>(y) * overlay.GetWidth();
        CompositeOverlay(page.GetData() + pageRow * 3, overlay.GetData() + overRow * 3,
                         alpha ? alpha + overRow : nullptr, static_cast<std::size_t>(w));
    }
}

wxImage LoadPhotoOverlay(const wxString& imageDir)
{
    for (const wxString& name : {_("/image_overlay.png"), _("/live_view_overlay.png")}) {
        const wxString path = imageDir + name;
        if (wxFileName::FileExists(path))
            return LoadPictureFile(path);
    }
    return wxImage();
}

wxString PrintCopyStamp(std::time_t now)
{
    return wxDateTime(now).Format(_("%Y%m%d_%H%M%S.jpg"));
}

wxString PrintCopyFolder(const HostSnapshot& host, std::time_t now)
{
    return ExpandFolder(DownloadDirectory(host, now)) + _("prints/");
}

wxString ReservePrintCopyPath(const wxString& folder, const wxString& stamp)
{
    static std::mutex mutex;
    static std::set<wxString> handedOut;
    std::lock_guard<std::mutex> lock(mutex);
    wxString stem = stamp;
    wxString ext;
    const size_t dot = stamp.rfind('.');
    if (dot != wxString::npos) {
        stem = stamp.substr(0, dot);
        ext = stamp.substr(dot);
    }
    wxString path = folder + stamp;
    for (int n = 1; handedOut.count(path) || wxFileName::Exists(path); ++n)
        path = folder + stem + wxString::Format("_%d", n) + ext;
    handedOut.insert(path);
    return path;
}

std::unique_ptr<PrintedPage> ComposePrintPage(const PrintJobInput& input, const wxString& fileName,
                                              std::time_t now, const std::atomic<bool>* cancelled,
                                              wxString* error)
{
    auto stop = [cancelled] { return cancelled && cancelled->load(); };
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
    if (stop())
        return nullptr;
    auto printed = std::make_unique<PrintedPage>();
    wxImage& page = printed->page;
    page.Create(W, H, false);
    if (!page.IsOk() || page.GetData() == nullptr) {
        if (error)
            *error = tooLarge;
        return nullptr;
    }
    std::memset(page.GetData(), 255, static_cast<std::size_t>(W) * H * 3);

    const int columns = std::max(1, input.grid.m_photoboothNumberOfColumns);
    const PhotoArea area = DrawDecorations(page, input.imageDir, input.customLayout, columns);
    if (stop())
        return nullptr;

    MyStringMap tags;
    if (input.cameraConnected)
        BuildTags(input.firstPhoto, tags, &input.host, now);
    tags[_("{filename}")] = fileName;

    PhotoEffectsInput effects;
    effects.greenscreen = input.greenscreen;
    effects.imageDir = input.imageDir;
    effects.downloadDirectory = ExpandFolder(DownloadDirectory(input.host, now));
    effects.photoOverlay = LoadPhotoOverlay(input.imageDir);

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
    std::map<Key, wxImage> decoded;
    for (const PhotoPlacement& p : placements)
        decoded[Key(p.photo, p.decodeSize.x, p.decodeSize.y, p.decodeRotation)];
    {
        std::vector<std::thread> decoders;
        for (auto& entry : decoded) {
            const int photo = std::get<0>(entry.first);
            if (photo < 0 || static_cast<std::size_t>(photo) >= input.photos.size())
                continue;
            wxImage* out = &entry.second;
            const Key key = entry.first;
            auto work = [&input, &effects, &stop, out, key, photo] {
                if (stop())
                    return;
                const wxString& path = input.photos[static_cast<std::size_t>(photo)];
                wxImage image = GetBitmapFromJpeg(path, std::get<1>(key), std::get<2>(key),
                                                  std::get<3>(key), input.bw, input.sharpening);
                ApplyPhotoEffects(image, path, photo + 1, effects);
                *out = image;
            };
            try {
                decoders.emplace_back(work);
            } catch (const std::system_error&) {
                work();  // no thread to be had: decode here
            }
        }
        for (std::thread& t : decoders)
            t.join();
    }
    if (stop())
        return nullptr;
    DrawPlacements(page, placements, [&decoded](const PhotoPlacement& p) {
        auto it = decoded.find(Key(p.photo, p.decodeSize.x, p.decodeSize.y, p.decodeRotation));
        return it == decoded.end() ? wxImage() : it->second;
    });

    const wxString overlayPath = input.imageDir + _("/overlay.png");
    if (wxFileName::FileExists(overlayPath))
        DrawPageOverlay(page, LoadPictureFile(overlayPath));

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
    return printed;
}

void RunPrintJob(const PrintJobInput& input, const PrintJobEnv& env,
                 const std::atomic<bool>& cancelled)
{
    auto body = [&] {
        if (!env.sleep(50))
            return;
        g_startPrintingTime = env.now();
        if (input.output != OUTPUT_NONE) {
            const std::time_t started = env.now();
            wxString fileName = PrintCopyStamp(started);
            wxString copyPath;
            if (input.output == OUTPUT_PRINT_AND_SAVE_JPEG
                || input.output == OUTPUT_JPEG_ONLY) {
                const wxString folder = PrintCopyFolder(input.host, started);
                CreateDir(folder);
                copyPath = ReservePrintCopyPath(folder, fileName);
                fileName = wxFileName(copyPath).GetFullName();
            }
            wxString error;
            std::unique_ptr<PrintedPage> page =
                ComposePrintPage(input, fileName, started, &cancelled, &error);
            if (cancelled)
                return;
            if (!page) {
                if (env.failed)
                    env.failed(error);
                return;
            }
            page->copyPath = copyPath;
            page->fileName = fileName;
            if (input.waitForPhotoDisplay && env.photoOnDisplay)
                while (env.photoOnDisplay())
                    if (!env.sleep(250))
                        return;
            if (!env.slot->PublishWhenEmpty(page, [&cancelled] { return cancelled.load(); }))
                return;
            while (!env.slot->WaitUntilEmpty(std::chrono::milliseconds(500)))
                if (cancelled)
                    return;
        }
        while (env.now() <= g_startPrintingTime.load() + input.minProcessingSeconds)
            if (!env.sleep(500))
                return;
    };
    body();
    if (env.ended)
        env.ended();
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
    Reap();
    if (!env.sleep)
        env.sleep = [this](unsigned ms) {
            std::unique_lock<std::mutex> lock(m_mutex);
            return !m_wake.wait_for(lock, std::chrono::milliseconds(ms),
                                    [this] { return m_cancelled.load(); });
        };
    auto job = std::make_unique<Job>();
    Job* raw = job.get();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled = false;
        m_jobs.push_back(std::move(job));
    }
    auto run = [this, raw, input = std::move(input), env = std::move(env)] {
        RunPrintJob(input, env, m_cancelled);
        raw->done = true;
    };
    try {
        raw->thread = std::thread(std::move(run));
    } catch (const std::system_error&) {
        // No thread: the job ends at once, so the printing mark comes back.
        raw->done = true;
        if (env.ended)
            env.ended();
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
