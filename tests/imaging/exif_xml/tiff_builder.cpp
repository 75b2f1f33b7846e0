/*
 * Builds TIFF byte blocks for tests from a tree of Ifd values, and can wrap one in a minimal JPEG.
 * The Field factories set a tag, a TIFF type code, and either numbers or raw bytes. BuildTiff
 * writes the 8-byte header and hands IFD0 to Writer::WriteIfd. WriteIfd appends each IFD's entry
 * table, places values of up to 4 bytes inline and longer ones after the table, then writes
 * sub-IFDs depth-first and patches their offsets into the pointer entries. When a Layout is
 * passed, it collects the offset of every entry written.
 */
#include "tiff_builder.h"

#include <map>
#include <stdexcept>

namespace fixture
{

// Type 2 with a NUL appended, so "Canon" becomes 6 bytes. That is more than 4, so the value is
// stored out of line.
Field Field::Ascii(uint16_t tag, const std::string& text)
{
    Field f;
    f.tag = tag;
    f.type = 2;
    f.bytes = text + '\0';
    return f;
}

Field Field::Short(uint16_t tag, uint16_t value)
{
    return Shorts(tag, { value });
}

// Type 3. Each value is widened to uint32_t here, and Encode writes only its low 16 bits as 2
// bytes.
Field Field::Shorts(uint16_t tag, const std::vector<uint16_t>& values)
{
    Field f;
    f.tag = tag;
    f.type = 3;
    f.numbers.assign(values.begin(), values.end());
    return f;
}

Field Field::Long(uint16_t tag, uint32_t value)
{
    Field f;
    f.tag = tag;
    f.type = 4;
    f.numbers = { value };
    return f;
}

// Type 5 keeps the numerator and then the denominator. NaturalCount halves the number of values,
// so 1/125 gets count 1 and 8 bytes out of line.
Field Field::Rational(uint16_t tag, uint32_t numerator, uint32_t denominator)
{
    Field f;
    f.tag = tag;
    f.type = 5;
    f.numbers = { numerator, denominator };
    return f;
}

Field Field::Undefined(uint16_t tag, const std::string& bytes)
{
    Field f;
    f.tag = tag;
    f.type = 7;
    f.bytes = bytes;
    return f;
}

// WriteIfd writes count 1 for a LONG pointer. For the UNDEFINED maker note without WithCount, the
// count is later replaced by the number of bytes its sub-IFD added.
Field Field::Pointer(uint16_t tag, std::shared_ptr<Ifd> ifd)
{
    Field f;
    f.tag = tag;
    f.type = tag == 0x927C ? 7 : 4;  // a maker note is an UNDEFINED block
    f.sub = std::move(ifd);
    return f;
}

// WriteIfd copies numbers[0] into the value field unchanged and uses the given count, so type,
// count and offset need not match any data written.
Field Field::Raw(uint16_t tag, uint16_t type, uint32_t count, uint32_t value)
{
    Field f;
    f.tag = tag;
    f.type = type;
    f.numbers = { value };
    f.rawValue = true;
    f.WithCount(count);
    return f;
}

// A linear search in write order, so a tag used in several IFDs returns its first entry. It throws
// when the tag was never written or BuildTiff got no Layout.
uint32_t Layout::EntryOf(uint16_t tag) const
{
    for (const auto& entry : entryOffsets)
    {
        if (entry.first == tag)
            return entry.second;
    }
    throw std::runtime_error("no entry for tag");
}

namespace
{

// m_le picks the byte order for every write, and out only grows. m_written maps an IFD reached
// through a shared pointer to its offset, so that IFD is written only once.
class Writer
{
public:
    Writer(bool littleEndian, Layout* layout) : m_le(littleEndian), m_layout(layout) {}

    Bytes out;

    // Overwrites bytes that already exist in out, so callers resize first. Only the low 16 bits of
    // v are used.
    void Put16(size_t at, uint32_t v)
    {
        if (m_le)
        {
            out[at] = v & 0xFF;
            out[at + 1] = (v >> 8) & 0xFF;
        }
        else
        {
            out[at] = (v >> 8) & 0xFF;
            out[at + 1] = v & 0xFF;
        }
    }

    // Splits v into 16-bit halves; little-endian puts the low half first.
    void Put32(size_t at, uint32_t v)
    {
        if (m_le)
        {
            Put16(at, v & 0xFFFF);
            Put16(at + 2, v >> 16);
        }
        else
        {
            Put16(at, v >> 16);
            Put16(at + 2, v & 0xFFFF);
        }
    }

    // Swaps out aside so Put16 and Put32 can use it as scratch space. Swapping back restores out
    // and returns the encoding. Types 4, 5 and 10 take 4 bytes per number; other types copy bytes.
    Bytes Encode(const Field& f)
    {
        Bytes saved;
        saved.swap(out);
        switch (f.type)
        {
        case 3:
            for (uint32_t n : f.numbers)
            {
                out.resize(out.size() + 2);
                Put16(out.size() - 2, n);
            }
            break;
        case 4:
        case 5:
        case 10:
            for (uint32_t n : f.numbers)
            {
                out.resize(out.size() + 4);
                Put32(out.size() - 4, n);
            }
            break;
        default:
            out.assign(f.bytes.begin(), f.bytes.end());
            break;
        }
        saved.swap(out);
        return saved;
    }

    // Returns the TIFF count: one per value for SHORT and LONG, one per numerator/denominator pair
    // for the rational types, and one per byte otherwise.
    uint32_t NaturalCount(const Field& f) const
    {
        switch (f.type)
        {
        case 3:
        case 4:
            return static_cast<uint32_t>(f.numbers.size());
        case 5:
        case 10:
            return static_cast<uint32_t>(f.numbers.size() / 2);
        default:
            return static_cast<uint32_t>(f.bytes.size());
        }
    }

    // Keeps IFDs and out-of-line values on even offsets by padding with a zero byte.
    void Align()
    {
        if (out.size() % 2 != 0)
            out.push_back(0);
    }

    // Writes an IFD at the end of out and returns its offset. An IFD reached
    // through several pointers is written once.
    uint32_t WriteIfd(const std::shared_ptr<const Ifd>& shared, const Ifd& ifd)
    {
        // IFD0 is passed with a null pointer, so it is never memoised.
        if (shared)
        {
            auto known = m_written.find(shared.get());
            if (known != m_written.end())
                return known->second;
        }
        Align();
        const size_t start = out.size();
        // The offset is recorded before any sub-IFD is written, so a sub-IFD that points back here
        // resolves to start instead of recursing.
        if (shared)
            m_written[shared.get()] = static_cast<uint32_t>(start);
        const size_t n = ifd.fields.size();
        // Two bytes of count, 12 per entry, and a 4-byte next-IFD offset left zero. Five fields
        // take 2 + 60 + 4 = 66 bytes.
        out.resize(start + 2 + 12 * n + 4, 0);
        Put16(start, static_cast<uint32_t>(n));
        std::vector<std::pair<size_t, const Field*>> subs;
        for (size_t i = 0; i < n; ++i)
        {
            const Field& f = ifd.fields[i];
            const size_t e = start + 2 + 12 * i;
            if (m_layout)
                m_layout->entryOffsets.emplace_back(f.tag, static_cast<uint32_t>(e));
            Put16(e, f.tag);
            Put16(e + 2, f.type);
            // The count comes from WithCount first, then 1 for a pointer, then the natural count.
            Put32(e + 4, f.countSet ? f.count : (f.sub ? 1 : NaturalCount(f)));
            if (f.rawValue)
            {
                Put32(e + 8, f.numbers.at(0));
            }
            else if (f.sub)
            {
                subs.emplace_back(e, &f);
            }
            else
            {
                const Bytes value = Encode(f);
                if (value.size() <= 4)
                {
                    // Short values sit left-justified in the 4-byte field; the rest stays zero
                    // from the resize.
                    std::copy(value.begin(), value.end(), out.begin() + e + 8);
                }
                else
                {
                    Align();
                    // Offsets are measured from the start of out, which is the start of the TIFF
                    // block.
                    Put32(e + 8, static_cast<uint32_t>(out.size()));
                    out.insert(out.end(), value.begin(), value.end());
                }
            }
        }
        // Sub-IFDs follow all of this IFD's out-of-line values. Their offsets are only known after
        // the recursive write.
        for (const auto& sub : subs)
        {
            const size_t before = out.size();
            const uint32_t at = WriteIfd(sub.second->sub, *sub.second->sub);
            Put32(sub.first + 8, at);
            // The difference includes any alignment padding. It is 0 when the IFD had already been
            // written.
            if (sub.second->type == 7 && !sub.second->countSet)
                Put32(sub.first + 4, static_cast<uint32_t>(out.size() - before));
        }
        return static_cast<uint32_t>(start);
    }

private:
    bool m_le;
    Layout* m_layout;
    std::map<const Ifd*, uint32_t> m_written;
};

} // namespace

// 'II' or 'MM', then 42, then IFD0's offset. That offset is 8, because Align adds nothing after
// the 8-byte header.
Bytes BuildTiff(const Ifd& ifd0, bool littleEndian, Layout* layout)
{
    Writer w(littleEndian, layout);
    w.out.resize(8);
    w.out[0] = w.out[1] = littleEndian ? 'I' : 'M';
    w.Put16(2, 42);
    const uint32_t at = w.WriteIfd(nullptr, ifd0);
    w.Put32(4, at);
    return w.out;
}

Bytes WrapInJpeg(const Bytes& tiff, uint32_t* tiffOffset)
{
    // The APP1 length counts its own 2 bytes, the 6-byte "Exif\0\0" and the TIFF block. Anything
    // over 0xFFFF cannot be encoded.
    const size_t segment = 2 + 6 + tiff.size();
    if (segment > 0xFFFF)
        throw std::runtime_error("TIFF block too large for APP1");
    Bytes jpeg = { 0xFF, 0xD8, 0xFF, 0xE1, static_cast<unsigned char>(segment >> 8),
                   static_cast<unsigned char>(segment & 0xFF), 'E', 'x', 'i', 'f', 0, 0 };
    // The TIFF block starts at byte 12, after SOI (2), the marker (2), the length (2) and the
    // 6-byte identifier.
    if (tiffOffset)
        *tiffOffset = static_cast<uint32_t>(jpeg.size());
    jpeg.insert(jpeg.end(), tiff.begin(), tiff.end());
    const std::string comment(120, 'c');
    // The comment length 122 fits in the low byte, so the high byte is 0. With EOI, 126 bytes
    // follow APP1.
    jpeg.insert(jpeg.end(), { 0xFF, 0xFE, 0, static_cast<unsigned char>(comment.size() + 2) });
    jpeg.insert(jpeg.end(), comment.begin(), comment.end());
    jpeg.insert(jpeg.end(), { 0xFF, 0xD9 });
    return jpeg;
}

Ifd CanonIfd0(const std::string& model, std::vector<Field> makerNote, const std::string& date)
{
    auto maker = std::make_shared<Ifd>();
    maker->fields = std::move(makerNote);
    // 264 NUL bytes are written out of line as an UNDEFINED user comment.
    std::string comment(264, '\0');
    auto exif = MakeIfd({
        Field::Rational(0x829A, 1, 125),
        Field::Rational(0x829D, 56, 10),
        Field::Short(0x8827, 100),
        Field::Pointer(0x927C, maker),
        Field::Undefined(0x9286, comment),
    });
    return Ifd{
        Field::Ascii(0x010F, "Canon"),
        Field::Ascii(0x0110, model),
        Field::Short(0x0112, 1),
        Field::Ascii(0x0132, date),
        Field::Pointer(0x8769, exif),
    };
}

} // namespace fixture
