// The camera session's side of the download naming: the program's naming
// globals and the members that hand them, with the window's settings, to the
// window-free naming.
#include "camera/camera.h"
#include "camera/file_naming.h"
#include "camera/naming_globals.h"
#include "camera/substitution_tags.h"

#include <ctime>

int32_t gs_seqNumber = 0;
wxString gs_lastSaveDir;
wxString gs_autobracketFilename;

namespace {
// The last numbered file, for the other half of its RAW+JPEG shot.
wxString s_pairFolder;
wxString s_pairStem;
} // namespace

wxString CCamera::GetFilename(ImageType kind, const Exif* record, const wxString& cameraName)
{
    const HostSnapshot host = m_window ? m_window->Snapshot() : HostSnapshot();
    NamingMemory memory;
    memory.seqNumber = gs_seqNumber;
    memory.lastSaveDir = gs_lastSaveDir;
    memory.autobracketFilename = gs_autobracketFilename;
    memory.pairFolder = s_pairFolder;
    memory.pairStem = s_pairStem;

    const wxString path = ChooseFilename(kind, record, cameraName, host,
                                         gs_sequentialFileNumbering.load(), memory, time(nullptr));

    gs_seqNumber = memory.seqNumber;
    gs_lastSaveDir = memory.lastSaveDir;
    gs_autobracketFilename = memory.autobracketFilename;
    s_pairFolder = memory.pairFolder;
    s_pairStem = memory.pairStem;
    return path;
}

void CCamera::GetTags(const Exif& record, MyStringMap& tags)
{
    if (m_window) {
        const HostSnapshot host = m_window->Snapshot();
        BuildTags(record, tags, &host, time(nullptr));
    } else {
        BuildTags(record, tags, nullptr, time(nullptr));
    }
}
