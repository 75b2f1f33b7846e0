// The custom layout editor: rows and slots, photo numbers it cannot show,
// the texts its fields take and refuse, the preset import and the printer
// information.
#include "layouts/layout_test_pages.h"
#include "layouts/custom_layout_dlg.h"
#include "layouts/custom_layout_rows.h"
#include "layouts/layout_page.h"
#include "layouts/preset_layouts_dlg.h"
#include "common/typed_text.h"
#include "photobooth_settings/dialogs/modal_script.h"

#include <wx/radiobut.h>

#include <memory>

namespace {

PageGeometry UnevenPrinter()
{
    PageGeometry page = FourBySix();
    page.widthPx = 2400;
    page.ppi = wxSize(600, 300);
    return page;
}

CustomLayoutSlot Slot(int image, wxRect rect, int rotation)
{
    CustomLayoutSlot slot;
    slot.m_image = image;
    slot.m_rect = rect;
    slot.m_rotation = rotation;
    return slot;
}

TEST(CustomLayoutRows, RotationTruncatesTowardZeroOnTheWayIn)
{
    const struct {
        int tenths;
        int shown;
        int back;
    } rows[] = {{905, 90, 900}, {-15, -1, -10}, {2700, 270, 2700}, {9, 0, 0}, {-9, 0, 0}};
    for (const auto& row : rows) {
        const CustomLayoutRow r = RowFromSlot(Slot(1, wxRect(1, 2, 3, 4), row.tenths));
        EXPECT_EQ(r.rotation, row.shown) << row.tenths;
        EXPECT_EQ(SlotFromRow(1, r).m_rotation, row.back) << row.tenths;
    }
    // Degrees that tenths cannot hold in an int stop at the nearest that can.
    CustomLayoutRow huge;
    huge.rotation = 300000000;
    // The expected value is 2147483640, the largest multiple of ten that is not above the int
    // limit of 2147483647. So the degrees are held at what ten times them can still be, and not
    // wrapped.
    EXPECT_EQ(SlotFromRow(0, huge).m_rotation, 2147483640);
}

// 1200 pixels at 300 dpi is 4 inches, or 101.6 mm, shown rounded as 102mm; 1800 pixels is 6
// inches, or 152mm. The warning line is added only when the two resolutions differ.
TEST(CustomLayoutRows, PrinterInfo)
{
    EXPECT_EQ(PrinterInfoText(FourBySix()),
              "Page width: 1200 pixels (102mm)\nPage height: 1800 pixels (152mm)\n"
              "Resolution: 300dpi x 300dpi");
    EXPECT_EQ(PrinterInfoText(UnevenPrinter()),
              "Page width: 2400 pixels (102mm)\nPage height: 1800 pixels (152mm)\n"
              "Resolution: 600dpi x 300dpi\n"
              "Warning: horizontal and vertical resolutions are different");
}

// Each test runs against a FourBySix page, through the global page source, which TearDown puts
// back. The preset statics are reset at both ends, so a preset chosen in one test cannot carry
// into the next.
class CustomLayoutEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedSource = g_layoutPageSource;
        g_layoutPageSource = FourBySix;
        PresetLayoutsStatics::SetDefaults();
        Fresh();
    }
    // A new editor on the same ten slots.
    void Fresh()
    {
        // Slot i gets image i % 5, rect (10i, 20i, 300+i, 200+i) and rotation 10i tenths. For
        // example, slot 9 is image 4 at (90, 180, 309, 209), and slot 2 is image 2 at (20, 40,
        // 302, 202); later checks compare against these values.
        editor = std::make_unique<CPhotoboothCustomLayout>();
        for (int i = 0; i < 10; ++i)
            editor->m_photoboothCustomLayoutSlots[i] =
                Slot(i % 5, wxRect(10 * i, 20 * i, 300 + i, 200 + i), 10 * i);
    }
    void TearDown() override
    {
        g_layoutPageSource = savedSource;
        PresetLayoutsStatics::SetDefaults();
    }

    // The photo count is set before Create because the image choices are built from it, as "None"
    // plus one entry per photo. The step is put at the front of the script so that it drives this
    // editor once ShowModal runs. The modal result is returned for the caller to check.
    int Run(int photos, const std::function<void(wxDialog*)>& step)
    {
        editor->m_numberOfPhotoboothImages = photos;
        editor->Create(nullptr, ID_CPHOTOBOOTHCUSTOMLAYOUT, "Photobooth Custom Layout",
                      wxDefaultPosition, wxSize(400, 300),
                      wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
        script.steps.push_front(step);
        return editor->ShowModal();
    }

    LayoutPageSource savedSource = nullptr;
    ModalScript script;
    std::unique_ptr<CPhotoboothCustomLayout> editor;
};

// Slot 2 holds image 3 and 905 tenths, so its rotation field shows "90". After OK it stores 900,
// because the odd tenth is lost on the way in. Slot 9 is never touched and keeps the values Fresh
// gave it.
TEST_F(CustomLayoutEditor, RowsShowTheSlotsAndComeBackOnOk)
{
    editor->m_photoboothCustomLayoutSlots[2] = Slot(3, wxRect(5, 6, 7, 8), 905);
    EXPECT_EQ(Run(4,
                  [](wxDialog* d) {
                      const int row = 2;
                      EXPECT_EQ(Control<wxChoice>(d, CPhotoboothCustomLayout::ChoiceId(row))->GetSelection(), 3);
                      const char* shown[5] = {"5", "6", "7", "8", "90"};
                      for (int f = 0; f < 5; ++f)
                          EXPECT_EQ(Control<wxTextCtrl>(d, CPhotoboothCustomLayout::FieldId(row, f))->GetValue(),
                                    shown[f]);
                      Click(d, wxID_OK);
                  }),
              wxID_OK);
    EXPECT_EQ(editor->m_photoboothCustomLayoutSlots[2].m_rect, wxRect(5, 6, 7, 8));
    EXPECT_EQ(editor->m_photoboothCustomLayoutSlots[2].m_rotation, 900);
    EXPECT_EQ(editor->m_photoboothCustomLayoutSlots[9].m_rect, wxRect(90, 180, 309, 209));
    EXPECT_EQ(editor->m_photoboothCustomLayoutSlots[9].m_image, 4);
}

// A field's text is taken as typed when it is a whole number within the
// field's range; any other text is refused by OK and by the test page's
// buttons, in words naming its row and column, and the editor stays open with
// the text as typed, a greyed field's words saying how to reach it. Nothing
// is stored until every field is taken.
TEST_F(CustomLayoutEditor, FieldsAreTakenAsTypedOrRefusedWithAWord)
{
    const struct {
        int field;
        const char* typed;
        int button;
        bool greyed;  // the row's image set to "None"
        const char* said;
    } refused[] = {
        {0, "12ab", wxID_OK, false,
         "Photobooth Custom Layout row 2 Left: \"12ab\" is not a whole number from -20000 to 20000."},
        {2, "300.5", ID_PRINT_PREVIEW_BUTTON, false,
         "Photobooth Custom Layout row 2 Width: \"300.5\" is not a whole number from 0 to 20000."},
        {3, "", ID_PRINT_TEST_BUTTON, false,
         "Photobooth Custom Layout row 2 Height is empty: it takes a whole number from 0 to 20000."},
        {4, "99999999999", wxID_OK, false,
         "Photobooth Custom Layout row 2 Rotation: \"99999999999\" is not a whole number from -360 to 360."},
        {1, "3.7", wxID_OK, true,
         "Photobooth Custom Layout row 2 Top: \"3.7\" is not a whole number from -20000 to 20000 (choose an entry "
         "other than \"None\" in \"Photobooth Custom Layout row 2 Image\" to change it)."},
    };
    // The slot is copied before anything is typed so that each refusal can be checked to have
    // stored nothing.
    const CustomLayoutSlot before = editor->m_photoboothCustomLayoutSlots[1];
    Run(4, [&](wxDialog* d) {
        // These are the texts the fields accept: " 12" with a leading space and "+300" with a sign
        // are stored as 12 and 300. The rotation "-90" is stored as -900 tenths.
        const char* const taken[5] = {" 12", "-40", "+300", "200", "-90"};
        for (int f = 0; f < 5; ++f)
            typedtext::Type(Control<wxTextCtrl>(d, CPhotoboothCustomLayout::FieldId(1, f)), taken[f]);
        for (const auto& row : refused) {
            SCOPED_TRACE(row.typed);
            wxTextCtrl* field = Control<wxTextCtrl>(d, CPhotoboothCustomLayout::FieldId(1, row.field));
            typedtext::Type(field, row.typed);
            // The row's choice is saved so that the greyed case can be undone before the next case
            // runs.
            const int image = Control<wxChoice>(d, CPhotoboothCustomLayout::ChoiceId(1))->GetSelection();
            if (row.greyed)
                Choose(d, CPhotoboothCustomLayout::ChoiceId(1), 0);
            script.messages.clear();
            Click(d, row.button);
            // Editor row 1 is named "row 2" in the messages, since they count rows from one.
            ASSERT_EQ(script.messages.size(), 1u);
            EXPECT_EQ(script.messages[0], row.said);
            // Only the editor has been run, so a refused field keeps the preview and test-page
            // buttons from opening anything.
            EXPECT_EQ(script.dialogsRun, 1) << "no test page shown";
            EXPECT_TRUE(d->IsModal());
            EXPECT_EQ(field->GetValue(), row.typed);
            EXPECT_EQ(editor->m_photoboothCustomLayoutSlots[1].m_rect, before.m_rect);
            Choose(d, CPhotoboothCustomLayout::ChoiceId(1), image);
            // The accepted text is typed back so that each case starts with just one bad field.
            typedtext::Type(field, taken[row.field]);
        }
        Click(d, wxID_OK);
    });
    const CustomLayoutSlot& slot = editor->m_photoboothCustomLayoutSlots[1];
    EXPECT_EQ(slot.m_rect, wxRect(12, -40, 300, 200));
    EXPECT_EQ(slot.m_rotation, -900);
}

TEST_F(CustomLayoutEditor, PhotoNumbersBeyondTheSequenceShowAsNone)
{
    // Image 6 is beyond the four photos and -1 is below them. Both show as "None", at selection 0,
    // with greyed fields. OK then stores image 0 but keeps the rect and rotation.
    editor->m_photoboothCustomLayoutSlots[0] = Slot(6, wxRect(1, 2, 3, 4), 900);
    editor->m_photoboothCustomLayoutSlots[1] = Slot(-1, wxRect(5, 6, 7, 8), 0);
    Run(4, [](wxDialog* d) {
        for (int row : {0, 1}) {
            EXPECT_EQ(Control<wxChoice>(d, CPhotoboothCustomLayout::ChoiceId(row))->GetSelection(), 0);
            for (int f = 0; f < 5; ++f)
                EXPECT_FALSE(Enabled(d, CPhotoboothCustomLayout::FieldId(row, f)));
        }
        EXPECT_TRUE(Enabled(d, CPhotoboothCustomLayout::FieldId(2, 0)));
        // Choosing "None" greys a row at once.
        Choose(d, CPhotoboothCustomLayout::ChoiceId(2), 0);
        EXPECT_FALSE(Enabled(d, CPhotoboothCustomLayout::FieldId(2, 4)));
        Click(d, wxID_OK);
    });
    EXPECT_EQ(editor->m_photoboothCustomLayoutSlots[0].m_image, 0);
    EXPECT_EQ(editor->m_photoboothCustomLayoutSlots[0].m_rect, wxRect(1, 2, 3, 4));
    EXPECT_EQ(editor->m_photoboothCustomLayoutSlots[0].m_rotation, 900);
    EXPECT_EQ(editor->m_photoboothCustomLayoutSlots[1].m_image, 0);
    EXPECT_EQ(editor->m_photoboothCustomLayoutSlots[2].m_image, 0);
    EXPECT_EQ(editor->m_photoboothCustomLayoutSlots[2].m_rect, wxRect(20, 40, 302, 202));
}

TEST_F(CustomLayoutEditor, OnePhotoOffersNoneAndOne)
{
    Run(1, [](wxDialog* d) {
        // Row 9, the last row, is checked to show that every row gets the shortened list of
        // choices.
        wxChoice* choice = Control<wxChoice>(d, CPhotoboothCustomLayout::ChoiceId(9));
        ASSERT_EQ(choice->GetCount(), 2u);
        EXPECT_EQ(choice->GetString(0), "None");
        EXPECT_EQ(choice->GetString(1), "1");
        Click(d, wxID_CANCEL);
    });
}

// Imports "Single strip of 4" through the preset dialog.
void ImportSingleStrip(ModalScript& script, wxDialog* editor)
{
    // This step is queued ahead of the editor's remaining steps, so it drives the preset dialog
    // that the preset button opens. SetValue on a wxRadioButton sends no event, so the event is
    // sent by hand to let the dialog's handler see the choice.
    script.steps.push_front([](wxDialog* presets) {
        Control<wxRadioButton>(presets, 10282)->SetValue(true);
        wxCommandEvent pick(wxEVT_RADIOBUTTON, 10282);
        Control<wxRadioButton>(presets, 10282)->GetEventHandler()->ProcessEvent(pick);
        Click(presets, wxID_OK);
    });
    Click(editor, ID_PRESET_BUTTON);
}

TEST_F(CustomLayoutEditor, PresetImportReplacesEveryRow)
{
    // The expected rows come from the same preset geometry laid out on the same FourBySix page.
    PresetLayoutsGeometry strip;
    strip.InitializeVariables(FourBySix());
    strip.Layout4x1();
    for (int photos : {4, 2}) {
        SCOPED_TRACE(photos);
        CustomLayoutSlots before = editor->m_photoboothCustomLayoutSlots;
        Run(photos, [&](wxDialog* d) {
            ImportSingleStrip(script, d);
            // Only OK commits the import.
            for (int row = 0; row < 10; ++row)
                EXPECT_EQ(static_cast<CPhotoboothCustomLayout*>(d)->m_photoboothCustomLayoutSlots[row].m_rect,
                          before[row].m_rect);
            for (int row = 0; row < 10; ++row) {
                // Only the first four rows hold the strip's photos, and only for photos that
                // exist. With 2 photos, rows 0 and 1 get images 1 and 2, and row 2 gets 0 because
                // 3 > 2.
                const int image = row < 4 && row + 1 <= photos ? row + 1 : 0;
                EXPECT_EQ(Control<wxChoice>(d, CPhotoboothCustomLayout::ChoiceId(row))->GetSelection(),
                          image)
                    << row;
                EXPECT_EQ(Enabled(d, CPhotoboothCustomLayout::FieldId(row, 0)), image != 0) << row;
                EXPECT_EQ(Control<wxTextCtrl>(d, CPhotoboothCustomLayout::FieldId(row, 2))->GetValue(),
                          wxString::Format("%d", strip.m_layoutSlots[row].m_rect.width))
                    << row;
            }
            Click(d, wxID_OK);
        });
        for (int row = 0; row < 10; ++row) {
            EXPECT_EQ(editor->m_photoboothCustomLayoutSlots[row].m_rect, strip.m_layoutSlots[row].m_rect);
            EXPECT_EQ(editor->m_photoboothCustomLayoutSlots[row].m_image,
                      row < 4 && row + 1 <= photos ? row + 1 : 0);
        }
        // The first run's OK changed the slots, so the run with 2 photos starts from a new editor
        // that holds the original ten slots.
        Fresh();
    }
}

TEST_F(CustomLayoutEditor, CancellingThePresetDialogChangesNoRow)
{
    Run(4, [&](wxDialog* d) {
        // A value typed before the preset dialog opens must still be there after that dialog is
        // cancelled.
        Type(d, CPhotoboothCustomLayout::FieldId(0, 0), "777");
        script.steps.push_front([](wxDialog* presets) { Click(presets, wxID_CANCEL); });
        Click(d, ID_PRESET_BUTTON);
        EXPECT_EQ(Control<wxTextCtrl>(d, CPhotoboothCustomLayout::FieldId(0, 0))->GetValue(), "777");
        Click(d, wxID_CANCEL);
    });
    // Cancel on the editor leaves slot 0 at x 0, the value Fresh gave it, and not the typed 777.
    EXPECT_EQ(editor->m_photoboothCustomLayoutSlots[0].m_rect.x, 0);
}

TEST_F(CustomLayoutEditor, PrinterInfoShowsThePage)
{
    // The page source is swapped before Run so that the dialog reads the uneven page. The script
    // records the message box text and caption that the button shows.
    g_layoutPageSource = UnevenPrinter;
    Run(4, [](wxDialog* d) {
        Click(d, ID_PRINTER_INFO_BUTTON);
        Click(d, wxID_CANCEL);
    });
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0], PrinterInfoText(UnevenPrinter()));
    EXPECT_EQ(script.captions[0], "Printer + Page Info");
}

}  // namespace
