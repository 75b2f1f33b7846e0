#include "imaging/safe_save.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool Injected(const SaveFaultInjector& inject, SaveStep step)
{
    return inject && inject(step);
}

// The temporary file's name: the target's name, ".", six letters or digits.
bool IsTemporaryName(const wxString& name, const wxString& target)
{
    if (name.length() != target.length() + 7 || !name.StartsWith(target + wxS(".")))
        return false;
    for (size_t i = target.length() + 1; i < name.length(); ++i) {
        const wxUniChar c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    }
    return true;
}

bool Fail(const wxString& path, int err, wxString* error)
{
    if (error) {
        *error = wxString::Format(_("Error writing file: %s"), path);
        if (err != 0)
            *error += wxString::Format(wxS(" (%s)"), wxString(std::strerror(err)));
    }
    return false;
}

}  // namespace

bool SaveFileAtomically(const wxString& path, const void* data, std::size_t size,
                        wxString* error, const SaveFaultInjector& inject)
{
    // The caller reports the failure once; the toolkit's own messages would
    // repeat it in a log window.
    wxLogNull noLog;

    wxFile temp;
    wxString tempPath;
    if (!Injected(inject, SaveStep::CreateTemp)) {
        errno = 0;
        tempPath = wxFileName::CreateTempFileName(path + wxS("."), &temp);
    }
    if (tempPath.empty() || !temp.IsOpened())
        return Fail(path, tempPath.empty() ? errno : 0, error);

    auto discard = [&](int err) {
        if (temp.IsOpened())
            temp.Close();
        wxRemoveFile(tempPath);
        return Fail(path, err, error);
    };

    if (Injected(inject, SaveStep::Write)) {
        temp.Write(data, size / 2);
        return discard(ENOSPC);
    }
    errno = 0;
    if (size > 0 && temp.Write(data, size) != size)
        return discard(errno);

    errno = 0;
    if (Injected(inject, SaveStep::Flush) || !temp.Flush())
        return discard(errno);

    errno = 0;
    if (Injected(inject, SaveStep::Close) || !temp.Close())
        return discard(errno);

    errno = 0;
    if (Injected(inject, SaveStep::Rename)
        || std::rename(tempPath.fn_str(), path.fn_str()) != 0)
        return discard(errno);
    return true;
}

void RemoveStaleSaveFiles(const wxString& path)
{
    wxLogNull noLog;
    const wxFileName target(path);
    const wxString folder = target.GetPath();
    if (folder.empty() || !wxDir::Exists(folder))
        return;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;
    std::vector<wxString> stale;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name))
        if (IsTemporaryName(name, target.GetFullName()))
            stale.push_back(name);
    for (const wxString& file : stale)
        wxRemoveFile(folder + wxS("/") + file);
}
