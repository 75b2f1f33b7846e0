// What the about box shows and how the program opens web links: the page
// text, the build date, and the one road by which a link reaches the browser.
#pragma once

#include <wx/string.h>

#include <functional>

// The maker's web site (about box, Visit Website).
extern const char kCalvexaWebsite[];

// The date this program was built, "Mmm dd yyyy" with the day padded by a
// blank ("May  5 2026"), as the compiler gives it; never translated.
wxString BuildDate();

// The about box's page: product line with `version`, `buildDate` in
// brackets, then the maker's rights paragraph with a link to the web site.
// Each fixed piece passes through the translation lookup on its own.
wxString AboutPageText(const wxString& version, const wxString& buildDate);

// Whether the program hands `url` to the browser: only http, https and
// mailto addresses (the scheme in any case). Anything else, an empty text
// included, is refused.
bool IsBrowserLink(const wxString& url);

// Receives the addresses that pass IsBrowserLink. The program's opener is
// wxLaunchDefaultBrowser, which starts the browser with the address as one
// argument; tests put their own in its place.
using LinkOpener = std::function<void(const wxString& url)>;
// Installs `opener` (an empty function restores the program's own) and
// returns the one it replaces. GUI thread.
LinkOpener SetLinkOpener(LinkOpener opener);

// Hands `url` to the opener when IsBrowserLink allows it; otherwise nothing
// is opened. True when it was handed over. GUI thread.
bool OpenLink(const wxString& url);
