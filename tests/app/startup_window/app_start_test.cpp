// The application object's own start: OnInit makes, shows and raises the main
// window, whose start-up event then connects the camera.
#include "startup_fixture.h"


namespace {

// The main windows open at the moment.
std::vector<CalvexaWin*> MainWindows()
{
    std::vector<CalvexaWin*> windows;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* main = dynamic_cast<CalvexaWin*>(window))
            windows.push_back(main);
    return windows;
}

TEST_F(StartupTest, OnInitOpensTheConnectedMainWindow)
{
    sim::CameraId body = sim::AttachCamera("Canon EOS 7D");
    ASSERT_TRUE(MainWindows().empty());

    // A second application object must not replace the test program's own.
    wxAppConsole* const testApp = wxApp::GetInstance();
    {
        CalvexaApp app;
        wxApp::SetInstance(testApp);
        EXPECT_TRUE(app.OnInit());
    }
    wxApp::SetInstance(testApp);

    const std::vector<CalvexaWin*> windows = MainWindows();
    ASSERT_EQ(windows.size(), 1u);
    frame = windows[0];
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetId(), ID_CALVEXAWIN);
    EXPECT_EQ(frame->GetSize().GetWidth(), 800);
    EXPECT_FALSE(frame->HasFlag(wxCLIP_CHILDREN));
    EXPECT_EQ(frame->GetTitle(), "Calvexa for Mac");
    EXPECT_EQ(frame->m_camera, nullptr) << "the camera is connected from the event loop";

    ASSERT_TRUE(PumpUntil([this] { return frame->GetTitle() != "Calvexa for Mac"; }));
    EXPECT_TRUE(frame->GetTitle().StartsWith("Calvexa for Mac - Connected to Canon EOS 7D"))
        << frame->GetTitle();
    ASSERT_NE(frame->m_camera, nullptr);
    EXPECT_TRUE(sim::SessionOpen(body));
    startupBoxes = recorder.boxes;
    EXPECT_TRUE(StartupBoxesBesidesHelp().empty());
}

}  // namespace
