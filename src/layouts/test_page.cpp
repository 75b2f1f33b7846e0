#include "layouts/test_page.h"

#include "printing/page_printing.h"
#include "printing/print_globals.h"
#include "layouts/photo_placement.h"
#include "layouts/print_layout_preview.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>

namespace {

const unsigned char kColours[12][3] = {
    {255, 150, 150}, {150, 255, 150}, {150, 150, 255}, {255, 255, 150}, {255, 150, 255}, {150, 255, 255},
    {255, 150, 150}, {150, 255, 150}, {150, 150, 255}, {255, 255, 150}, {255, 150, 255}, {150, 255, 255},
};

wxFont TestPageFont()
{
    return wxFont(20, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
}

// `text` black on white in the test page's font, as wide and high as it
// measures; what it covers is darkened where it is laid (ComposeTestPage).
wxImage TextImage(const wxString& text, const wxFont& font)
{
    wxCoord tw = 0;
    wxCoord th = 0;
    {
        wxBitmap scratch(1, 1);
        wxMemoryDC dc(scratch);
        dc.SetFont(font);
        dc.GetTextExtent(text, &tw, &th);
    }
    if (tw < 1 || th < 1)
        return wxImage();
    wxBitmap bitmap(tw, th);
    if (!bitmap.IsOk())
        return wxImage();
    {
        wxMemoryDC dc(bitmap);
        dc.SetFont(font);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(text, 0, 0);
    }
    return bitmap.ConvertToImage();
}

// Darkens `image` under `text` (black on white) with its top-left corner at
// `at`, so that the text's smoothed edges suit any colour under them.
void LayText(wxImage& image, const wxImage& text, const wxPoint& at)
{
    if (!text.IsOk())
        return;
    const wxRect area = wxRect(at, text.GetSize()).Intersect(wxRect(image.GetSize()));
    if (area.IsEmpty())
        return;
    unsigned char* out = image.GetData();
    const unsigned char* in = text.GetData();
    const size_t outWidth = size_t(image.GetWidth());
    const size_t inWidth = size_t(text.GetWidth());
    for (int y = area.y; y < area.GetBottom() + 1; ++y) {
        unsigned char* o = out + (size_t(y) * outWidth + size_t(area.x)) * 3;
        const unsigned char* i = in + (size_t(y - at.y) * inWidth + size_t(area.x - at.x)) * 3;
        for (int n = area.width * 3; n > 0; --n, ++o, ++i)
            *o = static_cast<unsigned char>(*o * *i / 255);
    }
}

void FillRect(wxImage& image, const wxRect& rect, const wxColour& colour)
{
    const wxRect area = rect.Intersect(wxRect(image.GetSize()));
    if (!area.IsEmpty())
        image.SetRGB(area, colour.Red(), colour.Green(), colour.Blue());
}

// A 1-pixel black outline just inside `rect`.
void Frame(wxImage& image, const wxRect& rect)
{
    FillRect(image, wxRect(rect.x, rect.y, rect.width, 1), *wxBLACK);
    FillRect(image, wxRect(rect.x, rect.GetBottom(), rect.width, 1), *wxBLACK);
    FillRect(image, wxRect(rect.x, rect.y, 1, rect.height), *wxBLACK);
    FillRect(image, wxRect(rect.GetRight(), rect.y, 1, rect.height), *wxBLACK);
}

// The box's picture: the filled, framed rectangle with its number, turned.
wxImage BoxImage(const TestPageBox& box, const wxImage& label)
{
    const int bw = box.rect.width;
    const int bh = box.rect.height;
    wxImage image(bw, bh, false);
    if (!image.IsOk())
        return image;
    FillRect(image, wxRect(0, 0, bw, bh), TestPageColour(box.image));
    Frame(image, wxRect(0, 0, bw, bh));
    if (label.IsOk())
        LayText(image, label, wxPoint((bw - label.GetWidth()) / 2, (bh - label.GetHeight()) / 2));
    if (box.rotation == 0)
        return image;
    return image.Rotate((3600 - box.rotation) * M_PI / 1800, wxPoint(bw / 2, bh / 2), true);
}

// The editors whose test pages are on their way to the printer, by ticket.
// GUI thread only: the worker carries the ticket, never the window.
std::map<unsigned, wxWeakRef<wxWindow>>& EditorsWaiting()
{
    static std::map<unsigned, wxWeakRef<wxWindow>> editors;
    return editors;
}

// The editor of a test page on its way, or null once it has closed.
wxWindow* WaitingEditor(unsigned ticket)
{
    const auto found = EditorsWaiting().find(ticket);
    return found != EditorsWaiting().end() ? found->second.get() : nullptr;
}

// A paper the printer lacks, said over the editor (or the main window) as
// the page goes out on another one.
void TestPagePaperLacking(unsigned ticket, const wxString& notice)
{
    // On stderr too, as everywhere a paper the printer lacks is found.
    std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(notice.utf8_str()));
    std::fflush(stderr);
    wxWindow* editor = WaitingEditor(ticket);
    wxMessageBox(notice, wxS("Calvexa for Mac"), wxOK | wxICON_WARNING, editor ? editor : wxTheApp->GetTopWindow());
}

// A print that failed, waits in a stopped queue or met a print server that
// did not answer is said over the editor, or over the main window when the
// editor has closed meanwhile.
void TestPagePrinted(unsigned ticket, PagePrintResult result, const wxString& error)
{
    wxWindow* editor = WaitingEditor(ticket);
    EditorsWaiting().erase(ticket);
    if (result != PagePrintResult::Failed && result != PagePrintResult::Waiting &&
        result != PagePrintResult::Unanswered && result != PagePrintResult::MayHavePrinted)
        return;
    wxMessageBox(error, wxS("Calvexa for Mac"),
                 wxOK | (result == PagePrintResult::Waiting ? wxICON_INFORMATION : wxICON_ERROR),
                 editor ? editor : wxTheApp->GetTopWindow());
}

// The page is made and goes to the printer on the print worker, behind the
// booth's pages, so the editor keeps answering however large the paper; only
// its texts are drawn here.
void PrintTestPage(wxWindow* editor, const CustomLayoutSlots& slots, const PageGeometry& geometry)
{
    static unsigned tickets = 0;
    const unsigned ticket = ++tickets;
    EditorsWaiting().emplace(ticket, editor);
    auto drawing = std::make_shared<TestPageDrawing>(PrepareTestPage(slots, geometry));
    const PagePrintJob job = PagePrintJobFor(1, PrintJobTitle(_("Calvexa test page")));
    g_pagePrintQueue.Start([drawing, job, ticket](const std::atomic<bool>& cancelled) {
        wxString error;
        wxImage page = ComposeTestPage(*drawing);
        // The printer is asked for once for the page: a server that did not
        // answer is not asked again to print it.
        const JobPrinter printer = LookUpJobPrinter(job);
        const wxString notice = PaperNotice(job, printer);
        if (!notice.empty())
            g_pagePrintQueue.Deliver([ticket, notice] {
                if (wxTheApp)
                    wxTheApp->CallAfter([ticket, notice] { TestPagePaperLacking(ticket, notice); });
            });
        const PagePrintResult result = PrintPage(page, job, printer, cancelled, &error);
        g_pagePrintQueue.Deliver([ticket, result, error] {
            if (wxTheApp)
                wxTheApp->CallAfter([ticket, result, error] { TestPagePrinted(ticket, result, error); });
        });
    });
}

}  // namespace

std::vector<TestPageBox> TestPageBoxes(const CustomLayoutSlots& slots, const wxSize& page)
{
    std::vector<TestPageBox> boxes;
    for (const CustomLayoutSlot& slot : slots) {
        wxSize size;
        wxSize decode;
        if (!CustomBoxSizes(slot, INT_MAX, &size, &decode))
            continue;
        TestPageBox box;
        box.image = slot.m_image;
        box.rect = wxRect(slot.m_rect.GetPosition(),
                          wxSize(std::min(size.GetWidth(), std::max(page.GetWidth(), 1)),
                                 std::min(size.GetHeight(), std::max(page.GetHeight(), 1))));
        box.rotation = slot.m_rotation;
        boxes.push_back(box);
    }
    return boxes;
}

wxColour TestPageColour(int image)
{
    const int index = image >= 1 ? (image - 1) % 12 : 0;
    return wxColour(kColours[index][0], kColours[index][1], kColours[index][2]);
}

std::vector<RulerTick> TestPageRuler(int extent, int ppi, int labelEvery)
{
    const int unit = ppi * 10 / 254;
    std::vector<RulerTick> ticks;
    const std::int64_t end = std::int64_t(extent) + 100;
    for (std::int64_t p = 0; p < end; p += 10) {
        RulerTick tick;
        tick.position = int(p);
        tick.labelled = p % labelEvery == 0;
        tick.length = (tick.labelled || p % 100 == 0) ? 3 * unit : p % 50 == 0 ? 2 * unit : unit;
        ticks.push_back(tick);
    }
    return ticks;
}

wxRect FitPageInPreview(const wxSize& client, const wxSize& page)
{
    const std::int64_t cw = client.GetWidth();
    const std::int64_t ch = client.GetHeight();
    const std::int64_t bw = page.GetWidth();
    const std::int64_t bh = page.GetHeight();
    if (cw < 1 || ch < 1 || bw < 1 || bh < 1)
        return wxRect();
    std::int64_t fw = cw;
    std::int64_t fh = cw * bh / bw;
    if (ch < fh) {
        fw = bw * ch / bh;
        fh = ch;
    }
    if (fw < 1 || fh < 1)
        return wxRect();
    return wxRect(int((cw - fw) / 2), int((ch - fh) / 2), int(fw), int(fh));
}

TestPageDrawing PrepareTestPage(const CustomLayoutSlots& slots, const PageGeometry& page)
{
    TestPageDrawing drawing;
    const int w = page.widthPx;
    const int h = page.heightPx;
    // A page beyond any paper a booth prints on (about A0 at 300 pixels per
    // inch) is not made: it would take gigabytes.
    if (w < 1 || h < 1 || std::int64_t(w) * h > kPageMaxPixels)
        return drawing;
    drawing.size = wxSize(w, h);
    const wxFont font = TestPageFont();
    drawing.boxes = TestPageBoxes(slots, drawing.size);
    for (const TestPageBox& box : drawing.boxes)
        drawing.boxLabels.push_back(TextImage(wxString::Format(_("Image %d"), box.image), font));
    drawing.down = TestPageRuler(h, page.ppi.GetHeight(), 100);
    drawing.across = TestPageRuler(w, page.ppi.GetWidth(), 500);
    for (const RulerTick& tick : drawing.down) {
        if (!tick.labelled)
            continue;
        TestPageText text;
        text.image = TextImage(wxString::Format(_(" %d"), tick.position), font);
        text.at = wxPoint(w / 2 + tick.length, tick.position - text.image.GetHeight() / 2);
        drawing.rulerLabels.push_back(text);
    }
    for (const RulerTick& tick : drawing.across) {
        if (!tick.labelled)
            continue;
        TestPageText text;
        text.image = TextImage(wxString::Format(_("%d"), tick.position), font);
        text.at = wxPoint(tick.position - text.image.GetWidth() / 2,
                          h / 2 - tick.length - text.image.GetHeight());
        drawing.rulerLabels.push_back(text);
    }
    return drawing;
}

wxImage ComposeTestPage(const TestPageDrawing& drawing)
{
    const int w = drawing.size.GetWidth();
    const int h = drawing.size.GetHeight();
    if (w < 1 || h < 1)
        return wxImage();
    wxImage image(w, h, false);
    if (!image.IsOk())
        return image;
    std::fill_n(image.GetData(), size_t(w) * size_t(h) * 3, static_cast<unsigned char>(255));
    Frame(image, wxRect(0, 0, w, h));

    for (size_t i = 0; i < drawing.boxes.size(); ++i) {
        const TestPageBox& box = drawing.boxes[i];
        const wxImage picture = BoxImage(box, i < drawing.boxLabels.size() ? drawing.boxLabels[i] : wxImage());
        if (!picture.IsOk())
            continue;
        image.Paste(picture, box.rect.x, box.rect.y);
    }

    FillRect(image, wxRect(w / 2, 0, 1, h), *wxBLACK);
    FillRect(image, wxRect(0, h / 2, w, 1), *wxBLACK);
    for (const RulerTick& tick : drawing.down)
        FillRect(image, wxRect(w / 2, tick.position, tick.length, 1), *wxBLACK);
    for (const RulerTick& tick : drawing.across)
        FillRect(image, wxRect(tick.position, h / 2 - tick.length + 1, 1, tick.length), *wxBLACK);
    for (const TestPageText& text : drawing.rulerLabels)
        LayText(image, text.image, text.at);
    return image;
}

wxBitmap DrawTestPage(const CustomLayoutSlots& slots, const PageGeometry& page)
{
    const wxImage image = ComposeTestPage(PrepareTestPage(slots, page));
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

void ShowOrPrintTestPage(wxWindow* editor, const CustomLayoutSlots& slots, bool print)
{
    const PageGeometry page = PageGeometryForPrintData(g_printData);
    if (print) {
        PrintTestPage(editor, slots, page);
        return;
    }
    const wxBitmap bitmap = DrawTestPage(slots, page);
    CPrintLayoutPreview preview(editor, 10249, _("Print Layout Preview"), wxDefaultPosition, wxSize(801, 700),
                                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER |
                                    wxTAB_TRAVERSAL);
    preview.m_pageBitmap = bitmap.IsOk() ? &bitmap : nullptr;
    preview.ShowModal();
}
