// The preset layouts dialog: the preset it opens on, its title and unit
// texts, where the page preview goes, and what OK and Cancel leave in the
// statics.
#include "layouts/layout_test_pages.h"
#include "layouts/layout_page.h"
#include "layouts/preset_layouts_dlg.h"
#include "common/typed_text.h"
#include "photobooth_settings/dialogs/modal_script.h"

#include <wx/dcmemory.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

namespace {

// Each test starts from the 1200 x 1800 page and the default statics, and puts both back
// afterwards. The statics and the page source are globals, so a value left over by one test would
// change what the next one opens on.
class PresetLayoutsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved so TearDown can put the global page source back for the tests that run later.
        savedSource = g_layoutPageSource;
        g_layoutPageSource = FourBySix;
        // The dialog opens on whatever the statics hold, and OK or Cancel write to them, so each
        // test needs to start from known values.
        PresetLayoutsStatics::SetDefaults();
    }
    void TearDown() override
    {
        g_layoutPageSource = savedSource;
        PresetLayoutsStatics::SetDefaults();
    }

    // The step runs while ShowModal is active. Every step here ends by clicking OK or Cancel,
    // which ends ShowModal and gives Run its return code.
    int Run(CPresetLayoutsDlg& dialog, const std::function<void(wxDialog*)>& step)
    {
        script.steps.push_back(step);
        return dialog.ShowModal();
    }

    LayoutPageSource savedSource = nullptr;
    ModalScript script;
};

// A macro rather than a helper, because the dialog is declared as a local of the given name and is
// tested after ShowModal returns.
#define MAKE_DIALOG(name)                                                                          \
    CPresetLayoutsDlg name(nullptr, ID_CPRESETLAYOUTSDLG, "Preset Layouts", wxDefaultPosition,     \
                           wxSize(400, 300),                                                       \
                           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX               \
                               | wxRESIZE_BORDER | wxTAB_TRAVERSAL)

// Stored presets 0 to 3 map to radios 10281 to 10284. Out-of-range values such as 7 and -1 fall
// back to the first radio.
TEST_F(PresetLayoutsDialog, OpensOnTheStoredPreset)
{
    const struct {
        int stored;
        int radio;
    } rows[] = {{0, 10281}, {1, 10282}, {2, 10283}, {3, 10284}, {7, 10281}, {-1, 10281}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        // Set before the dialog is constructed, because the dialog opens on the stored value.
        PresetLayoutsStatics::ms_presetLayout = row.stored;
        MAKE_DIALOG(dialog);
        Run(dialog, [&row](wxDialog* d) {
            // Exactly one of the four radios is checked: the expected one.
            for (int id : {10281, 10282, 10283, 10284})
                EXPECT_EQ(Control<wxRadioButton>(d, id)->GetValue(), id == row.radio) << id;
            Click(d, wxID_CANCEL);
        });
    }
}

TEST_F(PresetLayoutsDialog, TitleAndUnitLabels)
{
    MAKE_DIALOG(dialog);
    Run(dialog, [](wxDialog* d) {
        // From the 1200 x 1800 page at 300 DPI: 1200 / 300 = 4.0 inches and 4.0 x 25.4 = 101.6 mm.
        // Likewise 6.0 inches and 152.4 mm.
        EXPECT_EQ(d->GetTitle(), "Preset Layouts - Page size: 1200 x 1800 pixels (4.0 inches x "
                                 "6.0 inches / 101.6 mm x 152.4 mm) @ 300 DPI");
        // Each field starts at 50 px. At 300 DPI that is 0.1667 inches, shown as 0.17, and 4.23
        // mm, shown as 4.2.
        for (int id : {10286, 10004, 10005, 10006, 10007})
            EXPECT_EQ(Control<wxStaticText>(d, id)->GetLabel(), "(0.17\" or 4.2 mm)") << id;
        EXPECT_EQ(Control<wxTextCtrl>(d, 10285)->GetValue(), "50");
        Click(d, wxID_CANCEL);
    });
    // A zero gives zeros, printed with the same two and one decimals.
    EXPECT_EQ(PresetUnitLabel(0, 0), "(0.00\" or 0.0 mm)");
}

TEST(PresetLayoutsPreview, PlacementOfThePage)
{
    // The preview area starts at 210 and spans the remaining 790 of the 1000-pixel width. The tall
    // page is limited by the height: 679 x 1200 / 1800 = 452.67, which is cut to 452.
    const PresetPreviewPlacement p = PlacePresetPreview(wxSize(1000, 700), 5, 200, 1200, 1800);
    EXPECT_EQ(p.left, 210);
    EXPECT_EQ(p.areaWidth, 790);
    EXPECT_EQ(p.page, wxRect(376, 8, 452, 679));
    // A wide page is limited by the width.
    EXPECT_EQ(PlacePresetPreview(wxSize(1000, 700), 5, 200, 1800, 1200).page,
              wxRect(218, 91, 769, 512));
    // No paper: no page.
    EXPECT_EQ(PlacePresetPreview(wxSize(1000, 700), 5, 200, 0, 1800).page, wxRect());
}

// The margins are 300 of 1200 px, and the preview page is 452 wide, so each margin band is about
// 113 preview pixels deep. The sample points sit 30 pixels inside each edge, well within the band.
TEST(PresetLayoutsPreview, FocusedFieldMarksItsBandInRed)
{
    PresetLayoutsGeometry layout;
    layout.InitializeVariables(FourBySix());
    layout.m_topMargin = layout.m_bottomMargin = layout.m_leftMargin = layout.m_rightMargin = 300;
    layout.m_spacing = 200;
    layout.Layout4x1();
    const PresetPreviewPlacement p = PlacePresetPreview(wxSize(1000, 700), 5, 200, 1200, 1800);
    const struct {
        PresetFocus focus;
        wxPoint red;
    } rows[] = {
        {PresetFocus::Top, wxPoint(376 + 226, 8 + 30)},
        {PresetFocus::Bottom, wxPoint(376 + 226, 8 + 679 - 30)},
        {PresetFocus::Left, wxPoint(376 + 30, 8 + 340)},
        {PresetFocus::Right, wxPoint(376 + 452 - 30, 8 + 340)},
    };
    for (const auto& row : rows) {
        // A 24-bit bitmap cleared to white, so any red pixel can only come from the drawing.
        wxBitmap bitmap(1000, 700, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        DrawPresetPreview(dc, layout, p, row.focus);
        // The bitmap is deselected from the DC before it is converted, so the drawing has been
        // written into it.
        dc.SelectObject(wxNullBitmap);
        const wxImage image = bitmap.ConvertToImage();
        EXPECT_EQ(wxColour(image.GetRed(row.red.x, row.red.y), image.GetGreen(row.red.x, row.red.y),
                           image.GetBlue(row.red.x, row.red.y)),
                  wxColour(255, 0, 0))
            << static_cast<int>(row.focus);
        // The page's centre lies in a box, never in a margin band.
        EXPECT_NE(wxColour(image.GetRed(602, 160), image.GetGreen(602, 160), image.GetBlue(602, 160)),
                  wxColour(255, 0, 0));
    }
}

TEST_F(PresetLayoutsDialog, OkStoresTheFieldsAndTheBoxesOfTheChosenPreset)
{
    MAKE_DIALOG(dialog);
    EXPECT_EQ(Run(dialog,
                  [](wxDialog* d) {
                      Type(d, 10285, "60");
                      Type(d, 10003, "40");
                      // Calling SetValue on a radio button sends no event. The test therefore
                      // sends the radio event itself, so the dialog's handler sees the choice just
                      // as it would see a click.
                      Control<wxRadioButton>(d, 10282)->SetValue(true);
                      wxCommandEvent pick(wxEVT_RADIOBUTTON, 10282);
                      Control<wxRadioButton>(d, 10282)->GetEventHandler()->ProcessEvent(pick);
                      Click(d, wxID_OK);
                  }),
              wxID_OK);
    EXPECT_EQ(PresetLayoutsStatics::ms_presetLayoutTopMargin, 60);
    EXPECT_EQ(PresetLayoutsStatics::ms_presetLayoutSpacing, 40);
    EXPECT_EQ(PresetLayoutsStatics::ms_presetLayoutLeftMargin, 50);
    // Preset 1 is the single strip, which is why the expected slots come from Layout4x1. Left is
    // still 50 because it was never typed.
    EXPECT_EQ(PresetLayoutsStatics::ms_presetLayout, 1);
    // The single strip computed with every field: top 60, spacing 40.
    PresetLayoutsGeometry expected;
    expected.InitializeVariables(FourBySix());
    expected.m_topMargin = 60;
    expected.m_spacing = 40;
    expected.Layout4x1();
    // All ten slots are compared, including 8 and 9.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(dialog.m_layoutSlots[i].m_rect, expected.m_layoutSlots[i].m_rect) << i;
        EXPECT_EQ(dialog.m_layoutSlots[i].m_image, expected.m_layoutSlots[i].m_image) << i;
    }
}

TEST_F(PresetLayoutsDialog, CancelKeepsTheMarginsButNotThePresetChoice)
{
    MAKE_DIALOG(dialog);
    EXPECT_EQ(Run(dialog,
                  [](wxDialog* d) {
                      Type(d, 10001, "abc");
                      Control<wxRadioButton>(d, 10284)->SetValue(true);
                      wxCommandEvent pick(wxEVT_RADIOBUTTON, 10284);
                      Control<wxRadioButton>(d, 10284)->GetEventHandler()->ProcessEvent(pick);
                      Click(d, wxID_CANCEL);
                  }),
              wxID_CANCEL);
    // The "abc" typed into Left is not stored, so the static keeps its default of 50.
    EXPECT_EQ(PresetLayoutsStatics::ms_presetLayoutLeftMargin, 50);
    // After Cancel the static holds 3, the preset picked through the radio event.
    EXPECT_EQ(PresetLayoutsStatics::ms_presetLayout, 3);
    // Text that is no number is not taken: the margin keeps its number.
    EXPECT_EQ(dialog.m_leftMargin, 50);
}

// A margin typed as no whole number within its range is refused by OK in
// words naming it, the dialog stays open with the text as typed, and nothing
// is stored; typed again, it is taken as typed.
TEST_F(PresetLayoutsDialog, OkRefusesAMarginThatIsNoWholeNumberWithinItsRange)
{
    MAKE_DIALOG(dialog);
    const struct {
        int id;
        const char* typed;
        const char* said;
    } rows[] = {
        {10285, "1e3", "Margins: Top: \"1e3\" is not a whole number from 0 to 10000."},
        {10001, "2.5", "Margins: Left: \"2.5\" is not a whole number from 0 to 10000."},
        {10003, "-4", "Margins: Spacing: \"-4\" is not a whole number from 0 to 10000."},
    };
    // Each row types one bad margin, clicks OK, checks the single refusal, then retypes 70. This
    // way only one field is ever wrong and each click gives exactly one message.
    EXPECT_EQ(Run(dialog,
                  [&](wxDialog* d) {
                      for (const auto& row : rows) {
                          SCOPED_TRACE(row.typed);
                          wxTextCtrl* field = Control<wxTextCtrl>(d, row.id);
                          typedtext::Type(field, row.typed);
                          script.messages.clear();
                          Click(d, wxID_OK);
                          ASSERT_EQ(script.messages.size(), 1u);
                          EXPECT_EQ(script.messages[0], row.said);
                          // A refused OK leaves the dialog modal.
                          EXPECT_TRUE(d->IsModal());
                          EXPECT_EQ(field->GetValue(), row.typed);
                          typedtext::Type(field, "70");
                      }
                      // With all three fields at 70, OK is taken and ends ShowModal with wxID_OK.
                      Click(d, wxID_OK);
                  }),
              wxID_OK);
    EXPECT_EQ(PresetLayoutsStatics::ms_presetLayoutTopMargin, 70);
    EXPECT_EQ(PresetLayoutsStatics::ms_presetLayoutLeftMargin, 70);
    EXPECT_EQ(PresetLayoutsStatics::ms_presetLayoutSpacing, 70);
}

// A default-constructed dialog creates no controls, which m_marginsBox being null shows. It is
// used purely as geometry.
TEST(PresetLayoutsWithoutWindow, TheWizardsCallingOrder)
{
    PresetLayoutsStatics::SetDefaults();
    CPresetLayoutsDlg dialog;
    dialog.InitializeVariables(FourBySix());
    dialog.Layout1Plus3();
    // Box 3 matches the 1-large-3-small worked page for 1200 x 1800.
    EXPECT_EQ(dialog.m_layoutSlots[3].m_rect, wxRect(795, 51, 533, 355));
    EXPECT_EQ(dialog.m_marginsBox, nullptr);
}

}  // namespace
