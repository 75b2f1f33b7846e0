// Copying the session's movies from the camera's card, without a window: the
// piece plan, the card search, the transfer into a file, the texts the
// download dialog shows and the status-bar size text. The download dialog
// runs MovieDownloadJob on its worker thread; tests run it directly.
#pragma once

#include "camera/video_file_info.h"
#include "sdk/camera_sdk.h"

#include <wx/arrstr.h>
#include <wx/file.h>
#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <vector>

class CCamera;

// Every movie travels in pieces of this many bytes through one buffer.
constexpr uint32_t kMoviePieceSize = 1048576;

// The byte counts requested from the card for a movie of `size` bytes, in
// order: whole pieces, then the rest (none for an empty movie).
std::vector<uint32_t> MoviePieceSizes(uint32_t size);

// A byte count for the status bar: below 10 MB in kilobytes ("512KB"), then
// in megabytes with one decimal up to 100 MB ("10.0MB"), then whole
// megabytes ("3072MB"); the kilobytes are the nearest, a half rounded down.
wxString SizeToString(int64_t bytes);

// The text line after a run of several movies: "%d movies, %d downloaded",
// then the clauses of the counts that are above 0.
wxString MovieDownloadSummary(size_t movies, int downloaded, int alreadyDownloaded, int notFound);

// The status-bar line after a single movie download: "Movie downloaded: "
// path " (" size ")".
wxString MovieDownloadedStatus(const wxString& moviePath, int64_t size);

// The first item on the camera's card (volumes, folders, sub-folders, their
// items, each by index) whose size and file name (exact bytes) are those of
// `wanted`; the caller releases it. Null when none is. Every other reference
// is released before it returns.
EdsDirectoryItemRef FindMovieOnCard(EdsCameraRef camera, const EdsDirectoryItemInfo& wanted);

// What the download tells its dialog. A dialog hands each call on to the GUI
// thread, in order; the calls come from the worker thread (and SetProgress
// also from inside EdsDownload).
class MovieDownloadReporter {
public:
    virtual ~MovieDownloadReporter() = default;
    // Replaces the text line.
    virtual void SetMessage(const wxString& text) = 0;
    // The gauge, 0 to 100.
    virtual void SetProgress(int percent) = 0;
    // The last call of a run: `message` (empty for none) goes to a message
    // box before the dialog may be closed. Nothing of the run is touched
    // after this call.
    virtual void Finish(const wxString& message) = 0;
};

// The SDK's progress callback for a movie transfer; `context` is the
// MovieDownloadReporter. Never asks the SDK to cancel.
EdsError DownloadProgressFunc(EdsUInt32 percent, EdsVoid* context, EdsBool* cancel);

// The movie file being written, and the files around it. A movie is written
// under a temporary name beside its place (CreateSaveTemporary) and named
// only once it is complete, so that a program stopped during a download
// leaves no cut movie under a movie's name (the next start removes what it
// left, FinishDownloadLeftovers). The default works on the local disk; tests
// replace single operations to make them fail. A step that fails gives the
// system's error number in `error` (0 when it gave none).
class MovieFiles {
public:
    virtual ~MovieFiles();
    // Creates the file of the movie whose place is `path`, under a temporary
    // name; a file still unnamed from an earlier movie goes first. A folder
    // in the movie's place fails it at once (EISDIR).
    virtual bool Create(const wxString& path, int& error);
    // Writes all `size` bytes, or answers false.
    virtual bool Write(const void* data, size_t size, int& error);
    // Closes the file; false when that failed.
    virtual bool Close(int& error);
    // Gives the closed file its place `path`, replacing a file there; false
    // when that failed (the file stays unnamed).
    virtual bool Name(const wxString& path, int& error);
    // The file made by Create while it has not been named; empty otherwise.
    const wxString& Unnamed() const { return m_unnamed; }
    // Removes the file made by Create unless it has been named.
    void Discard();
    // The size of a regular file at `path`; false when there is none.
    virtual bool FileSize(const wxString& path, uint64_t& size);

private:
    wxFile m_file;
    wxString m_unnamed;
};

// The text line of a movie whose transfer the camera broke off with `code`:
// "Download failed: " name, then the reason in brackets. A movie whose file
// could not be made, written or closed says WriteErrorText of its path.
wxString MovieDownloadFailedText(const wxString& name, EdsError code);

// How one movie of a run ended. Every end without the movie (Cancelled,
// Failed, Skipped, CameraGone) leaves no part of its file; its thumbnail
// stays, and the session still lists it, so that a later run brings it.
enum class MovieOutcome {
    Downloaded,         // copied in full
    AlreadyDownloaded,  // a complete copy was on disk; the card was not read
    NotFound,           // not in the session's list, or not on the card
    Cancelled,
    Failed,             // a transfer, write, close or size error
    Skipped,            // the stream or the file could not be made; no piece requested
    CameraGone,         // the camera went before the movie came: its part of a file removed
    NotTried,           // the camera went earlier in the run: the card was not read
};

// One run of the download dialog: the movies of some thumbnails, one after
// the other, into files beside the thumbnails. Runs on one thread (the
// dialog's worker); the cancel flag may be set from any thread and is read
// before each piece. A camera that goes during the run (a piece answered as
// by a camera that no longer answers, or m_cameraGone set) fails the movie
// under way and ends the run.
class MovieDownloadJob {
public:
    // `camera` (null for none) is read for its card and movie list and must
    // outlive the run; `cancelRequested` and `reporter` too.
    MovieDownloadJob(CCamera* camera, MovieDownloadReporter& reporter, const std::atomic<bool>& cancelRequested);

    // The whole run, ending with the reporter's Finish: a message box text
    // without a camera or movies, the last movie's text for one, a summary
    // for several.
    void DownloadMoviesThread(const wxArrayString& thumbnailPaths);
    // One movie, counted in the counters below.
    MovieOutcome DownloadMovieFile(const wxString& thumbnailPath);

    // Set (from any thread) when the camera's session has ended under the
    // run; read before each piece and each movie. Null for never.
    const std::atomic<bool>* m_cameraGone = nullptr;
    // Delete each movie from the card once its copy is complete and checked.
    bool m_deleteAfterDownloading = false;
    // Replaces the local disk (tests); not owned, null for the disk.
    MovieFiles* m_files = nullptr;

    int m_alreadyDownloadedCount = 0;
    int m_downloadedCount = 0;
    int m_notFoundCount = 0;

private:
    MovieOutcome TransferMovie(EdsDirectoryItemRef item, uint32_t size, const wxString& moviePath,
                               const wxString& name);
    bool CameraGoneNow() const { return m_cameraGone && m_cameraGone->load(); }
    // The movie `name` did not come because the camera went: the rest of
    // the run is not tried, and its summary says why.
    MovieOutcome LostWithCamera(EdsDirectoryItemRef item, const wxString& name);
    // Every end of a movie without the movie (cancelled, failed, skipped,
    // lost with the camera) goes here: a transfer begun on `item` (null for
    // none) is cancelled and what its file got removed, the gauge drops to 0;
    // the text line says `text`. The thumbnail and the session's list are
    // left as they were.
    MovieOutcome EndWithoutMovie(MovieOutcome outcome, EdsDirectoryItemRef item, const wxString& text);

    CCamera* m_camera;
    MovieDownloadReporter& m_reporter;
    const std::atomic<bool>& m_cancelRequested;
    MovieFiles m_localFiles;
    // One piece; made at the first transfer and kept for the whole run.
    std::vector<unsigned char> m_buffer;
    // What was said of the movie lost with the camera; empty while the
    // camera is there. A run of several movies says it after its summary.
    wxString m_lostWithCamera;
};
