// The drawing stages of a live-view frame, each on a bitmap or device
// context the caller owns. GUI thread (they draw with wx device contexts);
// the window calls them in its frame drawing and the benchmark times them.
#pragma once

#include "liveview/evf_geometry.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/image.h>

#include <cstdint>
#include <functional>

// Background of the histogram and of the navigator's sensor outline.
extern const wxColour kEvfPanelColour;

// Runs `draw` with a device context that draws straight into `image`
// (without anti-aliasing, so lines land on whole pixels). Much cheaper per
// frame than drawing into a bitmap through a memory device context, which
// converts the whole picture on the way in and out.
void EvfDrawOnImage(wxImage& image, const std::function<void(wxDC&)>& draw);

// Makes `bitmap` show a w x h RGB picture (3 bytes a pixel, no padding): a
// bitmap of that size is kept and its pixels written in place, without an
// image in between; another size makes a new bitmap first.
void PutRgbIntoBitmap(const unsigned char* rgb, int w, int h, wxBitmap& bitmap);

// Black 16:9 screen with the three lines saying why no picture comes; no
// image for an empty view.
wxImage EvfUnavailableScreen(int w, int h);

// The electronic level from the frame's four words (word 2 roll, word 3
// pitch, hundredths of a degree); the pitch scale only when `pitch`.
void EvfDrawLevel(wxDC& dc, int W, int H, const int32_t words[4], bool pitch);

void EvfDrawGrid(wxDC& dc, int W, int H, const wxColour& colour, int columns, int rows, bool crop,
                 int cropWidth, int cropHeight);

// The grid and the zoom frame painted pixel by pixel into an RGB picture
// (3 bytes a pixel, rows of W pixels): the pixels EvfDrawGrid and
// EvfDrawZoomFrame give through EvfDrawOnImage, without the graphics context
// that costs more than the rest of a frame. Parts outside the picture are
// left out.
void EvfPaintGrid(unsigned char* rgb, int W, int H, const wxColour& colour, int columns, int rows, bool crop,
                  int cropWidth, int cropHeight);
void EvfPaintZoomFrame(unsigned char* rgb, int W, int H, const wxRect& frame);

// Red dot and the recording time beside it.
void EvfDrawRecordingMark(wxDC& dc, const wxString& time);

// Black frame with a white one around it.
void EvfDrawZoomFrame(wxDC& dc, const wxRect& frame);

// The live-view histogram into `bitmap` (its whole size): grid, luminance
// bars and the colour curves whose channel is on (Y, R, G, B order).
void EvfDrawHistogram(wxBitmap& bitmap, const uint32_t histogram[4][256], const bool channels[4],
                      uint32_t fullScale);

// A new navigator bitmap: bands in `bands`, the sensor outline and the zoom
// box, then turned by `quarterTurns` (clockwise, -1 counter-clockwise).
wxBitmap EvfDrawNavigator(int nw, int nh, const EvfNavigatorGeometry& g, int quarterTurns,
                          const wxColour& bands);
