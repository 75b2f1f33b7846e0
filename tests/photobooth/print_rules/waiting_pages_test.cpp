// The pages that wait for the print server past the processing screen's
// time, without a display: told once as the first is left waiting, with how
// many wait, and once more as the last of them ends, with how they ended;
// pages that end in time say nothing.
#include "photobooth/waiting_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WaitingPagesCountTest, PagesThatWaitAreToldOnceAndAgainWhenTheyHaveEnded)
{
    // Steps: "q<n>" page n on its way, "w<n>" its processing screen's time is
    // up, "p<n>" it ended printed, "k<n>" kept, "l<n>" lost, "m<n>" kept and
    // may still print, "x<n>" no longer for the printer; "P<n>" a page that
    // may still print known printed since, "K<n>" known not printed. What was told, in order: "new: " for news for the log
    // too (a wait's start, its end), "again: " for a count brought up to
    // date, "down" for a count taken down with nothing in its place.
    struct Row {
        const char* what;
        std::vector<std::string> steps;
        std::vector<std::string> told;
        int stillWaiting;
    };
    const std::string one = "1 page waits for the print server: the booth goes on meanwhile.";
    const std::string two = "2 pages wait for the print server: the booth goes on meanwhile.";
    const std::string three = "3 pages wait for the print server: the booth goes on meanwhile.";
    const Row rows[] = {
        {"pages that end in time", {"q1", "p1", "q2", "k2"}, {}, 0},
        {"one page left waiting, then printed",
         {"q1", "w1", "p1"},
         {"new: " + one, "new: The page that waited for the print server went to the printer."},
         0},
        {"one page left waiting, then kept",
         {"q1", "w1", "k1"},
         {"new: " + one, "new: The page that waited for the print server was kept."},
         0},
        {"one page left waiting, then lost: never said kept",
         {"q1", "w1", "l1"},
         {"new: " + one, "new: The page that waited for the print server was lost."},
         0},
        {"pages on their way behind it wait with it: the count is said again as each joins and as each ends",
         {"q1", "w1", "q2", "w2", "q3", "k1", "w3", "p2"},
         {"new: " + one, "again: " + two, "again: " + three, "again: " + two, "again: " + one},
         1},
        {"all that waited with it, those on their way later too",
         {"q1", "q2", "w1", "q3", "w2", "w3", "k1", "p2", "l3"},
         {"new: " + two, "again: " + three, "again: " + two, "again: " + one,
          "new: Of the 3 pages that waited for the print server, 1 went to the printer, 1 was kept and 1 was "
          "lost."},
         0},
        {"the count grows with every page, however many",
         {"q1", "w1", "q2", "q3", "q4", "q5", "w2", "w3", "w4", "w5"},
         {"new: " + one, "again: " + two, "again: " + three,
          "again: 4 pages wait for the print server: the booth goes on meanwhile.",
          "again: 5 pages wait for the print server: the booth goes on meanwhile."},
         5},
        {"all kept",
         {"q1", "q2", "w1", "k1", "w2", "k2"},
         {"new: " + two, "again: " + one, "new: The 2 pages that waited for the print server were kept."},
         0},
        {"all printed",
         {"q1", "q2", "w1", "p1", "p2"},
         {"new: " + two, "again: " + one, "new: The 2 pages that waited for the print server went to the printer."},
         0},
        {"kept and lost apart",
         {"q1", "q2", "w1", "l1", "k2"},
         {"new: " + two, "again: " + one,
          "new: Of the 2 pages that waited for the print server, 1 was kept and 1 was lost."},
         0},
        {"one no longer for the printer is not told with the rest",
         {"q1", "q2", "w1", "x2", "p1"},
         {"new: " + two, "again: " + one, "new: The page that waited for the print server went to the printer."},
         0},
        {"none left to tell", {"q1", "w1", "x1"}, {"new: " + one, "down"}, 0},
        {"a second wait is new again",
         {"q1", "w1", "p1", "q2", "p2", "q3", "w3", "k3"},
         {"new: " + one, "new: The page that waited for the print server went to the printer.", "new: " + one,
          "new: The page that waited for the print server was kept."},
         0},
        {"a page that ended before its time was up says nothing", {"q1", "p1", "w1"}, {}, 0},
        {"a page never on its way is not told", {"w7", "k7"}, {}, 0},
        {"a page already on its way is not counted twice", {"q1", "w1", "q1", "w1"}, {"new: " + one}, 1},
        {"one that may still print",
         {"q1", "q2", "w1", "m1", "p2"},
         {"new: " + two, "again: " + one,
          "new: Of the 2 pages that waited for the print server, 1 went to the printer and 1 was kept and may "
          "still print."},
         0},
        {"one that may still print, known printed before the rest have ended, is told printed",
         {"q1", "q2", "w1", "m1", "P1", "k2"},
         {"new: " + two, "again: " + one,
          "new: Of the 2 pages that waited for the print server, 1 went to the printer and 1 was kept."},
         0},
        {"one that may still print, known not printed before the rest have ended, is told kept",
         {"q1", "q2", "w1", "m1", "K1", "k2"},
         {"new: " + two, "again: " + one, "new: The 2 pages that waited for the print server were kept."},
         0},
        {"known once how they ended was said: that stands, and no later wait counts it",
         {"q1", "w1", "m1", "q2", "w2", "P1", "p2"},
         {"new: " + one, "new: The page that waited for the print server was kept, and may still print.",
          "new: " + one, "new: The page that waited for the print server went to the printer."},
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WaitingPagesCount pages;
        std::vector<std::string> told;
        wxString last;
        for (const std::string& step : row.steps) {
            const WaitingPagesCount::Id page = std::stoul(step.substr(1));
            PagesTold said;
            if (step[0] == 'q')
                said = pages.Queued(page);
            else if (step[0] == 'w')
                said = pages.LeftWaiting(page);
            else if (step[0] == 'P' || step[0] == 'K')
                pages.EndKnown(page, step[0] == 'P' ? PageEnd::Printed : PageEnd::Kept);
            else
                said = pages.Ended(page, step[0] == 'p'   ? PageEnd::Printed
                                         : step[0] == 'k' ? PageEnd::Kept
                                         : step[0] == 'l' ? PageEnd::Lost
                                         : step[0] == 'm' ? PageEnd::MayHavePrinted
                                                          : PageEnd::Withdrawn);
            if (said.said.empty() && !said.replaces.empty())
                told.push_back("down");
            else if (!said.said.empty())
                told.push_back((said.anew ? "new: " : "again: ") + said.said.ToStdString());
            // What is said of a wait takes the place of what was said of it
            // last; once it has ended, nothing is in its place.
            if (!said.said.empty() || !said.replaces.empty()) {
                EXPECT_EQ(said.replaces, last) << step;
                last = said.said.Contains("waited") ? wxString() : said.said;
            }
        }
        EXPECT_EQ(told, row.told);
        EXPECT_EQ(pages.Waiting(), row.stillWaiting);
    }
}

// What a read of the printer's paper found is said after what became of the
// pages laid out before it on the paper there was (they are kept): held
// while one is still on its way, and said once the last has ended.
TEST(WaitingPagesCountTest, ThePaperFoundIsSaidAfterThePagesLaidOutUnreadBeforeIt)
{
    const wxString found = "The print server answered: pages are laid out on the printer's 4x6 paper.";
    WaitingPagesCount pages;
    EXPECT_EQ(pages.PaperFound(found), found);
    pages.Queued(1);
    pages.Queued(2);
    pages.Queued(3);
    pages.LaidOutUnread(1);
    pages.LaidOutUnread(2);
    EXPECT_EQ(pages.PaperFound(found), "");
    pages.Ended(3, PageEnd::Printed);
    EXPECT_TRUE(pages.TakePaperFound().empty());
    pages.Ended(1, PageEnd::Kept);
    EXPECT_TRUE(pages.TakePaperFound().empty());
    pages.Ended(2, PageEnd::Lost);
    EXPECT_EQ(pages.TakePaperFound(), (std::vector<wxString>{found}));
    EXPECT_TRUE(pages.TakePaperFound().empty());
    EXPECT_EQ(pages.PaperFound(found), found);
}

// A page that may still print is asked for a moment after its end was said,
// then less and less often, one question at a time, until the record tells
// how it ended, said once, or until its cap has passed, when it leaves
// without a word.
TEST(PagesLeftToServerTest, APageIsAskedForUntilItsEndIsKnownOrItsCapHasPassed)
{
    using Clock = PagesLeftToServer::Clock;
    using std::chrono::milliseconds;
    const Clock::time_point start = Clock::now();
    const auto at = [start](int ms) { return start + milliseconds(ms); };
    PagesLeftToServer pages;
    PagesLeftToServer::Page page;
    page.keptAs = "/rescue/20261213_120001.jpg";
    page.waiting = 7;
    pages.Follow(page, start, 60000);
    EXPECT_EQ(pages.Following(), 0) << "a page without a job";

    page.job = {"Desk", 42, 70000};
    pages.Follow(page, start, 60000);
    ASSERT_EQ(pages.Following(), 1);
    EXPECT_TRUE(pages.Due(at(999)).empty());
    const auto first = pages.Due(at(1000));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].second.printer, "Desk");
    EXPECT_EQ(first[0].second.id, 42);
    EXPECT_EQ(first[0].second.documentBytes, 70000u);
    EXPECT_TRUE(pages.Due(at(5000)).empty()) << "asked again while a question is under way";
    // Not told, or held: asked again, each time twice as late, up to 8 s.
    EXPECT_EQ(pages.Answered(first[0].first, JobRecordSays::Nothing, at(1200)).said, "");
    EXPECT_TRUE(pages.Due(at(3199)).empty());
    const auto second = pages.Due(at(3200));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(pages.Answered(second[0].first, JobRecordSays::MayStillPrint, at(3300)).said, "");
    EXPECT_TRUE(pages.Due(at(7299)).empty());
    const auto third = pages.Due(at(7300));
    ASSERT_EQ(third.size(), 1u);
    const PagesLeftToServer::Told printed = pages.Answered(third[0].first, JobRecordSays::Printed, at(7400));
    EXPECT_EQ(printed.said, "The page kept as /rescue/20261213_120001.jpg was printed after all.");
    EXPECT_EQ(printed.end, PageEnd::Printed);
    EXPECT_EQ(printed.waiting, 7u);
    EXPECT_EQ(pages.Following(), 0);
    EXPECT_EQ(pages.Answered(third[0].first, JobRecordSays::Printed, at(7500)).said, "") << "said twice";

    // Held until its cap: asked within it, then left as it was said.
    pages.Follow(page, start, 20000);
    std::vector<int> asked;
    for (int ms = 0; ms <= 30000; ms += 100) {
        for (const auto& due : pages.Due(at(ms))) {
            asked.push_back(ms);
            EXPECT_EQ(pages.Answered(due.first, JobRecordSays::MayStillPrint, at(ms)).said, "");
        }
    }
    EXPECT_EQ(asked, (std::vector<int>{1000, 3000, 7000, 15000}));
    EXPECT_EQ(pages.Following(), 0);

    // A question under way at the cap is heard out; one that ended it
    // without printing says so, the page kept.
    page.copy = true;
    page.keptAs = "/booth/prints/20261213_120001.jpg";
    pages.Follow(page, start, 1500);
    const auto late = pages.Due(at(1000));
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(pages.Due(at(2000)).size(), 0u);
    ASSERT_EQ(pages.Following(), 1);
    const PagesLeftToServer::Told cancelled = pages.Answered(late[0].first, JobRecordSays::Cancelled, at(2500));
    EXPECT_EQ(cancelled.said,
              "The page whose copy is kept as /booth/prints/20261213_120001.jpg was not printed: its job was "
              "cancelled.");
    EXPECT_EQ(cancelled.end, PageEnd::Kept);
    EXPECT_EQ(pages.Following(), 0);
}

// How the end of a page that may still print is said, the page named as its
// first line named it.
TEST(PagesLeftToServerTest, ItsEndIsSaidByWhereThePageIsKept)
{
    struct Row {
        bool copy;
        JobRecordSays says;
        const char* said;
    };
    const Row rows[] = {
        {false, JobRecordSays::Printed, "The page kept as /r/p.jpg was printed after all."},
        {true, JobRecordSays::Printed, "The page whose copy is kept as /r/p.jpg was printed after all."},
        {false, JobRecordSays::Cancelled, "The page kept as /r/p.jpg was not printed: its job was cancelled."},
        {false, JobRecordSays::Aborted, "The page kept as /r/p.jpg was not printed: the print server aborted its job."},
        {true, JobRecordSays::Part,
         "The page whose copy is kept as /r/p.jpg was not printed: the print server had only part of it."},
        {false, JobRecordSays::MayStillPrint, ""},
        {false, JobRecordSays::Nothing, ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PageLeftToServerEndedText("/r/p.jpg", row.copy, row.says), row.said)
            << static_cast<int>(row.says) << (row.copy ? ", its copy" : "");
}

TEST(WaitingPagesCountTest, HowThePagesEndedIsSaidInWholeSentences)
{
    struct Row {
        int printed;
        int kept;
        int lost;
        int mayHavePrinted;
        const char* said;
    };
    const Row rows[] = {
        {1, 0, 0, 0, "The page that waited for the print server went to the printer."},
        {0, 1, 0, 0, "The page that waited for the print server was kept."},
        {0, 0, 1, 0, "The page that waited for the print server was lost."},
        {0, 0, 0, 1, "The page that waited for the print server was kept, and may still print."},
        {4, 0, 0, 0, "The 4 pages that waited for the print server went to the printer."},
        {0, 4, 0, 0, "The 4 pages that waited for the print server were kept."},
        {0, 0, 3, 0, "The 3 pages that waited for the print server were lost."},
        {0, 0, 0, 2, "The 2 pages that waited for the print server were kept, and may still print."},
        {1, 1, 0, 0, "Of the 2 pages that waited for the print server, 1 went to the printer and 1 was kept."},
        {1, 3, 0, 0, "Of the 4 pages that waited for the print server, 1 went to the printer and 3 were kept."},
        {2, 0, 1, 0, "Of the 3 pages that waited for the print server, 2 went to the printer and 1 was lost."},
        {0, 2, 2, 0, "Of the 4 pages that waited for the print server, 2 were kept and 2 were lost."},
        {3, 1, 2, 0, "Of the 6 pages that waited for the print server, 3 went to the printer, 1 was kept and 2 were "
                     "lost."},
        {1, 1, 1, 2, "Of the 5 pages that waited for the print server, 1 went to the printer, 1 was kept, 2 were "
                     "kept and may still print and 1 was lost."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PagesWaitedText(row.printed, row.kept, row.lost, row.mayHavePrinted), row.said)
            << row.printed << " printed, " << row.kept << " kept, " << row.lost << " lost, " << row.mayHavePrinted
            << " may have printed";
    EXPECT_EQ(PagesWaitingText(1), "1 page waits for the print server: the booth goes on meanwhile.");
    EXPECT_EQ(PagesWaitingText(5), "5 pages wait for the print server: the booth goes on meanwhile.");
}

}  // namespace
