#include "imaging/memory_policy.h"

#include <malloc.h>

void ReturnLargeBuffersToTheSystem()
{
    // A fixed threshold also stops the allocator from raising it after the
    // first large buffer is freed, which would send later ones to its pools.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnMappingBytes));
}
