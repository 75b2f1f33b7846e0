// The arithmetic of the four preset print layouts: eight layout slots and the
// gap bands between them, from the page size, four margins and one spacing.
// Window-free, so the setup wizard runs it without a dialog; the preset layouts
// dialog derives from it and runs the same computations as its fields change.
#pragma once

#include "layouts/custom_layout_slot.h"
#include "layouts/page_geometry.h"
#include "layouts/preset_layout_statics.h"

#include <array>

#include <wx/gdicmn.h>

// Every coordinate and size a computation stores lies within plus or minus this,
// so x + width and y + height never overflow, whatever the margins.
constexpr int kLayoutCoordinateLimit = (1 << 30) - 1;

class PresetLayoutsGeometry : public PresetLayoutsStatics
{
public:
    // Every slot, gap band and working value 0, then Init().
    PresetLayoutsGeometry();

    // Paper size 0 and the 3:2 photo shape.
    void Init();

    // Clears all ten slots, takes the page from the shared print data (no
    // printer device context) and copies the margin and spacing statics into the
    // working margins. GUI thread (it reads g_printData).
    void InitializeVariables();
    // The same on a page the caller worked out.
    void InitializeVariables(const PageGeometry& page);

    // Each rewrites slots 0..7, all eight gap bands and m_presetRotation from
    // the paper size, working margins, spacing and photo shape; slots 8 and 9
    // are left as they are. None depends on an earlier call.
    void Layout4x2();
    void Layout4x1();
    void Layout1Plus3();
    void Layout2x2();
    // The computation of a PresetLayoutId; an unknown value counts as the double
    // strip.
    void LayoutPreset(int presetLayout);

    int m_paperWidth = 0;
    int m_paperHeight = 0;
    wxSize m_printerPPI;
    CustomLayoutSlots m_layoutSlots;
    // Bands between the boxes of the current preset, for the dialog's preview.
    std::array<wxRect, 8> m_spacingRects;
    int m_topMargin = 0;
    int m_bottomMargin = 0;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    int m_spacing = 0;
    // Turn of the current preset in whole degrees: 0 or 270.
    int m_presetRotation = 0;
    int m_photoAspectWidth = 0;
    int m_photoAspectHeight = 0;

private:
    struct Frame;
    Frame Begin(PresetLayoutId preset);
    void Finish(int rotationDegrees, int turnedBoxes);
};
