// The number fields of the booth's settings dialogs: what a field takes, the
// words it refuses the rest with, and a spin control that keeps what is typed
// into it as typed until it is taken or refused.
#include "app/int_field_validator.h"

#include "common/typed_text.h"
#include "photobooth_settings/dialogs/modal_script.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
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

}  // namespace
