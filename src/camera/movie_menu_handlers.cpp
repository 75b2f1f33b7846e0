// The main window's movie commands: Download Movies (every movie of the
// session), Download Movie and Play Movie (the displayed thumbnail's movie),
// and letting go of a camera whose download dialog is still up.
#include "app/calvexa_win.h"
#include "camera/camera.h"
#include "camera/movie_commands.h"
#include "camera/movie_download.h"

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

namespace {

// The refusals and questions before a download: a running recording stops
// it, a running live view is closed when the user agrees.
bool MayDownloadMovies(CalvexaWin& window)
{
    if (window.m_camera->m_recording) {
        window.ReportError(_("Sorry, movies cannot be downloaded during video capture"), wxOK | wxICON_WARNING, 0);
        return false;
    }
    if (window.m_liveViewHooks->LiveViewRunning()) {
        const int answer = window.ReportError(
            _("Movies cannot be downloaded while live view is active.\nClose live view window and download movie?"),
            wxYES_NO | wxICON_WARNING, 0);
        if (answer != wxYES)
            return false;
        window.m_liveViewHooks->CloseLiveViewWindow();
    }
    return true;
}

// A camera shutdown during the dialog left the session to the command.
void DeleteIfDisposed(CCamera* camera)
{
    if (camera->m_deleteAfterMovieDownload)
        delete camera;
}

// The displayed image when it is a movie thumbnail; null otherwise.
const CEosImage* CurrentMovieThumbnail(const CalvexaWin& window)
{
    if (window.m_currentImage < 0 || static_cast<size_t>(window.m_currentImage) >= window.m_images.Count())
        return nullptr;
    const CEosImage& image = window.m_images[static_cast<size_t>(window.m_currentImage)];
    return image.IsVideoThumbnail() ? &image : nullptr;
}

}  // namespace

void CalvexaWin::OnDownloadMoviesMenuUpdate(wxUpdateUIEvent& event)
{
    bool enable = false;
    if (m_camera && !m_camera->m_recording) {
        for (size_t i = 0; i < m_images.Count() && !enable; ++i)
            enable = m_images[i].IsVideoThumbnail();
    }
    event.Enable(enable);
}

void CalvexaWin::OnDownloadMoviesMenuClick(wxCommandEvent& /*event*/)
{
    if (!m_camera || !MayDownloadMovies(*this))
        return;
    CCamera* camera = m_camera;
    // A movie that did not come keeps its thumbnail in the image list: it
    // is still on the card, and offered again while the session lasts.
    camera->DownloadMovies();
    DeleteIfDisposed(camera);
}

void CalvexaWin::OnDownloadMovieMenuClick(wxCommandEvent& /*event*/)
{
    const CEosImage* image = CurrentMovieThumbnail(*this);
    if (!image || !m_camera)
        return;
    // Copies: the image list may grow while the dialog is up.
    const wxString thumbnailPath = image->m_pathname;
    const wxString moviePath = image->MoviePathname();
    if (!MayDownloadMovies(*this))
        return;
    CCamera* camera = m_camera;
    camera->DownloadMovie(thumbnailPath);
    DeleteIfDisposed(camera);

    // Whatever the dialog's result: a movie that was already on disk is
    // announced too, a cancelled or missing one is not.
    if (m_statusBar && wxFileName::FileExists(moviePath)) {
        const wxULongLong size = wxFileName::GetSize(moviePath);
        if (size != wxInvalidSize)
            m_statusBar->SetStatusText(MovieDownloadedStatus(moviePath, static_cast<int64_t>(size.GetValue())), 0);
    }
}

void CalvexaWin::OnPlayMovieMenuClick(wxCommandEvent& /*event*/)
{
    const CEosImage* image = CurrentMovieThumbnail(*this);
    if (!image)
        return;
    const wxString moviePath = image->MoviePathname();
    // The player reports its own troubles; nothing is shown here.
    if (wxFileName::FileExists(moviePath))
        LaunchMovie(moviePath);
}

void CalvexaWin::DisposeCamera()
{
    CCamera* camera = m_camera;
    if (!camera)
        return;
    m_camera = nullptr;
    if (camera->MovieDownloadRunning()) {
        // Its worker still reads the card: stop it, and leave the deletion
        // to the movie command once the dialog has ended.
        camera->m_deleteAfterMovieDownload = true;
        camera->StopMovieDownloadWithoutCamera();
    } else {
        delete camera;
    }
    PublishSnapshot();
}
