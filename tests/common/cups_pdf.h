// The CUPS PDF printer "CalvexaPDF" of the test machine (tools/cups_pdf.sh):
// whether it is there, its jobs, and the PDF files it writes.
#pragma once

#include "app/printer_destinations.h"

#include <cups/cups.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/textfile.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

namespace cupspdf {

inline const char* PrinterName()
{
    return "CalvexaPDF";
}

// Empty when the printer and its output folder are there; else why not.
inline wxString Missing(wxString* outFolder)
{
    bool found = false;
    for (const PrinterDestination& dest : ListPrinterDestinations())
        found = found || dest.name == PrinterName();
    if (!found)
        return "no CUPS printer named CalvexaPDF (tools/cups_pdf.sh start <folder> adds one)";
    wxTextFile conf;
    if (!wxFileName::FileExists("/etc/cups/cups-pdf.conf") || !conf.Open("/etc/cups/cups-pdf.conf"))
        return "/etc/cups/cups-pdf.conf cannot be read";
    for (wxString line = conf.GetFirstLine(); !conf.Eof(); line = conf.GetNextLine()) {
        if (line.StartsWith("Out ")) {
            *outFolder = line.Mid(4).Trim().Trim(false);
            break;
        }
    }
    if (outFolder->empty() || outFolder->Contains("${") || !wxFileName::DirExists(*outFolder))
        return "cups-pdf writes to no fixed folder (tools/cups_pdf.sh start <folder> sets one)";
    return wxString();
}

inline int JobCount(int which)
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, PrinterName(), 0, which);
    cupsFreeJobs(count, jobs);
    return count < 0 ? 0 : count;
}

// The PDF files of the folder with their sizes and change times: cups-pdf
// names files after the job's title, so a later job may replace a file.
inline std::map<wxString, std::pair<wxULongLong, time_t>> PdfFiles(const wxString& folder)
{
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, "*.pdf");
    std::map<wxString, std::pair<wxULongLong, time_t>> list;
    for (const wxString& file : files)
        list[file] = {wxFileName::GetSize(file), wxFileName(file).GetModificationTime().GetTicks()};
    return list;
}

// Waits until the printer has completed `completed` jobs in all and a PDF new
// or changed since `before` has stopped growing; its path, or empty after the
// time-out.
inline wxString WaitForPdf(const wxString& folder,
                           const std::map<wxString, std::pair<wxULongLong, time_t>>& before, int completed,
                           std::chrono::seconds timeout = std::chrono::seconds(60))
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (JobCount(CUPS_WHICHJOBS_COMPLETED) >= completed) {
            for (const auto& entry : PdfFiles(folder)) {
                const wxString& file = entry.first;
                const auto old = before.find(file);
                if (old != before.end() && old->second == entry.second)
                    continue;
                const wxULongLong size = wxFileName::GetSize(file);
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                if (size != wxInvalidSize && size > 0 && size == wxFileName::GetSize(file))
                    return file;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return wxString();
}

inline std::string Run(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

struct PdfInfo {
    int pages = 0;
    double widthPt = 0;
    double heightPt = 0;
};

// Pages and the size of page 1, from pdfinfo.
inline PdfInfo Info(const wxString& pdf)
{
    PdfInfo info;
    const std::string out = Run("pdfinfo '" + pdf.ToStdString() + "' 2>/dev/null");
    const size_t pages = out.find("Pages:");
    if (pages != std::string::npos)
        info.pages = std::atoi(out.c_str() + pages + 6);
    const size_t size = out.find("Page size:");
    if (size != std::string::npos)
        std::sscanf(out.c_str() + size + 10, " %lf x %lf", &info.widthPt, &info.heightPt);
    return info;
}

// Page 1 rendered at 300 pixels per inch.
inline wxImage RenderFirstPage(const wxString& pdf, const wxString& scratch)
{
    const wxString prefix = scratch + "/page";
    Run("pdftoppm -r 300 -f 1 -l 1 -singlefile -png '" + pdf.ToStdString() + "' '" + prefix.ToStdString() +
        "' 2>/dev/null");
    wxImage image;
    if (wxFileName::FileExists(prefix + ".png"))
        image.LoadFile(prefix + ".png", wxBITMAP_TYPE_PNG);
    return image;
}

}  // namespace cupspdf
