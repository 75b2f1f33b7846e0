// The live-view window's normal rectangle while a window manager maximises
// it: its steps and the state notice come in an order of its own.
#include "liveview/normal_rect_memory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Step {
    enum Kind { Seen, SeenMaximised, Notice } kind;
    int64_t ms;
    wxRect rect;
};

TEST(NormalRectMemory, MaximisingInAnyOrder)
{
    const wxRect start(200, 100, 617, 535);
    const wxRect dragged(120, 80, 800, 560);
    const wxRect fitted(120, 80, 684, 545);  // the toolkit fitting the window to a new frame
    const wxRect full(0, 0, 1280, 1024);
    const wxRect iconised(120, 80, 300, 300);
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
    };
    for (const auto& row : rows) {
        NormalRectMemory memory(start);
        for (const Step& step : row.steps) {
            if (step.kind == Step::Notice)
                memory.Maximised(step.ms);
            else
                memory.Seen(step.rect, step.kind == Step::Seen, step.ms);
        }
        EXPECT_EQ(memory.Normal(), row.normal) << row.name;
    }
}

}  // namespace
