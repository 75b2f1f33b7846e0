// Object events: images the camera hands over, new files on its card and the
// thumbnails of new movies.
#include "camera/camera_transfer.h"

#include "camera/camera.h"
#include "camera/camera_error_text.h"
#include "camera/camera_events.h"
#include "camera/display_image_event.h"
#include "camera/download_buffers.h"
#include "camera/file_naming.h"
#include "camera/shot_rescue.h"
#include "imaging/exif.h"
#include "sdk/scoped_ref.h"

#include <wx/intl.h>

#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A movie thumbnail never needs more; a larger one cannot be fetched.
const size_t kThumbnailBufferSize = 65536;

// Ends a transfer early; every other exception ends it the same way.
struct Abandon {};

// A step of a transfer that failed is tried this many times more, after a
// pause each time.
const int kDownloadRetries = 3;
const unsigned kDownloadRetryPauseMs = 250;

// Has the window make its picture of the downloaded bytes on a thread of its
// own while this thread writes the file, so that the file costs no time on
// the way to the screen. The bytes must stay valid and unchanged until Take,
// or the destructor, has waited for that thread.
class DisplayPreparation {
public:
    DisplayPreparation(CameraHost* window, const unsigned char* data, size_t size, int orientation)
    {
        if (!window)
            return;
        try {
            m_thread = std::thread([this, window, data, size, orientation] {
                m_prepared = window->PrepareDisplay(data, size, orientation);
            });
        } catch (...) {
            // No thread to be had: made here when it is taken.
            m_window = window;
            m_data = data;
            m_size = size;
            m_orientation = orientation;
        }
    }
    ~DisplayPreparation() { Wait(); }
    DisplayPreparation(const DisplayPreparation&) = delete;
    DisplayPreparation& operator=(const DisplayPreparation&) = delete;

    std::shared_ptr<PreparedDisplay> Take()
    {
        Wait();
        if (m_window) {
            m_prepared = m_window->PrepareDisplay(m_data, m_size, m_orientation);
            m_window = nullptr;
        }
        return std::move(m_prepared);
    }

private:
    void Wait()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    std::thread m_thread;
    std::shared_ptr<PreparedDisplay> m_prepared;
    CameraHost* m_window = nullptr;
    const unsigned char* m_data = nullptr;
    size_t m_size = 0;
    int m_orientation = 0;
};

// The camera's 8-bit file name, each byte one character.
wxString CameraFileName(const EdsDirectoryItemInfo& info)
{
    return wxString(info.szFileName, wxConvISO8859_1, strnlen(info.szFileName, sizeof info.szFileName));
}

}  // namespace

CCamera::ImageType TransferImageKind(const wxString& cameraName, const wxString& previousName)
{
    const bool raw = cameraName.Right(3).IsSameAs(wxGetTranslation("CR2"), false);
    const bool paired = cameraName.Left(8) == previousName.Left(8);
    if (raw)
        return paired ? CCamera::CR2_PAIRED : CCamera::CR2_NUMBERED;
    return paired ? CCamera::JPG_PAIRED : CCamera::JPG_NUMBERED;
}

namespace {

// Where a picture is whose file did not reach the computer, as the sentence
// that ends what is said of it; `lost` when it is nowhere else.
wxString WhereThePictureIs(bool keptOnCard, const wxString& pairSavedAs, const wxString& lost)
{
    if (!pairSavedAs.empty())
        return _(". The picture is kept in its other file: ") + pairSavedAs;
    if (keptOnCard)
        return _(". The picture is still on the camera's memory card.");
    return lost;
}

}  // namespace

bool FirstFileOfPair(bool rawPlusJpeg, const wxString& cameraName, const wxString& previousName)
{
    return rawPlusJpeg && !cameraName.empty() && cameraName.Left(8) != previousName.Left(8);
}

wxString OtherFileOfPair(const wxString& cameraName)
{
    const bool raw = cameraName.Right(3).IsSameAs(wxGetTranslation("CR2"), false);
    return cameraName.Left(8) + (raw ? wxGetTranslation(".JPG") : wxGetTranslation(".CR2"));
}

wxString DownloadGivenUpText(const wxString& cameraName, bool keptOnCard, const wxString& pairSavedAs,
                             bool otherFileToCome, bool cameraGone)
{
    wxString error =
        cameraName.empty() ? wxString(_("Error downloading image")) : _("Error downloading image: ") + cameraName;
    if (cameraGone)
        error += _(" (") + CameraLostText() + _(")");
    return error + WhereThePictureIs(keptOnCard, pairSavedAs,
                                     otherFileToCome ? _(". This file of its RAW+JPEG pair is lost.")
                                                     : _(". The picture could not be transferred and is lost."));
}

wxString ShotNotWrittenText(const wxString& failed, bool keptOnCard, const wxString& pairSavedAs,
                            bool otherFileToCome)
{
    return failed + WhereThePictureIs(keptOnCard, pairSavedAs,
                                      otherFileToCome ? _(". This file of its RAW+JPEG pair is lost.")
                                                      : _(". The picture is lost."));
}

wxString MovieThumbnailNotWrittenText(const wxString& failed)
{
    return failed + _(". The movie stays on the camera's memory card; Download Movies... does not offer it.");
}

bool IgnoreImage(const HostSnapshot& host, const wxString& cameraName)
{
    return cameraName.find(wxGetTranslation(".CR2"), 1) != wxString::npos && host.storeImage == 3 &&
           host.enableOnlyDownloadJpegToPC && host.rawPlusJpeg;
}

bool SaveToCameraOnly(const HostSnapshot& host)
{
    return host.cameraConnected && host.storeImage == 2;
}

bool IsMovieFileName(const wxString& cameraName)
{
    return cameraName.find(wxGetTranslation(".MOV"), 1) != wxString::npos;
}

int OrientationDegrees(int orientationSetting)
{
    switch (orientationSetting) {
    case 0:
        return 0;
    case 1:
        return 270;
    case 2:
        return 90;
    case 3:
        return 180;
    default:
        return -1;
    }
}

bool AnnouncesCardItems(const CCamera& camera)
{
    return camera.m_isNewGeneration;
}

EdsError CCamera::handleObjectEvent(EdsObjectEvent event, EdsBaseRef item)
{
    // Each branch owns the item from here on and releases it.
    switch (event) {
    case kEdsObjectEvent_DirItemRequestTransfer:
        TransferRequestedItem(item);
        break;
    case kEdsObjectEvent_DirItemCreated:
        HandleItemCreated(item);
        break;
    default:
        if (item)
            EdsRelease(item);
        break;
    }
    return EDS_ERR_OK;
}

EdsError CCamera::ProgressFunc(EdsUInt32 percent, EdsVoid* context, EdsBool*)
{
    if (context)
        static_cast<CCamera*>(context)->ReleaseProgressCB(percent);
    return EDS_ERR_OK;
}

EdsError CCamera::ReleaseProgressCB(EdsUInt32 percent)
{
    if (!m_window)
        return EDS_ERR_OK;
    wxCriticalSectionLocker lock(m_criticalSection);
    m_progress = static_cast<int32_t>(percent);
    PostEvent(WM_RELEASE_PROGRESS, static_cast<int>(percent));
    return EDS_ERR_OK;
}

void CCamera::PostDisplayImage(const unsigned char* data, uint32_t size, const Exif& record,
                               const wxString& errorText)
{
    if (m_window)
        m_window->PostCameraEvent(new CDisplayImageEvent(data, size, record, errorText));
}

void CCamera::TransferRequestedItem(EdsDirectoryItemRef item)
{
    Downloading(true);
    {
        // Released in reverse order: the stream before the buffer it writes
        // into, the item last.
        ScopedRef itemRef(item);
        std::vector<unsigned char> buffer;
        ScopedRef stream;
        wxString cameraName;
        bool firstOfPair = false;
        const HostSnapshot host = m_window ? m_window->Snapshot() : HostSnapshot();
        const bool keptOnCard = !m_previewShot && host.storeImage == 3;
        // Whether the camera has been told how the transfer ended, and whether
        // the window has been given the image or told why there is none.
        bool cameraTold = false;
        bool windowTold = false;
        auto dropStream = [&stream] {
            if (stream.get()) {
                EdsRelease(stream.get());
                *stream.out() = nullptr;
            }
        };
        // The transfer ended because the camera no longer answers: what is
        // said of the picture says so, and the camera's going follows it.
        bool cameraGone = false;
        // The camera holds the picture until it has been transferred or the
        // transfer cancelled, so a step that failed is tried again after a
        // pause, also after an answer of lost connection while the camera
        // still answers; a camera that has gone is not asked again.
        auto retried = [this, &cameraGone](const std::function<EdsError()>& step) {
            for (int attempt = 0;; ++attempt) {
                const EdsError result = step();
                if (result == EDS_ERR_OK)
                    return true;
                if (IsGoneAnswer(result) && CameraGone(m_cameraRef)) {
                    cameraGone = true;
                    return false;
                }
                if (attempt >= kDownloadRetries)
                    return false;
                Sleep(kDownloadRetryPauseMs);
            }
        };
        // The other file of the pair whose first file came before this one:
        // a file whose name cannot be read is that one.
        const wxString pairFileToCome = std::exchange(m_pairFileToCome, wxString());
        try {
            EdsDirectoryItemInfo info;
            if (!item || !retried([&] {
                    std::memset(&info, 0, sizeof info);
                    return EdsGetDirectoryItemInfo(item, &info);
                })) {
                cameraName = pairFileToCome;
                throw Abandon();
            }
            cameraName = CameraFileName(info);
            // Whether the other file of this one's pair is still to come,
            // told by the file before it also when that one never came over.
            firstOfPair = !m_previewShot && FirstFileOfPair(host.rawPlusJpeg, cameraName, m_lastItemName);
            m_lastItemName = cameraName;
            if (firstOfPair)
                m_pairFileToCome = OtherFileOfPair(cameraName);

            if (IgnoreImage(host, cameraName)) {
                // Kept on the card only: nothing to download or show.
                windowTold = true;
                EdsDownloadComplete(item);
                cameraTold = true;
            } else {
                const uint32_t size = info.size;
                buffer = m_downloadBuffers->Take(size);
                // Every attempt starts from the picture's first byte in a
                // fresh stream over the buffer.
                const bool downloaded = retried([&]() -> EdsError {
                    dropStream();
                    EdsError result = EdsCreateMemoryStreamFromPointer(buffer.data(), size, stream.out());
                    if (result == EDS_ERR_OK)
                        result = EdsSetProgressCallback(stream.get(), &CCamera::ProgressFunc,
                                                        kEdsProgressOption_Periodically, this);
                    if (result == EDS_ERR_OK)
                        result = EdsDownload(item, size, stream.get());
                    return result;
                });
                if (!downloaded)
                    throw Abandon();

                const ImageType kind = TransferImageKind(cameraName, m_previousFilename);
                if (kind == JPG_PAIRED) {
                    wxCriticalSectionLocker lock(m_criticalSection);
                    m_progress = 0;
                }
                m_previousFilename = cameraName;

                // The stream was made over exactly `size` bytes of the
                // buffer: the picture is there even when the stream cannot
                // tell where it put it.
                EdsVoid* pointer = nullptr;
                if (EdsGetPointer(stream.get(), &pointer) != EDS_ERR_OK || !pointer)
                    pointer = buffer.data();
                unsigned char* data = static_cast<unsigned char*>(pointer);
                Exif record(data, size);
                const int degrees = OrientationDegrees(host.orientationSetting);
                if (degrees >= 0)
                    record.SetOrientation(degrees, data, size);
                if (!host.comment.empty())
                    record.SetComment(host.comment, data, size);

                // The bytes are final now: the window's picture of them is
                // made while the file is written.
                std::shared_ptr<PreparedDisplay> prepared;
                wxString errorText;
                // The other file of this picture's RAW+JPEG pair, in the
                // folder, when this one could be written nowhere.
                wxString keptInPair;
                {
                    DisplayPreparation preparation(m_window, data, size, record.m_orientation);
                    // A preview shot is shown but never kept.
                    if (!m_previewShot) {
                        const ShotSave save = SaveShot(GetFilename(kind, &record, cameraName.Left(8)), data, size);
                        record.m_pathname = save.path;
                        errorText = save.errorText;
                        if (save.path.empty()) {
                            // Said with where the picture is now.
                            if (cameraName.Left(8) == m_savedStem)
                                keptInPair = m_savedPath;
                            errorText = ShotNotWrittenText(save.errorText, keptOnCard, keptInPair, firstOfPair);
                            record.m_pathname = keptInPair;
                        }
                    }
                    m_savedStem = record.m_pathname.empty() ? wxString() : cameraName.Left(8);
                    m_savedPath = record.m_pathname;
                    prepared = preparation.Take();
                }
                // The stream points into the buffer: it goes before the
                // buffer travels on, whole and uncopied, with the event.
                dropStream();
                if (m_window && !keptInPair.empty()) {
                    // As for a download that failed: the picture is its
                    // other file, which the window keeps showing.
                    PostDisplayImage(nullptr, 0, record, errorText);
                } else if (m_window) {
                    // Patched through the stream's pointer, which is the buffer's.
                    if (data != buffer.data())
                        std::memcpy(buffer.data(), data, size);
                    CDisplayImageEvent* event =
                        new CDisplayImageEvent(m_downloadBuffers->Share(std::move(buffer)), record, errorText);
                    event->m_prepared = std::move(prepared);
                    m_window->PostCameraEvent(event);
                }
                windowTold = true;
                EdsDownloadComplete(item);
                cameraTold = true;
            }
        } catch (...) {
            // Abandoned: the camera stops offering the item and the window
            // ends the shot with the reason, and says it (once, wherever it
            // shows it).
            try {
                if (!cameraTold && item)
                    EdsDownloadCancel(item);
                if (!windowTold) {
                    // The other file of a RAW+JPEG pair may already be in the
                    // folder: then the picture is not lost, and the window
                    // keeps showing it.
                    Exif record;
                    if (!cameraName.empty() && cameraName.Left(8) == m_savedStem)
                        record.m_pathname = m_savedPath;
                    if (m_window) {
                        CDisplayImageEvent* event = new CDisplayImageEvent(
                            nullptr, 0, record,
                            DownloadGivenUpText(cameraName, keptOnCard, record.m_pathname, firstOfPair, cameraGone));
                        event->m_cameraGone = cameraGone;
                        m_window->PostCameraEvent(event);
                    }
                }
                // After the picture, so that the window ends the shot with
                // its words before it hears of the camera's going.
                if (cameraGone)
                    TellIfGone();
            } catch (...) {
            }
        }
    }
    Downloading(false);
}

void CCamera::HandleItemCreated(EdsDirectoryItemRef item)
{
    ScopedRef itemRef(item);
    try {
        EdsDirectoryItemInfo info;
        std::memset(&info, 0, sizeof info);
        const bool infoRead = item && EdsGetDirectoryItemInfo(item, &info) == EDS_ERR_OK;
        const wxString cameraName = infoRead ? CameraFileName(info) : wxString();

        // A shot saved to the card only ends here: one event per shot, for the
        // JPEG when RAW+JPEG is recorded.
        if (m_window && AnnouncesCardItems(*this)) {
            const HostSnapshot host = m_window->Snapshot();
            if (SaveToCameraOnly(host)) {
                const bool post = !host.rawPlusJpeg || !item ||
                                  (infoRead && !info.isFolder &&
                                   !cameraName.EndsWith(wxGetTranslation(".CR2")));
                if (post) {
                    wxCommandEvent* event = new wxCommandEvent(WM_JOB_STATUS, 0);
                    event->SetClientData(
                        reinterpret_cast<void*>(static_cast<intptr_t>(m_saveToApplied.load())));
                    m_window->PostCameraEvent(event);
                }
            }
        }

        if (!infoRead || info.isFolder || !IsMovieFileName(cameraName))
            return;

        // A new movie stays on the card; its thumbnail stands for it here.
        std::vector<unsigned char> thumbnail(kThumbnailBufferSize);
        ScopedRef stream;
        if (EdsCreateMemoryStreamFromPointer(thumbnail.data(), thumbnail.size(), stream.out()) != EDS_ERR_OK)
            return;
        if (EdsDownloadThumbnail(item, stream.get()) != EDS_ERR_OK)
            return;
        EdsUInt64 position = 0;
        if (EdsGetPosition(stream.get(), &position) != EDS_ERR_OK || position > thumbnail.size())
            return;
        const uint32_t length = static_cast<uint32_t>(position);
        Exif record(thumbnail.data(), length);

        // The movie will be stored beside its thumbnail, so neither name may
        // be taken.
        const ShotSave save = SaveShot(GetFilename(THM_NUMBERED, &record, cameraName.Left(8)),
                                       thumbnail.data(), length, wxGetTranslation(".MOV"));
        record.m_pathname = save.path;
        if (!save.path.empty()) {
            VideoFileInfo movie;
            movie.m_itemInfo = info;
            movie.m_thumbnailPath = save.path;
            wxCriticalSectionLocker lock(m_videoFilesLock);
            m_videoFiles.Add(movie);
        }
        PostDisplayImage(thumbnail.data(), length, record,
                         save.path.empty() ? MovieThumbnailNotWrittenText(save.errorText) : save.errorText);
    } catch (...) {
    }
}
