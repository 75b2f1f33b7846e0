/*
 * Supplies the layout dialogs' page: the installed source's when one is set, else the shared print
 * data's.
 */
#include "layouts/layout_page.h"

#include "printing/print_globals.h"

LayoutPageSource g_layoutPageSource = SharedPrintDataPage;

PageGeometry SharedPrintDataPage()
{
    return PageGeometryForPrintData(g_printData);
}

PageGeometry LayoutPage()
{
    return g_layoutPageSource ? g_layoutPageSource() : SharedPrintDataPage();
}
