// A print backend for tests: records every job instead of printing it. Jobs
// are recorded on the print worker; read them once the queue is idle
// (g_pagePrintQueue.WaitIdle).
#pragma once

#include "printing/page_printing.h"

#include <wx/image.h>

#include <vector>

struct RecordedPrintJob {
    wxImage page;
    PagePrintJob job;
    int copies = 0;
    wxString title;
};

class RecordingPrintBackend : public PagePrintBackend {
public:
    RecordingPrintBackend() { SetPagePrintBackend(this); }
    ~RecordingPrintBackend() override
    {
        g_pagePrintQueue.WaitIdle(10000);
        SetPagePrintBackend(nullptr);
    }

    PagePrintResult PrintPages(wxImage& page, const PagePrintJob& job, const JobPrinter& /*printer*/,
                               const std::atomic<bool>& /*cancelled*/, wxString& error) override
    {
        if (!failWith.empty()) {
            error = failWith;
            return failAs;
        }
        RecordedPrintJob recorded;
        // A copy of its own: the page's data goes with the worker's page.
        recorded.page = page.Copy();
        recorded.job = job;
        recorded.copies = job.copies;
        recorded.title = job.title;
        jobs.push_back(recorded);
        return PagePrintResult::Printed;
    }

    wxString PaperProblem(const PagePrintJob& /*job*/, const JobPrinter& /*printer*/) override
    {
        return paperProblem;
    }

    std::vector<RecordedPrintJob> jobs;
    // What the printer is said to lack for every job (PaperProblem).
    wxString paperProblem;
    // Not empty: every job fails with this text, as `failAs` says.
    wxString failWith;
    PagePrintResult failAs = PagePrintResult::Failed;
};
