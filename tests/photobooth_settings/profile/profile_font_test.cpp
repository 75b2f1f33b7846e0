// The font text of a profile: the eight-field form written and read, the
// toolkit's native form read, and unreadable texts that keep the old font.
#include <gtest/gtest.h>

#include "photobooth_settings/profile_font.h"

namespace {

TEST(ProfileFont, EightFieldsRoundTrip)
{
    const wxFont fonts[] = {
        wxFont(wxFontInfo(24)),
        wxFont(wxFontInfo(31).FaceName("Serif").Bold()),
        wxFont(wxFontInfo(9).FaceName("Monospace").Italic().Underlined()),
        wxFont(wxFontInfo(12).FaceName("Sans").Light()),
        wxFont(wxFontInfo(20).Family(wxFONTFAMILY_TELETYPE)),
        wxFont(wxFontInfo(20).Family(wxFONTFAMILY_DECORATIVE).Slant()),
        *wxNORMAL_FONT,
        wxFont("Serif Bold Italic 22"),
    };
    for (const wxFont& font : fonts) {
        const wxString text = FontToProfileText(font);
        EXPECT_TRUE(text.StartsWith("0;")) << text;
        EXPECT_EQ(text.Freq(';'), 7) << text;
        wxFont read;
        HeldValues held;
        ASSERT_TRUE(FontFromProfileText(text, read, "photoboothMsgFont", &held)) << text;
        EXPECT_EQ(FontToProfileText(read), text);
        EXPECT_TRUE(held.Empty()) << held.Text("p");
    }
    EXPECT_EQ(FontToProfileText(wxFont()), "");
}

TEST(ProfileFont, ReadForms)
{
    struct Case {
        const char* text;
        bool read;
        int size;
        wxFontWeight weight;
        wxFontStyle style;
        bool underlined;
        const char* face;
    };
    const Case cases[] = {
        {"0;20;74;93;700;1;Sans;0", true, 20, wxFONTWEIGHT_BOLD, wxFONTSTYLE_ITALIC, true, "Sans"},
        // The older weight numbers.
        {"0;14;74;90;92;0;Serif;0", true, 14, wxFONTWEIGHT_BOLD, wxFONTSTYLE_NORMAL, false, "Serif"},
        {"0;14;74;90;90;0;Serif;0", true, 14, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, false, "Serif"},
        {"0;14;74;94;91;0;Serif;0", true, 14, wxFONTWEIGHT_LIGHT, wxFONTSTYLE_SLANT, false, "Serif"},
        // Unknown numbers fall back to the plain values.
        {"0;16;5;7;5000;0;Sans;99999", true, 16, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, false, "Sans"},
        // A face holding ";" is read whole; no installed font has it, so the
        // font gets the toolkit's sans face.
        {"0;16;74;90;400;0;A;B;0", true, 16, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, false, "Sans"},
        // The toolkit's native description.
        {"Serif Bold Italic 22", true, 22, wxFONTWEIGHT_BOLD, wxFONTSTYLE_ITALIC, false, "Serif"},
        {"", false, 0, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, false, ""},
        {"0;", false, 0, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, false, ""},
        {"0;0;74;90;400;0;Sans;0", false, 0, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, false, ""},
        {"0;big;74;90;400;0;Sans;0", false, 0, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, false, ""},
        {"0;12;74;90;400;2;Sans;0", false, 0, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, false, ""},
        {"no size at all", false, 0, wxFONTWEIGHT_NORMAL, wxFONTSTYLE_NORMAL, false, ""},
    };
    const wxFont before(wxFontInfo(11).FaceName("Monospace"));
    for (const Case& c : cases) {
        wxFont font = before;
        EXPECT_EQ(FontFromProfileText(c.text, font), c.read) << c.text;
        if (!c.read) {
            EXPECT_EQ(FontToProfileText(font), FontToProfileText(before)) << c.text;
            continue;
        }
        EXPECT_EQ(font.GetPointSize(), c.size) << c.text;
        EXPECT_EQ(font.GetWeight(), c.weight) << c.text;
        EXPECT_EQ(font.GetStyle(), c.style) << c.text;
        EXPECT_EQ(font.GetUnderlined(), c.underlined) << c.text;
        EXPECT_EQ(font.GetFaceName(), wxString(c.face)) << c.text;
    }
}

// What a reader changed of a font is told once, with all of it: a face no
// installed font has is told as not installed (the text was read), with the
// whole text and the font it became, the held size in it; a size alone is
// told as held.
TEST(ProfileFont, WhatWasChangedOfAFontIsToldOnce)
{
    const struct {
        const char* text;
        const char* told;
    } cases[] = {
        {"0;999;74;90;400;0;NoSuchFaceAnywhere;0",
         "Not installed on this computer, named in p: Caption 1: Font \"0;999;74;90;400;0;NoSuchFaceAnywhere;0\" became "
         "Sans 100."},
        {"NoSuchFaceAnywhere Bold 999",
         "Not installed on this computer, named in p: Caption 1: Font \"NoSuchFaceAnywhere Bold 999\" became Sans Bold 100."},
        {"NoSuchFaceAnywhere 12", "Not installed on this computer, named in p: Caption 1: Font \"NoSuchFaceAnywhere 12\" became Sans 12."},
        {"0;999;74;90;400;0;Sans;0", "Out of range in p: Caption 1: Font 999 became 100."},
        {"Sans 999", "Out of range in p: Caption 1: Font 999 became 100."},
        {"Sans 12", ""},
        {"0;12;74;93;700;1;Sans;0", ""},
        // The older weight numbers are the font the file names.
        {"0;14;74;90;92;0;Serif;0", ""},
        // Numbers no family, style, weight or encoding has: the plain ones.
        {"0;16;5;7;5000;0;Sans;99999",
         "Out of range in p: Caption 1: Font 0;16;5;7;5000;0;Sans;99999 became Sans 16."},
        {"0;999;74;7;400;0;Sans;0", "Out of range in p: Caption 1: Font 0;999;74;7;400;0;Sans;0 became Sans 100."},
        {"0;999;74;7;400;0;NoSuchFaceAnywhere;0",
         "Not installed on this computer, named in p: Caption 1: Font \"0;999;74;7;400;0;NoSuchFaceAnywhere;0\" became Sans 100."},
    };
    for (const auto& c : cases) {
        wxFont font(wxFontInfo(11).FaceName("Monospace"));
        HeldValues held;
        ASSERT_TRUE(FontFromProfileText(c.text, font, "photoboothCaption1Font", &held)) << c.text;
        EXPECT_EQ(held.Text("p"), wxString::FromUTF8(c.told)) << c.text;
    }
}

}  // namespace
