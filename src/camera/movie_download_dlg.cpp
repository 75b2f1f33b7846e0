/*
 * Shows a modal progress dialog for copying movies and runs the copy on a detached worker thread.
 * RunMovieDownloadDialog gives the dialog its camera and paths, and stores it on the camera only
 * while ShowModal runs, so StopMovieDownloadWithoutCamera can reach it. OnInitDialog resets the
 * flags, builds a MovieDownloadJob that reads the cancel and camera-gone atomics, and starts a
 * DownloadThread, whose Entry runs the job. The worker reports through SetMessage, SetProgress and
 * Finish, which queue thread events that OnWorkerUpdate applies on the GUI thread. The final step
 * calls Finished, which turns Cancel into Close so the next click ends the dialog.
 */
#include "camera/movie_download_dlg.h"

#include "camera/camera.h"
#include "camera/movie_globals.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

// The worker's updates travel as one event type; the integer says which.
wxDEFINE_EVENT(EVT_MOVIE_DOWNLOAD_UPDATE, wxThreadEvent);

// The value carried by SetInt on each update event; OnWorkerUpdate switches on it, and a
// kFinalStep whose string is not empty also carries an error text to show.
enum UpdateKind { kSetText = 0, kSetGauge = 1, kFinalStep = 2 };

// The same style as the constructor's default in the header.
const long kDialogStyle = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;

// Shows the dialog for `paths` over the session's main window and answers
// whether it ended with OK. The session is told about the dialog while it is
// up, so that a camera shutdown can ask it to stop.
bool RunMovieDownloadDialog(CCamera& camera, const wxArrayString& paths)
{
    // Without a main window the dialog has no parent.
    wxWindow* parent = camera.m_window ? camera.m_window->DialogParent() : nullptr;
    CDownloadMovieDlg dialog(parent, ID_CDOWNLOADMOVIEDLG, _("Download Movie"), wxDefaultPosition,
                             wxSize(400, 300), kDialogStyle);
    dialog.m_camera = &camera;
    dialog.m_moviePaths = paths;
    // The pointer names a stack object, so it is set only for the span of ShowModal and cleared
    // before the dialog goes out of scope.
    camera.m_movieDownloadDlg = &dialog;
    const int result = dialog.ShowModal();
    camera.m_movieDownloadDlg = nullptr;
    // True only when the button, the close box or Escape ended a finished run with no cancel
    // requested; see OnCloseMoviedlgButtonClick.
    return result == wxID_OK;
}

}  // namespace

// ----- CCamera

bool CCamera::DownloadMovies()
{
    return RunMovieDownloadDialog(*this, VideoThumbnailPaths());
}

bool CCamera::DownloadMovie(const wxString& thumbnailPath)
{
    // A one-element array holding just this thumbnail path, so both commands share one dialog
    // path.
    return RunMovieDownloadDialog(*this, wxArrayString(1, &thumbnailPath));
}

void CCamera::StopMovieDownloadWithoutCamera()
{
    // Null when no dialog is up, because RunMovieDownloadDialog clears it once ShowModal returns.
    if (m_movieDownloadDlg)
        m_movieDownloadDlg->TellCameraGone();
}

// ----- DownloadThread

wxThread::ExitCode DownloadThread::Entry()
{
    // Runs the whole job on this thread; being detached, the thread deletes itself once it ends.
    if (m_dialog)
        m_dialog->DownloadMoviesThread();
    return 0;
}

// ----- CDownloadMovieDlg

wxIMPLEMENT_DYNAMIC_CLASS(CDownloadMovieDlg, wxDialog);

wxBEGIN_EVENT_TABLE(CDownloadMovieDlg, wxDialog)
    EVT_INIT_DIALOG(CDownloadMovieDlg::OnInitDialog)
    EVT_BUTTON(ID_CLOSE_MOVIEDLG_BUTTON, CDownloadMovieDlg::OnCloseMoviedlgButtonClick)
wxEND_EVENT_TABLE()

CDownloadMovieDlg::CDownloadMovieDlg() = default;

CDownloadMovieDlg::CDownloadMovieDlg(wxWindow* parent, wxWindowID id, const wxString& caption,
                                     const wxPoint& pos, const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

CDownloadMovieDlg::~CDownloadMovieDlg() = default;

bool CDownloadMovieDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                               const wxPoint& pos, const wxSize& size, long style)
{
    // Keeps command events from the dialog's controls from travelling on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    // The close box and Escape act as the button.
    SetEscapeId(ID_CLOSE_MOVIEDLG_BUTTON);
    // Worker updates queued by Post arrive here on the GUI thread.
    Bind(EVT_MOVIE_DOWNLOAD_UPDATE, &CDownloadMovieDlg::OnWorkerUpdate, this);
    return true;
}

void CDownloadMovieDlg::CreateControls()
{
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);

    // A placeholder label that OnInitDialog clears before the worker starts.
    m_messageText = new wxStaticText(this, wxID_STATIC, _("Static text"));
    column->Add(m_messageText, 0, wxEXPAND | wxALL, 5);

    m_progressGauge = new wxGauge(this, ID_MOVIE_PROGRESS_GAUGE, 100, wxDefaultPosition,
                                  wxSize(350, -1), wxGA_HORIZONTAL);
    // The gauge's range is 0 to 100, and OnWorkerUpdate clamps every value to that range.
    m_progressGauge->SetValue(1);
    column->Add(m_progressGauge, 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    column->Add(row, 0, wxEXPAND | wxALL, 5);
    // A stretching spacer that pushes the button to the right end of the row.
    row->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_cancelButton = new wxButton(this, ID_CLOSE_MOVIEDLG_BUTTON, _("Cancel"));
    row->Add(m_cancelButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void CDownloadMovieDlg::OnInitDialog(wxInitDialogEvent& event)
{
    // Lets the default init handling run as well.
    event.Skip();
    m_messageText->SetLabel(wxString());
    // The flags are reset before the job and the worker exist, so a run never sees a cancel or a
    // camera loss left over from an earlier show.
    m_cancelRequested = false;
    m_cameraGone = false;
    m_finished = false;
    if (m_moviePaths.size() > 1)
        SetTitle(_("Download Movies"));

    m_job.reset(new MovieDownloadJob(m_camera, *this, m_cancelRequested));
    // The option is read once per run, so a preference change made while the dialog is up does not
    // affect this run.
    m_job->m_deleteAfterDownloading = gs_deleteMoviesAfterDownloading.load();
    m_job->m_cameraGone = &m_cameraGone;
    DownloadThread* thread = new DownloadThread(this);
    // If the thread does not start, no final step will ever arrive, so Finished must be called
    // here to let the button close the dialog.
    if (thread->Run() != wxTHREAD_NO_ERROR) {
        // Never ran, so it is still ours; the dialog can still be closed.
        delete thread;
        m_messageText->SetLabel(_("Unable to start the download"));
        Finished();
    }
}

void CDownloadMovieDlg::OnCloseMoviedlgButtonClick(wxCommandEvent& /*event*/)
{
    // Before the final step, a click only raises the flag that the worker reads. For example,
    // Cancel clicked mid-run sets m_cancelRequested; the worker stops and posts Finish; the label
    // becomes Close; the next click ends the dialog with wxID_CANCEL.
    if (m_finished)
        EndModal(m_cancelRequested ? wxID_CANCEL : wxID_OK);
    else
        m_cancelRequested = true;
}

void CDownloadMovieDlg::TellCameraGone()
{
    // Once the run has finished, the worker no longer reads the flag, so it is left unchanged.
    if (!m_finished)
        m_cameraGone = true;
}

void CDownloadMovieDlg::DownloadMoviesThread()
{
    // The job posts the final step last and is not touched afterwards.
    m_job->DownloadMoviesThread(m_moviePaths);
}

bool CDownloadMovieDlg::DownloadMovieFile(wxString thumbnailPath)
{
    const MovieOutcome outcome = m_job->DownloadMovieFile(thumbnailPath);
    // AlreadyDownloaded also counts as success, so a movie already on disk answers true.
    return outcome == MovieOutcome::Downloaded || outcome == MovieOutcome::AlreadyDownloaded;
}

void CDownloadMovieDlg::SetMessage(const wxString& text)
{
    Post(kSetText, text, 0);
}

void CDownloadMovieDlg::SetProgress(int percent)
{
    // The percent travels in the extra long, and the string stays empty.
    Post(kSetGauge, wxString(), percent);
}

void CDownloadMovieDlg::Finish(const wxString& message)
{
    Post(kFinalStep, message, 0);
}

void CDownloadMovieDlg::Post(int kind, const wxString& text, int value)
{
    wxThreadEvent* event = new wxThreadEvent(EVT_MOVIE_DOWNLOAD_UPDATE);
    event->SetInt(kind);
    // A copy of its own, so that no text is shared between the threads.
    event->SetString(wxString(text.wc_str()));
    event->SetExtraLong(value);
    // wxQueueEvent takes ownership of the event and may be called from the worker; the handlers
    // run later on the GUI thread in the order the events were posted.
    wxQueueEvent(this, event);
}

void CDownloadMovieDlg::OnWorkerUpdate(wxThreadEvent& event)
{
    switch (event.GetInt()) {
    case kSetText:
        m_messageText->SetLabel(event.GetString());
        // A second line ("and deleted...") or a long name needs room.
        if (GetSizer())
            GetSizer()->SetSizeHints(this);
        break;
    case kSetGauge: {
        const long value = event.GetExtraLong();
        // Example: 130 shows as 100, and -5 shows as 0.
        m_progressGauge->SetValue(value < 0 ? 0 : value > 100 ? 100 : static_cast<int>(value));
        break;
    }
    case kFinalStep:
        if (!event.GetString().empty())
            wxMessageBox(event.GetString(), "Calvexa for Mac", wxOK | wxICON_ERROR, this);
        Finished();
        break;
    // Unknown kinds are ignored.
    default:
        break;
    }
}

void CDownloadMovieDlg::Finished()
{
    // From now on, the button, the close box and Escape all end the modal loop.
    m_finished = true;
    m_cancelButton->SetLabel(_("Close"));
}
