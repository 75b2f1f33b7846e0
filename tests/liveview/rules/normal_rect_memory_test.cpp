// The live-view window's normal rectangle while a window manager maximises
// it (its steps and the state notice come in an order of its own), and while
// the window is hidden.
#include "liveview/normal_rect_memory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each Step is one event fed to NormalRectMemory, with ms as the time at which it happens. Notice,
// Hidden and Shown carry no rectangle. Seen and SeenMaximised both pass the rectangle, differing
// only in the flag they give to Seen().
struct Step {
    enum Kind { Seen, SeenMaximised, Notice, Hidden, Shown } kind;
    int64_t ms;
    wxRect rect;
};

TEST(NormalRectMemory, MaximisingInAnyOrderAndHiding)
{
    const wxRect start(200, 100, 617, 535);
    const wxRect dragged(120, 80, 800, 560);
    const wxRect fitted(120, 80, 684, 545);  // the toolkit fitting the window to a new frame
    const wxRect full(0, 0, 1280, 1024);
    const wxRect iconised(120, 80, 300, 300);
    // Being one millisecond under kTakenBackMs, this places a notice just inside the span in which
    // a rectangle seen before it is taken back. "A fitted frame" relies on that: the fitted
    // rectangle at 5000 is undone by the notice at 5000 + soon. "Resized well before" puts the
    // notice at 5000 + kTakenBackMs instead, so dragged is kept.
    const int64_t soon = NormalRectMemory::kTakenBackMs - 1;
    const struct {
        const char* name;
        std::vector<Step> steps;
        wxRect normal;
    } rows[] = {
        {"resized", {{Step::Seen, 0, dragged}}, dragged},
        {"geometry, then the notice", {{Step::Seen, 0, dragged}, {Step::Seen, 5000, full}, {Step::Notice, 5001, {}}},
         dragged},
        {"the notice, then the geometry",
         {{Step::Seen, 0, dragged}, {Step::Notice, 5000, {}}, {Step::SeenMaximised, 5001, full}},
         dragged},
        {"a fitted frame, the notice, the geometry",
         {{Step::Seen, 0, dragged}, {Step::Seen, 5000, fitted}, {Step::Notice, 5000 + soon, {}},
          {Step::SeenMaximised, 5000 + soon, full}},
         dragged},
        {"resized well before the notice",
         {{Step::Seen, 0, start}, {Step::Seen, 5000, dragged}, {Step::Notice, 5000 + soon + 1, {}}},
         dragged},
        {"restored, then dragged",
         {{Step::Seen, 0, dragged}, {Step::Seen, 5000, full}, {Step::Notice, 5000, {}}, {Step::Seen, 9000, dragged},
          {Step::Seen, 12000, start}},
         start},
        {"maximised twice",
         {{Step::Seen, 0, dragged}, {Step::Seen, 5000, full}, {Step::Notice, 5000, {}}, {Step::Seen, 9000, dragged},
          {Step::Notice, 12000, {}}, {Step::SeenMaximised, 12001, full}},
         dragged},
        {"resized while iconised", {{Step::Seen, 0, dragged}, {Step::SeenMaximised, 5000, iconised}}, dragged},
        {"maximised as it opens", {{Step::Seen, 0, full}, {Step::Notice, 0, {}}}, start},
        // Hidden, a maximised window no longer says it is maximised.
        {"maximised, hidden, then asked",
         {{Step::Seen, 0, dragged}, {Step::Seen, 5000, full}, {Step::Notice, 5000, {}}, {Step::Hidden, 9000, {}},
          {Step::Seen, 9001, full}},
         dragged},
        {"hidden while normal, then asked",
         {{Step::Seen, 0, dragged}, {Step::Hidden, 5000, {}}, {Step::Seen, 5001, full}},
         dragged},
        {"shown again and resized",
         {{Step::Seen, 0, dragged}, {Step::Hidden, 5000, {}}, {Step::Seen, 5001, full}, {Step::Shown, 9000, {}},
          {Step::Seen, 9001, start}},
         start},
        {"placed before it is first shown", {{Step::Seen, 0, dragged}, {Step::Shown, 100, {}}}, dragged},
    };
    // Across the rows, several rules emerge. A rectangle seen too close before a notice is
    // dropped. If nothing else was seen, the constructor's start is used, as in "maximised as it
    // opens". A SeenMaximised rectangle never replaces the normal one. Seen calls between Hidden
    // and Shown are ignored, and Shown does not undo an earlier placement.
    for (const auto& row : rows) {
        // Each row starts from a fresh memory whose normal rectangle is start.
        NormalRectMemory memory(start);
        for (const Step& step : row.steps) {
            if (step.kind == Step::Notice)
                memory.Maximised(step.ms);
            else if (step.kind == Step::Hidden)
                memory.Hidden();
            else if (step.kind == Step::Shown)
                memory.Shown();
            else
                memory.Seen(step.rect, step.kind == Step::Seen, step.ms);
        }
        EXPECT_EQ(memory.Normal(), row.normal) << row.name;
    }
}

}  // namespace
