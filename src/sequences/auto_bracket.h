// Auto-exposure bracketing without its window: the stride between shots, the
// table of a run's list positions, and the step from one shot to the next.
// The main window's hooks feed them its lists and settings.
#pragma once

#include "capture/main_hooks.h"
#include "photobooth/shot_sequence.h"

#include <wx/string.h>

#include <functional>

// Shots a run can hold: the table's entries after entry 0.
constexpr int kAutoBracketMaxShots = kAutoBracketTableSize - 1;

// A stored shot count as a run uses it: never more than the table holds.
int ClampAutoBracketShots(int numShots);

// List items between two shots for a step of `interval` thirds of a stop on
// a list of `stepsPerStop` items a stop (3, 2 or 1). Never 0; a step outside
// 1 to 12 gives 1.
int AutoBracketStride(int interval, int stepsPerStop);

// One of the three setting lists as the run sees it.
struct BracketList {
    int count = 0;
    int selection = -1;      // -1: nothing selected
    bool hasAuto = false;    // some item is labelled "Auto"
    bool firstIsBulb = false;  // item 0's label contains "bulb"
};

struct AutoBracketSettings {
    bool manualExposure = false;
    bool usingTv = true;
    int numShots = 3;
    int interval = 3;
    int exposureStepsPerStop = 3;
    int expCompStepsPerStop = 3;
    BracketList tv;
    BracketList av;
    BracketList expComp;
};

// Fills the table of a new run: entry 0 the lists' selections now, entries 1
// on the shots' positions, all -1 after the last shot.
void CalculateAutoBracketTable(const AutoBracketSettings& settings, AutoBracketEntry* table);

// The run's state, held by the main window.
struct AutoBracketRun {
    int& index;                // shot of the run in progress; -1 none
    bool autoBracket;          // the check box
    int numShots;
    const AutoBracketEntry* table;
};

// What the step between shots uses of the world. Every member must be set.
struct AutoBracketWorld {
    std::function<bool()> cameraConnected;
    // The main window's release, which applies the run's entry `index`.
    std::function<ReleaseOutcome()> release;
    // The camera is still busy with the last shot (its download is being
    // acknowledged, or the other file of its pair comes): the run's next
    // shot waits, and ResumeAutoBracketRun is to be called once it has
    // ended.
    std::function<void()> waitForDownload;
    std::function<void(const wxString& text)> status;
    // Selects the positions of entry 0 again (negative fields left alone) and
    // writes them to the camera.
    std::function<void(const AutoBracketEntry& entry)> restore;
};

// After a shot has ended, once all its files have come (`name`: the path of
// its last file, "Preview", or a memory-card text): fires the run's next
// shot, or ends the run. Only unticking the box cancels a run; a release that
// cannot go ends it with its reason.
void TakeNextAutoBracketShot(AutoBracketRun run, const wxString& name, const AutoBracketWorld& world);

// The camera went (unplugged, switched off, or disconnected from the menu)
// while a run was in progress: the run ends there, its settings as the camera
// holds them (nothing reaches a camera that has gone), and the next release
// starts a new run from its first shot. Returns the words that tell it, with
// the shots whose files all came; empty when no run was in progress.
wxString EndAutoBracketRunWithoutCamera(AutoBracketRun run);

// The wait asked for by waitForDownload is over: fires the shot the run
// waits with. Nothing without a run, or without a camera (a release would
// only ask to reconnect; the camera's going ends the run).
void ResumeAutoBracketRun(AutoBracketRun run, const AutoBracketWorld& world);
