// The green-screen settings dialog: what every change sends to the
// full-screen window, the mode labels, and what the opener keeps on OK and
// puts back on Cancel.
#include "modal_script.h"
#include "photobooth/greenscreen_params.h"
#include "photobooth/greenscreen_settings_event.h"
#include "photobooth_settings/greenscreen_settings_dlg.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/slider.h>
#include <wx/stattext.h>

namespace {

// Stands in for the full-screen window: applies each event to the main
// window's parameters as its handler does, and keeps the integers.
class Receiver : public wxFrame {
public:
    // Records each event's integer, then splits it into the five parameters: bits 0-7 are the blue
    // level, 8-15 the threshold, 16-23 the red level, bit 24 enable and bit 25 blue screen. For
    // example, 0x01E646B3 gives blue 179, threshold 70, red 230 and enable on.
    explicit Receiver(GreenscreenParams& params) : wxFrame(nullptr, wxID_ANY, "full screen"), m_params(params)
    {
        Bind(WM_GS_SETTINGS, [this](wxCommandEvent& event) {
            const int packed = event.GetInt();
            received.push_back(packed);
            m_params.m_greenScreenBluePercentage = packed & 0xFF;
            m_params.m_greenScreenGreenThreshold = (packed >> 8) & 0xFF;
            m_params.m_greenScreenRedPercentage = (packed >> 16) & 0xFF;
            m_params.m_blueScreen = (packed >> 25) & 1;
            m_params.m_greenScreenEnable = (packed >> 24) & 1;
        });
    }
    // Holds every packed integer received, in arrival order; the tests clear it between dialogs.
    std::vector<int> received;

private:
    GreenscreenParams& m_params;
};

// Splits a packed integer into its four bytes, lowest first, so expectations read blue, threshold,
// red, then flags. The flags byte is 1 for enabled, 2 for blue screen and 3 for both.
std::vector<int> Bytes(int packed)
{
    return {packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF, (packed >> 24) & 0xFF};
}

// Moves a slider as keys, track clicks or dragging do: the position changes,
// then the scroll event of that kind arrives.
void Scroll(wxWindow* dialog, int id, int position, wxEventType kind)
{
    wxSlider* slider = Control<wxSlider>(dialog, id);
    // A missing slider is skipped, which leaves the test's own checks to fail.
    if (!slider)
        return;
    slider->SetValue(position);
    // The event carries the slider's value after SetValue rather than the requested position, as a
    // real move would.
    wxScrollEvent event(kind, id, slider->GetValue(), wxHORIZONTAL);
    event.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(event);
}

wxString Label(wxWindow* dialog, wxStaticText* text)
{
    (void)dialog;
    // A missing text gives an empty label, so the comparison fails instead of dereferencing null.
    return text ? text->GetLabel() : wxString();
}

class GreenscreenDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These starting values pack to bytes 179, 70, 230 and flags 1, which is the first event
        // each dialog sends.
        params.m_greenScreenGreenThreshold = 70;
        params.m_greenScreenRedPercentage = 230;
        params.m_greenScreenBluePercentage = 179;
        params.m_greenScreenEnable = true;
        params.m_blueScreen = false;
        params.m_photoboothSaveGreenscreenedImage = false;
        // The frame is created with new and removed by Destroy in TearDown.
        receiver = new Receiver(params);
    }
    // Pending events are processed after Destroy, before the next test starts.
    void TearDown() override { receiver->Destroy(); wxTheApp->ProcessPendingEvents(); }

    // Handles events still queued after the dialog returns, so the checks see every event it sent.
    void Settle() { wxTheApp->ProcessPendingEvents(); }

    GreenscreenParams params;
    Receiver* receiver = nullptr;
    ModalScript script;
};

TEST_F(GreenscreenDialog, OpeningSendsTheValuesItWasGivenOnce)
{
    script.steps.push_back([](wxDialog* d) { Click(d, wxID_OK); });
    EXPECT_EQ(ShowGreenscreenSettings(receiver, params, ""), wxID_OK);
    Settle();
    ASSERT_EQ(receiver->received.size(), 1u);
    EXPECT_EQ(Bytes(receiver->received[0]), (std::vector<int>{179, 70, 230, 1}));
}

TEST_F(GreenscreenDialog, LevelsAbove255TravelAs255)
{
    // Tries two positions past 255 and 255 itself, each in its own dialog. The last event must
    // carry 255 in all three levels and flags 3: enable from SetUp plus the ticked blue screen.
    for (int position : {262, 256, 255}) {
        SCOPED_TRACE(position);
        receiver->received.clear();
        script.steps.push_back([position](wxDialog* d) {
            auto* dialog = static_cast<CGreenscreenSettingsDlg*>(d);
            Scroll(d, ID_GREEN_THRESHOLD_SLIDER, position, wxEVT_SCROLL_THUMBTRACK);
            Scroll(d, ID_RED_LEVEL_SLIDER, position, wxEVT_SCROLL_THUMBTRACK);
            Scroll(d, ID_BLUE_LEVEL_SLIDER, position, wxEVT_SCROLL_THUMBTRACK);
            Tick(d, ID_BLUE_SCREEN_CHECKBOX, true);
            EXPECT_EQ(Label(d, dialog->m_greenThresholdText), "255");
            EXPECT_EQ(Label(d, dialog->m_redLevelText), "255");
            EXPECT_EQ(Label(d, dialog->m_blueLevelText), "255");
            Click(d, wxID_OK);
        });
        ShowGreenscreenSettings(receiver, params, "");
        Settle();
        ASSERT_FALSE(receiver->received.empty());
        EXPECT_EQ(Bytes(receiver->received.back()), (std::vector<int>{255, 255, 255, 3}));
    }
}

TEST_F(GreenscreenDialog, EveryKindOfSliderMoveIsShownAndSent)
{
    const wxEventType kinds[] = {wxEVT_SCROLL_LINEUP,   wxEVT_SCROLL_LINEDOWN,
                                 wxEVT_SCROLL_PAGEUP,   wxEVT_SCROLL_PAGEDOWN,
                                 wxEVT_SCROLL_TOP,      wxEVT_SCROLL_BOTTOM,
                                 wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED};
    // Starts at 10 and rises by one per kind, so each kind moves the red slider to a value no
    // earlier dialog used: 11 for the first kind, 18 for the last.
    int position = 10;
    for (wxEventType kind : kinds) {
        receiver->received.clear();
        ++position;
        script.steps.push_back([position, kind](wxDialog* d) {
            Scroll(d, ID_RED_LEVEL_SLIDER, position, kind);
            EXPECT_EQ(static_cast<CGreenscreenSettingsDlg*>(d)->m_redLevelText->GetLabel(),
                      wxString::Format("%d", position));
            Click(d, wxID_OK);
        });
        ShowGreenscreenSettings(receiver, params, "");
        Settle();
        // Two events are expected: the one sent on opening and the one from this move. Byte 2 of
        // the second event is the red level.
        ASSERT_EQ(receiver->received.size(), 2u) << "kind " << kind;
        EXPECT_EQ(Bytes(receiver->received[1])[2], position);
    }
}

TEST_F(GreenscreenDialog, BlueScreenModeRelabelsTheRowsAndTheTitle)
{
    script.steps.push_back([](wxDialog* d) {
        auto* dialog = static_cast<CGreenscreenSettingsDlg*>(d);
        EXPECT_EQ(d->GetTitle(), "Greenscreen Settings (green screen mode)");
        Tick(d, ID_BLUE_SCREEN_CHECKBOX, true);
        EXPECT_EQ(d->GetTitle(), "Greenscreen Settings (blue screen mode)");
        // In blue screen mode the threshold row names blue and the blue-level row names green,
        // while the red row keeps its label.
        EXPECT_EQ(dialog->m_greenThresholdLabel->GetLabel(), "Blue threshold:");
        EXPECT_EQ(dialog->m_redLevelLabel->GetLabel(), "Red level:");
        EXPECT_EQ(dialog->m_blueLevelLabel->GetLabel(), "Green level:");
        Tick(d, ID_BLUE_SCREEN_CHECKBOX, false);
        EXPECT_EQ(d->GetTitle(), "Greenscreen Settings (green screen mode)");
        EXPECT_EQ(dialog->m_greenThresholdLabel->GetLabel(), "Green threshold:");
        EXPECT_EQ(dialog->m_blueLevelLabel->GetLabel(), "Blue level:");
        Click(d, wxID_OK);
    });
    ShowGreenscreenSettings(receiver, params, "");
    Settle();
    // Opening, ticking and unticking send one event each; the flags go to 3 with blue screen on
    // and back to 1 when it is off.
    ASSERT_EQ(receiver->received.size(), 3u);
    EXPECT_EQ(Bytes(receiver->received[1])[3], 3);
    EXPECT_EQ(Bytes(receiver->received[2])[3], 1);
}

TEST_F(GreenscreenDialog, OpensInBlueScreenModeWhenTheParametersSaySo)
{
    params.m_blueScreen = true;
    script.steps.push_back([](wxDialog* d) {
        EXPECT_EQ(d->GetTitle(), "Greenscreen Settings (blue screen mode)");
        EXPECT_EQ(static_cast<CGreenscreenSettingsDlg*>(d)->m_greenThresholdLabel->GetLabel(),
                  "Blue threshold:");
        Click(d, wxID_OK);
    });
    ShowGreenscreenSettings(receiver, params, "");
}

TEST_F(GreenscreenDialog, TheSaveCopyBoxSendsNothingAndOnlyOkTakesIt)
{
    for (int ending : {wxID_OK, wxID_CANCEL}) {
        SCOPED_TRACE(ending);
        receiver->received.clear();
        params.m_photoboothSaveGreenscreenedImage = false;
        script.steps.push_back([ending](wxDialog* d) {
            // The box changes no slider or flag, so only the opening event arrives. The params
            // flag is set only when the dialog ends with OK.
            Tick(d, ID_SAVE_COPY_CHECKBOX, true);
            Click(d, ending);
        });
        EXPECT_EQ(ShowGreenscreenSettings(receiver, params, ""), ending);
        Settle();
        EXPECT_EQ(receiver->received.size(), 1u);
        EXPECT_EQ(params.m_photoboothSaveGreenscreenedImage, ending == wxID_OK);
    }
}

TEST_F(GreenscreenDialog, OkKeepsTheLastValuesSent)
{
    script.steps.push_back([](wxDialog* d) {
        Scroll(d, ID_GREEN_THRESHOLD_SLIDER, 100, wxEVT_SCROLL_THUMBTRACK);
        Tick(d, ID_ENABLE_GREENSCREEN_CHECKBOX, false);
        Click(d, wxID_OK);
    });
    ShowGreenscreenSettings(receiver, params, "");
    Settle();
    // The receiver wrote these values from the last event, and OK leaves them in place with no
    // restore.
    EXPECT_EQ(params.m_greenScreenGreenThreshold, 100);
    EXPECT_FALSE(params.m_greenScreenEnable);
}

TEST_F(GreenscreenDialog, CancelPutsTheFiveValuesBackAfterTheQueuedEvents)
{
    const GreenscreenParams before = params;
    script.steps.push_back([](wxDialog* d) {
        // Cancel, and moves that the toolkit delivers in the same batch of
        // input: their events are still queued when the dialog ends.
        Click(d, wxID_CANCEL);
        Scroll(d, ID_GREEN_THRESHOLD_SLIDER, 12, wxEVT_SCROLL_THUMBTRACK);
        Scroll(d, ID_RED_LEVEL_SLIDER, 34, wxEVT_SCROLL_LINEDOWN);
        Scroll(d, ID_BLUE_LEVEL_SLIDER, 56, wxEVT_SCROLL_PAGEUP);
        Tick(d, ID_ENABLE_GREENSCREEN_CHECKBOX, false);
        Tick(d, ID_BLUE_SCREEN_CHECKBOX, true);
    });
    EXPECT_EQ(ShowGreenscreenSettings(receiver, params, ""), wxID_CANCEL);
    // Six events have already arrived when the dialog returns: one on opening and one for each of
    // the five moves. Settle adds none, and the parameters still match before, so the restore
    // comes after all of them.
    EXPECT_EQ(receiver->received.size(), 6u);
    Settle();
    EXPECT_EQ(receiver->received.size(), 6u);
    EXPECT_EQ(params.m_greenScreenGreenThreshold, before.m_greenScreenGreenThreshold);
    EXPECT_EQ(params.m_greenScreenRedPercentage, before.m_greenScreenRedPercentage);
    EXPECT_EQ(params.m_greenScreenBluePercentage, before.m_greenScreenBluePercentage);
    EXPECT_EQ(params.m_greenScreenEnable, before.m_greenScreenEnable);
    EXPECT_EQ(params.m_blueScreen, before.m_blueScreen);
}

TEST_F(GreenscreenDialog, AnEmptyBackgroundPathShowsNotFound)
{
    for (const wxString& path : {wxString(), wxString("/booth/greenscreen_background_1.jpg")}) {
        script.steps.push_back([path](wxDialog* d) {
            EXPECT_EQ(static_cast<CGreenscreenSettingsDlg*>(d)->m_backgroundImageCtrl->GetValue(),
                      path.empty() ? wxString("Not found") : path);
            Click(d, wxID_OK);
        });
        ShowGreenscreenSettings(receiver, params, path);
    }
}

TEST_F(GreenscreenDialog, WithoutAParentNothingIsSentButTheTextsFollow)
{
    // This dialog has no parent, so the receiver created in SetUp is not its target and must get
    // nothing.
    CGreenscreenSettingsDlg dialog(nullptr);
    // 300 is past the range, yet the label must read 255, as it does for the slider moves above.
    dialog.m_redLevel = 300;
    script.steps.push_back([](wxDialog* d) {
        EXPECT_EQ(static_cast<CGreenscreenSettingsDlg*>(d)->m_redLevelText->GetLabel(), "255");
        Click(d, wxID_OK);
    });
    dialog.ShowModal();
    Settle();
    EXPECT_TRUE(receiver->received.empty());
}

}  // namespace
