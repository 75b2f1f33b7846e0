// Filling an action choice from the table and reading the chosen code back.
#include <gtest/gtest.h>

#include "touchscreen/touchscreen_settings.h"

#include <wx/choice.h>
#include <wx/frame.h>


namespace {

// Each test gets a fresh frame holding an empty choice. The choice is a child of the frame, so
// destroying the frame in TearDown destroys the choice as well.
class TouchChoice : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "touch choice");
        m_choice = new wxChoice(m_frame, wxID_ANY);
    }
    void TearDown() override { m_frame->Destroy(); }

    // Selects the item and returns the code that SelectedTouchAction maps it to. The result
    // depends on the item-to-code mapping that PopulateComboBox stored.
    int CodeAt(unsigned int item) const
    {
        m_choice->SetSelection(static_cast<int>(item));
        return SelectedTouchAction(m_choice);
    }

    wxFrame* m_frame = nullptr;
    wxChoice* m_choice = nullptr;
};

TEST_F(TouchChoice, HoldsEveryRowInTableOrderWithItsCode)
{
    PopulateComboBox(m_choice, TouchscreenSettings, TouchscreenSettingsTable::kCount);
    ASSERT_EQ(m_choice->GetCount(), 24u);
    // Filling the choice leaves no item selected, and SelectedTouchAction reads that as code 0.
    EXPECT_EQ(m_choice->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(SelectedTouchAction(m_choice), 0);
    struct Item {
        unsigned int item;
        const char* label;
        int code;
    };
    const Item items[] = {
        {0, "No action", 0},
        {2, "Color photobooth start", 3},
        {13, "Reprint photos", 21},
        {22, "Select profile 7", 19},
    };
    for (const Item& i : items) {
        EXPECT_EQ(m_choice->GetString(i.item), wxString(i.label)) << "item " << i.item;
        EXPECT_EQ(CodeAt(i.item), i.code) << "item " << i.item;
    }
    // Every item must read back the code of the table row at the same position.
    for (unsigned int item = 0; item < 24; ++item)
        EXPECT_EQ(CodeAt(item), TouchscreenSettings[int(item)].m_value) << "item " << item;
}

TEST_F(TouchChoice, RefillReplacesTheItems)
{
    m_choice->Append("left over");
    // Each fill first clears the previous items, including one appended by hand. The count
    // therefore reflects only the last call, and a count of 0 leaves the choice empty.
    PopulateComboBox(m_choice, TouchscreenSettings, TouchscreenSettingsTable::kCount);
    PopulateComboBox(m_choice, TouchscreenSettings, 3);
    ASSERT_EQ(m_choice->GetCount(), 3u);
    EXPECT_EQ(m_choice->GetString(0), wxString("No action"));
    EXPECT_EQ(CodeAt(2), 3);
    PopulateComboBox(m_choice, TouchscreenSettings, 0);
    EXPECT_EQ(m_choice->GetCount(), 0u);
}

}  // namespace
