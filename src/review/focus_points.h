// Where a camera body's autofocus points lie on a picture, which of them the
// camera recorded as in focus, and the outlines that mark them on the preview.
// Layouts are proportional to the picture, so they fit a preview of any size.
#pragma once

#include <vector>

#include <wx/string.h>

class Exif;
class wxBitmap;

// Consumer bodies are sold under several names (EOS xxxD, Rebel, Kiss); the
// family decides their layout.
enum class FocusFamily {
    None,
    E500D,
    E600D,
    E650D,
    E700D,
    E100D,
    E1100D,
    E550D,
    E450D,
    E1000D,
    E400D,
    E350D,
    E300D,
};

// The family of a camera name, in any letter case; None for other bodies.
FocusFamily FocusFamilyOf(const wxString& model);

enum class FocusLayoutKind {
    None,      // body without a known layout: nothing is drawn
    Points61,
    Points45,
    Points19,
    Points11,
    Points9,
    Points7,
    Points3,
};

// One autofocus point in the unrotated frame of the picture: its centre and
// its full width and height.
struct FocusPoint {
    int x;
    int y;
    int width;
    int height;
    bool inFocus;
};

// A body's layout fitted to a picture of width x height, before rotation.
struct FocusLayout {
    FocusLayoutKind kind = FocusLayoutKind::None;
    int circleRadius = 0;  // spot-metering circle round the centre; 0 = none
    std::vector<FocusPoint> points;  // in drawing order
};

// The layout for the camera named in exif.m_model, with the in-focus points
// taken from exif's focus fields; width and height are the unrotated picture's.
FocusLayout LayoutFocusPoints(const Exif& exif, int width, int height);

struct FocusColour {
    unsigned char red;
    unsigned char green;
    unsigned char blue;
};

enum class FocusShapeKind { Rectangle, Line, Ellipse };

// One outline, drawn with a solid pen of width 1 and no fill.
struct FocusShape {
    FocusShapeKind kind;
    int x1;  // rectangle, ellipse: left; line: start
    int y1;  // rectangle, ellipse: top; line: start
    int x2;  // rectangle, ellipse: width; line: end (the end point is not painted)
    int y2;  // rectangle, ellipse: height; line: end
    FocusColour colour;
};

// Everything that marks the focus points on a bitmap of bitmapWidth x
// bitmapHeight that shows the picture turned clockwise by rotation degrees (0,
// 90, 180 or 270; anything else draws nothing), in painting order: the
// metering circle first, then each point as an outer and an inner box. The
// unrotated boxes are rectangles; turned ones are four lines each, which
// enclose one pixel more in each direction.
std::vector<FocusShape> FocusPointShapes(const Exif& exif, int bitmapWidth, int bitmapHeight,
                                         int rotation);

// Paints FocusPointShapes on the bitmap in place. GUI thread only; a null or
// empty bitmap is left alone.
void DrawFocusPoints(wxBitmap* bitmap, const Exif& exif, int rotation);
