// Draws placed photos onto a page picture. Window-free (wxImage only), so the
// print worker composes pages with it; any thread, on images it owns.
#pragma once

#include "imaging/stop_check.h"
#include "layouts/photo_placement.h"

#include <functional>
#include <vector>

#include <wx/image.h>

// Draws the placement's source part of the decoded photo onto the page, turned
// by its rotation, covering its target; whatever falls off the page is cut.
// Quarter and half turns move pixels exactly; other angles sample bilinearly
// and leave the target's corners outside the turned part black. Where the
// source part reaches beyond the photo the page gets white. An invalid page or
// photo, or an empty part, draws nothing. `stop` is asked between bands of
// rows; false once it answered true (the target is then drawn in part).
bool DrawPlacement(wxImage& page, const wxImage& photo, const PhotoPlacement& placement,
                   const StopCheck* stop = nullptr);

// Draws the placements in order, later ones over earlier ones. decode gives the
// photo a placement asks for (decoded at its decodeSize and decodeRotation, with
// whatever effects the page wants), or an invalid image to leave its place
// empty; consecutive placements of the same photo at the same decode size and
// turn (the repeated copies of a grid row) share one decode.
void DrawPlacements(wxImage& page, const std::vector<PhotoPlacement>& placements,
                    const std::function<wxImage(const PhotoPlacement&)>& decode,
                    const StopCheck* stop = nullptr);
