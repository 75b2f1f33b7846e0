// Pictures the simulated bodies deliver: shots with Exif and a Canon-style
// maker note, RAW companions, thumbnails, movie thumbnails and live-view
// frames. Every picture is a real JPEG made with libjpeg.
#include "sdk/sim/models.h"
#include "sdk/sim/sim_state.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>

namespace simimpl {

// ----------------------------------------------------------------- font

namespace {

// 5x7 glyphs for ASCII 32..126, one byte per column, bit 0 at the top.
const uint8_t kFont[95][5] = {
    {0x00, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x5F, 0x00, 0x00}, {0x00, 0x07, 0x00, 0x07, 0x00},
    {0x14, 0x7F, 0x14, 0x7F, 0x14}, {0x24, 0x2A, 0x7F, 0x2A, 0x12}, {0x23, 0x13, 0x08, 0x64, 0x62},
    {0x36, 0x49, 0x55, 0x22, 0x50}, {0x00, 0x05, 0x03, 0x00, 0x00}, {0x00, 0x1C, 0x22, 0x41, 0x00},
    {0x00, 0x41, 0x22, 0x1C, 0x00}, {0x14, 0x08, 0x3E, 0x08, 0x14}, {0x08, 0x08, 0x3E, 0x08, 0x08},
    {0x00, 0x50, 0x30, 0x00, 0x00}, {0x08, 0x08, 0x08, 0x08, 0x08}, {0x00, 0x60, 0x60, 0x00, 0x00},
    {0x20, 0x10, 0x08, 0x04, 0x02}, {0x3E, 0x51, 0x49, 0x45, 0x3E}, {0x00, 0x42, 0x7F, 0x40, 0x00},
    {0x42, 0x61, 0x51, 0x49, 0x46}, {0x21, 0x41, 0x45, 0x4B, 0x31}, {0x18, 0x14, 0x12, 0x7F, 0x10},
    {0x27, 0x45, 0x45, 0x45, 0x39}, {0x3C, 0x4A, 0x49, 0x49, 0x30}, {0x01, 0x71, 0x09, 0x05, 0x03},
    {0x36, 0x49, 0x49, 0x49, 0x36}, {0x06, 0x49, 0x49, 0x29, 0x1E}, {0x00, 0x36, 0x36, 0x00, 0x00},
    {0x00, 0x56, 0x36, 0x00, 0x00}, {0x08, 0x14, 0x22, 0x41, 0x00}, {0x14, 0x14, 0x14, 0x14, 0x14},
    {0x00, 0x41, 0x22, 0x14, 0x08}, {0x02, 0x01, 0x51, 0x09, 0x06}, {0x32, 0x49, 0x79, 0x41, 0x3E},
    {0x7E, 0x11, 0x11, 0x11, 0x7E}, {0x7F, 0x49, 0x49, 0x49, 0x36}, {0x3E, 0x41, 0x41, 0x41, 0x22},
    {0x7F, 0x41, 0x41, 0x22, 0x1C}, {0x7F, 0x49, 0x49, 0x49, 0x41}, {0x7F, 0x09, 0x09, 0x09, 0x01},
    {0x3E, 0x41, 0x49, 0x49, 0x7A}, {0x7F, 0x08, 0x08, 0x08, 0x7F}, {0x00, 0x41, 0x7F, 0x41, 0x00},
    {0x20, 0x40, 0x41, 0x3F, 0x01}, {0x7F, 0x08, 0x14, 0x22, 0x41}, {0x7F, 0x40, 0x40, 0x40, 0x40},
    {0x7F, 0x02, 0x0C, 0x02, 0x7F}, {0x7F, 0x04, 0x08, 0x10, 0x7F}, {0x3E, 0x41, 0x41, 0x41, 0x3E},
    {0x7F, 0x09, 0x09, 0x09, 0x06}, {0x3E, 0x41, 0x51, 0x21, 0x5E}, {0x7F, 0x09, 0x19, 0x29, 0x46},
    {0x46, 0x49, 0x49, 0x49, 0x31}, {0x01, 0x01, 0x7F, 0x01, 0x01}, {0x3F, 0x40, 0x40, 0x40, 0x3F},
    {0x1F, 0x20, 0x40, 0x20, 0x1F}, {0x3F, 0x40, 0x38, 0x40, 0x3F}, {0x63, 0x14, 0x08, 0x14, 0x63},
    {0x07, 0x08, 0x70, 0x08, 0x07}, {0x61, 0x51, 0x49, 0x45, 0x43}, {0x00, 0x7F, 0x41, 0x41, 0x00},
    {0x02, 0x04, 0x08, 0x10, 0x20}, {0x00, 0x41, 0x41, 0x7F, 0x00}, {0x04, 0x02, 0x01, 0x02, 0x04},
    {0x40, 0x40, 0x40, 0x40, 0x40}, {0x00, 0x01, 0x02, 0x04, 0x00}, {0x20, 0x54, 0x54, 0x54, 0x78},
    {0x7F, 0x48, 0x44, 0x44, 0x38}, {0x38, 0x44, 0x44, 0x44, 0x20}, {0x38, 0x44, 0x44, 0x48, 0x7F},
    {0x38, 0x54, 0x54, 0x54, 0x18}, {0x08, 0x7E, 0x09, 0x01, 0x02}, {0x0C, 0x52, 0x52, 0x52, 0x3E},
    {0x7F, 0x08, 0x04, 0x04, 0x78}, {0x00, 0x44, 0x7D, 0x40, 0x00}, {0x20, 0x40, 0x44, 0x3D, 0x00},
    {0x7F, 0x10, 0x28, 0x44, 0x00}, {0x00, 0x41, 0x7F, 0x40, 0x00}, {0x7C, 0x04, 0x18, 0x04, 0x78},
    {0x7C, 0x08, 0x04, 0x04, 0x78}, {0x38, 0x44, 0x44, 0x44, 0x38}, {0x7C, 0x14, 0x14, 0x14, 0x08},
    {0x08, 0x14, 0x14, 0x18, 0x7C}, {0x7C, 0x08, 0x04, 0x04, 0x08}, {0x48, 0x54, 0x54, 0x54, 0x20},
    {0x04, 0x3F, 0x44, 0x40, 0x20}, {0x3C, 0x40, 0x40, 0x20, 0x7C}, {0x1C, 0x20, 0x40, 0x20, 0x1C},
    {0x3C, 0x40, 0x30, 0x40, 0x3C}, {0x44, 0x28, 0x10, 0x28, 0x44}, {0x0C, 0x50, 0x50, 0x50, 0x3C},
    {0x44, 0x64, 0x54, 0x4C, 0x44}, {0x00, 0x08, 0x36, 0x41, 0x00}, {0x00, 0x00, 0x7F, 0x00, 0x00},
    {0x00, 0x41, 0x36, 0x08, 0x00}, {0x10, 0x08, 0x08, 0x10, 0x08},
};

struct Canvas {
    uint8_t* rgb;
    int w, h;
    void Put(int x, int y, uint8_t r, uint8_t g, uint8_t b)
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        uint8_t* p = rgb + (static_cast<size_t>(y) * w + x) * 3;
        p[0] = r;
        p[1] = g;
        p[2] = b;
    }
    void Fill(int x0, int y0, int x1, int y1, uint8_t r, uint8_t g, uint8_t b)
    {
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x)
                Put(x, y, r, g, b);
    }
    // Text with a dark box behind it; `scale` pixels per font dot.
    void Text(int x, int y, const std::string& text, int scale, uint8_t r = 255, uint8_t g = 255,
              uint8_t b = 255)
    {
        int width = static_cast<int>(text.size()) * 6 * scale;
        Fill(x - scale, y - scale, x + width, y + 8 * scale, 0, 0, 0);
        for (size_t i = 0; i < text.size(); ++i) {
            int c = static_cast<unsigned char>(text[i]);
            if (c < 32 || c > 126)
                c = '?';
            const uint8_t* glyph = kFont[c - 32];
            for (int col = 0; col < 5; ++col)
                for (int row = 0; row < 7; ++row)
                    if (glyph[col] & (1 << row))
                        Fill(x + (static_cast<int>(i) * 6 + col) * scale, y + row * scale,
                             x + (static_cast<int>(i) * 6 + col + 1) * scale, y + (row + 1) * scale, r, g, b);
        }
    }
};

// Colour checker patches, sRGB.
const uint8_t kPatches[24][3] = {
    {115, 82, 68},   {194, 150, 130}, {98, 122, 157},  {87, 108, 67},   {133, 128, 177}, {103, 189, 170},
    {214, 126, 44},  {80, 91, 166},   {193, 90, 99},   {94, 60, 108},   {157, 188, 64},  {224, 163, 46},
    {56, 61, 150},   {70, 148, 73},   {175, 54, 60},   {231, 199, 31},  {187, 86, 149},  {8, 133, 161},
    {243, 243, 242}, {200, 200, 200}, {160, 160, 160}, {122, 122, 121}, {85, 85, 85},    {52, 52, 52},
};

// Brightness change of a whole exposure, on a gamma-encoded value.
struct ToneCurve {
    uint8_t lut[256];
    explicit ToneCurve(double factor)
    {
        for (int i = 0; i < 256; ++i) {
            double lin = std::pow(i / 255.0, 2.2) * factor;
            lin = std::min(1.0, lin);
            lut[i] = static_cast<uint8_t>(std::lround(255.0 * std::pow(lin, 1 / 2.2)));
        }
    }
};

// The landscape every picture shows, sampled in scene coordinates (0..1 in
// both directions across the sensor); `t` moves the sun and the ball.
void RenderScene(Canvas& c, double u0, double v0, double uSpan, double vSpan, double t,
                 const ToneCurve* tone)
{
    std::vector<double> us(static_cast<size_t>(c.w)), horizon(static_cast<size_t>(c.w));
    for (int x = 0; x < c.w; ++x) {
        double u = u0 + uSpan * (x + 0.5) / c.w;
        us[static_cast<size_t>(x)] = u;
        horizon[static_cast<size_t>(x)] = 0.55 + 0.06 * std::sin(u * 9.0) + 0.03 * std::sin(u * 23.0 + 1.0);
    }
    const double su = std::fmod(0.1 + t * 0.013, 1.2) - 0.1, sv = 0.18;
    const double bu = 0.5 + 0.35 * std::sin(t * 0.21), bv = 0.78 - 0.12 * std::fabs(std::sin(t * 0.5));
    for (int y = 0; y < c.h; ++y) {
        double v = v0 + vSpan * (y + 0.5) / c.h;
        bool sunRow = std::fabs(v - sv) < 0.09, targetRow = std::fabs(v - 0.5) < 0.08,
             ballRow = std::fabs(v - bv) < 0.035;
        uint8_t* p = c.rgb + static_cast<size_t>(y) * c.w * 3;
        for (int x = 0; x < c.w; ++x, p += 3) {
            double u = us[static_cast<size_t>(x)], hz = horizon[static_cast<size_t>(x)];
            double r, g, b;
            if (v < hz) {
                double k = v / hz;
                r = 70 + 120 * k;
                g = 120 + 100 * k;
                b = 200 + 40 * k;
            } else {
                double k = (v - hz) / (1 - hz + 1e-9);
                bool stripe = static_cast<int>(std::floor(u * 40 + k * 8)) % 2 == 0;
                r = 60 + 50 * k + (stripe ? 10 : 0);
                g = 110 + 40 * k + (stripe ? 12 : 0);
                b = 40 + 20 * k;
            }
            if (sunRow && std::fabs(u - su) * 1.5 < 0.09) {
                double d = std::hypot((u - su) * 1.5, v - sv);
                if (d < 0.05) {
                    r = 255;
                    g = 245;
                    b = 200;
                } else if (d < 0.09) {
                    double k = (0.09 - d) / 0.04 * 0.6;
                    r += (255 - r) * k;
                    g += (240 - g) * k;
                    b += (200 - b) * k;
                }
            }
            // A focus target in the middle: fine black and white rings.
            if (targetRow && std::fabs(u - 0.5) * 1.5 < 0.08) {
                double cr = std::hypot((u - 0.5) * 1.5, v - 0.5);
                if (cr < 0.08)
                    r = g = b = static_cast<int>(cr * 160) % 2 == 0 ? 235 : 25;
            }
            // A red ball bouncing along the ground.
            if (ballRow && std::fabs(u - bu) * 1.5 < 0.035 && std::hypot((u - bu) * 1.5, v - bv) < 0.035) {
                r = 220;
                g = 40;
                b = 40;
            }
            p[0] = static_cast<uint8_t>(std::clamp(r, 0.0, 255.0));
            p[1] = static_cast<uint8_t>(std::clamp(g, 0.0, 255.0));
            p[2] = static_cast<uint8_t>(std::clamp(b, 0.0, 255.0));
            if (tone) {
                p[0] = tone->lut[p[0]];
                p[1] = tone->lut[p[1]];
                p[2] = tone->lut[p[2]];
            }
        }
    }
}

// ----------------------------------------------------------------- libjpeg

struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void OnJpegError(j_common_ptr info)
{
    longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

void QuietMessage(j_common_ptr) {}

}  // namespace

Bytes EncodeJpeg(const uint8_t* rgb, int w, int h, int quality, const Bytes* app1)
{
    jpeg_compress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnJpegError;
    err.pub.output_message = QuietMessage;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return Bytes();
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (app1)
        cinfo.write_JFIF_header = FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    if (app1)
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, app1->data(), static_cast<unsigned>(app1->size()));
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<size_t>(cinfo.next_scanline) * w * 3);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

bool DecodeJpeg(const uint8_t* data, size_t len, int maxSide, Bytes& rgb, int& w, int& h)
{
    if (!data || len < 4)
        return false;
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnJpegError;
    err.pub.output_message = QuietMessage;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(len));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK ||
        cinfo.image_width == 0 || cinfo.image_height == 0 ||
        cinfo.image_width > 30000 || cinfo.image_height > 30000) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_RGB;
    // Decode at the smallest of libjpeg's scales that still covers maxSide,
    // so that a huge file never needs a huge buffer.
    cinfo.scale_num = 1;
    cinfo.scale_denom = 1;
    unsigned side = std::max(cinfo.image_width, cinfo.image_height);
    while (cinfo.scale_denom < 8 && side / (cinfo.scale_denom * 2) >= static_cast<unsigned>(maxSide))
        cinfo.scale_denom *= 2;
    if (side / cinfo.scale_denom > 4096) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    w = static_cast<int>(cinfo.output_width);
    h = static_cast<int>(cinfo.output_height);
    rgb.assign(static_cast<size_t>(w) * h * 3, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgb.data() + static_cast<size_t>(cinfo.output_scanline) * w * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// ----------------------------------------------------------------- TIFF / Exif

namespace {

enum : uint16_t { kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kUndefined = 7, kSRational = 10 };

struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    Bytes data;  // little-endian value bytes
};

void Put16(Bytes& b, uint16_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Set32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

Entry Ascii(uint16_t tag, const std::string& s, size_t fieldSize = 0)
{
    Entry e{tag, kAscii, 0, Bytes(s.begin(), s.end())};
    e.data.push_back(0);
    if (fieldSize > e.data.size())
        e.data.resize(fieldSize, 0);
    e.count = static_cast<uint32_t>(e.data.size());
    return e;
}

Entry Short(uint16_t tag, uint16_t v)
{
    Entry e{tag, kShort, 1, {}};
    Put16(e.data, v);
    return e;
}

Entry Shorts(uint16_t tag, const std::vector<uint16_t>& v)
{
    Entry e{tag, kShort, static_cast<uint32_t>(v.size()), {}};
    for (uint16_t x : v)
        Put16(e.data, x);
    return e;
}

Entry Long(uint16_t tag, uint32_t v)
{
    Entry e{tag, kLong, 1, {}};
    Put32(e.data, v);
    return e;
}

Entry Rational(uint16_t tag, uint32_t num, uint32_t den, uint16_t type = kRational)
{
    Entry e{tag, type, 1, {}};
    Put32(e.data, num);
    Put32(e.data, den);
    return e;
}

Entry Undefined(uint16_t tag, Bytes data)
{
    Entry e{tag, kUndefined, static_cast<uint32_t>(data.size()), std::move(data)};
    return e;
}

// Lays out one IFD at absolute offset `base`: the entries, then the values
// that do not fit in an entry. `where[i]` receives the absolute offset of
// entry i's value.
Bytes BuildIfd(std::vector<Entry> entries, uint32_t base, std::vector<uint32_t>* where = nullptr,
               std::vector<uint16_t>* order = nullptr)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    Bytes out, data;
    uint32_t n = static_cast<uint32_t>(entries.size());
    uint32_t dataStart = base + 2 + 12 * n + 4;
    Put16(out, static_cast<uint16_t>(n));
    if (where)
        where->clear();
    if (order)
        order->clear();
    for (const Entry& e : entries) {
        Put16(out, e.tag);
        Put16(out, e.type);
        Put32(out, e.count);
        if (order)
            order->push_back(e.tag);
        if (e.data.size() <= 4) {
            if (where)
                where->push_back(base + static_cast<uint32_t>(out.size()));
            Bytes v = e.data;
            v.resize(4, 0);
            out.insert(out.end(), v.begin(), v.end());
        } else {
            uint32_t at = dataStart + static_cast<uint32_t>(data.size());
            if (where)
                where->push_back(at);
            Put32(out, at);
            data.insert(data.end(), e.data.begin(), e.data.end());
            if (data.size() & 1)
                data.push_back(0);
        }
    }
    Put32(out, 0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

uint32_t IndexOf(const std::vector<uint16_t>& order, uint16_t tag)
{
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == tag)
            return static_cast<uint32_t>(i);
    return 0;
}

// In-focus AF points in the places the body's maker note keeps them: the
// centre point of each layout.
void AfData(Model m, int fileNumber, std::vector<Entry>& maker)
{
    typedef Model M;
    Bytes info(1536, 0);
    bool useInfo = true;
    // Nine-point bodies keep a main byte and an extra byte; the centre point
    // is bit 0x01 of the main byte, the extra byte stays 0.
    auto nine = [&](int main) { info[static_cast<size_t>(main)] = 0x01; };
    switch (m) {
    case M::E450D: case M::E40D: nine(32); break;
    case M::E500D: case M::E550D: case M::E600D: case M::E1100D: case M::E50D: case M::E60D:
    case M::E5DMkII:
        nine(33);
        break;
    case M::E650D: case M::E700D: case M::E100D: nine(38); break;
    case M::E1000D: info[32] = 0x01; break;
    case M::E6D: info[37] = 0x04; break;
    case M::E7D: info[32] = 0x80; break;
    case M::E70D: info[37] = 0x80; break;
    case M::E5DMkIII: case M::E1DX: case M::E1DC: info[40] = 0x02; break;  // bit 33 of 64
    case M::E1DMkIII: case M::E1DsMkIII: info[31 + 2] = 0x40; break;      // bit 22
    case M::E1DMkIV: info[32 + 4] = 0x04; break;                           // bit 34
    default: useInfo = false; break;
    }
    if (useInfo)
        maker.push_back(Undefined(0x000D, info));
    if (m == M::E1DMkIII || m == M::E1DsMkIII || m == M::E1DMkIV) {
        Bytes points(8, 0);
        if (m == M::E1DMkIV)
            points[4] = 0x04;
        else
            points[2] = 0x40;
        maker.push_back(Undefined(0x0094, points));
    }
    std::vector<uint16_t> af;
    if (m == M::E20D || m == M::E30D || m == M::E40D || m == M::E50D || m == M::E400D) {
        af.assign(48, 0);
        af[26] = 0x10;
    } else if (m == M::E5D) {
        af.assign(48, 0);
        af[38] = 0x100;
    } else if (m == M::E350D || m == M::E300D || m == M::E10D) {
        af.assign(24, 0);
        af[22] = 0x08;
    }
    if (!af.empty())
        maker.push_back(Shorts(0x0012, af));
    // Canon's arrays start with their own length in bytes.
    std::vector<uint16_t> file(8, 0);
    file[0] = static_cast<uint16_t>(file.size() * 2);
    file[1] = static_cast<uint16_t>(fileNumber >> 16);
    file[2] = static_cast<uint16_t>(fileNumber & 0xFFFF);
    maker.push_back(Shorts(0x0093, file));
}

// Exif ExposureProgram for the body's exposure mode: P, Tv, Av, M, bulb,
// A-DEP and DEP; scene modes are not defined.
uint16_t ExposureProgram(uint32_t aeMode)
{
    switch (aeMode) {
    case 0: return 2;
    case 1: return 4;
    case 2: return 3;
    case 3: case 4: return 1;
    case 5: case 6: return 5;
    default: return 0;
    }
}

// Exif MeteringMode for the body's metering: spot, evaluative, partial,
// centre-weighted.
uint16_t ExifMetering(uint32_t metering)
{
    switch (metering) {
    case 1: return 3;
    case 3: return 5;
    case 4: return 6;
    case 5: return 2;
    default: return 0;
    }
}

// The maker note's own exposure-mode numbers.
uint16_t MakerExposureMode(uint32_t aeMode)
{
    switch (aeMode) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 7;
    case 5: return 5;
    case 6: return 6;
    default: return 0;
    }
}

// The maker note's continuous-drive numbers: 0 single, 1 continuous, 3 super
// high speed, 4 low speed, 5 high speed, 6, 9 and 10 the silent modes.
uint16_t MakerDrive(uint32_t drive)
{
    switch (drive) {
    case 1: case 7: return 1;
    case 4: return 5;
    case 5: return 4;
    case 6: return 6;
    case 0x12: return 3;
    case 0x13: return 9;
    case 0x14: return 10;
    default: return 0;
    }
}

// Exposure compensation as the maker note writes it: 32 per stop, a third as
// 12 and two thirds as 20.
uint16_t MakerCompensation(double stops)
{
    double magnitude = std::fabs(stops);
    double whole = std::floor(magnitude + 1e-6);
    double rest = magnitude - whole;
    int part = std::fabs(rest - 1 / 3.0) < 0.01 ? 12 : std::fabs(rest - 2 / 3.0) < 0.01 ? 20
                                                                                       : static_cast<int>(std::lround(rest * 32));
    int value = static_cast<int>(whole) * 32 + part;
    return static_cast<uint16_t>(stops < 0 ? -value : value);
}

// Canon's arrays start with their own length in bytes.
std::vector<uint16_t> SizedArray(size_t count)
{
    std::vector<uint16_t> values(count, 0);
    values[0] = static_cast<uint16_t>(count * 2);
    return values;
}

// Camera settings: self-timer (tenths of a second), drive, focus mode,
// metering and exposure mode.
std::vector<uint16_t> CameraSettingsArray(const ShotInfo& info)
{
    std::vector<uint16_t> settings = SizedArray(46);
    settings[2] = static_cast<uint16_t>(info.drive == 0x10 || info.drive == 7 ? 100 : info.drive == 0x11 ? 20 : 0);
    settings[5] = MakerDrive(info.drive);
    settings[7] = static_cast<uint16_t>(info.afMode);
    settings[17] = static_cast<uint16_t>(info.metering);
    settings[20] = MakerExposureMode(info.aeMode);
    return settings;
}

// Shot information: exposure compensation and white balance.
std::vector<uint16_t> ShotInfoArray(const ShotInfo& info)
{
    std::vector<uint16_t> shot = SizedArray(34);
    shot[6] = MakerCompensation(info.bias);
    shot[7] = static_cast<uint16_t>(info.whiteBalance);
    return shot;
}

// Processing: white balance, colour temperature and picture style.
std::vector<uint16_t> ProcessingArray(const ShotInfo& info)
{
    std::vector<uint16_t> processing = SizedArray(14);
    processing[8] = static_cast<uint16_t>(info.whiteBalance);
    processing[9] = static_cast<uint16_t>(info.colorTemperature);
    processing[10] = static_cast<uint16_t>(info.pictureStyle);
    return processing;
}

void Rational32(double value, uint32_t& num, uint32_t& den)
{
    // From 0.3 s the body counts in tenths (0.8 s is 8/10, 0.5 s 5/10);
    // below, and for 1/3 s, in fractions of one second.
    const double tenths = value * 10;
    if (value >= 1 || (value >= 0.3 - 1e-9 && std::fabs(tenths - std::round(tenths)) < 1e-6)) {
        den = 10;
        num = static_cast<uint32_t>(std::lround(tenths));
    } else {
        num = 1;
        den = static_cast<uint32_t>(std::lround(1 / value));
    }
}

// The TIFF block of a shot: IFD0, the Exif IFD and the maker note. With
// `strip`, IFD0 also names a JPEG of that many bytes appended after the block.
Bytes BuildTiff(const ShotInfo& info, size_t strip)
{
    std::vector<Entry> ifd0 = {
        Ascii(0x010F, "Canon"),
        Ascii(0x0110, info.model),
        Short(0x0112, 1),
        Rational(0x011A, 72, 1),
        Rational(0x011B, 72, 1),
        Short(0x0128, 2),
        Ascii(0x0132, info.dateTime),
        Long(0x8769, 0),
    };
    if (!info.artist.empty())
        ifd0.push_back(Ascii(0x013B, info.artist));
    if (!info.copyright.empty())
        ifd0.push_back(Ascii(0x8298, info.copyright));
    if (strip) {
        ifd0.push_back(Short(0x0100, static_cast<uint16_t>(info.width)));
        ifd0.push_back(Short(0x0101, static_cast<uint16_t>(info.height)));
        ifd0.push_back(Short(0x0103, 6));
        ifd0.push_back(Long(0x0111, 0));
        ifd0.push_back(Long(0x0117, static_cast<uint32_t>(strip)));
    }
    std::vector<uint32_t> where0;
    std::vector<uint16_t> order0;
    Bytes i0 = BuildIfd(ifd0, 8, &where0, &order0);
    uint32_t exifBase = 8 + static_cast<uint32_t>(i0.size());
    Set32(i0, where0[IndexOf(order0, 0x8769)] - 8, exifBase);

    std::vector<Entry> maker = {
        Shorts(0x0001, CameraSettingsArray(info)),
        Shorts(0x0004, ShotInfoArray(info)),
        Ascii(0x0006, info.model),
        Ascii(0x0007, "Firmware Version " + info.firmware),
        Ascii(0x0009, info.owner, 32),
        Long(0x000C, info.serial),
        Short(0x00B4, static_cast<uint16_t>(info.colorSpace == 2 ? 2 : 1)),
    };
    AfData(info.fam ? info.fam->model : Model::Unknown, info.fileNumber, maker);
    maker.push_back(Shorts(0x00A0, ProcessingArray(info)));
    // The simulated lens's focus position (0 near .. 1000 far) at the shot.
    maker.push_back(Short(kLensPositionTag, static_cast<uint16_t>(std::clamp(info.lensPosition, 0, 1000))));
    size_t makerSize = BuildIfd(maker, 0).size();

    uint32_t tvNum, tvDen, avNum = static_cast<uint32_t>(std::lround(info.fNumber * 10)), avDen = 10;
    Rational32(info.exposure, tvNum, tvDen);
    int32_t biasNum = static_cast<int32_t>(std::lround(info.bias * 3));
    std::vector<Entry> exif = {
        Rational(0x829A, tvNum, tvDen),
        Rational(0x829D, avNum, avDen),
        Short(0x8822, ExposureProgram(info.aeMode)),
        Short(0x8827, static_cast<uint16_t>(std::min(info.iso, 65535))),
        Undefined(0x9000, Bytes{'0', '2', '3', '0'}),
        Ascii(0x9003, info.dateTime),
        Ascii(0x9004, info.dateTime),
        Rational(0x9204, static_cast<uint32_t>(biasNum), 3, kSRational),
        Short(0x9207, ExifMetering(info.metering)),
        Short(0x9209, 16),
        Rational(0x920A, 50, 1),
        Undefined(0x927C, Bytes(makerSize, 0)),
        Undefined(0x9286, Bytes(264, 0)),
        Short(0xA001, static_cast<uint16_t>(info.colorSpace == 2 ? 0xFFFF : 1)),
        Long(0xA002, static_cast<uint32_t>(info.width)),
        Long(0xA003, static_cast<uint32_t>(info.height)),
        Short(0xA402, static_cast<uint16_t>(info.aeMode == 3 || info.aeMode == 4 ? 1 : 0)),
        Short(0xA403, static_cast<uint16_t>(info.whiteBalance == 0 ? 0 : 1)),
    };
    std::vector<uint32_t> where1;
    std::vector<uint16_t> order1;
    Bytes e0 = BuildIfd(exif, exifBase, &where1, &order1);
    uint32_t makerAt = where1[IndexOf(order1, 0x927C)];
    Bytes makerBytes = BuildIfd(maker, makerAt);
    std::copy(makerBytes.begin(), makerBytes.end(), e0.begin() + (makerAt - exifBase));

    Bytes tiff = {'I', 'I', 42, 0};
    Put32(tiff, 8);
    tiff.insert(tiff.end(), i0.begin(), i0.end());
    tiff.insert(tiff.end(), e0.begin(), e0.end());
    if (strip)
        Set32(tiff, where0[IndexOf(order0, 0x0111)], static_cast<uint32_t>(tiff.size()));
    return tiff;
}

Bytes App1(const ShotInfo& info)
{
    Bytes app1 = {'E', 'x', 'i', 'f', 0, 0};
    Bytes tiff = BuildTiff(info, 0);
    app1.insert(app1.end(), tiff.begin(), tiff.end());
    return app1;
}

// Finds the JPEG inside a little-endian TIFF (its IFD0 strip).
bool JpegInTiff(const Bytes& data, size_t& start, size_t& length)
{
    if (data.size() < 8 || data[0] != 'I' || data[1] != 'I' || data[2] != 42)
        return false;
    auto rd16 = [&](size_t at) { return static_cast<uint32_t>(data[at] | data[at + 1] << 8); };
    auto rd32 = [&](size_t at) {
        return static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
               static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
    };
    size_t ifd = rd32(4);
    if (ifd + 2 > data.size())
        return false;
    size_t n = rd16(ifd);
    uint32_t offset = 0, count = 0;
    for (size_t i = 0; i < n; ++i) {
        size_t e = ifd + 2 + 12 * i;
        if (e + 12 > data.size())
            return false;
        uint32_t tag = rd16(e);
        if (tag == 0x0111)
            offset = rd32(e + 8);
        else if (tag == 0x0117)
            count = rd32(e + 8);
    }
    if (!offset || !count || offset > data.size() || count > data.size() - offset)
        return false;
    start = offset;
    length = count;
    return true;
}

void DrawShot(Canvas& c, const ShotInfo& info)
{
    ToneCurve tone(info.brightness);
    RenderScene(c, 0, 0, 1, 1, info.number * 3.0, &tone);
    int w = c.w, h = c.h;
    // Colour patches in a 6 x 4 block, part of the scene (they follow the exposure).
    int pw = w / 16, ph = pw;
    int px0 = w - 6 * pw - w / 20, py0 = h / 12;
    for (int i = 0; i < 24; ++i) {
        int x = px0 + (i % 6) * pw, y = py0 + (i / 6) * ph;
        c.Fill(x, y, x + pw, y + ph, 20, 20, 20);
        c.Fill(x + 2, y + 2, x + pw - 2, y + ph - 2, tone.lut[kPatches[i][0]], tone.lut[kPatches[i][1]],
               tone.lut[kPatches[i][2]]);
    }
    // Grey ramp: pure black at the left end and pure white at the right end,
    // so clipped shadows and highlights are always present.
    int ry0 = h - h / 8, ry1 = h - h / 40;
    for (int x = 0; x < w; ++x) {
        double k = (x - 0.08 * w) / (0.84 * w);
        uint8_t g = static_cast<uint8_t>(std::lround(255 * std::clamp(k, 0.0, 1.0)));
        for (int y = ry0; y < ry1; ++y)
            c.Put(x, y, g, g, g);
    }
    int scale = std::max(1, w / 400);
    char line[160];
    int y = h / 12;
    c.Text(w / 30, y, info.model, scale);
    y += 10 * scale;
    std::snprintf(line, sizeof line, "Shot %04d", info.number);
    c.Text(w / 30, y, line, scale * 2, 255, 230, 80);
    y += 18 * scale;
    c.Text(w / 30, y, info.exposureText, scale);
    y += 10 * scale;
    c.Text(w / 30, y, info.dateTime, scale);
}

}  // namespace

Bytes MakeShotJpeg(const ShotInfo& info)
{
    int w = std::clamp(info.width, 16, 8000), h = std::clamp(info.height, 16, 8000);
    Bytes rgb(static_cast<size_t>(w) * h * 3);
    Canvas c{rgb.data(), w, h};
    DrawShot(c, info);
    Bytes app1 = App1(info);
    return EncodeJpeg(rgb.data(), w, h, 90, &app1);
}

Bytes MakeCr2(const ShotInfo& info, const Bytes& jpeg)
{
    Bytes tiff = BuildTiff(info, jpeg.size());
    tiff.insert(tiff.end(), jpeg.begin(), jpeg.end());
    return tiff;
}

Bytes MakeThumbnail(const Bytes& content, int thumbnailBytes)
{
    const uint8_t* jpeg = content.data();
    size_t len = content.size();
    size_t start = 0, length = 0;
    if (JpegInTiff(content, start, length)) {
        jpeg = content.data() + start;
        len = length;
    }
    Bytes rgb;
    int w = 0, h = 0;
    if (!DecodeJpeg(jpeg, len, 160, rgb, w, h)) {
        // Not a picture we can read: a grey placeholder still gives a thumbnail.
        w = 160;
        h = 120;
        rgb.assign(static_cast<size_t>(w) * h * 3, 128);
    }
    int tw = 160, th = std::max(1, h * 160 / std::max(1, w));
    if (th > 120) {
        th = 120;
        tw = std::max(1, w * 120 / std::max(1, h));
    }
    Bytes small(static_cast<size_t>(tw) * th * 3);
    for (int y = 0; y < th; ++y) {
        int sy0 = y * h / th, sy1 = std::max(sy0 + 1, (y + 1) * h / th);
        for (int x = 0; x < tw; ++x) {
            int sx0 = x * w / tw, sx1 = std::max(sx0 + 1, (x + 1) * w / tw);
            unsigned sum[3] = {0, 0, 0}, n = 0;
            for (int sy = sy0; sy < sy1; sy += std::max(1, (sy1 - sy0) / 4))
                for (int sx = sx0; sx < sx1; sx += std::max(1, (sx1 - sx0) / 4)) {
                    const uint8_t* p = rgb.data() + (static_cast<size_t>(sy) * w + sx) * 3;
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    ++n;
                }
            uint8_t* q = small.data() + (static_cast<size_t>(y) * tw + x) * 3;
            for (int k = 0; k < 3; ++k)
                q[k] = static_cast<uint8_t>(sum[k] / std::max(1u, n));
        }
    }
    Bytes out = EncodeJpeg(small.data(), tw, th, 85, nullptr);
    if (thumbnailBytes > 0 && out.size() < static_cast<size_t>(thumbnailBytes))
        out.resize(static_cast<size_t>(thumbnailBytes), 0);
    return out;
}

Bytes MakeMovieThumbnail(const ShotInfo& info)
{
    int w = 160, h = 120;
    Bytes rgb(static_cast<size_t>(w) * h * 3);
    Canvas c{rgb.data(), w, h};
    RenderScene(c, 0, 0, 1, 1, info.number * 3.0, nullptr);
    c.Text(4, 4, "MOVIE", 1, 255, 80, 80);
    ShotInfo thm = info;
    thm.width = w;
    thm.height = h;
    Bytes app1 = App1(thm);
    return EncodeJpeg(rgb.data(), w, h, 85, &app1);
}

void MakeEvfFrame(const EvfParams& p, EvfFrame& out)
{
    int w = std::clamp(p.width, 16, 4096), h = std::clamp(p.height, 16, 4096);
    Bytes rgb(static_cast<size_t>(w) * h * 3);
    Canvas c{rgb.data(), w, h};
    double zoom = std::max(1, p.zoom);
    double u0 = 0, v0 = 0, span = 1;
    if (zoom > 1 && p.sensorW > 0 && p.sensorH > 0) {
        span = 1 / zoom;
        u0 = std::clamp(static_cast<double>(p.zoomX) / p.sensorW, 0.0, 1 - span);
        v0 = std::clamp(static_cast<double>(p.zoomY) / p.sensorH, 0.0, 1 - span);
    }
    RenderScene(c, u0, v0, span, span, p.frame * 0.25, nullptr);
    int scale = std::max(1, w / 400);
    char line[96];
    std::snprintf(line, sizeof line, "LIVE %05u%s", p.frame, p.zoom > 1 ? "  ZOOM" : "");
    c.Text(8 * scale, 8 * scale, line, scale);
    // Focus position: a bar along the bottom edge.
    int barW = w / 3, bx = (w - barW) / 2, by = h - 12 * scale;
    c.Fill(bx, by, bx + barW, by + 3 * scale, 40, 40, 40);
    int mark = bx + barW * std::clamp(p.lens, 0, 1000) / 1000;
    c.Fill(mark - scale, by - 2 * scale, mark + scale, by + 5 * scale, 255, 200, 0);
    if (p.recording)
        c.Fill(w - 24 * scale, 8 * scale, w - 12 * scale, 20 * scale, 230, 20, 20);

    uint64_t counts[4][256] = {};
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        const uint8_t* px = rgb.data() + i * 3;
        int y = (299 * px[0] + 587 * px[1] + 114 * px[2]) / 1000;
        ++counts[0][y];
        ++counts[1][px[0]];
        ++counts[2][px[1]];
        ++counts[3][px[2]];
    }
    // Scale the counts so that the fullest bucket stays within the body's
    // full-scale count, as a camera's own histogram does.
    uint64_t peak = 1;
    for (auto& ch : counts)
        for (uint64_t v : ch)
            peak = std::max(peak, v);
    double k = std::min(static_cast<double>(p.histScale) * 32 / (static_cast<double>(w) * h),
                        static_cast<double>(p.histScale) / static_cast<double>(peak));
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < 256; ++i)
            out.histogram[ch][i] = static_cast<uint32_t>(counts[ch][i] * k);
    out.jpeg = EncodeJpeg(rgb.data(), w, h, 75, nullptr);
}

const uint8_t* MovieHeader(size_t& len)
{
    // QuickTime file-type and wide atoms, then the start of the media data atom.
    static const uint8_t header[] = {0x00, 0x00, 0x00, 0x14, 'f', 't', 'y', 'p', 'q', 't', ' ', ' ',
                                     0x20, 0x07, 0x09, 0x00, 'q', 't', ' ', ' ', 0x00, 0x00, 0x00, 0x08,
                                     'w',  'i',  'd',  'e', 0x00, 0x00, 0x00, 0x00, 'm', 'd', 'a', 't'};
    len = sizeof header;
    return header;
}

}  // namespace simimpl
