// A print backend for tests: records every job instead of printing it.
#pragma once

#include "app/page_printing.h"

#include <wx/cmndata.h>
#include <wx/image.h>

#include <vector>

struct RecordedPrintJob {
    wxImage page;
    int copies = 0;
    wxString title;
    wxString printerName;
    wxPaperSize paperId = wxPAPER_NONE;
    wxPrintOrientation orientation = wxPORTRAIT;
};

class RecordingPrintBackend : public PagePrintBackend {
public:
    RecordingPrintBackend() { SetPagePrintBackend(this); }
    ~RecordingPrintBackend() override { SetPagePrintBackend(nullptr); }

    bool PrintPages(const wxBitmap& page, int copies, const wxString& title, const wxPrintData& printData,
                    wxString& error) override
    {
        if (!failWith.empty()) {
            error = failWith;
            return false;
        }
        RecordedPrintJob job;
        job.page = page.ConvertToImage();
        job.copies = copies;
        job.title = title;
        job.printerName = printData.GetPrinterName();
        job.paperId = printData.GetPaperId();
        job.orientation = printData.GetOrientation();
        jobs.push_back(job);
        return true;
    }

    std::vector<RecordedPrintJob> jobs;
    // Not empty: every job fails with this text.
    wxString failWith;
};
