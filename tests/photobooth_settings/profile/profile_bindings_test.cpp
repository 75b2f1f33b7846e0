// The element table and the main window's live values.
#include <gtest/gtest.h>

#include "profile_test_util.h"

#include "app/settings.h"
#include "photobooth/confirm_printing_statics.h"
#include "photobooth/photobooth_globals.h"
#include "photobooth_settings/profile_bindings.h"

#include <cstring>
#include <set>
#include <string>

namespace {

// A set keeps each element name once, so a repeated name in the table lowers the count; the spot
// checks pin the first row, the confirm-printing row at 14 just before the print-preview rows that
// run from 15 to 21, and the custom layout as row 56.
TEST(ProfileBindings, FiftySevenDistinctElements)
{
    const PhotoboothBinding* rows = PhotoboothBindings();
    std::set<std::string> names;
    for (int i = 0; i < kPhotoboothBindingCount; ++i)
        names.insert(rows[i].element);
    EXPECT_EQ(names.size(), 57u);
    EXPECT_STREQ(rows[0].element, "numberOfPhotoboothImages");
    EXPECT_STREQ(rows[14].element, "photoboothConfirmPrinting");
    EXPECT_STREQ(rows[15].element, "photoboothPrintPreviewX");
    EXPECT_STREQ(rows[21].element, "photoboothPrintPreviewTimeoutPrint");
    EXPECT_STREQ(rows[56].element, "photoboothCustomLayout");
}

TEST(ProfileBindings, MainWindowValuesAndRunTimeGlobalsTravelBothWays)
{
    // The print-preview globals and ConfirmPrintingStatics are shared by the whole process, so
    // they are reset here and again at the end; otherwise the values applied below would still be
    // there for later tests.
    CalvexaSettings window;
    SetPrintPreviewDefaults();
    ConfirmPrintingStatics::SetDefaults();

    // A fresh main window is a fresh record, fonts aside.
    PhotoboothSettings fresh = PhotoboothSettingsOf(window);
    // A default record is compared with the one read from a new window, with its fonts taken from
    // the window, so Differences judges every other field.
    PhotoboothSettings expected;
    expected.m_photoboothMsgFont = fresh.m_photoboothMsgFont;
    expected.m_photoboothCaption1Font = fresh.m_photoboothCaption1Font;
    expected.m_photoboothCaption2Font = fresh.m_photoboothCaption2Font;
    EXPECT_EQ(Differences(fresh, expected), "");

    // Applying Distinct() writes window members, the print-preview globals and the
    // ConfirmPrintingStatics timeout; reading the window back must give Distinct() again, so each
    // binding works in both directions.
    ApplyPhotoboothSettings(Distinct(), window);
    EXPECT_EQ(window.m_photoboothInterval, 11);
    EXPECT_TRUE(window.m_greenScreenEnable);
    EXPECT_EQ(window.m_photoboothTouchscreenButtons[0].m_action, 23);
    EXPECT_EQ(gs_photoboothPrintPreviewW, 640);
    EXPECT_EQ(gs_photoboothPrintPreviewRotate, 270);
    EXPECT_EQ(ConfirmPrintingStatics::ms_photoboothPrintPreviewTimeout, 45);
    EXPECT_EQ(Differences(PhotoboothSettingsOf(window), Distinct()), "");

    // Settings outside the record stay.
    EXPECT_FALSE(window.m_blueScreen);
    // m_blueScreen and m_greenScreenGreenThreshold have no binding, so applying leaves them as the
    // new window had them.
    EXPECT_EQ(window.m_greenScreenGreenThreshold, 70);
    SetPrintPreviewDefaults();
    ConfirmPrintingStatics::SetDefaults();
}

}  // namespace

namespace {

TEST(PhotoboothCaptionRecord, ViewsThePairsOfMembers)
{
    // The offsets and angles checked are the values Distinct() gives the members of caption 1 and
    // caption 2.
    PhotoboothSettings s = Distinct();
    const PhotoboothCaption one = GetPhotoboothCaption(s, 1);
    const PhotoboothCaption two = GetPhotoboothCaption(s, 2);
    EXPECT_EQ(one.m_text, s.m_photoboothCaption1Text);
    EXPECT_EQ(one.m_colour, s.m_photoboothCaption1Colour);
    EXPECT_EQ(one.m_leftOffset, 12);
    EXPECT_EQ(one.m_topOffset, 56);
    EXPECT_EQ(one.m_angle, -90);
    EXPECT_EQ(two.m_leftOffset, 34);
    EXPECT_EQ(two.m_topOffset, 78);
    EXPECT_EQ(two.m_angle, 45);

    // Swapping the two records swaps exactly the caption members.
    SetPhotoboothCaption(s, 1, two);
    SetPhotoboothCaption(s, 2, one);
    PhotoboothSettings expected = Distinct();
    std::swap(expected.m_photoboothCaption1Text, expected.m_photoboothCaption2Text);
    std::swap(expected.m_photoboothCaption1Colour, expected.m_photoboothCaption2Colour);
    std::swap(expected.m_photoboothCaption1Font, expected.m_photoboothCaption2Font);
    std::swap(expected.m_photoboothCaption1LeftOffset, expected.m_photoboothCaption2LeftOffset);
    std::swap(expected.m_photoboothCaption1TopOffset, expected.m_photoboothCaption2TopOffset);
    std::swap(expected.m_photoboothCaption1Angle, expected.m_photoboothCaption2Angle);
    expected.m_photoboothCaption2Enable = expected.m_photoboothCaption1Enable;  // both set
    expected.m_photoboothCaption2Center = expected.m_photoboothCaption1Center;
    EXPECT_EQ(Differences(s, expected), "");
    // The swap must really change the record, so the equality above cannot pass merely because
    // nothing moved.
    EXPECT_NE(Differences(s, Distinct()), "");
}

}  // namespace
