// The full-screen live view's overlay: read at the frames' size on a worker
// thread, and taken by the GUI thread once it is ready, so that a large
// overlay (an interlaced PNG is read whole) never holds the kiosk; and read
// ahead at the photos' size for the photos it is laid over.
//
// Window-free (wxImage only).
#pragma once

#include "imaging/stop_check.h"
#include "photobooth/picture_files.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include <wx/gdicmn.h>
#include <wx/string.h>

// The overlay at one frame size, in the planes the pixel stages take.
struct EvfOverlay
{
    wxString path;
    wxSize size;
    // One byte a pixel each; all null when the picture was refused (`why`).
    // Alpha is null for a picture without transparency, which is not drawn.
    std::unique_ptr<unsigned char[]> red;
    std::unique_ptr<unsigned char[]> green;
    std::unique_ptr<unsigned char[]> blue;
    std::unique_ptr<unsigned char[]> alpha;
    PictureRefusal why = PictureRefusal::None;
};

// Reads the picture at `path` decoded no larger than `frame` needs
// (LoadPictureFile) and stretched to exactly `frame`. Any thread; a `stop`
// that answers true ends it by throwing WorkStopped.
// A stop that answers true before anything is read leaves the file unopened.
EvfOverlay ReadEvfOverlay(const wxString& path, const wxSize& frame, const StopCheck* stop = nullptr);

// How the reads of ReadEvfOverlay went since the start, over every thread
// (tests): the ones that opened their file, and of those the ones that ran
// to their end and the ones a stop ended.
struct EvfOverlayReads
{
    std::uint64_t started = 0;
    std::uint64_t finished = 0;
    std::uint64_t stopped = 0;
};
EvfOverlayReads EvfOverlayReadCounts();

// Tests: called on the worker as each read of ReadEvfOverlay starts (after it
// is counted), with the read's stop; a test holds a read there until it is
// stopped. Set and cleared while no read runs; empty by default.
using EvfOverlayReadHook = std::function<void(const StopCheck* stop)>;
void SetEvfOverlayReadHook(EvfOverlayReadHook hook);

// Reads the overlay ahead on a worker and hands the result to the GUI
// thread, which never waits for it. GUI thread only.
class EvfOverlayReader
{
public:
    // Runs the work on a thread of its own; the flag answers true once the
    // work is no longer wanted (the program's print workers in the window).
    using Starter = std::function<void(std::function<void(const std::atomic<bool>& cancelled)>)>;
    explicit EvfOverlayReader(Starter start);
    // A read still under way is dropped: its result goes nowhere.
    ~EvfOverlayReader();

    // What the reader's end does, before it: the read under way and the read
    // ahead stop, and nothing is read from now on (Take gives nothing).
    void Stop();

    // The overlay of `path` at `frame` once the worker has read it, given
    // once; null while it is being read. Asking for another path or size
    // starts reading that one (the read under way is stopped), and asking
    // again for the same one while it is read starts nothing.
    std::unique_ptr<EvfOverlay> Take(const wxString& path, const wxSize& frame);

    // Reads the overlay of `path` at `size` into the kept pictures
    // (KeptPictureStretched) on a worker, for the photos it is laid over, so
    // that the first of them does not wait for it. Once for each path and
    // size; asking for another stops the read under way, as does the
    // reader's end. The kept pictures say a refusal only to the first who
    // asks: `refused` is called on the worker, with the reason, when that is
    // this read.
    void ReadAheadForPhotos(const wxString& path, const wxSize& size, std::function<void(PictureRefusal)> refused);

private:
    struct Request;
    Starter m_start;
    std::shared_ptr<Request> m_request;
    // The read ahead for the photos last asked for.
    wxString m_aheadPath;
    wxSize m_aheadSize;
    std::shared_ptr<std::atomic<bool>> m_aheadDropped;
    bool m_stopped = false;
};
