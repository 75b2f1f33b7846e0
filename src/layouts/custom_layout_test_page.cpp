// The custom layout editor's test page: print it or show it in the print
// layout preview. Filled by the layout test page code.
#include "layouts/custom_layout_dlg.h"

void CPhotoboothCustomLayout::TestImage(bool /*print*/)
{
    StoreRows();
}
