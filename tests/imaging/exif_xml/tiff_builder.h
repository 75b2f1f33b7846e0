// Builds small TIFF blocks and Exif JPEGs in memory for the Exif tests: IFDs
// with typed fields, sub-IFDs linked by pointer tags, either byte order.
#pragma once

#include "imaging/exif.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fixture
{

using Bytes = std::vector<unsigned char>;

struct Ifd;

struct Field
{
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    std::vector<uint32_t> numbers;  // SHORT, LONG; RATIONAL as numerator, denominator
    std::string bytes;  // ASCII (without the NUL, added by Ascii) and UNDEFINED
    std::shared_ptr<Ifd> sub;  // the LONG value is the offset of this IFD
    bool rawValue = false;  // value field written as numbers[0] verbatim (hostile offsets)
    bool countSet = false;  // count as given instead of derived from the value

    static Field Ascii(uint16_t tag, const std::string& text);
    static Field Short(uint16_t tag, uint16_t value);
    static Field Shorts(uint16_t tag, const std::vector<uint16_t>& values);
    static Field Long(uint16_t tag, uint32_t value);
    static Field Rational(uint16_t tag, uint32_t numerator, uint32_t denominator);
    static Field Undefined(uint16_t tag, const std::string& bytes);
    static Field Pointer(uint16_t tag, std::shared_ptr<Ifd> ifd);
    // An entry whose value field holds value as it stands, with any type and count.
    static Field Raw(uint16_t tag, uint16_t type, uint32_t count, uint32_t value);

    Field& WithCount(uint32_t c)
    {
        count = c;
        countSet = true;
        return *this;
    }
};

struct Ifd
{
    std::vector<Field> fields;
    Ifd() = default;
    Ifd(std::initializer_list<Field> f) : fields(f) {}
};

inline std::shared_ptr<Ifd> MakeIfd(std::initializer_list<Field> fields)
{
    return std::make_shared<Ifd>(fields);
}

// Where the builder put things, offsets from the start of the TIFF block.
struct Layout
{
    std::vector<std::pair<uint16_t, uint32_t>> entryOffsets;  // tag, entry offset (all IFDs)
    uint32_t EntryOf(uint16_t tag) const;
};

// A TIFF block: header, then IFD0, each IFD followed by its out-of-line values
// and then its sub-IFDs.
Bytes BuildTiff(const Ifd& ifd0, bool littleEndian, Layout* layout = nullptr);

// SOI, APP1 "Exif\0\0" + tiff, a comment segment, then padding and EOI so that
// more than 103 bytes follow the APP1 segment.
Bytes WrapInJpeg(const Bytes& tiff, uint32_t* tiffOffset = nullptr);

// A typical Canon image: IFD0 (model, orientation 1, date, Exif pointer), Exif
// IFD (exposure 1/125, f/5.6, ISO 100, a 264-byte comment, maker note), maker
// note with the given extra fields.
Ifd CanonIfd0(const std::string& model, std::vector<Field> makerNote = {},
              const std::string& date = "2014:03:21 14:05:09");

// The Exif reader over built bytes.
inline Exif Parse(const Bytes& bytes)
{
    return Exif(bytes.data(), bytes.size());
}

} // namespace fixture
