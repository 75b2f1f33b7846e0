/*
 * Checks folder names for the wizard, finds free ones, and turns the wizard's answers into a
 * set-up photobooth folder. FinishPhotoboothSetup checks the name again and creates the folder,
 * then runs the steps in a fixed order. ApplyWizardSettings resets the settings and fills them
 * from the answers. The screen step lays out buttons and lowers the live view, and
 * ApplyWizardLayout fills the layout slots. WriteWizardSettingsFile then saves the result as
 * settings.xml in the folder. Besides the settings, the steps change shared statics for the print
 * preview and the preset layout.
 */
#include "wizard/wizard_setup.h"

#include "app/settings.h"
#include "camera/file_naming.h"
#include "layouts/custom_layout_rows.h"
#include "layouts/preset_layouts_geometry.h"
#include "photobooth/confirm_printing_statics.h"
#include "photobooth/photobooth_entry.h"
#include "photobooth/photobooth_globals.h"
#include "photobooth_settings/profile_bindings.h"
#include "photobooth_settings/profile_file.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

// The checks run in a fixed order and the first match wins: "~/a" is refused for its "/" before
// the "~" check is reached.
wxString FolderNameProblem(const wxString& name)
{
    if (name.empty())
        return _("Please enter the name of folder");
    // A name of blanks only looks like no name in every file manager.
    bool blank = true;
    // Plain, no-break and ideographic spaces, and U+2000 to U+200B, all count as blanks.
    for (wxUniChar c : name)
        blank = blank && (c == ' ' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200B));
    if (blank)
        return _("A folder name cannot consist of spaces only. Please enter another name.");
    if (name == "." || name == "..")
        return _("\".\" and \"..\" cannot be used as a folder name. Please enter another name.");
    if (name.Contains("/"))
        return _("A folder name cannot contain \"/\". Please enter a single folder name.");
    for (wxUniChar c : name)
        if (c < 32 || c == 127)
            return _("A folder name cannot contain control characters (such as tabs or line "
                     "breaks). Please enter another name.");
    if (name.Contains("$"))
        return _("A folder name cannot contain \"$\". Please enter another name.");
    if (name.StartsWith("~"))
        return _("A folder name cannot start with \"~\". Please enter another name.");
    // The limit is on UTF-8 bytes, not characters: "é" counts as 2, so fewer letters fit once a
    // name goes beyond ASCII.
    const size_t bytes = name.utf8_string().size();
    if (bytes > kWizardFolderNameMaxBytes)
        return wxString::Format(_("The folder name is too long (%zu bytes). Please enter a name of at "
                                  "most %zu bytes (letters beyond plain ASCII take 2 to 4 bytes each)."),
                                bytes, kWizardFolderNameMaxBytes);
    return wxString();
}

bool FolderNameUsable(const wxString& name)
{
    return FolderNameProblem(name).empty();
}

bool PathTaken(const wxString& path)
{
    // Any kind of entry counts, a file as much as a folder. NO_FOLLOW makes a link count even when
    // the thing it points to is gone.
    return wxFileName::Exists(path, wxFILE_EXISTS_ANY | wxFILE_EXISTS_NO_FOLLOW);
}

wxString FreeFolderName(const wxString& parent, const wxString& name)
{
    // The number is appended straight to the name: with "Party1" taken and "Party2" free, "Party"
    // gives "Party2". The loop returns at the first free candidate.
    for (unsigned long n = 1;; ++n) {
        const wxString candidate = name + wxString::Format("%lu", n);
        if (!PathTaken(parent + "/" + candidate))
            return candidate;
    }
}

wxString PageInfoText(const PageGeometry& page)
{
    return PrinterInfoText(page, wxS(". "));
}

wxString PhotoboothFoldersParent(const wxString& home)
{
    return home + _("/PhotoboothImages");
}

namespace {

wxFont At24Points(const wxFont& font)
{
    // A font that is not OK falls back to the normal font before it is sized.
    wxFont sized = font.IsOk() ? font : *wxNORMAL_FONT;
    sized.SetPointSize(24);
    return sized;
}

} // namespace

void ApplyWizardSettings(const WizardAnswers& answers, const wxString& folder,
                         CalvexaSettings& s)
{
    // Each field below is overwritten whatever the settings held before; only the answers change
    // the outcome.
    s.m_photoboothImageDir = folder;
    s.m_numberOfPhotoboothImages = 4;
    s.m_photoboothFirstInterval = 8;
    s.m_photoboothInterval = 5;
    s.m_photoboothMsgColour = wxColour(255, 255, 255, wxALPHA_OPAQUE);
    s.m_photoboothMsgFont = At24Points(s.m_photoboothMsgFont);
    s.m_photoboothMsg = _("Taking photo @imageNumber@ of @numberOfImages@ in @secsToNextPhoto@ secs");
    s.m_photoboothOutput = 1;
    s.m_photoboothEnableLiveView = true;
    s.m_photoboothSuppressEvfDuringPrinting = true;
    s.m_photoboothExternalFlashMode = false;
    s.m_photoboothMirrorLiveView = true;
    s.m_photoboothEvfMaxHeight = 500;
    s.m_photoboothEvfCrop = 0;
    s.m_startPhotoboothOnConnect = false;
    s.m_photoboothEnableSharpening = true;
    s.m_photoboothSharpeningAmount = 75;
    s.m_photoboothBW = false;
    s.m_photoboothConfirmPrinting = answers.confirmPrinting;
    // The print-preview defaults and the two ConfirmPrintingStatics values are shared program
    // state, not fields of s.
    SetPrintPreviewDefaults();
    ConfirmPrintingStatics::ms_photoboothPrintPreviewTimeout = 300;
    ConfirmPrintingStatics::ms_photoboothPrintPreviewTimeoutPrint = true;
    s.m_photoboothAddCaptions = false;
    s.m_photoboothCaption1Colour = wxColour(0, 0, 0, wxALPHA_OPAQUE);
    s.m_photoboothCaption2Colour = wxColour(0, 0, 0, wxALPHA_OPAQUE);
    s.m_photoboothCaption1Font = At24Points(s.m_photoboothCaption1Font);
    s.m_photoboothCaption2Font = At24Points(s.m_photoboothCaption2Font);
    s.m_photoboothPreviewTime = answers.previewPhoto ? 3 : 0;
    s.m_photoboothMinProcessingDuration = 10;
    s.m_photoboothShowProgress = false;
    s.m_photoboothUseMouseToTrigger = answers.useTouchscreen ? 5 : 0;
    s.m_photoboothPrintCopies = 1;
    s.m_greenScreenEnable = false;
    s.m_photoboothCustomLayout = true;
    s.m_photoboothSuppressEvfAfterFirstShot = false;
    // Both are cleared here; the screen step and ApplyWizardLayout fill them afterwards.
    s.m_photoboothCustomLayoutSlots = CustomLayoutSlots();
    s.m_photoboothTouchscreenButtons = TouchAreas();
}

void ApplyWizardLayout(int presetLayout, const PageGeometry& page, CalvexaSettings& s)
{
    // The margins and spacing are shared statics and are set before the geometry is worked out
    // from the page.
    PresetLayoutsStatics::ms_presetLayoutTopMargin = 50;
    PresetLayoutsStatics::ms_presetLayoutBottomMargin = 50;
    PresetLayoutsStatics::ms_presetLayoutLeftMargin = 50;
    PresetLayoutsStatics::ms_presetLayoutRightMargin = 50;
    PresetLayoutsStatics::ms_presetLayoutSpacing = 50;
    // Any id outside the preset range falls back to the double strip of 4.
    const int id = presetLayout >= PRESET_DOUBLE_STRIP_OF_4 && presetLayout <= PRESET_2_ROWS_OF_2
                       ? presetLayout
                       : PRESET_DOUBLE_STRIP_OF_4;
    PresetLayoutsStatics::ms_presetLayout = id;
    PresetLayoutsGeometry geometry;
    geometry.InitializeVariables(page);
    geometry.LayoutPreset(id);
    s.m_photoboothCustomLayoutSlots = CustomLayoutSlots();
    // The first 8 slots of the computed layout are copied into the fresh slot set.
    for (int i = 0; i < 8; ++i)
        s.m_photoboothCustomLayoutSlots[i] = geometry.m_layoutSlots[i];
}

bool WriteWizardSettingsFile(const CalvexaSettings& settings, const wxString& folder,
                             wxString* error)
{
    const wxString path = folder + _("/settings.xml");
    wxString reason;
    if (WritePhotoboothProfile(PhotoboothSettingsOf(settings), path, nullptr, {}, &reason))
        return true;
    // The system's reason follows the path, as after every "Error writing file".
    if (error)
        *error = _("Error writing XML settings file: ") + path + reason;
    return false;
}

wxString WizardDoneText(const wxString& folder, const wxString& downloadFolder)
{
    return _("All done. The photo booth images folder where screen and layout images are stored is:\n")
           + folder + _("\n\nPhotos taken today will be saved in:\n") + downloadFolder
           + _("\n\nPlease select \"Photobooth Settings...\" from the File menu if you wish to edit the settings.");
}

bool FinishPhotoboothSetup(const WizardAnswers& answers, const wxString& parent,
                           const PageGeometry& page, const wxString& downloadFolder,
                           CalvexaSettings& settings, wxString* message,
                           const WizardScreenStep& screens)
{
    const wxString folder = parent + "/" + answers.folderName;
    wxLogNull quiet;  // the message below says what failed
    wxString text;
    bool done = false;
    // Made as entering photobooth mode makes it, and refused in its words,
    // with the system's reason ("Not a directory" where a file is in the way).
    int error = 0;
    // Because the name is checked again here, a refused name shows up as a creation failure with
    // error still 0. DirExists confirms that a folder is at the path afterwards.
    if (!FolderNameUsable(answers.folderName) || !CreateDir(folder, &error) || !wxFileName::DirExists(folder)) {
        text = CreateFolderFailedMessage(folder, error);
    } else {
        // Order matters here. The screen step reads the confirm-printing flag and the live-view
        // height set by ApplyWizardSettings. The file is written last so it holds the touch areas,
        // the lowered height and the layout slots.
        ApplyWizardSettings(answers, folder, settings);
        const wxString notes = screens ? screens(folder, settings) : wxString();
        ApplyWizardLayout(answers.presetLayout, page, settings);
        // On a write failure, text keeps the error message, and the settings stay changed in
        // memory.
        done = WriteWizardSettingsFile(settings, folder, &text);
        if (done)
            text = WizardDoneText(folder, downloadFolder);
        // The screen notes are added whether or not the file was written.
        if (!notes.empty())
            text += "\n\n" + notes;
    }
    // message may be null; the return value still tells whether setup finished.
    if (message)
        *message = text;
    return done;
}
