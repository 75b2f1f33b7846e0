// The picture of the histogram view: a grey field with guide lines, the
// luminance distribution as bars and the colour distributions as step curves.
#pragma once

#include "imaging/histogram.h"

#include <wx/image.h>

// Size of the main window's histogram view, in pixels.
const int kHistogramWidth = 256;
const int kHistogramHeight = 128;

// Which layers are shown: the main window's four toggles.
struct HistogramLayers {
    bool intensity = true;
    bool red = false;
    bool green = false;
    bool blue = false;
};

// Renders the histogram into a new RGB image of width x height. Normalises the
// record first (a record normalises once, so drawing it again changes nothing).
// Every pixel of the result is defined: the field is grey wherever nothing else
// is drawn. Needs no display; any thread may call it with its own record.
wxImage RenderHistogram(Histogram& histogram, const HistogramLayers& layers,
                        int width = kHistogramWidth, int height = kHistogramHeight);
