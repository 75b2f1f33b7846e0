#include "sequences/auto_bracket.h"

#include <wx/intl.h>

#include <algorithm>

int ClampAutoBracketShots(int numShots)
{
    return std::min(numShots, kAutoBracketMaxShots);
}

int AutoBracketStride(int interval, int stepsPerStop)
{
    if (interval < 1 || interval > 12)
        return 1;
    const int wholeStops = interval / 3;
    const int thirds = interval % 3;
    int stride = wholeStops * stepsPerStop;
    if (thirds >= 1)
        ++stride;
    if (thirds == 2 && stepsPerStop == 3)
        ++stride;
    return std::max(stride, 1);
}

void CalculateAutoBracketTable(const AutoBracketSettings& settings, AutoBracketEntry* table)
{
    for (int i = 1; i < kAutoBracketTableSize; ++i)
        table[i] = AutoBracketEntry();
    table[0].tv = settings.tv.selection;
    table[0].av = settings.av.selection;
    table[0].expComp = settings.expComp.selection;

    int stride = 1;
    int bound = 0;
    int centre = -1;
    bool bulbRule = false;
    int AutoBracketEntry::*field = &AutoBracketEntry::expComp;
    if (settings.manualExposure && settings.usingTv) {
        stride = AutoBracketStride(settings.interval, settings.exposureStepsPerStop);
        bound = settings.tv.count - (settings.tv.hasAuto ? 1 : 0);
        centre = settings.tv.selection;
        bulbRule = settings.tv.firstIsBulb;
        field = &AutoBracketEntry::tv;
    } else if (settings.manualExposure) {
        stride = AutoBracketStride(settings.interval, settings.exposureStepsPerStop);
        // The last aperture is never used.
        bound = settings.av.count - 1;
        centre = settings.av.selection;
        field = &AutoBracketEntry::av;
    } else {
        stride = AutoBracketStride(settings.interval, settings.expCompStepsPerStop);
        bound = settings.expComp.count;
        // Around the middle of the list, whatever the compensation now.
        centre = settings.expComp.count / 2;
        field = &AutoBracketEntry::expComp;
    }

    const int shots = ClampAutoBracketShots(settings.numShots);
    int start = centre;
    for (int k = shots / 2; k > 0 && start >= stride; --k)
        start -= stride;
    if (bulbRule && start == 0)
        start = stride;
    if (shots <= 0 || start >= bound)
        return;
    for (int i = 1; i <= shots; ++i) {
        const int position = start + (i - 1) * stride;
        if (position >= bound)
            break;
        table[i].*field = position;
    }
}

namespace {

bool OnMemoryCard(const wxString& name)
{
    return name.Contains(wxGetTranslation("memory card"));
}

// An entry after the run's last shot: no list moves (the table ends there).
bool IsEmptyEntry(const AutoBracketEntry& entry)
{
    return entry.tv < 0 && entry.av < 0 && entry.expComp < 0;
}

// Ends a run that the user cancelled by unticking the box.
void Cancelled(AutoBracketRun& run, const AutoBracketWorld& world)
{
    run.index = -1;
    world.status(_("Auto-bracket sequence cancelled"));
    world.restore(run.table[0]);
}

// Fires shot `run.index` of the run.
void FireShot(AutoBracketRun& run, const AutoBracketWorld& world)
{
    switch (world.release()) {
    case ReleaseOutcome::Started:
        return;
    case ReleaseOutcome::Downloading:
        // The last shot's file is still coming over, or the camera has not
        // yet acknowledged it: the shot waits, the run goes on.
        world.waitForDownload();
        return;
    default:
        break;
    }
    // A release that was refused (and said why) would leave the run waiting
    // for an image that never comes: it ends here, settings put back.
    const int shot = run.index;
    run.index = -1;
    world.status(wxString::Format(_("Auto-bracket sequence stopped: the camera did not take shot %d"), shot));
    world.restore(run.table[0]);
}

}  // namespace

wxString EndAutoBracketRunWithoutCamera(AutoBracketRun run)
{
    if (run.index < 1)
        return wxString();
    // Shot `index` is the one fired or waiting to be: those before it are
    // complete.
    const int taken = run.index - 1;
    int shots = 0;
    while (shots < ClampAutoBracketShots(run.numShots) && !IsEmptyEntry(run.table[shots + 1]))
        ++shots;
    // An empty table fires its one shot all the same.
    const int total = std::max(shots, run.index);
    run.index = -1;
    return wxString::Format(_("Auto-bracket sequence stopped after %d of %d shots: the camera was disconnected"),
                            taken, total);
}

void ResumeAutoBracketRun(AutoBracketRun run, const AutoBracketWorld& world)
{
    if (run.index < 1 || !world.cameraConnected())
        return;
    if (!run.autoBracket) {
        Cancelled(run, world);
        return;
    }
    FireShot(run, world);
}

void TakeNextAutoBracketShot(AutoBracketRun run, const wxString& name, const AutoBracketWorld& world)
{
    if (run.index < 1)
        return;
    if (!run.autoBracket) {
        Cancelled(run, world);
        return;
    }
    if (run.index < ClampAutoBracketShots(run.numShots)) {
        ++run.index;
        if (IsEmptyEntry(run.table[run.index])) {
            run.index = -1;
            world.restore(run.table[0]);
            return;
        }
        FireShot(run, world);
        return;
    }
    run.index = -1;
    if (OnMemoryCard(name))
        world.status(_("Auto-bracket sequence completed, images saved to memory card"));
    world.restore(run.table[0]);
}
