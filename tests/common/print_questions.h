// Printer Setup, Page Setup and the check of a chosen paper ask the print
// server on a worker (g_printServerQuestions) and go on when its answer
// reaches the window: a test waits for that before it looks.
#pragma once

#include "common/sim_window.h"

#include "printing/page_printing.h"

#include <gtest/gtest.h>
#include <wx/app.h>

namespace printquestions {

// Until no question is asked or on its way back, and the window has taken
// every answer (a dialog an answer opens runs meanwhile).
inline void Settle()
{
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(g_printServerQuestions.WaitIdle(60000)) << "a question to the print server never ended";
        simwindow::Settle(50);
        if (g_printServerQuestions.WaitIdle(0) && !wxTheApp->HasPendingEvents())
            return;
    }
    ADD_FAILURE() << "questions to the print server kept coming";
}

}  // namespace printquestions
