// The decisions of the object callback that need no camera: which kind of
// file an item is, which items the user wants on the computer, which items are
// movies and which bodies announce card-only saves.
#pragma once

#include "camera/camera.h"

#include <wx/string.h>

struct HostSnapshot;

// The kind of file to name for a downloaded item, from its camera file name
// and the previous one. Raw when the name ends in "CR2" in any case; the
// second of a RAW+JPEG pair when its first eight characters equal those of
// `previousName` exactly.
CCamera::ImageType TransferImageKind(const wxString& cameraName, const wxString& previousName);

// The file `cameraName` is the first of its RAW+JPEG pair, whose other file
// is still to come: RAW+JPEG is recorded and its stem (first eight
// characters) is not that of the file handled before it (`previousName`,
// whether that one came over or not).
bool FirstFileOfPair(bool rawPlusJpeg, const wxString& cameraName, const wxString& previousName);

// The camera's name of the other file of a RAW+JPEG pair: the same stem
// (first eight characters) with ".JPG" for a RAW ("CR2" in any case), else
// ".CR2".
wxString OtherFileOfPair(const wxString& cameraName);

// What the window and stderr are told about a picture whose download failed
// on every try: "Error downloading image: " and the camera's file name (just
// "Error downloading image" when even that could not be read), with " (The
// connection to the camera was lost)" when it failed because the camera no
// longer answers (`cameraGone`), then where the picture is now: in the folder
// as the other file of its RAW+JPEG pair (`pairSavedAs`, that file's path),
// still on the memory card when the camera also stores it there
// (`keptOnCard`), otherwise lost: only this file when it is the first of a
// RAW+JPEG pair (`otherFileToCome`), whose other file is said when it comes.
wxString DownloadGivenUpText(const wxString& cameraName, bool keptOnCard,
                             const wxString& pairSavedAs = wxString(), bool otherFileToCome = false,
                             bool cameraGone = false);

// What is said of a picture whose file could be written neither where its
// name says nor in the rescue folder (`failed`, SaveShot's text with both
// reasons), then where the picture is now, as DownloadGivenUpText says it:
// in the folder as the other file of its RAW+JPEG pair, still on the memory
// card, or lost; only this file is lost when it is the first of a RAW+JPEG
// pair (`otherFileToCome`), whose other file is said when it comes.
wxString ShotNotWrittenText(const wxString& failed, bool keptOnCard, const wxString& pairSavedAs,
                            bool otherFileToCome);

// What is said of a new movie whose thumbnail could be written nowhere
// (`failed`, SaveShot's text): the movie stays on the card, and Download
// Movies..., which goes by the session's thumbnails, does not offer it.
wxString MovieThumbnailNotWrittenText(const wxString& failed);

// The raw half of a RAW+JPEG pair that the user keeps on the card only:
// ".CR2" (exact case) after the first character, saving to camera and
// computer, "only JPEG to the computer" on and RAW+JPEG selected.
bool IgnoreImage(const HostSnapshot& host, const wxString& cameraName);

// A camera is connected and images are saved to its card only.
bool SaveToCameraOnly(const HostSnapshot& host);

// A movie file: ".MOV" (exact case) after the first character.
bool IsMovieFileName(const wxString& cameraName);

// The degrees written into a downloaded image for an orientation setting
// (0 landscape, 1 270, 2 90, 3 180); -1 for 4 (as the camera recorded it) and
// anything unknown.
int OrientationDegrees(int orientationSetting);

// Bodies on which the arrival of a new file on the card ends a card-only
// shot: those of the newer save-target encoding. They hand the computer
// nothing when saving to the card only, so no image would end the shot; the
// older bodies send the file to the computer as well, and its arrival ends
// it.
bool AnnouncesCardItems(const CCamera& camera);
