/*
 * Helpers for the profile tests. Distinct() and Other() set the same fields to values that differ
 * between the two. Differences() compares two settings field by field, using the bindings table
 * and then the ten layout slots and ten touch areas. WriteBytes and ReadBytes move raw bytes in
 * binary mode so that tests can craft exact file contents.
 */
#include "profile_test_util.h"

#include "photobooth_settings/profile_bindings.h"
#include "photobooth_settings/profile_font.h"

#include <wx/ffile.h>
#include <wx/filename.h>

#include <cstdlib>
#include <variant>

namespace {

using P = PhotoboothSettings;

// The fallback comparison by ==, used for every bound member type that has no overload below.
template <class T>
bool Same(const T& a, const T& b)
{
    return a == b;
}

// Two fonts count as equal exactly when they write the same profile text.
bool Same(const wxFont& a, const wxFont& b)
{
    return FontToProfileText(a) == FontToProfileText(b);
}

// Two invalid colours are equal to each other. Valid colours compare by GetRGB, so alpha plays no
// part.
bool Same(const wxColour& a, const wxColour& b)
{
    return a.IsOk() == b.IsOk() && (!a.IsOk() || a.GetRGB() == b.GetRGB());
}

}  // namespace

// Settings meant to survive a round trip. They include a non-ASCII path, XML special characters, a
// carriage return and a euro sign, and every slot and area differs.
PhotoboothSettings Distinct()
{
    P s;
    s.m_numberOfPhotoboothImages = 6;
    s.m_photoboothNumberOfColumns = 3;
    s.m_photoboothNumberOfRows = 7;
    s.m_photoboothImageDir = wxString::FromUTF8("/home/j\xC3\xB6rg/Booth");
    s.m_photoboothRotateToFitPaper = true;
    s.m_photoboothRepeatToFillEmptyCols = true;
    s.m_photoboothCropToFit = true;
    s.m_photoboothBorderInMM = 4;
    s.m_photoboothFirstInterval = 9;
    s.m_photoboothInterval = 11;
    s.m_photoboothMsgColour = wxColour(0x12, 0xAB, 0xEF);
    s.m_photoboothMsgFont = wxFont(wxFontInfo(31).FaceName("Serif").Bold());
    // Quotes, an ampersand, angle brackets and an apostrophe, all of which the XML writer has to
    // escape.
    s.m_photoboothMsg = "Say \"cheese\" & <smile> it's @imageNumber@";
    s.m_photoboothOutput = 2;
    s.m_photoboothConfirmPrinting = true;
    s.m_photoboothPrintPreviewX = 10;
    s.m_photoboothPrintPreviewY = 20;
    s.m_photoboothPrintPreviewW = 640;
    s.m_photoboothPrintPreviewH = 480;
    s.m_photoboothPrintPreviewRotate = 270;
    s.m_photoboothPrintPreviewTimeout = 45;
    s.m_photoboothPrintPreviewTimeoutPrint = false;
    s.m_photoboothEnableLiveView = false;
    s.m_photoboothSuppressEvfDuringPrinting = true;
    s.m_photoboothExternalFlashMode = true;
    s.m_photoboothMirrorLiveView = false;
    s.m_photoboothEvfMaxHeight = 720;
    s.m_photoboothEvfCrop = 125;
    s.m_startPhotoboothOnConnect = true;
    s.m_photoboothEnableSharpening = false;
    s.m_photoboothSharpeningAmount = 33;
    s.m_photoboothBW = true;
    s.m_photoboothAddCaptions = true;
    s.m_photoboothCaption1Colour = wxColour(1, 2, 3);
    s.m_photoboothCaption1Font = wxFont(wxFontInfo(17).FaceName("Sans").Italic());
    s.m_photoboothCaption2Colour = wxColour(250, 128, 0);
    s.m_photoboothCaption2Font = wxFont(wxFontInfo(9).FaceName("Monospace").Underlined());
    s.m_photoboothCaption1Enable = true;
    s.m_photoboothCaption2Enable = true;
    // A bare carriage return inside the text must come back unchanged.
    s.m_photoboothCaption1Text = "Line one\rLine two";
    s.m_photoboothCaption2Text = wxString::FromUTF8("Caf\xC3\xA9 \xE2\x82\xAC 5");
    s.m_photoboothCaption1LeftOffset = 12;
    s.m_photoboothCaption2LeftOffset = 34;
    s.m_photoboothCaption1TopOffset = 56;
    s.m_photoboothCaption2TopOffset = 78;
    s.m_photoboothCaption1Angle = -90;
    s.m_photoboothCaption2Angle = 45;
    s.m_photoboothCaption1Center = true;
    s.m_photoboothCaption2Center = true;
    s.m_photoboothPreviewTime = 3;
    s.m_photoboothMinProcessingDuration = 8;
    s.m_photoboothShowProgress = false;
    s.m_photoboothUseMouseToTrigger = 5;
    s.m_photoboothPrintCopies = 2;
    s.m_greenScreenEnable = true;
    s.m_photoboothSaveGreenscreenedImage = true;
    s.m_photoboothCustomLayout = true;
    for (int i = 0; i < 10; ++i) {
        CustomLayoutSlot& slot = s.m_photoboothCustomLayoutSlots[size_t(i)];
        slot.m_image = i % 7;
        // i=0 gives wxRect(1, -98, 300, 1), so a negative y is covered; i=9 gives wxRect(901, 352,
        // 309, 10).
        slot.m_rect = wxRect(100 * i + 1, 50 * i + 2 - 100, 300 + i, i + 1);
        slot.m_rotation = 2700 - i;
        TouchArea& area = s.m_photoboothTouchscreenButtons[size_t(i)];
        area.m_action = 23 - i;
        // i=9 gives action 14 and wxRect(9, 90, 173, 89). Actions run from 23 down to 14, never
        // the 1 used by Other().
        area.m_rect = wxRect(i, 10 * i, 200 - 3 * i, 80 + i);
    }
    return s;
}

// The starting point for reads. Every field it sets differs from Distinct(), so a field a file
// leaves alone stays recognisable.
PhotoboothSettings Other()
{
    P s;
    s.m_numberOfPhotoboothImages = 2;
    s.m_photoboothNumberOfColumns = 1;
    s.m_photoboothNumberOfRows = 1;
    s.m_photoboothImageDir = "/elsewhere";
    s.m_photoboothRotateToFitPaper = false;
    s.m_photoboothRepeatToFillEmptyCols = false;
    s.m_photoboothCropToFit = false;
    s.m_photoboothBorderInMM = 0;
    s.m_photoboothFirstInterval = 1;
    s.m_photoboothInterval = 2;
    s.m_photoboothMsgColour = wxColour(9, 9, 9);
    s.m_photoboothMsgFont = wxFont(wxFontInfo(8).FaceName("Sans"));
    s.m_photoboothMsg = "other";
    s.m_photoboothOutput = 3;
    s.m_photoboothConfirmPrinting = false;
    s.m_photoboothPrintPreviewX = 1;
    s.m_photoboothPrintPreviewY = 2;
    s.m_photoboothPrintPreviewW = 3;
    s.m_photoboothPrintPreviewH = 4;
    s.m_photoboothPrintPreviewRotate = 90;
    s.m_photoboothPrintPreviewTimeout = 7;
    s.m_photoboothPrintPreviewTimeoutPrint = true;
    s.m_photoboothEnableLiveView = true;
    s.m_photoboothSuppressEvfDuringPrinting = false;
    s.m_photoboothExternalFlashMode = false;
    s.m_photoboothMirrorLiveView = true;
    s.m_photoboothEvfMaxHeight = 100;
    s.m_photoboothEvfCrop = 1;
    s.m_startPhotoboothOnConnect = false;
    s.m_photoboothEnableSharpening = true;
    s.m_photoboothSharpeningAmount = 99;
    s.m_photoboothBW = false;
    s.m_photoboothAddCaptions = false;
    s.m_photoboothCaption1Colour = wxColour(200, 200, 200);
    s.m_photoboothCaption1Font = wxFont(wxFontInfo(40).FaceName("Serif"));
    s.m_photoboothCaption2Colour = wxColour(100, 100, 100);
    s.m_photoboothCaption2Font = wxFont(wxFontInfo(41).FaceName("Serif"));
    s.m_photoboothCaption1Enable = false;
    s.m_photoboothCaption2Enable = false;
    s.m_photoboothCaption1Text = "x";
    s.m_photoboothCaption2Text = "y";
    s.m_photoboothCaption1LeftOffset = 1;
    s.m_photoboothCaption2LeftOffset = 2;
    s.m_photoboothCaption1TopOffset = 3;
    s.m_photoboothCaption2TopOffset = 4;
    s.m_photoboothCaption1Angle = 5;
    s.m_photoboothCaption2Angle = 6;
    s.m_photoboothCaption1Center = false;
    s.m_photoboothCaption2Center = false;
    s.m_photoboothPreviewTime = 99;
    s.m_photoboothMinProcessingDuration = 98;
    s.m_photoboothShowProgress = true;
    s.m_photoboothUseMouseToTrigger = 1;
    s.m_photoboothPrintCopies = 9;
    s.m_greenScreenEnable = false;
    s.m_photoboothSaveGreenscreenedImage = false;
    s.m_photoboothCustomLayout = false;
    for (int i = 0; i < 10; ++i) {
        // All ten slots share one value, and so do all ten touch areas.
        s.m_photoboothCustomLayoutSlots[size_t(i)] = CustomLayoutSlot{1, wxRect(5, 5, 5, 5), 1};
        s.m_photoboothTouchscreenButtons[size_t(i)] = TouchArea{1, wxRect(7, 7, 7, 7)};
    }
    return s;
}

// Returns the element names of differing bindings, each followed by a space, then slotN and areaN
// with 1-based N. An empty string means equal under these rules.
std::string Differences(const PhotoboothSettings& a, const PhotoboothSettings& b)
{
    std::string out;
    const PhotoboothBinding* rows = PhotoboothBindings();
    for (int i = 0; i < kPhotoboothBindingCount; ++i) {
        // std::visit builds the lambda for each member-pointer type, which picks the matching Same
        // overload.
        std::visit(
            [&](auto field) {
                if (!Same(a.*field, b.*field))
                    out += std::string(rows[i].element) + " ";
            },
            rows[i].field);
    }
    // The slots and areas are not in the bindings table, so their members are compared here
    // directly.
    for (size_t i = 0; i < 10; ++i) {
        const CustomLayoutSlot& x = a.m_photoboothCustomLayoutSlots[i];
        const CustomLayoutSlot& y = b.m_photoboothCustomLayoutSlots[i];
        if (x.m_image != y.m_image || x.m_rect != y.m_rect || x.m_rotation != y.m_rotation)
            out += "slot" + std::to_string(i + 1) + " ";
        const TouchArea& p = a.m_photoboothTouchscreenButtons[i];
        const TouchArea& q = b.m_photoboothTouchscreenButtons[i];
        if (p.m_action != q.m_action || p.m_rect != q.m_rect)
            out += "area" + std::to_string(i + 1) + " ";
    }
    return out;
}

void WriteBytes(const wxString& path, const std::string& bytes)
{
    // Binary mode writes the bytes without newline translation, and "w" replaces any earlier
    // contents.
    wxFFile file(path, "wb");
    file.Write(bytes.data(), bytes.size());
}

std::string ReadBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes;
    // A file that cannot be opened reads as empty, just like an empty file.
    if (!file.IsOpened())
        return bytes;
    char block[4096];
    size_t n;
    // Reads 4096-byte blocks until Read returns 0.
    while ((n = file.Read(block, sizeof block)) > 0)
        bytes.append(block, n);
    return bytes;
}
