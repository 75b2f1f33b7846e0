// The camera selection dialog, shown for real and answered by the test.
#include "../fake_host.h"
#include "camera/camera.h"
#include "camera/camera_selection_dlg.h"
#include "sdk/sim/sim.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>

#include <functional>

namespace {

// Acts on the selection dialog once it runs modally: `act` gets the dialog
// and queues whatever ends it.
class DialogAnswer : public wxModalDialogHook {
public:
    // Registers on construction and unregisters on destruction, so the hook acts only while its
    // DialogAnswer object exists.
    explicit DialogAnswer(std::function<void(CCameraSelectionDlg*)> act) : m_act(std::move(act)) { Register(); }
    ~DialogAnswer() override { Unregister(); }

    // How many times a selection dialog was entered; other dialogs are neither counted nor acted
    // on.
    int shown = 0;

protected:
    // Runs before the modal loop starts, so act must queue events rather than end the dialog
    // directly; returning wxID_NONE lets ShowModal go ahead for real.
    int Enter(wxDialog* dialog) override
    {
        // wxDynamicCast relies on the toolkit's own class information, which the Layout test
        // checks is registered for CCameraSelectionDlg.
        CCameraSelectionDlg* selection = wxDynamicCast(dialog, CCameraSelectionDlg);
        if (selection) {
            ++shown;
            m_act(selection);
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<void(CCameraSelectionDlg*)> m_act;
};

// Queues a click on the dialog's button with this id, to be handled once the modal loop runs;
// wxQueueEvent takes ownership of the event. When no such button exists, ASSERT_NE records a
// failure and returns from this helper.
void ClickButton(wxDialog* dialog, int id)
{
    wxButton* button = wxDynamicCast(dialog->FindWindow(id), wxButton);
    ASSERT_NE(button, nullptr);
    wxCommandEvent* click = new wxCommandEvent(wxEVT_BUTTON, id);
    click->SetEventObject(button);
    wxQueueEvent(button, click);
}

TEST(CameraSelectionDlg, Layout)
{
    CCameraSelectionDlg dialog(nullptr);
    EXPECT_EQ(dialog.GetId(), 10217);
    EXPECT_EQ(dialog.GetTitle(), "Camera Selection");
    // wxWS_EX_BLOCK_EVENTS keeps command events from the dialog's children from travelling on to
    // its parent.
    EXPECT_TRUE(dialog.HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    wxStaticText* prompt = wxDynamicCast(dialog.FindWindow(wxID_STATIC), wxStaticText);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetLabel(), "Please select the camera to connect to from the list below:");
    EXPECT_EQ(dialog.FindWindow(10218), dialog.m_cameraChoice);
    // The choice starts empty; entries appear only when the dialog is shown by Connect, as the
    // tests below record.
    EXPECT_EQ(dialog.m_cameraChoice->GetCount(), 0u);
    wxButton* ok = wxDynamicCast(dialog.FindWindow(wxID_OK), wxButton);
    wxButton* cancel = wxDynamicCast(dialog.FindWindow(wxID_CANCEL), wxButton);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->GetLabel(), "&OK");
    EXPECT_EQ(cancel->GetLabel(), "&Cancel");
    EXPECT_TRUE(wxClassInfo::FindClass("CCameraSelectionDlg") != nullptr);
}

// openedCamera is the index of the attached camera whose session must be open after Connect, or -1
// when Connect must throw and no session may be open.
struct EndingCase {
    const char* what;
    std::function<void(CCameraSelectionDlg*)> act;
    int openedCamera;
};

class SelectionConnect : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::Reset();
        sim::SetDeterministic(true);
        EdsInitializeSDK();
    }
    void TearDown() override
    {
        EdsTerminateSDK();
        sim::Reset();
    }
};

TEST_F(SelectionConnect, EveryEndingOfTheDialog)
{
    const EndingCase cases[] = {
        {"OK untouched",
         [](CCameraSelectionDlg* d) {
             EXPECT_EQ(d->m_cameraChoice->GetSelection(), 0);
             ClickButton(d, wxID_OK);
         },
         0},
        {"second entry and OK",
         [](CCameraSelectionDlg* d) {
             // Changing the selection before the queued OK is handled makes the dialog report the
             // second camera.
             d->m_cameraChoice->SetSelection(1);
             ClickButton(d, wxID_OK);
         },
         1},
        // Cancel, Escape and the close box connect no camera at all.
        {"Cancel",
         [](CCameraSelectionDlg* d) {
             d->m_cameraChoice->SetSelection(1);
             ClickButton(d, wxID_CANCEL);
         },
         -1},
        {"Cancel, first entry untouched", [](CCameraSelectionDlg* d) { ClickButton(d, wxID_CANCEL); }, -1},
        {"Escape",
         [](CCameraSelectionDlg* d) {
             // Escape goes through CallAfter so it arrives once the modal loop runs, as a
             // char-hook event that must end the dialog like Cancel.
             d->CallAfter([d] {
                 wxKeyEvent escape(wxEVT_CHAR_HOOK);
                 escape.m_keyCode = WXK_ESCAPE;
                 escape.SetEventObject(d);
                 d->GetEventHandler()->ProcessEvent(escape);
             });
         },
         -1},
        {"close box",
         [](CCameraSelectionDlg* d) {
             d->m_cameraChoice->SetSelection(1);
             // Close also goes through CallAfter; the selection set just before must not matter,
             // since closing connects nothing.
             d->CallAfter([d] { d->Close(); });
         },
         -1},
    };
    // Each case starts from a reset simulator with two cameras attached in a fixed order, so the
    // dialog lists them at index 0 and 1.
    for (const EndingCase& c : cases) {
        sim::Reset();
        sim::SetDeterministic(true);
        EdsInitializeSDK();
        const sim::CameraId ids[] = {sim::AttachCamera("Canon EOS 7D"), sim::AttachCamera("Canon EOS 40D")};
        wxArrayString listed;
        // Copies the dialog's entries before acting, because the dialog no longer exists once
        // Connect returns.
        DialogAnswer answer([&](CCameraSelectionDlg* d) {
            listed = d->m_cameraChoice->GetStrings();
            c.act(d);
        });
        EventRecorder recorder;
        FakeHost host(&recorder);
        {
            // The camera lives in this inner scope so that it is destroyed before the reference
            // count is checked below.
            CCamera camera(&host);
            if (c.openedCamera < 0) {
                // A dialog ended without OK makes Connect throw an int.
                EXPECT_THROW(camera.Connect(), int) << c.what;
            } else {
                EXPECT_NO_THROW(camera.Connect()) << c.what;
            }
            EXPECT_EQ(answer.shown, 1) << c.what;
            ASSERT_EQ(listed.size(), 2u) << c.what;
            EXPECT_EQ(listed[0], "Canon EOS 7D");
            EXPECT_EQ(listed[1], "Canon EOS 40D");
            // Only the chosen camera has an open session; in the cancelling cases both stay
            // closed.
            EXPECT_EQ(sim::SessionOpen(ids[0]), c.openedCamera == 0) << c.what;
            EXPECT_EQ(sim::SessionOpen(ids[1]), c.openedCamera == 1) << c.what;
        }
        // Once the camera object is gone, every simulator reference handed out during the case
        // must have been released.
        EXPECT_EQ(sim::LiveReferences(), 0) << c.what;
    }
}

// With a single camera attached, Connect picks it without asking, so the hook never sees a
// selection dialog.
TEST_F(SelectionConnect, OneCameraShowsNoDialog)
{
    sim::AttachCamera("Canon EOS 7D");
    DialogAnswer answer([](CCameraSelectionDlg* d) { ClickButton(d, wxID_OK); });
    EventRecorder recorder;
    FakeHost host(&recorder);
    CCamera camera(&host);
    camera.Connect();
    EXPECT_EQ(answer.shown, 0);
}

}  // namespace
