// How the process asks the system for large buffers.
#pragma once

#include <cstddef>

// Buffers of at least this many bytes get a mapping of their own. Everything
// that recurs per live-view frame, per pane picture or per print page is
// smaller (a 1024 x 680 frame is 2 MB, a fitted camera picture 4.5 MB, a
// 4 x 6 inch page 6.5 MB) and is reused from the allocator's pools; a shot's
// 24 MB of file bytes and a 72 MB full-size picture are above, and their
// owners keep them from shot to shot.
constexpr std::size_t kOwnMappingBytes = std::size_t(16) << 20;

// Free memory the allocator keeps at the top of its heaps before it gives it
// back: a freed frame's pages are still mapped when the next frame needs
// them, so they are not faulted in and zeroed again.
constexpr std::size_t kKeptFreeBytes = std::size_t(64) << 20;

// The process's allocation policy: every allocation of kOwnMappingBytes or
// more is a mapping of its own, given back to the system when it is freed;
// smaller ones are reused. A fixed threshold also stops the allocator from
// raising it after the first large buffer is freed, which would send the
// shot-sized ones to its pools, spread over its per-thread arenas, and a long
// session would keep growing. The program and every benchmark call this once
// at the start of main, before threads start.
void ReturnLargeBuffersToTheSystem();
