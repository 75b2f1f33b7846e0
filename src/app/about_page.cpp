/*
 * Holds the about page's text and the single route by which a link reaches the browser.
 * CurrentOpener keeps one function-local static opener, which starts as LaunchBrowser.
 * SetLinkOpener swaps it out and returns the old one, and OpenLink calls it only for addresses
 * that IsBrowserLink accepts.
 */
#include "app/about_page.h"

#include <wx/intl.h>
#include <wx/strconv.h>
#include <wx/utils.h>

const char kCalvexaWebsite[] = "https://calvexa.example.org";

namespace {

void LaunchBrowser(const wxString& url)
{
    // A browser that cannot be started is the toolkit's to report.
    wxLaunchDefaultBrowser(url);
}

LinkOpener& CurrentOpener()
{
    // Made on the first call and kept for the rest of the process.
    static LinkOpener opener = LaunchBrowser;
    return opener;
}

}  // namespace

wxString BuildDate()
{
    // __DATE__ is plain ASCII, which ISO 8859-1 converts unchanged.
    return wxString(__DATE__, wxConvISO8859_1);
}

wxString AboutPageText(const wxString& version, const wxString& buildDate)
{
    wxString page = wxGetTranslation(wxString("<html><body><p><b>Calvexa for Mac OS X</b><br>Version: ") +
                                     version + " (build: ");
    page += buildDate;
    page += _(")");
    page += _("</p>");
    page += wxGetTranslation(wxString("<p>&copy; 2026 The Calvexa developers, <a href=\"") +
                             kCalvexaWebsite +
                             "\">calvexa.example.org</a><br>All rights reserved.</p></body></html>");
    return page;
}

bool IsBrowserLink(const wxString& url)
{
    const int colon = url.Find(':');
    if (colon == wxNOT_FOUND)
        return false;
    const wxString scheme = url.Left(colon).Lower();
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

LinkOpener SetLinkOpener(LinkOpener opener)
{
    LinkOpener previous = CurrentOpener();
    // The old opener is copied before it is replaced, so the caller gets it back intact.
    CurrentOpener() = opener ? std::move(opener) : LinkOpener(LaunchBrowser);
    return previous;
}

bool OpenLink(const wxString& url)
{
    if (!IsBrowserLink(url))
        return false;
    CurrentOpener()(url);
    return true;
}
