// Focus drive steps and the pointer's arithmetic in the live-view window:
// wheel steps to lens commands, a click to a sensor point and zoom position,
// a drag to a new zoom position. Window-free.
#pragma once

#include "sdk/camera_sdk.h"

#include <wx/gdicmn.h>

#include <vector>

// Parameter of the lens-drive command: Near moves the focus closer, Far
// further away; 3 is the largest step.
enum EvfLensStep : EdsInt32 {
    Near1 = 1,
    Near2 = 2,
    Near3 = 3,
    Far1 = 0x8001,
    Far2 = 0x8002,
    Far3 = 0x8003,
};

// The signed number of wheel steps of one wheel event: rotation / delta
// (GTK reports 120 per step); a delta of 0 or less counts the rotation.
int EvfWheelSteps(int rotation, int delta);
// Lens commands for `v` wheel steps, in order.
std::vector<EvfLensStep> EvfWheelCommands(int v);

// Where a click lands: the sensor outline is a x b pixels of the view,
// starting `off` pixels down (the navigator) or at 0 (the picture).
struct EvfClickArea {
    int a = 0;
    int b = 0;
    int off = 0;
};
// The sensor point under (mx, my) for orientation setting `o` and mirror
// `mirror`. False (and `point` untouched) when the sensor size or the area
// is empty, so an empty (minimised) view ignores clicks.
bool EvfSensorPoint(int mx, int my, const EvfClickArea& area, int o, bool mirror, wxSize sensor,
                    wxPoint& point);
// The zoom position that centres the zoomed fifth on `point`, kept inside
// the sensor.
wxPoint EvfCentredZoomPosition(wxPoint point, wxSize sensor);
// `position` kept within 0 .. sensor - sensor / 5 each way.
wxPoint EvfClampZoomPosition(wxPoint position, wxSize sensor);
// The zoom position after a drag of (dx, dy) screen pixels from `start`,
// so the zoomed picture follows the pointer; `doubleSpeed` bodies (450D,
// 1000D) move two sensor units per pixel.
wxPoint EvfDragZoomPosition(wxPoint start, int dx, int dy, int o, bool mirror, bool doubleSpeed,
                            wxSize sensor);
