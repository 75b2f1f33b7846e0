// Download buffers come back when the last holder of a shot's bytes lets go.
#include "camera/download_buffers.h"

#include <gtest/gtest.h>

namespace {

TEST(DownloadBuffers, OneSpareComesBackAndIsReused)
{
    auto buffers = std::make_shared<DownloadBuffers>();
    DownloadBuffers::Bytes first = buffers->Take(1000);
    ASSERT_EQ(first.size(), 1000u);
    first[0] = 7;
    const unsigned char* storage = first.data();
    std::shared_ptr<const DownloadBuffers::Bytes> shown = buffers->Share(std::move(first));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->data(), storage) << "shared without a copy";
    EXPECT_FALSE(buffers->HasSpare());
    std::shared_ptr<const DownloadBuffers::Bytes> copy = shown;
    shown.reset();
    EXPECT_FALSE(buffers->HasSpare()) << "still held";
    copy.reset();
    EXPECT_TRUE(buffers->HasSpare());

    // A picture a little larger fits the kept buffer.
    DownloadBuffers::Bytes second = buffers->Take(1100);
    EXPECT_EQ(second.size(), 1100u);
    EXPECT_EQ(second.data(), storage);
    EXPECT_FALSE(buffers->HasSpare());

    // Two let go at once: only one is kept.
    auto a = buffers->Share(std::move(second));
    auto b = buffers->Share(buffers->Take(500));
    a.reset();
    b.reset();
    EXPECT_TRUE(buffers->HasSpare());
    EXPECT_EQ(buffers->Take(10).size(), 10u);
    EXPECT_FALSE(buffers->HasSpare());
}

TEST(DownloadBuffers, BytesOutliveTheirOwner)
{
    auto buffers = std::make_shared<DownloadBuffers>();
    std::shared_ptr<const DownloadBuffers::Bytes> shown = buffers->Share(buffers->Take(64));
    buffers.reset();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size(), 64u);
    shown.reset();
    EXPECT_EQ(DownloadBuffers().Share(DownloadBuffers::Bytes()), nullptr);
}

}  // namespace
