/*
 * Builds a one-page PDF as text that goes before and after a JPEG, so the JPEG's bytes can be sent
 * between them as they are. The page, its content stream and the image are written as five
 * numbered objects. Each object's byte offset is recorded so that the cross-reference table at the
 * end can be computed, and that computation counts the JPEG's size without needing its bytes.
 */
#include "printing/page_pdf.h"

#include "layouts/page_geometry.h"

#include <string>
#include <vector>

namespace {

// Pixels as points with two decimals, whatever the locale's decimal mark.
std::string Points(int px)
{
    // Hundredths of a point, at 72 points per inch: at 300 px per inch, 1800 px give 1800 * 7200 /
    // 300 = 43200, shown as "432.00"; 1 px gives 24, shown as "0.24".
    const long long hundredths = static_cast<long long>(px) * 7200 / kPrintPixelsPerInch;
    std::string text = std::to_string(hundredths / 100) + ".";
    const long long rest = hundredths % 100;
    // Pads the hundredths to two digits, so 5 is written "05".
    text += rest < 10 ? "0" + std::to_string(rest) : std::to_string(rest);
    return text;
}

}  // namespace

PagePdf OnePagePdf(std::size_t jpegSize, int widthPx, int heightPx, bool turned)
{
    // When turned, the paper is the page with its sides swapped.
    const int paperW = turned ? heightPx : widthPx;
    const int paperH = turned ? widthPx : heightPx;
    const std::string w = Points(widthPx);
    const std::string h = Points(heightPx);
    // The image's unit square onto the page, in points.
    const std::string place = turned ? "0 " + w + " -" + h + " 0 " + h + " 0 cm"
                                     : w + " 0 0 " + h + " 0 0 cm";
    // q and Q save and restore the graphics state around the placement and drawing of the image.
    const std::string content = "q " + place + " /Im0 Do Q\n";

    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    // Numbers objects from 1 in call order, so the calls must keep the order the references 1 to 5
    // assume. The offset is taken before each object's text is appended.
    auto object = [&](const std::string& body) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Points(paperW) + " " + Points(paperH) +
           "] /Resources << /XObject << /Im0 5 0 R >> >> /Contents 4 0 R >>");
    object("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    // Object 5 is written by hand because its stream body, the JPEG, goes between head and tail.
    offsets.push_back(pdf.size());
    pdf += "5 0 obj\n<< /Type /XObject /Subtype /Image /Width " + std::to_string(widthPx) + " /Height " +
           std::to_string(heightPx) + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length " +
           std::to_string(jpegSize) + " >>\nstream\n";
    PagePdf parts;
    parts.head.swap(pdf);
    pdf = "\nendstream\nendobj\n";

    // The table starts after head, the JPEG and the text closing object 5.
    const std::size_t xref = parts.head.size() + jpegSize + pdf.size();
    // One entry more than the objects, for the free entry 0: five objects give "0 6".
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        std::string number = std::to_string(offset);
        // Each entry is a ten-digit offset, zero-padded, on a line of exactly 20 bytes.
        pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    parts.tail.swap(pdf);
    return parts;
}
