#include "photobooth_settings/live_view_room.h"

#include "photobooth_settings/photobooth_choices.h"
#include "touchscreen/touch_action.h"

#include <algorithm>
#include <cstdint>

int LiveViewHeightClearOfAreas(const wxSize& display, int evfMaxHeight, int trigger,
                               const TouchAreas& areas)
{
    std::int64_t height = std::max(1, evfMaxHeight);
    if (trigger != TRIGGER_TOUCHSCREEN)
        return static_cast<int>(height);
    const std::int64_t width = display.x;
    for (const TouchArea& area : areas) {
        const wxRect& r = area.m_rect;
        if (area.m_action == TOUCH_NO_ACTION || area.m_action == TOUCH_CONFIRM_PRINTING ||
            area.m_action == TOUCH_CANCEL_PRINTING || r.width <= 0 || r.height <= 0)
            continue;
        // In 64 bits: the edges of an area near the int range do not overflow.
        const std::int64_t left = r.x;
        const std::int64_t right = left + r.width;
        const std::int64_t top = std::max<std::int64_t>(r.y, 0);
        // A picture h high is 3h/2 wide, from (width - 3h/2) / 2 across. It
        // may reach down to the area's top, or be narrow enough to pass it
        // at the side.
        std::int64_t beside = 0;
        if (2 * right <= width)
            beside = (width - 2 * right) * 2 / 3;
        else if (2 * left >= width)
            beside = (2 * left - width) * 2 / 3;
        height = std::min(height, std::max(top, beside));
    }
    return static_cast<int>(std::max<std::int64_t>(1, height));
}
