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
    CalvexaSettings window;
    SetPrintPreviewDefaults();
    ConfirmPrintingStatics::SetDefaults();

    // A fresh main window is a fresh record, fonts aside.
    PhotoboothSettings fresh = PhotoboothSettingsOf(window);
    PhotoboothSettings expected;
    expected.m_photoboothMsgFont = fresh.m_photoboothMsgFont;
    expected.m_photoboothCaption1Font = fresh.m_photoboothCaption1Font;
    expected.m_photoboothCaption2Font = fresh.m_photoboothCaption2Font;
    EXPECT_EQ(Differences(fresh, expected), "");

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
    EXPECT_EQ(window.m_greenScreenGreenThreshold, 70);
    SetPrintPreviewDefaults();
    ConfirmPrintingStatics::SetDefaults();
}

}  // namespace
