/*
 * Reads a JPEG or bare TIFF buffer into an Exif record and can patch two of its entries back in
 * place. The constructor clears every field and detects the container. It hands the TIFF block to
 * ParseTIFF, which walks IFD0, descends into the Exif IFD and from there into the maker-note
 * directory; each entry visited spends from the shared m_entriesLeft budget. Field reads go
 * through readShort and readLong, which use the m_littleEndian that ParseTIFF set and throw an int
 * when out of bounds; the constructor catches it and keeps what was read. SetOrientation and
 * SetComment rely on entry offsets and m_tiffOffset recorded while parsing, so they only act after
 * a parsing constructor has read the same buffer.
 */
#include "imaging/exif.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include "imaging/exif_text.h"

namespace
{

// TIFF field type codes as they appear in an entry's type field; only these values are ever
// compared against.
enum : int
{
    kTypeAscii = 2,
    kTypeShort = 3,
    kTypeLong = 4,
    kTypeRational = 5,
    kTypeUndefined = 7,
    kTypeSRational = 10,
    kTypeIfd = 13,
};

// The value thrown by the bounds checks and by CountEntry; each catch in this file catches int, so
// this throw ends the parse or patch in progress.
const int kOutOfRange = 1;

// A file never holds this many IFD entries; only IFDs that point into each
// other's entries over and over get there.
const unsigned long kMaxEntriesPerParse = 65536;

// The rules never look past entry 38 of a SHORT array.
const unsigned long kShortsUsed = 64;

// True when an entry holds exactly one value of one of the given types, so
// its value field can be read as that value.
bool IsSingle(unsigned short type, uint32_t count, std::initializer_list<int> types)
{
    // A count other than one means the value field holds an offset or several values, never a
    // single value.
    if (count != 1)
        return false;
    for (int t : types)
    {
        if (type == t)
            return true;
    }
    return false;
}

// An unsigned number that stands in the value field (SHORT or LONG, one value).
bool IsSingleNumber(unsigned short type, uint32_t count)
{
    return IsSingle(type, count, { kTypeShort, kTypeLong });
}

// Byte-for-byte text: each byte one character of code 0 to 255.
wxString BytesToText(const unsigned char* bytes, unsigned long count)
{
    // Text stops at the first NUL within count bytes, so "Model\0" with count 6 gives five
    // characters; with no NUL all count bytes are kept.
    const void* nul = memchr(bytes, 0, count);
    if (nul != nullptr)
        count = static_cast<unsigned long>(static_cast<const unsigned char*>(nul) - bytes);
    // ISO 8859-1 maps each byte to the code point of the same value, so no byte sequence fails to
    // convert.
    return wxString(reinterpret_cast<const char*>(bytes), wxConvISO8859_1, count);
}

// True when every byte from offset to offset + size - 1 lies in a block of length bytes; a zero
// size at offset == length counts as fitting.
bool Fits(unsigned long offset, unsigned long size, unsigned long length)
{
    // offset and size come from 32-bit fields, so the sum cannot wrap.
    return offset + size <= length;
}

// A plain substring test on each part in turn, case-sensitive, which is why callers pass the
// lowercased model.
bool ContainsAny(const wxString& text, std::initializer_list<const char*> parts)
{
    for (const char* part : parts)
    {
        if (text.Contains(part))
            return true;
    }
    return false;
}

// Builds a nine-bit mask by copying single bits of two raw bytes to fixed positions: all eight
// bits of main are used, and only bit 0x01 of extra. For example main 0x02 and extra 0x01 give
// 0x001 | 0x020 = 0x021.
int NinePoint(unsigned char main, unsigned char extra)
{
    static const struct
    {
        int maskBit;
        unsigned char sourceBit;
        bool fromExtra;
    } bits[] = {
        { 0x001, 0x02, false }, { 0x002, 0x08, false }, { 0x004, 0x10, false },
        { 0x008, 0x80, false }, { 0x010, 0x01, false }, { 0x020, 0x01, true },
        { 0x040, 0x20, false }, { 0x080, 0x40, false }, { 0x100, 0x04, false },
    };
    int mask = 0;
    for (const auto& bit : bits)
    {
        if (((bit.fromExtra ? extra : main) & bit.sourceBit) != 0)
            mask |= bit.maskBit;
    }
    return mask;
}

} // namespace

// Leaves every field at its cleared value; nothing is parsed and the capture time is 0.
Exif::Exif()
{
    Clear();
    m_captureTime = 0;
}

Exif::Exif(const unsigned char* data, unsigned long length)
{
    Clear();
    // The capture time falls back to now; ParseDateTime replaces it only when the file's DateTime
    // gives a valid time.
    m_captureTime = time(nullptr);
    // Fewer than 4 bytes cannot hold either signature, so the record keeps its cleared values and
    // the current time.
    if (data == nullptr || length < 4)
        return;

    // The budget is set only here, so each parsing constructor starts with the full count, and
    // every IFD entry walked during this call spends one.
    m_entriesLeft = kMaxEntriesPerParse;
    try
    {
        // A buffer that opens with a TIFF header in either byte order is the TIFF block itself, so
        // block offsets equal buffer offsets. Anything else starting with 0xFF is read as a JPEG
        // marker stream; other buffers are left unread.
        if ((memcmp(data, "MM\0*", 4) == 0) || (memcmp(data, "II*\0", 4) == 0))
        {
            m_tiffOffset = 0;
            ParseTIFF(data, length);
        }
        else if (data[0] == 0xFF)
        {
            ParseJpeg(data, length);
        }
    }
    catch (int)
    {
        // A damaged block: keep what was read before the damage.
    }
    // Runs after the catch, so a date read before the damage still sets the capture time.
    ParseDateTime();
}

// Resets every public field and the entry budget to empty or zero; both constructors start from
// here.
void Exif::Clear()
{
    m_littleEndian = false;
    m_pathname.clear();
    m_colourSpace.clear();
    m_firmwareVersion.clear();
    m_ownerName.clear();
    m_model.clear();
    m_serialNumber.clear();
    m_fNumber.clear();
    m_exposure.clear();
    m_dateTime.clear();
    m_comment.clear();
    m_commentOffset = 0;
    m_afPointsInFocus7 = 0;
    m_afPointsInFocus = 0;
    m_afPointsInFocus5D = 0;
    m_afPointsInFocus61 = 0;
    m_shotInfo14 = 0;
    memset(m_afPointsInFocus45, 0, sizeof m_afPointsInFocus45);
    m_orientation = 0;
    m_orientationOffset = 0;
    m_tiffOffset = 0;
    m_iso = 0;
    m_fileNumber = 0;
    m_captureTime = 0;
    m_entriesLeft = 0;
}

// Walks segments with i on each marker byte, whose preceding 0xFF was checked by the step before.
// The two following bytes are the big-endian segment length, which counts those two bytes. Markers
// 0xD8 and 0xD9 carry no length. Any malformed step ends the walk quietly.
void Exif::ParseJpeg(const unsigned char* data, unsigned long length)
{
    // Starting at 1 skips the first 0xFF; in a file opening FF D8 FF E1, the D8 gives next = 2,
    // data[2] is 0xFF, and i becomes 3 on the APP1 marker.
    unsigned long i = 1;
    while (i < length)
    {
        const unsigned char marker = data[i];
        unsigned long segmentLength = 0;
        if (marker != 0xD8 && marker != 0xD9)
        {
            if (i + 2 >= length)
                return;
            segmentLength = (static_cast<unsigned long>(data[i + 1]) << 8) | data[i + 2];
        }
        if (marker == 0xE1)
        {
            // Only the first APP1 segment is considered.
            if (i + 103 + segmentLength < length && memcmp(data + i + 3, "Exif", 5) == 0)
            {
                // The TIFF block starts after the marker, the two length bytes and the six-byte
                // "Exif\0\0" header, at i + 9, e.g. 12 when APP1 is at i = 3. The memcmp over 5
                // bytes checks "Exif" and its first NUL.
                m_tiffOffset = static_cast<uint32_t>(i + 9);
                // The segment length minus its two length bytes and the six header bytes; a length
                // below 8 gives an empty block, which ParseTIFF rejects.
                const unsigned long blockLength = segmentLength >= 8 ? segmentLength - 8 : 0;
                ParseTIFF(data + i + 9, blockLength);
            }
            return;
        }
        // For a segment at i = 3 with length 16, next is 20; data[20] must be 0xFF and the walk
        // resumes at i = 21.
        const unsigned long next = i + 1 + segmentLength;
        // The walk stops unless the byte after the segment is 0xFF and at least one byte follows
        // it to serve as the next marker.
        if (next + 1 >= length || data[next] != 0xFF)
            return;
        i = next + 1;
    }
}

// Turns m_dateTime into m_captureTime as local time; points become colons first, so a date written
// with points parses the same.
void Exif::ParseDateTime()
{
    if (m_dateTime.empty())
        return;
    wxString copy = m_dateTime;
    copy.Replace(".", ":");
    const std::string text(copy.mb_str(wxConvISO8859_1));
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // All six numbers must convert; a date without a time of day leaves the capture time as it
    // was.
    if (sscanf(text.c_str(), "%4d:%2d:%2d %2d:%2d:%2d", &year, &month, &day, &hour, &minute,
               &second) != 6)
        return;
    // Only years, months and days are range-checked; hour, minute, second and impossible days are
    // normalized by mktime, so day 31 of a 30-day month rolls into the next month.
    if (year < 1970 || year > 2037 || month < 1 || month > 12 || day < 1 || day > 31)
        return;
    struct tm when = {};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    when.tm_hour = hour;
    when.tm_min = minute;
    when.tm_sec = second;
    // A negative tm_isdst lets mktime decide whether daylight saving applies at that local time.
    when.tm_isdst = -1;
    const time_t t = mktime(&when);
    // mktime returns -1 when the time cannot be represented; the construction time then stands.
    if (t != static_cast<time_t>(-1))
        m_captureTime = t;
}

// Shared by all three directory walkers, so the budget bounds the total of IFD0, Exif IFD and
// maker-note entries in one parse; the throw unwinds to the constructor's catch.
void Exif::CountEntry()
{
    if (m_entriesLeft == 0)
        throw kOutOfRange;
    --m_entriesLeft;
}

// Needs the 8-byte header: byte-order mark, the number 42 read in that order, and the IFD0 offset.
// The byte order set here governs every later read and the patchers' writes.
void Exif::ParseTIFF(const unsigned char* data, unsigned long length)
{
    if (length < 8)
        return;
    if (data[0] == 'I' && data[1] == 'I')
        m_littleEndian = true;
    else if (data[0] == 'M' && data[1] == 'M')
        m_littleEndian = false;
    else
        return;
    if (readShort(data, 2, length) != 42)
        return;

    const unsigned long ifd = readLong(data, 4, length);
    // IFD0's count and all its 12-byte entries must end strictly before the block end: IFD0 at 8
    // with 10 entries needs 8 + 2 + 120 = 130 < length. An empty IFD0 is ignored.
    if (!(ifd + 2 < length))
        return;
    const unsigned long count = readShort(data, ifd, length);
    if (count == 0 || !(ifd + 2 + 12 * count < length))
        return;

    for (unsigned long k = 0; k < count; ++k)
    {
        CountEntry();
        // Each entry is 12 bytes: tag at 0, type at 2, count at 4, and the value itself or its
        // offset at 8.
        const unsigned long entry = ifd + 2 + 12 * k;
        const unsigned short tag = readShort(data, entry, length);
        const unsigned short type = readShort(data, entry + 2, length);
        const uint32_t valueCount = readLong(data, entry + 4, length);
        switch (tag)
        {
        case 0x0110:
            // The value field is always taken as the string's offset; readIFDstring gives empty
            // text for a type other than ASCII.
            m_model = readIFDstring(data, length, type, valueCount,
                                    readLong(data, entry + 8, length));
            break;
        case 0x0112:
            if (!IsSingle(type, valueCount, { kTypeShort }))
                break;
            // The entry's offset in the TIFF block is kept so SetOrientation can find and recheck
            // it; it is recorded even when the value is not one of the four mapped below, which
            // then leave m_orientation as it was.
            m_orientationOffset = static_cast<uint32_t>(entry);
            switch (readShort(data, entry + 8, length))
            {
            case 1: m_orientation = 0; break;
            case 3: m_orientation = 180; break;
            case 6: m_orientation = 90; break;
            case 8: m_orientation = 270; break;
            default: break;
            }
            break;
        case 0x0132:
            m_dateTime = readIFDstring(data, length, type, valueCount,
                                       readLong(data, entry + 8, length));
            break;
        case 0x8769:
            // The Exif IFD is walked at the moment this entry is met, so only what IFD0 set before
            // it, such as m_model, is visible inside the maker note.
            if (IsSingle(type, valueCount, { kTypeLong, kTypeIfd }))
                ParseSubIFD(data, length, readLong(data, entry + 8, length));
            break;
        case 0x8827:
            // ISO can come from IFD0 and from the Exif IFD; whichever entry is read last sets
            // m_iso.
            ReadIso(data, length, entry, type, valueCount);
            break;
        default:
            break;
        }
    }
}

void Exif::ReadIso(const unsigned char* data, unsigned long length, unsigned long entry,
                   unsigned short type, uint32_t count)
{
    if (!IsSingleNumber(type, count))
        return;
    // A LONG is read from all four value bytes, a SHORT from the first two in the block's byte
    // order.
    m_iso = static_cast<int32_t>(type == kTypeLong ? readLong(data, entry + 8, length)
                                                   : readShort(data, entry + 8, length));
}

// The directory is not checked against the block up front: entries running past the end make
// readShort or readLong throw partway, after the earlier entries have been used.
void Exif::ParseSubIFD(const unsigned char* data, unsigned long length, uint32_t ifdOffset)
{
    const unsigned long count = readShort(data, ifdOffset, length);
    for (unsigned long k = 0; k < count; ++k)
    {
        CountEntry();
        const unsigned long entry = ifdOffset + 2 + 12 * k;
        const unsigned short tag = readShort(data, entry, length);
        const unsigned short type = readShort(data, entry + 2, length);
        const uint32_t valueCount = readLong(data, entry + 4, length);
        switch (tag)
        {
        case 0x8827:
            ReadIso(data, length, entry, type, valueCount);
            break;
        case 0x829A:
        {
            // readIFDrational yields 0 for a wrong type, count, position or a zero denominator,
            // which clears the text below.
            const double t = readIFDrational(data, length, type, valueCount,
                                             readLong(data, entry + 8, length));
            // Times below 0.3 s show as a reciprocal with the fraction dropped, so 1/4 gives
            // "1/4"; longer times print as a C-locale decimal, so 1/2 gives "0.5".
            if (t <= 0)
                m_exposure.clear();  // no time to show, and 1/t would be meaningless
            else if (t < 0.3)
                m_exposure = wxString::Format("1/%lld", static_cast<long long>(1 / t));
            else
                m_exposure = wxString::FromCDouble(t);
            break;
        }
        case 0x829D:
            // One decimal place in the C locale, so 28/10 gives "2.8"; an unusable entry gives 0,
            // which shows as "0.0" rather than empty text.
            m_fNumber = wxString::FromCDouble(
                readIFDrational(data, length, type, valueCount, readLong(data, entry + 8, length)),
                1);
            break;
        case 0x927C:
        {
            // The maker note is a block of its own that must hold its directory.
            const uint32_t at = readLong(data, entry + 8, length);
            // The directory must fit inside the maker-note value: its two-byte count plus 12 bytes
            // per entry, so 10 entries need at least 122 bytes. The count is read only after Fits
            // has placed the block in the buffer.
            if (type == kTypeUndefined && valueCount >= 2 && Fits(at, valueCount, length)
                && 2ul + 12ul * readShort(data, at, length) <= valueCount)
                CanonMakerNote(data, at, length);
            break;
        }
        case 0x9286:
            // The entry is recorded for SetComment, which checks it again.
            if (type != kTypeUndefined)
                break;
            // Recorded for any UNDEFINED comment entry, whatever its count.
            m_commentOffset = static_cast<uint32_t>(entry);
            if (valueCount >= 8)
            {
                // The first 8 value bytes are the code header and are skipped; the text is the
                // valueCount - 8 bytes after it, 256 for a 264-byte value, cut at its first NUL.
                const unsigned long textOffset =
                    static_cast<unsigned long>(readLong(data, entry + 8, length)) + 8;
                const unsigned long textLength = valueCount == 264 ? 256 : valueCount - 8;
                if (Fits(textOffset, textLength, length))
                    m_comment = BytesToText(data + textOffset, textLength);
            }
            break;
        default:
            break;
        }
    }
}

// Walks the maker-note directory, sending each entry by type to one of the CanonMakerNoteTag
// overloads, which then choose by tag. Offsets in value fields count from the TIFF block start, as
// in IFD0. Entries of other types or counts are skipped.
void Exif::CanonMakerNote(const unsigned char* data, uint32_t offset, unsigned long length)
{
    const unsigned long count = readShort(data, offset, length);
    for (unsigned long k = 0; k < count; ++k)
    {
        CountEntry();
        const unsigned long entry = static_cast<unsigned long>(offset) + 2 + 12 * k;
        const unsigned short tag = readShort(data, entry, length);
        const unsigned short type = readShort(data, entry + 2, length);
        const uint32_t valueCount = readLong(data, entry + 4, length);
        switch (type)
        {
        case kTypeAscii:
            CanonMakerNoteTag(tag, readIFDstring(data, length, type, valueCount,
                                                 readLong(data, entry + 8, length)));
            break;
        case kTypeShort:
            // One SHORT feeds only the colour space; a count of exactly 2 is ignored.
            if (valueCount == 1)
            {
                if (tag == 0x00B4)
                {
                    const unsigned short space = readShort(data, entry + 8, length);
                    if (space == 1)
                        m_colourSpace = "sRGB";
                    else if (space == 2)
                        m_colourSpace = "AdobeRGB";
                }
            }
            else if (valueCount > 2)
            {
                // Arrays of three or more SHORTs are read from their offset; at most 64 values are
                // copied, while the full count goes along so the tag rules can demand a minimum
                // length.
                const unsigned long at = readLong(data, entry + 8, length);
                // The whole array must lie in the block, 2 bytes per value, not just the copied
                // part.
                if (!Fits(at, 2ul * valueCount, length))
                    break;
                const unsigned long used = valueCount < kShortsUsed ? valueCount : kShortsUsed;
                std::vector<unsigned short> values(used);
                for (unsigned long v = 0; v < used; ++v)
                    values[v] = readShort(data, at + 2 * v, length);
                CanonMakerNoteTag(tag, values, valueCount);
            }
            break;
        case kTypeLong:
            if (valueCount == 1)
                CanonMakerNoteTag(tag, static_cast<int>(readLong(data, entry + 8, length)));
            break;
        case kTypeUndefined:
        {
            const unsigned long at = readLong(data, entry + 8, length);
            // Tag 0x0094 with 8 bytes goes straight into the 45-point mask; other tags, or 0x0094
            // with another count, reach the general overload, which ignores every tag but 0x000D.
            // Counts of 4 or fewer are skipped, as such values sit in the value field rather than
            // at an offset.
            if (tag == 0x0094 && valueCount == 8)
            {
                if (Fits(at, 8, length))
                    memcpy(m_afPointsInFocus45, data + at, 8);
            }
            else if (valueCount > 4 && Fits(at, valueCount, length))
            {
                CanonMakerNoteTag(tag, data + at, valueCount);
            }
            break;
        }
        default:
            break;
        }
    }
}

// Only the first firmware entry that leaves text is kept: trailing non-digits are stripped, so
// "1.0.4a" becomes "1.0.4", and text of no digits ends up empty, letting a later entry replace it.
void Exif::CanonMakerNoteTag(int tag, const wxString& value)
{
    if (tag == 0x0007)
    {
        if (!m_firmwareVersion.empty())
            return;
        wxString firmware = value;
        while (!firmware.empty() && !wxIsdigit(firmware.Last()))
            firmware.RemoveLast();
        m_firmwareVersion = firmware;
    }
    else if (tag == 0x0009)
    {
        m_ownerName = value;
    }
}

// For the first model compared, the high 16 bits print as four hex digits and the low 16 as five
// decimal digits, so 0x00120034 gives "001200052". The next two models print at least six decimal
// digits; any other model, including an empty one, ten with leading zeros.
void Exif::CanonMakerNoteTag(int tag, int value)
{
    if (tag != 0x000C)
        return;
    // The entry is an unsigned LONG; ten-digit serials may exceed INT_MAX.
    const uint32_t serial = static_cast<uint32_t>(value);
    if (m_model.CmpNoCase("Canon EOS D30") == 0)
        m_serialNumber = wxString::Format("%04x%05u", serial >> 16, serial & 0xFFFF);
    else if (m_model.CmpNoCase("Canon EOS-1D") == 0 || m_model.CmpNoCase("Canon EOS-1Ds") == 0)
        m_serialNumber = wxString::Format("%06u", serial);
    else
        m_serialNumber = wxString::Format("%010u", serial);
}

void Exif::CanonMakerNoteTag(int tag, const std::vector<unsigned short>& values,
                             unsigned long count)
{
    // m_model holds only what IFD0's Model entry set before the Exif IFD pointer was reached; the
    // comparisons below are on its lowercased text.
    const wxString model = m_model.Lower();
    // at returns 0 past the copied values; each index used is checked against count, and with up
    // to 64 values copied, index 38 is present whenever count is at least 39.
    const auto at = [&values](unsigned long index) -> unsigned short
    {
        return index < values.size() ? values[index] : 0;
    };
    // A model matching the first lists still needs count >= 27; with count 25 it falls through and
    // takes entry 22.
    if (tag == 0x0012)
    {
        const bool is400D =
            ContainsAny(model, { "eos 400d", "eos kiss digital x", "eos digital rebel xti" });
        if ((ContainsAny(model, { "eos 20d", "eos 30d", "eos 40d", "eos 50d" }) || is400D)
            && count >= 27)
            m_afPointsInFocus = at(26);
        else if (model.Contains("eos 5d") && count >= 39)
            m_afPointsInFocus5D = at(38);
        else if (count >= 24)
            m_afPointsInFocus7 = at(22);
    }
    else if (tag == 0x0093)
    {
        // Values 1 and 2 form one 32-bit number, high half first: 0x0001 and 0x0002 give 65538.
        if (count >= 4 && model.Contains("1d"))
            m_fileNumber = static_cast<int32_t>((static_cast<uint32_t>(at(1)) << 16) | at(2));
    }
    else if (tag == 0x0004)
    {
        if (count >= 15)
            m_shotInfo14 = at(14);
    }
}

// Not CCamera::SetModelFlags's list, on purpose: this reads the image's Model
// tag, and the byte offsets follow the bodies as images name them.
void Exif::CanonMakerNoteTag(int tag, const unsigned char* bytes, unsigned long count)
{
    // CanonMakerNote has already placed all count bytes inside the TIFF block, and the size gates
    // below (over 1000, or over 500) keep every fixed index, at most 44, inside it.
    if (tag != 0x000D)
        return;
    const wxString model = m_model.Lower();

    // Each flag tests several names for one body in the lowercased model; parts with a leading
    // space need a space before them.
    const bool is450D =
        ContainsAny(model, { "eos 450d", "eos kiss digital x2", "eos digital rebel xsi" });
    const bool is500D = ContainsAny(model, { "eos 500d", " x3", " t1i" });
    const bool is550D = ContainsAny(model, { "eos 550d", " x4", " t2i" });
    // One name in the is450D list contains a name in this list as a substring, so without the
    // exclusion both flags would be set.
    const bool is1000D = !is450D
        && ContainsAny(model, { "eos 1000d", "eos kiss digital f", "eos digital rebel xs" });
    enum Family { kNone, k1100D, k600D, k650D, k700D, k100D } family = kNone;
    // First match wins; the bare "t3" test comes last because "t3i" also contains it and belongs
    // to the earlier family.
    if (ContainsAny(model, { "eos 1100d", " x50" }))
        family = k1100D;
    else if (ContainsAny(model, { "eos 600d", "t3i", " x5" }))
        family = k600D;
    else if (ContainsAny(model, { "eos 650d", "t4i", " x6i" }))
        family = k650D;
    else if (ContainsAny(model, { "eos 700d", "t5i", " x7i" }))
        family = k700D;
    else if (ContainsAny(model, { "eos 100d", "sl1", " x7" }))
        family = k100D;
    else if (model.Contains("t3"))
        family = k1100D;

    // Branches check the size first, so a block of 501 to 1000 bytes can only reach the last three
    // models.
    const bool large = count > 1000;
    const bool medium = count > 500;
    // b widens a byte to 32 bits before shifting, so bytes 37 and 38 of 0x04 and 0x01 give 0x0104.
    const auto b = [bytes](int index) -> uint32_t { return bytes[index]; };

    // First match wins. Exact comparisons use the whole lowercased model, so any extra text in the
    // Model entry falls through and changes nothing.
    if (large && (is450D || model == "canon eos 40d"))
        m_afPointsInFocus = NinePoint(bytes[32], bytes[31]);
    else if (large && (is500D || is550D || family == k600D))
        m_afPointsInFocus = NinePoint(bytes[33], bytes[32]);
    else if (large && (family == k650D || family == k700D || family == k100D))
        m_afPointsInFocus = NinePoint(bytes[38], bytes[37]);
    else if (large && family == k1100D)
        m_afPointsInFocus = NinePoint(bytes[33], bytes[32]);
    else if (large && is1000D)
        m_afPointsInFocus7 = bytes[32];
    else if (large && model == "canon eos 6d")
        m_afPointsInFocus = static_cast<int32_t>(b(37) | b(38) << 8);
    else if (large && model == "canon eos 7d")
        m_afPointsInFocus = static_cast<int32_t>(b(32) | b(33) << 8 | b(34) << 16);
    else if (large && model == "canon eos 70d")
        m_afPointsInFocus = static_cast<int32_t>(b(37) | b(38) << 8 | b(39) << 16);
    else if (large && (model == "canon eos 50d" || model == "canon eos 60d"))
        m_afPointsInFocus = NinePoint(bytes[33], bytes[32]);
    else if (large
             && (model == "canon eos 5d mark iii" || model == "canon eos-1d x"
                 || model == "canon eos-1d c"))
    {
        // Bytes 37 to 44 are packed with byte 37 as the most significant byte of the 64-bit mask.
        uint64_t mask = 0;
        for (int i = 37; i <= 44; ++i)
            mask = (mask << 8) | bytes[i];
        m_afPointsInFocus61 = mask;
    }
    else if (large && model == "canon eos 5d mark ii")
        m_afPointsInFocus = NinePoint(bytes[33], bytes[32]);
    else if (medium && model == "canon eos-1d mark iii")
        memcpy(m_afPointsInFocus45, bytes + 31, 8);
    else if (medium && model == "canon eos-1d mark iv")
        memcpy(m_afPointsInFocus45, bytes + 32, 8);
    else if (medium && model == "canon eos-1ds mark iii")
        memcpy(m_afPointsInFocus45, bytes + 31, 8);
}

// Reads two bytes in the byte order ParseTIFF chose, so 0x12 0x34 gives 0x3412 for "II" and 0x1234
// for "MM"; an offset whose two bytes do not both lie before length throws.
unsigned short Exif::readShort(const unsigned char* data, unsigned long offset,
                               unsigned long length) const
{
    if (!Fits(offset, 2, length))
        throw kOutOfRange;
    const unsigned char* p = data + offset;
    return m_littleEndian ? static_cast<unsigned short>(p[0] | p[1] << 8)
                          : static_cast<unsigned short>(p[0] << 8 | p[1]);
}

uint32_t Exif::readLong(const unsigned char* data, unsigned long offset,
                        unsigned long length) const
{
    if (!Fits(offset, 4, length))
        throw kOutOfRange;
    const unsigned char* p = data + offset;
    // Each byte is widened to uint32_t first, so b3 << 24 cannot overflow an int.
    const uint32_t b0 = p[0], b1 = p[1], b2 = p[2], b3 = p[3];
    return m_littleEndian ? (b0 | b1 << 8 | b2 << 16 | b3 << 24)
                          : (b0 << 24 | b1 << 16 | b2 << 8 | b3);
}

// The mirror of readShort in the same byte order, so a written value reads back unchanged.
void Exif::writeShort(unsigned char* data, unsigned long offset, unsigned long length,
                      unsigned short value) const
{
    if (data == nullptr || !Fits(offset, 2, length))
        throw kOutOfRange;
    unsigned char* p = data + offset;
    if (m_littleEndian)
    {
        p[0] = static_cast<unsigned char>(value);
        p[1] = static_cast<unsigned char>(value >> 8);
    }
    else
    {
        p[0] = static_cast<unsigned char>(value >> 8);
        p[1] = static_cast<unsigned char>(value);
    }
}

// The string is read at offset whatever its length; all count bytes must fit, and the text ends at
// the first NUL.
wxString Exif::readIFDstring(const unsigned char* data, unsigned long length, int type,
                             unsigned long count, unsigned long offset) const
{
    if (type != kTypeAscii || count == 0 || !Fits(offset, count, length))
        return wxString();
    return BytesToText(data + offset, count);
}

// Returns 0 for anything unusable, which callers treat as no value; 56/10 gives 5.6.
double Exif::readIFDrational(const unsigned char* data, unsigned long length, int type,
                             unsigned long count, unsigned long offset) const
{
    if ((type != kTypeRational && type != kTypeSRational) || count != 1
        || !Fits(offset, 8, length))
        return 0;
    const int32_t numerator = static_cast<int32_t>(readLong(data, offset, length));
    const int32_t denominator = static_cast<int32_t>(readLong(data, offset + 4, length));
    if (denominator == 0)
        return 0;
    return static_cast<double>(numerator) / denominator;
}

// m_tiffOffset locates the TIFF block in the buffer and m_orientationOffset the entry within it;
// the entry must still read as tag 0x0112, one SHORT, or nothing is written.
void Exif::SetOrientation(int degrees, unsigned char* data, unsigned long length)
{
    if (data == nullptr || m_orientationOffset == 0 || m_tiffOffset > length)
        return;
    unsigned char* block = data + m_tiffOffset;
    const unsigned long blockLength = length - m_tiffOffset;
    const unsigned long entry = m_orientationOffset;
    try
    {
        if (readShort(block, entry, blockLength) != 0x0112
            || readShort(block, entry + 2, blockLength) != kTypeShort
            || readLong(block, entry + 4, blockLength) != 1)
            return;
        // Checks all four bytes of both writes below before either happens, so the field is never
        // left half written.
        if (!Fits(entry + 8, 4, blockLength))
            return;
        // Degrees map back to the codes ParseTIFF reads: 180 to 3, 270 to 8, 90 to 6, any other
        // value to 1.
        unsigned short value = 1;
        if (degrees == 180)
            value = 3;
        else if (degrees == 270)
            value = 8;
        else if (degrees == 90)
            value = 6;
        writeShort(block, entry + 8, blockLength, value);
        // The two bytes after the SHORT are zeroed, so the 4-byte value field holds only the new
        // code.
        writeShort(block, entry + 10, blockLength, 0);
        m_orientation = degrees;
    }
    catch (int)
    {
    }
}

// Acts only on a comment entry of exactly 264 bytes that still sits where parsing recorded it.
void Exif::SetComment(const wxString& comment, unsigned char* data, unsigned long length)
{
    if (data == nullptr || m_commentOffset == 0 || m_tiffOffset > length)
        return;
    unsigned char* block = data + m_tiffOffset;
    const unsigned long blockLength = length - m_tiffOffset;
    const unsigned long entry = m_commentOffset;
    try
    {
        if (readShort(block, entry, blockLength) != 0x9286
            || readShort(block, entry + 2, blockLength) != kTypeUndefined
            || readLong(block, entry + 4, blockLength) != 264)
            return;
        const unsigned long textOffset =
            static_cast<unsigned long>(readLong(block, entry + 8, blockLength)) + 8;
        // The field starts zeroed and the encoder gets a 255-byte limit, so at least the final
        // byte stays NUL.
        unsigned char field[256] = {};
        // Checked before encoding, so nothing is written unless all 256 text bytes after the
        // 8-byte header lie in the block.
        if (!Fits(textOffset, sizeof field, blockLength))
            return;
        const std::string text = ExifEncodeText(comment, sizeof field - 1, wxConvLibc);
        memcpy(field, text.data(), text.size());
        // The whole 256-byte field is copied, wiping any longer earlier comment; the 8-byte header
        // is left as it was.
        memcpy(block + textOffset, field, sizeof field);
    }
    catch (int)
    {
    }
}

wxString Exif::Rename(const wxString& newPath)
{
    wxLogNull quiet;  // the result is the only report
    // m_pathname changes only on success, so after a failed rename the record still names the old
    // file.
    if (!wxRenameFile(m_pathname, newPath, true))
        return _("Error renaming image");
    m_pathname = newPath;
    return wxString();
}

// A path ending in ".THM" (case-sensitive) counts as a movie thumbnail: its last three characters
// become "MOV", so "A.THM" checks for "A.MOV". Other paths get ExposureSummaryText's line.
wxString Exif::GetExposureSummary() const
{
    wxString summary;
    if (m_pathname.EndsWith(".THM"))
    {
        const wxString moviePath = m_pathname.Left(m_pathname.length() - 3) + "MOV";
        summary = wxFileExists(moviePath) ? _("Movie") : _("Movie thumbnail");
        // Shows the file's raw DateTime text, not m_captureTime.
        if (!m_dateTime.empty())
            summary += _(", captured at: ") + m_dateTime;
        return summary;
    }

    return ExposureSummaryText(m_exposure, m_fNumber, m_iso, m_comment);
}
