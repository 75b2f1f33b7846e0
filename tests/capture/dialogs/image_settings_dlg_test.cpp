// The image settings dialog over a main window with a simulated camera: the
// colour space and the white-balance shift grid, always showing what the
// camera reports back.
#include "camera_fixture.h"
#include "dialog_driver.h"

#include "capture/image_settings_dlg.h"
#include "review/bitmap_static.h"

#include <wx/choice.h>
#include <wx/stattext.h>

namespace {

// Opens the dialog without a modal loop, as the opening would.
class OpenDialog {
public:
    explicit OpenDialog(wxWindow* parent) : dialog(parent)
    {
        // InitDialog sends the init-dialog event that a modal opening would send, without starting
        // a modal loop; every value the tests below read from an OpenDialog is the one it shows
        // after that event.
        dialog.InitDialog();
    }
    // Lives as long as the OpenDialog, so each loop iteration below builds and destroys a fresh
    // dialog that reads the camera again.
    CImageSettingsDlg dialog;
};

wxString ShiftText(CImageSettingsDlg& dialog)
{
    return dialog.m_wbShiftText->GetLabel();
}

// Colour of the shown grid picture at (x, y).
wxColour ShownPixel(CImageSettingsDlg& dialog, int x, int y)
{
    // Reads pixels from the view's own bitmap; the marker test checks that this is the same object
    // as the dialog's m_wbShiftBitmap, so a new drawing shows here.
    const wxImage image = dialog.m_wbShiftView->m_bitmap->ConvertToImage();
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

bool NearlyWhite(const wxColour& c)
{
    // Each channel must exceed 240: (255, 250, 241) passes, (255, 255, 240) does not.
    return c.Red() > 240 && c.Green() > 240 && c.Blue() > 240;
}

}  // namespace

TEST_F(CameraDialogTest, ImageSettingsLayout)
{
    // Built without InitDialog, so only what the constructor sets up is checked here.
    CImageSettingsDlg dialog(frame);
    EXPECT_EQ(dialog.GetId(), ID_CIMAGESETTINGSDLG);
    EXPECT_EQ(dialog.GetTitle(), "Image Settings");
    EXPECT_TRUE(dialog.HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    EXPECT_EQ(dialog.m_mainWindow, frame);
    EXPECT_TRUE(wxClassInfo::FindClass("CImageSettingsDlg") != nullptr);

    wxStaticText* label = dynamic_cast<wxStaticText*>(dialog.FindWindow(wxID_STATIC));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetLabel(), "Colorspace:");
    ASSERT_EQ(dialog.FindWindow(ID_COLORSPACE_CHOICE), dialog.m_colorSpaceChoice);
    ASSERT_EQ(dialog.m_colorSpaceChoice->GetCount(), 2u);
    EXPECT_EQ(dialog.m_colorSpaceChoice->GetString(0), "sRGB");
    EXPECT_EQ(dialog.m_colorSpaceChoice->GetString(1), "Adobe RGB");
    EXPECT_EQ(dialog.FindWindow(ID_WB_SHIFT_TEXT), dialog.m_wbShiftText);
    EXPECT_EQ(dialog.m_wbShiftText->GetLabel(), "WB Shift: none");
    EXPECT_EQ(dialog.FindWindow(ID_WB_SHIFT_VIEW), dialog.m_wbShiftView);
    // The grid view is 209 pixels square, the same size as the grid bitmap checked in the marker
    // test.
    EXPECT_EQ(dialog.m_wbShiftView->GetClientSize(), wxSize(209, 209));

    wxButton* close = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL));
    wxButton* preview = dynamic_cast<wxButton*>(dialog.FindWindow(ID_IMG_SETTINGS_PREVIEW_BUTTON));
    ASSERT_NE(close, nullptr);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(close->GetLabel(), "Close");
    EXPECT_EQ(preview->GetLabel(), "Preview");
    // Return takes a preview shot.
    EXPECT_EQ(dialog.GetDefaultItem(), preview);
}

TEST_F(CameraDialogTest, ImageSettingsOpensOnTheCamerasValues)
{
    struct Case {
        uint32_t colourSpace;
        std::vector<int32_t> shift;
        int selection;
        const char* text;
    };
    // Colour space 1 selects item 0 (sRGB) and 2 selects item 1 (Adobe RGB); 0 and 3 also fall to
    // item 0. The shift pair is {amber, green}: a negative amber reads as blue, a negative green
    // as magenta, and a zero part is left out.
    const Case cases[] = {
        {1, {0, 0}, 0, "WB Shift: none"},
        {2, {-2, 4}, 1, "WB Shift: blue+2, green+4"},
        {0, {0, -5}, 0, "WB Shift: magenta+5"},
        {3, {3, 0}, 0, "WB Shift: amber+3"},
        // A shift beyond the grid is still spelt out.
        {2, {20, -30}, 1, "WB Shift: amber+20, magenta+30"},
    };
    for (const Case& c : cases) {
        sim::SetPropertyValue(cameraId, kEdsPropID_ColorSpace, c.colourSpace, false);
        sim::SetPropertyArray(cameraId, kEdsPropID_WhiteBalanceShift, c.shift, false);
        OpenDialog open(frame);
        EXPECT_EQ(open.dialog.m_colorSpaceChoice->GetSelection(), c.selection) << "colour space " << c.colourSpace;
        EXPECT_EQ(ShiftText(open.dialog), c.text);
        // m_wbShiftAmber holds the pair's first element and m_wbShiftGreen its second.
        EXPECT_EQ(open.dialog.m_wbShiftAmber, c.shift[0]);
        EXPECT_EQ(open.dialog.m_wbShiftGreen, c.shift[1]);
    }
}

// Eight bytes is two 32-bit values: the four-element array (16 bytes) and the one-element array (4
// bytes) both leave the shift at zero.
TEST_F(CameraDialogTest, ImageSettingsNeverReadsMoreThanTheShiftsEightBytes)
{
    // A camera that reports a longer shift property is not read at all.
    sim::SetPropertyArray(cameraId, kEdsPropID_WhiteBalanceShift, {7, 7, 7, 7}, false);
    OpenDialog open(frame);
    EXPECT_EQ(ShiftText(open.dialog), "WB Shift: none");
    EXPECT_EQ(open.dialog.m_wbShiftAmber, 0);
    EXPECT_EQ(open.dialog.m_wbShiftGreen, 0);
    // A shorter one neither.
    sim::SetPropertyArray(cameraId, kEdsPropID_WhiteBalanceShift, {5}, false);
    // Reads the property again without reopening the dialog.
    open.dialog.UpdateWhiteBalanceShift();
    EXPECT_EQ(ShiftText(open.dialog), "WB Shift: none");
}

TEST_F(CameraDialogTest, ImageSettingsClickSendsTheGridPointAndShowsTheReadBack)
{
    struct Case {
        wxPoint pixel;
        std::vector<EdsInt32> camera;  // the camera's shift afterwards
        const char* text;
    };
    // The grid centre is pixel 105 and each step is 11 pixels, rounded to the nearest step, with
    // amber to the right and green upwards. For example, (83, 61) gives amber (83 - 105) / 11 = -2
    // and green (105 - 61) / 11 = 4. At (0, 105), -105 / 11 = -9.5 rounds to -10, which is the
    // case the camera refuses.
    const Case cases[] = {
        {wxPoint(105, 105), {0, 0}, "WB Shift: none"},
        {wxPoint(116, 105), {1, 0}, "WB Shift: amber+1"},
        {wxPoint(110, 100), {0, 0}, "WB Shift: none"},
        {wxPoint(83, 61), {-2, 4}, "WB Shift: blue+2, green+4"},
        {wxPoint(105, 160), {0, -5}, "WB Shift: magenta+5"},
        {wxPoint(1, 11), {-9, 9}, "WB Shift: blue+9, green+9"},
        {wxPoint(208, 199), {9, -9}, "WB Shift: amber+9, magenta+9"},
        // Column 0 and row 0 ask for ten steps, which the camera refuses.
        {wxPoint(0, 105), {3, 3}, "WB Shift: amber+3, green+3"},
        {wxPoint(105, 0), {3, 3}, "WB Shift: amber+3, green+3"},
        // Outside the view nothing is sent.
        {wxPoint(209, 105), {3, 3}, "WB Shift: amber+3, green+3"},
        {wxPoint(-1, 105), {3, 3}, "WB Shift: amber+3, green+3"},
    };
    for (const Case& c : cases) {
        // Each case starts from a camera shift of {3, 3}, so an unsent or refused point shows up
        // as amber+3, green+3.
        sim::SetPropertyArray(cameraId, kEdsPropID_WhiteBalanceShift, {3, 3}, false);
        OpenDialog open(frame);
        open.dialog.SendWhiteBalanceShiftAt(c.pixel);
        EXPECT_EQ(CameraShift(), c.camera) << "pixel " << c.pixel.x << ", " << c.pixel.y;
        EXPECT_EQ(ShiftText(open.dialog), c.text) << "pixel " << c.pixel.x << ", " << c.pixel.y;
    }
}

TEST_F(CameraDialogTest, ImageSettingsShowsTheCameraNotWhatWasSent)
{
    sim::SetPropertyArray(cameraId, kEdsPropID_WhiteBalanceShift, {-4, 2}, false);
    OpenDialog open(frame);
    sim::InjectFailure("EdsSetPropertyData", EDS_ERR_DEVICE_BUSY, -1, kEdsPropID_WhiteBalanceShift);
    // (150, 150) maps to {4, -4}, since 45 / 11 rounds to 4. The write fails, so the text still
    // shows the {-4, 2} read back from the camera.
    open.dialog.SendWhiteBalanceShiftAt(wxPoint(150, 150));
    EXPECT_EQ(ShiftText(open.dialog), "WB Shift: blue+4, green+2");
    EXPECT_EQ(open.dialog.m_wbShiftAmber, -4);

    // A read that fails keeps what was shown.
    sim::ClearFailures();
    sim::InjectFailure("EdsGetPropertyData", EDS_ERR_DEVICE_BUSY, -1, kEdsPropID_WhiteBalanceShift);
    // This time the write goes through, but the read-back fails: the label stays on the old value
    // while the camera now holds {4, -4}.
    open.dialog.SendWhiteBalanceShiftAt(wxPoint(150, 150));
    EXPECT_EQ(ShiftText(open.dialog), "WB Shift: blue+4, green+2");
    sim::ClearFailures();
    EXPECT_EQ(CameraShift(), (std::vector<EdsInt32>{4, -4}));
}

TEST_F(CameraDialogTest, ImageSettingsColourSpaceFollowsTheCamera)
{
    OpenDialog open(frame);
    wxChoice* choice = open.dialog.m_colorSpaceChoice;
    // SetSelection raises no event on its own, so the choice event is sent by hand, as a user's
    // pick would send it.
    const auto select = [&](int item) {
        choice->SetSelection(item);
        wxCommandEvent selected(wxEVT_CHOICE, ID_COLORSPACE_CHOICE);
        selected.SetEventObject(choice);
        selected.SetInt(item);
        choice->GetEventHandler()->ProcessEvent(selected);
    };
    // Item 1 writes colour space 2, and item 0 writes colour space 1.
    select(1);
    EXPECT_EQ(sim::PropertyValue(cameraId, kEdsPropID_ColorSpace), 2u);
    EXPECT_EQ(choice->GetSelection(), 1);
    select(0);
    EXPECT_EQ(sim::PropertyValue(cameraId, kEdsPropID_ColorSpace), 1u);
    EXPECT_EQ(choice->GetSelection(), 0);

    // A refused change snaps back to the camera's value.
    sim::InjectFailure("EdsSetPropertyData", EDS_ERR_DEVICE_BUSY, -1, kEdsPropID_ColorSpace);
    // The camera keeps 1, and the choice is set back to item 0 from the camera's value.
    select(1);
    EXPECT_EQ(sim::PropertyValue(cameraId, kEdsPropID_ColorSpace), 1u);
    EXPECT_EQ(choice->GetSelection(), 0);
}

TEST_F(CameraDialogTest, ImageSettingsGridShowsMarkerAndCrossHair)
{
    sim::SetPropertyArray(cameraId, kEdsPropID_WhiteBalanceShift, {1, 0}, false);
    OpenDialog open(frame);
    CImageSettingsDlg& dialog = open.dialog;
    ASSERT_EQ(dialog.m_wbShiftView->m_bitmap, dialog.m_wbShiftBitmap);
    ASSERT_NE(dialog.m_wbShiftBitmap, nullptr);
    EXPECT_EQ(dialog.m_wbShiftBitmap->GetSize(), wxSize(209, 209));

    // The pointer over (120, 40) snaps to the lines at x 116 and y 39.
    dialog.DrawWhiteBalanceShiftAt(wxPoint(120, 40));
    EXPECT_TRUE(NearlyWhite(ShownPixel(dialog, 0, 39)));
    EXPECT_TRUE(NearlyWhite(ShownPixel(dialog, 30, 39)));
    EXPECT_TRUE(NearlyWhite(ShownPixel(dialog, 116, 0)));
    EXPECT_TRUE(NearlyWhite(ShownPixel(dialog, 116, 200)));
    // The marker of the shift (1, 0): a white disc around (116, 105).
    EXPECT_TRUE(NearlyWhite(ShownPixel(dialog, 116, 104)));
    // This pixel is 6 pixels right of and 6 pixels below the marker centre, outside the disc.
    EXPECT_FALSE(NearlyWhite(ShownPixel(dialog, 122, 110)));

    // Off the view the cross-hair goes.
    dialog.DrawWhiteBalanceShiftAt(wxPoint(-3, 40));
    EXPECT_FALSE(NearlyWhite(ShownPixel(dialog, 0, 39)));
    EXPECT_FALSE(NearlyWhite(ShownPixel(dialog, 116, 0)));
    EXPECT_TRUE(NearlyWhite(ShownPixel(dialog, 116, 104)));
}

TEST_F(CameraDialogTest, ImageSettingsWithoutCameraTouchesNothing)
{
    sim::SetPropertyArray(cameraId, kEdsPropID_WhiteBalanceShift, {2, 2}, false);
    // With no camera, the call log must stay empty through opening, sending a grid point and
    // choosing a colour space.
    frame->m_camera = nullptr;
    sim::ClearCallLog();
    OpenDialog open(frame);
    open.dialog.SendWhiteBalanceShiftAt(wxPoint(150, 150));
    wxCommandEvent selected(wxEVT_CHOICE, ID_COLORSPACE_CHOICE);
    open.dialog.m_colorSpaceChoice->SetSelection(1);
    // The event carries no item or source object; this only checks that the handler makes no
    // camera call.
    open.dialog.m_colorSpaceChoice->GetEventHandler()->ProcessEvent(selected);
    EXPECT_TRUE(sim::CallLog().empty());
    EXPECT_EQ(ShiftText(open.dialog), "WB Shift: none");
    // The grid still draws.
    open.dialog.DrawWhiteBalanceShiftAt(wxPoint(120, 40));
    EXPECT_TRUE(NearlyWhite(ShownPixel(open.dialog, 0, 39)));
}

TEST_F(CameraDialogTest, ImageSettingsMenuOpensTheDialogModally)
{
    wxUpdateUIEvent update(ID_MENU_IMAGE_SETTINGS);
    // The menu item is enabled while a camera is attached; the end of this test checks that it is
    // disabled once m_camera is cleared.
    frame->OnImageSettingsMenuUpdate(update);
    EXPECT_TRUE(update.GetEnabled());

    sim::SetPropertyArray(cameraId, kEdsPropID_WhiteBalanceShift, {0, -5}, false);
    // Registered for this test's scope only. Its act must end the dialog, or the driver fails the
    // test and closes the dialog with kDialogLeftOpen.
    ModalDriver driver;
    wxString title, text;
    int id = 0;
    wxWindow* parent = nullptr;
    driver.act = [&](wxDialog* dialog) {
        title = dialog->GetTitle();
        id = dialog->GetId();
        parent = dialog->GetParent();
        CImageSettingsDlg* settings = dynamic_cast<CImageSettingsDlg*>(dialog);
        ASSERT_NE(settings, nullptr);
        text = settings->m_wbShiftText->GetLabel();
        // (116, 105) maps to {1, 0}, which is written before Close is clicked.
        settings->SendWhiteBalanceShiftAt(wxPoint(116, 105));
        ClickButton(dialog, wxID_CANCEL);
    };
    wxCommandEvent menu(wxEVT_MENU, ID_MENU_IMAGE_SETTINGS);
    frame->OnImageSettingsMenuClick(menu);
    // Counts only dialogs that were not message boxes, so exactly one settings dialog ran modally.
    EXPECT_EQ(driver.dialogsRun, 1);
    EXPECT_EQ(title, "Image Settings");
    EXPECT_EQ(id, ID_CIMAGESETTINGSDLG);
    EXPECT_EQ(parent, frame);
    EXPECT_EQ(text, "WB Shift: magenta+5");
    // Written at once, nothing to confirm.
    EXPECT_EQ(CameraShift(), (std::vector<EdsInt32>{1, 0}));

    frame->m_camera = nullptr;
    frame->OnImageSettingsMenuUpdate(update);
    EXPECT_FALSE(update.GetEnabled());
}
