/*
 * Reads an overlay picture into separate red, green, blue and optional alpha planes at a frame's
 * size, and runs such reads as background tasks through EvfOverlayReader. Take is polled with a
 * path and size. The first call starts a task through the Starter and returns null. Later calls
 * with the same key return null until the result is ready, then hand it over once. A different key
 * drops the old request and starts a new one. The GUI side and the task share a Request: its
 * result and done flag sit under its mutex, and its dropped flag, together with the Starter's
 * cancelled flag, stops the read. ReadAheadForPhotos runs a separate read with its own dropped
 * flag. Stop drops both kinds. Global counters and a test hook observe ReadEvfOverlay.
 */
#include "photobooth/evf_overlay.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>

#include <wx/image.h>

namespace {

// Copies one channel out of interleaved RGB; for example, the green value of pixel 2 sits at 3·2 +
// 1 = 7.
std::unique_ptr<unsigned char[]> Plane(const unsigned char* rgb, std::size_t pixels, int channel)
{
    std::unique_ptr<unsigned char[]> plane(new unsigned char[pixels]);
    for (std::size_t i = 0; i < pixels; ++i)
        plane[i] = rgb[3 * i + channel];
    return plane;
}

std::mutex g_readHookMutex;
EvfOverlayReadHook g_readHook;

std::atomic<std::uint64_t> g_readsStarted{0};
std::atomic<std::uint64_t> g_readsFinished{0};
std::atomic<std::uint64_t> g_readsStopped{0};

EvfOverlay ReadOverlayFile(const wxString& path, const wxSize& frame, const StopCheck* stop)
{
    EvfOverlay overlay;
    overlay.path = path;
    overlay.size = frame;
    wxImage image = LoadPictureFile(path, frame, &overlay.why, stop);
    // On failure the overlay keeps its path, size and LoadPictureFile's reason, but has no planes.
    if (!image.IsOk())
        return overlay;
    if (image.GetSize() != frame)
        image.Rescale(frame.x, frame.y, wxIMAGE_QUALITY_HIGH);
    if (!image.IsOk()) {
        overlay.why = PictureRefusal::Damaged;
        return overlay;
    }
    // The pixel count is computed in size_t; for example, 1920×1080 gives 2,073,600 bytes per
    // plane.
    const std::size_t pixels = static_cast<std::size_t>(frame.x) * static_cast<std::size_t>(frame.y);
    overlay.red = Plane(image.GetData(), pixels, 0);
    overlay.green = Plane(image.GetData(), pixels, 1);
    overlay.blue = Plane(image.GetData(), pixels, 2);
    // The alpha plane exists only when the image has alpha; otherwise it stays null.
    if (image.HasAlpha()) {
        overlay.alpha.reset(new unsigned char[pixels]);
        std::memcpy(overlay.alpha.get(), image.GetAlpha(), pixels);
    }
    return overlay;
}

} // namespace

EvfOverlay ReadEvfOverlay(const wxString& path, const wxSize& frame, const StopCheck* stop)
{
    // A read no longer wanted when its worker comes to it (the booth has
    // closed meanwhile) does not open the file.
    if (StopRequested(stop))
        throw WorkStopped();
    // Success adds to finished and a stop adds to stopped; any other exception propagates having
    // counted only as started.
    g_readsStarted.fetch_add(1, std::memory_order_relaxed);
    try {
        EvfOverlayReadHook hook;
        {
            std::lock_guard<std::mutex> lock(g_readHookMutex);
            hook = g_readHook;
        }
        if (hook)
            hook(stop);
        EvfOverlay overlay = ReadOverlayFile(path, frame, stop);
        g_readsFinished.fetch_add(1, std::memory_order_relaxed);
        return overlay;
    } catch (const WorkStopped&) {
        g_readsStopped.fetch_add(1, std::memory_order_relaxed);
        throw;
    }
}

void SetEvfOverlayReadHook(EvfOverlayReadHook hook)
{
    std::lock_guard<std::mutex> lock(g_readHookMutex);
    g_readHook = std::move(hook);
}

EvfOverlayReads EvfOverlayReadCounts()
{
    EvfOverlayReads reads;
    reads.started = g_readsStarted.load(std::memory_order_relaxed);
    reads.finished = g_readsFinished.load(std::memory_order_relaxed);
    reads.stopped = g_readsStopped.load(std::memory_order_relaxed);
    return reads;
}

// One overlay asked for: the worker's own copy of what to read, and its
// result once read.
struct EvfOverlayReader::Request
{
    Request(const wxString& p, const wxSize& s) : path(p), size(s) {}
    const wxString path;  // the GUI thread's copy: compared there only
    const wxSize size;
    // dropped is atomic because the task's stop check reads it without the mutex; done and result
    // are read and written only under the mutex.
    std::atomic<bool> dropped{false};
    std::mutex mutex;
    bool done = false;
    std::unique_ptr<EvfOverlay> result;
};

EvfOverlayReader::EvfOverlayReader(Starter start) : m_start(std::move(start)) {}

EvfOverlayReader::~EvfOverlayReader()
{
    Stop();
}

void EvfOverlayReader::Stop()
{
    // Once set, every later Take and ReadAheadForPhotos returns at once.
    m_stopped = true;
    if (m_request)
        m_request->dropped = true;
    // Releases only the GUI side's hold; the running task keeps its own reference to the request.
    m_request.reset();
    if (m_aheadDropped)
        *m_aheadDropped = true;
}

void EvfOverlayReader::ReadAheadForPhotos(const wxString& path, const wxSize& size,
                                          std::function<void(PictureRefusal)> refused)
{
    // The same path and size as the last read-ahead start nothing new, so repeated calls do not
    // read the file again.
    if (m_stopped || path.empty() || size.x < 1 || size.y < 1 || (path == m_aheadPath && size == m_aheadSize))
        return;
    // A new read-ahead drops the previous one before replacing its flag.
    if (m_aheadDropped)
        *m_aheadDropped = true;
    m_aheadPath = path;
    m_aheadSize = size;
    m_aheadDropped = std::make_shared<std::atomic<bool>>(false);
    m_start([dropped = m_aheadDropped, path = wxString(path), size,
             refused = std::move(refused)](const std::atomic<bool>& cancelled) {
        const StopCheck stop = [&dropped, &cancelled] {
            return dropped->load(std::memory_order_relaxed) || cancelled.load(std::memory_order_relaxed);
        };
        try {
            const KeptPicture kept = KeptPictureStretched(path, size, &stop);
            // The refusal is reported only when the read was not stopped in the meantime, and from
            // inside the started task.
            if (kept.refusedNow && refused && !stop())
                refused(kept.why);
        } catch (const WorkStopped&) {
        }
    });
}

std::unique_ptr<EvfOverlay> EvfOverlayReader::Take(const wxString& path, const wxSize& frame)
{
    if (m_stopped)
        return nullptr;
    // Polling with the same key only checks whether the result is ready.
    if (m_request && m_request->path == path && m_request->size == frame) {
        std::unique_ptr<EvfOverlay> result;
        {
            std::lock_guard<std::mutex> lock(m_request->mutex);
            // Not done yet: returns null and keeps the request for the next poll.
            if (!m_request->done)
                return nullptr;
            result = std::move(m_request->result);
        }
        // Once the worker has let go of its closure this frees the request,
        // its mutex with it: only after the lock has ended.
        m_request.reset();
        return result;
    }
    // A different key drops the old read, which stops at its next check, and starts a fresh one.
    if (m_request)
        m_request->dropped = true;
    m_request = std::make_shared<Request>(path, frame);
    // The worker reads from copies of its own: a wxString shared between
    // threads caches its narrow conversion unguarded.
    m_start([request = m_request, path = wxString(path), frame](const std::atomic<bool>& cancelled) {
        const StopCheck stop = [&request, &cancelled] {
            return request->dropped.load(std::memory_order_relaxed) || cancelled.load(std::memory_order_relaxed);
        };
        std::unique_ptr<EvfOverlay> overlay;
        try {
            overlay = std::make_unique<EvfOverlay>(ReadEvfOverlay(path, frame, &stop));
        } catch (const WorkStopped&) {
            // A stopped read never sets done; its request has already been dropped or cancelled,
            // so no poll waits for it.
            return;
        }
        // The lock publishes the result and done together, so Take never sees done without the
        // result.
        std::lock_guard<std::mutex> lock(request->mutex);
        request->result = std::move(overlay);
        request->done = true;
    });
    return nullptr;
}
