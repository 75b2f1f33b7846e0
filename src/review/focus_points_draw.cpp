// Painting of the focus-point outlines; the geometry is in focus_points.cpp.
#include "review/focus_points.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

// Shapes come from FocusPointShapes, so an unsupported rotation or a body without a layout also
// leaves the bitmap untouched.
void DrawFocusPoints(wxBitmap* bitmap, const Exif& exif, int rotation)
{
    if (!bitmap || !bitmap->IsOk())
        return;
    const std::vector<FocusShape> shapes =
        FocusPointShapes(exif, bitmap->GetWidth(), bitmap->GetHeight(), rotation);
    if (shapes.empty())
        return;

    wxMemoryDC dc(*bitmap);
    // The transparent brush keeps rectangles and the ellipse as outlines, unfilled.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    for (const FocusShape& shape : shapes) {
        dc.SetPen(wxPen(wxColour(shape.colour.red, shape.colour.green, shape.colour.blue), 1,
                        wxPENSTYLE_SOLID));
        switch (shape.kind) {
        case FocusShapeKind::Rectangle:
            dc.DrawRectangle(shape.x1, shape.y1, shape.x2, shape.y2);
            break;
        case FocusShapeKind::Line:
            dc.DrawLine(shape.x1, shape.y1, shape.x2, shape.y2);
            break;
        case FocusShapeKind::Ellipse:
            dc.DrawEllipse(shape.x1, shape.y1, shape.x2, shape.y2);
            break;
        }
    }
    // Deselecting the bitmap before the DC is destroyed ends its use as a drawing target.
    dc.SelectObject(wxNullBitmap);
}
