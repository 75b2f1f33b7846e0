/*
 * Reads a rectangle of the root window over an Xlib connection of its own, opened at construction
 * and closed at destruction. Read copies the pixels into a vector row by row, and returns it empty
 * when the display or the image cannot be had.
 */
#include "screen_pixels.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

ScreenPixels::ScreenPixels() : m_display(XOpenDisplay(nullptr)) {}

ScreenPixels::~ScreenPixels()
{
    if (m_display)
        XCloseDisplay(static_cast<Display*>(m_display));
}

std::vector<unsigned long> ScreenPixels::Read(const wxRect& rect)
{
    std::vector<unsigned long> pixels;
    auto* display = static_cast<Display*>(m_display);
    if (!display)
        return pixels;
    XImage* image = XGetImage(display, DefaultRootWindow(display), rect.x, rect.y,
                              static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height), AllPlanes,
                              ZPixmap);
    if (!image)
        return pixels;
    // Pixel (x, y) ends up at index y * rect.width + x.
    pixels.reserve(static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height));
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x)
            pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
}
