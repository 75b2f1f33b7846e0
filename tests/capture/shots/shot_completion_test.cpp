// Captions of arriving images, the files that end a shot, capture-error
// reports and the RAW+JPEG label.
#include "capture/shot_completion.h"
#include "sdk/camera_sdk.h"

#include <gtest/gtest.h>

#include <vector>

// Rows run from the strongest rule down. A preview with bytes is captioned "Preview" even when a
// path is given. An error text comes before a path. With no bytes, the error text wins even over a
// path, or "Error taking picture" does when there is no text.
TEST(ShotCaption, Precedence)
{
    // The first five fields are DecideShotCaption's inputs in call order, and the rest are what it
    // should give back. A row that leaves out box gets None, which expects an empty boxText.
    struct Case {
        const char* name;
        bool hasBytes;
        bool preview;
        const char* errorText;
        const char* path;
        int storeImage;
        const char* caption;
        bool added;
        bool failed;
        // A box tells the error; it says the picture is nowhere but on
        // screen, unless the camera keeps it too.
        enum Box { None, ScreenOnly, OnTheCard } box = None;
    };
    // "card only" and "no path otherwise" differ only in storeImage. With 2, a file that has bytes
    // and no path is captioned as saved on the card; with 1 the same arrival falls back to
    // "Preview", and neither is added to the list.
    const Case cases[] = {
        {"preview", true, true, "", "", 1, "Preview", false, false},
        {"preview wins over a path", true, true, "", "/tmp/a.JPG", 1, "Preview", false, false},
        {"write error, nowhere written", true, false, "Error writing file: /x/IMG_0001.JPG", "", 1,
         "Error writing file: /x/IMG_0001.JPG", false, true, Case::ScreenOnly},
        {"write error, nowhere written, camera and computer", true, false,
         "Error writing file: /x/IMG_0001.JPG. The picture is still on the camera's memory card.", "", 3,
         "Error writing file: /x/IMG_0001.JPG. The picture is still on the camera's memory card.", false, true,
         Case::OnTheCard},
        {"write error, rescued", true, false, "Error writing file: /x/a.JPG; picture saved as /r/a.JPG",
         "/r/a.JPG", 3, "Picture saved as /r/a.JPG", true, false},
        {"written file", true, false, "", "/pics/IMG_0001.JPG", 1, "/pics/IMG_0001.JPG", true, false},
        {"movie thumbnail", true, false, "", "/pics/MVI_0002.THM", 3, "/pics/MVI_0002.THM", true, false},
        {"card only", true, false, "", "", 2, "Image saved on camera's memory card", false, false},
        {"no path otherwise", true, false, "", "", 1, "Preview", false, false},
        {"failed download", false, false, "Error downloading image: IMG_0003.JPG", "", 1,
         "Error downloading image: IMG_0003.JPG", false, true},
        {"failed download of a preview", false, true, "Error downloading image: IMG_0004.JPG", "", 1,
         "Error downloading image: IMG_0004.JPG", false, true},
        {"no bytes and no text", false, false, "", "/pics/x.JPG", 1, "Error taking picture", false, true},
        {"failed download, the pair's other file written", false, false,
         "Error downloading image: IMG_0005.JPG. The picture is kept in its other file: /pics/0005.CR2",
         "/pics/0005.CR2", 1,
         "Error downloading image: IMG_0005.JPG. The picture is kept in its other file: /pics/0005.CR2", false,
         false},
    };
    for (const Case& c : cases) {
        // Each row is a fresh call with no state carried from the rows before it, so the rows may
        // come in any order.
        const ShotCaption caption = DecideShotCaption(c.hasBytes, c.preview, c.errorText, c.path, c.storeImage);
        EXPECT_EQ(caption.text, c.caption) << c.name;
        EXPECT_EQ(caption.addToList, c.added) << c.name;
        EXPECT_EQ(caption.failed, c.failed) << c.name;
        // Only a file written elsewhere tells the whole of it in the pane.
        const bool rescued = c.hasBytes && !c.preview && *c.errorText && *c.path;
        // Take "write error, rescued": it has bytes, it is no preview, and it has both an error
        // text and the path /r/a.JPG. The caption shortens to "Picture saved as /r/a.JPG", while
        // the pane keeps the whole error text. Every other row expects an empty pane.
        EXPECT_EQ(caption.paneText, rescued ? c.errorText : "") << c.name;
        // A box row must quote the error text in full. Its screen-only wording must appear for the
        // ScreenOnly row (store 1) and be absent for the OnTheCard row (store 3).
        if (c.box != Case::None) {
            EXPECT_NE(caption.boxText.Find(c.errorText), wxNOT_FOUND) << c.name;
            EXPECT_EQ(caption.boxText.Find("kept on screen only") != wxNOT_FOUND, c.box == Case::ScreenOnly)
                << c.name;
        } else {
            EXPECT_EQ(caption.boxText, "") << c.name;
        }
    }
}

// A shot saved to the camera and the computer whose copy did not reach the
// computer is still on the card: failed here, but not lost, and its box says
// so rather than that it is on screen only.
TEST(ShotCaption, OnTheCardWhenSavedToTheCameraToo)
{
    // onCard is expected only on failures that are not previews and carry an error text while
    // storeImage is 3. With no bytes and no text, store 3 still gives false, as do store 1 and a
    // rescued write.
    const struct {
        const char* name;
        bool hasBytes;
        bool preview;
        const char* errorText;
        const char* path;
        int storeImage;
        bool failed;
        bool onCard;
    } cases[] = {
        {"failed download, camera and computer", false, false,
         "Error downloading image: IMG_0003.JPG. The picture is still on the camera's memory card.", "", 3, true,
         true},
        {"failed download, computer only", false, false, "Error downloading image: IMG_0003.JPG", "", 1, true,
         false},
        {"failed download of a preview", false, true, "Error downloading image: IMG_0004.JPG", "", 3, true, false},
        {"no bytes and no text", false, false, "", "", 3, true, false},
        {"write error, nowhere written", true, false, "Error writing file: /x/IMG_0001.JPG", "", 3, true, true},
        {"write error, computer only", true, false, "Error writing file: /x/IMG_0001.JPG", "", 1, true, false},
        {"write error, rescued", true, false, "Error writing file: /x/a.JPG; picture saved as /r/a.JPG",
         "/r/a.JPG", 3, false, false},
        {"written file", true, false, "", "/pics/IMG_0001.JPG", 3, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ShotCaption caption = DecideShotCaption(c.hasBytes, c.preview, c.errorText, c.path, c.storeImage);
        EXPECT_EQ(caption.failed, c.failed);
        EXPECT_EQ(caption.onCard, c.onCard);
        // A failed download can come back with an empty box, as the first test's table shows for
        // its failed downloads. The wording is checked only when a box exists for an onCard row.
        if (!caption.boxText.empty() && c.onCard) {
            EXPECT_NE(caption.boxText.Find("still on the camera's memory card"), wxNOT_FOUND) << caption.boxText;
            EXPECT_EQ(caption.boxText.Find("kept on screen only"), wxNOT_FOUND) << caption.boxText;
        }
    }
}

// The summary is joined after " - " only when it is non-empty. This way an empty summary never
// leaves a trailing separator on the caption.
TEST(ShotStatus, SummaryJoinsOnlyWhenThereIsOne)
{
    const struct {
        const char* caption;
        const char* summary;
        const char* status;
    } rows[] = {
        {"/pics/IMG_0001.JPG", "1/125sec @ F5.6, ISO 100", "/pics/IMG_0001.JPG - 1/125sec @ F5.6, ISO 100"},
        {"/pics/IMG_0002.JPG", "", "/pics/IMG_0002.JPG"},
        {"Preview", "F8.0", "Preview - F8.0"},
        {"Image saved on camera's memory card", "", "Image saved on camera's memory card"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ShotStatusText(r.caption, r.summary), r.status) << r.caption;
}

TEST(CaptureError, Table)
{
    struct Case {
        int code;
        // This flag changes only code 1. With it set, code 1 reads like the autofocus row and
        // shows no box. Without it, code 1 gets a box of its own.
        bool afCodeOneBody;
        const char* box;
        const char* status;
    };
    // Every status except the autofocus one is the prefix "Error taking picture: " followed by the
    // box text, or followed by the status alone where no box shows. Unnamed codes print as eight
    // hex digits: 141 gives 0x0000008d and -1 gives 0xffffffff. Only -1 of the two also gets a
    // box.
    const Case cases[] = {
        {0x8D01, false, "", "AF unable to lock"},
        {0x8D01, true, "", "AF unable to lock"},
        {1, true, "", "AF unable to lock"},
        // The status line keeps the reason: the only one where no box shows.
        {1, false, "The camera does not offer this function",
         "Error taking picture: The camera does not offer this function"},
        {0x8D06, false, "Error: no CF card", "Error taking picture: Error: no CF card"},
        {42, false, "Error: CF card full", "Error taking picture: Error: CF card full"},
        {141, false, "", "Error taking picture: Camera error (0x0000008d)"},
        {2, false, "", "Error taking picture: The camera reported an internal error"},
        {0x81, false, "The camera stayed busy and did not take the picture",
         "Error taking picture: The camera stayed busy and did not take the picture"},
        {0x8D07, true, "The camera cannot write to its memory card",
         "Error taking picture: The camera cannot write to its memory card"},
        // Said only while the camera still answers its name.
        {EDS_ERR_COMM_DISCONNECTED, false, "The camera did not answer the shutter release, though it is still connected",
         "Error taking picture: The camera did not answer the shutter release, though it is still connected"},
        {-1, false, "Camera error (0xffffffff)", "Error taking picture: Camera error (0xffffffff)"},
        // A capture error that named no cause.
        {0, false, "The camera could not take the picture",
         "Error taking picture: The camera could not take the picture"},
    };
    // The code goes into the failure output so a bad row can be found among rows that share
    // wording.
    for (const Case& c : cases) {
        const CaptureErrorReport report = DescribeCaptureError(c.code, c.afCodeOneBody);
        EXPECT_EQ(report.boxText, c.box) << "code " << c.code;
        EXPECT_EQ(report.statusText, c.status) << "code " << c.code;
    }
}

TEST(RawPlusJpegLabel, NeedsRawAndPlus)
{
    struct Case {
        const char* label;
        bool rawPlusJpeg;
    };
    // A label must contain "raw" in any case, anywhere in it, and also a "+". "sRaw+S1/normal"
    // passes, "Raw" lacks the plus, "L+" lacks raw, and the empty label fails both tests.
    const Case cases[] = {
        {"Raw+L/fine", true}, {"RAW + Large/Fine", true}, {"sRaw+S1/normal", true},
        {"Raw", false},       {"Large/fine", false},      {"L+", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRawPlusJpegLabel(c.label), c.rawPlusJpeg) << c.label;
}

// The files a shot hands to the window, by the size/quality choice and where
// the pictures go.
TEST(ShotFiles, BothFilesOfAPairUnlessTheRawStaysOnTheCard)
{
    struct Case {
        const char* name;
        bool rawPlusJpeg;
        int storeImage;
        bool onlyJpeg;
        int files;
    };
    // A label that is not RAW+JPEG always expects one file. A pair expects two, except with store
    // 3 and the JPEG-only filter on, where one is expected. The filter is ignored with store 1,
    // and store 2 still expects two.
    const Case cases[] = {
        {"JPEG", false, 1, false, 1},
        {"RAW+JPEG to the computer", true, 1, false, 2},
        {"RAW+JPEG to camera and computer", true, 3, false, 2},
        {"RAW+JPEG, only the JPEG to the computer", true, 3, true, 1},
        {"the filter applies to camera and computer only", true, 1, true, 2},
        {"RAW+JPEG on the card, an older body handing both over", true, 2, false, 2},
        {"JPEG with the filter on", false, 3, true, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShotFilesToCome(c.rawPlusJpeg, c.storeImage, c.onlyJpeg), c.files) << c.name;
}

// The wait for a pair's other file counts only the time the camera does not
// download.
TEST(ShotFiles, PairFileWaitIsOverAfterTheCameraHasBeenIdle)
{
    struct Step {
        long long at;
        bool downloading;
        bool over;
    };
    // The wait ends 2000 ms after the last look that saw a download. The download seen at 2999
    // moves the end to 4999, so 4998 is still short and 4999 is over.
    const Step steps[] = {
        // Counted from the last look that saw a download.
        {0, true, false},     {1000, true, false},   {2999, true, false}, {3000, false, false},
        {4998, false, false}, {4999, false, true},
    };
    // Start sets the first point the count runs from; every Over call in the loop relies on it.
    PairFileWait wait;
    wait.Start(0);
    for (const Step& s : steps)
        EXPECT_EQ(wait.Over(s.downloading, s.at), s.over) << "at " << s.at;

    // Idle from the start; a clock that goes back starts the count again.
    PairFileWait idle;
    idle.Start(100);
    // At 2099 only 1999 ms have passed since Start(100).
    EXPECT_FALSE(idle.Over(false, 2099));
    // A time before the last point becomes the new point, and the look itself is not over.
    EXPECT_FALSE(idle.Over(false, 50));
    EXPECT_FALSE(idle.Over(false, 2049));
    // The wait is over 2000 ms after the restart at 50.
    EXPECT_TRUE(idle.Over(false, 2050));
}

// What a shot comes to from its files, in the order they arrive: a RAW+JPEG
// pair is kept when either file is, and only a pair of which no file was kept
// is lost, with the words of its last file and whether the card keeps it.
TEST(ShotFiles, APairIsLostOnlyWhenNeitherFileWasKept)
{
    struct File {
        const char* caption;
        bool failed;
        bool onCard;
        bool added;
        bool hasBytes;
    };
    // Kept files carry bytes and are added. Lost files are failed and not added. The
    // "NotDownloaded" files have no bytes, while the "NotWritten" and "OnCard" ones do.
    const File raw{"/pics/0004.CR2", false, false, true, true};
    const File jpeg{"/pics/0004.JPG", false, false, true, true};
    const File rawNotWritten{"Error writing file: /pics/0004.CR2. This file of its RAW+JPEG pair is lost.", true,
                             false, false, true};
    const File rawNotDownloaded{"Error downloading image: IMG_0004.CR2. This file of its RAW+JPEG pair is lost.",
                                true, false, false, false};
    const File jpegNotWritten{"Error writing file: /pics/0004.JPG. The picture is lost.", true, false, false, true};
    const File jpegNotDownloaded{
        "Error downloading image: IMG_0004.JPG. The picture could not be transferred and is lost.", true, false,
        false, false};
    const File rawOnCard{"Error writing file: /pics/0004.CR2. The picture is still on the camera's memory card.",
                         true, true, false, true};
    const File jpegOnCard{"Error writing file: /pics/0004.JPG. The picture is still on the camera's memory card.",
                          true, true, false, true};
    // The shot's caption is always its last file's caption. It is kept when any file was kept, and
    // lost holds the last caption only when none was. The rows pair NotDownloaded with a last
    // failed file that had no bytes, and NotWritten with one that had bytes.
    struct Case {
        const char* name;
        std::vector<File> files;
        bool kept;
        const char* lost;
        bool onCard;
        ShotEnd end;
        bool added;
    };
    const Case cases[] = {
        {"one JPEG kept", {jpeg}, true, "", false, ShotEnd::Saved, true},
        {"one JPEG not written", {jpegNotWritten}, false, jpegNotWritten.caption, false, ShotEnd::NotWritten, false},
        {"a pair kept", {raw, jpeg}, true, "", false, ShotEnd::Saved, true},
        {"the RAW not written, the JPEG kept", {rawNotWritten, jpeg}, true, "", false, ShotEnd::Saved, true},
        {"the RAW not downloaded, the JPEG kept", {rawNotDownloaded, jpeg}, true, "", false, ShotEnd::Saved, true},
        {"the RAW kept, then the JPEG lost", {raw, jpegNotWritten}, true, "", false, ShotEnd::Saved, true},
        {"neither written", {rawNotWritten, jpegNotWritten}, false, jpegNotWritten.caption, false,
         ShotEnd::NotWritten, false},
        {"neither downloaded", {rawNotDownloaded, jpegNotDownloaded}, false, jpegNotDownloaded.caption, false,
         ShotEnd::NotDownloaded, false},
        {"neither written, both on the card", {rawOnCard, jpegOnCard}, false, jpegOnCard.caption, true,
         ShotEnd::NotWritten, false},
        {"the first lost, the other never came", {rawNotDownloaded}, false, rawNotDownloaded.caption, false,
         ShotEnd::NotDownloaded, false},
    };
    // Each row starts from a default ShotOutcome, and its files are fed in the order they are
    // listed. A kept RAW followed by a lost JPEG still ends the shot as Saved.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShotOutcome shot;
        for (const File& f : c.files) {
            // Only the caption fields AddShotFile reads are set; the others keep their defaults.
            ShotCaption caption;
            caption.text = f.caption;
            caption.failed = f.failed;
            caption.onCard = f.onCard;
            caption.addToList = f.added;
            AddShotFile(shot, caption, f.hasBytes);
        }
        EXPECT_EQ(shot.caption, c.files.back().caption);
        EXPECT_EQ(shot.kept, c.kept);
        EXPECT_EQ(shot.lost, c.lost);
        EXPECT_EQ(shot.onCard, c.onCard);
        EXPECT_EQ(shot.end, c.end);
        EXPECT_EQ(shot.added, c.added);
    }
}

// A shot under way when its camera goes is said lost with it, as what it
// was (a preview, a bulb exposure, a picture), unless its files tell of it:
// one came (a pair's first, kept or not), or one was coming over.
TEST(ShotLostWithCamera, SaidUnlessItsFilesTell)
{
    struct Case {
        const char* name;
        ShotAtCameraGoing shot;
        const char* said;
    };
    // The lambda marks a shot as under way and sets the four flags the test varies. The "no shot
    // under way" row uses a default-built shot instead.
    const auto under = [](bool preview, bool bulb, bool fileCame, bool downloading) {
        ShotAtCameraGoing shot;
        shot.underWay = true;
        shot.preview = preview;
        shot.bulb = bulb;
        shot.fileCame = fileCame;
        shot.downloading = downloading;
        return shot;
    };
    // A preview is named before a bulb exposure. A file that came, or one that was still
    // downloading, silences the text, and so does a shot that was not under way.
    const Case cases[] = {
        {"no shot under way", ShotAtCameraGoing(), ""},
        {"a picture", under(false, false, false, false),
         "The picture being taken was lost: the camera was disconnected"},
        {"a bulb exposure", under(false, true, false, false),
         "The bulb exposure under way was lost: the camera was disconnected"},
        {"a preview, also in bulb mode", under(true, true, false, false),
         "The preview being taken was lost: the camera was disconnected"},
        {"a pair's first file came", under(false, false, true, false), ""},
        {"its file was coming over", under(false, true, false, true), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShotLostWithCameraText(c.shot), c.said);
    }
}

// A shot whose last file was lost because the camera went leaves the series
// to the camera's shutdown; a file kept before or after it keeps the shot,
// which is then no loss at all.
TEST(ShotFiles, LostWithTheCameraOnlyWhenNoFileWasKept)
{
    struct File {
        bool failed;
        bool cameraGone;
    };
    struct Case {
        const char* name;
        std::vector<File> files;
        bool kept;
        bool withCamera;
    };
    // withCamera is expected only when no file was kept and the last file had cameraGone set. The
    // fifth row shows that an earlier loss with the camera still present does not prevent this.
    const Case cases[] = {
        {"one file lost with the camera", {{true, true}}, false, true},
        {"one file lost, the camera still there", {{true, false}}, false, false},
        {"the first kept, the other lost with the camera", {{false, false}, {true, true}}, true, false},
        {"the first lost with the camera, the other kept", {{true, true}, {false, false}}, true, false},
        {"the first lost, the other lost with the camera", {{true, false}, {true, true}}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShotOutcome shot;
        for (const File& f : c.files) {
            ShotCaption caption;
            // Only the failed flag and the text are set. The text matters only for the caption,
            // which this test does not check.
            caption.text = f.failed ? "Error downloading image: IMG_0004.JPG" : "/pics/0004.JPG";
            caption.failed = f.failed;
            // hasBytes is passed as false for every file, so only failed and cameraGone vary
            // between rows.
            AddShotFile(shot, caption, false, f.cameraGone);
        }
        EXPECT_EQ(shot.kept, c.kept);
        EXPECT_EQ(shot.withCamera, c.withCamera);
    }
}
