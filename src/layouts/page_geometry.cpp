#include "layouts/page_geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <cups/cups.h>
#include <langinfo.h>
#include <wx/log.h>
#include <wx/paper.h>

namespace {

// What the JPEG encoder writes, a few kilobytes at a time. A memory stream
// grows its buffer by each piece, copying all it holds each time unless the
// allocator can grow it in place (the sanitizers' never do): a page of noise,
// megabytes of JPEG, took a minute. This one grows by doubling.
class GrowingOutputStream : public wxOutputStream {
public:
    const std::vector<char>& Bytes() const { return m_bytes; }

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override
    {
        const char* bytes = static_cast<const char*>(buffer);
        m_bytes.insert(m_bytes.end(), bytes, bytes + size);
        return size;
    }
    wxFileOffset OnSysTell() const override { return static_cast<wxFileOffset>(m_bytes.size()); }

private:
    std::vector<char> m_bytes;
};

// Rounded to the nearest whole unit, as the print system reports sizes.
int TenthsMMToPixels(std::int64_t tenthsMM)
{
    const std::int64_t px = (tenthsMM * kPrintPixelsPerInch + 127) / 254;
    return static_cast<int>(std::clamp<std::int64_t>(px, 1, kPageSideLimitPx));
}

int TenthsMMToMM(std::int64_t tenthsMM)
{
    return static_cast<int>(std::max<std::int64_t>((tenthsMM + 5) / 10, 1));
}

// The toolkit's table of paper sizes, made on first use and never changed.
const wxPrintPaperDatabase& PaperTable()
{
    struct Table
    {
        Table() { db.CreateDatabase(); }
        wxPrintPaperDatabase db;
    };
    static const Table table;
    return table.db;
}

// The toolkit keeps a custom paper as whole tenths of a millimetre cut down
// from its true size (4 x 6 in, 101.6 x 152.4 mm, may come as 1015 x 1523), so
// a size within half a millimetre of one of the print system's named papers
// is taken as that paper's exact size.
wxSize SnapToNamedPaper(const wxSize& tenthsMM)
{
    const int w = tenthsMM.GetWidth();
    const int h = tenthsMM.GetHeight();
    if (w < 1 || h < 1 || w > kPageSideLimitPx || h > kPageSideLimitPx)
        return tenthsMM;
    // Hundredths of a millimetre, the print system's unit; the middle of
    // the tenth that was cut off.
    const pwg_media_t* media = pwgMediaForSize(w * 10 + 5, h * 10 + 5);
    if (!media || !media->pwg || std::strncmp(media->pwg, "custom_", 7) == 0)
        return tenthsMM;
    if (std::abs(media->width - (w * 10 + 5)) > 50 || std::abs(media->length - (h * 10 + 5)) > 50)
        return tenthsMM;
    return wxSize((media->width + 5) / 10, (media->length + 5) / 10);
}

} // namespace

PageGeometry PageGeometryForPaperSize(const wxSize& tenthsMM, wxPrintOrientation orientation)
{
    std::int64_t across = std::max(tenthsMM.GetWidth(), 1);
    std::int64_t down = std::max(tenthsMM.GetHeight(), 1);
    if (orientation == wxLANDSCAPE)
        std::swap(across, down);
    PageGeometry page;
    page.widthPx = TenthsMMToPixels(across);
    page.heightPx = TenthsMMToPixels(down);
    page.widthMM = TenthsMMToMM(across);
    page.heightMM = TenthsMMToMM(down);
    return page;
}

wxSize DefaultPaperSizeTenthsMM()
{
    // glibc gives the locale's paper in whole millimetres, as the print
    // system's own default does.
    const auto width = reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_WIDTH));
    const auto height = reinterpret_cast<std::intptr_t>(nl_langinfo(_NL_PAPER_HEIGHT));
    const wxPaperSize id = (width == 216 && height == 279) ? wxPAPER_LETTER : wxPAPER_A4;
    return PaperTable().FindPaperType(id)->GetSize();
}

namespace {

wxSize PaperSize(wxPaperSize paperId, const wxSize& customTenthsMM)
{
    if (paperId != wxPAPER_NONE) {
        if (const wxPrintPaperType* paper = PaperTable().FindPaperType(paperId))
            return paper->GetSize();
    }
    if (customTenthsMM.GetWidth() > 0 && customTenthsMM.GetHeight() > 0)
        return SnapToNamedPaper(customTenthsMM);
    return DefaultPaperSizeTenthsMM();
}

} // namespace

PageGeometry PageGeometryForPaper(wxPaperSize paperId, const wxSize& customTenthsMM,
                                  wxPrintOrientation orientation)
{
    return PageGeometryForPaperSize(PaperSize(paperId, customTenthsMM), orientation);
}

wxSize PaperSizeForPrintData(const wxPrintData* printData)
{
    if (printData == nullptr)
        return DefaultPaperSizeTenthsMM();
    return PaperSize(printData->GetPaperId(), printData->GetPaperSize());
}

bool EncodePageJpeg(wxImage& page, wxMemoryOutputStream& jpeg)
{
    if (!page.IsOk())
        return false;
    page.SetOption(wxIMAGE_OPTION_QUALITY, 97);
    page.SetOption(wxIMAGE_OPTION_RESOLUTIONUNIT, wxIMAGE_RESOLUTION_INCHES);
    page.SetOption(wxIMAGE_OPTION_RESOLUTION, kPrintPixelsPerInch);
    // The caller reports a failure in its own words.
    wxLogNull quiet;
    GrowingOutputStream encoded;
    if (!page.SaveFile(encoded, wxBITMAP_TYPE_JPEG) || encoded.Bytes().empty())
        return false;
    jpeg.Write(encoded.Bytes().data(), encoded.Bytes().size());
    return jpeg.IsOk() && jpeg.LastWrite() == encoded.Bytes().size();
}

wxPrintData PrintDataForToolkitJob(const wxPrintData& printData)
{
    wxPrintData data(printData);
    const wxSize tenths = printData.GetPaperSize();
    const bool named = printData.GetPaperId() != wxPAPER_NONE
                       && PaperTable().FindPaperType(printData.GetPaperId()) != nullptr;
    if (!named && tenths.GetWidth() > 0 && tenths.GetHeight() > 0)
        data.SetPaperSize(wxSize(std::max(1, TenthsMMToMM(tenths.GetWidth())),
                                 std::max(1, TenthsMMToMM(tenths.GetHeight()))));
    return data;
}

PageGeometry PageGeometryForPrintData(const wxPrintData* printData)
{
    if (printData == nullptr)
        return PageGeometryForPaper(wxPAPER_NONE, wxDefaultSize, wxPORTRAIT);
    return PageGeometryForPaper(printData->GetPaperId(), printData->GetPaperSize(),
                                printData->GetOrientation());
}
