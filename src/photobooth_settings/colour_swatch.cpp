/*
 * Builds a swatch's "..." button, paints a swatch and runs the colour chooser through a function
 * pointer that starts as ShowColourDialog, so a test can put its own chooser in its place.
 */
#include "photobooth_settings/colour_swatch.h"

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/stattext.h>

wxButton* NewColourButton(wxWindow* parent, wxWindowID id)
{
    return new wxButton(parent, id, _("..."));
}

void PaintSwatch(wxStaticText* swatch, const wxColour& colour)
{
    if (!swatch)
        return;
    swatch->SetBackgroundColour(colour.IsOk() ? colour : wxNullColour);
    swatch->SetForegroundColour(colour.IsOk() ? colour : wxNullColour);
    swatch->Refresh();
}

SwatchColourChooser g_swatchColourChooser = ShowColourDialog;

bool ChooseSwatchColour(wxWindow* parent, wxColour& colour)
{
    // With the pointer cleared no dialog opens, the answer is false and the colour stays as it
    // was.
    return g_swatchColourChooser ? g_swatchColourChooser(parent, colour) : false;
}

bool ShowColourDialog(wxWindow* parent, wxColour& colour)
{
    wxColourData data;
    data.SetChooseFull(true);
    if (colour.IsOk())
        data.SetColour(colour);
    wxColourDialog dialog(parent, &data);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    colour = dialog.GetColourData().GetColour();
    return true;
}
