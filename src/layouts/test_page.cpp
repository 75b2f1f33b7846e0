#include "layouts/test_page.h"

#include "app/page_printing.h"
#include "app/print_globals.h"
#include "layouts/photo_placement.h"
#include "layouts/print_layout_preview.h"

#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

const unsigned char kColours[12][3] = {
    {255, 150, 150}, {150, 255, 150}, {150, 150, 255}, {255, 255, 150}, {255, 150, 255}, {150, 255, 255},
    {255, 150, 150}, {150, 255, 150}, {150, 150, 255}, {255, 255, 150}, {255, 150, 255}, {150, 255, 255},
};

wxFont TestPageFont()
{
    return wxFont(20, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
}

// The box's picture: the filled, framed rectangle with its number, turned.
wxBitmap BoxBitmap(const TestPageBox& box, const wxFont& font)
{
    const int bw = box.rect.width;
    const int bh = box.rect.height;
    wxBitmap bitmap(bw, bh);
    if (!bitmap.IsOk())
        return bitmap;
    {
        wxMemoryDC dc(bitmap);
        dc.SetFont(font);
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(wxBrush(TestPageColour(box.image)));
        dc.DrawRectangle(0, 0, bw - 1, bh - 1);
        const wxString label = wxString::Format(_("Image %d"), box.image);
        wxCoord tw = 0;
        wxCoord th = 0;
        dc.GetTextExtent(label, &tw, &th);
        dc.DrawText(label, (bw - tw) / 2, (bh - th) / 2);
    }
    if (box.rotation == 0)
        return bitmap;
    const wxImage turned = bitmap.ConvertToImage().Rotate((3600 - box.rotation) * M_PI / 1800,
                                                          wxPoint(bw / 2, bh / 2), true);
    return turned.IsOk() ? wxBitmap(turned) : wxBitmap();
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

wxBitmap DrawTestPage(const CustomLayoutSlots& slots, const PageGeometry& page)
{
    const int w = page.widthPx;
    const int h = page.heightPx;
    // A page beyond any paper a booth prints on (about A0 at 300 pixels per
    // inch) is not made: it would take gigabytes.
    if (w < 1 || h < 1 || std::int64_t(w) * h > kPageMaxPixels)
        return wxBitmap();
    wxBitmap bitmap(w, h);
    if (!bitmap.IsOk())
        return bitmap;
    const wxFont font = TestPageFont();
    wxMemoryDC dc(bitmap);
    dc.SetFont(font);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(0, 0, w - 1, h - 1);

    for (const TestPageBox& box : TestPageBoxes(slots, wxSize(w, h))) {
        const wxBitmap picture = BoxBitmap(box, font);
        if (picture.IsOk())
            dc.DrawBitmap(picture, box.rect.x, box.rect.y, false);
    }

    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(w / 2, 0, w / 2, h);
    dc.DrawLine(0, h / 2, w, h / 2);
    for (const RulerTick& tick : TestPageRuler(h, page.ppi.GetHeight(), 100)) {
        dc.DrawLine(w / 2, tick.position, w / 2 + tick.length, tick.position);
        if (tick.labelled) {
            const wxString label = wxString::Format(_(" %d"), tick.position);
            wxCoord tw = 0;
            wxCoord th = 0;
            dc.GetTextExtent(label, &tw, &th);
            dc.DrawText(label, w / 2 + tick.length, tick.position - th / 2);
        }
    }
    for (const RulerTick& tick : TestPageRuler(w, page.ppi.GetWidth(), 500)) {
        dc.DrawLine(tick.position, h / 2, tick.position, h / 2 - tick.length);
        if (tick.labelled) {
            const wxString label = wxString::Format(_("%d"), tick.position);
            wxCoord tw = 0;
            wxCoord th = 0;
            dc.GetTextExtent(label, &tw, &th);
            dc.DrawText(label, tick.position - tw / 2, h / 2 - tick.length - th);
        }
    }
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void ShowOrPrintTestPage(wxWindow* editor, const CustomLayoutSlots& slots, bool print)
{
    const PageGeometry page = PageGeometryForPrintData(g_printData);
    const wxBitmap bitmap = DrawTestPage(slots, page);
    if (print) {
        wxString error;
        if (PrintPage(bitmap, 1, &error) == PagePrintResult::Failed)
            wxMessageBox(error, wxS("Calvexa for Mac"), wxOK | wxICON_ERROR, editor);
        return;
    }
    CPrintLayoutPreview preview(editor, 10249, _("Print Layout Preview"), wxDefaultPosition, wxSize(801, 700),
                                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER |
                                    wxTAB_TRAVERSAL);
    preview.m_pageBitmap = bitmap.IsOk() ? &bitmap : nullptr;
    preview.ShowModal();
}
