// Every value table held whole: each row's value and label, in order, as the
// choice lists show them. Other code finds entries by their labels ("1/200",
// "bulb", "*Silent*", "User 1"), and a lookup by value takes the first row, so
// a row out of place shows the wrong setting.
#include <gtest/gtest.h>

#include "capture/values/value_tables.h"

#include <string>
#include <vector>

namespace {

// One expected row: the code and its label as a plain C string, compared with the real table after
// UTF-8 conversion.
struct Row {
    int value;
    const char* label;
};

// Pairs a real table (rows plus RowCount) with its expected copy and that copy's element count, so
// both length and contents are checked.
struct WholeTable {
    const char* name;
    const ValuePairs* actual;
    int actualCount;
    const Row* expected;
    int expectedCount;
};

// 96 rows: "Auto" (0x0), a half-stop run from "bulb" 0xc then 0x10 "30\"" in steps of 4 to 0xa0
// "1/8000", a third-stop run from "bulb" 0x4 whose codes step 3, 2, 3 (0x10, 0x13, 0x15, 0x18),
// and a second "Auto" at 0xffff; whole-stop codes appear in both runs, so a value lookup lands in
// the half-stop run.
const Row kEos30D_Tv[] = {
    {0x0, "Auto"}, {0xc, "bulb"}, {0x10, "30\""}, {0x14, "20\""}, {0x18, "15\""}, {0x1c, "10\""},
    {0x20, "8\""}, {0x24, "6\""}, {0x28, "4\""}, {0x2c, "3\""}, {0x30, "2\""}, {0x34, "1.5\""}, {0x38, "1\""},
    {0x3c, "0.7\""}, {0x40, "0.5\""}, {0x44, "0.3\""}, {0x48, "1/4"}, {0x4c, "1/6"}, {0x50, "1/8"},
    {0x54, "1/10"}, {0x58, "1/15"}, {0x5c, "1/20"}, {0x60, "1/30"}, {0x64, "1/45"}, {0x68, "1/60"},
    {0x6c, "1/90"}, {0x70, "1/125"}, {0x74, "1/180"}, {0x78, "1/250"}, {0x7c, "1/350"}, {0x80, "1/500"},
    {0x84, "1/750"}, {0x88, "1/1000"}, {0x8c, "1/1500"}, {0x90, "1/2000"}, {0x94, "1/3000"}, {0x98, "1/4000"},
    {0x9c, "1/6000"}, {0xa0, "1/8000"}, {0x4, "bulb"}, {0x10, "30\""}, {0x13, "25\""}, {0x15, "20\""},
    {0x18, "15\""}, {0x1b, "13\""}, {0x1d, "10\""}, {0x20, "8\""}, {0x23, "6\""}, {0x25, "5\""},
    {0x28, "4\""}, {0x2b, "3.2\""}, {0x2d, "2.5\""}, {0x30, "2\""}, {0x33, "1.6\""}, {0x35, "1.3\""},
    {0x38, "1\""}, {0x3b, "0.8\""}, {0x3d, "0.6\""}, {0x40, "0.5\""}, {0x43, "0.4\""}, {0x45, "0.3\""},
    {0x48, "1/4"}, {0x4b, "1/5"}, {0x4d, "1/6"}, {0x50, "1/8"}, {0x53, "1/10"}, {0x55, "1/13"},
    {0x58, "1/15"}, {0x5b, "1/20"}, {0x5d, "1/25"}, {0x60, "1/30"}, {0x63, "1/40"}, {0x65, "1/50"},
    {0x68, "1/60"}, {0x6b, "1/80"}, {0x6d, "1/100"}, {0x70, "1/125"}, {0x73, "1/160"}, {0x75, "1/200"},
    {0x78, "1/250"}, {0x7b, "1/320"}, {0x7d, "1/400"}, {0x80, "1/500"}, {0x83, "1/640"}, {0x85, "1/800"},
    {0x88, "1/1000"}, {0x8b, "1/1250"}, {0x8d, "1/1600"}, {0x90, "1/2000"}, {0x93, "1/2500"},
    {0x95, "1/3200"}, {0x98, "1/4000"}, {0x9b, "1/5000"}, {0x9d, "1/6400"}, {0xa0, "1/8000"},
    {0xffff, "Auto"},
};
// 67 rows: a third-stop run (rows 0-39) from 0x8 "1.0" to 0x70 "91", a half-stop run (rows 40-65)
// from 0xc "1.2" to 0x70 "91", then 0xffff "Auto"; shared codes resolve to the first run, so 0x38
// shows "8.0".
const Row kEos30D_Av[] = {
    {0x8, "1.0"}, {0xb, "1.1"}, {0xd, "1.2"}, {0x10, "1.4"}, {0x13, "1.6"}, {0x15, "1.8"}, {0x18, "2"},
    {0x1b, "2.2"}, {0x1d, "2.5"}, {0x20, "2.8"}, {0x23, "3.2"}, {0x25, "3.5"}, {0x28, "4"}, {0x2b, "4.5"},
    {0x2d, "5.0"}, {0x30, "5.6"}, {0x33, "6.3"}, {0x35, "7.1"}, {0x38, "8.0"}, {0x3b, "9.0"}, {0x3d, "10"},
    {0x40, "11"}, {0x43, "12"}, {0x45, "14"}, {0x48, "16"}, {0x4b, "18"}, {0x4d, "20"}, {0x50, "22"},
    {0x53, "25"}, {0x55, "29"}, {0x58, "32"}, {0x5b, "36"}, {0x5d, "40"}, {0x60, "45"}, {0x63, "51"},
    {0x65, "57"}, {0x68, "64"}, {0x6b, "72"}, {0x6d, "81"}, {0x70, "91"}, {0xc, "1.2"}, {0x10, "1.4"},
    {0x14, "1.8"}, {0x18, "2"}, {0x1c, "2.5"}, {0x20, "2.8"}, {0x24, "3.5"}, {0x28, "4"}, {0x2c, "4.5"},
    {0x30, "5.6"}, {0x34, "6.7"}, {0x38, "8"}, {0x3c, "9.5"}, {0x40, "11"}, {0x44, "13"}, {0x48, "16"},
    {0x4c, "19"}, {0x50, "22"}, {0x54, "27"}, {0x58, "32"}, {0x5c, "38"}, {0x60, "45"}, {0x64, "54"},
    {0x68, "64"}, {0x6c, "76"}, {0x70, "91"}, {0xffff, "Auto"},
};
// 50 rows in two runs, each led by 0xff "N/A": the first counts down from +5 to -3, the second
// from +3 to -5, with thirds only (first run) or halves only (second) between +3 and -3. Negative
// offsets are 256 minus the positive code: +1 is 0x8 and -1 is 0xf8, +5 is 0x28 and -5 is 0xd8.
const Row kEos30D_compensation[] = {
    {0xff, "N/A"}, {0x28, "+5"}, {0x25, "+4 2/3"}, {0x24, "+4 1/2"}, {0x23, "+4 1/3"}, {0x20, "+4"},
    {0x1d, "+3 2/3"}, {0x1c, "+3 1/2"}, {0x1b, "+3 1/3"}, {0x18, "+3"}, {0x15, "+2 2/3"}, {0x13, "+2 1/3"},
    {0x10, "+2"}, {0xd, "+1 2/3"}, {0xb, "+1 1/3"}, {0x8, "+1"}, {0x5, "+2/3"}, {0x3, "+1/3"}, {0x0, "None"},
    {0xfd, "-1/3"}, {0xfb, "-2/3"}, {0xf8, "-1"}, {0xf5, "-1 1/3"}, {0xf3, "-1 2/3"}, {0xf0, "-2"},
    {0xed, "-2 1/3"}, {0xeb, "-2 2/3"}, {0xe8, "-3"}, {0xff, "N/A"}, {0x18, "+3"}, {0x14, "+2 1/2"},
    {0x10, "+2"}, {0xc, "+1 1/2"}, {0x8, "+1"}, {0x4, "+1/2"}, {0x0, "None"}, {0xfc, "-1/2"}, {0xf8, "-1"},
    {0xf4, "-1 1/2"}, {0xf0, "-2"}, {0xec, "-2 1/2"}, {0xe8, "-3"}, {0xe5, "-3 1/3"}, {0xe4, "-3 1/2"},
    {0xe3, "-3 2/3"}, {0xe0, "-4"}, {0xdd, "-4 1/3"}, {0xdc, "-4 1/2"}, {0xdb, "-4 2/3"}, {0xd8, "-5"},
};
// Eos1D2 lists modes in code order 0-4; the other mode tables use their own order, which this test
// holds as is.
const Row kEos1D2_Exp_Mode_EDSDK[] = {
    {0x0, "P"}, {0x1, "Tv"}, {0x2, "Av"}, {0x3, "M"}, {0x4, "bulb"},
};
// 0x16 is "Auto+" for Eos550D and Eos650D but "Auto" for Eos5D3 and Eos6D, while Eos550D, Eos50D,
// Eos7D and Eos1000D use 0x9 for "Auto"; Eos650D has no 0x9 row.
const Row kEos550D_Exp_Mode_EDSDK[] = {
    {0x4, "bulb"}, {0x5, "A-DEP"}, {0x3, "M"}, {0x2, "Av"}, {0x1, "Tv"}, {0x0, "P"}, {0x13, "CA"},
    {0x9, "Auto"}, {0xf, "No flash"}, {0xc, "Portrait"}, {0xd, "Landscape"}, {0xe, "Close-up"},
    {0xb, "Sports"}, {0xa, "Night portrait"}, {0x14, "Movie"}, {0x16, "Auto+"},
};
const Row kEos650D_Exp_Mode_EDSDK[] = {
    {0x3, "M"}, {0x2, "Av"}, {0x1, "Tv"}, {0x0, "P"}, {0x16, "Auto+"}, {0xf, "No flash"}, {0x13, "CA"},
    {0xc, "Portrait"}, {0xd, "Landscape"}, {0xe, "Close-up"}, {0xb, "Sports"}, {0xa, "Night portrait"},
    {0x17, "Handheld night scene"}, {0x18, "HDR backlight"},
};
const Row kEos50D_Exp_Mode_EDSDK[] = {
    {0x5, "A-DEP"}, {0x3, "M"}, {0x2, "Av"}, {0x1, "Tv"}, {0x0, "P"}, {0x13, "CA"}, {0x9, "Auto"},
    {0xf, "No flash"}, {0xc, "Portrait"}, {0xd, "Landscape"}, {0xe, "Close-up"}, {0xb, "Sports"},
    {0xa, "Night portrait"},
};
// Eos550D, Eos7D, Eos5D3 and Eos6D start with bulb (0x4); Eos50D and Eos1000D lead with A-DEP
// (0x5) and have no bulb.
const Row kEos7D_Exp_Mode_EDSDK[] = {
    {0x4, "bulb"}, {0x3, "M"}, {0x2, "Av"}, {0x1, "Tv"}, {0x0, "P"}, {0x13, "CA"}, {0x9, "Auto"},
};
const Row kEos5D3_Exp_Mode_EDSDK[] = {
    {0x4, "bulb"}, {0x3, "M"}, {0x2, "Av"}, {0x1, "Tv"}, {0x0, "P"}, {0x16, "Auto"},
};
const Row kEos6D_Exp_Mode_EDSDK[] = {
    {0x4, "bulb"}, {0x3, "M"}, {0x2, "Av"}, {0x1, "Tv"}, {0x0, "P"}, {0x13, "CA"}, {0x16, "Auto"},
};
const Row kEos1000D_Exp_Mode_EDSDK[] = {
    {0x5, "A-DEP"}, {0x3, "M"}, {0x2, "Av"}, {0x1, "Tv"}, {0x0, "P"}, {0x9, "Auto"}, {0xf, "No flash"},
    {0xc, "Portrait"}, {0xd, "Landscape"}, {0xe, "Close-up"}, {0xb, "Sports"}, {0xa, "Night portrait"},
};
// ISO codes climb by third stops from 0x48 "100" (0x48, 0x4b, 0x4d, 0x50); Eos40D stops at 0x80
// "12800" and names 0x88, 0x90 and 0x98 "H1" to "H3".
const Row kEos40D_ISO[] = {
    {0x0, "Auto"}, {0x40, "50"}, {0x48, "100"}, {0x4b, "125"}, {0x4d, "160"}, {0x50, "200"}, {0x53, "250"},
    {0x55, "320"}, {0x58, "400"}, {0x5b, "500"}, {0x5d, "640"}, {0x60, "800"}, {0x63, "1000"}, {0x65, "1250"},
    {0x68, "1600"}, {0x6b, "2000"}, {0x6d, "2500"}, {0x70, "3200"}, {0x73, "4000"}, {0x75, "5000"},
    {0x78, "6400"}, {0x7b, "8000"}, {0x7d, "10000"}, {0x80, "12800"}, {0x88, "H1"}, {0x90, "H2"},
    {0x98, "H3"},
};
// Eos1DX continues numeric speeds to 0x90 "51200", so its "H1" and "H2" sit at 0x98 and 0xa0.
const Row kEos1DX_ISO[] = {
    {0x0, "Auto"}, {0x40, "50"}, {0x48, "100"}, {0x4b, "125"}, {0x4d, "160"}, {0x50, "200"}, {0x53, "250"},
    {0x55, "320"}, {0x58, "400"}, {0x5b, "500"}, {0x5d, "640"}, {0x60, "800"}, {0x63, "1000"}, {0x65, "1250"},
    {0x68, "1600"}, {0x6b, "2000"}, {0x6d, "2500"}, {0x70, "3200"}, {0x73, "4000"}, {0x75, "5000"},
    {0x78, "6400"}, {0x7b, "8000"}, {0x7d, "10000"}, {0x80, "12800"}, {0x83, "16000"}, {0x85, "20000"},
    {0x88, "25600"}, {0x8b, "32000"}, {0x8d, "40000"}, {0x90, "51200"}, {0x98, "H1"}, {0xa0, "H2"},
};
// Eos5D3 reaches 0x88 "25600" and puts "H1" and "H2" at 0x90 and 0x98, so 0x90 means "H2" for
// Eos40D, "51200" for Eos1DX and "H1" here.
const Row kEos5D3_ISO[] = {
    {0x0, "Auto"}, {0x40, "50"}, {0x48, "100"}, {0x4b, "125"}, {0x4d, "160"}, {0x50, "200"}, {0x53, "250"},
    {0x55, "320"}, {0x58, "400"}, {0x5b, "500"}, {0x5d, "640"}, {0x60, "800"}, {0x63, "1000"}, {0x65, "1250"},
    {0x68, "1600"}, {0x6b, "2000"}, {0x6d, "2500"}, {0x70, "3200"}, {0x73, "4000"}, {0x75, "5000"},
    {0x78, "6400"}, {0x7b, "8000"}, {0x7d, "10000"}, {0x80, "12800"}, {0x83, "16000"}, {0x85, "20000"},
    {0x88, "25600"}, {0x90, "H1"}, {0x98, "H2"},
};
// Each RAW+JPEG code is RAW quality 0x4 plus a JPEG quality byte (0x300 fine, 0x200 normal) plus a
// JPEG size in the top byte (0x1000000 medium, 0x2000000 small); RAW-only 0x4 and the JPEG-only
// codes follow, with their size in bits 16-23 (0x10000 medium, 0x20000 small).
const Row kEos20D_Size_Quality[] = {
    {0x304, "Raw+L/fine"}, {0x204, "Raw+L/normal"}, {0x1000304, "Raw+M/fine"}, {0x1000204, "Raw+M/normal"},
    {0x2000304, "Raw+S/fine"}, {0x2000204, "Raw+S/normal"}, {0x4, "Raw"}, {0x3, "Large/fine"},
    {0x2, "Large/normal"}, {0x10003, "Medium/fine"}, {0x10002, "Medium/normal"}, {0x20003, "Small/fine"},
    {0x20002, "Small/normal"},
};
// Eos450D and Eos600D offer only the large fine JPEG beside RAW.
const Row kEos450D_Size_Quality[] = {
    {0x304, "Raw+L/fine"}, {0x4, "Raw"}, {0x3, "Large/fine"}, {0x2, "Large/normal"}, {0x10003, "Medium/fine"},
    {0x10002, "Medium/normal"}, {0x20003, "Small/fine"}, {0x20002, "Small/normal"},
};
// Eos600D splits small JPEG into size codes 0xe, 0xf and 0x10 ("Small 1" to "Small 3"); "Small 2"
// and "Small 3" come only as fine.
const Row kEos600D_Size_Quality[] = {
    {0x304, "Raw+L/fine"}, {0x4, "Raw"}, {0x3, "Large/fine"}, {0x2, "Large/normal"}, {0x10003, "Medium/fine"},
    {0x10002, "Medium/normal"}, {0xe0003, "Small 1/fine"}, {0xe0002, "Small 1/normal"},
    {0xf0003, "Small 2/fine"}, {0x100003, "Small 3/fine"},
};
// Eos40D adds sRaw, its RAW size code 2 in bits 16-23 beside the RAW quality, e.g. 0x20304
// "sRaw+L/fine" and 0x1020204 "sRaw+M/normal".
const Row kEos40D_Size_Quality[] = {
    {0x304, "Raw+L/fine"}, {0x204, "Raw+L/normal"}, {0x1000304, "Raw+M/fine"}, {0x1000204, "Raw+M/normal"},
    {0x2000304, "Raw+S/fine"}, {0x2000204, "Raw+S/normal"}, {0x20304, "sRaw+L/fine"},
    {0x20204, "sRaw+L/normal"}, {0x1020304, "sRaw+M/fine"}, {0x1020204, "sRaw+M/normal"},
    {0x2020304, "sRaw+S/fine"}, {0x2020204, "sRaw+S/normal"}, {0x4, "Raw"}, {0x20004, "sRaw"},
    {0x3, "Large/fine"}, {0x2, "Large/normal"}, {0x10003, "Medium/fine"}, {0x10002, "Medium/normal"},
    {0x20003, "Small/fine"}, {0x20002, "Small/normal"},
};
// Eos50D has two reduced RAW sizes, codes 1 ("sRaw1") and 2 ("sRaw2"), and shortens the normal
// labels of those combinations to "norm".
const Row kEos50D_Size_Quality[] = {
    {0x304, "Raw+L/fine"}, {0x204, "Raw+L/normal"}, {0x1000304, "Raw+M/fine"}, {0x1000204, "Raw+M/normal"},
    {0x2000304, "Raw+S/fine"}, {0x2000204, "Raw+S/normal"}, {0x10304, "sRaw1+L/fine"},
    {0x10204, "sRaw1+L/norm"}, {0x1010304, "sRaw1+M/fine"}, {0x1010204, "sRaw1+M/norm"},
    {0x2010304, "sRaw1+S/fine"}, {0x2010204, "sRaw1+S/norm"}, {0x20304, "sRaw2+L/fine"},
    {0x20204, "sRaw2+L/norm"}, {0x1020304, "sRaw2+M/fine"}, {0x1020204, "sRaw2+M/norm"},
    {0x2020304, "sRaw2+S/fine"}, {0x2020204, "sRaw2+S/norm"}, {0x4, "Raw"}, {0x10004, "sRaw1"},
    {0x20004, "sRaw2"}, {0x3, "Large/fine"}, {0x2, "Large/normal"}, {0x10003, "Medium/fine"},
    {0x10002, "Medium/normal"}, {0x20003, "Small/fine"}, {0x20002, "Small/normal"},
};
// Eos7D uses Eos50D's 27 codes in the same order but names RAW size 1 "mRaw" and size 2 "sRaw".
const Row kEos7D_Size_Quality[] = {
    {0x304, "Raw+L/fine"}, {0x204, "Raw+L/normal"}, {0x1000304, "Raw+M/fine"}, {0x1000204, "Raw+M/normal"},
    {0x2000304, "Raw+S/fine"}, {0x2000204, "Raw+S/normal"}, {0x10304, "mRaw+L/fine"},
    {0x10204, "mRaw+L/norm"}, {0x1010304, "mRaw+M/fine"}, {0x1010204, "mRaw+M/norm"},
    {0x2010304, "mRaw+S/fine"}, {0x2010204, "mRaw+S/norm"}, {0x20304, "sRaw+L/fine"},
    {0x20204, "sRaw+L/norm"}, {0x1020304, "sRaw+M/fine"}, {0x1020204, "sRaw+M/norm"},
    {0x2020304, "sRaw+S/fine"}, {0x2020204, "sRaw+S/norm"}, {0x4, "Raw"}, {0x10004, "mRaw"},
    {0x20004, "sRaw"}, {0x3, "Large/fine"}, {0x2, "Large/normal"}, {0x10003, "Medium/fine"},
    {0x10002, "Medium/normal"}, {0x20003, "Small/fine"}, {0x20002, "Small/normal"},
};
// Eos60D pairs RAW sizes 0-2 with JPEG sizes L, M, S1, S2, S3, with S2 and S3 fine only, giving
// eight rows per RAW size; JPEG size 0x10 fills the top byte, e.g. 0x10000304 "Raw+S3/fine".
const Row kEos60D_Size_Quality[] = {
    {0x304, "Raw+L/fine"}, {0x204, "Raw+L/normal"}, {0x1000304, "Raw+M/fine"}, {0x1000204, "Raw+M/normal"},
    {0xe000304, "Raw+S1/fine"}, {0xe000204, "Raw+S1/normal"}, {0xf000304, "Raw+S2/fine"},
    {0x10000304, "Raw+S3/fine"}, {0x10304, "mRaw+L/fine"}, {0x10204, "mRaw+L/normal"},
    {0x1010304, "mRaw+M/fine"}, {0x1010204, "mRaw+M/normal"}, {0xe010304, "mRaw+S1/fine"},
    {0xe010204, "mRaw+S1/normal"}, {0xf010304, "mRaw+S2/fine"}, {0x10010304, "mRaw+S3/fine"},
    {0x20304, "sRaw+L/fine"}, {0x20204, "sRaw+L/normal"}, {0x1020304, "sRaw+M/fine"},
    {0x1020204, "sRaw+M/normal"}, {0xe020304, "sRaw+S1/fine"}, {0xe020204, "sRaw+S1/normal"},
    {0xf020304, "sRaw+S2/fine"}, {0x10020304, "sRaw+S3/fine"}, {0x4, "Raw"}, {0x10004, "mRaw"},
    {0x20004, "sRaw"}, {0x3, "Large/fine"}, {0x2, "Large/normal"}, {0x10003, "Medium/fine"},
    {0x10002, "Medium/normal"}, {0xe0003, "Small 1/fine"}, {0xe0002, "Small 1/normal"},
    {0xf0003, "Small 2/fine"}, {0x100003, "Small 3/fine"},
};
// Same codes as Eos60D; only the six mRaw/sRaw normal rows read "/norm".
const Row kEos5D3_Size_Quality[] = {
    {0x304, "Raw+L/fine"}, {0x204, "Raw+L/normal"}, {0x1000304, "Raw+M/fine"}, {0x1000204, "Raw+M/normal"},
    {0xe000304, "Raw+S1/fine"}, {0xe000204, "Raw+S1/normal"}, {0xf000304, "Raw+S2/fine"},
    {0x10000304, "Raw+S3/fine"}, {0x10304, "mRaw+L/fine"}, {0x10204, "mRaw+L/norm"},
    {0x1010304, "mRaw+M/fine"}, {0x1010204, "mRaw+M/norm"}, {0xe010304, "mRaw+S1/fine"},
    {0xe010204, "mRaw+S1/norm"}, {0xf010304, "mRaw+S2/fine"}, {0x10010304, "mRaw+S3/fine"},
    {0x20304, "sRaw+L/fine"}, {0x20204, "sRaw+L/norm"}, {0x1020304, "sRaw+M/fine"},
    {0x1020204, "sRaw+M/norm"}, {0xe020304, "sRaw+S1/fine"}, {0xe020204, "sRaw+S1/norm"},
    {0xf020304, "sRaw+S2/fine"}, {0x10020304, "sRaw+S3/fine"}, {0x4, "Raw"}, {0x10004, "mRaw"},
    {0x20004, "sRaw"}, {0x3, "Large/fine"}, {0x2, "Large/normal"}, {0x10003, "Medium/fine"},
    {0x10002, "Medium/normal"}, {0xe0003, "Small 1/fine"}, {0xe0002, "Small 1/normal"},
    {0xf0003, "Small 2/fine"}, {0x100003, "Small 3/fine"},
};
// Eos1D2 has no fine/normal split: every JPEG is quality 3, and medium comes as size codes 5 and
// 6, e.g. 0x5000304 "Raw+M1" and 0x50003 "Medium1 JPEG".
const Row kEos1D2_Size_Quality[] = {
    {0x304, "Raw+L"}, {0x5000304, "Raw+M1"}, {0x6000304, "Raw+M2"}, {0x2000304, "Raw+S"}, {0x4, "Raw"},
    {0x3, "Large JPEG"}, {0x50003, "Medium1 JPEG"}, {0x60003, "Medium2 JPEG"}, {0x20003, "Small JPEG"},
};
// Eos1D3 adds the sRaw (RAW size 2) combinations and the standalone 0x20004 "sRaw" before the JPEG
// rows.
const Row kEos1D3_Size_Quality[] = {
    {0x304, "Raw+L"}, {0x5000304, "Raw+M1"}, {0x6000304, "Raw+M2"}, {0x2000304, "Raw+S"}, {0x4, "Raw"},
    {0x20304, "sRaw+L"}, {0x5020304, "sRaw+M1"}, {0x6020304, "sRaw+M2"}, {0x2020304, "sRaw+S"},
    {0x20004, "sRaw"}, {0x3, "Large JPEG"}, {0x50003, "Medium1 JPEG"}, {0x60003, "Medium2 JPEG"},
    {0x20003, "Small JPEG"},
};
// Eos1D4 has mRaw (size 1) and sRaw (size 2) blocks, each four RAW+JPEG rows followed by its
// standalone RAW code.
const Row kEos1D4_Size_Quality[] = {
    {0x304, "Raw+L"}, {0x5000304, "Raw+M1"}, {0x6000304, "Raw+M2"}, {0x2000304, "Raw+S"}, {0x4, "Raw"},
    {0x10304, "mRaw+L"}, {0x5010304, "mRaw+M1"}, {0x6010304, "mRaw+M2"}, {0x2010304, "mRaw+S"},
    {0x10004, "mRaw"}, {0x20304, "sRaw+L"}, {0x5020304, "sRaw+M1"}, {0x6020304, "sRaw+M2"},
    {0x2020304, "sRaw+S"}, {0x20004, "sRaw"}, {0x3, "Large JPEG"}, {0x50003, "Medium1 JPEG"},
    {0x60003, "Medium2 JPEG"}, {0x20003, "Small JPEG"},
};
const Row kEos10D_Drive_Mode[] = {
    {0x0, "Single shot"}, {0x1, "Continuous"}, {0x10, "Self-timer"},
};
const Row kEos450D_Drive_Mode[] = {
    {0x0, "Single shot"}, {0x1, "Continuous"}, {0x10, "Self-timer"}, {0x5, "Cont. Low"}, {0x4, "Cont. High"},
    {0x11, "Self-timer 2sec"}, {0x7, "Self-timer cont."},
};
const Row kEos1D2_Drive_Mode[] = {
    {0x0, "Single shot"}, {0x5, "Cont. Low"}, {0x4, "Cont. High"}, {0x10, "Self-timer 10sec"},
    {0x11, "Self-timer 2sec"},
};
// Eos5D3 and Eos6D place silent modes 0x13 and 0x14 between the continuous modes and the
// self-timers.
const Row kEos5D3_Drive_Mode[] = {
    {0x0, "Single shot"}, {0x5, "Cont. Low"}, {0x4, "Cont. High"}, {0x13, "Silent single shot"},
    {0x14, "Silent continuous"}, {0x10, "Self-timer 10sec"}, {0x11, "Self-timer 2sec"},
};
const Row kEos6D_Drive_Mode[] = {
    {0x0, "Single shot"}, {0x1, "Continuous"}, {0x13, "Silent single shot"}, {0x14, "Silent continuous"},
    {0x10, "Self-timer 10sec"}, {0x11, "Self-timer 2sec"},
};
// Eos1DX lists "Silent single shot" first under code 0x6, where Eos5D3 and Eos6D use 0x13, and
// adds 0x12 "Cont. 14fps".
const Row kEos1DX_Drive_Mode[] = {
    {0x6, "Silent single shot"}, {0x0, "Single shot"}, {0x5, "Cont. Low"}, {0x4, "Cont. High"},
    {0x12, "Cont. 14fps"}, {0x10, "Self-timer 10sec"}, {0x11, "Self-timer 2sec"},
};
// "Shade" (0x8) comes before "Cloudy" (0x2), so display order is not code order; Eos10D is Eos300D
// plus 0x9 "Kelvin".
const Row kEos300D_White_Balance[] = {
    {0x0, "Auto"}, {0x1, "Daylight"}, {0x8, "Shade"}, {0x2, "Cloudy"}, {0x3, "Tungsten"},
    {0x4, "Fluorescent"}, {0x5, "Flash"}, {0x6, "Custom"},
};
const Row kEos10D_White_Balance[] = {
    {0x0, "Auto"}, {0x1, "Daylight"}, {0x8, "Shade"}, {0x2, "Cloudy"}, {0x3, "Tungsten"},
    {0x4, "Fluorescent"}, {0x5, "Flash"}, {0x6, "Custom"}, {0x9, "Kelvin"},
};
// Eos1D3 numbers its five custom slots 0x6, 0xf, 0x10, 0x12, 0x13, skipping 0x11, and keeps
// "Kelvin" last.
const Row kEos1D3_White_Balance[] = {
    {0x0, "Auto"}, {0x1, "Daylight"}, {0x8, "Shade"}, {0x2, "Cloudy"}, {0x3, "Tungsten"},
    {0x4, "Fluorescent"}, {0x5, "Flash"}, {0x6, "Custom 1"}, {0xf, "Custom 2"}, {0x10, "Custom 3"},
    {0x12, "Custom 4"}, {0x13, "Custom 5"}, {0x9, "Kelvin"},
};
// Codes 0x0 and 0x5 both read "Center-weighted"; each lookup finds its own row (2 or 3), so this
// order fixes the index each reports.
const Row kEos30D_Metering_Mode[] = {
    {0x3, "Evaluative"}, {0x4, "Partial"}, {0x0, "Center-weighted"}, {0x5, "Center-weighted"}, {0x1, "Spot"},
};
// Preset styles use 0x81-0x87 with "Auto" (0x87) listed first; user styles are 0x21-0x23.
const Row kEos30D_Picture_Style[] = {
    {0x87, "Auto"}, {0x81, "Standard"}, {0x82, "Portrait"}, {0x83, "Landscape"}, {0x84, "Neutral"},
    {0x85, "Faithful"}, {0x86, "Monochrome"}, {0x21, "User 1"}, {0x22, "User 2"}, {0x23, "User 3"},
};
// Eos10D adds 0x3 "Manual Focus" to the three AF modes Eos40D lists.
const Row kEos10D_AF_Mode[] = {
    {0x0, "One-Shot AF"}, {0x1, "AI Servo AF"}, {0x2, "AI Focus AF"}, {0x3, "Manual Focus"},
};
const Row kEos40D_AF_Mode[] = {
    {0x0, "One-Shot AF"}, {0x1, "AI Servo AF"}, {0x2, "AI Focus AF"},
};
const Row kLiveView_AF_Mode[] = {
    {0x0, "Quick Mode"}, {0x1, "Live Mode"}, {0x2, "Face Detect"},
};
// Lists code 0x3 before 0x2 and writes "Face detect" in lower case, unlike "Face Detect" in
// LiveView_AF_Mode; labels are compared exactly.
const Row kLiveView_AF_Mode_650D[] = {
    {0x0, "Quick Mode"}, {0x1, "FlexiZone - single"}, {0x3, "FlexiZone - multi"}, {0x2, "Face detect"},
};

// Stringizes the name for traces, pastes a k prefix to reach the expected array above, and takes
// that array's length from sizeof, so adding an expected row updates its count.
#define WHOLE(t) \
    WholeTable { #t, t, RowCount(t), k##t, static_cast<int>(sizeof(k##t) / sizeof(k##t[0])) }

// All 40 tables; a table left out of this list is not checked by EveryRowInOrder.
const WholeTable kTables[] = {
    WHOLE(Eos30D_Tv),
    WHOLE(Eos30D_Av),
    WHOLE(Eos30D_compensation),
    WHOLE(Eos1D2_Exp_Mode_EDSDK),
    WHOLE(Eos550D_Exp_Mode_EDSDK),
    WHOLE(Eos650D_Exp_Mode_EDSDK),
    WHOLE(Eos50D_Exp_Mode_EDSDK),
    WHOLE(Eos7D_Exp_Mode_EDSDK),
    WHOLE(Eos5D3_Exp_Mode_EDSDK),
    WHOLE(Eos6D_Exp_Mode_EDSDK),
    WHOLE(Eos1000D_Exp_Mode_EDSDK),
    WHOLE(Eos40D_ISO),
    WHOLE(Eos1DX_ISO),
    WHOLE(Eos5D3_ISO),
    WHOLE(Eos20D_Size_Quality),
    WHOLE(Eos450D_Size_Quality),
    WHOLE(Eos600D_Size_Quality),
    WHOLE(Eos40D_Size_Quality),
    WHOLE(Eos50D_Size_Quality),
    WHOLE(Eos7D_Size_Quality),
    WHOLE(Eos60D_Size_Quality),
    WHOLE(Eos5D3_Size_Quality),
    WHOLE(Eos1D2_Size_Quality),
    WHOLE(Eos1D3_Size_Quality),
    WHOLE(Eos1D4_Size_Quality),
    WHOLE(Eos10D_Drive_Mode),
    WHOLE(Eos450D_Drive_Mode),
    WHOLE(Eos1D2_Drive_Mode),
    WHOLE(Eos5D3_Drive_Mode),
    WHOLE(Eos6D_Drive_Mode),
    WHOLE(Eos1DX_Drive_Mode),
    WHOLE(Eos300D_White_Balance),
    WHOLE(Eos10D_White_Balance),
    WHOLE(Eos1D3_White_Balance),
    WHOLE(Eos30D_Metering_Mode),
    WHOLE(Eos30D_Picture_Style),
    WHOLE(Eos10D_AF_Mode),
    WHOLE(Eos40D_AF_Mode),
    WHOLE(LiveView_AF_Mode),
    WHOLE(LiveView_AF_Mode_650D),
};

TEST(WholeTables, EveryRowInOrder)
{
    for (const WholeTable& table : kTables) {
        SCOPED_TRACE(table.name);
        // Counts must match before rows are read, since the loop indexes the real table up to the
        // expected count; ASSERT_EQ ends the whole test on a mismatch, so later tables go
        // unchecked until it passes.
        ASSERT_EQ(table.actualCount, table.expectedCount);
        for (int i = 0; i < table.expectedCount; ++i) {
            EXPECT_EQ(table.actual[i].value, table.expected[i].value) << "row " << i;
            // utf8_str converts the wxString label so it compares byte for byte with the expected
            // C string.
            EXPECT_EQ(std::string(table.actual[i].label.utf8_str()), table.expected[i].label) << "row " << i;
        }
    }
}

}  // namespace
