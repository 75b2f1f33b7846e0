// A child window that paints one bitmap owned by somebody else: one to one at
// the top-left corner when it fits, otherwise scaled down to fit.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/window.h>

class MyBitmapStatic : public wxWindow {
    wxDECLARE_DYNAMIC_CLASS(MyBitmapStatic);
    wxDECLARE_EVENT_TABLE();

public:
    MyBitmapStatic();
    MyBitmapStatic(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0);

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);
    void Init();
    void CreateControls() {}

    void OnPaint(wxPaintEvent& event);
    // Passed on, so that the owner's handlers (context menus) see them.
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);

    static bool ShowToolTips() { return true; }
    wxBitmap GetBitmapResource(const wxString& name);
    wxIcon GetIconResource(const wxString& name);

    // Not owned: whoever sets it keeps it alive, replaces it and deletes it,
    // then refreshes the window. Null paints nothing.
    wxBitmap* m_bitmap;
};
