/*
 * Sets the glibc allocator's thresholds and arena count, and trims its free pages on demand.
 */
#include "imaging/memory_policy.h"

#include <malloc.h>

void ReturnLargeBuffersToTheSystem()
{
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingBytes));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreeBytes));
    mallopt(M_ARENA_MAX, 1);
}

void GiveBackFreeMemory()
{
    malloc_trim(0);
}
