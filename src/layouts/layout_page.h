// The page the layout dialogs show and measure: the shared print data's
// paper at the print resolution, or what a test puts in its place.
#pragma once

#include "layouts/page_geometry.h"

// Where the layout dialogs take the page from. GUI thread.
using LayoutPageSource = PageGeometry (*)();
extern LayoutPageSource g_layoutPageSource;

// The page of g_printData (printing/print_globals.h).
PageGeometry SharedPrintDataPage();

// g_layoutPageSource's page, or the shared print data's when none is set.
PageGeometry LayoutPage();
