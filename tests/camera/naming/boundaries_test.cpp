// Edges of the download folder and file names: single-digit days and months,
// a movie thumbnail's number, and the clock tags that only show on some dates
// and hours.
#include "camera/camera_host.h"
#include "camera/file_naming.h"
#include "camera/substitution_tags.h"
#include "imaging/exif.h"
#include "naming_fixture.h"

#include <gtest/gtest.h>

namespace {

// Monday 5 January 2026, 15:04:09 UTC.
constexpr time_t kEarlyInTheYear = 1767625449;
// Sunday 11 January 2026, 15:04:09 UTC: week 1 counted from Mondays, week 2
// counted from Sundays.
constexpr time_t kSundayInJanuary = 1768143849;
// Sunday 9 November 2025, 08:07:06 UTC.
constexpr time_t kSundayMorning = 1762675626;

// Shares the NamingTest fixture's scratch folder (m_dir), Touch helper and kNow clock under a name
// of its own.
class NamingBoundaryTest : public NamingTest {};

TEST_F(NamingBoundaryTest, SingleDigitDayAndMonthKeepTheirZero)
{
    // Each row picks which date levels appear and whether a dash joins them into one folder
    // instead of nested ones; 5 January gives month "01" and day "05", never "1" or "5".
    struct Row {
        bool year, month, day, dash;
        const char* expected;
    } rows[] = {
        {true, true, true, true, "/Pics/2026-01-05/"},
        {true, true, true, false, "/Pics/2026/01/05/"},
        {false, false, true, false, "/Pics/05/"},
        {false, true, true, true, "/Pics/01-05/"},
    };
    // The streamed flags name the row that failed.
    for (const Row& row : rows)
        EXPECT_EQ(DownloadDirectory("/Pics", row.year, row.month, row.day, row.dash, kEarlyInTheYear),
                  wxString(row.expected))
            << row.year << row.month << row.day << row.dash;
}

TEST_F(NamingBoundaryTest, ThumbnailNumberCountsForTheNextFile)
{
    struct Row {
        CCamera::ImageType kind;
        const char* expected;
    } rows[] = {
        {CCamera::JPG_NUMBERED, "IMG_0008.JPG"},
        {CCamera::CR2_NUMBERED, "IMG_0008.CR2"},
        {CCamera::THM_NUMBERED, "IMG_0008.THM"},
    };
    // The folder is wiped on each pass, so every kind starts from the same three files.
    for (const Row& row : rows) {
        const wxString folder = m_dir + "/thm";
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        // The highest number present is the thumbnail's 7, so each kind gets 0008, even a JPG; the
        // "IMG_0100" passed in does not set the number.
        Touch("thm/IMG_0003.JPG");
        Touch("thm/IMG_0002.CR2");
        Touch("thm/IMG_0007.THM");
        HostSnapshot host;
        host.directory = folder;
        host.filenamePrefix = "IMG_";
        NamingMemory memory;
        Exif record;
        record.m_captureTime = kNow;
        EXPECT_EQ(ChooseFilename(row.kind, &record, "IMG_0100", host, true, memory, kNow),
                  folder + "/" + row.expected);
    }
}

TEST_F(NamingBoundaryTest, WeekTwelveHourYearAndNamingDateTags)
{
    Exif record;
    record.m_model = "Canon EOS 7D";
    record.m_captureTime = kSundayInJanuary;
    MyStringMap tags;
    BuildTags(record, tags, nullptr, kSundayMorning);
    // The letter tags follow the capture time: 15:04 gives %I "03" and %H "15", and %W gives "01",
    // the count from Mondays.
    wxString text = "%W|%I|%y|%H||%2|%3|%4|%5|%6|%7|%8|%9";
    DoSubstitutions(tags, text);
    // The numbered tags follow the kSundayMorning argument instead: month 11, day 09, Sunday,
    // November, year 25.
    EXPECT_EQ(text, "01|03|26|15||11|09|Sun|Sunday|Nov|November|25|44");
}

}  // namespace
