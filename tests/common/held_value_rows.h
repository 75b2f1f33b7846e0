// One table of values read from a file, for both readers: the preferences
// reader and the profile reader must give every row the same value and tell
// it in the same words. Each reader starts from the program's defaults.
#pragma once

#include "app/settings.h"
#include "photobooth_settings/photobooth_settings.h"

#include <wx/string.h>

#include <vector>

struct HeldValueRow {
    const char* name;
    // The preferences key and the profile element of the setting.
    const char* key;
    const char* element;
    // The value's text as the file holds it.
    const char* text;
    // What the setting holds after the read, as text.
    wxString (*value)(const PhotoboothSettings&);
    const char* expected;
    // A part of the notice ("" when nothing may be told), and what it must
    // not say (a file key, a value the file did not hold).
    const char* said;
    const char* unsaid;
};

inline std::vector<HeldValueRow> HeldValueRows()
{
    using P = PhotoboothSettings;
#define HELD_INT(member) [](const P& s) { return wxString::Format("%d", s.member); }
#define HELD_BOOL(member) [](const P& s) { return wxString::Format("%d", int(s.member)); }
    return {
        {"live view height 60 kept", "PhotoboothEvfMaxHeight", "photoboothEvfMaxHeight", "60",
         HELD_INT(m_photoboothEvfMaxHeight), "60", "", ""},
        {"live view height 20 to the control's 50", "PhotoboothEvfMaxHeight",
         "photoboothEvfMaxHeight", "20", HELD_INT(m_photoboothEvfMaxHeight), "50",
         "Live View height (pixels) 20 became 50", "EvfMaxHeight"},
        {"live view height of 20 digits", "PhotoboothEvfMaxHeight", "photoboothEvfMaxHeight",
         "99999999999999999999", HELD_INT(m_photoboothEvfMaxHeight), "1000",
         "Live View height (pixels) 99999999999999999999 became 1000", ""},
        {"negative crop", "PhotoboothEvfCrop", "photoboothEvfCrop", "-3",
         HELD_INT(m_photoboothEvfCrop), "0", "Live View crop (pixels) -3 became 0", ""},
        {"start option 99", "PhotoboothUseMouseToTrigger", "photoboothUseMouseToTrigger", "99",
         HELD_INT(m_photoboothUseMouseToTrigger), "5", "Start options 99 became 5",
         "UseMouseToTrigger"},
        {"rows as a word", "PhotoboothNumberOfRows", "photoboothNumberOfRows", "six",
         HELD_INT(m_photoboothNumberOfRows), "2", "Rows \"six\" became 2", "0 became"},
        {"digits then letters", "NumberOfPhotoboothImages", "numberOfPhotoboothImages", "12abc",
         HELD_INT(m_numberOfPhotoboothImages), "4",
         "Number of images (1 to 20) \"12abc\" became 4", ""},
        {"copies of 20 digits below", "PhotoboothPrintCopies", "photoboothPrintCopies",
         "-99999999999999999999", HELD_INT(m_photoboothPrintCopies), "1",
         "Number of copies to print [1 to 9] -99999999999999999999 became 1", ""},
        {"empty first interval", "PhotoboothFirstInterval", "photoboothFirstInterval", "",
         HELD_INT(m_photoboothFirstInterval), "5", "Delay before taking first photo \"\" became 5",
         ""},
        {"interval -5 also for the first", "PhotoboothInterval", "photoboothInterval", "-5",
         HELD_INT(m_photoboothFirstInterval), "1",
         "Delay before taking remaining photos -5 became 1", "first photo"},
        {"live view on as a word", "PhotoboothEnableLiveView", "photoboothEnableLiveView", "12abc",
         HELD_BOOL(m_photoboothEnableLiveView), "1",
         "Enable Live View for fullscreen photobooth shooting \"12abc\" became 1", ""},
        // On and off as the operator writes them: taken as meant, without a word.
        {"black and white as true", "PhotoboothBW", "photoboothBW", "true", HELD_BOOL(m_photoboothBW),
         "1", "", ""},
        {"black and white as Yes with blanks", "PhotoboothBW", "photoboothBW", " Yes ",
         HELD_BOOL(m_photoboothBW), "1", "", ""},
        {"crop to fit as ON", "PhotoboothCropToFit", "photoboothCropToFit", "ON",
         HELD_BOOL(m_photoboothCropToFit), "1", "", ""},
        {"live view as off", "PhotoboothEnableLiveView", "photoboothEnableLiveView", "off",
         HELD_BOOL(m_photoboothEnableLiveView), "0", "", ""},
        {"live view as False", "PhotoboothEnableLiveView", "photoboothEnableLiveView", "False",
         HELD_BOOL(m_photoboothEnableLiveView), "0", "", ""},
        {"live view as no", "PhotoboothEnableLiveView", "photoboothEnableLiveView", "no",
         HELD_BOOL(m_photoboothEnableLiveView), "0", "", ""},
        {"black and white as 1", "PhotoboothBW", "photoboothBW", "1", HELD_BOOL(m_photoboothBW), "1",
         "", ""},
        // Another number is on, told as held; another text keeps the value, told.
        {"black and white as 2", "PhotoboothBW", "photoboothBW", "2", HELD_BOOL(m_photoboothBW), "1",
         "Print photos in black and white 2 became 1", "Not readable"},
        {"black and white as -1", "PhotoboothBW", "photoboothBW", "-1", HELD_BOOL(m_photoboothBW),
         "1", "Print photos in black and white -1 became 1", "Not readable"},
        {"black and white as maybe", "PhotoboothBW", "photoboothBW", "maybe",
         HELD_BOOL(m_photoboothBW), "0", "Print photos in black and white \"maybe\" became 0",
         "Out of range"},
        {"live view as onn", "PhotoboothEnableLiveView", "photoboothEnableLiveView", "onn",
         HELD_BOOL(m_photoboothEnableLiveView), "1",
         "Enable Live View for fullscreen photobooth shooting \"onn\" became 1", ""},
        {"colour that is none", "PhotoboothMsgColour", "photoboothMsgColour", "#GGGGGG",
         [](const P& s) { return s.m_photoboothMsgColour.GetAsString(wxC2S_HTML_SYNTAX); },
         "#FFFFFF", "Text displayed when counting down to taking photo (Color) \"#GGGGGG\" became #FFFFFF",
         ""},
        {"font of size 0", "PhotoboothCaption1Font", "photoboothCaption1Font", "Sans 0",
         [](const P& s) { return wxString::Format("%d", s.m_photoboothCaption1Font.GetPointSize()); },
         "24", "Caption 1: Font \"Sans 0\" became ", ""},
        // Read, but not installed here: not said as unreadable.
        {"font of a face no installed font has", "PhotoboothCaption2Font", "photoboothCaption2Font",
         "NoSuchFaceAnywhere Bold 30",
         [](const P& s) { return s.m_photoboothCaption2Font.GetFaceName(); }, "Sans",
         "Caption 2: Font \"NoSuchFaceAnywhere Bold 30\" became Sans Bold 30", "Not readable"},
        // Told once, with all that was changed in it.
        {"font of an unknown face and a size out of range", "PhotoboothCaption1Font",
         "photoboothCaption1Font", "NoSuchFaceAnywhere Bold 999",
         [](const P& s) {
             return s.m_photoboothCaption1Font.GetFaceName()
                 + wxString::Format(" %d", s.m_photoboothCaption1Font.GetPointSize());
         },
         "Sans 100", "Caption 1: Font \"NoSuchFaceAnywhere Bold 999\" became Sans Bold 100",
         "Out of range"},
        {"caption angle in range", "PhotoboothCaption2Angle", "photoboothCaption2Angle", " -90 ",
         HELD_INT(m_photoboothCaption2Angle), "-90", "", ""},
    };
#undef HELD_INT
#undef HELD_BOOL
}
