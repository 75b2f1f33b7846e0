// The screen's pixels read through the X server, for benchmarks that watch
// another process's window (no window of the caller is involved).
#pragma once

#include <wx/gdicmn.h>

#include <vector>

class ScreenPixels {
public:
    // Opens the display named by DISPLAY.
    ScreenPixels();
    ~ScreenPixels();
    ScreenPixels(const ScreenPixels&) = delete;
    ScreenPixels& operator=(const ScreenPixels&) = delete;

    bool Ok() const { return m_display != nullptr; }
    // The pixel values in `rect`, row by row; empty when it cannot be read.
    std::vector<unsigned long> Read(const wxRect& rect);

private:
    void* m_display;
};
