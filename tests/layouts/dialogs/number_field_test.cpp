// The number fields of the booth's settings dialogs: what a field takes, the
// words it refuses the rest with, and a spin control that keeps what is typed
// into it as typed until it is taken or refused.
#include "app/int_field_validator.h"

#include "common/typed_text.h"
#include "photobooth_settings/dialogs/modal_script.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace {

// Texts as a user types them into a field of 0 to 100: each is taken as the
// number it is, or refused in words that name the field, the text and what
// the field takes.
struct TypedRow {
    const char* typed;
    bool taken;
    int value;  // when taken
};
const TypedRow kTyped[] = {
    {"3.7", false, 0}, {"1e3", false, 0}, {"abc", false, 0}, {"12abc", false, 0}, {"", false, 0},
    {"   ", false, 0}, {"150", false, 0}, {"-3", false, 0}, {"99999999999999999999", false, 0},
    {"42", true, 42},  {" 7 ", true, 7},  {"+7", true, 7},   {"007", true, 7},    {"0", true, 0},
    {"100", true, 100},
};
const SettingRange kPercent{0, 100};

TEST(NumberField, TakesAWholeNumberWithinItsRangeAsTyped)
{
    for (const TypedRow& row : kTyped) {
        int value = -1;
        EXPECT_EQ(ReadFieldNumber(row.typed, kPercent, &value), row.taken) << '"' << row.typed << '"';
        EXPECT_EQ(value, row.taken ? row.value : -1) << '"' << row.typed << '"';
    }
}

TEST(NumberField, RefusesInWordsThatNameTheFieldTheTextAndTheRange)
{
    EXPECT_EQ(FieldNumberRefusal("Image preview time (0=disabled)", "3.7", kPercent),
              "Image preview time (0=disabled): \"3.7\" is not a whole number from 0 to 100.");
    EXPECT_EQ(FieldNumberRefusal("Caption 1: Angle", "400", SettingRange{-180, 359}),
              "Caption 1: Angle: \"400\" is not a whole number from -180 to 359.");
    EXPECT_EQ(FieldNumberRefusal("Rows", " ", SettingRange{1, 20}),
              "Rows is empty: it takes a whole number from 1 to 20.");
    EXPECT_EQ(FieldNumberRefusal("Rows", "2.5", SettingRange{1, 20}, "turn off \"Custom layout\""),
              "Rows: \"2.5\" is not a whole number from 1 to 20 (turn off \"Custom layout\" to change it).");
    EXPECT_EQ(FieldNumberRefusal("Rows", "", SettingRange{1, 20}, "turn off \"Custom layout\""),
              "Rows is empty: it takes a whole number from 1 to 20 (turn off \"Custom layout\" to change it).");
}

class NumberFieldWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "number fields");
        spin = new wxSpinCtrl(frame, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 100, 0);
        BindNumberField(spin, &spinValue, "Image preview time (0=disabled)");
        text = new wxTextCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                              IntFieldValidator(&textValue, kPercent, "Margins: Top"));
        frame->TransferDataToWindow();
        frame->Show();
    }
    void TearDown() override { frame->Destroy(); }

    wxFrame* frame = nullptr;
    wxSpinCtrl* spin = nullptr;
    wxTextCtrl* text = nullptr;
    int spinValue = 5;
    int textValue = 5;
    ModalScript script;
};

// A spin control and a text field alike: a refused text stays in the field as
// typed, even after the field was left, the value stays as it was, and
// refusing it says why in a box over the field's window; a taken one is the
// number typed.
TEST_F(NumberFieldWindow, ATypedTextIsTakenAsTypedOrRefusedWithAWord)
{
    for (wxWindow* field : {static_cast<wxWindow*>(spin), static_cast<wxWindow*>(text)}) {
        int& value = field == spin ? spinValue : textValue;
        const wxString label = field == spin ? "Image preview time (0=disabled)" : "Margins: Top";
        for (const TypedRow& row : kTyped) {
            SCOPED_TRACE(wxString::Format("%s \"%s\"", label, row.typed).utf8_string());
            value = 5;
            field->GetValidator()->TransferToWindow();
            script.messages.clear();
            typedtext::Enter(field, row.typed);
            EXPECT_EQ(typedtext::Shown(field), row.taken && field == spin ? wxString::Format("%d", row.value)
                                                                          : wxString(row.typed));
            EXPECT_EQ(ValidateNumberFields(frame), row.taken);
            ASSERT_TRUE(field->GetValidator()->TransferFromWindow());
            EXPECT_EQ(value, row.taken ? row.value : 5);
            if (row.taken) {
                EXPECT_TRUE(script.messages.empty());
                continue;
            }
            ASSERT_EQ(script.messages.size(), 1u);
            EXPECT_EQ(script.messages[0], FieldNumberRefusal(label, row.typed, kPercent));
            EXPECT_EQ(script.parents[0], frame);
            EXPECT_EQ(typedtext::Shown(field), wxString(row.typed)) << "kept as typed after the box";
        }
    }
}

// What the value becomes is the spin control's business again once it is
// given one: its arrows step from the value it holds, and a value shown
// replaces a refused text.
TEST_F(NumberFieldWindow, ArrowsAndShownValuesReplaceARefusedText)
{
    spinValue = 40;
    spin->GetValidator()->TransferToWindow();
    typedtext::Enter(spin, "3.7");
    ASSERT_EQ(spin->GetTextValue(), "3.7");
    using Spin = void (*)(void*, int, double);
    const auto step = reinterpret_cast<Spin>(dlsym(RTLD_DEFAULT, "gtk_spin_button_spin"));
    ASSERT_NE(step, nullptr);
    step(spin->GetHandle(), 0 /* one step forward */, 1);
    EXPECT_EQ(spin->GetTextValue(), "41");
    EXPECT_TRUE(ValidateNumberFields(frame));

    typedtext::Enter(spin, "abc");
    ASSERT_EQ(spin->GetTextValue(), "abc");
    spinValue = 40;
    spin->GetValidator()->TransferToWindow();
    EXPECT_EQ(spin->GetTextValue(), "40");
    typedtext::Enter(spin, "1e3");
    spinValue = 41;
    spin->GetValidator()->TransferToWindow();
    EXPECT_EQ(spin->GetTextValue(), "41") << "the value it held, shown again";

    // The toolkit's library reads a spin control's value through its text
    // alone, with nothing shown after it: a refused text read so is no text
    // to keep over the value shown next, or the next step of its arrows.
    typedtext::Enter(spin, "abc");
    spin->GetValue();
    spinValue = 40;
    spin->GetValidator()->TransferToWindow();
    EXPECT_EQ(spin->GetTextValue(), "40") << "a value shown at once";
    typedtext::Enter(spin, "abc");
    spin->GetValue();
    wxTheApp->ProcessPendingEvents();
    step(spin->GetHandle(), 0 /* one step forward */, 1);
    EXPECT_EQ(spin->GetTextValue(), "41") << "an arrow's step later on";
}

// A greyed field cannot take the focus: its refusal says how to reach it,
// naming the controls that grey it, by the labels they show, that are not yet
// set as the field needs; an enabled field's refusal says nothing of them.
TEST_F(NumberFieldWindow, AGreyedFieldsRefusalSaysHowToReachIt)
{
    auto* highlights = new wxCheckBox(frame, wxID_ANY, "Display flashing &highlights");
    auto* shadows = new wxCheckBox(frame, wxID_ANY, "Display flashing shadows");
    auto* custom = new wxCheckBox(frame, wxID_ANY, "Custom layout");
    auto* frames = new wxRadioButton(frame, wxID_ANY, "Number of frames:", wxDefaultPosition, wxDefaultSize,
                                     wxRB_GROUP);
    auto* endTime = new wxRadioButton(frame, wxID_ANY, "Set end date and time");
    auto* output = new wxChoice(frame, wxID_ANY);
    output->Append("Print only");
    output->Append("None");
    auto* greyed = new wxSpinCtrl(frame, wxID_ANY, "0", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 100,
                                  0);
    int greyedValue = 5;
    BindNumberField(greyed, &greyedValue, "Threshold (0 to 100)",
                    {TurnedOn(highlights), TurnedOn(shadows), TurnedOff(custom), Chosen(frames),
                     OtherEntryThan(output, 1, "Output")});
    greyed->GetValidator()->TransferToWindow();
    spin->Enable(false);  // greyed by nothing the field names
    text->GetValidator()->TransferToWindow();

    const char* const said = "Threshold (0 to 100): \"3.7\" is not a whole number from 0 to 100";
    const struct {
        const char* what;
        bool highlights, shadows, custom, frames;
        int output;
        bool enabled;
        wxString expected;
    } rows[] = {
        {"enabled", false, false, true, false, 1, true, wxString(said) + "."},
        {"one check box to turn on", true, false, false, true, 0, false,
         wxString(said) + " (turn on \"Display flashing shadows\" to change it)."},
        {"two in a row share their verb", false, false, false, true, 0, false,
         wxString(said) + " (turn on \"Display flashing highlights\" and \"Display flashing shadows\" to change it)."},
        {"a check box to turn off", true, true, true, true, 0, false,
         wxString(said) + " (turn off \"Custom layout\" to change it)."},
        {"a radio button and a choice", true, true, false, false, 1, false,
         wxString(said) + " (choose \"Number of frames\" and choose an entry other than \"None\" in \"Output\" to change it)."},
        {"a choice showing nothing", true, true, false, true, wxNOT_FOUND, false,
         wxString(said) + " (choose an entry other than \"None\" in \"Output\" to change it)."},
        {"every one", false, false, true, false, 1, false,
         wxString(said) + " (turn on \"Display flashing highlights\" and \"Display flashing shadows\" and turn off "
                          "\"Custom layout\" and choose \"Number of frames\" and choose an entry other than \"None\" in "
                          "\"Output\" to change it)."},
        {"greyed by something else", true, true, false, true, 0, false, wxString(said) + "."},
    };
    typedtext::Enter(greyed, "3.7");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        highlights->SetValue(row.highlights);
        shadows->SetValue(row.shadows);
        custom->SetValue(row.custom);
        (row.frames ? frames : endTime)->SetValue(true);
        output->SetSelection(row.output);
        greyed->Enable(row.enabled);
        script.messages.clear();
        EXPECT_FALSE(ValidateNumberFields(frame));
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_EQ(script.messages[0], row.expected);
        EXPECT_EQ(typedtext::Shown(greyed), "3.7");
    }

    // A field greyed by nothing it names says nothing more.
    greyed->Enable(true);
    typedtext::Enter(greyed, "7");
    typedtext::Enter(spin, "");
    script.messages.clear();
    EXPECT_FALSE(ValidateNumberFields(frame));
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(script.messages[0], "Image preview time (0=disabled) is empty: it takes a whole number from 0 to 100.");
}

}  // namespace
