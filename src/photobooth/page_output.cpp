#include "photobooth/page_output.h"

#include "camera/file_naming.h"
#include "camera/shot_rescue.h"
#include "imaging/safe_save.h"
#include "layouts/page_geometry.h"

#include <wx/intl.h>
#include <wx/mstream.h>

PageOutputPlan PlanPageOutput(int output)
{
    PageOutputPlan plan;
    plan.print = output == 0 || output == 1;
    plan.saveCopy = output == 1 || output == 2;
    return plan;
}

bool SavePrintCopy(wxImage& page, const wxString& path, wxString* error)
{
    wxString message;
    if (path.empty()) {
        message = _("The JPEG copy of the print has no file name.");
    } else if (!page.IsOk()) {
        message = wxString::Format(_("Error writing file: %s (there is no page)"), path);
    } else {
        wxMemoryOutputStream jpeg;
        if (!EncodePageJpeg(page, jpeg)) {
            message = wxString::Format(_("Error writing file: %s (the page could not be encoded)"), path);
        } else {
            const wxStreamBuffer* buffer = jpeg.GetOutputStreamBuffer();
            const void* bytes = buffer->GetBufferStart();
            const size_t size = static_cast<size_t>(buffer->GetIntPosition());
            if (SaveFileAtomically(path, bytes, size, &message)) {
                message.clear();
            } else {
                if (message.empty())
                    message = wxString::Format(_("Error writing file: %s"), path);
                // Kept like a shot: a new file of the same name in the
                // rescue folder.
                const wxString folder = RescueFolder();
                wxString rescue = folder + path.AfterLast('/');
                if (CreateDir(folder) && WriteNewFile(rescue, bytes, size))
                    message += wxString::Format(_("; the page copy was saved as %s"), rescue);
                else
                    message += wxString::Format(_("; the rescue copy failed too: %s"), rescue);
            }
        }
    }
    if (error)
        *error = message;
    return message.empty();
}
