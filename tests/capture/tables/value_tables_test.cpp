// The camera value tables: sizes, the values other code relies on, and the
// rules that hold across whole families of tables.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "capture/values/choice_lists.h"
#include "capture/values/value_tables.h"

namespace {

// Names one table for the table-driven tests: the stringized identifier shown in SCOPED_TRACE
// output, the first row, and the count that loops and lookups treat as the table's length.
struct TableRef {
    const char* name;
    const ValuePairs* rows;
    int count;
};

// Builds a TableRef from one table identifier, so the trace name, the rows and RowCount(t) always
// come from the same table.
#define TABLE(t) TableRef{#t, t, RowCount(t)}

// The function-local static is built on the first call and reused; it lists the eleven
// size-and-quality tables whose packed codes the structural test below checks.
const std::vector<TableRef>& SizeQualityTables()
{
    static const std::vector<TableRef> tables = {
        TABLE(Eos20D_Size_Quality), TABLE(Eos450D_Size_Quality), TABLE(Eos600D_Size_Quality),
        TABLE(Eos40D_Size_Quality), TABLE(Eos50D_Size_Quality),  TABLE(Eos7D_Size_Quality),
        TABLE(Eos60D_Size_Quality), TABLE(Eos5D3_Size_Quality),  TABLE(Eos1D2_Size_Quality),
        TABLE(Eos1D3_Size_Quality), TABLE(Eos1D4_Size_Quality),
    };
    return tables;
}

std::string Label(const ValuePairs* row)
{
    return row ? std::string(row->label.utf8_str()) : std::string("<none>");
}

// Pins each table's row count as RowCount reports it, then checks that every row within that count
// carries a label.
TEST(ValueTables, RowCountsAndNoEmptyRows)
{
    struct Case {
        TableRef table;
        int rows;
    };
    const Case cases[] = {
        {TABLE(Eos30D_Tv), 96},
        {TABLE(Eos30D_Av), 67},
        {TABLE(Eos30D_compensation), 50},
        {TABLE(Eos1D2_Exp_Mode_EDSDK), 5},
        {TABLE(Eos550D_Exp_Mode_EDSDK), 16},
        {TABLE(Eos650D_Exp_Mode_EDSDK), 14},
        {TABLE(Eos50D_Exp_Mode_EDSDK), 13},
        {TABLE(Eos7D_Exp_Mode_EDSDK), 7},
        {TABLE(Eos5D3_Exp_Mode_EDSDK), 6},
        {TABLE(Eos6D_Exp_Mode_EDSDK), 7},
        {TABLE(Eos1000D_Exp_Mode_EDSDK), 12},
        {TABLE(Eos40D_ISO), 27},
        {TABLE(Eos1DX_ISO), 32},
        {TABLE(Eos5D3_ISO), 29},
        {TABLE(Eos20D_Size_Quality), 13},
        {TABLE(Eos450D_Size_Quality), 8},
        {TABLE(Eos600D_Size_Quality), 10},
        {TABLE(Eos40D_Size_Quality), 20},
        {TABLE(Eos50D_Size_Quality), 27},
        {TABLE(Eos7D_Size_Quality), 27},
        {TABLE(Eos60D_Size_Quality), 35},
        {TABLE(Eos5D3_Size_Quality), 35},
        {TABLE(Eos1D2_Size_Quality), 9},
        {TABLE(Eos1D3_Size_Quality), 14},
        {TABLE(Eos1D4_Size_Quality), 19},
        {TABLE(Eos10D_Drive_Mode), 3},
        {TABLE(Eos450D_Drive_Mode), 7},
        {TABLE(Eos1D2_Drive_Mode), 5},
        {TABLE(Eos5D3_Drive_Mode), 7},
        {TABLE(Eos6D_Drive_Mode), 6},
        {TABLE(Eos1DX_Drive_Mode), 7},
        {TABLE(Eos300D_White_Balance), 8},
        {TABLE(Eos10D_White_Balance), 9},
        {TABLE(Eos1D3_White_Balance), 13},
        {TABLE(Eos30D_Metering_Mode), 5},
        {TABLE(Eos30D_Picture_Style), 10},
        {TABLE(Eos10D_AF_Mode), 4},
        {TABLE(Eos40D_AF_Mode), 3},
        {TABLE(LiveView_AF_Mode), 3},
        {TABLE(LiveView_AF_Mode_650D), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.name);
        EXPECT_EQ(c.table.count, c.rows);
        // A definition with fewer rows than declared leaves default rows behind.
        for (int i = 0; i < c.table.count; ++i)
            EXPECT_FALSE(c.table.rows[i].label.empty()) << "row " << i;
    }
}

// FindValue must return a pointer to the first row whose value matches, or nullptr; the expected
// index is the row's offset, so a duplicate value must resolve to the earlier row, e.g. Tv value
// 0x10 sits at rows 2 and 40 and must report 2.
TEST(ValueTables, LookupByValue)
{
    struct Case {
        TableRef table;
        int value;
        const char* label; // nullptr: no entry
        int row;           // index of the row found, when found
    };
    // Several cases pin duplicates: Tv 0x0 and 0xffff are both "Auto" but at rows 0 and 95,
    // Metering 0x0 and 0x5 share "Center-weighted", and 0x88 is "H1" for Eos40D but "25600" for
    // Eos1DX and Eos5D3.
    const Case cases[] = {
        {TABLE(Eos30D_Av), 0x38, "8.0", 18}, // never the half-stop "8" of row 51
        {TABLE(Eos30D_Av), 0xc, "1.2", 40},
        {TABLE(Eos30D_Av), 0xffff, "Auto", 66},
        {TABLE(Eos30D_Tv), 0x10, "30\"", 2},
        {TABLE(Eos30D_Tv), 0x0, "Auto", 0},
        {TABLE(Eos30D_Tv), 0xffff, "Auto", 95},
        {TABLE(Eos30D_Tv), 0xc, "bulb", 1},
        {TABLE(Eos30D_Tv), 0x4, "bulb", 39},
        {TABLE(Eos30D_Tv), 0x75, "1/200", 78},
        {TABLE(Eos30D_Tv), 0x74, "1/180", 27},
        {TABLE(Eos30D_Tv), 0x11, nullptr, 0},
        {TABLE(Eos30D_compensation), 0xff, "N/A", 0},
        {TABLE(Eos30D_compensation), 0x0, "None", 18},
        {TABLE(Eos30D_compensation), 0x18, "+3", 9},
        {TABLE(Eos30D_compensation), 0xd8, "-5", 49},
        {TABLE(Eos40D_ISO), 0x88, "H1", 24},
        {TABLE(Eos1DX_ISO), 0x88, "25600", 26},
        {TABLE(Eos5D3_ISO), 0x88, "25600", 26},
        {TABLE(Eos5D3_ISO), 0x98, "H2", 28},
        {TABLE(Eos40D_ISO), 0x83, nullptr, 0},
        {TABLE(Eos30D_Metering_Mode), 0x0, "Center-weighted", 2},
        {TABLE(Eos30D_Metering_Mode), 0x5, "Center-weighted", 3},
        {TABLE(Eos10D_White_Balance), 0x9, "Kelvin", 8},
        {TABLE(Eos300D_White_Balance), 0x9, nullptr, 0},
        {TABLE(Eos1DX_Drive_Mode), 0x6, "Silent single shot", 0},
        {TABLE(Eos5D3_Drive_Mode), 0x13, "Silent single shot", 3},
        {TABLE(Eos6D_Drive_Mode), 0x13, "Silent single shot", 2},
        {TABLE(LiveView_AF_Mode), 0x2, "Face Detect", 2},
        {TABLE(LiveView_AF_Mode_650D), 0x2, "Face detect", 3},
        {TABLE(Eos30D_Picture_Style), 0x23, "User 3", 9},
        {TABLE(Eos5D3_Exp_Mode_EDSDK), 0x16, "Auto", 5},
        {TABLE(Eos60D_Size_Quality), 0x10020304, "sRaw+S3/fine", 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table.name) + " value " + std::to_string(c.value));
        const ValuePairs* row = FindValue(c.value, c.table.rows, c.table.count);
        // A nullptr label demands no match at all, e.g. 0x11 falls between Tv's 0x10 and 0x13, and
        // 0x83 exists in Eos1DX_ISO but not Eos40D_ISO.
        if (!c.label) {
            EXPECT_EQ(row, nullptr) << Label(row);
            continue;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Label(row), c.label);
        // Pointer difference gives the zero-based row index, which holds only when the returned
        // pointer points into the searched array.
        EXPECT_EQ(row - c.table.rows, c.row);
    }
}

// 0xffff sits only in Tv's last row (95), so searching one row fewer must miss it; counts of 0 and
// -1 must search nothing, and a count of 1 reaches exactly row 0.
TEST(ValueTables, LookupHonoursTheRowCount)
{
    EXPECT_EQ(FindValue(0xffff, Eos30D_Tv, RowCount(Eos30D_Tv) - 1), nullptr);
    EXPECT_EQ(FindValue(0x0, Eos30D_Tv, 0), nullptr);
    EXPECT_EQ(FindValue(0x0, Eos30D_Tv, -1), nullptr);
    EXPECT_EQ(FindValue(0x0, Eos30D_Tv, 1), &Eos30D_Tv[0]);
}

// Whole-stop shutter speeds stand in both the half-stop and the third-stop run
// with the same label, so either run shows them alike.
TEST(ValueTables, WholeStopShutterSpeedsAgreeInBothRuns)
{
    // Stepping by 8 from 0x10 to 0xa0 visits the 19 whole-stop codes; codes such as 0x14
    // (half-stop run only) or 0x13 and 0x15 (third-stop run only) occur once and would fail the
    // count of two.
    for (int v = 0x10; v <= 0xa0; v += 8) {
        std::vector<std::string> labels;
        // The range-for walks every element of the array itself, not just RowCount rows.
        for (const ValuePairs& row : Eos30D_Tv)
            if (row.value == v)
                labels.push_back(std::string(row.label.utf8_str()));
        // Exactly two hits per whole stop, e.g. 0x18 labelled "15\"" at rows 4 and 43.
        ASSERT_EQ(labels.size(), 2u) << "value " << v;
        EXPECT_EQ(labels[0], labels[1]) << "value " << v;
    }
}

// Compares the first `rows` entries of two tables position by position; valuesOnly skips labels
// where the same codes are named differently.
TEST(ValueTables, SharedRowsAgree)
{
    struct Pair {
        TableRef a, b;
        int rows; // leading rows that must be identical
        bool valuesOnly;
    };
    // Eos40D_ISO shares rows 0-23 (Auto to 12800) with Eos1DX and Eos5D3, which part at row 24
    // (0x88 "H1" versus 0x83 "16000"); Eos50D and Eos7D share all 27 codes but say "sRaw1"/"sRaw2"
    // versus "mRaw"/"sRaw".
    const Pair pairs[] = {
        {TABLE(Eos40D_ISO), TABLE(Eos1DX_ISO), 24, false},
        {TABLE(Eos40D_ISO), TABLE(Eos5D3_ISO), 24, false},
        {TABLE(Eos300D_White_Balance), TABLE(Eos10D_White_Balance), 8, false},
        {TABLE(Eos50D_Size_Quality), TABLE(Eos7D_Size_Quality), 27, true},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(p.a.name) + " / " + p.b.name);
        for (int i = 0; i < p.rows; ++i) {
            EXPECT_EQ(p.a.rows[i].value, p.b.rows[i].value) << "row " << i;
            if (!p.valuesOnly) {
                EXPECT_EQ(p.a.rows[i].label, p.b.rows[i].label) << "row " << i;
            }
        }
    }
}

// Size rank from largest to smallest: large, medium 1, medium 2, medium,
// small / small 1, small 2, small 3.
int SizeRank(int size)
{
    // Ranks run from 0 for the largest size; unknown codes give -1 so callers' EXPECT_GE(..., 0)
    // flags them, and codes 2 and 14 share rank 4 so either may serve as the first small size.
    switch (size) {
    case 0: return 0;
    case 5: return 1;
    case 6: return 2;
    case 1: return 3;
    case 2: return 4;
    case 14: return 4;
    case 15: return 5;
    case 16: return 6;
    default: return -1;
    }
}

// Each code packs two 16-bit halves, qualities low and sizes high; in each half the low byte
// describes the first image and the high byte the JPEG written beside a RAW.
TEST(SizeQualityTables, RawFirstAndLabelsTellRawAndRawPlusJpeg)
{
    for (const TableRef& t : SizeQualityTables()) {
        SCOPED_TRACE(t.name);
        bool jpegSeen = false;
        int lastRank = -1;
        std::set<int> codes;
        for (int i = 0; i < t.count; ++i) {
            const ValuePairs& row = t.rows[i];
            SCOPED_TRACE("row " + std::to_string(i) + " " + std::string(row.label.utf8_str()));
            // set::insert reports false for a code already seen, so a repeated value within one
            // table fails here.
            EXPECT_TRUE(codes.insert(row.value).second) << "code repeated";
            // For 0x1000304 ("Raw+M/fine"): quality 0x0304 gives first 4 (RAW) and beside 3; size
            // 0x0100 gives RAW size 0 and JPEG size 1, ranks 0 and 3.
            const int quality = row.value & 0xffff;
            const int size = (row.value >> 16) & 0xffff;
            const int first = quality & 0xff;
            const int beside = (quality >> 8) & 0xff;
            const bool raw = first == 4;
            const wxString lower = row.label.Lower();
            // Lower() lets "Raw", "sRaw" and "mRaw" all match "raw"; the "+" check uses the
            // original label and requires a plus exactly when a JPEG accompanies the RAW.
            EXPECT_EQ(lower.Contains("raw"), raw);
            EXPECT_EQ(row.label.Contains("+"), raw && beside != 0);
            if (raw) {
                // All RAW rows, with or without a JPEG, must precede the first JPEG-only row.
                EXPECT_FALSE(jpegSeen) << "RAW row after a JPEG-only row";
                EXPECT_TRUE(beside == 0 || beside == 2 || beside == 3);
                if (beside == 0) {
                    // A RAW-only row such as 0x20004 "sRaw" must leave the JPEG size byte at zero.
                    EXPECT_EQ(size >> 8, 0) << "JPEG size without a JPEG";
                }
                EXPECT_GE(SizeRank(size & 0xff), 0);
                EXPECT_GE(SizeRank(size >> 8), 0);
            } else {
                jpegSeen = true;
                // JPEG-only quality is 2 or 3, e.g. 0x2 "Large/normal" and 0x3 "Large/fine".
                EXPECT_TRUE(first == 2 || first == 3);
                EXPECT_EQ(beside, 0);
                EXPECT_EQ(size >> 8, 0);
                const int rank = SizeRank(size);
                // Ranks may repeat but never fall back, e.g. Eos600D's JPEG sizes
                // 0,0,1,1,14,14,15,16 rank 0,0,3,3,4,4,5,6.
                EXPECT_GE(rank, lastRank) << "JPEG sizes not from largest to smallest";
                lastRank = rank;
            }
        }
        // Every table must hold at least one JPEG-only row.
        EXPECT_TRUE(jpegSeen);
    }
}

// The preview shot takes the last entry whose size half is not small 3.
TEST(SizeQualityTables, SmallestPreviewSize)
{
    struct Case {
        TableRef table;
        int code;
        const char* label;
    };
    const Case cases[] = {
        {TABLE(Eos60D_Size_Quality), 0xf0003, "Small 2/fine"},
        {TABLE(Eos20D_Size_Quality), 0x20002, "Small/normal"},
        {TABLE(Eos1D4_Size_Quality), 0x20003, "Small JPEG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.name);
        const ValuePairs* last = nullptr;
        // Shifting by 16 compares the whole upper half, so RAW+JPEG codes like 0x10020304 (upper
        // half 0x1002) qualify too and lose only because JPEG rows follow; for Eos60D, 0x100003 is
        // skipped and 0xf0003 is last.
        for (int i = 0; i < c.table.count; ++i)
            if ((c.table.rows[i].value >> 16) != 16)
                last = &c.table.rows[i];
        // A table whose every row had size 16 would leave last null; the ASSERT ends this case
        // before it is dereferenced.
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->value, c.code);
        EXPECT_EQ(Label(last), c.label);
    }
}

// Eos5D3 copies Eos60D's 35 codes and labels except the six mRaw/sRaw normal rows written "/norm";
// the three plain "Raw+" normal rows keep "/normal".
TEST(SizeQualityTables, FiveDMarkIIIDiffersFromSixtyDOnlyInSixNormLabels)
{
    const std::set<int> normRows = {9, 11, 13, 17, 19, 21};
    // The count check comes first so the loop over Eos60D's count cannot read past Eos5D3's table.
    ASSERT_EQ(RowCount(Eos5D3_Size_Quality), RowCount(Eos60D_Size_Quality));
    for (int i = 0; i < RowCount(Eos60D_Size_Quality); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        EXPECT_EQ(Eos5D3_Size_Quality[i].value, Eos60D_Size_Quality[i].value);
        if (normRows.count(i)) {
            EXPECT_TRUE(Eos60D_Size_Quality[i].label.EndsWith("/normal"));
            // Appending "al" turns "mRaw+L/norm" into "mRaw+L/normal", tying the difference to
            // that suffix alone.
            EXPECT_EQ(Eos5D3_Size_Quality[i].label + "al", Eos60D_Size_Quality[i].label);
        } else {
            EXPECT_EQ(Eos5D3_Size_Quality[i].label, Eos60D_Size_Quality[i].label);
        }
    }
}

TEST(DriveTables, SilentLabelsOnlyOnSilentModes)
{
    const TableRef tables[] = {TABLE(Eos10D_Drive_Mode), TABLE(Eos450D_Drive_Mode),
                               TABLE(Eos1D2_Drive_Mode), TABLE(Eos5D3_Drive_Mode),
                               TABLE(Eos6D_Drive_Mode),  TABLE(Eos1DX_Drive_Mode)};
    // A label must contain "Silent" exactly when its code is in this set, so a silent entry under
    // a new code, or "Silent" on another code, fails.
    const std::set<int> silentCodes = {0x6, 0x13, 0x14};
    for (const TableRef& t : tables) {
        SCOPED_TRACE(t.name);
        for (int i = 0; i < t.count; ++i) {
            // 0x6 is silent only on the 1D X, the one table that has it.
            EXPECT_EQ(t.rows[i].label.Matches("*Silent*"), silentCodes.count(t.rows[i].value) == 1)
                << "row " << i;
        }
    }
}

} // namespace
