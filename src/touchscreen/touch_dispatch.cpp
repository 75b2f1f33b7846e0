/*
 * Decides which touch codes each window acts on, and hands the codes of the areas a touch lands
 * in, in area order, to the window's callback until it says the window has ended.
 */
#include "touchscreen/touch_dispatch.h"

#include "touchscreen/touch_action.h"

bool TouchActionActsOn(TouchTarget target, int code)
{
    switch (target) {
    case TouchTarget::FullScreen:
        // Codes 1 to 21 are one run, so the two print confirmation codes 22 and 23 never act on
        // the full-screen window.
        return code >= TOUCH_START_PHOTOBOOTH && code <= TOUCH_REPRINT;
    case TouchTarget::PrintConfirmation:
        return (code >= TOUCH_COPIES_1 && code <= TOUCH_COPIES_5) || code == TOUCH_CONFIRM_PRINTING
               || code == TOUCH_CANCEL_PRINTING;
    }
    return false;
}

bool TouchActionEndsPrintConfirmation(int code)
{
    return TouchActionActsOn(TouchTarget::PrintConfirmation, code);
}

void DispatchTouch(TouchTarget target, const TouchAreas& areas, const wxPoint& point,
                   const std::function<bool(int code)>& perform)
{
    for (const TouchArea& area : areas) {
        if (area.m_action <= 0 || !TouchActionActsOn(target, area.m_action)
            || !TouchAreaContains(area, point))
            continue;
        if (perform(area.m_action))
            return;
    }
}

std::vector<int> TouchActionsFired(TouchTarget target, const TouchAreas& areas,
                                   const wxPoint& point)
{
    std::vector<int> fired;
    DispatchTouch(target, areas, point, [&](int code) {
        fired.push_back(code);
        // Answering as the window would: on the print confirmation the record stops at the first
        // ending code; on the full screen every matching area is recorded.
        return target == TouchTarget::PrintConfirmation && TouchActionEndsPrintConfirmation(code);
    });
    return fired;
}
