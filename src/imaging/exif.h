// The few Exif and Canon maker-note values of one camera image that the program
// shows, names files with and draws AF points from, plus in-place patching of the
// image's orientation and user comment.
//
// What is read (offsets count from the start of the TIFF block; "II" and "MM"
// byte orders are both accepted). An entry is used only when its type and count
// are the ones named here; any other entry with the same tag is ignored:
// - A JPEG: the first APP1 segment must be "Exif\0\0" followed by the TIFF block,
//   and at least 103 bytes must follow that segment. A bare TIFF file (CR2) is
//   read as a whole.
// - IFD0: 0x0110 Model (ASCII), 0x0112 Orientation (SHORT, count 1: 1/3/6/8),
//   0x0132 DateTime (ASCII "YYYY:MM:DD hh:mm:ss", points accepted in place of
//   colons), 0x8769 Exif IFD pointer (LONG or IFD, count 1), 0x8827 ISO (SHORT
//   or LONG, count 1). The next-IFD link is not followed.
// - Exif IFD: 0x829A ExposureTime and 0x829D FNumber (RATIONAL or SRATIONAL,
//   count 1), 0x8827 ISO, 0x9286 UserComment (UNDEFINED, count 264 to be
//   patchable: an 8-byte code header then 256 text bytes), 0x927C MakerNote
//   (UNDEFINED, a block inside the TIFF block that holds its whole directory).
// ASCII values must lie wholly inside the TIFF block.
// - MakerNote: a plain IFD (no header) whose value offsets count from the TIFF
//   block, as Canon writes it:
//   - 0x0007 firmware (ASCII; trailing non-digits dropped), 0x0009 owner (ASCII)
//     -- ASCII values are always read at their value offset, even when 4 bytes
//     or shorter, so write them longer than 4 bytes.
//   - 0x000C serial number (LONG, count 1): "%04x%05d" (high, low 16 bits) for
//     "Canon EOS D30", "%06u" for "Canon EOS-1D"/"Canon EOS-1Ds", else "%010u".
//   - 0x00B4 colour space (SHORT, count 1): 1 sRGB, 2 AdobeRGB.
//   - SHORT arrays (count > 2): 0x0004 shot info (entry 14); 0x0093 file info
//     (entries 1 and 2, "1D" bodies); 0x0012 AF info: entry 26 for the 20D, 30D,
//     40D, 50D and 400D (count >= 27), entry 38 for the 5D (count >= 39),
//     otherwise entry 22 (count >= 24, the 7-point bodies and compacts).
//   - UNDEFINED: 0x0094 (8 bytes) 45-point mask of the EOS-1D bodies; 0x000D
//     camera info, more than 1000 bytes (more than 500 for the EOS-1D Mark
//     III/IV and 1Ds Mark III), whose AF bytes depend on the model:
//     40D/450D: main 32, extra 31; 500D/550D/600D/1100D/50D/60D/5D Mark II: main
//     33, extra 32; 650D/700D/100D: main 38, extra 37 (nine-point masks);
//     1000D: byte 32 (7-point mask); 6D: 37-38 little-endian; 7D: 32-34
//     little-endian; 70D: 37-39 little-endian; 5D Mark III, 1D X, 1D C: bytes
//     37-44 as one big-endian 64-bit mask; 1D Mark III and 1Ds Mark III: bytes
//     31-38, 1D Mark IV: bytes 32-39 (45-point masks, in file order).
//   The nine-point mask takes bit 0x001 from main 0x02, 0x002 from main 0x08,
//   0x004 from main 0x10, 0x008 from main 0x80, 0x010 from main 0x01, 0x020
//   from extra 0x01, 0x040 from main 0x20, 0x080 from main 0x40, 0x100 from
//   main 0x04.
#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

#include <wx/string.h>

// A plain value: copies are independent, and it keeps no pointer into the
// buffer it was read from (the patchers are handed the buffer again). Text
// fields hold the file's bytes one character per byte (codes 0 to 255).
class Exif
{
public:
    // An empty record whose capture time is 0.
    Exif();
    // Reads a JPEG or TIFF/CR2 held in memory. Never fails: whatever cannot be
    // read (missing, damaged or out of the buffer) keeps its initial value, and
    // the capture time is the construction time unless the file's date is valid.
    Exif(const unsigned char* data, unsigned long length);

    // Rewrite the orientation or user-comment entry of the buffer this record was
    // read from, in place. Nothing is changed unless the entry is where and what
    // it was when read and every byte to be written lies inside the buffer.
    void SetOrientation(int degrees, unsigned char* data, unsigned long length);
    // Writes the comment in the locale's encoding into the 256-byte text field of
    // a 264-byte comment entry: at most 255 bytes, cut between characters, with
    // characters the encoding cannot express written as "?". m_comment is kept.
    void SetComment(const wxString& comment, unsigned char* data, unsigned long length);

    // Renames the file at m_pathname, replacing any file at newPath. Returns an
    // empty text on success, else the message for the user.
    wxString Rename(const wxString& newPath);

    // One line for the status display, e.g. "1/125sec @ F5.6, ISO 100".
    wxString GetExposureSummary() const;

    bool m_littleEndian;
    wxString m_pathname;
    wxString m_colourSpace;
    wxString m_firmwareVersion;
    wxString m_ownerName;
    wxString m_model;
    wxString m_serialNumber;
    wxString m_fNumber;
    wxString m_exposure;  // empty when the file's exposure time is 0 or invalid
    wxString m_dateTime;
    wxString m_comment;
    uint32_t m_commentOffset;  // of the IFD entry, in the TIFF block; 0 = none
    int32_t m_afPointsInFocus7;
    int32_t m_afPointsInFocus;
    int32_t m_afPointsInFocus5D;
    uint64_t m_afPointsInFocus61;
    int32_t m_shotInfo14;
    unsigned char m_afPointsInFocus45[8];
    int32_t m_orientation;  // degrees clockwise: 0, 90, 180 or 270
    uint32_t m_orientationOffset;  // of the IFD entry, in the TIFF block; 0 = none
    uint32_t m_tiffOffset;  // of the TIFF block in the whole buffer
    int32_t m_iso;  // 0 = not recorded
    int32_t m_fileNumber;
    time_t m_captureTime;

private:
    void Clear();
    void ParseJpeg(const unsigned char* data, unsigned long length);
    void ParseDateTime();

    void ParseTIFF(const unsigned char* data, unsigned long length);
    void ParseSubIFD(const unsigned char* data, unsigned long length, uint32_t ifdOffset);
    // ISO from a SHORT or LONG entry holding one value; others are ignored.
    void ReadIso(const unsigned char* data, unsigned long length, unsigned long entry,
                 unsigned short type, uint32_t count);
    void CanonMakerNote(const unsigned char* data, uint32_t offset, unsigned long length);
    void CanonMakerNoteTag(int tag, int value);
    void CanonMakerNoteTag(int tag, const wxString& value);
    // Only the first few values of a SHORT array are ever used, so values holds
    // at most that many while count is the array's full length.
    void CanonMakerNoteTag(int tag, const std::vector<unsigned short>& values,
                           unsigned long count);
    void CanonMakerNoteTag(int tag, const unsigned char* bytes, unsigned long count);

    // Throw an int when the value does not lie wholly inside the block (or the
    // buffer is null, for the writer).
    unsigned short readShort(const unsigned char* data, unsigned long offset,
                             unsigned long length) const;
    uint32_t readLong(const unsigned char* data, unsigned long offset,
                      unsigned long length) const;
    void writeShort(unsigned char* data, unsigned long offset, unsigned long length,
                    unsigned short value) const;
    // Counts one IFD entry against the parse's budget; throws once it is spent.
    void CountEntry();

    wxString readIFDstring(const unsigned char* data, unsigned long length, int type,
                           unsigned long count, unsigned long offset) const;
    double readIFDrational(const unsigned char* data, unsigned long length, int type,
                           unsigned long count, unsigned long offset) const;

    // Bounds the work of one parse: IFDs may point at each other's entries over
    // and over, but a file never holds more than this many entries.
    unsigned long m_entriesLeft = 0;
};
