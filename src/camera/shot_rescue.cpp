#include "camera/shot_rescue.h"

#include "camera/file_naming.h"

#include <wx/intl.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>


namespace {

// Makes the rescue folder; false with `error` set to the reason of the level
// that could not be made.
bool MakeRescueFolder(const wxString& folder, int& error)
{
    return CreateDir(folder, &error);
}

// Why `path` could not be written when the system answered `error`: for a
// missing folder, why that folder is not there ("Permission denied", "Not a
// directory") when something keeps it from being made.
int WriteReason(const wxString& path, int error)
{
    if (error != ENOENT)
        return error;
    const int fault = FolderFault(path.BeforeLast('/'));
    return fault != 0 ? fault : error;
}

}  // namespace

wxString RescueFolder()
{
    wxString base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        base = wxString::FromUTF8(dataHome);
    else
        base = HomeFolder() + "/.local/share";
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
    const wxString failed = WriteErrorText(path, WriteReason(path, error));

    const wxString folder = RescueFolder();
    wxString rescue = folder + path.AfterLast('/');
    int rescueError = 0;
    if (MakeRescueFolder(folder, rescueError) &&
        WriteNewFile(rescue, data, size, reservedExt, {}, &rescueError)) {
        save.path = rescue;
        save.errorText = failed + _("; picture saved as ") + rescue;
    } else {
        save.errorText = failed + _("; the rescue copy failed too: ") + rescue + SystemReason(rescueError);
    }
    return save;
}
