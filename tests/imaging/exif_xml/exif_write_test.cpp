// In-place patches, the summary text, renaming, and damaged or hostile input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "common/temp_folder.h"
#include <wx/log.h>
#include <wx/strconv.h>

#include "imaging/exif.h"
#include "imaging/exif_text.h"
#include "tiff_builder.h"

using namespace fixture;

namespace
{

// The length is given explicitly because the literal holds embedded NUL bytes, which a plain char
// pointer constructor would stop at. The result is the eight-byte character code header that the
// tests expect in front of the comment text.
const std::string kCommentHeader("ASCII\0\0\0", 8);

// A JPEG whose comment field is filled with 'x', so that the zero fill shows.
Bytes CommentJpeg(uint32_t count, bool le, Layout* layout)
{
    // The count includes the eight-byte header, so 264 gives 8 header bytes plus 256 'x'
    // characters. That 256-character text is what the comment tests read back before they write
    // anything.
    std::string value = kCommentHeader + std::string(count - 8, 'x');
    const Ifd ifd0{
        Field::Ascii(0x0110, "Canon EOS 7D"),
        Field::Short(0x0112, 1),
        Field::Pointer(0x8769, MakeIfd({ Field::Undefined(0x9286, value) })),
    };
    return WrapInJpeg(BuildTiff(ifd0, le, layout));
}

// Offset in the whole buffer of the comment's text field.
size_t CommentText(const Bytes& jpeg, const Exif& exif)
{
    // m_commentOffset is relative to the TIFF block, so adding m_tiffOffset turns it into a
    // position in the whole JPEG buffer.
    const size_t entry = exif.m_tiffOffset + exif.m_commentOffset;
    // The four bytes at entry + 8 are the entry's value field, which holds the text's offset for a
    // comment this long.
    const unsigned char* v = &jpeg[entry + 8];
    // The offset is assembled in the block's own byte order, so the helper works for both the
    // little- and big-endian builds.
    const uint32_t offset = exif.m_littleEndian ? (v[0] | v[1] << 8 | v[2] << 16 | uint32_t(v[3]) << 24)
                                                 : (uint32_t(v[0]) << 24 | v[1] << 16 | v[2] << 8 | v[3]);
    // The stored offset points at the character code header, so eight bytes are skipped. For
    // example, a stored offset of 0x100 gives m_tiffOffset + 0x108.
    return exif.m_tiffOffset + offset + 8;
}

void Touch(const wxString& path, const char* text = "x")
{
    // The file is opened in binary write mode, so an existing file is truncated. The default
    // single "x" only makes the file exist with nonzero length.
    FILE* f = fopen(path.utf8_str(), "wb");
    // ASSERT_NE in a void helper only returns from the helper, so a failed open stops the write
    // but not the calling test.
    ASSERT_NE(nullptr, f);
    fputs(text, f);
    fclose(f);
}

} // namespace

TEST(ExifWrite, SetOrientationWritesTheValueInTheBlockOrder)
{
    // Each row gives the requested angle, the orientation value expected in the field, and the
    // angle that a fresh parse reports. The 45-degree row shows that an angle with no mapping
    // writes 1 and reads back as 0.
    const struct
    {
        int degrees;
        uint16_t value;
        int readBack;
    } rows[] = { { 0, 1, 0 }, { 90, 6, 90 }, { 180, 3, 180 }, { 270, 8, 270 }, { 45, 1, 0 } };
    for (bool le : { true, false })
    {
        for (const auto& row : rows)
        {
            SCOPED_TRACE(testing::Message() << row.degrees << " degrees, little endian " << le);
            // Junk in the last two bytes of the value field must end up 0.
            const Ifd ifd0{ Field::Raw(0x0112, 3, 1, le ? 0x77660003u : 0x00037766u) };
            Bytes jpeg = WrapInJpeg(BuildTiff(ifd0, le));
            Exif exif = Parse(jpeg);
            // Both byte orders put the value 3 in the field's first short, and that parses as 180
            // before anything is written.
            ASSERT_EQ(180, exif.m_orientation);

            // The junk in the upper two bytes differs by byte order (66 77 or 77 66). The memcmp
            // below checks that SetOrientation writes the whole four-byte field, not only the
            // short.
            exif.SetOrientation(row.degrees, jpeg.data(), jpeg.size());
            EXPECT_EQ(row.degrees, exif.m_orientation);
            const unsigned char* field = &jpeg[exif.m_tiffOffset + exif.m_orientationOffset + 8];
            const unsigned char expected[4] = {
                static_cast<unsigned char>(le ? row.value : 0),
                static_cast<unsigned char>(le ? 0 : row.value), 0, 0 };
            EXPECT_EQ(0, memcmp(expected, field, 4));
            // Parsing the patched buffer again checks that the written value maps back to the
            // angle in the row.
            EXPECT_EQ(row.readBack, Parse(jpeg).m_orientation);
        }
    }
}

TEST(ExifWrite, SetOrientationRefusals)
{
    Layout layout;
    const Bytes original = CommentJpeg(264, true, &layout);
    const Exif exif = Parse(original);
    // The entry position is absolute in the JPEG, so the rows below can damage its tag, type and
    // count bytes directly.
    const size_t entry = exif.m_tiffOffset + exif.m_orientationOffset;

    const struct
    {
        const char* name;
        // SIZE_MAX marks rows that change no byte and only shorten the length passed in.
        size_t at;  // byte to change, or none
        unsigned char value;
        size_t length;  // given to SetOrientation
    } rows[] = {
        { "other tag", entry, 0x13, original.size() },
        { "type LONG", entry + 2, 4, original.size() },
        { "count 2", entry + 4, 2, original.size() },
        { "buffer ends in the entry", SIZE_MAX, 0, entry + 10 },
        { "buffer ends before the block", SIZE_MAX, 0, exif.m_tiffOffset - 1 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Bytes jpeg = original;
        // Every row works on a fresh copy of the original, so one row's damage never carries into
        // the next.
        if (row.at != SIZE_MAX)
            jpeg[row.at] = row.value;
        const Bytes before = jpeg;
        Exif copy = exif;
        copy.SetOrientation(90, jpeg.data(), row.length);
        EXPECT_EQ(before, jpeg);
        // A refused write also sets m_orientation to 0, so after each refusal the record no longer
        // reports the parsed angle.
        EXPECT_EQ(0, copy.m_orientation);
    }

    Exif copy = exif;
    // A null buffer with a nonzero length is refused the same way as a damaged one, and it also
    // clears the orientation.
    copy.SetOrientation(90, nullptr, original.size());
    EXPECT_EQ(0, copy.m_orientation);

    // Without an orientation entry nothing is written.
    Bytes plain = WrapInJpeg(BuildTiff(Ifd{ Field::Ascii(0x0110, "Canon EOS 7D") }, true));
    const Bytes before = plain;
    Exif none = Parse(plain);
    none.SetOrientation(90, plain.data(), plain.size());
    // Parsing a block without an orientation entry leaves no entry position, so SetOrientation has
    // nothing to patch.
    EXPECT_EQ(before, plain);
}

TEST(ExifWrite, SetCommentFillsTheTextField)
{
    const wxString longComment(wxUniChar('c'), 300);
    wxString unconvertible = "Smile ";
    // 0xD800 is a lone surrogate, so the conversion substitutes '?' for it, as the row's expected
    // bytes show.
    unconvertible += wxUniChar(0xD800);  // no multibyte encoding can express it
    unconvertible += "!";
    const struct
    {
        const char* name;
        wxString comment;
        std::string written;
    } rows[] = {
        { "short", "Smile!", "Smile!" },
        { "empty", "", "" },
        { "300 characters", longComment, std::string(255, 'c') },
        { "unconvertible", unconvertible, "Smile ?!" },
        { "line breaks", "one\ntwo", "one\ntwo" },
    };
    for (bool le : { true, false })
    {
        for (const auto& row : rows)
        {
            SCOPED_TRACE(testing::Message() << row.name << ", little endian " << le);
            Layout layout;
            Bytes jpeg = CommentJpeg(264, le, &layout);
            Exif exif = Parse(jpeg);
            // The fixture's comment is 256 'x' characters. This confirms the field is fully
            // populated before it is overwritten, so the zero fill after a shorter comment is
            // visible.
            ASSERT_EQ(wxString(wxUniChar('x'), 256), exif.m_comment);
            const size_t text = CommentText(jpeg, exif);

            exif.SetComment(row.comment, jpeg.data(), jpeg.size());
            // The expected field is the written bytes followed by NULs up to 256 bytes. A
            // 300-character comment is cut to 255 bytes, so at least one NUL always ends the text.
            std::string field(256, '\0');
            std::copy(row.written.begin(), row.written.end(), field.begin());
            EXPECT_EQ(field, std::string(jpeg.begin() + text, jpeg.begin() + text + 256));
            EXPECT_EQ(kCommentHeader, std::string(jpeg.begin() + text - 8, jpeg.begin() + text));
            // SetComment patches only the buffer. The in-memory record keeps the text it parsed,
            // and a new parse is needed to see the change.
            EXPECT_EQ(wxString(wxUniChar('x'), 256), exif.m_comment);  // the record keeps its text
            EXPECT_EQ(wxString(row.written), Parse(jpeg).m_comment);
        }
    }
}

TEST(ExifWrite, SetCommentRefusals)
{
    {
        // Only a 264-byte comment entry is rewritten.
        Bytes jpeg = CommentJpeg(100, true, nullptr);
        const Bytes before = jpeg;
        Exif exif = Parse(jpeg);
        // The parser still records the entry for a 100-byte comment; it is SetComment that refuses
        // any size other than 264.
        ASSERT_NE(0u, exif.m_commentOffset);
        exif.SetComment("Smile!", jpeg.data(), jpeg.size());
        EXPECT_EQ(before, jpeg);
    }
    {
        // A text field that would run past the buffer.
        Layout layout;
        // The text offset 0x100 lies beyond the small TIFF block, so the 264-byte field would run
        // past the end of the buffer.
        const Ifd ifd0{ Field::Pointer(0x8769, MakeIfd({ Field::Raw(0x9286, 7, 264, 0x100) })) };
        Bytes jpeg = WrapInJpeg(BuildTiff(ifd0, true, &layout));
        const Bytes before = jpeg;
        Exif exif = Parse(jpeg);
        ASSERT_NE(0u, exif.m_commentOffset);
        exif.SetComment("Smile!", jpeg.data(), jpeg.size());
        EXPECT_EQ(before, jpeg);
        // A length that stops before the TIFF block starts is refused as well.
        exif.SetComment("Smile!", jpeg.data(), exif.m_tiffOffset - 1);
        EXPECT_EQ(before, jpeg);
    }
    {
        Bytes jpeg = CommentJpeg(264, true, nullptr);
        Exif exif = Parse(jpeg);
        exif.SetComment("Smile!", nullptr, jpeg.size());  // must not crash
        const Bytes before = jpeg;
        const size_t text = CommentText(jpeg, exif);
        // The text field is 256 bytes long, so a buffer ending at text + 255 leaves out its last
        // byte and must be refused.
        exif.SetComment("Smile!", jpeg.data(), text + 255);  // field not wholly inside
        EXPECT_EQ(before, jpeg);
    }
}

TEST(ExifWrite, EncodeTextCutsBetweenCharacters)
{
    const wxCSConv latin1("ISO-8859-1");
    const wxString e = wxString::FromUTF8("\xC3\xA9");   // é
    const wxString euro = wxString::FromUTF8("\xE2\x82\xAC");
    // max counts output bytes, and a character is either written whole or dropped. In the
    // "replacement counts" row, the '?' for the euro sign fills byte 255, so the 'b' is dropped.
    const struct
    {
        const char* name;
        wxString text;
        size_t max;
        const wxMBConv& conv;
        std::string expected;
    } rows[] = {
        { "ascii", "abc", 255, wxConvUTF8, "abc" },
        { "fits", wxString('a', 253) + e, 255, wxConvUTF8, std::string(253, 'a') + "\xC3\xA9" },
        { "would split", wxString('a', 254) + e, 255, wxConvUTF8, std::string(254, 'a') },
        { "three-byte character", euro + euro, 4, wxConvUTF8, "\xE2\x82\xAC" },
        { "latin-1", "caf" + e, 255, latin1, "caf\xE9" },
        { "not in latin-1", "a" + euro + "b", 255, latin1, "a?b" },
        { "replacement counts", wxString('a', 254) + euro + "b", 255, latin1, std::string(254, 'a') + "?" },
        { "NUL ends", wxString("ab") + wxUniChar(0) + "cd", 255, wxConvUTF8, "ab" },
        { "empty", "", 255, wxConvUTF8, "" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // ExifEncodeText stops at a NUL character and at the first character that does not fit,
        // and the character set comes from the converter passed in.
        EXPECT_EQ(row.expected, ExifEncodeText(row.text, row.max, row.conv));
    }
}

TEST(ExifWrite, ExposureSummary)
{
    // Each row fills exposure, f-number, ISO and comment. The summary joins them as "Xsec @ FY,
    // ISO Z 'comment'" and leaves out any part that is empty, zero or non-positive. Newline and
    // carriage-return characters in the comment come out as the two-character sequences \n and \r.
    const struct
    {
        const char* exposure;
        const char* fNumber;
        int iso;
        const char* comment;
        const char* expected;
    } rows[] = {
        { "1/125", "5.6", 100, "", "1/125sec @ F5.6, ISO 100" },
        { "2", "8.0", 0, "", "2sec @ F8.0" },
        { "1/60", "4.0", 400, "line1\nline2\r", "1/60sec @ F4.0, ISO 400 'line1\\nline2\\r'" },
        // Parts the file does not carry are left out with their separators.
        { "", "", 0, "", "" },
        { "", "0.0", 0, "", "" },
        { "", "-2.0", 0, "", "" },
        { "1/125", "", 0, "", "1/125sec" },
        { "1/125", "0.0", 200, "", "1/125sec, ISO 200" },
        { "", "5.6", 0, "", "F5.6" },
        { "", "5.6", 100, "", "F5.6, ISO 100" },
        { "", "", 100, "", "ISO 100" },
        { "", "", 0, "hello", "'hello'" },
        { "", "", 800, "hello", "ISO 800 'hello'" },
        { "30", "22.0", 0, "hi", "30sec @ F22.0 'hi'" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.expected);
        Exif exif;
        exif.m_exposure = row.exposure;
        exif.m_fNumber = row.fNumber;
        exif.m_iso = row.iso;
        exif.m_comment = row.comment;
        EXPECT_EQ(row.expected, exif.GetExposureSummary());
    }
}

TEST(ExifWrite, MovieThumbnailSummary)
{
    TempDir dir;
    // MVI_0001 has a matching .MOV next to its .THM, MVI_0002 has no movie, and MVI_0003 uses a
    // lowercase extension.
    Touch(dir.File("MVI_0001.THM"));
    Touch(dir.File("MVI_0001.MOV"));
    Touch(dir.File("MVI_0002.THM"));
    Touch(dir.File("MVI_0003.thm"));
    Touch(dir.File("MVI_0003.MOV"));
    // A .THM with a sibling .MOV is summarized as a movie and one without as a movie thumbnail,
    // with the capture date appended when present. The lowercase .thm row falls back to the
    // ordinary exposure summary.
    const struct
    {
        const char* name;
        const char* date;
        const char* expected;
    } rows[] = {
        { "MVI_0001.THM", "2014:03:21 14:05:09", "Movie, captured at: 2014:03:21 14:05:09" },
        { "MVI_0001.THM", "", "Movie" },
        { "MVI_0002.THM", "2014:03:21 14:05:09", "Movie thumbnail, captured at: 2014:03:21 14:05:09" },
        { "MVI_0003.thm", "2014:03:21 14:05:09", "1/30sec @ F2.8" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.expected);
        Exif exif;
        exif.m_pathname = dir.File(row.name);
        exif.m_dateTime = row.date;
        exif.m_exposure = "1/30";
        exif.m_fNumber = "2.8";
        EXPECT_EQ(row.expected, exif.GetExposureSummary());
    }
}

TEST(ExifWrite, Rename)
{
    TempDir dir;
    Touch(dir.File("IMG_0001.JPG"), "one");
    Touch(dir.File("taken.jpg"), "old");
    Exif exif;
    exif.m_pathname = dir.File("IMG_0001.JPG");

    // Replaces an existing file.
    EXPECT_EQ("", exif.Rename(dir.File("taken.jpg")));
    // A successful rename returns an empty string and updates m_pathname to the new name.
    EXPECT_EQ(dir.File("taken.jpg"), exif.m_pathname);
    EXPECT_FALSE(wxFileExists(dir.File("IMG_0001.JPG")));
    wxFile renamed(dir.File("taken.jpg"));
    // The length of 3 shows that the renamed file's "one" replaced the three-byte "old" content.
    EXPECT_EQ(3, renamed.Length());

    // A name with non-ASCII characters checks that the path survives conversion for the file
    // system call.
    const wxString unicodeName = dir.File(wxString::FromUTF8("f\xC3\xA9te \xE4\xB8\xAD.jpg"));
    EXPECT_EQ("", exif.Rename(unicodeName));
    EXPECT_TRUE(wxFileExists(unicodeName));

    Exif missing;
    missing.m_pathname = dir.File("nothing.jpg");
    // wxLogNull silences the error message wxWidgets logs when the rename fails, for the rest of
    // this scope.
    wxLogNull quiet;
    // On failure Rename returns the error text and leaves m_pathname as it was.
    EXPECT_EQ("Error renaming image", missing.Rename(dir.File("other.jpg")));
    EXPECT_EQ(dir.File("nothing.jpg"), missing.m_pathname);
}

// --- Damaged and hostile input ------------------------------------------------

namespace
{

Bytes FullCanonJpeg(bool le)
{
    // The maker note carries text, number, array and opaque fields, so that truncation and random
    // damage hit every kind of read.
    Ifd ifd0 = CanonIfd0("Canon EOS 40D",
                         { Field::Ascii(0x0007, "Firmware Version 1.1.1"),
                           Field::Ascii(0x0009, "Studio Owner Name"),
                           Field::Long(0x000C, 123456),
                           Field::Shorts(0x0004, std::vector<uint16_t>(34, 3)),
                           Field::Shorts(0x0012, std::vector<uint16_t>(48, 5)),
                           Field::Shorts(0x0093, std::vector<uint16_t>(10, 1)),
                           Field::Undefined(0x000D, std::string(1536, '\x11')),
                           Field::Undefined(0x0094, std::string(8, '\x22')),
                           Field::Short(0x00B4, 1) });
    return WrapInJpeg(BuildTiff(ifd0, le));
}

} // namespace

TEST(ExifHostile, EveryTruncationIsReadSafely)
{
    for (bool le : { true, false })
    {
        const Bytes full = FullCanonJpeg(le);
        const Exif whole = Parse(full);
        ASSERT_EQ("Firmware Version 1.1.1", whole.m_firmwareVersion);
        // The value comes from the field the builder places last, so a truncated copy that drops
        // any byte loses at least that field.
        ASSERT_EQ(0x034, whole.m_afPointsInFocus);  // the camera information came last
        for (size_t length = 0; length < full.size(); ++length)
        {
            // A fresh allocation of exactly this length, so that the address
            // sanitizer sees any read past it.
            std::vector<unsigned char> cut(full.begin(), full.begin() + length);
            // shrink_to_fit asks for an allocation of exactly length bytes, so a read one byte
            // past the data falls outside the buffer.
            cut.shrink_to_fit();
            // An empty prefix is passed as a null pointer with length zero, which also exercises
            // the constructor's empty case.
            Exif exif(cut.empty() ? nullptr : cut.data(), cut.size());
            // Both writers are run on every prefix too, so a patch that would land past the cut is
            // also exercised.
            exif.SetOrientation(90, cut.data(), cut.size());
            exif.SetComment("x", cut.data(), cut.size());
            // Whatever was read is what the whole file holds.
            if (!exif.m_model.empty())
            {
                // A partial read may leave the model empty, but any model it does report must
                // match the full file.
                EXPECT_EQ(whole.m_model, exif.m_model) << "length " << length;
            }
        }
    }
}

TEST(ExifHostile, BadOffsetsAndCountsGiveNoData)
{
    // An offset this close to the 32-bit limit wraps around when a count is added. The 0xFFFFFFFF
    // counts likewise overflow any size computed from them.
    const uint32_t far = 0xFFFFFFF0u;
    const struct
    {
        const char* name;
        Ifd ifd0;
    } rows[] = {
        { "model offset", Ifd{ Field::Raw(0x0110, 2, 20, far) } },
        { "model count", Ifd{ Field::Raw(0x0110, 2, 0xFFFFFFFFu, 8) } },
        { "date offset", Ifd{ Field::Raw(0x0132, 2, 20, far) } },
        { "Exif IFD offset", Ifd{ Field::Raw(0x8769, 4, 1, far) } },
        { "exposure offset", Ifd{ Field::Pointer(0x8769, MakeIfd({ Field::Raw(0x829A, 5, 1, far) })) } },
        { "f-number offset", Ifd{ Field::Pointer(0x8769, MakeIfd({ Field::Raw(0x829D, 5, 1, far) })) } },
        { "comment count", Ifd{ Field::Pointer(0x8769, MakeIfd({ Field::Raw(0x9286, 7, 0xFFFFFFFFu, 8) })) } },
        { "comment offset", Ifd{ Field::Pointer(0x8769, MakeIfd({ Field::Raw(0x9286, 7, 264, far) })) } },
        { "maker note offset", Ifd{ Field::Pointer(0x8769, MakeIfd({ Field::Raw(0x927C, 7, 100, far) })) } },
        { "maker note strings",
          Ifd{ Field::Pointer(0x8769, MakeIfd({ Field::Pointer(0x927C, MakeIfd({
              Field::Raw(0x0007, 2, 30, far), Field::Raw(0x0009, 2, 0xFFFFFFFFu, 0) })) })) } },
        { "maker note arrays",
          Ifd{ Field::Pointer(0x8769, MakeIfd({ Field::Pointer(0x927C, MakeIfd({
              Field::Raw(0x0012, 3, 0x7FFFFFFFu, 8), Field::Raw(0x0012, 3, 48, far),
              Field::Raw(0x000D, 7, 0xFFFFFFFFu, 8), Field::Raw(0x000D, 7, 1536, far),
              Field::Raw(0x0094, 7, 8, far) })) })) } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        for (bool le : { true, false })
        {
            Bytes tiff = BuildTiff(row.ifd0, le);
            // A bare TIFF block is parsed without a JPEG wrapper, and the exact-size allocation
            // exposes any read past its end.
            tiff.shrink_to_fit();
            Exif exif = Parse(tiff);
            EXPECT_TRUE(exif.m_model.empty());
            EXPECT_TRUE(exif.m_dateTime.empty());
            EXPECT_TRUE(exif.m_exposure.empty());
            EXPECT_TRUE(exif.m_comment.empty());
            EXPECT_TRUE(exif.m_firmwareVersion.empty());
            EXPECT_TRUE(exif.m_ownerName.empty());
            EXPECT_EQ(0, exif.m_afPointsInFocus7);
            EXPECT_EQ(0, exif.m_afPointsInFocus45[0]);
            // The write runs after a failed parse to check that SetComment copes with a record
            // holding no usable positions.
            exif.SetComment("x", tiff.data(), tiff.size());
        }
    }
}

TEST(ExifHostile, BadIfd0Headers)
{
    // The built block has its byte order at 0, 42 at 2, the IFD0 offset at 4 and the entry count
    // at 8. The rows overwrite those bytes.
    Bytes tiff = BuildTiff(Ifd{ Field::Ascii(0x0110, "Canon EOS 7D") }, true);
    const struct
    {
        const char* name;
        size_t at;
        std::vector<unsigned char> bytes;
    } rows[] = {
        { "not 42", 2, { 43, 0 } },
        { "IFD0 past the end", 4, { 0xF0, 0xFF, 0xFF, 0xFF } },
        { "IFD0 at the last byte", 4, { 0xFF, 0xFF, 0, 0 } },
        { "no entries", 8, { 0, 0 } },
        { "more entries than bytes", 8, { 0xFF, 0xFF } },
        { "byte order", 0, { 'X', 'X' } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Bytes bad = tiff;
        std::copy(row.bytes.begin(), row.bytes.end(), bad.begin() + row.at);
        // A bare file with a bad byte order is not recognized as TIFF at all. Wrapping it in a
        // JPEG makes the parse reach the byte order check inside the Exif block.
        if (row.name == std::string("byte order"))
            bad = WrapInJpeg(bad);  // a bare file must start with a byte order
        EXPECT_TRUE(Parse(bad).m_model.empty());
    }
}

TEST(ExifHostile, IfdsPointingAtEachOtherEndQuickly)
{
    // 2000 Exif pointers to one Exif IFD of 2000 maker-note pointers to one
    // maker note of 2000 entries: 8e9 entries if every pointer were followed.
    std::vector<Field> makerFields(2000, Field::Short(0x0001, 1));
    // Only the first maker note entry carries the owner name, so the test shows whether the shared
    // maker note is read at least once.
    makerFields.front() = Field::Ascii(0x0009, "Loop Owner");
    auto maker = std::make_shared<Ifd>();
    maker->fields = makerFields;
    auto exif = std::make_shared<Ifd>();
    exif->fields.assign(2000, Field::Pointer(0x927C, maker));
    // The ISO field sits first in the shared Exif IFD, and the remaining 1999 fields all point at
    // the maker note.
    exif->fields.front() = Field::Short(0x8827, 200);
    Ifd ifd0;
    ifd0.fields.push_back(Field::Ascii(0x0110, "Canon EOS 7D"));
    ifd0.fields.insert(ifd0.fields.end(), 2000, Field::Pointer(0x8769, exif));

    // The parse must finish promptly and still collect the model, ISO and owner name from the
    // first visit to each shared directory.
    const Exif record = Parse(BuildTiff(ifd0, true));
    EXPECT_EQ("Canon EOS 7D", record.m_model);
    EXPECT_EQ(200, record.m_iso);
    EXPECT_EQ("Loop Owner", record.m_ownerName);
}

TEST(ExifHostile, RandomlyDamagedFiles)
{
    // Under the sanitizers (where the Exif fuzz test runs besides) a third.
#ifdef CALVEXA_SANITIZED
    const int rounds = 1000;
#else
    const int rounds = 3000;
#endif
    // The fixed seed makes every round reproducible, so a failing input can be rebuilt from its
    // round number.
    std::mt19937 random(20240611);
    for (bool le : { true, false })
    {
        const Bytes original = FullCanonJpeg(le);
        for (int round = 0; round < rounds; ++round)
        {
            Bytes damaged = original;
            // Each round overwrites one to eight random bytes, then cuts zero to 63 bytes from the
            // end.
            const int flips = 1 + static_cast<int>(random() % 8);
            for (int f = 0; f < flips; ++f)
                damaged[random() % damaged.size()] = static_cast<unsigned char>(random());
            damaged.resize(damaged.size() - random() % 64);
            damaged.shrink_to_fit();
            Exif exif = Parse(damaged);
            // The writers run on whatever the damaged parse recorded, and a second parse then
            // reads the patched buffer.
            exif.SetOrientation(270, damaged.data(), damaged.size());
            exif.SetComment("damaged", damaged.data(), damaged.size());
            Exif again = Parse(damaged);
            (void)again;
        }
    }
}
