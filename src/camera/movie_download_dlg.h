// The modal dialog that copies movies from the camera's card: a text line, a
// gauge and a Cancel button that becomes "Close", with the transfer on a
// worker thread (MovieDownloadJob does the work).
#pragma once

#include "camera/movie_download.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/thread.h>

#include <atomic>
#include <memory>

class CCamera;
class wxButton;
class wxGauge;
class wxStaticText;
class wxThreadEvent;

#define ID_CDOWNLOADMOVIEDLG 10223
#define ID_MOVIE_PROGRESS_GAUGE 10224
#define ID_CLOSE_MOVIEDLG_BUTTON 10225

class CDownloadMovieDlg : public wxDialog, public MovieDownloadReporter {
    wxDECLARE_DYNAMIC_CLASS(CDownloadMovieDlg);
    wxDECLARE_EVENT_TABLE();

public:
    CDownloadMovieDlg();
    CDownloadMovieDlg(wxWindow* parent, wxWindowID id = ID_CDOWNLOADMOVIEDLG,
                      const wxString& caption = _("Download Movie"), const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxSize(400, 300),
                      long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    ~CDownloadMovieDlg() override;

    bool Create(wxWindow* parent, wxWindowID id = ID_CDOWNLOADMOVIEDLG,
                const wxString& caption = _("Download Movie"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    void CreateControls();

    // Starts the worker when the modal loop starts.
    void OnInitDialog(wxInitDialogEvent& event);
    // Cancel while the worker runs; once it has finished, ends the dialog
    // (OK, or Cancel when a cancel was asked for). The close box and Escape
    // do the same.
    void OnCloseMoviedlgButtonClick(wxCommandEvent& event);

    // The worker body and one movie of it; worker thread.
    void DownloadMoviesThread();
    bool DownloadMovieFile(wxString thumbnailPath);

    // The camera went away while the worker runs: the movie under way fails
    // with it (see MovieDownloadJob); nothing once it has finished. GUI
    // thread.
    void TellCameraGone();

    // The worker's reports, queued to the GUI thread and applied in order.
    void SetMessage(const wxString& text) override;
    void SetProgress(int percent) override;
    void Finish(const wxString& message) override;

    wxStaticText* m_messageText = nullptr;
    wxGauge* m_progressGauge = nullptr;
    wxButton* m_cancelButton = nullptr;
    // Set by the opener before the dialog is shown; unchanged while the
    // worker runs.
    wxArrayString m_moviePaths;
    CCamera* m_camera = nullptr;
    // Written on the GUI thread, read by the worker before each piece.
    std::atomic<bool> m_cancelRequested{false};
    std::atomic<bool> m_cameraGone{false};
    // The worker's final step has been applied; GUI thread only.
    bool m_finished = false;
    // The run: its counters (m_downloadedCount and the others) belong to the
    // worker while it runs.
    std::unique_ptr<MovieDownloadJob> m_job;

private:
    void OnWorkerUpdate(wxThreadEvent& event);
    void Post(int kind, const wxString& text, int value);
    // The button ends the dialog from now on.
    void Finished();
};

// The dialog's worker: runs CDownloadMovieDlg::DownloadMoviesThread once and
// deletes itself. Nothing joins it; it touches nothing of the dialog after
// the final step has been posted.
class DownloadThread : public wxThread {
public:
    explicit DownloadThread(CDownloadMovieDlg* dialog) : wxThread(wxTHREAD_DETACHED), m_dialog(dialog) {}

    CDownloadMovieDlg* m_dialog;

protected:
    ExitCode Entry() override;
};
