// The size text, the piece plan, the summary and the movie's name beside its
// thumbnail.
#include "camera/movie_download.h"
#include "camera/video_file_info.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SizeToStringTest, KilobytesBelowTenMegabytesThenMegabytes)
{
    struct Row {
        int64_t bytes;
        const char* text;
    };
    const Row rows[] = {
        {0, "0KB"},
        {512, "0KB"},  // an exact half rounds down
        {513, "1KB"},
        {1536, "1KB"},
        {1537, "2KB"},
        {1048576, "1024KB"},
        {10485247, "10239KB"},
        {10485248, "10239KB"},  // the largest count shown in kilobytes
        {10485249, "10.0MB"},
        {10485760, "10.0MB"},
        {15728640, "15.0MB"},
        {104857088, "100.0MB"},  // still the one-decimal form
        {104857600, "100MB"},
        {3221225472LL, "3072MB"},
        {6442450944LL, "6144MB"},  // beyond 4 GB the size is kept whole
    };
    for (const Row& row : rows)
        EXPECT_EQ(SizeToString(row.bytes), wxString(row.text)) << row.bytes << " bytes";
}

TEST(MoviePieceSizesTest, WholePiecesThenTheRest)
{
    const uint32_t MB = kMoviePieceSize;
    struct Row {
        uint32_t size;
        std::vector<uint32_t> pieces;
    };
    const Row rows[] = {
        {0, {}},
        {1, {1}},
        {MB - 1, {MB - 1}},
        {MB, {MB}},
        {MB + 1, {MB, 1}},
        {2 * MB, {MB, MB}},
        {3 * MB + 5, {MB, MB, MB, 5}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MoviePieceSizes(row.size), row.pieces) << row.size << " bytes";

    // The largest size the card reports: 4095 whole pieces and one short one.
    const std::vector<uint32_t> largest = MoviePieceSizes(0xFFFFFFFFu);
    ASSERT_EQ(largest.size(), 4096u);
    EXPECT_EQ(largest.front(), MB);
    EXPECT_EQ(largest.back(), MB - 1);
}

TEST(MovieDownloadSummaryTest, ClausesOnlyForCountsAboveZero)
{
    struct Row {
        size_t movies;
        int downloaded, already, notFound;
        const char* text;
    };
    const Row rows[] = {
        {3, 1, 0, 0, "3 movies, 1 downloaded"},
        {2, 0, 0, 0, "2 movies, 0 downloaded"},
        {5, 2, 1, 1, "5 movies, 2 downloaded, 1 already downloaded, 1 not found on memory card"},
        {4, 1, 3, 0, "4 movies, 1 downloaded, 3 already downloaded"},
        {2, 0, 0, 2, "2 movies, 0 downloaded, 2 not found on memory card"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MovieDownloadSummary(row.movies, row.downloaded, row.already, row.notFound), wxString(row.text))
            << row.text;
}

TEST(MovieDownloadedStatusTest, PathAndSize)
{
    EXPECT_EQ(MovieDownloadedStatus("/home/u/My Movies/0001.MOV", 3145728),
              "Movie downloaded: /home/u/My Movies/0001.MOV (3072KB)");
}

// The movie is stored beside its thumbnail under the same name with "MOV",
// whatever the case of the thumbnail's extension.
TEST(MoviePathTest, ThumbnailNameWithMov)
{
    struct Row {
        const char* thumbnail;
        const char* movie;
    };
    const Row rows[] = {
        {"/d/0001.THM", "/d/0001.MOV"},
        {"/d/mvi_0042.thm", "/d/mvi_0042.MOV"},
        {"/d/a b/Shot.Thm", "/d/a b/Shot.MOV"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(MoviePath(row.thumbnail), wxString(row.movie)) << row.thumbnail;
}

}  // namespace
