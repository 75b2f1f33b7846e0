// The custom layout editor's rows as plain values: how a layout slot becomes
// a row of fields and back, which photo a row's choice shows, and the
// printer information text.
#pragma once

#include "layouts/custom_layout_slot.h"
#include "layouts/page_geometry.h"

#include <wx/string.h>

// One row's five fields: printer pixels and whole degrees.
struct CustomLayoutRow {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int rotation = 0;
};

// Tenths of a degree become whole degrees, truncated toward zero (905 -> 90,
// -15 -> -1).
CustomLayoutRow RowFromSlot(const CustomLayoutSlot& slot);

// Degrees become tenths; degrees beyond what tenths can hold in an int are
// cut to the nearest that can.
CustomLayoutSlot SlotFromRow(int image, const CustomLayoutRow& row);

// The entry of a row's image choice for a photo number: the number itself
// for 0..photos, "None" (0) for any other.
int ImageChoiceIndex(int image, int photos);

// "Page width: W pixels (Wmm)\nPage height: …\nResolution: Xdpi x Ydpi", with
// a warning when the two resolutions differ, led by `warningLead` (the
// editor's box puts it on a line of its own, the wizard's page after ". ").
wxString PrinterInfoText(const PageGeometry& page, const wxString& warningLead = wxS("\n"));
