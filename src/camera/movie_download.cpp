#include "camera/movie_download.h"

#include "camera/camera.h"
#include "camera/camera_error_text.h"
#include "imaging/safe_save.h"
#include "sdk/scoped_ref.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A child that cannot be counted has none.
EdsUInt32 ChildCount(EdsBaseRef parent)
{
    EdsUInt32 count = 0;
    if (EdsGetChildCount(parent, &count) != EDS_ERR_OK)
        return 0;
    return count;
}

bool SameItem(EdsBaseRef item, const EdsDirectoryItemInfo& wanted)
{
    EdsDirectoryItemInfo info;
    std::memset(&info, 0, sizeof info);
    if (EdsGetDirectoryItemInfo(item, &info) != EDS_ERR_OK)
        return false;
    if (info.size != wanted.size)
        return false;
    const size_t length = strnlen(info.szFileName, sizeof info.szFileName);
    return length == strnlen(wanted.szFileName, sizeof wanted.szFileName) &&
           std::memcmp(info.szFileName, wanted.szFileName, length) == 0;
}

// Searches the children of `parent`; `depth` 0 compares them as items, above
// that walks into each. The match is handed to the caller unreleased.
EdsBaseRef SearchLevel(EdsBaseRef parent, int depth, const EdsDirectoryItemInfo& wanted)
{
    const EdsUInt32 count = ChildCount(parent);
    for (EdsUInt32 i = 0; i < count; ++i) {
        EdsBaseRef child = nullptr;
        if (EdsGetChildAtIndex(parent, static_cast<EdsInt32>(i), &child) != EDS_ERR_OK || !child)
            continue;
        if (depth == 0) {
            if (SameItem(child, wanted))
                return child;
            EdsRelease(child);
            continue;
        }
        EdsBaseRef found = SearchLevel(child, depth - 1, wanted);
        EdsRelease(child);
        if (found)
            return found;
    }
    return nullptr;
}

}  // namespace

std::vector<uint32_t> MoviePieceSizes(uint32_t size)
{
    std::vector<uint32_t> pieces;
    uint32_t remaining = size;
    while (remaining > kMoviePieceSize) {
        pieces.push_back(kMoviePieceSize);
        remaining -= kMoviePieceSize;
    }
    if (remaining > 0)
        pieces.push_back(remaining);
    return pieces;
}

wxString SizeToString(int64_t bytes)
{
    // The nearest kilobyte, an exact half rounded down.
    const int64_t numerator = bytes + 511;
    int64_t kb = numerator / 1024;
    if (numerator < 0 && numerator % 1024 != 0)
        --kb;
    if (kb <= 10239)
        return wxString::Format(_("%ldKB"), static_cast<long>(kb));
    if (kb <= 102399)
        return wxString::Format(_("%0.1fMB"), static_cast<double>(kb) / 1024.0);
    return wxString::Format(_("%ldMB"), static_cast<long>(kb / 1024));
}

wxString MovieDownloadSummary(size_t movies, int downloaded, int alreadyDownloaded, int notFound)
{
    wxString text = wxString::Format(_("%d movies, %d downloaded"), static_cast<int>(movies), downloaded);
    if (alreadyDownloaded > 0)
        text += wxString::Format(_(", %d already downloaded"), alreadyDownloaded);
    if (notFound > 0)
        text += wxString::Format(_(", %d not found on memory card"), notFound);
    return text;
}

wxString MovieDownloadedStatus(const wxString& moviePath, int64_t size)
{
    return _("Movie downloaded: ") + moviePath + _(" (") + SizeToString(size) + _(")");
}

wxString MovieDownloadFailedText(const wxString& name, EdsError code)
{
    return _("Download failed: ") + name + _(" (") + TransferErrorText(code) + _(")");
}

EdsDirectoryItemRef FindMovieOnCard(EdsCameraRef camera, const EdsDirectoryItemInfo& wanted)
{
    if (!camera)
        return nullptr;
    // Volumes, their folders, the sub-folders, and the items in those.
    return SearchLevel(camera, 3, wanted);
}

EdsError DownloadProgressFunc(EdsUInt32 percent, EdsVoid* context, EdsBool* /*cancel*/)
{
    if (context)
        static_cast<MovieDownloadReporter*>(context)->SetProgress(static_cast<int>(percent));
    return EDS_ERR_OK;
}

// ----- MovieFiles

MovieFiles::~MovieFiles()
{
    Discard();
}

bool MovieFiles::Create(const wxString& path, int& error)
{
    wxLogNull quiet;  // failures are reported in the dialog
    Discard();
    // Nothing could be named there: no piece is asked for.
    if (wxFileName::DirExists(path)) {
        error = EISDIR;
        return false;
    }
    const int fd = CreateSaveTemporary(path, &m_unnamed, &error);
    if (fd < 0)
        return false;
    m_file.Attach(fd);
    return true;
}

bool MovieFiles::Write(const void* data, size_t size, int& error)
{
    wxLogNull quiet;
    // A write the disk takes only in part is followed by one for the rest,
    // which tells why it stopped.
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const size_t wrote = m_file.Write(bytes, size);
        if (wrote == 0) {
            error = m_file.GetLastError();
            return false;
        }
        bytes += wrote;
        size -= wrote;
    }
    return true;
}

bool MovieFiles::Close(int& error)
{
    wxLogNull quiet;
    if (m_file.Close())
        return true;
    error = m_file.GetLastError();
    return false;
}

bool MovieFiles::Name(const wxString& path, int& error)
{
    if (m_unnamed.empty()) {
        error = ENOENT;
        return false;
    }
    if (std::rename(m_unnamed.fn_str(), path.fn_str()) != 0) {
        error = errno;
        return false;
    }
    ReleaseSaveTemporary(m_unnamed);
    m_unnamed.clear();
    return true;
}

void MovieFiles::Discard()
{
    if (m_unnamed.empty())
        return;
    if (m_file.IsOpened()) {
        wxLogNull quiet;
        m_file.Close();
    }
    std::remove(m_unnamed.fn_str());
    ReleaseSaveTemporary(m_unnamed);
    m_unnamed.clear();
}

bool MovieFiles::FileSize(const wxString& path, uint64_t& size)
{
    if (!wxFileName::FileExists(path))
        return false;
    const wxULongLong length = wxFileName::GetSize(path);
    if (length == wxInvalidSize)
        return false;
    size = length.GetValue();
    return true;
}

// ----- MovieDownloadJob

MovieDownloadJob::MovieDownloadJob(CCamera* camera, MovieDownloadReporter& reporter,
                                   const std::atomic<bool>& cancelRequested)
    : m_camera(camera), m_reporter(reporter), m_cancelRequested(cancelRequested)
{
}

void MovieDownloadJob::DownloadMoviesThread(const wxArrayString& thumbnailPaths)
{
    wxString message;
    if (!m_camera) {
        message = _("No camera!");
    } else if (thumbnailPaths.empty()) {
        message = _("No movies to download");
    } else if (thumbnailPaths.size() == 1) {
        DownloadMovieFile(thumbnailPaths[0]);
    } else {
        // A cancel does not end the loop: each later movie meets it before
        // its first piece.
        for (const wxString& path : thumbnailPaths)
            DownloadMovieFile(path);
        wxString summary =
            MovieDownloadSummary(thumbnailPaths.size(), m_downloadedCount, m_alreadyDownloadedCount, m_notFoundCount);
        if (!m_lostWithCamera.empty())
            summary += wxS("\n") + m_lostWithCamera;
        m_reporter.SetMessage(summary);
    }
    std::vector<unsigned char>().swap(m_buffer);
    m_reporter.Finish(message);
}

MovieOutcome MovieDownloadJob::DownloadMovieFile(const wxString& thumbnailPath)
{
    VideoFileInfo info;
    if (m_camera && m_camera->GetVideoFileInfo(info, thumbnailPath)) {
        const wxString moviePath = MoviePath(thumbnailPath);
        const wxString name = wxFileName(moviePath).GetFullName();
        if (!m_lostWithCamera.empty())
            return MovieOutcome::NotTried;
        m_reporter.SetMessage(_("Downloading ") + name + _("..."));

        MovieFiles& files = m_files ? *m_files : m_localFiles;
        uint64_t existing = 0;
        if (files.FileSize(moviePath, existing) && existing == info.m_itemInfo.size) {
            m_reporter.SetMessage(name + _(" already downloaded"));
            ++m_alreadyDownloadedCount;
            return MovieOutcome::AlreadyDownloaded;
        }

        // A user's cancel is said as such, whatever else happens.
        const bool cancelled = m_cancelRequested.load();
        if (!cancelled && CameraGoneNow())
            return LostWithCamera(nullptr, name);
        ScopedRef item(FindMovieOnCard(m_camera->m_cameraRef, info.m_itemInfo));
        if (item.get())
            return TransferMovie(item.get(), info.m_itemInfo.size, moviePath, name);
        // Not found on a card that went with its camera.
        if (!cancelled && (CameraGoneNow() || m_camera->TellIfGone()))
            return LostWithCamera(nullptr, name);
    }
    m_reporter.SetMessage(_("Movie file not found on memory card"));
    ++m_notFoundCount;
    return MovieOutcome::NotFound;
}

MovieOutcome MovieDownloadJob::TransferMovie(EdsDirectoryItemRef item, uint32_t size, const wxString& moviePath,
                                             const wxString& name)
{
    MovieFiles& files = m_files ? *m_files : m_localFiles;
    if (m_buffer.size() != kMoviePieceSize)
        m_buffer.assign(kMoviePieceSize, 0);

    // What ended the transfer short of a complete file, as the text line
    // says it; empty while nothing did.
    wxString failure;
    // The transfer broke off because the camera went.
    bool cameraWent = false;
    bool fileMade = false;
    {
        ScopedRef stream;
        EdsError code = EdsCreateMemoryStreamFromPointer(m_buffer.data(), m_buffer.size(), stream.out());
        if (code == EDS_ERR_OK)
            code = EdsSetProgressCallback(stream.get(), DownloadProgressFunc, kEdsProgressOption_Periodically,
                                          static_cast<MovieDownloadReporter*>(&m_reporter));
        int error = 0;
        if (code != EDS_ERR_OK)
            failure = MovieDownloadFailedText(name, code);
        else if (!(fileMade = files.Create(moviePath, error)))
            failure = WriteErrorText(moviePath, error);
        if (fileMade) {
            for (uint32_t piece : MoviePieceSizes(size)) {
                if (m_cancelRequested.load())
                    break;
                if (CameraGoneNow()) {
                    cameraWent = true;
                    break;
                }
                EdsUInt64 received = 0;
                // A piece must fill the buffer as far as asked: anything less
                // would put stale bytes into the movie.
                code = EdsSeek(stream.get(), 0, kEdsSeek_Begin);
                if (code == EDS_ERR_OK)
                    code = EdsDownload(item, piece, stream.get());
                if (code == EDS_ERR_OK)
                    code = EdsGetPosition(stream.get(), &received);
                if (code != EDS_ERR_OK) {
                    // A camera that no longer answers is not asked again;
                    // its shutdown is posted once.
                    cameraWent = IsGoneAnswer(code) && (CameraGoneNow() || m_camera->TellIfGone());
                    failure = MovieDownloadFailedText(name, code);
                    break;
                }
                if (received != piece) {
                    failure = _("Download failed: ") + name +
                              wxString::Format(_(" (the camera sent %llu of %u bytes of a piece)"),
                                               static_cast<unsigned long long>(received), piece);
                    break;
                }
                if (!files.Write(m_buffer.data(), piece, error)) {
                    failure = WriteErrorText(moviePath, error);
                    break;
                }
            }
            // The movie only counts when its file is closed and holds every
            // byte of the item; nothing else may lead to a deletion.
            error = 0;
            if (!files.Close(error) && failure.empty())
                failure = WriteErrorText(moviePath, error);
        }
        // The stream goes before the closing updates, so that no progress
        // report can follow them.
    }

    if (!fileMade)
        return EndWithoutMovie(MovieOutcome::Skipped, nullptr, failure);
    if (cameraWent)
        return LostWithCamera(item, name);
    if (m_cancelRequested.load())
        return EndWithoutMovie(MovieOutcome::Cancelled, item, _("Download cancelled: ") + name);
    uint64_t written = 0;
    if (failure.empty()) {
        int error = 0;
        if (!files.FileSize(files.Unnamed(), written))
            failure = WriteErrorText(moviePath, ENOENT);
        else if (written != size)
            failure = WriteErrorText(moviePath, 0) +
                      wxString::Format(_(" (the file holds %llu of the movie's %u bytes)"),
                                       static_cast<unsigned long long>(written), size);
        else if (!files.Name(moviePath, error))
            failure = WriteErrorText(moviePath, error);
    }
    if (!failure.empty())
        return EndWithoutMovie(MovieOutcome::Failed, item, failure);

    EdsDownloadComplete(item);
    ++m_downloadedCount;
    wxString text = name + _(" downloaded");
    if (m_deleteAfterDownloading && EdsDeleteDirectoryItem(item) == EDS_ERR_OK)
        text += _("\nand deleted from memory card");
    m_reporter.SetMessage(text);
    return MovieOutcome::Downloaded;
}

MovieOutcome MovieDownloadJob::LostWithCamera(EdsDirectoryItemRef item, const wxString& name)
{
    m_lostWithCamera = _("Download failed: ") + name + _(" (") + CameraLostText() + _(")");
    return EndWithoutMovie(MovieOutcome::CameraGone, item, m_lostWithCamera);
}

MovieOutcome MovieDownloadJob::EndWithoutMovie(MovieOutcome outcome, EdsDirectoryItemRef item, const wxString& text)
{
    // Only what this download wrote goes. The thumbnail was written when the
    // movie was recorded and stands for the movie, which is still on the
    // card: it stays, and the session keeps offering the movie.
    if (item) {
        EdsDownloadCancel(item);
        (m_files ? *m_files : m_localFiles).Discard();
        m_reporter.SetProgress(0);
    }
    m_reporter.SetMessage(text);
    return outcome;
}
