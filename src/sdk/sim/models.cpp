// Body recognition, the per-body tables and the property set each body
// starts with.
#include "sdk/sim/models.h"
#include "sdk/sim/sim_state.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

namespace simimpl {

// ----------------------------------------------------------------- recognition

static bool WildMatch(const char* pat, const char* s)
{
    // Matches the whole string. '*' stands for any run of characters, including none, and every
    // other pattern character must equal the next input character. A pattern without '*', such as
    // "KISS", matches only that exact text.
    if (*pat == '\0')
        return *s == '\0';
    if (*pat == '*') {
        // Tries each length for the run, from empty up to the rest of the string, and fails only
        // after the last one.
        for (const char* p = s;; ++p) {
            if (WildMatch(pat + 1, p))
                return true;
            if (*p == '\0')
                return false;
        }
    }
    return *s != '\0' && *s == *pat && WildMatch(pat + 1, s + 1);
}

Model Recognise(const std::string& productName)
{
    // The name is upper-cased, every "CANON" is removed and leading spaces are stripped, so "Canon
    // EOS 7D" becomes "EOS 7D". Trailing spaces are kept, so the exact matches below need a name
    // without them.
    std::string m;
    for (char c : productName)
        m += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (size_t p; (p = m.find("CANON")) != std::string::npos;)
        m.erase(p, 5);
    size_t start = 0;
    while (start < m.size() && std::isspace(static_cast<unsigned char>(m[start])))
        ++start;
    m.erase(0, start);

    static const std::pair<const char*, Model> whole[] = {
        {"EOS-1DS", Model::E1Ds},          {"EOS-1DS MARK II", Model::E1DsMkII},
        {"EOS-1DS MARK III", Model::E1DsMkIII}, {"EOS-1D", Model::E1D},
        {"EOS-1D MARK II", Model::E1DMkII}, {"EOS-1D MARK II N", Model::E1DMkIIN},
        {"EOS-1D MARK III", Model::E1DMkIII}, {"EOS-1D MARK IV", Model::E1DMkIV},
        {"EOS-1D X", Model::E1DX},         {"EOS-1D C", Model::E1DC},
    };
    // This is exact equality, so "EOS-1D MARK II N" never resolves to the plain MARK II entry.
    for (auto& w : whole)
        if (m == w.first)
            return w.second;
    auto has = [&](const char* t) { return m.find(t) != std::string::npos; };
    if (has("EOS 5D")) {
        // MARK III is tested before MARK II because "MARK III" contains "MARK II". A 5D name with
        // some other MARK falls through to the tables below.
        if (has("MARK III"))
            return Model::E5DMkIII;
        if (has("EOS 5D MARK II"))
            return Model::E5DMkII;
        if (!has("MARK"))
            return Model::E5D;
    }
    static const std::pair<const char*, Model> sub[] = {
        {"EOS 10D", Model::E10D}, {"EOS 20D", Model::E20D}, {"EOS 30D", Model::E30D},
        {"EOS 40D", Model::E40D}, {"EOS 50D", Model::E50D}, {"EOS 60D", Model::E60D},
        {"EOS 70D", Model::E70D}, {"EOS 6D", Model::E6D},   {"EOS 7D", Model::E7D},
    };
    // These are substring tests. "EOS 60D" does not contain "EOS 6D", and "EOS 70D" does not
    // contain "EOS 7D", so the order of those entries does not matter.
    for (auto& s : sub)
        if (has(s.first))
            return s.second;
    struct Link {
        Model model;
        std::vector<const char*> patterns;
    };
    static const Link chain[] = {
        {Model::E450D, {"*450D*", "*XSI*", "*X2*"}},
        {Model::E500D, {"*500D*", "*T1I*", "*X3*"}},
        {Model::E550D, {"*550D*", "*T2I*", "*X4*"}},
        {Model::E1100D, {"*1100D*", "*X50*"}},
        {Model::E600D, {"*600D*", "*T3I*", "*X5*"}},
        {Model::E650D, {"*650D*", "*T4I*", "*X6*"}},
        {Model::E700D, {"*700D*", "*T5I*", "*X7I*"}},
        {Model::E100D, {"*100D*", "*SL1*", "*X7*"}},
        {Model::E1000D, {"*1000D*", "*XS*", "*F*"}},
        {Model::E1100D, {"*T3*"}},
        {Model::E400D, {"*400D*", "*XTI*", "X"}},
        {Model::E350D, {"*350D*", "*XT*", "N"}},
        {Model::E300D, {"*300D*", "*REBEL*", "KISS"}},
    };
    // The first link with a matching pattern wins, so earlier links shadow later ones. "*T3*" sits
    // after the link holding "*T3I*", so names containing T3I reach the earlier link first.
    for (auto& link : chain)
        for (const char* p : link.patterns)
            if (WildMatch(p, m.c_str()))
                return link.model;
    // A name that matches nothing gets Model::Unknown, which still gets a Family built from the
    // fallback branches.
    return Model::Unknown;
}

// ----------------------------------------------------------------- code tables

namespace {

// Pairs an encoded camera value with the number it stands for.
struct CodeLabel {
    uint32_t code;
    double value;
};

// Shutter speeds in seconds, third and half stops.
const CodeLabel kTv[] = {
    {0x10, 30},       {0x13, 25},       {0x14, 20},       {0x15, 20},       {0x18, 15},
    {0x1b, 13},       {0x1c, 10},       {0x1d, 10},       {0x20, 8},        {0x23, 6},
    {0x24, 6},        {0x25, 5},        {0x28, 4},        {0x2b, 3.2},      {0x2c, 3},
    {0x2d, 2.5},      {0x30, 2},        {0x33, 1.6},      {0x34, 1.5},      {0x35, 1.3},
    {0x38, 1},        {0x3b, 0.8},      {0x3c, 0.7},      {0x3d, 0.6},      {0x40, 0.5},
    {0x43, 0.4},      {0x44, 0.3},      {0x45, 0.3},      {0x48, 1 / 4.},   {0x4b, 1 / 5.},
    {0x4c, 1 / 6.},   {0x4d, 1 / 6.},   {0x50, 1 / 8.},   {0x53, 1 / 10.},  {0x54, 1 / 10.},
    {0x55, 1 / 13.},  {0x58, 1 / 15.},  {0x5b, 1 / 20.},  {0x5c, 1 / 20.},  {0x5d, 1 / 25.},
    {0x60, 1 / 30.},  {0x63, 1 / 40.},  {0x64, 1 / 45.},  {0x65, 1 / 50.},  {0x68, 1 / 60.},
    {0x6b, 1 / 80.},  {0x6c, 1 / 90.},  {0x6d, 1 / 100.}, {0x70, 1 / 125.}, {0x73, 1 / 160.},
    {0x74, 1 / 180.}, {0x75, 1 / 200.}, {0x78, 1 / 250.}, {0x7b, 1 / 320.}, {0x7c, 1 / 350.},
    {0x7d, 1 / 400.}, {0x80, 1 / 500.}, {0x83, 1 / 640.}, {0x84, 1 / 750.}, {0x85, 1 / 800.},
    {0x88, 1 / 1000.}, {0x8b, 1 / 1250.}, {0x8c, 1 / 1500.}, {0x8d, 1 / 1600.},
    {0x90, 1 / 2000.}, {0x93, 1 / 2500.}, {0x94, 1 / 3000.}, {0x95, 1 / 3200.},
    {0x98, 1 / 4000.}, {0x9b, 1 / 5000.}, {0x9c, 1 / 6000.}, {0x9d, 1 / 6400.},
    {0xa0, 1 / 8000.},
};

// F-numbers for aperture codes, on the same code spacing as the shutter-speed table.
const CodeLabel kAv[] = {
    {0x08, 1.0}, {0x0b, 1.1}, {0x0c, 1.2}, {0x0d, 1.2}, {0x10, 1.4}, {0x13, 1.6}, {0x14, 1.8},
    {0x15, 1.8}, {0x18, 2.0}, {0x1b, 2.2}, {0x1c, 2.5}, {0x1d, 2.5}, {0x20, 2.8}, {0x23, 3.2},
    {0x24, 3.5}, {0x25, 3.5}, {0x28, 4.0}, {0x2b, 4.5}, {0x2c, 4.5}, {0x2d, 5.0}, {0x30, 5.6},
    {0x33, 6.3}, {0x34, 6.7}, {0x35, 7.1}, {0x38, 8.0}, {0x3b, 9.0}, {0x3c, 9.5}, {0x3d, 10},
    {0x40, 11},  {0x43, 13},  {0x44, 13},  {0x45, 14},  {0x48, 16},  {0x4b, 18},  {0x4c, 19},
    {0x4d, 20},  {0x50, 22},  {0x53, 25},  {0x54, 27},  {0x55, 29},  {0x58, 32},  {0x5b, 36},
    {0x5c, 38},  {0x5d, 40},  {0x60, 45},  {0x63, 51},  {0x64, 54},  {0x65, 57},  {0x68, 64},
    {0x6b, 72},  {0x6c, 76},  {0x6d, 81},  {0x70, 91},
};

// ISO speeds by code: 0x48 is ISO 100, and each whole stop adds 8 to the code.
const CodeLabel kIso[] = {
    {0x40, 50},    {0x48, 100},   {0x4b, 125},   {0x4d, 160},   {0x50, 200},    {0x53, 250},
    {0x55, 320},   {0x58, 400},   {0x5b, 500},   {0x5d, 640},   {0x60, 800},    {0x63, 1000},
    {0x65, 1250},  {0x68, 1600},  {0x6b, 2000},  {0x6d, 2500},  {0x70, 3200},   {0x73, 4000},
    {0x75, 5000},  {0x78, 6400},  {0x7b, 8000},  {0x7d, 10000}, {0x80, 12800},  {0x83, 16000},
    {0x85, 20000}, {0x88, 25600}, {0x8b, 32000}, {0x8d, 40000}, {0x90, 51200},  {0x98, 102400},
    {0xa0, 204800},
};

// Linear search. A code missing from the table yields 0, so callers see 0 seconds, f/0 or ISO 0
// for codes such as 0x0c.
double Lookup(const CodeLabel* table, size_t n, uint32_t code)
{
    for (size_t i = 0; i < n; ++i)
        if (table[i].code == code)
            return table[i].value;
    return 0;
}

// Codes from `from` to `to` inclusive at the given spacing: thirds end in 0,
// 3, 5; halves in 0, 4; whole stops in 0.
enum class Spacing { Thirds, Halves, Whole };

bool OnStep(int code, Spacing spacing)
{
    // Reduces the code to its place within an eight-code stop, 0 to 7 even for negative codes. -3
    // gives 5 and -5 gives 3, so negative compensation steps pass the same test as positive ones.
    int r = (code % 8 + 8) % 8;
    switch (spacing) {
    case Spacing::Halves:
        return r == 0 || r == 4;
    case Spacing::Whole:
        return r == 0;
    default:
        return r == 0 || r == 3 || r == 5;
    }
}

std::vector<int32_t> Steps(int from, int to, Spacing spacing = Spacing::Thirds)
{
    // Steps(0x70, 0x78) gives 0x70, 0x73, 0x75, 0x78 in thirds, and 0x70, 0x74, 0x78 in halves.
    std::vector<int32_t> v;
    for (int c = from; c <= to; ++c)
        if (OnStep(c, spacing))
            v.push_back(c);
    return v;
}

std::vector<int32_t> Thirds(int from, int to) { return Steps(from, to); }

std::vector<int32_t> Compensation(int max, Spacing spacing = Spacing::Thirds)
{
    // Runs from +max down to -max and keeps only the low byte, so negative steps are stored in
    // two's complement. A max of 8 in thirds gives 8, 5, 3, 0, 0xFD, 0xFB, 0xF8.
    std::vector<int32_t> v;
    for (int c = max; c >= -max; --c)
        if (OnStep(c, spacing))
            v.push_back(c & 0xff);
    return v;
}

// Quality codes in the layout EncodeQuality reads. The first quality sits in bits 0-3 with its
// size in bits 16-23, and the second quality in bits 8-11 with its size in bits 24-31.
const std::vector<uint32_t> kQ20D = {0x304, 0x204, 0x1000304, 0x1000204, 0x2000304, 0x2000204, 0x4,
                                     0x3, 0x2, 0x10003, 0x10002, 0x20003, 0x20002};
const std::vector<uint32_t> kQ450D = {0x304, 0x4, 0x3, 0x2, 0x10003, 0x10002, 0x20003, 0x20002};
const std::vector<uint32_t> kQ600D = {0x304,   0x4,     0x3,     0x2,     0x10003,
                                      0x10002, 0xe0003, 0xe0002, 0xf0003, 0x100003};
const std::vector<uint32_t> kQ40D = {0x304,   0x204,     0x1000304, 0x1000204, 0x2000304,
                                     0x2000204, 0x20304, 0x20204,   0x1020304, 0x1020204,
                                     0x2020304, 0x2020204, 0x4,     0x20004,   0x3,
                                     0x2,       0x10003, 0x10002,   0x20003,   0x20002};
const std::vector<uint32_t> kQ50D = {
    0x304,     0x204,     0x1000304, 0x1000204, 0x2000304, 0x2000204, 0x10304,
    0x10204,   0x1010304, 0x1010204, 0x2010304, 0x2010204, 0x20304,   0x20204,
    0x1020304, 0x1020204, 0x2020304, 0x2020204, 0x4,       0x10004,   0x20004,
    0x3,       0x2,       0x10003,   0x10002,   0x20003,   0x20002};
const std::vector<uint32_t> kQ60D = {
    0x304,     0x204,     0x1000304, 0x1000204, 0xe000304, 0xe000204, 0xf000304,
    0x10000304, 0x10304,  0x10204,   0x1010304, 0x1010204, 0xe010304, 0xe010204,
    0xf010304, 0x10010304, 0x20304,  0x20204,   0x1020304, 0x1020204, 0xe020304,
    0xe020204, 0xf020304, 0x10020304, 0x4,      0x10004,   0x20004,   0x3,
    0x2,       0x10003,   0x10002,   0xe0003,   0xe0002,   0xf0003,   0x100003};
const std::vector<uint32_t> kQ1D2 = {0x304, 0x5000304, 0x6000304, 0x2000304, 0x4,
                                     0x3,   0x50003,   0x60003,   0x20003};
const std::vector<uint32_t> kQ1D3 = {0x304,     0x5000304, 0x6000304, 0x2000304, 0x4,
                                     0x20304,   0x5020304, 0x6020304, 0x2020304, 0x20004,
                                     0x3,       0x50003,   0x60003,   0x20003};
const std::vector<uint32_t> kQ1D4 = {
    0x304,     0x5000304, 0x6000304, 0x2000304, 0x4,      0x10304, 0x5010304,
    0x6010304, 0x2010304, 0x10004,   0x20304,   0x5020304, 0x6020304, 0x2020304,
    0x20004,   0x3,       0x50003,   0x60003,   0x20003};

}  // namespace

// Each lookup passes the table's element count, worked out at compile time. Codes not in a table
// give 0.
double TvSeconds(uint32_t code) { return Lookup(kTv, sizeof kTv / sizeof kTv[0], code); }
double AvNumber(uint32_t code) { return Lookup(kAv, sizeof kAv / sizeof kAv[0], code); }
int IsoSpeed(uint32_t code) { return static_cast<int>(Lookup(kIso, sizeof kIso / sizeof kIso[0], code)); }

double CompensationStops(uint32_t code)
{
    // Sign-extends the low byte, then splits it into whole stops of eight codes and a remainder.
    // Division truncates toward zero, so the remainder keeps the sign: 13 gives 1 + 2/3, and 0xF5
    // (-11) gives -1 - 1/3.
    int c = static_cast<int8_t>(code & 0xff);
    int whole = c / 8, rest = c % 8;
    // Remainders other than the third and half steps fall back to eighths, so 1 gives 0.125.
    double frac = rest == 3 ? 1 / 3. : rest == 5 ? 2 / 3. : rest == 4 ? 0.5 : rest == -3 ? -1 / 3.
                  : rest == -5 ? -2 / 3. : rest == -4 ? -0.5 : rest / 8.;
    return whole + frac;
}

uint32_t EncodeQuality(uint32_t code, bool newGeneration, bool quality1DX)
{
    // A quality nibble with no recognised value, and a size that is not accepted, each add nothing
    // to their half of the result.
    uint32_t q1 = code & 0xF, q2 = (code >> 8) & 0xF;
    uint32_t s1 = (code >> 16) & 0xFF, s2 = (code >> 24) & 0xFF;
    uint32_t v = 0;
    // Example: code 0x3 on a new-generation body gets 0x130000 from its first half and nothing
    // from its second. The empty lower half is then filled with 0xFF0F, giving 0x13FF0F. On an
    // older body the result stays 0x130000.
    if (newGeneration) {
        s1 &= 0x1F;
        s2 &= 0x1F;
        auto okSize = [](uint32_t s) {
            return s == 1 || s == 2 || s == 5 || s == 6 || s == 14 || s == 15 || s == 16;
        };
        if (okSize(s1))
            v = s1 << 24;
        if (q1 == 3)
            v += 0x130000;
        else if (q1 == 4)
            v += 0x640000;
        else if (q1 == 2)
            v += 0x120000;
        // With quality1DX, quality 3 keeps only its upper nibble: 0x130000 becomes 0x100000, and
        // code 0x3 then encodes as 0x10FF0F.
        if (quality1DX && q1 == 3)
            v &= ~0xF0000u;
        if (okSize(s2))
            v |= s2 << 8;
        if (q2 == 3)
            v += 0x13;
        else if (q2 == 4)
            v += 0x64;
        else if (q2 == 2)
            v += 0x12;
        if (quality1DX && q2 == 3)
            v &= ~0xFu;
        // The lower 16 bits are filled only when the second half contributed nothing at all.
        if ((v & 0xFFFF) == 0)
            v |= 0xFF0F;
    } else {
        // Older bodies keep four-bit sizes and accept fewer of them, and their quality 4 encodes
        // as 0x24 rather than 0x64. Code 0x304 gives 0x240013.
        s1 &= 0xF;
        s2 &= 0xF;
        auto okSize = [](uint32_t s) { return s == 1 || s == 2 || s == 5 || s == 6; };
        if (okSize(s1))
            v = s1 << 24;
        if (q1 == 3)
            v += 0x130000;
        else if (q1 == 4)
            v += 0x240000;
        else if (q1 == 2)
            v += 0x120000;
        if (okSize(s2))
            v |= s2 << 8;
        if (q2 == 3)
            v += 0x13;
        else if (q2 == 4)
            v += 0x24;
        else if (q2 == 2)
            v += 0x12;
    }
    return v;
}

// ----------------------------------------------------------------- families

static Family MakeFamily(Model m)
{
    typedef Model M;
    Family f;
    f.model = m;
    // Membership test for the model being built, used by every per-model choice below.
    auto in = [m](std::initializer_list<Model> list) {
        return std::find(list.begin(), list.end(), m) != list.end();
    };
    f.newGeneration = in({M::E30D, M::E40D, M::E50D, M::E60D, M::E70D, M::E7D, M::E6D, M::E400D,
                          M::E5DMkII, M::E5DMkIII, M::E1DX, M::E1DC, M::E1DMkIV, M::E1DMkIII,
                          M::E1DsMkIII, M::E450D, M::E500D, M::E550D, M::E1000D, M::E600D, M::E650D,
                          M::E1100D, M::E700D, M::E100D});
    f.evf = in({M::E1DX, M::E1DC, M::E1DMkIV, M::E1DMkIII, M::E1DsMkIII, M::E5DMkII, M::E5DMkIII,
                M::E40D, M::E50D, M::E60D, M::E70D, M::E6D, M::E7D, M::E450D, M::E500D, M::E550D,
                M::E1000D, M::E600D, M::E650D, M::E1100D, M::E700D, M::E100D});
    f.pressShutter = in({M::E1DX, M::E1DC, M::E1DMkIV, M::E550D, M::E500D, M::E50D, M::E60D,
                         M::E70D, M::E6D, M::E7D, M::E5DMkII, M::E5DMkIII, M::E600D, M::E650D,
                         M::E1100D, M::E700D, M::E100D});
    // The AF command is offered on exactly the bodies that have the shutter-press command.
    f.evfAfCommand = f.pressShutter;
    f.video = in({M::E1DMkIV, M::E1DX, M::E1DC, M::E5DMkII, M::E5DMkIII, M::E7D, M::E6D, M::E550D,
                  M::E60D, M::E70D, M::E650D, M::E600D, M::E1100D, M::E700D, M::E100D, M::E500D});

    // Firmware text as the body reports it.
    f.firmware = m == M::E5DMkIII ? "1.3.3" : m == M::E1DX ? "2.1.0" : m == M::E6D ? "1.1.6"
                 : m == M::E7D ? "2.0.5" : "1.0.9";

    // Exposure modes on the dial.
    if (in({M::E5DMkIII}))
        f.modes = {4, 3, 2, 1, 0, 0x16};
    else if (in({M::E6D}))
        f.modes = {4, 3, 2, 1, 0, 0x13, 0x16};
    else if (in({M::E7D, M::E5DMkII}))
        f.modes = {4, 3, 2, 1, 0, 0x13, 9};
    else if (in({M::E40D, M::E50D}))
        f.modes = {5, 3, 2, 1, 0, 0x13, 9, 0xf, 0xc, 0xd, 0xe, 0xb, 0xa};
    else if (in({M::E500D, M::E550D, M::E70D, M::E60D}))
        f.modes = {4, 5, 3, 2, 1, 0, 0x13, 9, 0xf, 0xc, 0xd, 0xe, 0xb, 0xa, 0x14, 0x16};
    else if (in({M::E650D, M::E700D, M::E100D}))
        f.modes = {3, 2, 1, 0, 0x16, 0xf, 0x13, 0xc, 0xd, 0xe, 0xb, 0xa, 0x17, 0x18};
    else if (in({M::E600D, M::E1100D}))
        f.modes = {3, 2, 1, 0, 0x16, 0xf, 0x13, 0xc, 0xd, 0xe, 0xb, 0xa, 0x14};
    else if (in({M::E1000D, M::E450D, M::E400D, M::E350D, M::E300D}))
        f.modes = {5, 3, 2, 1, 0, 9, 0xf, 0xc, 0xd, 0xe, 0xb, 0xa};
    else if (in({M::E20D, M::E30D, M::E10D, M::E5D}))
        f.modes = {0, 1, 2, 3, 5, 9, 0xc, 0xd, 0xe, 0xb, 0xa, 0xf};
    else
        f.modes = {0, 1, 2, 3, 4};
    f.bulbDialReportsTv = in({M::E300D});
    f.modeSelect = in({M::E500D, M::E550D, M::E650D, M::E1000D, M::E40D, M::E50D, M::E7D,
                       M::E5DMkII, M::E5DMkIII, M::E6D, M::E70D, M::E700D, M::E100D, M::E1D,
                       M::E1DMkII, M::E1DMkIIN, M::E1DMkIII, M::E1DMkIV, M::E1DX, M::E1DC, M::E1Ds,
                       M::E1DsMkII, M::E1DsMkIII});

    // In the shutter-speed table, 0x98 is 1/4000 s and 0xa0 is 1/8000 s.
    f.fastestTv = in({M::E6D, M::E1000D, M::E1100D, M::E600D, M::E650D, M::E700D, M::E100D,
                      M::E550D, M::E500D, M::E450D, M::E400D, M::E350D, M::E300D})
                      ? 0x98 : 0xa0;

    // ISO: third stops from 100 to the body's top, plus the expansion steps.
    int top = 0x68;
    // top is the highest third-stop code of the normal range, and extra holds the codes appended
    // after it. Model::E5DMkIII gets 0x48 to 0x88 (ISO 100 to 25600), then 0x90 and 0x98.
    std::vector<int32_t> extra;
    if (in({M::E1DX, M::E1DC})) {
        top = 0x90;
        extra = {0x98, 0xa0};
    } else if (in({M::E5DMkIII, M::E6D})) {
        top = 0x88;
        extra = {0x90, 0x98};
    } else if (in({M::E70D, M::E650D, M::E700D, M::E100D, M::E60D, M::E600D, M::E550D, M::E7D,
                   M::E1DMkIV})) {
        top = 0x78;
        extra = {0x80};
    } else if (in({M::E50D, M::E5DMkII, M::E500D})) {
        top = 0x70;
        extra = {0x78, 0x80};
    } else if (in({M::E40D, M::E1DMkIII, M::E1DsMkIII, M::E450D, M::E1000D, M::E1100D})) {
        top = 0x68;
        extra = {0x70};
    }
    // These bodies, and unknown ones, get whole stops only: ISO 100 to 1600.
    if (in({M::E20D, M::E30D, M::E10D, M::E5D, M::E300D, M::E350D, M::E400D, M::Unknown}))
        f.iso = {0x48, 0x50, 0x58, 0x60, 0x68};
    else {
        f.iso = Thirds(0x48, top);
        f.iso.insert(f.iso.end(), extra.begin(), extra.end());
    }
    // Only new-generation bodies get code 0 at the head of the ISO list, which UpdateModeDescs
    // adds.
    f.isoAuto = f.newGeneration;
    // Compensation range in eighth-stop codes: 0x28 is five stops and 0x10 is two.
    f.compMax = in({M::E5DMkIII, M::E6D, M::E1DX, M::E1DC, M::E70D, M::E650D, M::E700D, M::E100D})
                    ? 0x28 : 0x10;
    if (in({M::E1DMkIII, M::E1DMkIV, M::E1DX, M::E1DC, M::E1DsMkIII}))
        f.whiteBalance = {0, 1, 8, 2, 3, 4, 5, 6, 0xf, 0x10, 0x12, 0x13, 9};
    else if (in({M::E350D, M::E400D, M::E1000D, M::E300D}))
        f.whiteBalance = {0, 1, 8, 2, 3, 4, 5, 6};
    else
        f.whiteBalance = {0, 1, 8, 2, 3, 4, 5, 6, 9};
    // The colour-temperature property is built only where white balance offers 9.
    f.kelvin = std::find(f.whiteBalance.begin(), f.whiteBalance.end(), 9) != f.whiteBalance.end();

    if (in({M::E20D, M::E5D, M::E350D, M::E400D, M::E10D, M::E300D}))
        f.drive = {0, 1, 0x10};
    else if (in({M::E1DMkII, M::E1DMkIIN, M::E1DsMkII, M::E40D, M::E50D, M::E60D, M::E7D,
                 M::E1DMkIII, M::E1DMkIV, M::E1DsMkIII, M::E5DMkII, M::E1D, M::E1Ds}))
        f.drive = {0, 5, 4, 0x10, 0x11};
    else if (in({M::E5DMkIII, M::E70D}))
        f.drive = {0, 5, 4, 0x13, 0x14, 0x10, 0x11};
    else if (in({M::E6D}))
        f.drive = {0, 1, 0x13, 0x14, 0x10, 0x11};
    else if (in({M::E1DX, M::E1DC}))
        f.drive = {6, 0, 5, 4, 0x12, 0x10, 0x11};
    else if (in({M::E650D, M::E700D, M::E100D}))
        f.drive = {0, 1, 0x10, 0x11, 7};
    else
        f.drive = {0, 1, 0x10, 0x11, 7};
    f.metering = in({M::E20D, M::E1000D, M::E350D, M::E300D, M::E10D, M::Unknown})
                     ? std::vector<int32_t>{3, 4, 5}
                     : std::vector<int32_t>{3, 4, 1, 5};
    f.afModes = in({M::E1DX, M::E1DC, M::E1DMkIII, M::E1DMkIV, M::E1DsMkIII, M::E1D, M::E1DMkII,
                    M::E1DMkIIN, M::E1Ds, M::E1DsMkII})
                    ? std::vector<int32_t>{0, 1}
                    : std::vector<int32_t>{0, 1, 2};
    // Bodies listed here get no picture-style properties, because BuildProperties checks this list
    // for emptiness.
    if (!in({M::E20D, M::E10D, M::E300D, M::E350D, M::E1D, M::E1DMkII, M::E1DMkIIN, M::E1Ds,
             M::E1DsMkII, M::Unknown})) {
        f.pictureStyles = {0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x21, 0x22, 0x23};
        if (in({M::E5DMkIII, M::E6D, M::E1DX, M::E1DC, M::E70D, M::E600D, M::E650D, M::E700D,
                M::E100D, M::E1100D}))
            f.pictureStyles.insert(f.pictureStyles.begin(), 0x87);
    }

    if (in({M::E1DMkII, M::E1DMkIIN, M::E1DsMkII}))
        f.qualityCodes = kQ1D2;
    else if (in({M::E1DMkIII, M::E1DsMkIII}))
        f.qualityCodes = kQ1D3;
    else if (in({M::E1DMkIV, M::E1DX, M::E1DC}))
        f.qualityCodes = kQ1D4;
    else if (m == M::E40D)
        f.qualityCodes = kQ40D;
    else if (in({M::E50D, M::E5DMkII, M::E7D}))
        f.qualityCodes = kQ50D;
    else if (in({M::E5DMkIII, M::E6D, M::E60D, M::E70D}))
        f.qualityCodes = kQ60D;
    else if (in({M::E450D, M::E1000D, M::E500D, M::E550D}))
        f.qualityCodes = kQ450D;
    else if (in({M::E600D, M::E650D, M::E700D, M::E100D, M::E1100D}))
        f.qualityCodes = kQ600D;
    else
        f.qualityCodes = kQ20D;
    f.quality1DX = in({M::E1DX, M::E1DC});

    // Only bodies without live view get a flat count here. BuildProperties uses flat numbering
    // 1..count when the count is above zero, and the grouped numbering otherwise.
    if (!f.evf)
        f.flatCustomFunctions = in({M::E400D}) ? 11 : in({M::E350D}) ? 9
                                : in({M::E30D}) ? 19 : in({M::E5D, M::E1DMkII, M::E1DMkIIN, M::E1DsMkII}) ? 21
                                : 18;
    f.customFunctionArray = in({M::E7D, M::E5DMkIII, M::E1DX, M::E1DC, M::E6D, M::E70D});
    f.mirrorLockupVendor = in({M::E5DMkIII, M::E1DX, M::E1DC, M::E6D, M::E70D});
    f.movieSwitch = in({M::E7D, M::E1DMkIV, M::E5DMkIII, M::E6D});
    if (f.video) {
        // Movie formats: size class in bits 16-19, frame rate in bits 8-15,
        // compression in bits 0-7.
        if (in({M::E1DX, M::E1DC, M::E5DMkIII, M::E6D}))
            f.movieFormats = {0x1E11, 0x1E3C, 0x1911, 0x193C, 0x1811, 0x183C,
                              0x13C11, 0x13C3C, 0x13211, 0x1323C, 0x21E3C, 0x2193C};
        else if (in({M::E600D, M::E650D, M::E700D}))
            f.movieFormats = {0x1E3C, 0x193C, 0x183C, 0x13C3C, 0x1323C, 0x21E3C, 0x2193C, 0x0C201E3C};
        else
            f.movieFormats = {0x1E3C, 0x193C, 0x183C, 0x13C3C, 0x1323C, 0x21E3C, 0x2193C};
        // These bodies have video but an empty movie-format list, so BuildProperties adds no
        // movie-size property for them.
        if (in({M::E500D, M::E5DMkII}))
            f.movieFormats.clear();
    }
    f.movieSizeOld = in({M::E500D, M::E5DMkII, M::E5DMkIII, M::E6D});
    f.continuousAf = in({M::E650D, M::E700D, M::E100D, M::E70D});
    f.level = in({M::E1DX, M::E1DC, M::E5DMkIII, M::E6D, M::E70D});
    f.evfModeMovie = in({M::E5DMkII, M::E1DX, M::E1DC});
    // Live-view mode starts at 0 on these bodies and at 1 on all others.
    f.evfModeDefault = in({M::E40D, M::E450D, M::E1000D, M::E1DMkIII, M::E1DsMkIII}) ? 0 : 1;
    if (f.pressShutter)
        f.evfAfModes = in({M::E650D, M::E700D, M::E100D, M::E70D}) ? std::vector<int32_t>{0, 1, 3, 2}
                                                                    : std::vector<int32_t>{0, 1, 2};

    // Models without a case here keep the Family's default sensor size.
    switch (m) {
    case M::E1DsMkIII: case M::E5DMkII: f.sensorWidth = 5616; f.sensorHeight = 3744; break;
    case M::E450D: case M::E1100D: f.sensorWidth = 4272; f.sensorHeight = 2848; break;
    case M::E500D: case M::E50D: f.sensorWidth = 4752; f.sensorHeight = 3168; break;
    case M::E550D: case M::E600D: case M::E650D: case M::E700D: case M::E100D: case M::E60D:
    case M::E7D: case M::E1DX: case M::E1DC:
        f.sensorWidth = 5184; f.sensorHeight = 3456; break;
    case M::E70D: case M::E6D: f.sensorWidth = 5472; f.sensorHeight = 3648; break;
    case M::E5DMkIII: f.sensorWidth = 5760; f.sensorHeight = 3840; break;
    default: break;
    }
    // Models without an entry keep the Family's default histogram scale.
    if (in({M::E450D, M::E1000D, M::E1100D}))
        f.histogramScale = 3328;
    else if (in({M::E500D, M::E550D, M::E600D, M::E650D, M::E700D, M::E100D}))
        f.histogramScale = 6656;
    else if (in({M::E50D, M::E60D, M::E70D, M::E7D, M::E5DMkII, M::E5DMkIII, M::E6D, M::E1DX,
                 M::E1DC}))
        f.histogramScale = 8192;
    f.bodyIdString = f.newGeneration;
    f.artist = f.newGeneration;
    // BuildProperties reports this as the starting battery level.
    f.battery = f.newGeneration ? 70 : 100;
    return f;
}

const Family& FamilyOf(Model m)
{
    // Never destroyed: the simulator's threads may still read a body's
    // family while the program's statics are torn down at exit.
    static std::mutex* mu = new std::mutex;
    static std::map<Model, Family>* cache = new std::map<Model, Family>;
    // One lock guards both the lookup and the first build, so concurrent first calls build a
    // model's Family only once. The returned reference stays valid because map entries do not move
    // when others are inserted.
    std::lock_guard<std::mutex> lk(*mu);
    auto it = cache->find(m);
    if (it == cache->end())
        it = cache->emplace(m, MakeFamily(m)).first;
    return it->second;
}

const Family* FamilyFor(const std::string& productName)
{
    // Every name resolves to some Family (at worst Unknown's), so the pointer is never null.
    return &FamilyOf(Recognise(productName));
}

int FamilyHistogramScale(const Family* f) { return f->histogramScale; }
bool FamilyLevel(const Family* f) { return f->level; }

void FamilySensor(const Family* f, int& w, int& h)
{
    w = f->sensorWidth;
    h = f->sensorHeight;
}

// ----------------------------------------------------------------- properties

namespace {

// An empty allowed list leaves the property without a description. A non-empty list gives it one
// and marks it checked against that list.
Prop U32Prop(uint32_t value, std::vector<int32_t> allowed = {}, bool writable = true)
{
    Prop p;
    p.type = kEdsDataType_UInt32;
    p.SetU32(value);
    p.writable = writable;
    if (!allowed.empty()) {
        p.hasDesc = true;
        p.checked = true;
        p.allowed = std::move(allowed);
    }
    return p;
}

Prop I32Prop(int32_t value, std::vector<int32_t> allowed = {})
{
    // Same as U32Prop with the bits reinterpreted, so negative values keep their two's-complement
    // form. The result is always writable.
    Prop p = U32Prop(static_cast<uint32_t>(value), std::move(allowed));
    p.type = kEdsDataType_Int32;
    return p;
}

// maxSize is stored with the property: 64 for the product name, 32 by default.
Prop StrProp(const std::string& s, bool writable, uint32_t maxSize = 32)
{
    Prop p;
    p.type = kEdsDataType_String;
    p.SetStr(s);
    p.writable = writable;
    p.maxSize = maxSize;
    return p;
}

Prop ArrayProp(std::vector<int32_t> values)
{
    Prop p;
    p.type = kEdsDataType_Int32_Array;
    // Four bytes per element, copied in machine byte order. An empty list leaves empty data.
    p.data.resize(values.size() * 4);
    std::memcpy(p.data.data(), values.data(), p.data.size());
    return p;
}

// Modes 0 to 6 count as creative. Higher mode codes get fixed or empty lists in UpdateModeDescs.
bool Creative(uint32_t mode) { return mode <= 6; }

// Spacing of the shutter-speed and aperture lists and of the compensation
// list, from the exposure-level custom function: number 6 of the flat
// numbering, 0x101 of the grouped one. The EOS-1D bodies offer whole stops
// (compensation in thirds) at 1 and half stops at 2; the others half stops at
// any setting but 0.
void ExposureSpacing(Body& b, Spacing& exposure, Spacing& compensation)
{
    typedef Model M;
    const Family& f = *b.fam;
    // Flat numbering is chosen exactly when flatCustomFunctions is above zero, matching
    // BuildProperties. A value that is not four bytes long reads as 0.
    const Prop* p = b.Find(kEdsPropID_CFn, f.flatCustomFunctions > 0 ? 6 : 0x101);
    uint32_t v = p && p->data.size() == 4 ? p->U32() : 0;
    exposure = compensation = Spacing::Thirds;
    if (v == 0)
        return;
    static const Model wholeStops[] = {M::E1DMkII, M::E1DMkIIN, M::E1DsMkII, M::E1DMkIII,
                                       M::E1DMkIV, M::E1DX,     M::E1DC,     M::E1DsMkIII};
    bool oneD = std::find(std::begin(wholeStops), std::end(wholeStops), f.model) != std::end(wholeStops);
    // For the listed bodies, value 1 gives whole-stop exposure with third-stop compensation, 2
    // gives halves for both, and any other nonzero value leaves both in thirds. Every other body
    // gets halves for any value but 0.
    if (oneD && v == 1) {
        exposure = Spacing::Whole;
        return;
    }
    if (oneD && v != 2)
        return;
    exposure = compensation = Spacing::Halves;
}

}  // namespace

bool IsExposureSpacingFunction(const Body& b, int32_t param)
{
    // Tests whether param is the custom function ExposureSpacing reads, using the same numbering
    // choice.
    return param == (b.fam->flatCustomFunctions > 0 ? 6 : 0x101);
}

void BuildProperties(Body& b)
{
    const Family& f = *b.fam;
    auto& P = b.props;
    // set overwrites any earlier entry with the same id and parameter.
    auto set = [&P](uint32_t id, Prop p, int32_t param = 0) { P[PropKey(id, param)] = std::move(p); };

    set(kEdsPropID_ProductName, StrProp(b.name, false, 64));
    set(kEdsPropID_OwnerName, StrProp("", true));
    set(kEdsPropID_MakerName, StrProp("Canon Inc.", false));
    Prop clock;
    clock.type = kEdsDataType_Time;
    // The date/time value starts as zero bytes of EdsTime size.
    clock.data.resize(sizeof(EdsTime));
    set(kEdsPropID_DateTime, clock);
    set(kEdsPropID_FirmwareVersion, StrProp(f.firmware, false));
    set(kEdsPropID_BatteryLevel, I32Prop(f.battery));
    // Made read-only after creation because I32Prop always marks a property writable.
    P[PropKey(kEdsPropID_BatteryLevel, 0)].writable = false;
    set(kEdsPropID_SaveTo, U32Prop(kEdsSaveTo_Camera, {1, 2, 3}));
    set(kEdsPropID_CurrentStorage, StrProp("CF", false));
    set(kEdsPropID_CurrentFolder, StrProp("100CANON", false));
    // Derived from the body id and the model's enum value, so bodies differ. Body id 1 with a
    // model value of 3 gives 1000000 + 4321 + 51 = 1004372.
    uint32_t serial = 1000000 + static_cast<uint32_t>(b.id) * 4321 + static_cast<uint32_t>(f.model) * 17;
    if (f.bodyIdString) {
        char text[16];
        // Older bodies report the number itself, newer ones a 12-character text: "0" then serial*7
        // zero-padded to 11 digits. 1004372 becomes "000007030604".
        std::snprintf(text, sizeof text, "0%011u", serial * 7);
        set(kEdsPropID_BodyIDEx, StrProp(text, false));
    } else {
        set(kEdsPropID_BodyIDEx, U32Prop(serial, {}, false));
    }

    std::vector<int32_t> quality;
    // Every entry is encoded exactly as the starting value is. Since 0x3 is in every quality list,
    // the starting value is always among the allowed ones.
    for (uint32_t code : f.qualityCodes)
        quality.push_back(static_cast<int32_t>(EncodeQuality(code, f.newGeneration, f.quality1DX)));
    set(kEdsPropID_ImageQuality,
        U32Prop(EncodeQuality(0x3, f.newGeneration, f.quality1DX), quality));
    set(kEdsPropID_WhiteBalance, I32Prop(0, f.whiteBalance));
    if (f.kelvin) {
        std::vector<int32_t> kelvin;
        // 76 temperatures from 2500 K to 10000 K in 100 K steps; the starting 5200 is among them.
        for (int k = 2500; k <= 10000; k += 100)
            kelvin.push_back(k);
        set(kEdsPropID_ColorTemperature, I32Prop(5200, kelvin));
    }
    set(kEdsPropID_WhiteBalanceShift, ArrayProp({0, 0}));
    set(kEdsPropID_ColorSpace, I32Prop(1, {1, 2}));
    if (!f.pictureStyles.empty()) {
        set(kEdsPropID_PictureStyle, U32Prop(0x81, f.pictureStyles));
        Prop style;
        style.type = kEdsDataType_PictureStyleDesc;
        EdsPictureStyleDesc d{0, 3, 0, 0, 0, 0};
        style.data.resize(sizeof d);
        std::memcpy(style.data.data(), &d, sizeof d);
        set(kEdsPropID_PictureStyleDesc, style);
    }

    // The starting mode is 3 when the dial offers it, else the dial's first mode. Every branch in
    // MakeFamily fills f.modes, so index 0 exists.
    uint32_t mode = std::find(f.modes.begin(), f.modes.end(), 3) != f.modes.end() ? 3 : f.modes[0];
    set(kEdsPropID_AEMode, U32Prop(mode, f.modes, false));
    // Only modeSelect bodies get a writable copy of the mode; AEMode itself is read-only. Tv, Av,
    // ISO and both compensations start without lists, which UpdateModeDescs fills in.
    if (f.modeSelect)
        set(kEdsPropID_AEModeSelect, U32Prop(mode, f.modes));
    set(kEdsPropID_DriveMode, U32Prop(0, f.drive));
    set(kEdsPropID_ISOSpeed, U32Prop(0x48));
    set(kEdsPropID_MeteringMode, U32Prop(3, f.metering));
    set(kEdsPropID_AFMode, U32Prop(0, f.afModes));
    set(kEdsPropID_Av, U32Prop(0x38));
    set(kEdsPropID_Tv, U32Prop(0x70));
    set(kEdsPropID_ExposureCompensation, U32Prop(0));
    set(kEdsPropID_FlashCompensation, U32Prop(0));
    set(kEdsPropID_AvailableShots, U32Prop(3000, {}, false));
    if (f.artist) {
        set(kEdsPropID_Artist, StrProp("", true));
        set(kEdsPropID_Copyright, StrProp("", true));
    }

    // Custom functions.
    if (f.flatCustomFunctions > 0) {
        // Flat custom functions are parameters 1 up to the count, each starting at 0.
        for (int i = 1; i <= f.flatCustomFunctions; ++i)
            set(kEdsPropID_CFn, U32Prop(0), i);
    } else {
        // Grouped numbering uses eight groups at 0x100 to 0x800, each with entries 1 to 17. The
        // first group is 0x101 to 0x111.
        for (int base = 0x100; base <= 0x800; base += 0x100)
            for (int i = 1; i <= 17; ++i)
                set(kEdsPropID_CFn, U32Prop(0), base + i);
        if (f.model == Model::E40D || f.model == Model::E1DMkIV || f.model == Model::E1DsMkIII) {
            // Live-view histogram allowed (group 4, number 16).
            P[PropKey(kEdsPropID_CFn, 0x710)].SetU32(1);
            P[PropKey(kEdsPropID_CFn, 0x810)].SetU32(1);
        }
        if (f.customFunctionArray) {
            // Replaces the four-byte entry the loop made at 0x70C with 16 zero bytes, keeping the
            // UInt32 type.
            Prop buttons;
            buttons.type = kEdsDataType_UInt32;
            buttons.data.assign(16, 0);
            set(kEdsPropID_CFn, buttons, 0x70C);
        }
    }
    if (f.mirrorLockupVendor)
        set(kEdsPropID_Vendor_MirrorLockup, U32Prop(0, {0, 1}));
    Prop handshake = U32Prop(0);
    // Present but not readable.
    handshake.readable = false;
    set(kEdsPropID_Vendor_Handshake, handshake, 0x22E1);

    if (f.evf) {
        set(kEdsPropID_Evf_OutputDevice, U32Prop(0, {0, 1, 2, 3}));
        // Mode 2 is added only on evfModeMovie bodies.
        std::vector<int32_t> modes = {0, 1};
        if (f.evfModeMovie)
            modes.push_back(2);
        set(kEdsPropID_Evf_Mode, U32Prop(static_cast<uint32_t>(f.evfModeDefault), modes));
        set(kEdsPropID_Evf_WhiteBalance, I32Prop(0, f.whiteBalance));
        set(kEdsPropID_Evf_DepthOfFieldPreview, U32Prop(0, {0, 1}));
        set(kEdsPropID_Evf_Zoom, U32Prop(1, {1, 5, 10}));
        set(kEdsPropID_Evf_ZoomPosition,
            ArrayProp({f.sensorWidth * 2 / 5, f.sensorHeight * 2 / 5}));
        // The zoom position above starts at two-fifths of the sensor size, so 5184 by 3456 gives
        // 2073, 1382. The AF-mode property exists only where the family lists its modes.
        if (!f.evfAfModes.empty())
            set(kEdsPropID_Evf_AFMode, U32Prop(0, f.evfAfModes));
    }
    if (f.video) {
        set(kEdsPropID_Record, U32Prop(0, {0, 4}));
        if (f.movieSwitch)
            set(kEdsPropID_Vendor_MovieSwitch, U32Prop(0, {0, 1}, false));
        // The first listed format is the starting value.
        if (!f.movieFormats.empty())
            set(kEdsPropID_Vendor_MovieSize,
                U32Prop(static_cast<uint32_t>(f.movieFormats[0]), f.movieFormats));
        if (f.movieSizeOld)
            set(kEdsPropID_Vendor_MovieSizeOld, U32Prop(0, {0, 1, 2}));
    }
    if (f.continuousAf) {
        set(0x01000433, U32Prop(0, {0, 1}));
        set(kEdsPropID_Vendor_MovieServo, U32Prop(0, {0, 1}));
    }
}

// Rebuilds the allowed lists that depend on the exposure mode and the spacing custom function,
// then moves current values onto those lists. With notify false, nothing is posted.
void UpdateModeDescs(const BodyPtr& bp, bool notify)
{
    Body& b = *bp;
    const Family& f = *b.fam;
    uint32_t mode = b.Value(kEdsPropID_AEMode);
    bool creative = Creative(mode);
    // True when mode 4 is not on the dial; Tv code 0x0c is then offered in mode 3 instead.
    bool bulbByTv = std::find(f.modes.begin(), f.modes.end(), 4) == f.modes.end();
    bool anyChanged = false;
    auto update = [&](uint32_t id, std::vector<int32_t> allowed) {
        Prop* p = b.Find(id);
        if (!p)
            return;
        // A property counts as changed the first time it gets a description, or when its list
        // differs in content or order.
        bool changed = !p->hasDesc || p->allowed != allowed;
        p->hasDesc = true;
        p->checked = true;
        p->allowed = std::move(allowed);
        anyChanged = anyChanged || changed;
        // Each changed list is announced on its own, in addition to the summary notice at the end.
        if (changed && notify)
            PostProperty(bp, kEdsPropertyEvent_PropertyDescChanged, id);
    };
    auto setValue = [&](uint32_t id, uint32_t v) {
        Prop* p = b.Find(id);
        // Writes and announces only real changes; a missing property is skipped.
        if (!p || p->U32() == v)
            return;
        p->SetU32(v);
        if (notify)
            PostProperty(bp, kEdsPropertyEvent_PropertyChanged, id);
    };

    Spacing exposure, compensationSpacing;
    // The spacing is read first because the Tv, Av and compensation lists all depend on it.
    ExposureSpacing(b, exposure, compensationSpacing);
    std::vector<int32_t> tv;
    // Modes 1 and 3 get 0x10 (30 s) up to the fastest speed at the current spacing. Mode 4 gets
    // only 0x0c when bulbDialReportsTv. Every other mode gets an empty list.
    if (mode == 1 || mode == 3) {
        tv = Steps(0x10, f.fastestTv, exposure);
        if (mode == 3 && bulbByTv)
            tv.insert(tv.begin(), 0x0c);
    } else if (mode == 4 && f.bulbDialReportsTv) {
        tv = {0x0c};
    }
    update(kEdsPropID_Tv, tv);
    // Apertures 0x20 to 0x50 (f/2.8 to f/22) are offered in modes 2 and 3 only.
    update(kEdsPropID_Av, mode == 2 || mode == 3 ? Steps(0x20, 0x50, exposure) : std::vector<int32_t>{});
    std::vector<int32_t> iso;
    if (creative) {
        if (f.isoAuto)
            iso.push_back(0);
        iso.insert(iso.end(), f.iso.begin(), f.iso.end());
    }
    update(kEdsPropID_ISOSpeed, iso);
    // Compensation is offered only in modes 0, 1, 2, 5 and 6; in other modes its list is empty.
    bool compensation = mode == 0 || mode == 1 || mode == 2 || mode == 5 || mode == 6;
    update(kEdsPropID_ExposureCompensation,
           compensation ? Compensation(f.compMax, compensationSpacing) : std::vector<int32_t>{});
    // Flash compensation is always ±3 stops in thirds, whatever the custom function says.
    update(kEdsPropID_FlashCompensation, creative ? Compensation(0x18) : std::vector<int32_t>{});
    // Outside the creative modes, metering is fixed to 3 and white balance to 0.
    update(kEdsPropID_MeteringMode, creative ? f.metering : std::vector<int32_t>{3});
    update(kEdsPropID_WhiteBalance, creative ? f.whiteBalance : std::vector<int32_t>{0});
    // Tv is read after its list is rebuilt. Mode 4 forces 0x0c. In other modes, 0x0c is replaced
    // by 0x70 (1/125 s) unless mode 3 offers it.
    uint32_t tvNow = b.Value(kEdsPropID_Tv);
    if (mode == 4)
        setValue(kEdsPropID_Tv, 0x0c);
    else if (tvNow == 0x0c && (mode != 3 || !bulbByTv))
        setValue(kEdsPropID_Tv, 0x70);
    // Non-creative modes force ISO code 0.
    if (!creative)
        setValue(kEdsPropID_ISOSpeed, 0);
    // A value that the new spacing lacks moves to the nearest one offered.
    for (uint32_t id : {kEdsPropID_Tv, kEdsPropID_Av, kEdsPropID_ExposureCompensation}) {
        const Prop* p = b.Find(id);
        if (!p || p->allowed.empty())
            continue;
        // Compensation compares as signed eighths, so 0xFD counts as -3, not 253. Tv and Av
        // compare as raw codes.
        auto code = [id](uint32_t v) {
            return id == kEdsPropID_ExposureCompensation ? static_cast<int32_t>(static_cast<int8_t>(v & 0xff))
                                                         : static_cast<int32_t>(v);
        };
        int32_t now = code(p->U32());
        // A value already in the list stays, and a property with an empty list was skipped above.
        if (std::find(p->allowed.begin(), p->allowed.end(), static_cast<int32_t>(p->U32())) != p->allowed.end())
            continue;
        // Ties keep the earlier entry. With halves, Tv 0x73 has candidates 0x70 and 0x74 at
        // distances 3 and 1, so it moves to 0x74 (1/180 s); compensation 5 moves to 4.
        int32_t best = p->allowed.front();
        for (int32_t a : p->allowed)
            if (a != 0x0c && std::abs(code(static_cast<uint32_t>(a)) - now) <
                                 std::abs(code(static_cast<uint32_t>(best)) - now))
                best = a;
        setValue(id, static_cast<uint32_t>(best));
    }
    // The program refreshes every list when told that all descriptions changed.
    if (anyChanged && notify)
        PostProperty(bp, kEdsPropertyEvent_PropertyDescChanged, kEdsPropID_Unknown);
}

}  // namespace simimpl
