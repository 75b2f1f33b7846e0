// The CUPS PDF printer of the tests' own CUPS server (tools/cups_pdf.sh,
// reached through CUPS_SERVER, its PDFs in CALVEXA_PDF_OUT): whether it is
// there, its jobs, and the PDF files it writes.
#pragma once

#include "printing/printer_destinations.h"

#include <cups/cups.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/textfile.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace cupspdf {

// A name no machine's own CUPS has: libcups reads a local printer's PPD
// straight from the server root, so a printer of the same name there would
// be read instead of the tests' own.
inline const char* PrinterName()
{
    return "calvexa_tests_own_pdf";
}

// The server's second printer: its PPD has no A5 paper and takes no sizes
// of its own.
inline const char* NoA5PrinterName()
{
    return "calvexa_tests_own_pdf_no_a5";
}

// The server's third printer, a photo printer's queue: it lists 4 x 6 in as
// "4x6" (with a border), "4x6.Borderless" (its default) and
// "w288h432-div2" (a sheet cut into two 2 x 6 strips).
inline const char* PhotoPrinterName()
{
    return "calvexa_tests_own_pdf_photo";
}

// Empty when the printer and its output folder are there; else why not.
inline wxString Missing(wxString* outFolder)
{
    wxString folder;
    if (!wxGetEnv("CUPS_SERVER", nullptr) || !wxGetEnv("CALVEXA_PDF_OUT", &folder))
        return "no CUPS server of the tests' own (tools/cups_pdf.sh, run by ctest)";
    bool found = false;
    for (const PrinterDestination& dest : ListPrinterDestinations())
        found = found || dest.name == PrinterName();
    if (!found)
        return wxString("no CUPS printer named ") + PrinterName() +
               " (tools/cups_pdf.sh start <folder> adds one)";
    if (folder.empty() || !wxFileName::DirExists(folder))
        return "the PDF printer's folder " + folder + " is missing";
    *outFolder = folder;
    return wxString();
}

inline int JobCount(int which, const char* printer = PrinterName())
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printer, 0, which);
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
    for (const wxString& file : files) {
        // The PDF printer's filter writes under names of its own that go
        // again: a file gone since the listing is no PDF of a job.
        struct stat info;
        if (::stat(file.fn_str(), &info) != 0)
            continue;
        list[file] = {wxULongLong(static_cast<wxULongLong_t>(info.st_size)), info.st_mtime};
    }
    return list;
}

// The state of a job (IPP_JSTATE_PENDING ... IPP_JSTATE_COMPLETED), 0 when
// the server does not know it.
inline int JobState(int jobId)
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    int state = 0;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id == jobId)
            state = jobs[i].state;
    cupsFreeJobs(count, jobs);
    return state;
}

// The title a job has in the queue.
inline std::string JobTitle(int jobId, const char* printer = PrinterName())
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printer, 0, CUPS_WHICHJOBS_ALL);
    std::string title;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id == jobId && jobs[i].title)
            title = jobs[i].title;
    cupsFreeJobs(count, jobs);
    return title;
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

// The title of the job that wrote a PDF of the PDF printer's, from the
// document's own title (which the printer's filters put in brackets); empty
// for a file not written whole, whose title cannot be read yet.
inline std::string PdfTitle(const wxString& pdf)
{
    const std::string out = Run("pdfinfo '" + pdf.ToStdString() + "' 2>/dev/null");
    size_t at = out.rfind("Title:", 0) == 0 ? 0 : out.find("\nTitle:");
    if (at == std::string::npos)
        return std::string();
    at = out.find(':', at) + 1;
    const size_t end = out.find('\n', at);
    std::string title = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
    title.erase(0, title.find_first_not_of(' '));
    if (title.size() >= 2 && title.front() == '(' && title.back() == ')')
        title = title.substr(1, title.size() - 2);
    return title;
}

// The PDFs new or changed since `before` (PdfFiles) that jobs titled one of
// `titles` wrote, whole; not those of other jobs, which an earlier test may
// still have on the printer.
inline std::vector<wxString> PdfsTitled(const wxString& folder,
                                        const std::map<wxString, std::pair<wxULongLong, time_t>>& before,
                                        const std::set<std::string>& titles)
{
    std::vector<wxString> found;
    for (const auto& entry : PdfFiles(folder)) {
        const auto old = before.find(entry.first);
        if ((old == before.end() || old->second != entry.second) && entry.second.first > 0 &&
            titles.count(PdfTitle(entry.first)) > 0)
            found.push_back(entry.first);
    }
    return found;
}

// Waits for job `jobId` to end, as long as it is still queued or printing (a
// busy machine only makes that take longer), then for the PDF it wrote: a
// file new or changed since `before` that bears the job's title, so not one
// another job writes meanwhile. Its path; empty, with `why` saying why, when
// the job ended without one (or did not end within 240 s).
inline wxString WaitForPdf(const wxString& folder,
                           const std::map<wxString, std::pair<wxULongLong, time_t>>& before, int jobId,
                           std::string* why = nullptr)
{
    std::string reason;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    int state = JobState(jobId);
    while (state != 0 && state < IPP_JSTATE_STOPPED && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        state = JobState(jobId);
    }
    if (state == IPP_JSTATE_COMPLETED) {
        const std::string title = JobTitle(jobId, nullptr);
        // The backend has written and closed the file by the time the job
        // completes; a moment for the folder to show it.
        for (int round = 0; round < 50; ++round) {
            const std::vector<wxString> found = PdfsTitled(folder, before, {title});
            if (!found.empty())
                return found.front();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        reason = "job " + std::to_string(jobId) + " completed without a new PDF titled \"" + title + "\"";
    } else {
        reason = "job " + std::to_string(jobId) + " ended in state " + std::to_string(state);
    }
    if (why)
        *why = reason;
    return wxString();
}

// Waits until no job of the server is still queued or printing: what jobs
// sent before (an earlier test's) write is written by then. False when one
// still was after 240 s.
inline bool WaitForJobsToEnd()
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (JobCount(CUPS_WHICHJOBS_ACTIVE, nullptr) > 0) {
        if (std::chrono::steady_clock::now() >= give_up)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

struct PdfInfo {
    int pages = 0;
    double widthPt = 0;
    double heightPt = 0;
};

// The newest job of the printer (any state), 0 when there is none.
inline int NewestJobId(const char* printer = PrinterName())
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printer, 0, CUPS_WHICHJOBS_ALL);
    int newest = 0;
    for (int i = 0; i < count; ++i)
        newest = std::max(newest, jobs[i].id);
    cupsFreeJobs(count, jobs);
    return newest;
}

// An integer attribute of a job ("copies", "job-state"); -1 when it has none.
inline int JobAttribute(int jobId, const char* name)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const std::string uri = "ipp://localhost/jobs/" + std::to_string(jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, name);
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    int value = -1;
    if (ipp_attribute_t* attr = response ? ippFindAttribute(response, name, IPP_TAG_ZERO) : nullptr)
        value = ippGetInteger(attr, 0);
    ippDelete(response);
    return value;
}

// An attribute of a job as the program sent it, in words: "PageSize" ("4x6";
// a PPD's name), "media" ("na_index-4x6_4x6in"), "orientation-requested"
// ("portrait"); empty when the job has none.
inline std::string JobText(int jobId, const char* name)
{
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const std::string uri = "ipp://localhost/jobs/" + std::to_string(jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    std::string value;
    if (ipp_attribute_t* attr = response ? ippFindAttribute(response, name, IPP_TAG_ZERO) : nullptr) {
        char text[256] = {0};
        ippAttributeString(attr, text, sizeof text);
        value = text;
    }
    ippDelete(response);
    return value;
}

// The document of a job as the program sent it, before the queue's filters
// made anything of it: the server keeps it in its spool folder, beside the
// PDF printer's folder `outFolder` (tools/cups_pdf.sh). Empty when it is not
// there.
inline wxString SentDocument(const wxString& outFolder, int jobId)
{
    const wxString path = wxFileName(outFolder).GetPath() + wxString::Format("/spool/d%05d-001", jobId);
    return wxFileName::FileExists(path) ? path : wxString();
}

// The printer's queue as an administrator sets it: "cupsreject",
// "cupsaccept", "cupsdisable", "cupsenable", or "cancel -a".
inline void Admin(const std::string& command)
{
    std::string tool = command.substr(0, command.find(' '));
    const std::string rest = command.substr(tool.size());
    if (tool != "cancel")
        tool = "/usr/sbin/" + tool;
    Run(tool + rest + " " + PrinterName() + " 2>&1");
}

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

// The pixel size of the first image in the PDF, from pdfimages; 0 x 0 when
// there is none.
inline wxSize FirstImageSize(const wxString& pdf)
{
    const std::string out = Run("pdfimages -list '" + pdf.ToStdString() + "' 2>/dev/null");
    // Two heading lines, then "page num type width height ...".
    size_t line = out.find('\n');
    line = line == std::string::npos ? line : out.find('\n', line + 1);
    int page = 0, num = 0, width = 0, height = 0;
    char type[32] = {0};
    if (line != std::string::npos &&
        std::sscanf(out.c_str() + line + 1, " %d %d %31s %d %d", &page, &num, type, &width, &height) == 5)
        return wxSize(width, height);
    return wxSize();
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
