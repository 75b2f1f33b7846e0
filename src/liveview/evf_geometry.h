// What a live-view frame shows, as numbers and texts: the window title, the
// sensor and histogram scales per model, and the places of the grid, the
// zoom frame, the level's scale and the navigator's box. Window-free; the
// frame drawing asks these and draws the answers.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

class CCamera;

// The live picture is never drawn lower than this (pixels): the window keeps
// a height at which the picture stays usable above the row of controls.
constexpr int kEvfMinPictureHeight = 240;

// Picture turn in degrees for the main window's orientation setting (0
// landscape, 1 portrait counter-clockwise, 2 portrait clockwise, 3 inverted,
// 4 sensor).
int EvfRotation(int orientationSetting);

// The zoom position's coordinate space of the model, in sensor pixels.
wxSize EvfSensorSize(const CCamera& models);
// The histogram count that fills the view's height.
uint32_t EvfHistogramFullScale(const CCamera& models);
// Bodies whose frames carry the electronic level, and those of them that
// also report the pitch.
bool EvfHasLevel(const CCamera& models);
bool EvfHasPitch(const CCamera& models);

// The movie part of the title for movie format `f` (" (Video)" for 0).
wxString EvfMovieTitle(const CCamera& models, int f);
// Whole seconds as minutes and two-digit seconds: "1:05".
wxString EvfRecordingTime(long seconds);

struct EvfTitleInput {
    bool videoMode = false;
    int movieFormat = 0;
    bool recording = false;
    long recordingSeconds = 0;
    uint32_t zoom = 1;
};
wxString EvfTitle(const EvfTitleInput& in, const CCamera& models);

// The message screen of a digital-zoom movie format: 16:9 within w x h.
wxSize EvfUnavailableSize(int w, int h);

// The zoom frame (one fifth of the picture each way) over a W x H picture for
// zoom position `zoom` on a `sensor` space, turned and mirrored like the
// picture. An empty rectangle when the sensor size is unknown.
wxRect EvfZoomFrame(int W, int H, wxPoint zoom, wxSize sensor, int rotation, bool mirror);

struct EvfLine {
    int x1, y1, x2, y2;
    bool operator==(const EvfLine& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};

// The grid's area on a W x H picture: the whole picture, or with `crop` the
// centred area of aspect cropWidth : cropHeight (turned to the picture's
// orientation). A crop side of 0 or less gives the whole picture.
wxRect EvfGridArea(int W, int H, bool crop, int cropWidth, int cropHeight);
// The grid's lines: `columns` and `rows` divisions of the area, then the
// area's edges that lie inside the picture.
std::vector<EvfLine> EvfGridLines(int W, int H, int columns, int rows, bool crop, int cropWidth,
                                  int cropHeight);

// Pitch in whole degrees from the level's word 3 (hundredths), -179..180.
int EvfPitchDegrees(int32_t word3);
// Height on the pitch scale of `degrees` for a picture centre cy.
int EvfPitchY(int cy, int degrees);
// Point size of the pitch scale's labels for a picture H high.
int EvfLevelFontPoints(int H);

// The navigator's sensor outline and zoom box in an nw x nh view, before the
// view is turned (EvfNavigatorTurn).
struct EvfNavigatorGeometry {
    wxRect outline;
    wxRect box;
};
EvfNavigatorGeometry EvfNavigator(int nw, int nh, wxSize sensor, wxPoint zoom, bool mirror,
                                  int orientationSetting);
// Quarter turns clockwise the navigator gets: 1 -> -1, 2 -> 1, 3 -> 2, else 0.
int EvfNavigatorTurn(int orientationSetting);

// Top of a histogram bar of `count` in a view hh high; counts above the
// full scale reach the top and no further.
int EvfHistogramTop(int hh, uint32_t count, uint32_t fullScale);
