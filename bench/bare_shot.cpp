// A bare toolkit program that runs a shot's pipeline as the main window does,
// in a process of its own: the reference that bench_capture's
// capture/process_with_process measures the program against, from outside,
// through the X server.
//
// A frame with a Release button above a picture pane of the main window's pane
// size, and a status bar whose text, as the program's, is drawn with the next paint.
// A click disables the button, says so on the status line and starts a worker
// that copies the next camera file (the download: the files of --shots, read
// once at start as the simulated camera keeps them, in name order, starting
// again after the last), writes it to --downloads and decodes it fitted to the
// pane with its histogram. Back on the GUI thread the picture becomes a bitmap
// and is painted, the status line names the file and the button is enabled
// again.
//
//   bench_bare_shot --shots=DIR --downloads=DIR [--pane=WxH] [--at=X,Y]

#include "imaging/histogram.h"
#include "imaging/jpeg_decode.h"
#include "imaging/memory_policy.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Options {
    wxString shots;
    wxString downloads;
    wxSize pane{502, 603};
    wxPoint at{0, 0};
};

Options g_options;

// A status line drawn with the next paint, as the program's is.
class CheapStatusLine : public wxStatusBar {
public:
    using wxStatusBar::wxStatusBar;
    void DoUpdateStatusText(int number) override
    {
        wxRect field;
        if (GetFieldRect(number, field))
            Refresh(true, &field);
    }
};

class BareFrame : public wxFrame {
public:
    BareFrame(std::vector<std::vector<unsigned char>> files, std::vector<wxString> names)
        : wxFrame(nullptr, wxID_ANY, "bare shot", g_options.at, wxDefaultSize), m_files(std::move(files)),
          m_names(std::move(names))
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_button = new wxButton(this, wxID_ANY, "Release");
        m_pane = new wxWindow(this, wxID_ANY, wxDefaultPosition, g_options.pane);
        m_pane->SetMinSize(g_options.pane);
        m_pane->SetBackgroundStyle(wxBG_STYLE_PAINT);
        sizer->Add(m_button, 0, wxALL, 5);
        sizer->Add(m_pane, 0, wxALL, 5);
        SetStatusBar(new CheapStatusLine(this, wxID_ANY));
        SetSizerAndFit(sizer);
        m_pane->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(m_pane);
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            if (m_bitmap.IsOk())
                dc.DrawBitmap(m_bitmap, 0, 0);
        });
        m_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Shoot(); });
    }

    ~BareFrame() override
    {
        if (m_worker.joinable())
            m_worker.join();
    }

private:
    void Shoot()
    {
        if (m_worker.joinable() || m_files.empty())
            return;
        m_button->Disable();
        SetStatusText("Taking picture...");
        const std::vector<unsigned char>& camera = m_files[m_next % m_files.size()];
        const wxString name = m_names[m_next % m_names.size()];
        ++m_next;
        const wxSize pane = m_pane->GetClientSize();
        const wxString path = g_options.downloads + "/" + name;
        m_worker = std::thread([this, &camera, pane, path] {
            std::vector<unsigned char> file(camera);
            {
                wxFFile out(path, "wb");
                if (out.IsOpened())
                    out.Write(file.data(), file.size());
            }
            auto histogram = std::make_shared<Histogram>();
            auto image = std::make_shared<wxImage>(jpeg_to_bitmap(file.data(), file.size(), histogram.get(), 0,
                                                                  pane.x, pane.y, false, 0, false, 0, 0));
            CallAfter([this, image, path] { Finish(*image, path); });
        });
    }

    void Finish(const wxImage& image, const wxString& path)
    {
        m_worker.join();
        if (image.IsOk())
            m_bitmap = wxBitmap(image);
        m_pane->Refresh(false);
        SetStatusText(wxFileName(path).GetFullName());
        m_button->Enable();
        wxRemoveFile(path);
    }

    std::vector<std::vector<unsigned char>> m_files;
    std::vector<wxString> m_names;
    size_t m_next = 0;
    wxButton* m_button = nullptr;
    wxWindow* m_pane = nullptr;
    wxBitmap m_bitmap;
    std::thread m_worker;
};

class BareApp : public wxApp {
public:
    bool OnInit() override
    {
        wxArrayString found;
        wxDir::GetAllFiles(g_options.shots, &found, "*.JPG", wxDIR_FILES);
        if (found.empty())
            wxDir::GetAllFiles(g_options.shots, &found, "*.jpg", wxDIR_FILES);
        found.Sort();
        std::vector<std::vector<unsigned char>> files;
        std::vector<wxString> names;
        for (const wxString& path : found) {
            wxFFile in(path, "rb");
            if (!in.IsOpened())
                continue;
            std::vector<unsigned char> bytes(static_cast<size_t>(in.Length()));
            if (!bytes.empty() && in.Read(bytes.data(), bytes.size()) == bytes.size()) {
                files.push_back(std::move(bytes));
                names.push_back(wxFileName(path).GetFullName());
            }
        }
        if (files.empty()) {
            std::fprintf(stderr, "bench_bare_shot: no JPEG in --shots\n");
            return false;
        }
        (new BareFrame(std::move(files), std::move(names)))->Show();
        return true;
    }
};

bool TakeOption(const char* arg, const char* name, std::string& value)
{
    const size_t length = std::strlen(name);
    if (std::strncmp(arg, name, length) != 0 || arg[length] != '=')
        return false;
    value = arg + length + 1;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // The program's allocation policy, as its main sets it.
    ReturnLargeBuffersToTheSystem();
    for (int i = 1; i < argc; ++i) {
        std::string value;
        if (TakeOption(argv[i], "--shots", value)) {
            g_options.shots = wxString::FromUTF8(value);
        } else if (TakeOption(argv[i], "--downloads", value)) {
            g_options.downloads = wxString::FromUTF8(value);
        } else if (TakeOption(argv[i], "--pane", value)) {
            std::sscanf(value.c_str(), "%dx%d", &g_options.pane.x, &g_options.pane.y);
        } else if (TakeOption(argv[i], "--at", value)) {
            std::sscanf(value.c_str(), "%d,%d", &g_options.at.x, &g_options.at.y);
        }
    }
    if (g_options.shots.empty() || g_options.downloads.empty()) {
        std::fprintf(stderr, "usage: bench_bare_shot --shots=DIR --downloads=DIR [--pane=WxH] [--at=X,Y]\n");
        return 2;
    }
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    // wxEntry runs the application object given here.
    wxApp::SetInstance(new BareApp);
    return wxEntry(wxArgc, wxArgv);
}
