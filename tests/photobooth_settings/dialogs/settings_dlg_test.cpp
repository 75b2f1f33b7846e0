// The photobooth settings dialog: its enable rules, the values it carries
// without a control, its sub-dialogs, and loading and saving profile files.
#include "modal_script.h"
#include "photobooth_settings/captions_dlg.h"
#include "photobooth_settings/output_settings_dlg.h"
#include "photobooth_settings/photobooth_settings_dlg.h"
#include "photobooth_settings/profile_file.h"
#include "photobooth_settings/profile_bindings.h"
#include "photobooth_settings/profile_file_chooser.h"
#include "photobooth_settings/settings_dialog_rules.h"
#include "touchscreen/touch_preview_draw.h"
#include "common/temp_folder.h"
#include "common/typed_text.h"

#include <wx/dir.h>
#include <wx/frame.h>
#include <wx/filedlg.h>
#include <wx/fontpicker.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/spinctrl.h>

#include <functional>
#include <set>

#include <sys/stat.h>

namespace {

// Reads the whole file in 4096-byte chunks. A file that cannot be opened yields an empty string,
// which compares unequal to any non-empty expected content.
std::string FileBytes(const wxString& path)
{
    wxFFile file(path, "rb");
    std::string bytes;
    if (!file.IsOpened())
        return bytes;
    char buffer[4096];
    size_t n;
    while ((n = file.Read(buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    return bytes;
}

// Writes the bytes exactly, in binary mode, replacing any existing file. The tests use it for the
// "old" marker and for hand-made profile XML.
void WriteBytes(const wxString& path, const std::string& bytes)
{
    wxFFile file(path, "wb");
    file.Write(bytes.data(), bytes.size());
}

// Holds one settings dialog, created only in Run so members can be set first. The chooser
// replacement records each request and answers with `answer`, cancelling when it is empty. The
// temp folder is removed with everything in it after each test.
class SettingsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeTempFolder("calvexa-settings-dlg");
        saved = g_profileFileChooser;
        g_profileFileChooser = [this](const FileChoice& choice, wxString& path) {
            choices.push_back(choice);
            if (answer.empty())
                return false;
            path = answer;
            return true;
        };
        // Starting members: 3 images, 20 point fonts and a Live View height of 400, which
        // ValuesWithoutAControlPassThrough expects back unchanged.
        dialog.m_numberOfPhotoboothImages = 3;
        dialog.m_photoboothImageDir = folder;
        dialog.m_photoboothMsgFont = wxFont(wxFontInfo(20));
        dialog.m_photoboothCaption1Font = wxFont(wxFontInfo(20));
        dialog.m_photoboothCaption2Font = wxFont(wxFontInfo(20));
        dialog.m_photoboothEvfMaxHeight = 400;
    }
    void TearDown() override
    {
        g_profileFileChooser = saved;
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    int Run(const std::function<void(wxDialog*)>& step)
    {
        dialog.Create(nullptr, ID_CPHOTOBOOTHSETTINGSDLG, "Photobooth Settings", wxDefaultPosition,
                      wxSize(400, 300),
                      wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
        // Pushed at the front, so this dialog takes the step ahead of anything already queued.
        script.steps.push_front(step);
        return dialog.ShowModal();
    }

    wxString folder;
    FileChooser saved;
    std::vector<FileChoice> choices;
    wxString answer;
    ModalScript script;
    CPhotoboothSettingsDlg dialog;
};

// The controls of the dialog, also those on its scrolled page, that are
// greyed out themselves.
std::set<int> Disabled(wxWindow* dialog)
{
    std::set<int> ids;
    for (wxWindow* child : dialog->GetChildren()) {
        // Top-level children such as an open sub-dialog are not controls of this dialog and are
        // skipped.
        if (child->IsTopLevel())
            continue;
        // IsThisEnabled reads the control's own flag. A control inside a disabled parent is listed
        // only if it was disabled itself.
        if (!child->IsThisEnabled())
            ids.insert(child->GetId());
        // Recursion goes only into scrolled windows, which is where the page's controls sit.
        if (dynamic_cast<wxScrolledWindow*>(child) != nullptr) {
            const std::set<int> inner = Disabled(child);
            ids.insert(inner.begin(), inner.end());
        }
    }
    return ids;
}

// A control's rectangle and where it lies: on the scrolled page (in the
// page's whole, unscrolled area) or on the dialog itself.
struct Placed {
    wxWindow* control;
    // In the dialog's client coordinates, or in the page's whole virtual area, according to the
    // origin PlacedControls was given.
    wxRect rect;
};

// Lists only the direct children of parent that are shown and not top-level, each with its
// position shifted by origin. Hidden controls are left out, and the page's own children need a
// separate call.
std::vector<Placed> PlacedControls(wxWindow* parent, const wxPoint& origin)
{
    std::vector<Placed> placed;
    for (wxWindow* child : parent->GetChildren()) {
        // A box frames controls that lie on it; it is checked only for
        // lying within its parent.
        if (!child->IsTopLevel() && child->IsShown())
            placed.push_back({child, wxRect(child->GetPosition() + origin, child->GetSize())});
    }
    return placed;
}

void ExpectWholeAndApart(const std::vector<Placed>& placed, const wxRect& within,
                         const std::string& where)
{
    // Every pair is compared once, i with each later j: 4 controls give 6 overlap checks.
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& a = placed[i];
        EXPECT_TRUE(within.Contains(a.rect))
            << where << ": control " << a.control->GetId() << " " << a.control->GetLabel()
            << " at " << a.rect.x << "," << a.rect.y << " " << a.rect.width << "x"
            << a.rect.height << " lies outside " << within.width << "x" << within.height;
        const wxSize best = a.control->GetBestSize();
        // The scrolled page may be given less than its best size; that is what lets its content
        // scroll. Every other control must get at least its best width and height.
        if (dynamic_cast<wxScrolledWindow*>(a.control) == nullptr) {
            EXPECT_GE(a.rect.height, best.y) << where << ": control " << a.control->GetLabel()
                                              << " squeezed";
            EXPECT_GE(a.rect.width, best.x) << where << ": control " << a.control->GetLabel()
                                             << " squeezed";
        }
        if (dynamic_cast<wxStaticBox*>(a.control) != nullptr)
            continue;
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const Placed& b = placed[j];
            if (dynamic_cast<wxStaticBox*>(b.control) != nullptr)
                continue;
            EXPECT_FALSE(a.rect.Intersects(b.rect))
                << where << ": \"" << a.control->GetLabel() << "\" (" << a.control->GetId()
                << ") lies on \"" << b.control->GetLabel() << "\" (" << b.control->GetId() << ")";
        }
    }
}

// On a laptop's 768 pixels of height the dialog fits on the display and every
// control is whole and apart: none lies under another (a click on one must not
// reach its neighbour), none is cut off; what does not fit scrolls.
TEST_F(SettingsDialog, EveryControlWholeAndApartOnSmallDisplays)
{
    // A wide and a narrow laptop display, and one whose usable area starts 32 pixels down, leaving
    // 736 rows.
    const wxRect areas[] = {wxRect(0, 0, 1366, 768), wxRect(0, 0, 1024, 768),
                            wxRect(0, 32, 1024, 736)};
    // Restored after the loop so later tests see the real display area again.
    const auto savedArea = g_dialogDisplayArea;
    for (const wxRect& area : areas) {
        const std::string where = std::to_string(area.width) + "x" + std::to_string(area.height);
        SCOPED_TRACE(where);
        // A fresh dialog is created under each area so its sizing is done against that area.
        g_dialogDisplayArea = [area](const wxWindow*) { return area; };
        CPhotoboothSettingsDlg small;
        small.m_photoboothImageDir = folder;
        small.Create(nullptr, ID_CPHOTOBOOTHSETTINGSDLG, "Photobooth Settings", wxDefaultPosition,
                     wxSize(400, 300),
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
        // Captures by reference, which is sound because ShowModal below returns before area and
        // where go out of scope.
        script.steps.push_front([&](wxDialog* d) {
            EXPECT_LE(d->GetSize().x, area.width);
            EXPECT_LE(d->GetSize().y, area.height);
            const wxSize client = d->GetClientSize();
            ExpectWholeAndApart(PlacedControls(d, wxPoint()), wxRect(client), where + " dialog");
            for (wxWindow* child : d->GetChildren()) {
                wxScrolledWindow* page = dynamic_cast<wxScrolledWindow*>(child);
                if (page == nullptr)
                    continue;
                // The page's scroll offset as a positive origin. Child positions are relative to
                // the visible part, so adding it moves them into the page's whole area: scrolled
                // down 100 pixels, a child at y -40 lies at y 60.
                const wxPoint origin = page->CalcUnscrolledPosition(wxPoint());
                ExpectWholeAndApart(PlacedControls(page, origin), wxRect(page->GetVirtualSize()),
                                    where + " page");
            }
            Click(d, wxID_CANCEL);
        });
        small.ShowModal();
    }
    g_dialogDisplayArea = savedArea;
}

// What the reader lets a profile hold is what the operator can set: each spin
// control's range is its value's range in the profile table.
TEST_F(SettingsDialog, SpinRangesAreTheProfileReadersRanges)
{
    // Each spin control's id paired with its element name in the profile table.
    const struct {
        int id;
        const char* element;
    } rows[] = {
        {ID_NUMBER_OF_IMAGES_SPIN, "numberOfPhotoboothImages"},
        {ID_FIRST_INTERVAL_SPIN, "photoboothFirstInterval"},
        {ID_INTERVAL_SPIN, "photoboothInterval"},
        {ID_PREVIEW_TIME_SPIN, "photoboothPreviewTime"},
        {ID_MIN_PROCESSING_SPIN, "photoboothMinProcessingDuration"},
        {ID_EVF_MAX_HEIGHT_SPIN, "photoboothEvfMaxHeight"},
        {ID_ROWS_SPIN, "photoboothNumberOfRows"},
        {ID_COLUMNS_SPIN, "photoboothNumberOfColumns"},
        {ID_BORDER_SPIN, "photoboothBorderInMM"},
        {ID_COPIES_SPIN, "photoboothPrintCopies"},
        {ID_SHARPEN_AMOUNT_SPIN, "photoboothSharpeningAmount"},
    };
    Run([&rows](wxDialog* d) {
        for (const auto& row : rows) {
            SCOPED_TRACE(row.element);
            const wxSpinCtrl* spin = dynamic_cast<wxSpinCtrl*>(d->FindWindow(row.id));
            ASSERT_NE(spin, nullptr);
            const PhotoboothBinding* binding = nullptr;
            // Linear search that keeps the last match. A missing element leaves binding null and
            // fails the ASSERT; that returns only from the step, so the script then ends the open
            // dialog with a failure.
            for (int i = 0; i < kPhotoboothBindingCount; ++i)
                if (std::string(PhotoboothBindings()[i].element) == row.element)
                    binding = &PhotoboothBindings()[i];
            ASSERT_NE(binding, nullptr);
            EXPECT_EQ(spin->GetMin(), binding->min);
            EXPECT_EQ(spin->GetMax(), binding->max);
        }
        Click(d, wxID_CANCEL);
    });
}

TEST_F(SettingsDialog, EnableRules)
{
    // The grid controls are greyed under a custom layout.
    const std::set<int> grid = {ID_ROWS_SPIN,       ID_COLUMNS_SPIN, ID_BORDER_SPIN,
                                ID_REPEAT_CHECKBOX, ID_ROTATE_CHECKBOX, ID_CROP_CHECKBOX};
    struct Row {
        bool custom, captions;
        int start;
        std::set<int> disabled;
    };
    // Each row sets the custom layout box, the captions box and a start entry, and lists the
    // disabled ids. Custom Settings is live only with custom on, caption Settings only with
    // captions on, and the touchscreen button only with start entry 5.
    std::vector<Row> rows = {
        {false, false, 0, {ID_CUSTOM_SETTINGS_BUTTON, ID_CAPTION_SETTINGS_BUTTON, ID_TOUCHSCREEN_SETTINGS_BUTTON}},
        {false, true, 5, {ID_CUSTOM_SETTINGS_BUTTON}},
        {true, false, 4, {ID_CAPTION_SETTINGS_BUTTON, ID_TOUCHSCREEN_SETTINGS_BUTTON}},
    };
    // The third row, with custom on, also greys the whole grid.
    for (int id : grid)
        rows[2].disabled.insert(id);
    // The rows run in order in one dialog, so each state is reached from the previous row's state,
    // not from a fresh dialog.
    Run([&rows](wxDialog* d) {
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message() << row.custom << row.captions << row.start);
            Tick(d, ID_CUSTOM_SETTINGS_CHECKBOX, row.custom);
            Tick(d, ID_CAPTIONS_CHECKBOX, row.captions);
            Choose(d, ID_START_CHOICE, row.start);
            EXPECT_EQ(Disabled(d), row.disabled);
            auto* settings = static_cast<CPhotoboothSettingsDlg*>(d);
            // The two boxes' members follow every click.
            EXPECT_EQ(settings->m_photoboothCustomLayout, row.custom);
            EXPECT_EQ(settings->m_photoboothAddCaptions, row.captions);
        }
        Click(d, wxID_CANCEL);
    });
}

// Members with no control on this dialog must come back after OK exactly as they were set, while
// the two edited controls change theirs.
TEST_F(SettingsDialog, ValuesWithoutAControlPassThrough)
{
    dialog.m_greenScreenEnable = true;
    dialog.m_photoboothSaveGreenscreenedImage = true;
    dialog.m_photoboothEvfCrop = 123;
    dialog.m_photoboothShowProgress = false;
    dialog.m_photoboothTouchscreenButtons[3].m_action = 13;
    dialog.m_photoboothProfile[7] = "{photoboothDir}/p8.xml";
    dialog.m_photoboothDefaultProfile = 8;
    EXPECT_EQ(Run([](wxDialog* d) {
                  Spin(d, ID_NUMBER_OF_IMAGES_SPIN, 6);
                  Choose(d, ID_PHOTOBOOTH_OUTPUT_CHOICE, 2);
                  Click(d, wxID_OK);
              }),
              wxID_OK);
    EXPECT_TRUE(dialog.m_greenScreenEnable);
    EXPECT_TRUE(dialog.m_photoboothSaveGreenscreenedImage);
    EXPECT_EQ(dialog.m_photoboothEvfCrop, 123);
    EXPECT_FALSE(dialog.m_photoboothShowProgress);
    EXPECT_EQ(dialog.m_photoboothTouchscreenButtons[3].m_action, 13);
    EXPECT_EQ(dialog.m_photoboothProfile[7], "{photoboothDir}/p8.xml");
    EXPECT_EQ(dialog.m_photoboothDefaultProfile, 8);
    EXPECT_EQ(dialog.m_numberOfPhotoboothImages, 6);
    EXPECT_EQ(dialog.m_photoboothOutput, 2);
    // The Live View height of 400 from SetUp passes through its control unchanged, and the image
    // folder stays the temp folder.
    EXPECT_EQ(dialog.m_photoboothEvfMaxHeight, 400);
    EXPECT_EQ(dialog.m_photoboothImageDir, folder);
}

// A start value of 9 and an output of -1 have no entry. Each choice shows entry 0, and OK stores 0
// for both.
TEST_F(SettingsDialog, ChoicesOutsideTheirEntriesShowTheDefault)
{
    dialog.m_photoboothUseMouseToTrigger = 9;
    dialog.m_photoboothOutput = -1;
    Run([](wxDialog* d) {
        EXPECT_EQ(Control<wxChoice>(d, ID_START_CHOICE)->GetSelection(), 0);
        EXPECT_EQ(Control<wxChoice>(d, ID_PHOTOBOOTH_OUTPUT_CHOICE)->GetSelection(), 0);
        Click(d, wxID_OK);
    });
    EXPECT_EQ(dialog.m_photoboothUseMouseToTrigger, 0);
    EXPECT_EQ(dialog.m_photoboothOutput, 0);
}

// Opening the output sub-dialog must not reset edits made in the parent: the 7 typed images
// survive. The parent's output choice follows the sub-dialog's OK (3) but not its Cancel (1).
TEST_F(SettingsDialog, OutputSettingsKeepEditsMadeBeforeOpening)
{
    Run([this](wxDialog* d) {
        Spin(d, ID_NUMBER_OF_IMAGES_SPIN, 7);
        script.steps.push_front([](wxDialog* output) {
            Choose(output, ID_OUTPUT_CHOICE, 3);
            Click(output, wxID_OK);
        });
        Click(d, ID_OUTPUT_SETTINGS_BUTTON);
        EXPECT_EQ(Control<wxSpinCtrl>(d, ID_NUMBER_OF_IMAGES_SPIN)->GetValue(), 7);
        // The sub-dialog's output 3 shows at once in the parent's output choice.
        EXPECT_EQ(Control<wxChoice>(d, ID_PHOTOBOOTH_OUTPUT_CHOICE)->GetSelection(), 3);
        // A cancelled output dialog leaves the controls as they were.
        script.steps.push_front([](wxDialog* output) {
            Choose(output, ID_OUTPUT_CHOICE, 1);
            Click(output, wxID_CANCEL);
        });
        Click(d, ID_OUTPUT_SETTINGS_BUTTON);
        EXPECT_EQ(Control<wxChoice>(d, ID_PHOTOBOOTH_OUTPUT_CHOICE)->GetSelection(), 3);
        Click(d, wxID_OK);
    });
    EXPECT_EQ(dialog.m_photoboothOutput, 3);
    EXPECT_EQ(dialog.m_numberOfPhotoboothImages, 7);
}

// A number is taken as typed when it is a whole number within its field's
// range. Any other text stays in its field as typed, also when the field is
// left, and is refused in words naming the field before anything takes the
// dialog's values: OK, Save... and the custom layout's Settings...; the
// output settings leave it as it is.
TEST_F(SettingsDialog, NumbersAreTakenAsTypedOrRefusedWithAWord)
{
    // Each row gives the field, the refused text, the button pressed to take the values, the
    // expected message and the valid text typed afterwards. The buttons cover OK, Save... and the
    // custom layout's Settings..., each of which must refuse before doing its work.
    const struct {
        int id;
        const char* typed;
        int button;
        const char* said;
        const char* then;  // typed after the refusal
    } refused[] = {
        {ID_PREVIEW_TIME_SPIN, "3.7", wxID_OK,
         "Image preview time (0=disabled): \"3.7\" is not a whole number from 0 to 100.", "4"},
        {ID_BORDER_SPIN, "1e3", ID_SAVE_PROFILE_BUTTON,
         "Image border (mm): \"1e3\" is not a whole number from 0 to 100 (turn off \"Custom layout\" to change it).",
         "12"},
        {ID_ROWS_SPIN, "abc", wxID_OK,
         "Rows: \"abc\" is not a whole number from 1 to 20 (turn off \"Custom layout\" to change it).", " 3 "},
        {ID_EVF_MAX_HEIGHT_SPIN, "20", wxID_OK,
         "Live View height (pixels): \"20\" is not a whole number from 50 to 1000.", "60"},
        {ID_NUMBER_OF_IMAGES_SPIN, "2,5", ID_CUSTOM_SETTINGS_BUTTON,
         "Number of images (1 to 20): \"2,5\" is not a whole number from 1 to 20.", "2"},
        {ID_COPIES_SPIN, "", wxID_OK, "Number of copies to print [1 to 9] is empty: it takes a whole number from 1 to 9.",
         "+2"},
    };
    // Custom layout on greys the border and rows fields, which adds the "Custom layout" hint to
    // their messages. It also makes the custom Settings button live for the number-of-images row.
    dialog.m_photoboothCustomLayout = true;
    const int result = Run([&](wxDialog* d) {
        // The grid's fields are greyed out under a custom layout, and are
        // refused all the same (their numbers are saved), saying how to reach
        // them.
        for (const auto& row : refused) {
            SCOPED_TRACE(row.typed);
            wxSpinCtrl* field = Control<wxSpinCtrl>(d, row.id);
            typedtext::Enter(field, row.typed);
            // Leaving the field does not replace the text with a clamped or last good value.
            EXPECT_EQ(field->GetTextValue(), row.typed) << "kept as typed when left";
            script.messages.clear();
            Click(d, row.button);
            ASSERT_EQ(script.messages.size(), 1u);
            EXPECT_EQ(script.messages[0], row.said);
            // The box stands over the settings dialog itself.
            EXPECT_EQ(script.parents[0], d);
            EXPECT_TRUE(d->IsModal());
            // The refusal comes before Save asks for a file name.
            EXPECT_TRUE(choices.empty()) << "no file asked for";
            // It also comes before the custom layout editor opens: this settings dialog is the
            // only dialog counted.
            EXPECT_EQ(script.dialogsRun, 1) << "no other dialog opened";
            EXPECT_EQ(field->GetTextValue(), row.typed);
            // The output settings take nothing from the number fields.
            script.steps.push_front([](wxDialog* output) { Click(output, wxID_CANCEL); });
            Click(d, ID_OUTPUT_SETTINGS_BUTTON);
            EXPECT_EQ(field->GetTextValue(), row.typed);
            // The output dialog just counted as a second run. Resetting the count to 1 lets the
            // next row's check again mean that no other dialog opened.
            script.dialogsRun = 1;
            // The valid texts include " 3 " and "+2", which must be taken as 3 and 2, so
            // surrounding spaces and a plus sign are accepted.
            typedtext::Enter(field, row.then);
        }
        Click(d, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    // Each member holds its row's valid text as a number.
    EXPECT_EQ(dialog.m_photoboothPreviewTime, 4);
    EXPECT_EQ(dialog.m_photoboothBorderInMM, 12);
    EXPECT_EQ(dialog.m_photoboothNumberOfRows, 3);
    EXPECT_EQ(dialog.m_photoboothEvfMaxHeight, 60);
    EXPECT_EQ(dialog.m_numberOfPhotoboothImages, 2);
    EXPECT_EQ(dialog.m_photoboothPrintCopies, 2);
}

// The editor's number of photos is read as the entry count of its choice 10237 minus one. Getting
// 2 shows that the editor received the spin's unsaved value, not the member's 3.
TEST_F(SettingsDialog, TheCustomLayoutEditorGetsTheNumberOfImagesShown)
{
    dialog.m_photoboothCustomLayout = true;
    int photos = -1;
    Run([&](wxDialog* d) {
        Spin(d, ID_NUMBER_OF_IMAGES_SPIN, 2);
        script.steps.push_front([&photos](wxDialog* editor) {
            photos = static_cast<int>(Control<wxChoice>(editor, 10237)->GetCount()) - 1;
            Click(editor, wxID_CANCEL);
        });
        Click(d, ID_CUSTOM_SETTINGS_BUTTON);
        Click(d, wxID_CANCEL);
    });
    EXPECT_EQ(photos, 2);
}

TEST_F(SettingsDialog, TheTouchscreenButtonEditsTheAreas)
{
    // Start entry 5 makes the touchscreen button live.
    dialog.m_photoboothUseMouseToTrigger = 5;
    dialog.m_photoboothTouchscreenButtons[0].m_action = 13;
    dialog.m_photoboothTouchscreenButtons[0].m_rect = wxRect(1, 2, 3, 4);
    // The left field of row 1 in the areas dialog shows button 0's x, checked as "1" below.
    const int left = TouchRowControlIds(1).left;
    Run([this, left](wxDialog* d) {
        // Cancelled: the areas stay.
        script.steps.push_front([left](wxDialog* areas) {
            EXPECT_EQ(Control<wxTextCtrl>(areas, left)->GetValue(), "1");
            Type(areas, left, "70");
            Click(areas, wxID_CANCEL);
        });
        Click(d, ID_TOUCHSCREEN_SETTINGS_BUTTON);
        // After the cancelled edit the member still has x 1.
        EXPECT_EQ(static_cast<CPhotoboothSettingsDlg*>(d)->m_photoboothTouchscreenButtons[0].m_rect.x, 1);
        script.steps.push_front([left](wxDialog* areas) {
            Type(areas, left, "0");
            Click(areas, wxID_OK);
        });
        Click(d, ID_TOUCHSCREEN_SETTINGS_BUTTON);
        Click(d, wxID_OK);
    });
    // The action is kept through the area edit.
    EXPECT_EQ(dialog.m_photoboothTouchscreenButtons[0].m_action, 13);
    // Left 0, right still 4: x 0, width 4.
    EXPECT_EQ(dialog.m_photoboothTouchscreenButtons[0].m_rect, wxRect(0, 2, 4, 4));
}

TEST_F(SettingsDialog, SaveWritesExactlyTheProfileWritersBytes)
{
    // The answer has no extension, and the file is expected at party.xml.
    answer = folder + "/party";
    Run([](wxDialog* d) {
        Spin(d, ID_NUMBER_OF_IMAGES_SPIN, 9);
        Click(d, ID_SAVE_PROFILE_BUTTON);
        Click(d, wxID_CANCEL);
    });
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].title, "Save Photobooth Settings");
    EXPECT_EQ(choices[0].style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // The typed 9 reached the member on Save, even though the dialog was then cancelled.
    EXPECT_EQ(dialog.m_numberOfPhotoboothImages, 9);
    // Bytes are compared with what the profile writer makes from the dialog's members and the
    // build date, so any bound value written differently shows up.
    EXPECT_EQ(FileBytes(folder + "/party.xml"),
              PhotoboothProfileBytes(dialog, PhotoboothProfileBuildDate()));
    EXPECT_TRUE(script.messages.empty());
}

TEST_F(SettingsDialog, ACompletedNameThatExistsIsReplacedOnlyWhenTheUserAgrees)
{
    // party.xml already holds "old". The replace question is answered No, then Yes, and the file
    // keeps "old" only after No.
    for (int reply : {wxID_NO, wxID_YES}) {
        SCOPED_TRACE(reply);
        WriteBytes(folder + "/party.xml", "old");
        answer = folder + "/party";
        script.messageAnswer = reply;
        script.messages.clear();
        CPhotoboothSettingsDlg second;
        second.m_photoboothImageDir = folder;
        second.Create(nullptr);
        script.steps.push_front([](wxDialog* d) {
            Click(d, ID_SAVE_PROFILE_BUTTON);
            Click(d, wxID_CANCEL);
        });
        second.ShowModal();
        ASSERT_EQ(script.messages.size(), 1u);
        // The question names the completed path with its .xml extension.
        EXPECT_TRUE(script.messages[0].Contains(folder + "/party.xml"));
        EXPECT_EQ(FileBytes(folder + "/party.xml") == "old", reply == wxID_NO);
    }
}

TEST_F(SettingsDialog, AFailedSaveIsReported)
{
    // The folder does not exist, so the write fails.
    answer = folder + "/missing/party.xml";
    Run([](wxDialog* d) {
        Click(d, ID_SAVE_PROFILE_BUTTON);
        Click(d, wxID_CANCEL);
    });
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_TRUE(script.messages[0].StartsWith("Error writing file: " + folder + "/missing/party.xml"));
    EXPECT_EQ(script.captions[0], "Calvexa for Mac");
    // The error box stands over the dialog, not over the main window.
    EXPECT_EQ(script.parents[0], &dialog);
}

TEST_F(SettingsDialog, LoadRefreshesTheControlsAndTheEnabling)
{
    PhotoboothSettings profile;
    profile.m_numberOfPhotoboothImages = 11;
    // A profile with a custom layout, start 5 and a message colour, written by the profile writer,
    // so Load must update both the controls and the enabling they drive.
    profile.m_photoboothCustomLayout = true;
    profile.m_photoboothUseMouseToTrigger = 5;
    profile.m_photoboothMsgColour = wxColour(1, 2, 3);
    profile.m_photoboothImageDir = folder;
    ASSERT_TRUE(WritePhotoboothProfile(profile, folder + "/p.xml", nullptr));
    answer = folder + "/p.xml";
    Run([](wxDialog* d) {
        Click(d, ID_LOAD_PROFILE_BUTTON);
        EXPECT_EQ(Control<wxSpinCtrl>(d, ID_NUMBER_OF_IMAGES_SPIN)->GetValue(), 11);
        // The loaded custom layout greys the rows field and makes its Settings button live; start
        // 5 makes the touchscreen button live.
        EXPECT_FALSE(Enabled(d, ID_ROWS_SPIN));
        EXPECT_TRUE(Enabled(d, ID_CUSTOM_SETTINGS_BUTTON));
        EXPECT_TRUE(Enabled(d, ID_TOUCHSCREEN_SETTINGS_BUTTON));
        // The swatch shows the loaded colour.
        EXPECT_EQ(static_cast<CPhotoboothSettingsDlg*>(d)->m_msgColourSwatch->GetBackgroundColour(),
                  wxColour(1, 2, 3));
        Click(d, wxID_OK);
    });
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].title, "Load Photobooth Settings");
    EXPECT_EQ(choices[0].style, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // OK carries the loaded values into the members.
    EXPECT_EQ(dialog.m_numberOfPhotoboothImages, 11);
    EXPECT_EQ(dialog.m_photoboothMsgColour, wxColour(1, 2, 3));
}

// A profile whose font no picker offers loads with the font held, and one box
// says what was held; OK stores the held font.
TEST_F(SettingsDialog, LoadSaysOnceWhatWasHeld)
{
    const wxString path = folder + "/huge.xml";
    // A hand-made file with font size 999999 and interval 0, both out of range.
    WriteBytes(path, "<?xml version=\"1.0\" ?>\n<calvexa_mac><photobooth_settings>"
                     "<photoboothMsgFont>Sans 999999</photoboothMsgFont>"
                     "<photoboothInterval>0</photoboothInterval>"
                     "</photobooth_settings></calvexa_mac>\n");
    answer = path;
    Run([](wxDialog* d) {
        Click(d, ID_LOAD_PROFILE_BUTTON);
        Click(d, wxID_OK);
    });
    ASSERT_EQ(script.messages.size(), 1u);
    // The first interval the file lacks takes the interval as held, and is
    // no value of the file to tell.
    EXPECT_EQ(script.messages[0], "Out of range in " + path
                                      + ": Delay before taking remaining photos 0 became 1, Text "
                                        "displayed when counting down to taking photo (font) 999999 "
                                        "became 100.");
    EXPECT_EQ(dialog.m_photoboothFirstInterval, 1);
    // The font was lowered to 100 and the interval raised to 1, the values the message names.
    EXPECT_EQ(dialog.m_photoboothMsgFont.GetPointSize(), 100);
    EXPECT_EQ(dialog.m_photoboothInterval, 1);
    // Over the dialog, which it gives back to when it closes, never over the
    // main window.
    EXPECT_EQ(script.parents[0], &dialog);
}

// On a display without a window manager the file chooser leaves the focus
// where it likes, and a box without a parent goes over whatever window is
// active then (the main window), which stays in front when the box closes:
// every box of Load and Save stands over the dialog itself.
TEST_F(SettingsDialog, LoadAndSaveBoxesStandOverTheDialogWhereverTheFocusIs)
{
    // A shown frame is made the application's top window and given the focus during each file
    // request, so a box placed by focus or by top window would land on it.
    wxFrame* main = new wxFrame(nullptr, wxID_ANY, "main window");
    main->Show();
    wxWindow* const top = wxTheApp->GetTopWindow();
    wxTheApp->SetTopWindow(main);
    // The fixture's chooser is wrapped, so it still records each request and replies with
    // `answer`.
    const FileChooser answering = g_profileFileChooser;
    g_profileFileChooser = [&](const FileChoice& choice, wxString& path) {
        main->SetFocus();
        return answering(choice, path);
    };
    WriteBytes(folder + "/held.xml", "<?xml version=\"1.0\" ?>\n<calvexa_mac><photobooth_settings>"
                                     "<photoboothInterval>0</photoboothInterval>"
                                     "</photobooth_settings></calvexa_mac>\n");
    // A load whose values are adjusted, a load of a missing file and a failed save: each raises
    // exactly one box.
    const struct {
        const char* file;
        int button;
    } rows[] = {
        {"/held.xml", ID_LOAD_PROFILE_BUTTON},
        {"/none.xml", ID_LOAD_PROFILE_BUTTON},
        {"/missing/party.xml", ID_SAVE_PROFILE_BUTTON},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        answer = folder + row.file;
        script.messages.clear();
        script.parents.clear();
        CPhotoboothSettingsDlg second;
        second.m_photoboothImageDir = folder;
        second.Create(nullptr);
        const int button = row.button;
        script.steps.push_front([button](wxDialog* d) {
            Click(d, button);
            Click(d, wxID_CANCEL);
        });
        second.ShowModal();
        ASSERT_EQ(script.parents.size(), 1u);
        // The message is printed with a failure to show which box went astray.
        EXPECT_EQ(script.parents[0], &second) << script.messages[0];
    }
    // The original top window is restored before the frame is destroyed.
    wxTheApp->SetTopWindow(top);
    main->Destroy();
}

TEST_F(SettingsDialog, AFailedLoadChangesNothing)
{
    // A well-formed file whose root element is not the one the reader looks for.
    WriteBytes(folder + "/other.xml", "<?xml version=\"1.0\" ?>\n<other><x>1</x></other>\n");
    // A named pipe answers at once instead of holding the program in open().
    ASSERT_EQ(mkfifo((folder + "/pipe.xml").utf8_str(), 0600), 0);
    // One row per kind of failed read: wrong root element, missing file, and a path that is not a
    // regular file, each with its exact message.
    const struct {
        wxString file;
        wxString message;
    } rows[] = {
        {folder + "/other.xml",
         "Error reading file: " + folder + "/other.xml\n"
         "Can't find <calvexa_mac> tag, file may not be a Calvexa for Mac photobooth settings file"},
        {folder + "/none.xml", "Error reading file: " + folder + "/none.xml (not found)"},
        {folder + "/pipe.xml", "Error reading file: " + folder + "/pipe.xml (not a regular file)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        answer = row.file;
        script.messages.clear();
        CPhotoboothSettingsDlg second;
        second.m_numberOfPhotoboothImages = 3;
        second.m_photoboothImageDir = folder;
        second.Create(nullptr);
        script.steps.push_front([](wxDialog* d) {
            // Typed but not yet taken into the members: the failed load must
            // not undo it either.
            Spin(d, ID_NUMBER_OF_IMAGES_SPIN, 8);
            Click(d, ID_LOAD_PROFILE_BUTTON);
            // The typed 8 survives the failed load in its control, and the member still holds 3.
            EXPECT_EQ(Control<wxSpinCtrl>(d, ID_NUMBER_OF_IMAGES_SPIN)->GetValue(), 8);
            EXPECT_EQ(static_cast<CPhotoboothSettingsDlg*>(d)->m_numberOfPhotoboothImages, 3);
            Click(d, wxID_CANCEL);
        });
        second.ShowModal();
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0], row.message);
        EXPECT_EQ(script.captions[0], "Calvexa for Mac");
        EXPECT_EQ(script.parents[0], &second);
    }
}

// Both file requests are cancelled because `answer` is empty. No member changes, two requests were
// made, and the folder stays empty, so Save wrote nothing.
TEST_F(SettingsDialog, CancelledFileDialogsChangeNothing)
{
    Run([](wxDialog* d) {
        Spin(d, ID_NUMBER_OF_IMAGES_SPIN, 8);
        Click(d, ID_LOAD_PROFILE_BUTTON);
        Click(d, ID_SAVE_PROFILE_BUTTON);
        EXPECT_EQ(static_cast<CPhotoboothSettingsDlg*>(d)->m_numberOfPhotoboothImages, 3);
        Click(d, wxID_CANCEL);
    });
    EXPECT_EQ(choices.size(), 2u);
    wxArrayString files;
    EXPECT_EQ(wxDir::GetAllFiles(folder, &files), 0u);
}

}  // namespace

// The countdown font is usually large; the font button still names it in the
// dialog's own type, one line high, instead of showing part of one letter.
TEST_F(SettingsDialog, FontButtonStaysOneLineHighForALargeCountdownFont)
{
    // A 96 point bold countdown font.
    dialog.m_photoboothMsgFont = wxFont(wxFontInfo(96).Bold());
    EXPECT_EQ(Run([](wxDialog* d) {
                  const int line = d->FindWindow(ID_FONT_COLOR_BROWSE_BUTTON)->GetBestSize().y;
                  auto* picker = dynamic_cast<wxFontPickerCtrl*>(d->FindWindow(ID_MSG_FONTCTRL));
                  ASSERT_NE(picker, nullptr);
                  EXPECT_EQ(picker->GetSelectedFont().GetPointSize(), 96);
                  // Drops any cached best size, so the next call measures the button with the
                  // large font in place.
                  picker->GetPickerCtrl()->InvalidateBestSize();
                  // At most two normal lines: under a 30 pixel colour button, up to 60.
                  EXPECT_LE(picker->GetPickerCtrl()->GetBestSize().y, 2 * line);
                  Click(d, wxID_CANCEL);
              }),
              wxID_CANCEL);
}

namespace {

// One notch of the wheel as the toolkit reports it over `control`: a positive
// count turns it towards the user, down the page.
bool TurnWheel(wxWindow* control, int notches)
{
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(control);
    wheel.SetId(control->GetId());
    wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    // Rotation is a multiple of the delta, so 2 notches give -240: two steps of 3 lines each.
    wheel.m_wheelRotation = -120 * notches;
    wheel.m_wheelDelta = 120;
    wheel.m_linesPerAction = 3;
    // Handled here, the event does not go on to the control's own handling,
    // which would turn the list or the number.
    return control->GetEventHandler()->ProcessEvent(wheel);
}

// Vertical view start in scroll units, not pixels; 0 means the page shows its top.
int PageTop(const wxScrolledWindow* page)
{
    int x = 0;
    int y = 0;
    page->GetViewStart(&x, &y);
    return y;
}

}  // namespace

// On a display too low for the whole dialog, the wheel over a list, a number
// or a box scrolls the page and leaves the control alone; a control the user
// clicked (a list: whose entry the user picked) takes the wheel itself until
// it loses the focus or the user clicks beside the controls.
TEST_F(SettingsDialog, WheelScrollsThePageUnlessTheControlWasClicked)
{
    const auto savedArea = g_dialogDisplayArea;
    // A 480-pixel-high area makes the page taller than its view, so it scrolls.
    g_dialogDisplayArea = [](const wxWindow*) { return wxRect(0, 0, 1024, 480); };
    using Step = std::function<void(wxWindow* control, wxWindow* page)>;
    // Sets the event's object and id to the target and processes it at once on the target's
    // handler.
    const auto send = [](wxWindow* target, wxEvent& event) {
        event.SetEventObject(target);
        event.SetId(target->GetId());
        target->GetEventHandler()->ProcessEvent(event);
    };
    const Step clickControl = [send](wxWindow* control, wxWindow*) {
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        send(control, click);
    };
    const Step pickEntry = [send](wxWindow* control, wxWindow*) {
        wxCommandEvent pick(wxEVT_CHOICE);
        send(control, pick);
    };
    const Step loseFocus = [send](wxWindow* control, wxWindow*) {
        wxFocusEvent leave(wxEVT_KILL_FOCUS);
        send(control, leave);
    };
    const Step clickPage = [send](wxWindow*, wxWindow* page) {
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        send(page, click);
    };
    // Each control comes with the step that makes it take the wheel and the step that gives the
    // wheel back; the rows cover both ways of taking it and both ways of giving it back.
    const struct {
        int id;
        const Step* take;
        const Step* giveBack;
    } rows[] = {
        {ID_START_CHOICE, &pickEntry, &clickPage},
        {ID_PHOTOBOOTH_OUTPUT_CHOICE, &clickControl, &loseFocus},
        {ID_COPIES_SPIN, &clickControl, &loseFocus},
        {ID_NUMBER_OF_IMAGES_SPIN, &clickControl, &clickPage},
        {ID_BW_CHECKBOX, &clickControl, &loseFocus},
    };
    Run([&rows](wxDialog* d) {
        wxScrolledWindow* page = static_cast<CPhotoboothSettingsDlg*>(d)->m_settingsPage;
        ASSERT_GT(page->GetVirtualSize().y, page->GetClientSize().y) << "the page must scroll";
        for (const auto& row : rows) {
            SCOPED_TRACE(::testing::Message() << "control " << row.id);
            wxWindow* control = d->FindWindow(row.id);
            ASSERT_NE(control, nullptr);
            // Each row starts from the top, so scroll checks measure from 0.
            page->Scroll(0, 0);

            // Handled means the page scrolled and the control did not. One notch down and one
            // notch up bring the page back to 0.
            EXPECT_TRUE(TurnWheel(control, 1));
            const int scrolled = PageTop(page);
            EXPECT_GT(scrolled, 0);
            EXPECT_TRUE(TurnWheel(control, -1));
            EXPECT_EQ(PageTop(page), 0);

            (*row.take)(control, page);
            // False: no handler took the event, which leaves it to the control's own handling, and
            // the page stays at the top.
            EXPECT_FALSE(TurnWheel(control, 1)) << "a clicked control takes the wheel";
            EXPECT_EQ(PageTop(page), 0);

            (*row.giveBack)(control, page);
            EXPECT_TRUE(TurnWheel(control, 1));
            // Given back, one notch scrolls the page from 0 to the same place as the first notch
            // did.
            EXPECT_EQ(PageTop(page), scrolled);
        }
        Click(d, wxID_CANCEL);
    });
    // The real display area is restored for later tests.
    g_dialogDisplayArea = savedArea;
}

// The "..." buttons that choose the countdown text's and the captions' colours
// are as large as the toolkit's other buttons, not fitted to their three dots.
TEST_F(SettingsDialog, ColourButtonsHaveTheNormalButtonSize)
{
    // The toolkit's default button size. Each colour button must be at least this wide and this
    // high.
    const wxSize normal = wxButton::GetDefaultSize();
    const auto expectNormal = [normal](wxWindow* dialog, int id) {
        SCOPED_TRACE(::testing::Message() << "button " << id);
        wxButton* button = Control<wxButton>(dialog, id);
        ASSERT_NE(button, nullptr);
        EXPECT_GE(button->GetSize().x, normal.x);
        EXPECT_GE(button->GetSize().y, normal.y);
    };
    int captionDialogs = 0;
    Run([&](wxDialog* d) {
        expectNormal(d, ID_FONT_COLOR_BROWSE_BUTTON);
        // Queued for the captions dialog, the next dialog to open.
        script.steps.push_back([&](wxDialog* captions) {
            ++captionDialogs;
            expectNormal(captions, ID_CAPTION1_COLOR_BUTTON);
            expectNormal(captions, ID_CAPTION2_COLOR_BUTTON);
            Click(captions, wxID_CANCEL);
        });
        // Captions are ticked first so the caption Settings button is live.
        Tick(d, ID_CAPTIONS_CHECKBOX, true);
        Click(d, ID_CAPTION_SETTINGS_BUTTON);
        Click(d, wxID_CANCEL);
    });
    // Exactly one captions dialog ran, so its checks were made once.
    EXPECT_EQ(captionDialogs, 1);
}
