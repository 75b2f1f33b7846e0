#include "camera/shot_rescue.h"

#include "camera/file_naming.h"

#include <wx/intl.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

namespace {

// " (<the system's words for `error`>)", as every "Error writing file"
// carries it; nothing when no reason is known.
wxString Reason(int error)
{
    if (error == 0)
        return wxString();
    return wxString::Format(wxS(" (%s)"), wxString(std::strerror(error)));
}

// Makes the rescue folder; false with `error` set when it cannot be made.
bool MakeRescueFolder(const wxString& folder, int& error)
{
    if (CreateDir(folder))
        return true;
    // The last step again, for the system's reason: a file in its place (or
    // in a parent's) answers "exists" or "not a directory".
    if (::mkdir(static_cast<const char*>(folder.fn_str()), 0777) == 0)
        return true;
    error = errno == EEXIST ? ENOTDIR : errno;
    return false;
}

}  // namespace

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
    int error = 0;
    if (WriteNewFile(written, data, size, reservedExt, {}, &error)) {
        save.path = written;
        return save;
    }
    const wxString failed = _("Error writing file: ") + path + Reason(error);

    const wxString folder = RescueFolder();
    wxString rescue = folder + path.AfterLast('/');
    int rescueError = 0;
    if (MakeRescueFolder(folder, rescueError) &&
        WriteNewFile(rescue, data, size, reservedExt, {}, &rescueError)) {
        save.path = rescue;
        save.errorText = failed + _("; picture saved as ") + rescue;
    } else {
        save.errorText = failed + _("; the rescue copy failed too: ") + rescue + Reason(rescueError);
    }
    return save;
}
