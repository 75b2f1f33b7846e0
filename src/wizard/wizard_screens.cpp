/*
 * Works out where the photobooth screens' texts and buttons go, and draws those screens as JPEG
 * files into a new folder. GenerateWizardScreens loads the button images and hands their sizes to
 * LayoutScreenButtons. It then lowers the live view's height with LiveViewHeightBesideButtons and
 * draws each screen in turn on one Canvas. The canvas bitmap keeps its content between saves, so a
 * screen is cleared first unless it builds on the last one. The touch areas and live-view height
 * go into the settings it is given, and the preview's left edge into gs_photoboothPrintPreviewX.
 * Failures are gathered as report text and do not stop the run.
 */
#include "wizard/wizard_screens.h"

#include "photobooth/photobooth_entry.h"

#include "app/settings.h"
#include "photobooth/photobooth_globals.h"
#include "touchscreen/touch_action.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <algorithm>
#include <map>

// Example: a 1920x1080 display, M 500 and text 600x40 give ((1920 - 600) / 2, (1080 + 500 - 40) /
// 2) = (660, 770).
wxPoint ReadyTextPosition(const wxSize& display, int evfMaxHeight, const wxSize& text)
{
    return wxPoint((display.x - text.x) / 2, (display.y + evfMaxHeight - text.y) / 2);
}

// Example: H 1080, M 500 and a text 40 high give 500 + 580 / 4 - 20 = 625, so the text's middle
// sits a quarter of the way down the band below the live view.
int CountdownTextTop(const wxSize& display, int evfMaxHeight, int textHeight)
{
    return evfMaxHeight + (display.y - evfMaxHeight) / 4 - textHeight / 2;
}

ScreenButtonLayout LayoutScreenButtons(bool touchscreen, bool bwOrColor, bool confirmPrinting,
                                       const std::vector<std::pair<wxString, wxSize>>& sizes)
{
    ScreenButtonLayout layout;
    // Without a touchscreen nothing is placed: there are no buttons and no touch areas, and
    // printPreviewX stays 0.
    if (!touchscreen)
        return layout;
    // Looks a file up by the same translated name that GenerateWizardScreens stored it under; the
    // first match wins.
    auto sizeOf = [&sizes](const wxString& file) {
        for (const auto& entry : sizes)
            if (entry.first == file)
                return entry.second;
        return wxSize(0, 0);
    };
    size_t k = 0;
    // Places the button when it loaded; answers its size ((0, 0) when left out).
    auto place = [&](const wxString& file, const wxPoint& at, int action, int screen) {
        const wxSize size = sizeOf(file);
        // This also stops once every touch area is used, so any further button is neither drawn
        // nor touchable.
        if (size.x <= 0 || size.y <= 0 || k >= layout.areas.size())
            return wxSize(0, 0);
        layout.buttons.push_back(ScreenButton{file, at, screen, size});
        layout.areas[k].m_action = action;
        // The rectangle is one pixel smaller each way: a 200x100 button at (0, 0) gets width 199
        // and height 99.
        layout.areas[k].m_rect = wxRect(at.x, at.y, size.x - 1, size.y - 1);
        ++k;
        return size;
    };
    // The ready screen's buttons stack down the left edge, each starting where the last ended. A
    // missing start button yields height 0, so the colour button moves up to the top.
    int y = place(_("start.png"), wxPoint(0, 0), TOUCH_START_PHOTOBOOTH, 0).y;
    if (bwOrColor) {
        y += place(_("color.png"), wxPoint(0, y), TOUCH_SELECT_COLOR, 0).y;
        place(_("bw.png"), wxPoint(0, y), TOUCH_SELECT_BW, 0);
    }
    if (confirmPrinting) {
        // The confirmation screen's buttons are on screen 1 and start again from the top.
        const wxSize print = place(_("print.png"), wxPoint(0, 0), TOUCH_CONFIRM_PRINTING, 1);
        if (print.x > 0)
            layout.printPreviewX = print.x + 4;
        const wxSize cancel = place(_("cancel.png"), wxPoint(0, print.y), TOUCH_CANCEL_PRINTING, 1);
        if (cancel.x > 0)
            layout.printPreviewX = std::max(layout.printPreviewX, cancel.x + 4);
    }
    return layout;
}

int LiveViewHeightBesideButtons(const wxSize& display, int evfMaxHeight, const ScreenButtonLayout& layout)
{
    // Only the ready screen's buttons count; the rightmost edge among them is the width of the
    // column kept clear on each side.
    int right = 0;
    for (const ScreenButton& button : layout.buttons)
        if (button.screen == 0)
            right = std::max(right, button.at.x + button.size.x);
    if (right <= 0)
        return evfMaxHeight;
    // A stills camera's live view is as wide as its 3:2 sensor at most; the
    // picture is centred, so it keeps clear of a column on each side.
    const int width = display.x - 2 * right;
    // Example: a 1024-wide display with a 300-wide column leaves 424 across, so at most 282 high,
    // and the min with M 500 gives 282. A column of half the display or more leaves no width, and
    // the height becomes 1.
    const int height = width > 0 ? width * 2 / 3 : 1;
    return std::max(1, std::min(evfMaxHeight, height));
}

wxString ButtonFolder(const wxString& executablePath)
{
    return wxFileName(executablePath).GetPath() + _("/buttons/");
}

namespace {

// One canvas for all screens, drawn in white text on black.
class Canvas {
public:
    // The memory DC holds the bitmap for the canvas's whole life. The transparent background mode
    // draws text without filling a box behind it.
    Canvas(const wxString& folder, const wxSize& size)
        : m_folder(folder), m_bitmap(size.x, size.y, 24)
    {
        m_dc.SelectObject(m_bitmap);
        m_dc.SetBackground(*wxBLACK_BRUSH);
        m_dc.SetTextForeground(*wxWHITE);
        m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        wxFont font = *wxNORMAL_FONT;
        font.SetPointSize(24);
        m_dc.SetFont(font);
        Clear();
    }
    ~Canvas() { m_dc.SelectObject(wxNullBitmap); }

    void Clear() { m_dc.Clear(); }
    wxSize Extent(const wxString& text) { return m_dc.GetTextExtent(text); }
    void Text(const wxString& text, int x, int y) { m_dc.DrawText(text, x, y); }
    void Centred(const wxString& text)
    {
        const wxSize e = Extent(text);
        Text(text, (m_bitmap.GetWidth() - e.x) / 2, (m_bitmap.GetHeight() - e.y) / 2);
    }
    // Line 1 centred, line 2 below it from the same left edge.
    void ThankYou()
    {
        const wxString line1 = _("Thank you, your photos are being printed outside.");
        const wxString line2 = _("Please leave the booth now.");
        const wxSize e1 = Extent(line1);
        const int x1 = (m_bitmap.GetWidth() - e1.x) / 2;
        const int y1 = (m_bitmap.GetHeight() - e1.y) / 2;
        Text(line1, x1, y1);
        Text(line2, x1, y1 + Extent(line2).y);
    }
    void Picture(const wxImage& image, const wxPoint& at) { m_dc.DrawBitmap(wxBitmap(image), at, false); }
    // Saves the canvas; false when the file could not be written, with
    // `error` saying which and why.
    bool Save(const wxString& name, wxString* error)
    {
        // The bitmap leaves the DC while it is converted and is selected again afterwards, so
        // later drawing goes on over the same content.
        m_dc.SelectObject(wxNullBitmap);
        wxImage image = m_bitmap.ConvertToImage();
        m_dc.SelectObject(m_bitmap);
        image.SetOption(wxIMAGE_OPTION_QUALITY, 97);
        return SaveScreenJpeg(image, m_folder + "/" + name, error);
    }

private:
    wxString m_folder;
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

// The red page with the editing hint, at paper size; false with `error` when
// it could not be written.
bool SaveBackgroundPage(const wxString& folder, const wxSize& paper, wxString* error)
{
    wxBitmap page(paper.x, paper.y, 24);
    {
        wxMemoryDC dc(page);
        dc.SetBackground(wxBrush(wxColour(255, 0, 0)));
        dc.SetTextForeground(*wxBLACK);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        wxFont font = *wxNORMAL_FONT;
        font.SetPointSize(36);
        dc.SetFont(font);
        dc.Clear();
        const wxString text = _("Edit this background file to add logos, captions etc.");
        const wxSize e = dc.GetTextExtent(text);
        // The hint is repeated in rows down the whole page, one text height apart. The e.y check
        // keeps a text of zero height from looping forever.
        for (int y = 0; e.y > 0 && y < paper.y; y += e.y)
            dc.DrawText(text, (paper.x - e.x) / 2, y);
        // The bitmap leaves the DC before it is converted; the inner scope then ends the DC.
        dc.SelectObject(wxNullBitmap);
    }
    wxImage image = page.ConvertToImage();
    image.SetOption(wxIMAGE_OPTION_QUALITY, 97);
    return SaveScreenJpeg(image, folder + _("/background.jpg"), error);
}

} // namespace

wxString GenerateWizardScreens(const wxString& folder, const ScreenOptions& options,
                               CalvexaSettings& settings)
{
    const wxSize display = options.display;
    // The canvas needs a positive size, so nothing is written; the returned text becomes the
    // report's note.
    if (display.x <= 0 || display.y <= 0)
        return _("No screens were made: the display reports no size.");

    // The buttons, loaded once; a file that does not load is left out.
    std::map<wxString, wxImage> images;
    std::vector<std::pair<wxString, wxSize>> sizes;
    {
        // Silences wx's own error messages for files that fail to load; a missing start button is
        // reported in the notes below instead.
        wxLogNull quiet;
        for (const wxString& file :
             {_("start.png"), _("color.png"), _("bw.png"), _("print.png"), _("cancel.png")}) {
            wxImage image;
            const wxString path = options.buttonFolder + file;
            if (wxFileName::FileExists(path) && image.LoadFile(path, wxBITMAP_TYPE_ANY) && image.IsOk()) {
                images[file] = image;
                sizes.emplace_back(file, image.GetSize());
            }
        }
    }
    // When run from FinishPhotoboothSetup, ApplyWizardSettings has already set this from the
    // wizard's answer.
    const bool confirm = settings.m_photoboothConfirmPrinting;
    const ScreenButtonLayout layout =
        LayoutScreenButtons(options.touchscreen, options.bwOrColor, confirm, sizes);
    // These replace the areas that ApplyWizardSettings cleared. The height is lowered from
    // whatever the settings hold, which is 500 after ApplyWizardSettings.
    settings.m_photoboothTouchscreenButtons = layout.areas;
    settings.m_photoboothEvfMaxHeight =
        LiveViewHeightBesideButtons(display, settings.m_photoboothEvfMaxHeight, layout);
    // M is the lowered height, so the ready and countdown texts sit below the live view as it will
    // appear.
    const int M = settings.m_photoboothEvfMaxHeight;
    gs_photoboothPrintPreviewX = layout.printPreviewX;

    wxString notes;
    if (options.touchscreen && !images.count(_("start.png")))
        notes += _("The start button image could not be loaded: ") + options.buttonFolder + _("start.png") + "\n";
    // Each screen that could not be written with its reason.
    std::vector<wxString> unwritten;
    Canvas canvas(folder, display);
    // A failed save is recorded and drawing goes on, so one unwritable screen does not stop the
    // rest.
    auto save = [&](const wxString& name) {
        wxString error;
        if (!canvas.Save(name, &error))
            unwritten.push_back(error);
    };
    auto buttons = [&](int screen) {
        for (const ScreenButton& b : layout.buttons)
            if (b.screen == screen)
                canvas.Picture(images[b.file], b.at);
    };

    const wxString ready = _("Press the Start button to take 4 photos...");
    const wxPoint readyAt = ReadyTextPosition(display, M, canvas.Extent(ready));
    canvas.Text(ready, readyAt.x, readyAt.y);
    buttons(0);
    save(_("ready.jpg"));
    // After this clear, taking.jpg and release.jpg are both the plain black canvas.
    canvas.Clear();
    save(_("taking.jpg"));
    save(_("release.jpg"));
    // With confirmation, the thank-you text is kept for printing_confirmed.jpg; without it,
    // processing.jpg already thanks the user.
    if (confirm)
        canvas.Centred(_("Please wait..."));
    else
        canvas.ThankYou();
    save(_("processing.jpg"));
    if (options.backgroundImage) {
        if (options.paper.x > 0 && options.paper.y > 0) {
            wxString error;
            if (!SaveBackgroundPage(folder, options.paper, &error))
                unwritten.push_back(error);
        } else {
            notes += _("The background page was not made: no printer paper size is set up.") + "\n";
        }
    }
    if (confirm) {
        canvas.Clear();
        canvas.ThankYou();
        save(_("printing_confirmed.jpg"));
        canvas.Clear();
        // The confirmation screen holds only its buttons on black; printPreviewX keeps the page
        // preview clear of them.
        buttons(1);
        save(_("confirm_printing.jpg"));
    }
    canvas.Clear();
    canvas.Centred(_("Please turn the camera on to use the booth..."));
    save(_("camera_not_connected.jpg"));
    canvas.Clear();
    // Measured from "First photo" only, so all four texts share one top while each is centred
    // across by its own width.
    const int top = CountdownTextTop(display, M, canvas.Extent(_("First photo")).y);
    const std::pair<const char*, wxString> countdown[] = {
        {"1.jpg", _("First photo")}, {"2.jpg", _("Photo 2")}, {"3.jpg", _("Photo 3")}, {"4.jpg", _("Last photo")}};
    for (const auto& screen : countdown) {
        canvas.Text(screen.second, (display.x - canvas.Extent(screen.second).x) / 2, top);
        // The file names go through translation, as the other screen names do.
        save(wxGetTranslation(screen.first));
        canvas.Clear();
    }
    if (!unwritten.empty()) {
        notes += _("These screens could not be written:") + "\n";
        for (const wxString& error : unwritten)
            notes += error + "\n";
    }
    return notes;
}
