// libFuzzer target: any bytes through the XML reader, then search, write and
// delete the tree it returns.
#include <cstddef>
#include <cstdint>
#include <memory>

#include <wx/init.h>

#include "imaging/xml_tree.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static wxInitializer init;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<XMLelement> root(ParseXMPBuffer(data, size));
    if (!root)
        return 0;
    root->FindTag("missing");
    root->FindTagAndAttribute("a", "b");
    wxString out;
    root->Serialise(out, 0);
    for (XMLelement* e = root.get(); e != nullptr; e = e->m_firstChild)
        e->GetData();
    return 0;
}
