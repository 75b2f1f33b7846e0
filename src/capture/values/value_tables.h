// The fixed value tables behind the camera setting choices: each row pairs a
// property value, exactly as the camera SDK reports and accepts it, with the
// label the choice list shows.
//
// The tables are filled once during static initialisation, before the
// application object exists, with labels passed through the translation lookup
// at that moment; nothing writes to them afterwards, so any thread may read
// them. A table may hold one value in several rows: a lookup by value takes the
// first such row. Pass a table together with RowCount(table).
#pragma once

#include <cstddef>

#include <wx/string.h>

struct ValuePairs {
    int value;      // property value (for image size and quality: the composite code)
    wxString label; // text shown in the choice list
};

// Row count of a table, for the functions that take a table and its count.
template <std::size_t N>
constexpr int RowCount(const ValuePairs (&)[N])
{
    return static_cast<int>(N);
}

// Shutter speed (0x406), aperture (0x405), exposure and flash compensation
// (0x407, 0x408). The half-stop rows come before the third-stop rows.
extern const ValuePairs Eos30D_Tv[96];
extern const ValuePairs Eos30D_Av[67];
extern const ValuePairs Eos30D_compensation[50];

// Exposure mode as read from 0x400.
extern const ValuePairs Eos1D2_Exp_Mode_EDSDK[5];
extern const ValuePairs Eos550D_Exp_Mode_EDSDK[16];
extern const ValuePairs Eos650D_Exp_Mode_EDSDK[14];
extern const ValuePairs Eos50D_Exp_Mode_EDSDK[13];
extern const ValuePairs Eos7D_Exp_Mode_EDSDK[7];
extern const ValuePairs Eos5D3_Exp_Mode_EDSDK[6];
extern const ValuePairs Eos6D_Exp_Mode_EDSDK[7];
extern const ValuePairs Eos1000D_Exp_Mode_EDSDK[12];

// ISO speed (0x402).
extern const ValuePairs Eos40D_ISO[27];
extern const ValuePairs Eos1DX_ISO[32];
extern const ValuePairs Eos5D3_ISO[29];

// Image size and quality, labelled by composite code: the size half in the
// upper 16 bits, the quality half in the lower. In each half the low byte
// describes the first image (RAW or the only JPEG) and the high byte the JPEG
// recorded beside a RAW. Quality: 2 normal, 3 fine, 4 RAW. Size: 0 large,
// 1 medium, 2 small, 5 medium 1, 6 medium 2, 14 to 16 small 1 to 3.
//
// Every table lists its RAW settings first, then its JPEG-only settings from
// the largest size to the smallest. RAW labels contain "raw" in any case,
// RAW+JPEG labels also "+"; JPEG-only labels contain neither.
extern const ValuePairs Eos20D_Size_Quality[13];
extern const ValuePairs Eos450D_Size_Quality[8];
extern const ValuePairs Eos600D_Size_Quality[10];
extern const ValuePairs Eos40D_Size_Quality[20];
extern const ValuePairs Eos50D_Size_Quality[27];
extern const ValuePairs Eos7D_Size_Quality[27];
extern const ValuePairs Eos60D_Size_Quality[35];
extern const ValuePairs Eos5D3_Size_Quality[35];
extern const ValuePairs Eos1D2_Size_Quality[9];
extern const ValuePairs Eos1D3_Size_Quality[14];
extern const ValuePairs Eos1D4_Size_Quality[19];

// Drive mode (0x401).
extern const ValuePairs Eos10D_Drive_Mode[3];
extern const ValuePairs Eos450D_Drive_Mode[7];
extern const ValuePairs Eos1D2_Drive_Mode[5];
extern const ValuePairs Eos5D3_Drive_Mode[7];
extern const ValuePairs Eos6D_Drive_Mode[6];
extern const ValuePairs Eos1DX_Drive_Mode[7];

// White balance (0x106). Value 9 ("Kelvin") enables the colour temperature choice.
extern const ValuePairs Eos300D_White_Balance[8];
extern const ValuePairs Eos10D_White_Balance[9];
extern const ValuePairs Eos1D3_White_Balance[13];

// Metering mode (0x403), picture style (0x114).
extern const ValuePairs Eos30D_Metering_Mode[5];
extern const ValuePairs Eos30D_Picture_Style[10];

// Focus mode (0x404); live-view focus mode (0x50E) while live view runs.
extern const ValuePairs Eos10D_AF_Mode[4];
extern const ValuePairs Eos40D_AF_Mode[3];
extern const ValuePairs LiveView_AF_Mode[3];
extern const ValuePairs LiveView_AF_Mode_650D[4];
