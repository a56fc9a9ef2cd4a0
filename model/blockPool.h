#pragma once
// Storage for the many small records of a drawing: drawing objects, chain
// points, shape factors, arrows and links. A large figure holds millions of
// them; the general allocator costs more per record than reading it does,
// and every fresh 4 KB page it touches costs a page fault. The pool hands
// out blocks of a few fixed sizes from slabs, the large ones backed by huge
// pages where the system offers them. Sanitizer builds use the general
// allocator so that misuse of a record stays visible.

#include "model/sanitized.h"

#include <cstddef>

#define TRAZEL_BLOCK_POOL (!TRAZEL_SANITIZED)

namespace blockpool {

// Blocks up to this size come from the pool, larger ones from the general
// allocator.
constexpr std::size_t MAX_POOLED_SIZE = 512;

// A block of `size` bytes, aligned for any of the records. GUI thread only,
// like every record of a drawing (debug builds stop on any other thread).
void *allocate(std::size_t size);
// Gives back a block from allocate with the same size; GUI thread only.
void release(void *block, std::size_t size);

} // namespace blockpool
