#include "camera/shot_rescue.h"

#include "camera/file_naming.h"

#include <wx/intl.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>

wxString RescueFolder()
{
    wxString base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        base = wxString::FromUTF8(dataHome);
    else
        base = wxGetHomeDir() + "/.local/share";
    while (base.EndsWith("/"))
        base.RemoveLast();
    return base + "/Calvexa/rescue/";
}

ShotSave SaveShot(const wxString& path, const void* data, size_t size, const wxString& reservedExt)
{
    ShotSave save;
    wxString written = path;
    if (WriteNewFile(written, data, size, reservedExt)) {
        save.path = written;
        return save;
    }

    const wxString folder = RescueFolder();
    wxString rescue = folder + path.AfterLast('/');
    if (CreateDir(folder) && WriteNewFile(rescue, data, size, reservedExt)) {
        save.path = rescue;
        save.errorText = _("Error writing file: ") + path + _("; picture saved as ") + rescue;
    } else {
        save.errorText =
            _("Error writing file: ") + path + _("; the rescue copy failed too: ") + rescue;
    }
    std::fprintf(stderr, "Calvexa: %s\n", static_cast<const char*>(save.errorText.utf8_str()));
    return save;
}
