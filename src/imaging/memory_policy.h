// How the process asks the system for large buffers.
#pragma once

#include <cstddef>

// Buffers of at least this many bytes get a mapping of their own: the most
// the allocator takes. Everything that recurs per live-view frame, per pane
// or screen picture, per print page and per shot is smaller (a 1024 x 680
// frame is 2 MB, a camera picture decoded at half size 18 MB, a shot's file
// 24 MB) and is reused from the allocator's pools instead of being mapped,
// faulted in and zeroed again every time; a 72 MB full-size picture is above,
// and its owner keeps it from picture to picture.
constexpr std::size_t kOwnMappingBytes = std::size_t(32) << 20;

// Free memory the allocator keeps at the top of its heaps before it gives it
// back: a freed frame's pages are still mapped when the next frame needs
// them, so they are not faulted in and zeroed again.
constexpr std::size_t kKeptFreeBytes = std::size_t(64) << 20;

// The process's allocation policy: every allocation of kOwnMappingBytes or
// more is a mapping of its own, given back to the system when it is freed;
// smaller ones are reused from the allocator's pools, which keep up to
// kKeptFreeBytes free. All threads share one pool: a pool of its own per
// thread never gives back the free memory at its top (the allocator trims
// only the shared pool's), so the decoding threads of every print page and
// every shot's transfer left tens of megabytes each resident for good. A fixed threshold also stops the allocator from
// raising it by itself after a large buffer is freed, which would send
// full-size pictures to its pools, spread over its per-thread arenas, where
// a long session would keep growing. The program and every benchmark call
// this once at the start of main, before threads start.
void ReturnLargeBuffersToTheSystem();

// Gives every whole page of free memory in the allocator's pools back to the
// system (all threads' pools, not only the top of each). For the moments when
// large work has ended and the process will idle: after a print page.
void GiveBackFreeMemory();
