#include "review/histogram_draw.h"

#include <algorithm>
#include <cstdint>

namespace {

struct Rgb {
    unsigned char r, g, b;
};

const Rgb kField = {150, 150, 150};
const Rgb kOutline = {0, 0, 0};
const Rgb kGuide = {165, 165, 165};
const Rgb kLuminance = {90, 90, 90};
const Rgb kRed = {255, 0, 0};
const Rgb kGreen = {20, 255, 20};
const Rgb kBlue = {0, 0, 255};

// Pixel drawing with the toolkit's conventions, clipped to the image: a line
// leaves out its end point, a rectangle of width w covers w columns.
class Canvas {
public:
    explicit Canvas(wxImage& image)
        : m_data(image.GetData()), m_width(image.GetWidth()), m_height(image.GetHeight())
    {
    }

    void Fill(Rgb colour)
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                Put(x, y, colour);
    }

    // Filled with `fill`, outlined with `pen`.
    void Rectangle(int x, int y, int w, int h, Rgb pen, Rgb fill)
    {
        if (w <= 0 || h <= 0)
            return;
        for (int row = y; row < y + h; ++row) {
            for (int col = x; col < x + w; ++col) {
                const bool edge = row == y || row == y + h - 1 || col == x || col == x + w - 1;
                Put(col, row, edge ? pen : fill);
            }
        }
    }

    // From (x, from) toward (x, to), without (x, to).
    void VerticalLine(int x, int from, int to, Rgb pen)
    {
        if (from < to) {
            for (int y = from; y < to; ++y)
                Put(x, y, pen);
        } else {
            for (int y = from; y > to; --y)
                Put(x, y, pen);
        }
    }

private:
    void Put(int x, int y, Rgb colour)
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return;
        unsigned char* p = m_data + (static_cast<size_t>(y) * m_width + x) * 3;
        p[0] = colour.r;
        p[1] = colour.g;
        p[2] = colour.b;
    }

    unsigned char* m_data;
    int m_width;
    int m_height;
};

// Height of a counter on the scale where `scale` reaches the top. Counters
// above the scale give rows above the top edge, which the canvas clips.
int Row(int height, int value, int scale)
{
    return height - static_cast<int>(static_cast<int64_t>(height) * value / scale);
}

int Column(int i, int width)
{
    return (i * (width - 3)) / 255 + 1;
}

void StepCurve(Canvas& canvas, Histogram& histogram, int (Histogram::*get)(int), int width,
               int height, int scale, Rgb pen)
{
    int previous = Row(height, (histogram.*get)(0), scale);
    for (int i = 0; i < 256; ++i) {
        const int y = Row(height, (histogram.*get)(i), scale);
        canvas.VerticalLine(Column(i, width), y, previous, pen);
        previous = y;
    }
}

} // namespace

wxImage RenderHistogram(Histogram& histogram, const HistogramLayers& layers, int width,
                        int height)
{
    wxImage image(width, height, false);
    if (!image.IsOk())
        return image;
    Canvas canvas(image);

    // The outlined field below leaves the last column and row out, so the
    // whole picture is made grey first.
    canvas.Fill(kField);
    canvas.Rectangle(0, 0, width - 1, height - 1, kOutline, kField);
    for (int k = 1; k <= 4; ++k)
        canvas.VerticalLine((k * width) / 5, 1, height - 1, kGuide);

    histogram.Normalise();
    const int all = histogram.m_maxAll;
    const int colour = std::max({histogram.m_maxRed, histogram.m_maxGreen, histogram.m_maxBlue});

    if (layers.intensity && all > 0) {
        for (int i = 0; i < 256; ++i)
            canvas.VerticalLine(Column(i, width), Row(height, histogram.GetAll(i), all), height - 1,
                                kLuminance);
    }
    // The colour curves share the luminance scale.
    if (colour > 0 && all > 0) {
        if (layers.red)
            StepCurve(canvas, histogram, &Histogram::GetRed, width, height, all, kRed);
        if (layers.green)
            StepCurve(canvas, histogram, &Histogram::GetGreen, width, height, all, kGreen);
        if (layers.blue)
            StepCurve(canvas, histogram, &Histogram::GetBlue, width, height, all, kBlue);
    }
    return image;
}
