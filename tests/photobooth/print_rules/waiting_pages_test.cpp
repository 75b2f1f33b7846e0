// The pages that wait for the print server past the processing screen's
// time, without a display: told once as the first is left waiting, with how
// many wait, and once more as the last of them ends, with how they ended;
// pages that end in time say nothing.
#include "photobooth/waiting_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WaitingPagesTest, PagesThatWaitAreToldOnceAndAgainWhenTheyHaveEnded)
{
    // Steps: "q<n>" page n queued, "w<n>" its processing screen's time is
    // up, "p<n>" it ended printed, "k<n>" it ended kept. What was told, in
    // order: "new: " for news for the log too (a wait's start, its end),
    // "again: " for a count brought up to date.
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
        {"pages queued behind it wait with it: their count is said again as each is left waiting",
         {"q1", "w1", "q2", "w2", "q3", "k1", "w3", "p2"},
         {"new: " + one, "again: " + two, "again: " + two},
         1},
        {"all that waited with it, those queued later too",
         {"q1", "q2", "w1", "q3", "w2", "w3", "k1", "p2", "p3"},
         {"new: " + two, "again: " + three, "again: " + three,
          "new: Of the 3 pages that waited for the print server, 2 went to the printer and 1 was kept."},
         0},
        {"all kept",
         {"q1", "q2", "w1", "k1", "w2", "k2"},
         {"new: " + two, "again: " + one, "new: The 2 pages that waited for the print server were kept."},
         0},
        {"all printed",
         {"q1", "q2", "w1", "p1", "p2"},
         {"new: " + two, "new: The 2 pages that waited for the print server went to the printer."},
         0},
        {"a second wait is new again",
         {"q1", "w1", "p1", "q2", "p2", "q3", "w3", "k3"},
         {"new: " + one, "new: The page that waited for the print server went to the printer.", "new: " + one,
          "new: The page that waited for the print server was kept."},
         0},
        {"a page that ended before its time was up says nothing", {"q1", "p1", "w1"}, {}, 0},
        {"a page never queued is not told", {"w7", "k7"}, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WaitingPages pages;
        std::vector<std::string> told;
        wxString last;
        for (const std::string& step : row.steps) {
            const WaitingPages::Id page = std::stoul(step.substr(1));
            PagesTold said;
            if (step[0] == 'q')
                pages.Queued(page);
            else if (step[0] == 'w')
                said = pages.LeftWaiting(page);
            else
                said = pages.Ended(page, step[0] == 'p');
            if (!said.said.empty())
                told.push_back((said.anew ? "new: " : "again: ") + said.said.ToStdString());
            // What is said of a wait takes the place of what was said of it
            // last; once it has ended, nothing is in its place.
            if (!said.said.empty()) {
                EXPECT_EQ(said.replaces, last) << step;
                last = said.said.Contains("waited") ? wxString() : said.said;
            }
        }
        EXPECT_EQ(told, row.told);
        EXPECT_EQ(pages.Waiting(), row.stillWaiting);
    }
}

TEST(WaitingPagesTest, HowThePagesEndedIsSaidInWholeSentences)
{
    struct Row {
        int printed;
        int kept;
        const char* said;
    };
    const Row rows[] = {
        {1, 0, "The page that waited for the print server went to the printer."},
        {0, 1, "The page that waited for the print server was kept."},
        {4, 0, "The 4 pages that waited for the print server went to the printer."},
        {0, 4, "The 4 pages that waited for the print server were kept."},
        {1, 1, "Of the 2 pages that waited for the print server, 1 went to the printer and 1 was kept."},
        {1, 3, "Of the 4 pages that waited for the print server, 1 went to the printer and 3 were kept."},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PagesWaitedText(row.printed, row.kept), row.said) << row.printed << " printed, " << row.kept << " kept";
    EXPECT_EQ(PagesWaitingText(1), "1 page waits for the print server: the booth goes on meanwhile.");
    EXPECT_EQ(PagesWaitingText(5), "5 pages wait for the print server: the booth goes on meanwhile.");
}

}  // namespace
