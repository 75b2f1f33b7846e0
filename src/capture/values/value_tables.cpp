// Contents of the camera value tables. Each definition must match the row count
// declared in the header; the compiler rejects a table that does not.
#include "capture/values/value_tables.h"

#include <wx/intl.h>

// ---------------------------------------------------------------- exposure

const ValuePairs Eos30D_Tv[] = {
    {0x0, _("Auto")},
    {0xc, _("bulb")},
    // half stops, a second and longer
    {0x10, _("30\"")},
    {0x14, _("20\"")},
    {0x18, _("15\"")},
    {0x1c, _("10\"")},
    {0x20, _("8\"")},
    {0x24, _("6\"")},
    {0x28, _("4\"")},
    {0x2c, _("3\"")},
    {0x30, _("2\"")},
    {0x34, _("1.5\"")},
    {0x38, _("1\"")},
    {0x3c, _("0.7\"")},
    {0x40, _("0.5\"")},
    {0x44, _("0.3\"")},
    // half stops, fractions
    {0x48, _("1/4")},
    {0x4c, _("1/6")},
    {0x50, _("1/8")},
    {0x54, _("1/10")},
    {0x58, _("1/15")},
    {0x5c, _("1/20")},
    {0x60, _("1/30")},
    {0x64, _("1/45")},
    {0x68, _("1/60")},
    {0x6c, _("1/90")},
    {0x70, _("1/125")},
    {0x74, _("1/180")},
    {0x78, _("1/250")},
    {0x7c, _("1/350")},
    {0x80, _("1/500")},
    {0x84, _("1/750")},
    {0x88, _("1/1000")},
    {0x8c, _("1/1500")},
    {0x90, _("1/2000")},
    {0x94, _("1/3000")},
    {0x98, _("1/4000")},
    {0x9c, _("1/6000")},
    {0xa0, _("1/8000")},
    {0x4, _("bulb")},
    // third stops, a second and longer
    {0x10, _("30\"")},
    {0x13, _("25\"")},
    {0x15, _("20\"")},
    {0x18, _("15\"")},
    {0x1b, _("13\"")},
    {0x1d, _("10\"")},
    {0x20, _("8\"")},
    {0x23, _("6\"")},
    {0x25, _("5\"")},
    {0x28, _("4\"")},
    {0x2b, _("3.2\"")},
    {0x2d, _("2.5\"")},
    {0x30, _("2\"")},
    {0x33, _("1.6\"")},
    {0x35, _("1.3\"")},
    {0x38, _("1\"")},
    {0x3b, _("0.8\"")},
    {0x3d, _("0.6\"")},
    {0x40, _("0.5\"")},
    {0x43, _("0.4\"")},
    {0x45, _("0.3\"")},
    // third stops, fractions
    {0x48, _("1/4")},
    {0x4b, _("1/5")},
    {0x4d, _("1/6")},
    {0x50, _("1/8")},
    {0x53, _("1/10")},
    {0x55, _("1/13")},
    {0x58, _("1/15")},
    {0x5b, _("1/20")},
    {0x5d, _("1/25")},
    {0x60, _("1/30")},
    {0x63, _("1/40")},
    {0x65, _("1/50")},
    {0x68, _("1/60")},
    {0x6b, _("1/80")},
    {0x6d, _("1/100")},
    {0x70, _("1/125")},
    {0x73, _("1/160")},
    {0x75, _("1/200")},
    {0x78, _("1/250")},
    {0x7b, _("1/320")},
    {0x7d, _("1/400")},
    {0x80, _("1/500")},
    {0x83, _("1/640")},
    {0x85, _("1/800")},
    {0x88, _("1/1000")},
    {0x8b, _("1/1250")},
    {0x8d, _("1/1600")},
    {0x90, _("1/2000")},
    {0x93, _("1/2500")},
    {0x95, _("1/3200")},
    {0x98, _("1/4000")},
    {0x9b, _("1/5000")},
    {0x9d, _("1/6400")},
    {0xa0, _("1/8000")},
    {0xffff, _("Auto")},
};

// Third-stop rows come first here, so a value present in both halves resolves through FindValue to
// its third-stop row. Example: 0x38 reads "8.0", never the half-stop "8". TakenEntries with a
// description holding 0x10 gives two "1.4" entries, one per row.
const ValuePairs Eos30D_Av[] = {
    // third stops
    {0x8, _("1.0")},
    {0xb, _("1.1")},
    {0xd, _("1.2")},
    {0x10, _("1.4")},
    {0x13, _("1.6")},
    {0x15, _("1.8")},
    {0x18, _("2")},
    {0x1b, _("2.2")},
    {0x1d, _("2.5")},
    {0x20, _("2.8")},
    {0x23, _("3.2")},
    {0x25, _("3.5")},
    {0x28, _("4")},
    {0x2b, _("4.5")},
    {0x2d, _("5.0")},
    {0x30, _("5.6")},
    {0x33, _("6.3")},
    {0x35, _("7.1")},
    {0x38, _("8.0")},
    {0x3b, _("9.0")},
    {0x3d, _("10")},
    {0x40, _("11")},
    {0x43, _("12")},
    {0x45, _("14")},
    {0x48, _("16")},
    {0x4b, _("18")},
    {0x4d, _("20")},
    {0x50, _("22")},
    {0x53, _("25")},
    {0x55, _("29")},
    {0x58, _("32")},
    {0x5b, _("36")},
    {0x5d, _("40")},
    {0x60, _("45")},
    {0x63, _("51")},
    {0x65, _("57")},
    {0x68, _("64")},
    {0x6b, _("72")},
    {0x6d, _("81")},
    {0x70, _("91")},
    // half stops
    {0xc, _("1.2")},
    {0x10, _("1.4")},
    {0x14, _("1.8")},
    {0x18, _("2")},
    {0x1c, _("2.5")},
    {0x20, _("2.8")},
    {0x24, _("3.5")},
    {0x28, _("4")},
    {0x2c, _("4.5")},
    {0x30, _("5.6")},
    {0x34, _("6.7")},
    {0x38, _("8")},
    {0x3c, _("9.5")},
    {0x40, _("11")},
    {0x44, _("13")},
    {0x48, _("16")},
    {0x4c, _("19")},
    {0x50, _("22")},
    {0x54, _("27")},
    {0x58, _("32")},
    {0x5c, _("38")},
    {0x60, _("45")},
    {0x64, _("54")},
    {0x68, _("64")},
    {0x6c, _("76")},
    {0x70, _("91")},
    {0xffff, _("Auto")},
};

// One-byte codes, eight to a stop, negative values in two's complement.
const ValuePairs Eos30D_compensation[] = {
    {0xff, _("N/A")},
    // third stops
    {0x28, _("+5")},
    {0x25, _("+4 2/3")},
    {0x24, _("+4 1/2")},
    {0x23, _("+4 1/3")},
    {0x20, _("+4")},
    {0x1d, _("+3 2/3")},
    {0x1c, _("+3 1/2")},
    {0x1b, _("+3 1/3")},
    {0x18, _("+3")},
    {0x15, _("+2 2/3")},
    {0x13, _("+2 1/3")},
    {0x10, _("+2")},
    {0xd, _("+1 2/3")},
    {0xb, _("+1 1/3")},
    {0x8, _("+1")},
    {0x5, _("+2/3")},
    {0x3, _("+1/3")},
    {0x0, _("None")},
    {0xfd, _("-1/3")},
    {0xfb, _("-2/3")},
    {0xf8, _("-1")},
    {0xf5, _("-1 1/3")},
    {0xf3, _("-1 2/3")},
    {0xf0, _("-2")},
    {0xed, _("-2 1/3")},
    {0xeb, _("-2 2/3")},
    {0xe8, _("-3")},
    {0xff, _("N/A")},
    // half stops
    {0x18, _("+3")},
    {0x14, _("+2 1/2")},
    {0x10, _("+2")},
    {0xc, _("+1 1/2")},
    {0x8, _("+1")},
    {0x4, _("+1/2")},
    {0x0, _("None")},
    {0xfc, _("-1/2")},
    {0xf8, _("-1")},
    {0xf4, _("-1 1/2")},
    {0xf0, _("-2")},
    {0xec, _("-2 1/2")},
    {0xe8, _("-3")},
    // beyond three stops down
    {0xe5, _("-3 1/3")},
    {0xe4, _("-3 1/2")},
    {0xe3, _("-3 2/3")},
    {0xe0, _("-4")},
    {0xdd, _("-4 1/3")},
    {0xdc, _("-4 1/2")},
    {0xdb, _("-4 2/3")},
    {0xd8, _("-5")},
};

// Rows run in ascending value from 0 to 4, unlike the mode tables below, which start at bulb or M
// and count down before the scene modes.
const ValuePairs Eos1D2_Exp_Mode_EDSDK[] = {
    {0x0, _("P")},
    {0x1, _("Tv")},
    {0x2, _("Av")},
    {0x3, _("M")},
    {0x4, _("bulb")},
};

// The sixteen rows put the modes from bulb down to P first, then the scene modes in no value
// order. 0x9 "Auto" and 0x16 "Auto+" each keep their own entry.
const ValuePairs Eos550D_Exp_Mode_EDSDK[] = {
    {0x4, _("bulb")},
    {0x5, _("A-DEP")},
    {0x3, _("M")},
    {0x2, _("Av")},
    {0x1, _("Tv")},
    {0x0, _("P")},
    {0x13, _("CA")},
    {0x9, _("Auto")},
    {0xf, _("No flash")},
    {0xc, _("Portrait")},
    {0xd, _("Landscape")},
    {0xe, _("Close-up")},
    {0xb, _("Sports")},
    {0xa, _("Night portrait")},
    {0x14, _("Movie")},
    {0x16, _("Auto+")},
};

// There are no bulb, A-DEP or 0x9 rows, and 0x16 is labelled "Auto+". A described value with no
// row here, such as 0x9, gets no entry from OfferedEntries, and FindValue returns null for it.
const ValuePairs Eos650D_Exp_Mode_EDSDK[] = {
    {0x3, _("M")},
    {0x2, _("Av")},
    {0x1, _("Tv")},
    {0x0, _("P")},
    {0x16, _("Auto+")},
    {0xf, _("No flash")},
    {0x13, _("CA")},
    {0xc, _("Portrait")},
    {0xd, _("Landscape")},
    {0xe, _("Close-up")},
    {0xb, _("Sports")},
    {0xa, _("Night portrait")},
    {0x17, _("Handheld night scene")},
    {0x18, _("HDR backlight")},
};

// Holds the 550D rows without bulb, Movie and 0x16, keeping A-DEP first: 16 minus 3 gives 13 rows.
const ValuePairs Eos50D_Exp_Mode_EDSDK[] = {
    {0x5, _("A-DEP")},
    {0x3, _("M")},
    {0x2, _("Av")},
    {0x1, _("Tv")},
    {0x0, _("P")},
    {0x13, _("CA")},
    {0x9, _("Auto")},
    {0xf, _("No flash")},
    {0xc, _("Portrait")},
    {0xd, _("Landscape")},
    {0xe, _("Close-up")},
    {0xb, _("Sports")},
    {0xa, _("Night portrait")},
};

// Seven rows: bulb down to P, then CA and 0x9 "Auto", with no scene modes.
const ValuePairs Eos7D_Exp_Mode_EDSDK[] = {
    {0x4, _("bulb")},
    {0x3, _("M")},
    {0x2, _("Av")},
    {0x1, _("Tv")},
    {0x0, _("P")},
    {0x13, _("CA")},
    {0x9, _("Auto")},
};

// Here 0x16 is labelled "Auto", while the 550D and 650D tables call the same value "Auto+". The
// label shown therefore depends on which table the caller passes.
const ValuePairs Eos5D3_Exp_Mode_EDSDK[] = {
    {0x4, _("bulb")},
    {0x3, _("M")},
    {0x2, _("Av")},
    {0x1, _("Tv")},
    {0x0, _("P")},
    {0x16, _("Auto")},
};

// Holds the 7D rows with 0x16 "Auto" in place of 0x9, so this list has CA but no 0x9 entry.
const ValuePairs Eos6D_Exp_Mode_EDSDK[] = {
    {0x4, _("bulb")},
    {0x3, _("M")},
    {0x2, _("Av")},
    {0x1, _("Tv")},
    {0x0, _("P")},
    {0x13, _("CA")},
    {0x16, _("Auto")},
};

// Holds the 50D rows without CA: A-DEP, M down to P, 0x9 Auto and the five scene modes, twelve
// rows in all.
const ValuePairs Eos1000D_Exp_Mode_EDSDK[] = {
    {0x5, _("A-DEP")},
    {0x3, _("M")},
    {0x2, _("Av")},
    {0x1, _("Tv")},
    {0x0, _("P")},
    {0x9, _("Auto")},
    {0xf, _("No flash")},
    {0xc, _("Portrait")},
    {0xd, _("Landscape")},
    {0xe, _("Close-up")},
    {0xb, _("Sports")},
    {0xa, _("Night portrait")},
};

// The three ISO tables share their first 24 rows, up to 12800.
#define CALVEXA_ISO_COMMON_ROWS \
    {0x0, _("Auto")},           \
    {0x40, _("50")},            \
    {0x48, _("100")},           \
    {0x4b, _("125")},           \
    {0x4d, _("160")},           \
    {0x50, _("200")},           \
    {0x53, _("250")},           \
    {0x55, _("320")},           \
    {0x58, _("400")},           \
    {0x5b, _("500")},           \
    {0x5d, _("640")},           \
    {0x60, _("800")},           \
    {0x63, _("1000")},          \
    {0x65, _("1250")},          \
    {0x68, _("1600")},          \
    {0x6b, _("2000")},          \
    {0x6d, _("2500")},          \
    {0x70, _("3200")},          \
    {0x73, _("4000")},          \
    {0x75, _("5000")},          \
    {0x78, _("6400")},          \
    {0x7b, _("8000")},          \
    {0x7d, _("10000")},         \
    {0x80, _("12800")}

// The 24 shared rows plus three H rows make 27, the declared size. Values rise row by row, so a
// whole-table fill reads from Auto up to H3.
const ValuePairs Eos40D_ISO[] = {
    CALVEXA_ISO_COMMON_ROWS,
    {0x88, _("H1")},
    {0x90, _("H2")},
    {0x98, _("H3")},
};

// Continues the shared rows in third steps up to 51200, then H1 and H2, for 32 rows. Value 0x88 is
// "25600" here but "H1" in the 40D table, so a lookup must use the body's own table.
const ValuePairs Eos1DX_ISO[] = {
    CALVEXA_ISO_COMMON_ROWS,
    {0x83, _("16000")},
    {0x85, _("20000")},
    {0x88, _("25600")},
    {0x8b, _("32000")},
    {0x8d, _("40000")},
    {0x90, _("51200")},
    {0x98, _("H1")},
    {0xa0, _("H2")},
};

// Shares 0x83 to 0x88 with the 1DX table but stops at 25600, then puts H1 at 0x90 and H2 at 0x98,
// for 29 rows. Value 0x98 is H2 here, H1 in the 1DX table and H3 in the 40D table.
const ValuePairs Eos5D3_ISO[] = {
    CALVEXA_ISO_COMMON_ROWS,
    {0x83, _("16000")},
    {0x85, _("20000")},
    {0x88, _("25600")},
    {0x90, _("H1")},
    {0x98, _("H2")},
};

#undef CALVEXA_ISO_COMMON_ROWS

// ---------------------------------------------------------------- size and quality

const ValuePairs Eos20D_Size_Quality[] = {
    {0x304, _("Raw+L/fine")},
    {0x204, _("Raw+L/normal")},
    {0x1000304, _("Raw+M/fine")},
    {0x1000204, _("Raw+M/normal")},
    {0x2000304, _("Raw+S/fine")},
    {0x2000204, _("Raw+S/normal")},
    {0x4, _("Raw")},
    {0x3, _("Large/fine")},
    {0x2, _("Large/normal")},
    {0x10003, _("Medium/fine")},
    {0x10002, _("Medium/normal")},
    {0x20003, _("Small/fine")},
    {0x20002, _("Small/normal")},
};

// Raw+L/fine is the only RAW+JPEG row. Its code 0x304 splits into size half 0x0000 (large RAW,
// large JPEG) and quality half 0x0304 (low byte 4 for RAW, high byte 3 for a fine JPEG).
const ValuePairs Eos450D_Size_Quality[] = {
    {0x304, _("Raw+L/fine")},
    {0x4, _("Raw")},
    {0x3, _("Large/fine")},
    {0x2, _("Large/normal")},
    {0x10003, _("Medium/fine")},
    {0x10002, _("Medium/normal")},
    {0x20003, _("Small/fine")},
    {0x20002, _("Small/normal")},
};

// Small sizes use codes 14 to 16 instead of 2. Example: 0xe0003 has size half 0x000e, so the only
// image is small 1, and quality half 0x0003, fine. Small 2 and 3 appear only as fine, giving 10
// rows.
const ValuePairs Eos600D_Size_Quality[] = {
    {0x304, _("Raw+L/fine")},
    {0x4, _("Raw")},
    {0x3, _("Large/fine")},
    {0x2, _("Large/normal")},
    {0x10003, _("Medium/fine")},
    {0x10002, _("Medium/normal")},
    {0xe0003, _("Small 1/fine")},
    {0xe0002, _("Small 1/normal")},
    {0xf0003, _("Small 2/fine")},
    {0x100003, _("Small 3/fine")},
};

// sRaw rows set the low byte of the size half to 2. Example: 0x1020304 has size half 0x0102, a
// small RAW with a medium JPEG, and quality half 0x0304, RAW plus a fine JPEG.
const ValuePairs Eos40D_Size_Quality[] = {
    {0x304, _("Raw+L/fine")},
    {0x204, _("Raw+L/normal")},
    {0x1000304, _("Raw+M/fine")},
    {0x1000204, _("Raw+M/normal")},
    {0x2000304, _("Raw+S/fine")},
    {0x2000204, _("Raw+S/normal")},
    {0x20304, _("sRaw+L/fine")},
    {0x20204, _("sRaw+L/normal")},
    {0x1020304, _("sRaw+M/fine")},
    {0x1020204, _("sRaw+M/normal")},
    {0x2020304, _("sRaw+S/fine")},
    {0x2020204, _("sRaw+S/normal")},
    {0x4, _("Raw")},
    {0x20004, _("sRaw")},
    {0x3, _("Large/fine")},
    {0x2, _("Large/normal")},
    {0x10003, _("Medium/fine")},
    {0x10002, _("Medium/normal")},
    {0x20003, _("Small/fine")},
    {0x20002, _("Small/normal")},
};

// sRaw1 and sRaw2 take size low bytes 1 and 2. Example: 0x10204 has size half 0x0001 and quality
// half 0x0204, an sRaw1 beside a normal large JPEG; these labels shorten "normal" to "norm".
const ValuePairs Eos50D_Size_Quality[] = {
    {0x304, _("Raw+L/fine")},
    {0x204, _("Raw+L/normal")},
    {0x1000304, _("Raw+M/fine")},
    {0x1000204, _("Raw+M/normal")},
    {0x2000304, _("Raw+S/fine")},
    {0x2000204, _("Raw+S/normal")},
    {0x10304, _("sRaw1+L/fine")},
    {0x10204, _("sRaw1+L/norm")},
    {0x1010304, _("sRaw1+M/fine")},
    {0x1010204, _("sRaw1+M/norm")},
    {0x2010304, _("sRaw1+S/fine")},
    {0x2010204, _("sRaw1+S/norm")},
    {0x20304, _("sRaw2+L/fine")},
    {0x20204, _("sRaw2+L/norm")},
    {0x1020304, _("sRaw2+M/fine")},
    {0x1020204, _("sRaw2+M/norm")},
    {0x2020304, _("sRaw2+S/fine")},
    {0x2020204, _("sRaw2+S/norm")},
    {0x4, _("Raw")},
    {0x10004, _("sRaw1")},
    {0x20004, _("sRaw2")},
    {0x3, _("Large/fine")},
    {0x2, _("Large/normal")},
    {0x10003, _("Medium/fine")},
    {0x10002, _("Medium/normal")},
    {0x20003, _("Small/fine")},
    {0x20002, _("Small/normal")},
};

// Uses the same codes as the 50D table, labelled mRaw for size low byte 1 and sRaw for 2. So
// 0x10004 reads "sRaw1" in the 50D table but "mRaw" here.
const ValuePairs Eos7D_Size_Quality[] = {
    {0x304, _("Raw+L/fine")},
    {0x204, _("Raw+L/normal")},
    {0x1000304, _("Raw+M/fine")},
    {0x1000204, _("Raw+M/normal")},
    {0x2000304, _("Raw+S/fine")},
    {0x2000204, _("Raw+S/normal")},
    {0x10304, _("mRaw+L/fine")},
    {0x10204, _("mRaw+L/norm")},
    {0x1010304, _("mRaw+M/fine")},
    {0x1010204, _("mRaw+M/norm")},
    {0x2010304, _("mRaw+S/fine")},
    {0x2010204, _("mRaw+S/norm")},
    {0x20304, _("sRaw+L/fine")},
    {0x20204, _("sRaw+L/norm")},
    {0x1020304, _("sRaw+M/fine")},
    {0x1020204, _("sRaw+M/norm")},
    {0x2020304, _("sRaw+S/fine")},
    {0x2020204, _("sRaw+S/norm")},
    {0x4, _("Raw")},
    {0x10004, _("mRaw")},
    {0x20004, _("sRaw")},
    {0x3, _("Large/fine")},
    {0x2, _("Large/normal")},
    {0x10003, _("Medium/fine")},
    {0x10002, _("Medium/normal")},
    {0x20003, _("Small/fine")},
    {0x20002, _("Small/normal")},
};

// Small JPEG sizes 14 to 16 also appear beside RAW, in the high byte of the size half. Example:
// 0xe000304 has size half 0x0e00, a large RAW with a small 1 JPEG. Small 2 and 3 pair only with
// fine JPEGs, giving 35 rows.
const ValuePairs Eos60D_Size_Quality[] = {
    {0x304, _("Raw+L/fine")},
    {0x204, _("Raw+L/normal")},
    {0x1000304, _("Raw+M/fine")},
    {0x1000204, _("Raw+M/normal")},
    {0xe000304, _("Raw+S1/fine")},
    {0xe000204, _("Raw+S1/normal")},
    {0xf000304, _("Raw+S2/fine")},
    {0x10000304, _("Raw+S3/fine")},
    {0x10304, _("mRaw+L/fine")},
    {0x10204, _("mRaw+L/normal")},
    {0x1010304, _("mRaw+M/fine")},
    {0x1010204, _("mRaw+M/normal")},
    {0xe010304, _("mRaw+S1/fine")},
    {0xe010204, _("mRaw+S1/normal")},
    {0xf010304, _("mRaw+S2/fine")},
    {0x10010304, _("mRaw+S3/fine")},
    {0x20304, _("sRaw+L/fine")},
    {0x20204, _("sRaw+L/normal")},
    {0x1020304, _("sRaw+M/fine")},
    {0x1020204, _("sRaw+M/normal")},
    {0xe020304, _("sRaw+S1/fine")},
    {0xe020204, _("sRaw+S1/normal")},
    {0xf020304, _("sRaw+S2/fine")},
    {0x10020304, _("sRaw+S3/fine")},
    {0x4, _("Raw")},
    {0x10004, _("mRaw")},
    {0x20004, _("sRaw")},
    {0x3, _("Large/fine")},
    {0x2, _("Large/normal")},
    {0x10003, _("Medium/fine")},
    {0x10002, _("Medium/normal")},
    {0xe0003, _("Small 1/fine")},
    {0xe0002, _("Small 1/normal")},
    {0xf0003, _("Small 2/fine")},
    {0x100003, _("Small 3/fine")},
};

// As the 60D table, with "norm" for "normal" in six of the mRaw and sRaw labels.
const ValuePairs Eos5D3_Size_Quality[] = {
    {0x304, _("Raw+L/fine")},
    {0x204, _("Raw+L/normal")},
    {0x1000304, _("Raw+M/fine")},
    {0x1000204, _("Raw+M/normal")},
    {0xe000304, _("Raw+S1/fine")},
    {0xe000204, _("Raw+S1/normal")},
    {0xf000304, _("Raw+S2/fine")},
    {0x10000304, _("Raw+S3/fine")},
    {0x10304, _("mRaw+L/fine")},
    {0x10204, _("mRaw+L/norm")},
    {0x1010304, _("mRaw+M/fine")},
    {0x1010204, _("mRaw+M/norm")},
    {0xe010304, _("mRaw+S1/fine")},
    {0xe010204, _("mRaw+S1/norm")},
    {0xf010304, _("mRaw+S2/fine")},
    {0x10010304, _("mRaw+S3/fine")},
    {0x20304, _("sRaw+L/fine")},
    {0x20204, _("sRaw+L/norm")},
    {0x1020304, _("sRaw+M/fine")},
    {0x1020204, _("sRaw+M/norm")},
    {0xe020304, _("sRaw+S1/fine")},
    {0xe020204, _("sRaw+S1/norm")},
    {0xf020304, _("sRaw+S2/fine")},
    {0x10020304, _("sRaw+S3/fine")},
    {0x4, _("Raw")},
    {0x10004, _("mRaw")},
    {0x20004, _("sRaw")},
    {0x3, _("Large/fine")},
    {0x2, _("Large/normal")},
    {0x10003, _("Medium/fine")},
    {0x10002, _("Medium/normal")},
    {0xe0003, _("Small 1/fine")},
    {0xe0002, _("Small 1/normal")},
    {0xf0003, _("Small 2/fine")},
    {0x100003, _("Small 3/fine")},
};

// The EOS-1D family tables label only fine JPEGs (quality 3) and leave the
// compression out of the label.
const ValuePairs Eos1D2_Size_Quality[] = {
    {0x304, _("Raw+L")},
    {0x5000304, _("Raw+M1")},
    {0x6000304, _("Raw+M2")},
    {0x2000304, _("Raw+S")},
    {0x4, _("Raw")},
    {0x3, _("Large JPEG")},
    {0x50003, _("Medium1 JPEG")},
    {0x60003, _("Medium2 JPEG")},
    {0x20003, _("Small JPEG")},
};

// Holds the 1D2 rows plus sRaw with each JPEG size, where medium JPEGs use size codes 5 and 6.
// Example: 0x5020304 has size half 0x0502, a small RAW with a medium 1 JPEG.
const ValuePairs Eos1D3_Size_Quality[] = {
    {0x304, _("Raw+L")},
    {0x5000304, _("Raw+M1")},
    {0x6000304, _("Raw+M2")},
    {0x2000304, _("Raw+S")},
    {0x4, _("Raw")},
    {0x20304, _("sRaw+L")},
    {0x5020304, _("sRaw+M1")},
    {0x6020304, _("sRaw+M2")},
    {0x2020304, _("sRaw+S")},
    {0x20004, _("sRaw")},
    {0x3, _("Large JPEG")},
    {0x50003, _("Medium1 JPEG")},
    {0x60003, _("Medium2 JPEG")},
    {0x20003, _("Small JPEG")},
};

// Each RAW kind is listed with its JPEG pairings and then its plain row: Raw, mRaw (size low byte
// 1), sRaw (2). Four JPEG-only rows follow, giving 19 in all.
const ValuePairs Eos1D4_Size_Quality[] = {
    {0x304, _("Raw+L")},
    {0x5000304, _("Raw+M1")},
    {0x6000304, _("Raw+M2")},
    {0x2000304, _("Raw+S")},
    {0x4, _("Raw")},
    {0x10304, _("mRaw+L")},
    {0x5010304, _("mRaw+M1")},
    {0x6010304, _("mRaw+M2")},
    {0x2010304, _("mRaw+S")},
    {0x10004, _("mRaw")},
    {0x20304, _("sRaw+L")},
    {0x5020304, _("sRaw+M1")},
    {0x6020304, _("sRaw+M2")},
    {0x2020304, _("sRaw+S")},
    {0x20004, _("sRaw")},
    {0x3, _("Large JPEG")},
    {0x50003, _("Medium1 JPEG")},
    {0x60003, _("Medium2 JPEG")},
    {0x20003, _("Small JPEG")},
};

// ---------------------------------------------------------------- drive mode

const ValuePairs Eos10D_Drive_Mode[] = {
    {0x0, _("Single shot")},
    {0x1, _("Continuous")},
    {0x10, _("Self-timer")},
};

// Keeps the plain 0x1 "Continuous" row beside Cont. Low and Cont. High, so a whole-table fill
// holds three continuous entries.
const ValuePairs Eos450D_Drive_Mode[] = {
    {0x0, _("Single shot")},
    {0x1, _("Continuous")},
    {0x10, _("Self-timer")},
    {0x5, _("Cont. Low")},
    {0x4, _("Cont. High")},
    {0x11, _("Self-timer 2sec")},
    {0x7, _("Self-timer cont.")},
};

// There is no 0x1 row: continuous shooting appears only as 0x4 and 0x5, and the 0x10 label names
// its delay.
const ValuePairs Eos1D2_Drive_Mode[] = {
    {0x0, _("Single shot")},
    {0x5, _("Cont. Low")},
    {0x4, _("Cont. High")},
    {0x10, _("Self-timer 10sec")},
    {0x11, _("Self-timer 2sec")},
};

// Silent modes use 0x13 and 0x14 here, while the 1DX table labels 0x6 "Silent single shot", so one
// label maps to different values across tables.
const ValuePairs Eos5D3_Drive_Mode[] = {
    {0x0, _("Single shot")},
    {0x5, _("Cont. Low")},
    {0x4, _("Cont. High")},
    {0x13, _("Silent single shot")},
    {0x14, _("Silent continuous")},
    {0x10, _("Self-timer 10sec")},
    {0x11, _("Self-timer 2sec")},
};

// Holds the 5D3 rows with a single 0x1 "Continuous" row in place of Cont. Low and Cont. High, for
// six rows.
const ValuePairs Eos6D_Drive_Mode[] = {
    {0x0, _("Single shot")},
    {0x1, _("Continuous")},
    {0x13, _("Silent single shot")},
    {0x14, _("Silent continuous")},
    {0x10, _("Self-timer 10sec")},
    {0x11, _("Self-timer 2sec")},
};

// 0x6 comes before 0x0, so a whole-table fill shows silent single shot at the top. 0x12 is the one
// row whose label names a frame rate.
const ValuePairs Eos1DX_Drive_Mode[] = {
    {0x6, _("Silent single shot")},
    {0x0, _("Single shot")},
    {0x5, _("Cont. Low")},
    {0x4, _("Cont. High")},
    {0x12, _("Cont. 14fps")},
    {0x10, _("Self-timer 10sec")},
    {0x11, _("Self-timer 2sec")},
};

// ---------------------------------------------------------------- white balance

const ValuePairs Eos300D_White_Balance[] = {
    {0x0, _("Auto")},
    {0x1, _("Daylight")},
    {0x8, _("Shade")},
    {0x2, _("Cloudy")},
    {0x3, _("Tungsten")},
    {0x4, _("Fluorescent")},
    {0x5, _("Flash")},
    {0x6, _("Custom")},
};

// Holds the 300D rows plus 0x9, placed last, so a list built from the 300D table never offers that
// value.
const ValuePairs Eos10D_White_Balance[] = {
    {0x0, _("Auto")},
    {0x1, _("Daylight")},
    {0x8, _("Shade")},
    {0x2, _("Cloudy")},
    {0x3, _("Tungsten")},
    {0x4, _("Fluorescent")},
    {0x5, _("Flash")},
    {0x6, _("Custom")},
    {0x9, _("Kelvin")},
};

// The custom settings take values 0x6, 0xf, 0x10, 0x12 and 0x13, so 0x11 has no row and FindValue
// returns null for it.
const ValuePairs Eos1D3_White_Balance[] = {
    {0x0, _("Auto")},
    {0x1, _("Daylight")},
    {0x8, _("Shade")},
    {0x2, _("Cloudy")},
    {0x3, _("Tungsten")},
    {0x4, _("Fluorescent")},
    {0x5, _("Flash")},
    {0x6, _("Custom 1")},
    {0xf, _("Custom 2")},
    {0x10, _("Custom 3")},
    {0x12, _("Custom 4")},
    {0x13, _("Custom 5")},
    {0x9, _("Kelvin")},
};

// ---------------------------------------------------------------- metering, style, focus

const ValuePairs Eos30D_Metering_Mode[] = {
    {0x3, _("Evaluative")},
    {0x4, _("Partial")},
    {0x0, _("Center-weighted")},
    {0x5, _("Center-weighted")},
    {0x1, _("Spot")},
};

// Auto (0x87) is listed first although it has the highest value, and the user styles 0x21 to 0x23
// follow the presets 0x81 to 0x86.
const ValuePairs Eos30D_Picture_Style[] = {
    {0x87, _("Auto")},
    {0x81, _("Standard")},
    {0x82, _("Portrait")},
    {0x83, _("Landscape")},
    {0x84, _("Neutral")},
    {0x85, _("Faithful")},
    {0x86, _("Monochrome")},
    {0x21, _("User 1")},
    {0x22, _("User 2")},
    {0x23, _("User 3")},
};

// Values run 0 to 3 in order. The 40D table is this one without 0x3, so manual focus has no entry
// there.
const ValuePairs Eos10D_AF_Mode[] = {
    {0x0, _("One-Shot AF")},
    {0x1, _("AI Servo AF")},
    {0x2, _("AI Focus AF")},
    {0x3, _("Manual Focus")},
};

// Holds the same values and labels as the first three rows of the 10D table, in the same order.
const ValuePairs Eos40D_AF_Mode[] = {
    {0x0, _("One-Shot AF")},
    {0x1, _("AI Servo AF")},
    {0x2, _("AI Focus AF")},
};

// 0x2 is "Face Detect" here but "Face detect" in the 650D table. HoldsEntries compares labels, so
// switching tables rebuilds the list even where the values match.
const ValuePairs LiveView_AF_Mode[] = {
    {0x0, _("Quick Mode")},
    {0x1, _("Live Mode")},
    {0x2, _("Face Detect")},
};

// 0x3 sits between 0x1 and 0x2, so a whole-table fill follows row order rather than value: Quick,
// single, multi, face.
const ValuePairs LiveView_AF_Mode_650D[] = {
    {0x0, _("Quick Mode")},
    {0x1, _("FlexiZone - single")},
    {0x3, _("FlexiZone - multi")},
    {0x2, _("Face detect")},
};
