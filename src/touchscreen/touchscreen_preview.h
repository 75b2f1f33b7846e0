// The touch-area preview: the ten areas as typed, drawn over a coordinate
// grid on a black window that covers the whole display and stays on top. A
// left click anywhere ends its modal run.
#pragma once

#include "touchscreen/touch_area.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>

class wxChoice;

class CTouchscreenPreview : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(CTouchscreenPreview);
    wxDECLARE_EVENT_TABLE();

public:
    CTouchscreenPreview();
    CTouchscreenPreview(wxWindow* parent, wxWindowID id, const wxString& caption,
                        const wxPoint& pos, const wxSize& size, long style);
    // Leaves full-screen mode first, so that the menu bar comes back.
    ~CTouchscreenPreview() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void Init() {}
    // Black, full screen without decorations, over the whole display.
    void CreateControls();

    // Adds the stay-on-top style; the default transfer does not run.
    void OnInitDialog(wxInitDialogEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    // m_action holds the row position of the chosen entry in the action
    // list, not its code.
    TouchAreas m_areas;
    // Not owned: a choice filled from the action table, whose labels name
    // the areas by position.
    wxChoice* m_labelSource = nullptr;
};
