// A printer behind a print server that a booth test stops, starts, or makes
// go on sending without ever finishing a reply, through the program's one
// way of waiting on the print server (AskPrintServer).
#pragma once

#include "printing/page_printing.h"
#include "printing/print_server.h"

#include <wx/string.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A printer behind a print server the test stops and starts: while it is
// stopped, each question to it is left unanswered, through the program's
// one way of waiting on the server, until the asker gives up.
class StoppablePrintServer : public PagePrintBackend {
public:
    StoppablePrintServer() { SetPagePrintBackend(this); }
    ~StoppablePrintServer() override
    {
        SetStopped(false);
        SetSendingWithoutEnd(false);
        g_pagePrintQueue.WaitIdle(60000);
        WaitForPrintServerExchanges(60000);
        SetPagePrintBackend(nullptr);
    }

    void SetStopped(bool stopped)
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->stopped = stopped;
        m_state->changed.notify_all();
    }

    // While it goes on, each question is answered in pieces that never make
    // a whole reply, as a server that goes on sending without finishing does:
    // the asker hears from it all the time and waits on.
    void SetSendingWithoutEnd(bool sending)
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->sending = sending;
        m_state->changed.notify_all();
    }

    JobPrinter LookUp(const PagePrintJob& /*job*/) override
    {
        JobPrinter printer;
        printer.answered = Ask();
        return printer;
    }

    PagePrintResult PrintPages(wxImage& /*page*/, const PagePrintJob& job, const JobPrinter& /*printer*/,
                               const std::atomic<bool>& /*cancelled*/, wxString& error) override
    {
        if (!Ask()) {
            error = PageNotPrintedText();
            return PagePrintResult::Unanswered;
        }
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->printed.push_back(job.title.ToStdString());
        return PagePrintResult::Printed;
    }

    wxString PaperProblem(const PagePrintJob& /*job*/, const JobPrinter& /*printer*/) override
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return wxString(m_state->lacks.wc_str());
    }

    std::vector<std::string> Printed()
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->printed;
    }

    // What the printer is said to lack, once the server has answered.
    void SetPaperProblem(const wxString& lacks)
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->lacks = wxString(lacks.wc_str());
    }

    // The longest time an asker heard nothing from a reply that goes on
    // sending: on a busy machine the sending may be held back for as long as
    // the asker waits, and the asker then rightly gives up, which a test of
    // a server that goes on sending does not test.
    std::chrono::milliseconds LongestSilence()
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return std::chrono::duration_cast<std::chrono::milliseconds>(m_state->longestSilence);
    }
    // Held back for a whole step of the print worker's wait in force.
    bool HeldBackForAStep()
    {
        return LongestSilence() >= std::chrono::milliseconds(CurrentPrintServerWaits().workerMs);
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool stopped = false;
        bool sending = false;
        std::vector<std::string> printed;
        wxString lacks;
        std::chrono::steady_clock::duration longestSilence{};
    };

    bool Ask()
    {
        const std::shared_ptr<State> state = m_state;
        // The asker waits from here: the exchange's thread may start late.
        const auto asked = std::chrono::steady_clock::now();
        return AskPrintServer(DefaultPrintServerWait(), [state, asked](PrintServerExchange& exchange) {
            std::unique_lock<std::mutex> lock(state->mutex);
            // When the asker last heard from this reply (or asked), and
            // whether the server was sending then: a silence that began or
            // ended while it sent is one its asker sat through, down to the
            // reply's end once the sending stopped.
            auto heard = asked;
            bool wasSending = state->sending;
            const auto silenceEnds = [&] {
                const auto now = std::chrono::steady_clock::now();
                if (state->sending || wasSending)
                    state->longestSilence = std::max(state->longestSilence, now - heard);
                heard = now;
                wasSending = state->sending;
            };
            while ((state->stopped || state->sending) && !exchange.GivenUp()) {
                state->changed.wait_for(lock, std::chrono::milliseconds(10));
                silenceEnds();
                if (state->sending) {
                    lock.unlock();
                    exchange.Answered();
                    lock.lock();
                }
            }
            // The last silence: up to the give-up, or to the reply's end.
            silenceEnds();
        });
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
};
