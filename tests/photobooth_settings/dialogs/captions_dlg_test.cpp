// The print captions dialog: the sixteen values travel through the controls
// and back on OK, the colour buttons, and values the controls cannot show.
#include "common/typed_text.h"
#include "modal_script.h"
#include "photobooth_settings/captions_dlg.h"

#include <wx/fontpicker.h>
#include <wx/stattext.h>

namespace {

struct Caption {
    wxString text;
    wxColour colour;
    int points;
    bool enable;
    int left, top;
    bool center;
    int angle;
};

// Writes a caption straight into the dialog's members before the dialog is created, so its
// controls start from these values. An n of 1 picks caption 1, and any other n picks caption 2.
// The font gets only a point size, the one font property the tests compare.
void Fill(CCaptionsDlg& d, int n, const Caption& c)
{
    (n == 1 ? d.m_photoboothCaption1Text : d.m_photoboothCaption2Text) = c.text;
    (n == 1 ? d.m_photoboothCaption1Colour : d.m_photoboothCaption2Colour) = c.colour;
    (n == 1 ? d.m_photoboothCaption1Font : d.m_photoboothCaption2Font) = wxFont(wxFontInfo(c.points));
    (n == 1 ? d.m_photoboothCaption1Enable : d.m_photoboothCaption2Enable) = c.enable;
    (n == 1 ? d.m_photoboothCaption1LeftOffset : d.m_photoboothCaption2LeftOffset) = c.left;
    (n == 1 ? d.m_photoboothCaption1TopOffset : d.m_photoboothCaption2TopOffset) = c.top;
    (n == 1 ? d.m_photoboothCaption1Center : d.m_photoboothCaption2Center) = c.center;
    (n == 1 ? d.m_photoboothCaption1Angle : d.m_photoboothCaption2Angle) = c.angle;
}

void ExpectCaption(CCaptionsDlg& d, int n, const Caption& c)
{
    // Tags any failure below with the caption number, since both captions run through the same
    // checks.
    SCOPED_TRACE(n);
    EXPECT_EQ(n == 1 ? d.m_photoboothCaption1Text : d.m_photoboothCaption2Text, c.text);
    EXPECT_EQ(n == 1 ? d.m_photoboothCaption1Colour : d.m_photoboothCaption2Colour, c.colour);
    // A font is checked only for being valid and for its point size, which matches what Fill sets.
    const wxFont& font = n == 1 ? d.m_photoboothCaption1Font : d.m_photoboothCaption2Font;
    EXPECT_TRUE(font.IsOk());
    EXPECT_EQ(font.GetPointSize(), c.points);
    EXPECT_EQ(n == 1 ? d.m_photoboothCaption1Enable : d.m_photoboothCaption2Enable, c.enable);
    EXPECT_EQ(n == 1 ? d.m_photoboothCaption1LeftOffset : d.m_photoboothCaption2LeftOffset, c.left);
    EXPECT_EQ(n == 1 ? d.m_photoboothCaption1TopOffset : d.m_photoboothCaption2TopOffset, c.top);
    EXPECT_EQ(n == 1 ? d.m_photoboothCaption1Center : d.m_photoboothCaption2Center, c.center);
    EXPECT_EQ(n == 1 ? d.m_photoboothCaption1Angle : d.m_photoboothCaption2Angle, c.angle);
}

// The two captions sit at the ends of the accepted ranges: angles -180 and 359, offsets 0 and 200,
// as the refusal messages below state. The first caption is disabled, and its text holds a line
// break and an ampersand.
const Caption kFirst = {"Anna & Ben\nJune 2026", wxColour(10, 20, 30), 18, false, 0, 200, true, -180};
const Caption kSecond = {"<Wedding>", wxColour(200, 100, 0), 30, true, 200, 0, false, 359};

class CaptionsDialog : public ::testing::Test {
protected:
    // Creates the dialog with a fixed title, size and style, then runs it modally. The steps each
    // test pushes on script act on the open dialog and end it with a button, and the returned
    // value is that button's id.
    int Run(CCaptionsDlg& dialog)
    {
        dialog.Create(nullptr, ID_CCAPTIONSDLG, "Photobooth Print Captions", wxDefaultPosition,
                      wxSize(400, 300),
                      wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
        return dialog.ShowModal();
    }
    ModalScript script;
};

TEST_F(CaptionsDialog, ValuesComeBackOnOkAndEveryControlStaysLive)
{
    CCaptionsDlg dialog;
    Fill(dialog, 1, kFirst);
    Fill(dialog, 2, kSecond);
    script.steps.push_back([](wxDialog* d) {
        // The controls show the members; a caption that is off keeps them live.
        EXPECT_FALSE(Control<wxCheckBox>(d, ID_CAPTION1_ENABLE_CHECKBOX)->GetValue());
        EXPECT_TRUE(Control<wxCheckBox>(d, ID_CAPTION2_ENABLE_CHECKBOX)->GetValue());
        EXPECT_EQ(Control<wxSpinCtrl>(d, ID_CAPTION1_ANGLE_SPIN)->GetValue(), -180);
        EXPECT_EQ(Control<wxSpinCtrl>(d, ID_CAPTION2_ANGLE_SPIN)->GetValue(), 359);
        EXPECT_EQ(Control<wxSpinCtrl>(d, ID_CAPTION2_LEFT_OFFSET_SPIN)->GetValue(), 200);
        EXPECT_EQ(Control<wxStaticText>(d, ID_CAPTION1_COLOR_SWATCH)->GetBackgroundColour(),
                  wxColour(10, 20, 30));
        // Checks every control of the disabled first caption; streaming the id names the failing
        // control.
        for (int id : {ID_CAPTION1_TEXTCTRL, ID_CAPTION1_FONTCTRL, ID_CAPTION1_COLOR_BUTTON,
                       ID_CAPTION1_CENTER_CHECKBOX, ID_CAPTION1_LEFT_OFFSET_SPIN,
                       ID_CAPTION1_TOP_OFFSET_SPIN, ID_CAPTION1_ANGLE_SPIN})
            EXPECT_TRUE(Enabled(d, id)) << id;
        Click(d, wxID_OK);
    });
    EXPECT_EQ(Run(dialog), wxID_OK);
    ExpectCaption(dialog, 1, kFirst);
    ExpectCaption(dialog, 2, kSecond);
}

TEST_F(CaptionsDialog, OkTakesWhatTheControlsHold)
{
    CCaptionsDlg dialog;
    Fill(dialog, 1, kFirst);
    Fill(dialog, 2, kSecond);
    script.steps.push_back([](wxDialog* d) {
        // Only caption 1 is edited, in every control but its colour. The expected row below
        // therefore keeps colour 10, 20, 30 from kFirst, and caption 2 stays kSecond.
        Tick(d, ID_CAPTION1_ENABLE_CHECKBOX, true);
        Type(d, ID_CAPTION1_TEXTCTRL, "two\nlines");
        Control<wxFontPickerCtrl>(d, ID_CAPTION1_FONTCTRL)->SetSelectedFont(wxFont(wxFontInfo(40)));
        Tick(d, ID_CAPTION1_CENTER_CHECKBOX, false);
        Spin(d, ID_CAPTION1_LEFT_OFFSET_SPIN, 12);
        Spin(d, ID_CAPTION1_TOP_OFFSET_SPIN, 34);
        Spin(d, ID_CAPTION1_ANGLE_SPIN, 90);
        Click(d, wxID_OK);
    });
    EXPECT_EQ(Run(dialog), wxID_OK);
    ExpectCaption(dialog, 1, {"two\nlines", wxColour(10, 20, 30), 40, true, 12, 34, false, 90});
    ExpectCaption(dialog, 2, kSecond);
}

// An offset or angle is taken as typed when it is a whole number within its
// field's range; any other text is refused by OK in words naming the field,
// and the dialog stays open with the text as typed.
TEST_F(CaptionsDialog, NumbersAreTakenAsTypedOrRefusedWithAWord)
{
    CCaptionsDlg dialog;
    Fill(dialog, 1, kFirst);
    Fill(dialog, 2, kSecond);
    // Each row types text into one field, names the single message OK must show, then types a
    // valid replacement before the next row. In row one, 45.5 is not whole, and 45 replaces it. In
    // row two, 250 is above the top offset's 200, and +150 replaces it and comes back as 150.
    const struct {
        int id;
        const char* typed;
        const char* said;
        const char* then;
    } refused[] = {
        {ID_CAPTION1_ANGLE_SPIN, "45.5", "Caption 1: Angle: \"45.5\" is not a whole number from -180 to 359.", "45"},
        {ID_CAPTION2_TOP_OFFSET_SPIN, "250",
         "Caption 2: Offset from top of page (mm): \"250\" is not a whole number from 0 to 200.", "+150"},
    };
    script.steps.push_back([&](wxDialog* d) {
        for (const auto& row : refused) {
            SCOPED_TRACE(row.typed);
            wxSpinCtrl* field = Control<wxSpinCtrl>(d, row.id);
            typedtext::Enter(field, row.typed);
            // Cleared before each click so the size check counts only the message from this OK.
            script.messages.clear();
            Click(d, wxID_OK);
            ASSERT_EQ(script.messages.size(), 1u);
            EXPECT_EQ(script.messages[0], row.said);
            EXPECT_TRUE(d->IsModal());
            // The refused text stays in the field instead of being replaced by the spin control's
            // last value.
            EXPECT_EQ(field->GetTextValue(), row.typed);
            typedtext::Enter(field, row.then);
        }
        Click(d, wxID_OK);
    });
    EXPECT_EQ(Run(dialog), wxID_OK);
    EXPECT_EQ(dialog.m_photoboothCaption1Angle, 45);
    EXPECT_EQ(dialog.m_photoboothCaption2TopOffset, 150);
    // An untouched field keeps its member, so caption 1's top offset stays 200.
    EXPECT_EQ(dialog.m_photoboothCaption1TopOffset, kFirst.top);
}

TEST_F(CaptionsDialog, EachColourButtonChangesOnlyItsOwnCaption)
{
    // Each row presses one colour button with a scripted answer and lists both captions' expected
    // colours. An invalid wxColour as the answer leaves both captions as filled.
    struct Row {
        int button;
        wxColour answer;
        wxColour first, second;
    } rows[] = {
        {ID_CAPTION1_COLOR_BUTTON, wxColour(1, 2, 3), wxColour(1, 2, 3), kSecond.colour},
        {ID_CAPTION2_COLOR_BUTTON, wxColour(4, 5, 6), kFirst.colour, wxColour(4, 5, 6)},
        // The colour dialog cancelled.
        {ID_CAPTION2_COLOR_BUTTON, wxColour(), kFirst.colour, kSecond.colour},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        CCaptionsDlg dialog;
        Fill(dialog, 1, kFirst);
        Fill(dialog, 2, kSecond);
        // Sets what the scripted colour dialog returns when this row's button is clicked.
        script.colourAnswer = row.answer;
        script.steps.push_back([&row](wxDialog* d) {
            Click(d, row.button);
            // The swatch shows the colour at once, before OK.
            EXPECT_EQ(Control<wxStaticText>(d, ID_CAPTION1_COLOR_SWATCH)->GetBackgroundColour(),
                      row.first);
            EXPECT_EQ(Control<wxStaticText>(d, ID_CAPTION2_COLOR_SWATCH)->GetForegroundColour(),
                      row.second);
            Click(d, wxID_CANCEL);
        });
        // Each dialog ends with Cancel, yet the members must hold the picked colour. The button
        // writes its member at once, and Cancel does not undo it.
        EXPECT_EQ(Run(dialog), wxID_CANCEL);
        EXPECT_EQ(dialog.m_photoboothCaption1Colour, row.first);
        EXPECT_EQ(dialog.m_photoboothCaption2Colour, row.second);
    }
    // Three rows with one button click each, so three colour dialogs are expected, the cancelled
    // one included.
    EXPECT_EQ(script.colourDialogs, 3);
}

TEST_F(CaptionsDialog, AFontThatIsNotSetShowsAndComesBackAsTheDefault24PointFont)
{
    CCaptionsDlg dialog;
    Fill(dialog, 1, kFirst);
    Fill(dialog, 2, kSecond);
    // With no valid font set, the picker must show the 24-point default and OK must store it.
    dialog.m_photoboothCaption2Font = wxNullFont;
    script.steps.push_back([](wxDialog* d) {
        EXPECT_EQ(Control<wxFontPickerCtrl>(d, ID_CAPTION2_FONTCTRL)->GetSelectedFont().GetPointSize(),
                  24);
        Click(d, wxID_OK);
    });
    EXPECT_EQ(Run(dialog), wxID_OK);
    ASSERT_TRUE(dialog.m_photoboothCaption2Font.IsOk());
    EXPECT_EQ(dialog.m_photoboothCaption2Font.GetPointSize(), 24);
}

// The font button names the font in the dialog's own type, one line high: a
// caption font as large as a print needs would show only part of one letter.
TEST_F(CaptionsDialog, FontButtonsStayOneLineHighForALargeFont)
{
    CCaptionsDlg dialog;
    Fill(dialog, 1, kFirst);
    Fill(dialog, 2, kSecond);
    dialog.m_photoboothCaption1Font = wxFont(wxFontInfo(96).Bold());
    dialog.m_photoboothCaption2Font = wxFont(wxFontInfo(200));
    script.steps.push_back([](wxDialog* d) {
        // The colour button's best height serves as one line of the dialog's type; a font button
        // may be at most twice that.
        const int line = Control<wxButton>(d, ID_CAPTION1_COLOR_BUTTON)->GetBestSize().y;
        for (int id : {ID_CAPTION1_FONTCTRL, ID_CAPTION2_FONTCTRL}) {
            wxControl* button = Control<wxFontPickerCtrl>(d, id)->GetPickerCtrl();
            // Drops any cached best size so the height is computed from the button's current label
            // and font.
            button->InvalidateBestSize();
            EXPECT_LE(button->GetBestSize().y, 2 * line) << id;
        }
        Click(d, wxID_OK);
    });
    EXPECT_EQ(Run(dialog), wxID_OK);
    // A 96-point font is kept as is, while 200 points is expected back as 100.
    EXPECT_EQ(dialog.m_photoboothCaption1Font.GetPointSize(), 96);
    EXPECT_EQ(dialog.m_photoboothCaption2Font.GetPointSize(), 100)
        << "OK stores no size that the picker does not offer";
}

}  // namespace
