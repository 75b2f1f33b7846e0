// The photobooth profiles dialog: its slot ids, the file chooser behind each
// browse button, and the default profile.
#include "modal_script.h"
#include "photobooth_settings/photobooth_profiles_dlg.h"
#include "photobooth_settings/profile_file_chooser.h"

#include <wx/filedlg.h>
#include <wx/stattext.h>

namespace {

// Replaces the global profile file chooser with one that records each request and answers with
// `answer`, reporting a cancel when `answer` is empty. TearDown puts the saved chooser back.
class ProfilesDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = g_profileFileChooser;
        // The replacement captures this, so it must not outlive the fixture; that is why TearDown
        // restores the saved chooser.
        g_profileFileChooser = [this](const FileChoice& choice, wxString& path) {
            choices.push_back(choice);
            if (answer.empty())
                return false;
            path = answer;
            return true;
        };
    }
    void TearDown() override { g_profileFileChooser = saved; }

    // The test constructs the dialog first and calls Create here, so members can be set before the
    // window and its controls exist. The step joins the back of the script's queue.
    int Run(CPhotoboothProfilesDlg& dialog, const std::function<void(wxDialog*)>& step)
    {
        dialog.Create(nullptr, ID_CPHOTOBOOTHPROFILESDLG, "Photobooth Profiles", wxDefaultPosition,
                      wxSize(400, 300),
                      wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
        script.steps.push_back(step);
        return dialog.ShowModal();
    }

    FileChooser saved;
    std::vector<FileChoice> choices;
    wxString answer;
    ModalScript script;
};

TEST_F(ProfilesDialog, EachBrowseButtonFillsOnlyItsOwnSlot)
{
    // The ids PathFieldId and BrowseButtonId must give for slots 1 to 8, in slot order. The
    // literal ids in the other tests come from these tables: 10261 is slot 1's path field, 10007
    // slot 3's browse button and 10012 slot 8's path field.
    const int fields[8] = {10261, 10008, 10006, 10004, 10002, 10000, 10010, 10012};
    const int buttons[8] = {10262, 10009, 10007, 10005, 10003, 10001, 10011, 10013};
    for (int slot = 1; slot <= 8; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(CPhotoboothProfilesDlg::PathFieldId(slot), fields[slot - 1]);
        EXPECT_EQ(CPhotoboothProfilesDlg::BrowseButtonId(slot), buttons[slot - 1]);
        CPhotoboothProfilesDlg dialog;
        // Every slot starts with its own old path, so a button that filled the wrong slot shows up
        // as a changed neighbour.
        for (int i = 0; i < 8; ++i)
            dialog.m_photoboothProfile[i] = wxString::Format("{photoboothDir}/old%d.xml", i + 1);
        // The answer names its slot, for example /booth/chosen3.xml for slot 3, so a path landing
        // in the wrong slot is visible.
        answer = wxString::Format("/booth/chosen%d.xml", slot);
        choices.clear();
        Run(dialog, [&](wxDialog* d) {
            Click(d, buttons[slot - 1]);
            Click(d, wxID_OK);
        });
        // Only the clicked slot holds the answer. The other seven keep old%d.xml with their own
        // 1-based number.
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(dialog.m_photoboothProfile[i - 1],
                      i == slot ? answer : wxString::Format("{photoboothDir}/old%d.xml", i))
                << "slot " << i;
        // One chooser request per click, titled with the slot number and limited to existing XML
        // files.
        ASSERT_EQ(choices.size(), 1u);
        EXPECT_EQ(choices[0].title, wxString::Format("Select Photobooth Profile %d", slot));
        EXPECT_EQ(choices[0].wildcard, "XML file (*.xml)|*.xml||");
        EXPECT_EQ(choices[0].style, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    }
}

TEST_F(ProfilesDialog, ACancelledFileChoiceLeavesTheFieldAsItWas)
{
    CPhotoboothProfilesDlg dialog;
    dialog.m_photoboothProfile[2] = "{photoboothSubDir}/party.xml";
    Run(dialog, [](wxDialog* d) {
        // 10007 is slot 3's browse button. `answer` is empty, so the chooser reports a cancel and
        // the field must keep its text.
        Click(d, 10007);
        Click(d, wxID_OK);
    });
    EXPECT_EQ(dialog.m_photoboothProfile[2], "{photoboothSubDir}/party.xml");
}

TEST_F(ProfilesDialog, TypedPathsAreStoredCharacterForCharacter)
{
    CPhotoboothProfilesDlg dialog;
    Run(dialog, [](wxDialog* d) {
        // Surrounding spaces and an empty field show that OK stores the text without trimming it
        // or substituting anything.
        Type(d, 10261, "  {photoboothDir}/a b.xml ");
        Type(d, 10012, "");
        Click(d, wxID_OK);
    });
    EXPECT_EQ(dialog.m_photoboothProfile[0], "  {photoboothDir}/a b.xml ");
    EXPECT_EQ(dialog.m_photoboothProfile[7], "");
}

TEST_F(ProfilesDialog, TheDefaultProfileIsTheIndexOfItsEntry)
{
    struct Row {
        int in;
        int shown;
        int chosen;
        int out;
    } rows[] = {{3, 3, -1, 3}, {0, 0, 8, 8}, {8, 8, 0, 0}, {12, 0, -1, 0}, {-2, 0, -1, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.in);
        CPhotoboothProfilesDlg dialog;
        dialog.m_photoboothDefaultProfile = row.in;
        Run(dialog, [&row](wxDialog* d) {
            EXPECT_EQ(Control<wxChoice>(d, ID_DEFAULT_PROFILE_CHOICE)->GetSelection(), row.shown);
            if (row.chosen >= 0)
                Choose(d, ID_DEFAULT_PROFILE_CHOICE, row.chosen);
            Click(d, wxID_OK);
        });
        EXPECT_EQ(dialog.m_photoboothDefaultProfile, row.out);
    }
}

TEST_F(ProfilesDialog, CancelKeepsTheMembers)
{
    CPhotoboothProfilesDlg dialog;
    dialog.m_photoboothProfile[0] = "/a.xml";
    dialog.m_photoboothDefaultProfile = 1;
    // Both the path edit and the default choice change are made before Cancel, and neither may
    // reach the members.
    EXPECT_EQ(Run(dialog,
                  [](wxDialog* d) {
                      Type(d, 10261, "/b.xml");
                      Choose(d, ID_DEFAULT_PROFILE_CHOICE, 5);
                      Click(d, wxID_CANCEL);
                  }),
              wxID_CANCEL);
    EXPECT_EQ(dialog.m_photoboothProfile[0], "/a.xml");
    EXPECT_EQ(dialog.m_photoboothDefaultProfile, 1);
}

TEST_F(ProfilesDialog, TheIntroductionNamesTheKeysThatApplyAProfile)
{
    CPhotoboothProfilesDlg dialog;
    wxString intro;
    Run(dialog, [&](wxDialog* d) {
        // Only direct children are searched for a label containing "shortcuts". If none matches,
        // intro stays empty and the Contains check below fails.
        for (wxWindow* child : d->GetChildren()) {
            if (wxStaticText* text = dynamic_cast<wxStaticText*>(child))
                if (text->GetLabel().Contains("shortcuts"))
                    intro = text->GetLabel();
        }
        Click(d, wxID_CANCEL);
    });
    // The label is wrapped: compare it as one line.
    intro.Replace("\n", " ");
    EXPECT_TRUE(intro.Contains("shortcuts Ctrl+Alt+1 through Ctrl+Alt+8.")) << intro;
    EXPECT_FALSE(intro.Contains("Cmd")) << intro;
}

// Calls ShowFileDialog with both styles the profile code uses. The script cancels every file
// dialog, so each call returns false, path stays as it was, and fileDialogs counts 2.
TEST(ProfileFileDialog, TheToolkitDialogTakesTheProfileWildcard)
{
    ModalScript script;
    wxString path = "unchanged";
    for (long style : {wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxFD_SAVE | wxFD_OVERWRITE_PROMPT}) {
        FileChoice choice;
        choice.title = "Load Photobooth Settings";
        choice.wildcard = kProfileFileWildcard;
        choice.style = style;
        EXPECT_FALSE(ShowFileDialog(choice, path));
    }
    EXPECT_EQ(script.fileDialogs, 2);
    EXPECT_EQ(path, "unchanged");
}

}  // namespace
