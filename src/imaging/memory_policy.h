// How the process asks the system for large buffers.
#pragma once

#include <cstddef>

// Buffers of at least this many bytes get a mapping of their own.
constexpr std::size_t kOwnMappingBytes = std::size_t(1) << 20;

// Makes every allocation of kOwnMappingBytes or more a mapping of its own,
// given back to the system when it is freed. A shot's file bytes and the
// pictures made from them come and go with every shot, from several threads;
// left to the allocator's own rules they would stay in its pools, spread
// over its per-thread arenas, and a long session would keep growing. Call
// once at start-up, before threads start.
void ReturnLargeBuffersToTheSystem();
