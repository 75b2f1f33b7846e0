// The allocation policy gives back what a finished piece of work freed, also
// when another thread allocated it: a print page is decoded on threads that
// end, and the booth must idle between sessions at the size it started with.
#include "imaging/memory_policy.h"

#include "common/sanitizers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

[[maybe_unused]] double ResidentMB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

TEST(MemoryPolicy, WhatAnEndedThreadFreedGoesBackToTheSystem)
{
#if defined(CALVEXA_ADDRESS_SANITIZER) || defined(CALVEXA_THREAD_SANITIZER)
    GTEST_SKIP() << "the sanitizer's allocator replaces the system's";
#else
    ReturnLargeBuffersToTheSystem();
    // Buffers below the own-mapping size, as a page's photos and the page
    // itself are: they come from the allocator's pools.
    constexpr std::size_t kBytes = std::size_t(8) << 20;
    static_assert(kBytes < kOwnMappingBytes, "a pooled buffer");
    const double before = ResidentMB();
    double held = 0;
    std::thread worker([&held] {
        char* buffers[3];
        for (char*& b : buffers) {
            b = static_cast<char*>(std::malloc(kBytes));
            ASSERT_NE(b, nullptr);
            std::memset(b, 1, kBytes);
        }
        held = ResidentMB();
        for (char* b : buffers)
            std::free(b);
    });
    worker.join();
    ASSERT_GT(held, before + 20) << "the buffers were resident";
    GiveBackFreeMemory();
    EXPECT_LT(ResidentMB(), before + 4) << "held " << held << " MB, started at " << before << " MB";
#endif
}

} // namespace
