// Movie mode decisions of the live-view window and the texts of its context
// menu: what an exposure-mode or movie-switch change leads to, the labels of
// the movie formats, and the items the menu offers. Window-free.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

class CCamera;

enum class EvfMovieAction {
    None,
    Close,       // close the live-view window
    EnterMovie,  // switch the camera into movie mode
};

// The camera's exposure mode changed to `mode` (the previous one passed was
// `last`); `camera` says whether one is connected.
EvfMovieAction EvfExpModeAction(const CCamera& models, bool camera, unsigned long mode, unsigned long last);
// The body's stills/movie switch reads `value` (it read `last` before).
EvfMovieAction EvfMovieSwitchAction(bool camera, unsigned long value, unsigned long last);

// Label of movie format `v` in the context menu: "Video 1920x1080 30fps
// digital zoom". No frame rate on the 5D Mark II.
wxString EvfMovieFormatLabel(const CCamera& models, uint32_t v);

// Menu commands of the movie formats: the first, and how many the camera
// may list (all of them can be chosen).
constexpr int kEvfMovieFormatFirstId = 1007;
constexpr int kEvfMovieFormatCount = 128;

// What the camera answered while the menu was built.
struct EvfMenuInput {
    bool camera = false;
    bool mirror = false;        // CEvfDialog::ms_evfMirror
    bool showLevel = false;     // m_showLevel
    bool continuousAfRead = false;
    uint32_t continuousAf = 0;
    bool afAccepted = false;    // the live-view autofocus stop command succeeded
    std::vector<int32_t> movieFormats;  // empty: no movie-format items
    uint32_t currentMovieFormat = 0;
    bool lcdRead = false;
    uint32_t outputDevice = 0;
};

struct EvfMenuItem {
    int id = 0;          // 0 for a separator
    wxString label;
    bool checked = false;
};

std::vector<EvfMenuItem> EvfContextMenuItems(const EvfMenuInput& in, const CCamera& models);
// Bodies with the continuous-autofocus item.
bool EvfHasContinuousAf(const CCamera& models);
