/*
 * Keeps three sets of refresh parts as bitmasks: the current pass, the pass after it, and the
 * parts held back while the kiosk covers the window. Ask plans the parts through PlanRefresh and
 * files them with Add. Next hands out the lowest-order part left in the current pass and moves the
 * cursor there. Done removes that part, and when the pass is empty the next pass takes its place.
 * The cursor decides whether a newly asked part joins the current pass or waits for the next one.
 */
#include "capture/refresh_queue.h"

namespace {

// Order 0 is the title and orders 1 to kRefreshGroupCount are the groups, which matches the length
// of the two id arrays.
constexpr int kRefreshOrders = kRefreshGroupCount + 1;

// The title comes first, then the groups in their order.
RefreshParts RefreshPartAtOrder(int order)
{
    return order == 0 ? kRefreshTitle : RefreshPart(static_cast<RefreshGroup>(order - 1));
}

}  // namespace

void RefreshQueue::Add(RefreshParts parts, int id)
{
    for (int order = 0; order < kRefreshOrders; ++order) {
        const RefreshParts part = RefreshPartAtOrder(order);
        if (!(parts & part))
            continue;
        // A part the pass has not reached yet joins it, and the newest id replaces the old one.
        // For example, with the cursor at 2, a part at order 4 is added to m_current.
        if (order > m_cursor) {
            m_current |= part;
            m_currentIds[order] = id;
        } else if (order == m_cursor && (m_current & part) && id != kRefreshAll) {
            m_currentIds[order] = id;
            m_restart = true;
        } else {
            m_next |= part;
            m_nextIds[order] = id;
        }
    }
}

void RefreshQueue::StartNextPass()
{
    m_current = m_next;
    for (int order = 0; order < kRefreshOrders; ++order)
        m_currentIds[order] = m_nextIds[order];
    m_next = 0;
    m_cursor = -1;
    m_restart = false;
}

void RefreshQueue::Ask(int id, bool kioskCovers)
{
    const RefreshPlan plan = PlanRefresh(PartsOfRefresh(id), kioskCovers);
    // What is read now is no longer left for later.
    m_later = (m_later & ~plan.now) | plan.later;
    Add(plan.now, id);
}

void RefreshQueue::AskLater()
{
    const RefreshParts later = m_later;
    m_later = 0;
    Add(later, kRefreshAll);
}

bool RefreshQueue::Next(bool kioskCovers, RefreshStep& step)
{
    if (kioskCovers) {
        // Parts outside kBoothReadParts leave both passes for m_later. AskLater returns them later
        // with the id kRefreshAll.
        const RefreshParts held = (m_current | m_next) & ~kBoothReadParts;
        m_later |= held;
        m_current &= ~held;
        m_next &= ~held;
    }
    if (!m_current)
        StartNextPass();
    for (int order = 0; order < kRefreshOrders; ++order) {
        const RefreshParts part = RefreshPartAtOrder(order);
        if (!(m_current & part))
            continue;
        step.part = part;
        step.id = m_currentIds[order];
        // A part counts as resumed only when Next gives the same order twice in a row with no
        // restart in between. On its first hand-out the cursor still points at an earlier order.
        step.resumed = order == m_cursor && !m_restart;
        m_cursor = order;
        m_restart = false;
        return true;
    }
    return false;
}

void RefreshQueue::Done(const RefreshStep& step)
{
    m_current &= ~step.part;
    // A pass that has ended leaves its place: what is asked next is read
    // in the refresh's order.
    if (!m_current)
        StartNextPass();
}

void RefreshQueue::Clear()
{
    *this = RefreshQueue();
}
