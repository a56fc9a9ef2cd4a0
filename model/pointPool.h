#pragma once
// Storage for chain points and spline shape factors. A large figure holds
// millions of them, and the general allocator costs more per point than
// reading it does; the pools hand out fixed-size blocks from large slabs
// instead. Sanitizer builds use the
// general allocator so that misuse of a point stays visible.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define TRAZEL_POINT_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define TRAZEL_POINT_POOL 0
#endif
#endif
#ifndef TRAZEL_POINT_POOL
#define TRAZEL_POINT_POOL 1
#endif

namespace pointpool {

// A block of `size` bytes; sizes other than those of FigPoint and
// FigShapeFactor come from the general allocator.
void *allocate(std::size_t size);
void release(void *block, std::size_t size);

} // namespace pointpool
