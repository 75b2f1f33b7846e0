// Pages and texts the layout tests share.
#pragma once

#include "layouts/page_geometry.h"

#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstddef>
#include <cstring>
#include <string>

// A 4 x 6 inch page at 300 pixels per inch.
inline PageGeometry FourBySix()
{
    PageGeometry page;
    page.widthPx = 1200;
    page.heightPx = 1800;
    page.ppi = wxSize(300, 300);
    page.widthMM = 102;
    page.heightMM = 152;
    return page;
}

// A white page of w x h pixels, as the print starts it.
inline wxImage WhitePage(int w, int h)
{
    wxImage page(w, h, false);
    std::memset(page.GetData(), 255, static_cast<std::size_t>(w) * h * 3);
    return page;
}

// "(x, y, width, height)" and "w x h", for messages that compare boxes.
inline std::string Text(const wxRect& r)
{
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width)
           + ", " + std::to_string(r.height) + ")";
}

inline std::string Text(const wxSize& s)
{
    return std::to_string(s.x) + " x " + std::to_string(s.y);
}
