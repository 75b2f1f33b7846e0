// A test's print server for a scope: the bounds on its waits, and which
// server the environment names, set for the scope and put back as they were
// once it ends, also when an assertion leaves it early.
#pragma once

#include "printing/print_server.h"
#include "printing/printer_destinations.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>

// The print server's bounds a test sets for a scope, and the earlier ones
// again once it ends, also when an assertion leaves it early.
class ScopedPrintServerWaits {
public:
    explicit ScopedPrintServerWaits(const PrintServerWaits& waits) : m_saved(CurrentPrintServerWaits())
    {
        SetPrintServerWaits(waits);
    }
    ~ScopedPrintServerWaits() { SetPrintServerWaits(m_saved); }
    ScopedPrintServerWaits(const ScopedPrintServerWaits&) = delete;
    ScopedPrintServerWaits& operator=(const ScopedPrintServerWaits&) = delete;

private:
    PrintServerWaits m_saved;
};

// The printer's PPD comes from the print server while it lives, as on
// another machine: the client's server root (a folder of its own under
// `folder`) holds none, so it is fetched over the connection.
class PpdOverTheLink {
public:
    explicit PpdOverTheLink(const wxString& folder)
    {
        const wxString clientRoot = folder + "/client-root";
        EXPECT_TRUE(wxFileName::DirExists(clientRoot) || wxFileName::Mkdir(clientRoot));
        m_had = wxGetEnv("CUPS_SERVERROOT", &m_root);
        setenv("CUPS_SERVERROOT", clientRoot.utf8_str(), 1);
    }
    ~PpdOverTheLink()
    {
        EXPECT_TRUE(WaitForPrintServerExchanges(120000));
        if (m_had)
            setenv("CUPS_SERVERROOT", m_root.utf8_str(), 1);
        else
            unsetenv("CUPS_SERVERROOT");
    }
    PpdOverTheLink(const PpdOverTheLink&) = delete;
    PpdOverTheLink& operator=(const PpdOverTheLink&) = delete;

private:
    bool m_had = false;
    wxString m_root;
};

// The print server the environment names (CUPS_SERVER) for a scope, and the
// earlier one (or none) again once it ends.
class ScopedCupsServer {
public:
    explicit ScopedCupsServer(const std::string& path) : m_had(wxGetEnv("CUPS_SERVER", &m_before))
    {
        setenv("CUPS_SERVER", path.c_str(), 1);
    }
    ~ScopedCupsServer()
    {
        if (m_had)
            setenv("CUPS_SERVER", m_before.utf8_str(), 1);
        else
            unsetenv("CUPS_SERVER");
    }
    ScopedCupsServer(const ScopedCupsServer&) = delete;
    ScopedCupsServer& operator=(const ScopedCupsServer&) = delete;

private:
    wxString m_before;
    bool m_had;
};

// A print server that answers that it has no printers, in the print
// system's place for a scope (SetPrinterDestinationLister), then the print
// system's again. Windows started under it learn no paper and have none to
// read: the start of a test that is not about a late print server.
class ScopedServerWithoutPrinters {
public:
    ScopedServerWithoutPrinters()
    {
        SetPrinterDestinationLister([] { return std::vector<PrinterDestination>(); });
    }
    ~ScopedServerWithoutPrinters() { SetPrinterDestinationLister(PrinterDestinationLister()); }
    ScopedServerWithoutPrinters(const ScopedServerWithoutPrinters&) = delete;
    ScopedServerWithoutPrinters& operator=(const ScopedServerWithoutPrinters&) = delete;
};
