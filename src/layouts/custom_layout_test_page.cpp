// The custom layout editor's test page: print it or show it in the print
// layout preview (layouts/test_page.h).
#include "layouts/custom_layout_dlg.h"
#include "layouts/test_page.h"

void CPhotoboothCustomLayout::TestImage(bool print)
{
    if (!StoreRows())
        return;
    ShowOrPrintTestPage(this, m_photoboothCustomLayoutSlots, print);
}
