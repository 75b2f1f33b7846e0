// A child window that paints one bitmap owned by somebody else: one to one at
// the top-left corner when it fits, otherwise scaled down to fit.
#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/icon.h>
#include <wx/string.h>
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
    // What a paint draws over the background, into any device context of
    // the view's client size (a memory one for a test).
    void Draw(wxDC& dc, const wxSize& client) const;
    // Passed on, so that the owner's handlers (context menus) see them.
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);

    // A text painted in the picture's place, centred and wrapped to the
    // width, while it is not empty; the bitmap is not painted then. Empty
    // shows the bitmap again. Refreshes the window.
    void SetMessage(const wxString& text);
    const wxString& GetMessage() const { return m_message; }

    // Not owned: whoever sets it keeps it alive, replaces it and deletes it,
    // then refreshes the window. Null paints nothing.
    wxBitmap* m_bitmap;

private:
    wxString m_message;
};
