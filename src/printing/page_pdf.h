// A composed page as the one-page PDF the print system is sent: the page's
// JPEG shown at 300 pixels per inch on paper of the page's own size.
// Window-free.
#pragma once

#include <cstddef>
#include <string>

// The PDF around a JPEG: `head`, the JPEG's bytes, `tail`; the JPEG is
// sent as it is, never copied into the PDF.
struct PagePdf {
    std::string head;
    std::string tail;
};

// The PDF of one page that holds a `widthPx` x `heightPx` RGB JPEG of
// `jpegSize` bytes at kPrintPixelsPerInch, its first pixel on the
// paper's top-left corner. `turned`: the page is landscape and the paper
// portrait (heightPx x widthPx pixels), the page turned a quarter
// anticlockwise onto it, as a landscape page lies on a printer's paper.
PagePdf OnePagePdf(std::size_t jpegSize, int widthPx, int heightPx, bool turned);
