// A minimal little-endian TIFF/Exif reader for checking what the simulated
// camera writes: IFD0, the Exif IFD and the maker note.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Pulls a little-endian TIFF block out of a file and indexes three of its IFDs so tests can check
// the tags written. The block is either the whole buffer, when it starts with "II", or the payload
// of the first Exif APP1 segment found before start-of-scan in a JPEG. IFD0 is read from the
// header offset, tag 0x8769 leads to the Exif IFD and tag 0x927C there leads to the maker note. A
// pointer tag that is absent leaves the later IFDs empty. Ascii, Rational and Bytes resolve
// entries against tiff, and U16 and U32 return 0 past its end.
struct ExifProbe {
    struct Entry {
        uint16_t type = 0;
        uint32_t count = 0;
        // Values of four bytes or fewer sit here inline, so the accessors read them at entryAt + 8
        // instead of treating this as an offset.
        uint32_t value = 0;   // the value field as a 32-bit number (an offset for long values)
        size_t entryAt = 0;   // offset of the entry in the TIFF block
    };
    typedef std::map<uint16_t, Entry> Ifd;

    std::vector<uint8_t> tiff;  // the TIFF block
    Ifd ifd0, exif, maker;
    // Set only when the header has the "I" mark and the magic number 42, whether or not any
    // pointer tags are found.
    bool ok = false;

    // From a JPEG (first APP1 "Exif") or a TIFF file.
    explicit ExifProbe(const std::vector<uint8_t>& file)
    {
        if (file.size() > 4 && file[0] == 'I' && file[1] == 'I') {
            tiff = file;
        } else {
            // Starts past the two-byte start-of-image marker, stepping from segment to segment
            // while each begins with 0xFF.
            size_t i = 2;
            while (i + 4 <= file.size() && file[i] == 0xFF) {
                uint8_t marker = file[i + 1];
                // The big-endian segment length counts its own two bytes, so a segment at i ends
                // at i + 2 + len.
                size_t len = static_cast<size_t>(file[i + 2]) << 8 | file[i + 3];
                if (marker == 0xE1 && i + 4 + len <= file.size() + 2 &&
                    std::memcmp(&file[i + 4], "Exif\0\0", 6) == 0) {
                    // The TIFF data follows the four marker and length bytes and the six-byte
                    // "Exif\0\0" header, hence i + 10. For example, with len 0x0100 it spans i +
                    // 10 up to i + 258.
                    tiff.assign(file.begin() + static_cast<long>(i + 10),
                                file.begin() + static_cast<long>(i + 2 + len));
                    break;
                }
                // Entropy-coded data follows start-of-scan, so markers after it cannot be parsed
                // this way.
                if (marker == 0xDA)
                    break;
                i += 2 + len;
            }
        }
        if (tiff.size() < 8 || tiff[0] != 'I' || U16(2) != 42)
            return;
        ifd0 = ReadIfd(U32(4));
        if (ifd0.count(0x8769))
            exif = ReadIfd(ifd0[0x8769].value);
        if (exif.count(0x927C))
            maker = ReadIfd(exif[0x927C].value);
        ok = true;
    }

    uint16_t U16(size_t at) const
    {
        return at + 2 <= tiff.size() ? static_cast<uint16_t>(tiff[at] | tiff[at + 1] << 8) : 0;
    }
    uint32_t U32(size_t at) const
    {
        return at + 4 <= tiff.size() ? static_cast<uint32_t>(U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16) : 0;
    }

    Ifd ReadIfd(uint32_t at) const
    {
        Ifd out;
        uint16_t n = U16(at);
        for (uint16_t i = 0; i < n; ++i) {
            // Each entry is 12 bytes after the two-byte count: tag, type, count, then the value or
            // offset.
            size_t e = at + 2 + 12u * i;
            if (e + 12 > tiff.size())
                break;
            Entry en;
            en.type = U16(e + 2);
            en.count = U32(e + 4);
            en.value = U32(e + 8);
            en.entryAt = e;
            // A repeated tag keeps the last entry read.
            out[U16(e)] = en;
        }
        return out;
    }

    std::string Ascii(const Ifd& ifd, uint16_t tag) const
    {
        auto it = ifd.find(tag);
        if (it == ifd.end() || it->second.type != 2)
            return std::string();
        // The count includes the terminating NUL, and copying stops at the first zero byte or the
        // end of the block.
        size_t at = it->second.count <= 4 ? it->second.entryAt + 8 : it->second.value;
        std::string s;
        for (size_t i = 0; i < it->second.count && at + i < tiff.size() && tiff[at + i]; ++i)
            s += static_cast<char>(tiff[at + i]);
        return s;
    }

    double Rational(const Ifd& ifd, uint16_t tag) const
    {
        auto it = ifd.find(tag);
        if (it == ifd.end() || U32(it->second.value + 4) == 0)
            return 0;
        // Reads only the first numerator and denominator at the entry's offset, as unsigned 32-bit
        // values.
        return static_cast<double>(U32(it->second.value)) / U32(it->second.value + 4);
    }

    std::vector<uint8_t> Bytes(const Ifd& ifd, uint16_t tag) const
    {
        auto it = ifd.find(tag);
        if (it == ifd.end())
            return {};
        uint16_t type = it->second.type;
        // Unit sizes by TIFF type: SHORT is 2, LONG and SLONG are 4, RATIONAL and SRATIONAL are 8,
        // and every other type counts as 1. For example, three SHORTs take 6 bytes, so they are
        // read from the offset rather than inline.
        size_t unit = type == 3 ? 2 : type == 4 || type == 9 ? 4 : type == 5 || type == 10 ? 8 : 1;
        size_t n = unit * it->second.count;
        size_t at = n <= 4 ? it->second.entryAt + 8 : it->second.value;
        if (at + n > tiff.size())
            return {};
        return std::vector<uint8_t>(tiff.begin() + static_cast<long>(at),
                                    tiff.begin() + static_cast<long>(at + n));
    }
};
