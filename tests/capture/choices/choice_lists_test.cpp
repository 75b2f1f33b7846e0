// Filling and selecting camera setting choices on a real wxChoice.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/frame.h>

#include "capture/values/choice_lists.h"
#include "capture/values/value_tables.h"

namespace {

// Each test fills one real wxChoice and counts the wxEVT_CHOICE events it sends. TearDown requires
// that count to be zero.
class ChoiceListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame_ = new wxFrame(nullptr, wxID_ANY, "choices");
        choice_ = new wxChoice(frame_, wxID_ANY);
        choice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ++selectionEvents_; });
    }
    void TearDown() override
    {
        // Filling and selecting from code must never look like a user's choice.
        wxTheApp->ProcessPendingEvents();
        // Events queued by filling or selecting are delivered just above, so they would be counted
        // before this check.
        EXPECT_EQ(selectionEvents_, 0);
        frame_->Destroy();
        wxTheApp->ProcessPendingEvents();
    }

    // Reads the item data of every entry through ChoiceItemValue, in list order. Tests compare
    // against it to check both order and values.
    std::vector<int32_t> Values() const
    {
        std::vector<int32_t> v;
        for (unsigned int i = 0; i < choice_->GetCount(); ++i)
            v.push_back(ChoiceItemValue(choice_, i));
        return v;
    }
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> v;
        // Labels are converted to UTF-8 so they compare directly with the narrow literals in the
        // tests.
        for (unsigned int i = 0; i < choice_->GetCount(); ++i)
            v.push_back(std::string(choice_->GetString(i).utf8_str()));
        return v;
    }
    // Builds a property description with the given values in order. numElements starts at zero
    // from the value-initialisation and counts each value as it is appended.
    static tagEdsPropertyDesc Desc(std::initializer_list<int32_t> values)
    {
        tagEdsPropertyDesc d{};
        for (int32_t v : values)
            d.propDesc[d.numElements++] = v;
        return d;
    }

    wxFrame* frame_ = nullptr;
    wxChoice* choice_ = nullptr;
    int selectionEvents_ = 0;
};

TEST_F(ChoiceListTest, WholeTableKeepsOrderAndDuplicates)
{
    // The metering table holds two centre-weighted codes, 0x0 and 0x5. A whole-table fill keeps
    // the table's order and both entries.
    PopulateComboBox(choice_, Eos30D_Metering_Mode, RowCount(Eos30D_Metering_Mode));
    EXPECT_EQ(Values(), (std::vector<int32_t>{0x3, 0x4, 0x0, 0x5, 0x1}));
    EXPECT_EQ(Labels()[2], "Center-weighted");
    EXPECT_EQ(Labels()[3], "Center-weighted");

    // A refill replaces the earlier entries, and a fresh fill leaves nothing selected.
    PopulateComboBox(choice_, Eos30D_Tv, RowCount(Eos30D_Tv));
    EXPECT_EQ(choice_->GetCount(), 96u);
    EXPECT_EQ(choice_->GetSelection(), wxNOT_FOUND);
}

TEST_F(ChoiceListTest, OneValue)
{
    struct Case {
        const ValuePairs* table;
        int count;
        unsigned long value;
        std::vector<std::string> labels;
    };
    // A table value gives one entry. A value the table lacks, such as ISO 0x83, gives an empty
    // list. A count of zero gives an empty list even for value 0x0.
    const Case cases[] = {
        {Eos30D_Tv, RowCount(Eos30D_Tv), 0xffff, {"Auto"}},
        {Eos30D_Av, RowCount(Eos30D_Av), 0x38, {"8.0"}},
        {Eos40D_ISO, RowCount(Eos40D_ISO), 0x88, {"H1"}},
        {Eos40D_ISO, RowCount(Eos40D_ISO), 0x83, {}},
        {Eos30D_Tv, 0, 0x0, {}},
    };
    for (const Case& c : cases) {
        // The list is filled first, so each case shows that the one-value fill replaces a
        // non-empty list rather than adding to it.
        PopulateComboBox(choice_, Eos30D_Metering_Mode, RowCount(Eos30D_Metering_Mode));
        PopulateComboBox(choice_, c.table, c.count, c.value);
        EXPECT_EQ(Labels(), c.labels) << "value " << c.value;
        if (!c.labels.empty()) {
            EXPECT_EQ(ChoiceItemValue(choice_, 0), static_cast<int32_t>(c.value));
        }
    }
}

TEST_F(ChoiceListTest, ValuesAreComparedAsThirtyTwoBits)
{
    static const ValuePairs table[] = {{-1, "minus one"}, {0x10020304, "big"}};
    // 0xffffffffUL becomes -1 as a 32-bit value, so it matches the -1 row and not the large one.
    PopulateComboBox(choice_, table, RowCount(table), 0xffffffffUL);
    EXPECT_EQ(Labels(), std::vector<std::string>{"minus one"});
    EXPECT_EQ(ChoiceItemValue(choice_, 0), -1);

    PopulateComboBox(choice_, table, RowCount(table));
    // Selecting by value compares the whole 32-bit value, so -1 and 0x10020304 each find their own
    // row.
    EXPECT_TRUE(SetCurSelUsingItemData(choice_, -1));
    EXPECT_EQ(choice_->GetSelection(), 0);
    EXPECT_TRUE(SetCurSelUsingItemData(choice_, 0x10020304));
    EXPECT_EQ(choice_->GetSelection(), 1);
}

TEST_F(ChoiceListTest, OfferedValuesInTheCamerasOrderUnknownOnesDropped)
{
    // 0x11 is no shutter speed of the table.
    PopulateComboBox(choice_, Eos30D_Tv, RowCount(Eos30D_Tv), Desc({0x70, 0x11, 0x10, 0x4}));
    // The entries follow the camera's order (0x70, 0x10, 0x4), not the table's, and the unknown
    // 0x11 leaves no gap.
    EXPECT_EQ(Values(), (std::vector<int32_t>{0x70, 0x10, 0x4}));
    EXPECT_EQ(Labels(), (std::vector<std::string>{"1/125", "30\"", "bulb"}));

    // Both centre-weighted codes offered: the label shows once for each.
    PopulateComboBox(choice_, Eos30D_Metering_Mode, RowCount(Eos30D_Metering_Mode),
                     Desc({0x0, 0x5}));
    EXPECT_EQ(Values(), (std::vector<int32_t>{0x0, 0x5}));
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Center-weighted", "Center-weighted"}));
}

TEST_F(ChoiceListTest, IdenticalOfferLeavesListAndSelectionAlone)
{
    const tagEdsPropertyDesc offer = Desc({0x48, 0x50, 0x58});
    PopulateComboBox(choice_, Eos30D_Av, RowCount(Eos30D_Av), offer);
    choice_->SetSelection(1);
    // Renaming an entry marks the list, so a rebuild, which would bring back the table's label,
    // can be detected.
    choice_->SetString(1, "marker"); // a rebuild would bring back the table's label

    PopulateComboBox(choice_, Eos30D_Av, RowCount(Eos30D_Av), offer);
    // The same offer again keeps the list as it is: the selection and the marker both survive.
    EXPECT_EQ(choice_->GetSelection(), 1);
    EXPECT_EQ(choice_->GetString(1), "marker");
}

TEST_F(ChoiceListTest, ChangedOfferRebuildsTheList)
{
    struct Case {
        const char* what;
        tagEdsPropertyDesc next;
        std::vector<int32_t> values;
    };
    // Each next offer differs from the first three-value offer in one way: order alone, one value,
    // one more, one fewer, or none. Every one of them rebuilds the list.
    const Case cases[] = {
        {"same values, other order", Desc({0x58, 0x50, 0x48}), {0x58, 0x50, 0x48}},
        {"same count, one value other", Desc({0x48, 0x50, 0x60}), {0x48, 0x50, 0x60}},
        {"one value more", Desc({0x48, 0x50, 0x58, 0x60}), {0x48, 0x50, 0x58, 0x60}},
        {"one value fewer", Desc({0x48, 0x50}), {0x48, 0x50}},
        {"nothing offered", Desc({}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PopulateComboBox(choice_, Eos30D_Av, RowCount(Eos30D_Av), Desc({0x48, 0x50, 0x58}));
        choice_->SetSelection(1);
        PopulateComboBox(choice_, Eos30D_Av, RowCount(Eos30D_Av), c.next);
        EXPECT_EQ(Values(), c.values);
        // A rebuild leaves nothing selected, even when the selected value is still offered.
        EXPECT_EQ(choice_->GetSelection(), wxNOT_FOUND);
    }
}

// The list holds fewer entries than offered when the camera offers a value the
// table lacks, so such an offer rebuilds the list every time.
TEST_F(ChoiceListTest, OfferWithUnknownValueIsNeverTakenAsIdentical)
{
    const tagEdsPropertyDesc offer = Desc({0x48, 0x11});
    PopulateComboBox(choice_, Eos30D_Tv, RowCount(Eos30D_Tv), offer);
    choice_->SetSelection(0);
    PopulateComboBox(choice_, Eos30D_Tv, RowCount(Eos30D_Tv), offer);
    // Two values are offered but only 0x48 is listed. The counts differ, so the second fill
    // rebuilds the list and drops the selection.
    EXPECT_EQ(Values(), std::vector<int32_t>{0x48});
    EXPECT_EQ(choice_->GetSelection(), wxNOT_FOUND);
}

TEST_F(ChoiceListTest, ElementCountFromTheCameraIsClamped)
{
    // A 200-row table gives every value from 0 to 127 a label, and all 128 description slots are
    // filled. The entry count therefore shows only the clamping of numElements.
    std::vector<ValuePairs> table;
    for (int v = 0; v < 200; ++v)
        table.push_back({v, wxString::Format("%d", v)});
    tagEdsPropertyDesc desc{};
    for (int i = 0; i < 128; ++i)
        desc.propDesc[i] = i;

    struct Case {
        EdsInt32 numElements;
        unsigned int entries;
    };
    // Counts above 128 are clamped to 128. Zero and negative counts, down to INT32_MIN, give an
    // empty list.
    const Case cases[] = {{1000, 128}, {129, 128}, {128, 128}, {-5, 0}, {INT32_MIN, 0}};
    for (const Case& c : cases) {
        // The list is filled first, so the negative cases show it being cleared, not left as it
        // was.
        PopulateComboBox(choice_, Eos30D_Metering_Mode, RowCount(Eos30D_Metering_Mode));
        desc.numElements = c.numElements;
        PopulateComboBox(choice_, table.data(), static_cast<int>(table.size()), desc);
        EXPECT_EQ(choice_->GetCount(), c.entries) << "count " << c.numElements;
    }
}

TEST_F(ChoiceListTest, SelectByValue)
{
    PopulateComboBox(choice_, Eos30D_Tv, RowCount(Eos30D_Tv));
    EXPECT_TRUE(SetCurSelUsingItemData(choice_, 0x10));
    // The Tv table lists 0x10 twice. Selecting by value takes the first match, at index 2. 0xffff
    // is the last of the 96 entries, at index 95.
    EXPECT_EQ(choice_->GetSelection(), 2); // the first of the two 0x10 entries
    EXPECT_TRUE(SetCurSelUsingItemData(choice_, 0xffff));
    EXPECT_EQ(choice_->GetSelection(), 95);

    EXPECT_FALSE(SetCurSelUsingItemData(choice_, 0x11));
    // A value not in the list returns false and keeps the earlier selection.
    EXPECT_EQ(choice_->GetSelection(), 95);

    int32_t value = 0;
    ASSERT_TRUE(SelectedItemValue(choice_, value));
    EXPECT_EQ(value, 0xffff);

    choice_->Clear();
    EXPECT_FALSE(SetCurSelUsingItemData(choice_, 0x10));
    EXPECT_EQ(choice_->GetSelection(), wxNOT_FOUND);
    // On an empty list, selecting by value fails and no selected value can be read.
    EXPECT_FALSE(SelectedItemValue(choice_, value));
}

} // namespace
