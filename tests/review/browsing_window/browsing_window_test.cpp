// The main window stepping through its session images, deleting and renaming
// their files, the caption of the full-screen viewer, the context menus of
// the image view and the histogram, the full-screen view, the orientation
// items and the image preview window.
#include "app/window/main_window_fixture.h"

#include "photobooth/fullscreen_dlg.h"
#include "review/bitmap_static.h"
#include "review/browsing.h"
#include "review/context_menus.h"
#include "review/image_preview_dlg.h"
#include "review/rename_image_dlg.h"
#include "common/temp_folder.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/clntdata.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadAll(const wxString& path)
{
    wxFFile file(path, "rb");
    Bytes bytes;
    if (!file.IsOpened())
        return bytes;
    bytes.resize(static_cast<size_t>(file.Length()));
    if (!bytes.empty())
        file.Read(bytes.data(), bytes.size());
    return bytes;
}

// A JPEG of one colour, made by the toolkit's JPEG handler.
Bytes SolidJpeg(int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), r, g, b);
    const wxString path = wxFileName::CreateTempFileName("calvexa-jpeg");
    image.SaveFile(path, wxBITMAP_TYPE_JPEG);
    Bytes bytes = ReadAll(path);
    wxRemoveFile(path);
    return bytes;
}

// Runs `act` inside the modal loop of every dialog but message boxes (the
// fixture's recorder answers those); a dialog left open is cancelled.
class DialogActor : public wxModalDialogHook {
public:
    DialogActor() { Register(); }
    ~DialogActor() override { Unregister(); }

    std::function<void(wxDialog*)> act;
    int dialogsRun = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<wxMessageDialogBase*>(dialog))
            return wxID_NONE;
        ++dialogsRun;
        dialog->CallAfter([this, dialog] {
            if (act)
                act(dialog);
            if (dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* /*dialog*/) override {}
};

// What a popped-up menu held after the window's update handlers ran.
struct ShownItem {
    int id;
    wxString label;
    bool enabled;
    bool checked;
};

// Counts the menus destroyed: a menu deletes its client object with itself.
struct MenuLife : wxClientData {
    explicit MenuLife(int& destroyed) : m_destroyed(destroyed) {}
    ~MenuLife() override { ++m_destroyed; }
    int& m_destroyed;
};

class BrowsingWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        folder = MakeTempFolder("calvexa-browse");
        ShowFrame();
        ASSERT_TRUE(RunEventsUntil([this] { return frame->m_imageView->GetClientSize().y > 100; }));
        g_popupMenuShower = [this](wxWindow& owner, wxMenu& menu) {
            EXPECT_EQ(&owner, frame);
            menu.UpdateUI(frame);
            shown.clear();
            for (wxMenuItem* item : menu.GetMenuItems())
                if (!item->IsSeparator())
                    shown.push_back({item->GetId(), item->GetItemLabel(), item->IsEnabled(),
                                     item->IsCheckable() && item->IsChecked()});
            ++menusShown;
            menu.SetClientObject(new MenuLife(menusDestroyed));
        };
    }

    void TearDown() override
    {
        g_popupMenuShower = nullptr;
        MainWindowTest::TearDown();
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    }

    // Writes a picture file and appends its entry to the session list.
    wxString AddImage(const wxString& name, unsigned char shade, int orientation = 0,
                      int width = 120, int height = 80)
    {
        const wxString path = folder + "/" + name;
        const Bytes bytes = SolidJpeg(width, height, shade, 255 - shade, 40);
        wxFFile file(path, "wb");
        file.Write(bytes.data(), bytes.size());
        file.Close();
        Exif exif;
        exif.m_orientation = orientation;
        frame->m_images.Add(CEosImage(path, exif));
        return path;
    }

    void Command(int id, wxEventType type = wxEVT_MENU)
    {
        wxCommandEvent event(type, id);
        frame->GetEventHandler()->ProcessEvent(event);
    }

    void RightClick(wxWindow* on)
    {
        wxMouseEvent event(wxEVT_RIGHT_DOWN);
        event.SetEventObject(on);
        on->GetEventHandler()->ProcessEvent(event);
    }

    // Whether the update handler of `id` enables it.
    bool UpdateEnables(int id)
    {
        wxUpdateUIEvent event(id);
        frame->GetEventHandler()->ProcessEvent(event);
        return !event.GetSetEnabled() || event.GetEnabled();
    }

    wxString Field0() const { return frame->m_statusBar->GetStatusText(0); }
    // The status line of the entry on display, `position` (0-based) of `count`.
    wxString Shown(int position, int count) const
    {
        return BrowseStatusText(position, count, frame->m_displayExif.m_pathname,
                                frame->m_displayExif.GetExposureSummary());
    }
    Bytes Displayed() const
    {
        return frame->m_displayJpeg
                   ? Bytes(frame->m_displayJpeg, frame->m_displayJpeg + frame->m_displayJpegSize)
                   : Bytes();
    }
    bool PrevEnabled() const { return frame->m_prevImageButton->IsEnabled(); }
    bool NextEnabled() const { return frame->m_nextImageButton->IsEnabled(); }

    std::vector<int> ShownIds() const
    {
        std::vector<int> ids;
        for (const ShownItem& item : shown)
            ids.push_back(item.id);
        return ids;
    }
    const ShownItem* Shown(int id) const
    {
        for (const ShownItem& item : shown)
            if (item.id == id)
                return &item;
        return nullptr;
    }

    wxString folder;
    std::vector<ShownItem> shown;
    int menusShown = 0;
    int menusDestroyed = 0;
};

}  // namespace

TEST_F(BrowsingWindowTest, StepsThroughTheListAndStopsAtTheEnds)
{
    const wxString paths[] = {AddImage("IMG_0001.JPG", 10), AddImage("IMG_%d%s.JPG", 100),
                              AddImage("IMG_0003.JPG", 200)};

    frame->DisplayImage(0);
    EXPECT_EQ(frame->m_currentImage, 0);
    EXPECT_EQ(Displayed(), ReadAll(paths[0]));
    // These files carry no exposure data: nothing follows the path.
    EXPECT_EQ(Field0(), "Image 1 of 3: " + paths[0]);
    EXPECT_FALSE(PrevEnabled());
    EXPECT_TRUE(NextEnabled());
    ASSERT_NE(frame->m_previewBitmap, nullptr);

    Command(ID_NEXT_IMAGE_BUTTON, wxEVT_BUTTON);
    EXPECT_EQ(frame->m_currentImage, 1);
    EXPECT_EQ(Displayed(), ReadAll(paths[1]));
    // The percent signs of the path are shown as they are.
    EXPECT_EQ(Field0(), "Image 2 of 3: " + paths[1]);
    EXPECT_TRUE(PrevEnabled());
    EXPECT_TRUE(NextEnabled());

    Command(ID_NEXT_IMAGE_BUTTON);
    Command(ID_NEXT_IMAGE_BUTTON);
    EXPECT_EQ(frame->m_currentImage, 2) << "the last entry again";
    EXPECT_EQ(Displayed(), ReadAll(paths[2]));
    EXPECT_FALSE(NextEnabled());

    Command(ID_PREV_IMAGE_BUTTON, wxEVT_BUTTON);
    EXPECT_EQ(frame->m_currentImage, 1);

    // After a preview shot both directions show the first entry.
    for (int id : {int(ID_PREV_IMAGE_BUTTON), int(ID_NEXT_IMAGE_BUTTON)}) {
        frame->m_currentImage = -1;
        Command(id);
        EXPECT_EQ(frame->m_currentImage, 0) << id;
        EXPECT_EQ(Displayed(), ReadAll(paths[0])) << id;
    }
}

TEST_F(BrowsingWindowTest, FileThatCannotBeReadIsNamedAndPassedOver)
{
    const wxString paths[] = {AddImage("a.JPG", 10), AddImage("b.JPG", 100), AddImage("c.JPG", 200),
                              AddImage("d.JPG", 250)};
    frame->DisplayImage(0);
    wxRemoveFile(paths[1]);
    // A file of no bytes holds no picture either.
    wxFFile(paths[2], "wb").Close();

    Command(ID_NEXT_IMAGE_BUTTON);
    EXPECT_EQ(frame->m_currentImage, 3);
    EXPECT_EQ(Displayed(), ReadAll(paths[3]));
    // The notice, then what is shown instead.
    EXPECT_EQ(Field0(), "Cannot read " + paths[1] + "; " + Shown(3, 4));

    Command(ID_PREV_IMAGE_BUTTON);
    EXPECT_EQ(frame->m_currentImage, 0) << "going back passes over both";
    EXPECT_EQ(Displayed(), ReadAll(paths[0]));
    EXPECT_EQ(Field0(), "Cannot read " + paths[2] + "; " + Shown(0, 4));

    // Nothing readable at all: the picture and its entry stay.
    const Bytes before = Displayed();
    wxRemoveFile(paths[0]);
    wxRemoveFile(paths[3]);
    Command(ID_NEXT_IMAGE_BUTTON);
    EXPECT_EQ(frame->m_currentImage, 0);
    EXPECT_EQ(Displayed(), before);
    EXPECT_EQ(Field0(), "Cannot read " + paths[1]);
    EXPECT_EQ(frame->m_images.Count(), 4u);
}

TEST_F(BrowsingWindowTest, DeleteAsksThenShowsTheEntryBefore)
{
    const wxString a = AddImage("a.JPG", 10);
    const wxString b = AddImage("b.JPG", 100);
    const wxString c = AddImage("c.JPG", 200);

    // No keeps everything.
    frame->DisplayImage(0);
    recorder.answer = wxID_NO;
    Command(ID_MENU_DELETE);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].message, "Are you sure you wish to delete:\n" + a);
    EXPECT_EQ(recorder.boxes[0].caption, "Calvexa for Mac");
    EXPECT_TRUE(recorder.boxes[0].style & wxYES_NO);
    EXPECT_TRUE(recorder.boxes[0].style & wxICON_QUESTION);
    EXPECT_EQ(recorder.boxes[0].parent, frame);
    EXPECT_TRUE(wxFileExists(a));
    EXPECT_EQ(frame->m_images.Count(), 3u);

    // The first entry: the new first one follows.
    recorder.answer = wxID_YES;
    Command(ID_MENU_DELETE);
    EXPECT_FALSE(wxFileExists(a));
    ASSERT_EQ(frame->m_images.Count(), 2u);
    EXPECT_EQ(frame->m_currentImage, 0);
    EXPECT_EQ(Displayed(), ReadAll(b));
    EXPECT_TRUE(Field0().StartsWith("Image 1 of 2: " + b)) << Field0();

    // The last entry: the one before it.
    frame->DisplayImage(1);
    Command(ID_MENU_DELETE);
    EXPECT_FALSE(wxFileExists(c));
    ASSERT_EQ(frame->m_images.Count(), 1u);
    EXPECT_EQ(frame->m_currentImage, 0);
    EXPECT_EQ(Displayed(), ReadAll(b));

    // The only entry: pane, histogram and status line are cleared.
    Command(ID_MENU_DELETE);
    EXPECT_FALSE(wxFileExists(b));
    EXPECT_EQ(frame->m_images.Count(), 0u);
    EXPECT_EQ(frame->m_displayJpeg, nullptr);
    EXPECT_EQ(frame->m_previewBitmap, nullptr);
    EXPECT_EQ(frame->m_imageView->m_bitmap, nullptr);
    EXPECT_EQ(frame->m_histogram.m_pixelCount, 0);
    EXPECT_EQ(Field0(), "");
    EXPECT_FALSE(PrevEnabled());
    EXPECT_FALSE(NextEnabled());
    EXPECT_FALSE(UpdateEnables(ID_MENU_DELETE));
    EXPECT_FALSE(UpdateEnables(ID_MENU_RENAME));
    EXPECT_EQ(frame->GetCaption(), "Calvexa for Mac");

    // Nothing to delete: no question.
    recorder.boxes.clear();
    Command(ID_MENU_DELETE);
    EXPECT_TRUE(recorder.boxes.empty());
}

// From the middle of the list the entry before the deleted one is shown, not
// the one that moves up into its place.
TEST_F(BrowsingWindowTest, DeletingAMiddleEntryShowsTheOneBefore)
{
    const wxString a = AddImage("a.JPG", 10);
    const wxString b = AddImage("b.JPG", 60);
    const wxString c = AddImage("c.JPG", 120);
    const wxString d = AddImage("d.JPG", 200);
    recorder.answer = wxID_YES;

    const struct {
        int shown;
        wxString deleted;
        int expected;
        wxString expectedPath;
        const char* status;
    } rows[] = {
        {2, c, 1, b, "Image 2 of 3: "},
        {1, b, 0, a, "Image 1 of 2: "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.deleted);
        frame->DisplayImage(row.shown);
        Command(ID_MENU_DELETE);
        EXPECT_FALSE(wxFileExists(row.deleted));
        EXPECT_EQ(frame->m_currentImage, row.expected);
        EXPECT_EQ(Displayed(), ReadAll(row.expectedPath));
        EXPECT_TRUE(Field0().StartsWith(row.status + row.expectedPath)) << Field0();
    }
    EXPECT_TRUE(wxFileExists(d));
}

TEST_F(BrowsingWindowTest, DeleteNeverLeavesTheDeletedPictureOnScreen)
{
    const wxString a = AddImage("a.JPG", 10);
    const wxString b = AddImage("b.JPG", 100);
    const wxString c = AddImage("c.JPG", 200);
    frame->DisplayImage(2);
    recorder.answer = wxID_YES;

    // The entry before has vanished: the one before that is shown.
    wxRemoveFile(b);
    Command(ID_MENU_DELETE);
    EXPECT_EQ(frame->m_currentImage, 0);
    EXPECT_EQ(Displayed(), ReadAll(a));
    EXPECT_EQ(Field0(), "Cannot read " + b + "; " + Shown(0, 2));

    // Nothing readable is left: the view is cleared instead.
    const wxString d = AddImage("d.JPG", 250);
    frame->DisplayImage(2);
    wxRemoveFile(a);
    Command(ID_MENU_DELETE);
    EXPECT_FALSE(wxFileExists(d));
    EXPECT_EQ(frame->m_images.Count(), 2u);
    EXPECT_EQ(frame->m_currentImage, -1);
    EXPECT_EQ(frame->m_displayJpeg, nullptr);
    EXPECT_EQ(frame->m_previewBitmap, nullptr);
    EXPECT_EQ(Field0(), "Cannot read " + b);
    EXPECT_FALSE(UpdateEnables(ID_MENU_DELETE));
    (void)c;
}

TEST_F(BrowsingWindowTest, FailedDeleteIsReportedAndKeepsTheEntry)
{
    AddImage("a.JPG", 10);
    frame->DisplayImage(0);
    // A file that even the superuser cannot remove.
    const wxString path = "/proc/version";
    ASSERT_TRUE(wxFileExists(path));
    frame->m_images.Add(CEosImage(path, Exif()));
    frame->m_currentImage = 1;
    recorder.answer = wxID_YES;
    Command(ID_MENU_DELETE);
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[1].message, "Error deleting" + path);
    EXPECT_TRUE(recorder.boxes[1].style & wxICON_ERROR);
    EXPECT_EQ(frame->m_images.Count(), 2u);
    EXPECT_EQ(frame->m_currentImage, 1);
}

TEST_F(BrowsingWindowTest, DeleteFromTheFullScreenViewerAsksOverIt)
{
    const wxString a = AddImage("a.JPG", 10);
    const wxString b = AddImage("b.JPG", 100);
    frame->DisplayImage(1);
    CFullScreenDlg* window = new CFullScreenDlg(frame, 10056, "CFullScreenDlg", wxDefaultPosition,
                                                wxSize(400, 300), wxTAB_TRAVERSAL);
    // Out of sight: other window tests may share the display.
    window->Hide();
    frame->m_fullScreen = true;
    frame->m_fullScreenDlg = window;
    frame->m_messageParent = window;
    recorder.answer = wxID_YES;

    // In the booth role the question stays suppressed: nothing is deleted.
    window->m_photobooth = true;
    Command(ID_MENU_DELETE);
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_TRUE(wxFileExists(b));

    // Shown, as the viewer is while it runs (the toolkit parents no box to a
    // hidden window), for as short a time as the question takes.
    window->m_photobooth = false;
    window->Show();
    Command(ID_MENU_DELETE);
    window->Hide();
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].parent, window);
    EXPECT_FALSE(wxFileExists(b));
    EXPECT_EQ(frame->m_currentImage, 0);
    EXPECT_EQ(frame->GetCaption(), "[1 of 1]: a.JPG");

    delete window;
    frame->m_fullScreenDlg = nullptr;
    frame->m_fullScreen = false;
    frame->m_messageParent = frame;
    (void)a;
}

TEST_F(BrowsingWindowTest, RenameChecksTheTypedName)
{
    struct Case {
        const char* typed;
        const char* message;  // "" when renamed
        const char* renamedTo;
    };
    const Case cases[] = {
        {"Party.CR2", "The file extension must not be changed", ""},
        {"a/b.JPG", "Filename must not contain / characters", ""},
        {"IMG_0001.JPG", "Cannot rename file. A file of the same name already exists", ""},
        {"Taken.JPG", "Cannot rename file. A file of the same name already exists", ""},
        {"..", "Please enter a valid file name", ""},
        {"", "Please enter a valid file name", ""},
        {"Party", "", "Party.JPG"},
        {"Fest.jpg", "", "Fest.jpg"},
    };
    AddImage("Taken.JPG", 30);
    DialogActor actor;
    for (const Case& c : cases) {
        const wxString path = AddImage("IMG_0001.JPG", 90);
        frame->DisplayImage(static_cast<int>(frame->m_images.Count()) - 1);
        recorder.boxes.clear();
        wxString offered;
        wxString prompt;
        actor.act = [&](wxDialog* dialog) {
            auto* text = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_RENAME_TEXTCTRL));
            auto* label = dynamic_cast<wxStaticText*>(dialog->FindWindow(ID_RENAME_LABEL));
            ASSERT_NE(text, nullptr);
            ASSERT_NE(label, nullptr);
            offered = text->GetValue();
            prompt = label->GetLabel();
            text->ChangeValue(c.typed);
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(dialog->FindWindow(wxID_OK));
            dialog->GetEventHandler()->ProcessEvent(ok);
            // A refused name keeps the dialog open with the text as typed.
            if (dialog->IsModal()) {
                EXPECT_EQ(text->GetValue(), c.typed);
            }
        };
        Command(ID_MENU_RENAME);
        EXPECT_EQ(offered, "IMG_0001.JPG") << c.typed;
        EXPECT_EQ(prompt, "Rename 'IMG_0001.JPG' to:") << c.typed;
        CEosImage& entry = frame->m_images.Last();
        if (*c.message) {
            ASSERT_EQ(recorder.boxes.size(), 1u) << c.typed;
            EXPECT_EQ(recorder.boxes[0].message, c.message);
            EXPECT_EQ(entry.m_pathname, path);
            EXPECT_TRUE(wxFileExists(path));
        } else {
            EXPECT_TRUE(recorder.boxes.empty()) << c.typed;
            const wxString renamed = folder + "/" + c.renamedTo;
            EXPECT_EQ(entry.m_pathname, renamed);
            EXPECT_TRUE(wxFileExists(renamed));
            EXPECT_FALSE(wxFileExists(path));
            EXPECT_EQ(frame->m_displayExif.m_pathname, renamed);
            EXPECT_TRUE(Field0().StartsWith(wxString::Format("Image %d of %d: ",
                                                             int(frame->m_images.Count()),
                                                             int(frame->m_images.Count())) +
                                             renamed))
                << Field0();
        }
        // Whatever is left of this case is out of the next one's way.
        if (wxFileExists(path))
            wxRemoveFile(path);
    }
}

// A file cut short in its picture data: the rows that are there are shown,
// and the status line says first that the rest is missing.
TEST_F(BrowsingWindowTest, PictureCutShortShowsWhatIsThere)
{
    // A picture with detail to its last row, so that the cut falls in its
    // data: light at the top.
    const int width = 240;
    const int height = 160;
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, static_cast<unsigned char>(230 - y / 4),
                         static_cast<unsigned char>((x * 7 + y * 3) % 256), static_cast<unsigned char>((x * y) % 256));
    const wxString whole = wxFileName::CreateTempFileName("calvexa-jpeg");
    image.SaveFile(whole, wxBITMAP_TYPE_JPEG);
    Bytes bytes = ReadAll(whole);
    wxRemoveFile(whole);
    size_t scan = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA)
            scan = i;
    ASSERT_GT(scan, 0u);
    bytes.resize(scan + (bytes.size() - scan) * 3 / 4);
    const wxString path = folder + "/IMG_0001.JPG";
    wxFFile file(path, "wb");
    file.Write(bytes.data(), bytes.size());
    file.Close();
    frame->m_images.Add(CEosImage(path, Exif()));

    frame->DisplayImage(0);
    ASSERT_NE(frame->m_imageView->m_bitmap, nullptr);
    EXPECT_EQ(frame->m_imageView->GetMessage(), "");
    const wxImage shown = frame->m_imageView->m_bitmap->ConvertToImage();
    EXPECT_NEAR(shown.GetRed(0, 0), 230, 12) << "the top rows are the picture's";
    // The reason first: it is read however long the details after it are.
    EXPECT_TRUE(Field0().StartsWith("Error reading JPEG: Premature end of JPEG file - Image 1 of 1: " + path))
        << Field0();

    // Drawn again at another size, the notice is not said twice.
    frame->SizePreview();
    frame->m_previewKeyValid = false;
    frame->SizePreview();
    const std::string status = Field0().utf8_string();
    EXPECT_EQ(status.find("Error reading JPEG"), status.rfind("Error reading JPEG")) << status;
}

// A name longer than the file system takes: the box says why, and the
// dialog stays up with the name as typed, so that it can be shortened.
TEST_F(BrowsingWindowTest, RenameToANameTooLongSaysWhyAndKeepsTheName)
{
    const wxString path = AddImage("IMG_0001.JPG", 90);
    frame->DisplayImage(0);
    const wxString typed(wxString('n', 300));
    bool stillOpen = false;
    wxString kept;
    DialogActor actor;
    actor.act = [&](wxDialog* dialog) {
        auto* text = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_RENAME_TEXTCTRL));
        text->ChangeValue(typed);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog->GetEventHandler()->ProcessEvent(ok);
        stillOpen = dialog->IsModal();
        kept = text->GetValue();
        // Shortened, the same dialog renames the file.
        text->ChangeValue("Party");
        dialog->GetEventHandler()->ProcessEvent(ok);
    };
    Command(ID_MENU_RENAME);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].message, "Error renaming image (File name too long)");
    EXPECT_TRUE(stillOpen) << "the refused name closed the dialog";
    EXPECT_EQ(kept, typed);
    EXPECT_EQ(actor.dialogsRun, 1);
    EXPECT_EQ(frame->m_images[0].m_pathname, folder + "/Party.JPG");
    EXPECT_TRUE(wxFileExists(folder + "/Party.JPG"));
    EXPECT_FALSE(wxFileExists(path));
    EXPECT_EQ(frame->m_displayExif.m_pathname, folder + "/Party.JPG");
}

TEST_F(BrowsingWindowTest, RenameNeverReplacesAFileThatAppearedMeanwhile)
{
    const wxString path = AddImage("IMG_0001.JPG", 90);
    frame->DisplayImage(0);
    const wxString target = folder + "/Party.JPG";
    DialogActor actor;
    actor.act = [&](wxDialog* dialog) {
        auto* rename = dynamic_cast<CRenameImageDlg*>(dialog);
        ASSERT_NE(rename, nullptr);
        // After the dialog's own check, before the file is renamed.
        const auto renameFile = rename->m_rename;
        rename->m_rename = [&, renameFile](const wxString& newPath) {
            wxFFile(target, "wb").Write(std::string("theirs"));
            return renameFile(newPath);
        };
        dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ID_RENAME_TEXTCTRL))->ChangeValue("Party");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        dialog->GetEventHandler()->ProcessEvent(ok);
    };
    Command(ID_MENU_RENAME);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].message, "Error renaming image (File exists)");
    EXPECT_EQ(frame->m_images[0].m_pathname, path);
    EXPECT_TRUE(wxFileExists(path));
    const Bytes theirs = ReadAll(target);
    EXPECT_EQ(std::string(theirs.begin(), theirs.end()), "theirs");
}

TEST_F(BrowsingWindowTest, CaptionOfTheFullScreenViewer)
{
    EXPECT_EQ(frame->GetCaption(), "Calvexa for Mac");
    for (int i = 1; i <= 5; ++i)
        AddImage(wxString::Format("IMG_000%d.JPG", i), static_cast<unsigned char>(i * 40));
    frame->DisplayImage(2);
    EXPECT_EQ(frame->GetCaption(), "[3 of 5]: IMG_0003.JPG");
    // A preview shot is on display: no entry.
    frame->m_currentImage = -1;
    EXPECT_EQ(frame->GetCaption(), "Preview");
}

TEST_F(BrowsingWindowTest, ImageViewMenuFollowsThePicture)
{
    // No picture: the image view opens nothing, the histogram its channels.
    RightClick(frame->m_imageView);
    EXPECT_EQ(menusShown, 0);
    EXPECT_EQ(frame->m_popupMenu, nullptr);
    RightClick(frame->m_histogramBitmap);
    ASSERT_EQ(menusShown, 1);
    EXPECT_EQ(ShownIds(), (std::vector<int>{10149, 10150, 10151, 10152}));
    EXPECT_EQ(Shown(10149)->label, "Red");
    EXPECT_EQ(Shown(10152)->label, "Intensity");
    EXPECT_TRUE(Shown(10152)->checked) << "intensity is drawn by default";

    // A list entry, no camera connected.
    AddImage("IMG_0001.JPG", 60);
    frame->DisplayImage(0);
    RightClick(frame->m_imageView);
    ASSERT_EQ(menusShown, 2);
    EXPECT_EQ(ShownIds(), (std::vector<int>{10043, 10026, 10040, 10042, 10028, 10046, 10044, 10144, 10145}));
    EXPECT_EQ(Shown(10026)->label, "B&&W mode\tCtrl+B");
    EXPECT_EQ(Shown(10145)->label, "Delete image");
    for (int id : {10043, 10040, 10042, 10044})
        EXPECT_FALSE(Shown(id)->enabled) << id << " needs a camera";
    for (int id : {10026, 10028, 10046, 10144, 10145})
        EXPECT_TRUE(Shown(id)->enabled) << id;

    // A preview shot: no rename or delete.
    frame->m_currentImage = -1;
    RightClick(frame->m_imageView);
    EXPECT_EQ(ShownIds(), (std::vector<int>{10043, 10026, 10040, 10042, 10028, 10046, 10044}));

    // Only the last menu is alive.
    EXPECT_EQ(menusDestroyed, 2);
    EXPECT_EQ(menusShown, 3);
}

TEST_F(BrowsingWindowTest, MovieThumbnailOffersItsMovie)
{
    AddImage("MVI_0042.THM", 60);
    frame->DisplayImage(0);
    wxFFile(folder + "/MVI_0042.MOV", "wb").Write(std::string("movie"));
    RightClick(frame->m_imageView);
    EXPECT_EQ(ShownIds(), (std::vector<int>{10043, 10026, 10040, 10042, 10028, 10302, 10144, 10145}));
    EXPECT_EQ(Shown(10302)->label, "Play Movie");

    // Movie not on the computer and no camera: no movie item at all.
    wxRemoveFile(folder + "/MVI_0042.MOV");
    RightClick(frame->m_imageView);
    EXPECT_EQ(ShownIds(), (std::vector<int>{10043, 10026, 10040, 10042, 10028, 10144, 10145}));
}

TEST_F(BrowsingWindowTest, HistogramChannelsComeFromTheMenuAndTheHiddenButtons)
{
    const int ids[] = {ID_MENU_HISTOGRAM_RED, ID_MENU_HISTOGRAM_GREEN, ID_MENU_HISTOGRAM_BLUE,
                       ID_MENU_HISTOGRAM_INTENSITY};
    bool* channels[] = {&frame->m_red, &frame->m_green, &frame->m_blue, &frame->m_intensity};
    for (int i = 0; i < 4; ++i) {
        auto* button = dynamic_cast<wxButton*>(frame->FindWindow(ids[i]));
        ASSERT_NE(button, nullptr) << ids[i];
        EXPECT_EQ(button->GetParent(), frame->m_imageView);
        EXPECT_EQ(button->GetLabel(), "Button");
        EXPECT_FALSE(button->IsShown());
        EXPECT_FALSE(button->IsEnabled());

        const bool before = *channels[i];
        wxCommandEvent click(wxEVT_BUTTON, ids[i]);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(*channels[i], !before) << ids[i];
        Command(ids[i]);
        EXPECT_EQ(*channels[i], before) << ids[i];
    }
}

TEST_F(BrowsingWindowTest, OrientationItemsStoreTheSettingOnly)
{
    const int ids[] = {ID_MENU_LANDSCAPE, ID_MENU_PORTRAIT_90CCW, ID_MENU_PORTRAIT_90CW,
                       ID_MENU_INVERTED, ID_MENU_USE_ORIENTATION_SENSOR};
    AddImage("IMG_0001.JPG", 60);
    frame->DisplayImage(0);
    const wxBitmap* picture = frame->m_previewBitmap;
    for (int value = 4; value >= 0; --value) {
        Command(ids[value]);
        EXPECT_EQ(frame->m_orientationSetting, value);
        EXPECT_EQ(frame->Snapshot().orientationSetting, value) << "the downloads read it";
        for (int i = 0; i < 5; ++i) {
            wxUpdateUIEvent event(ids[i]);
            frame->GetEventHandler()->ProcessEvent(event);
            EXPECT_EQ(event.GetChecked(), i == value) << "setting " << value << ", item " << i;
        }
    }
    EXPECT_EQ(frame->m_previewBitmap, picture) << "the picture on display is not redrawn";
}

TEST_F(BrowsingWindowTest, FullScreenViewRunsAndHandsTheCaptionBack)
{
    AddImage("IMG_0001.JPG", 60);
    frame->DisplayImage(0);
    frame->m_fullscreenCaption = "Before";
    DialogActor actor;
    bool checked = false;
    actor.act = [&](wxDialog* dialog) {
        auto* window = dynamic_cast<CFullScreenDlg*>(dialog);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetId(), 10056);
        EXPECT_FALSE(window->m_photobooth);
        EXPECT_TRUE(frame->m_fullScreen);
        EXPECT_EQ(frame->m_fullScreenDlg, window);
        EXPECT_EQ(frame->m_messageParent, window);
        EXPECT_EQ(window->m_caption, "Before");
        window->m_caption = "After";
        checked = true;
        window->EndModal(wxID_OK);
    };
    Command(ID_MENU_FULL_SCREEN);
    EXPECT_TRUE(checked);
    EXPECT_EQ(frame->m_fullscreenCaption, "After");
    EXPECT_FALSE(frame->m_fullScreen);
    EXPECT_EQ(frame->m_fullScreenDlg, nullptr);
    EXPECT_EQ(frame->m_messageParent, frame);
}

// ----- the image preview window

class ImagePreviewTest : public BrowsingWindowTest {
protected:
    CImagePreviewDlg* Preview() const { return frame->m_imagePreviewDlg; }
    wxSize ViewSize() const { return Preview()->m_bitmapView->GetClientSize(); }
    wxSize VirtualSize() const { return Preview()->m_scrolledWindow->GetVirtualSize(); }
    // The pixels of the picture shown; null before the first.
    const unsigned char* Picture() const
    {
        const wxImage& picture = Preview()->ShownPicture();
        return picture.IsOk() ? picture.GetData() : nullptr;
    }

    void Mouse(wxEventType type, wxPoint at)
    {
        MyBitmapStatic* view = Preview()->m_bitmapView;
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(view);
        event.SetLeftDown(type != wxEVT_LEFT_UP);
        view->GetEventHandler()->ProcessEvent(event);
    }

    wxPoint ViewStart() const
    {
        wxPoint start;
        Preview()->m_scrolledWindow->GetViewStart(&start.x, &start.y);
        return start;
    }
};

TEST_F(ImagePreviewTest, ShowsThePictureAtFullSize)
{
    ASSERT_NE(Preview(), nullptr);
    EXPECT_FALSE(Preview()->IsShown());
    EXPECT_EQ(frame->m_reviewHooks, Preview());

    Bytes landscape = SolidJpeg(300, 200, 200, 30, 30);
    EXPECT_TRUE(Preview()->Update(landscape.data(), landscape.size(), 0));
    EXPECT_EQ(ViewSize(), wxSize(300, 200));
    EXPECT_EQ(VirtualSize(), wxSize(300, 200));

    // Portrait: shown upright, its size turned.
    for (int rotation : {90, 270}) {
        EXPECT_TRUE(Preview()->Update(landscape.data(), landscape.size(), rotation));
        EXPECT_EQ(ViewSize(), wxSize(200, 300)) << rotation;
        EXPECT_EQ(VirtualSize(), wxSize(200, 300)) << rotation;
    }

    // Bytes that do not decode, or a picture too large to show, leave the
    // picture in place.
    const unsigned char* before = Picture();
    const wxImage shown = Preview()->ShownPicture().Copy();
    Bytes corrupt(landscape.begin(), landscape.begin() + landscape.size() / 3);
    corrupt.resize(landscape.size(), 0);
    EXPECT_FALSE(Preview()->Update(corrupt.data(), corrupt.size(), 0));
    Bytes tooWide = SolidJpeg(kImagePreviewMaxSide + 1, 8, 0, 0, 0);
    ASSERT_FALSE(tooWide.empty());
    EXPECT_FALSE(Preview()->Update(tooWide.data(), tooWide.size(), 0));
    EXPECT_FALSE(Preview()->Update(nullptr, 0, 0));
    EXPECT_EQ(Picture(), before);
    ASSERT_TRUE(Preview()->ShownPicture().IsOk());
    EXPECT_EQ(std::memcmp(Preview()->ShownPicture().GetData(), shown.GetData(), 200 * 300 * 3), 0)
        << "the failed decodes left the shown pixels whole";
    EXPECT_EQ(ViewSize(), wxSize(200, 300));
    EXPECT_TRUE(recorder.boxes.empty()) << "no message";
}

TEST_F(ImagePreviewTest, FollowsTheDisplayedPictureWhileShown)
{
    AddImage("wide.JPG", 60, 0, 320, 160);
    AddImage("tall.JPG", 90, 90, 240, 120);

    frame->DisplayImage(0);
    EXPECT_EQ(Picture(), nullptr) << "hidden: not loaded";

    Command(ID_MENU_VIEW_IMAGE);
    EXPECT_TRUE(Preview()->IsShown());
    EXPECT_EQ(ViewSize(), wxSize(320, 160));

    // The next picture is decoded away from the GUI thread and shown when
    // it is ready.
    Command(ID_NEXT_IMAGE_BUTTON);
    EXPECT_TRUE(RunEventsUntil([this] { return ViewSize() == wxSize(120, 240); }))
        << "the second picture, turned upright";

    Preview()->Hide();
    Command(ID_PREV_IMAGE_BUTTON);
    EXPECT_EQ(ViewSize(), wxSize(120, 240)) << "hidden again: the last picture stays";
}

// A full-size buffer is 72 MB for a 24 MP picture: on the desktop a hidden
// window makes the next one ready from the first picture on (the first View
// Image would otherwise pay for memory new to the process), and a hidden one
// gives them all back in a booth.
TEST_F(ImagePreviewTest, HoldsPictureBuffersOnlyWhileItCanBeUsed)
{
    AddImage("wide.JPG", 60, 0, 320, 160);
    AddImage("tall.JPG", 90, 90, 240, 120);
    const std::size_t wide = 320 * 160 * 3;
    const std::size_t tall = 240 * 120 * 3;

    frame->DisplayImage(0);
    frame->DisplayImage(1);
    EXPECT_GE(Preview()->HeldPictureBytes(), tall) << "never opened: the next buffer is ready";

    frame->DisplayImage(0);
    Command(ID_MENU_VIEW_IMAGE);
    EXPECT_EQ(ViewSize(), wxSize(320, 160));
    Preview()->Hide();
    frame->DisplayImage(1);
    EXPECT_GE(Preview()->HeldPictureBytes(), 2 * wide) << "opened once: the shown set and the next one";

    struct Booth : PhotoboothHooks {
        bool PhotoboothMode() override { return true; }
    } booth;
    PhotoboothHooks* const before = frame->m_photoboothHooks;
    frame->m_photoboothHooks = &booth;
    frame->DisplayImage(0);
    frame->m_photoboothHooks = before;
    EXPECT_EQ(Preview()->HeldPictureBytes(), 0u) << "hidden in a booth: everything given back";
    EXPECT_EQ(Picture(), nullptr);

    Command(ID_MENU_VIEW_IMAGE);
    EXPECT_EQ(ViewSize(), wxSize(320, 160)) << "opened again, the picture is decoded anew";
    EXPECT_NE(Picture(), nullptr);
    Preview()->Hide();
}

TEST_F(ImagePreviewTest, DraggingPansThePicture)
{
    Bytes big = SolidJpeg(1200, 800, 30, 160, 30);
    ASSERT_TRUE(Preview()->Update(big.data(), big.size(), 0));
    Preview()->SetClientSize(400, 300);
    Preview()->Show();
    ASSERT_TRUE(RunEventsUntil([this] { return Preview()->IsShownOnScreen(); }));
    EXPECT_EQ(ViewStart(), wxPoint(0, 0));

    // Positions on the screen, handed to the picture view in its own
    // coordinates as the toolkit does: the view moves with the picture.
    MyBitmapStatic* view = Preview()->m_bitmapView;
    const wxPoint press = view->ClientToScreen(wxPoint(200, 150));
    const auto at = [&](wxPoint travel) { return view->ScreenToClient(press + travel); };

    // A click without moving does not scroll.
    Mouse(wxEVT_LEFT_DOWN, at({0, 0}));
    EXPECT_TRUE(view->HasCapture());
    Mouse(wxEVT_MOTION, at({0, 0}));
    EXPECT_EQ(ViewStart(), wxPoint(0, 0));

    // Dragged left and up: the picture follows the pointer.
    Mouse(wxEVT_MOTION, at({-30, -20}));
    EXPECT_EQ(ViewStart(), wxPoint(30, 20));
    Mouse(wxEVT_MOTION, at({-50, -40}));
    EXPECT_EQ(ViewStart(), wxPoint(50, 40));
    Mouse(wxEVT_MOTION, at({-50, -40}));
    EXPECT_EQ(ViewStart(), wxPoint(50, 40)) << "the same place again stays";

    Mouse(wxEVT_LEFT_UP, at({-50, -40}));
    EXPECT_FALSE(view->HasCapture());
    // Without the button held a move does nothing.
    Mouse(wxEVT_MOTION, at({-100, -100}));
    EXPECT_EQ(ViewStart(), wxPoint(50, 40));
    Preview()->Hide();
}
