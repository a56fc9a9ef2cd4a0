#include "model/pointPool.h"

#include "model/FigObjects.h"

#include <mutex>
#include <new>
#include <vector>

namespace pointpool {

#if TRAZEL_POINT_POOL

namespace {

constexpr std::size_t BLOCK = sizeof(FigPoint);
constexpr std::size_t BLOCKS_PER_SLAB = 4096;

struct FreeBlock {
  FreeBlock *next; // borrows: the next free block of some slab
};
static_assert(BLOCK >= sizeof(FreeBlock), "a free block holds its link");

// Blocks come first from the free list, then from the unused end of the
// newest slab. When the last block is returned every slab but the first goes
// back to the system, so a closed figure does not keep its memory.
struct Pool {
  std::mutex lock;
  std::vector<char *> slabs;     // owns the slabs
  FreeBlock *freeList = nullptr; // borrows: blocks inside the slabs
  char *unused = nullptr;        // borrows: start of the newest slab's unused end
  char *unusedEnd = nullptr;     // borrows
  std::size_t live = 0;
};

Pool &pool() {
  // Never destroyed: points may outlive every other static.
  static Pool *p = new Pool;
  return *p;
}

} // namespace

void *allocate(std::size_t size) {
  if (size != BLOCK)
    return ::operator new(size);
  Pool &p = pool();
  std::lock_guard<std::mutex> guard(p.lock);
  void *block;
  if (p.freeList) {
    block = p.freeList;
    p.freeList = p.freeList->next;
  } else {
    if (p.unused == p.unusedEnd) {
      char *slab = static_cast<char *>(::operator new(BLOCK *BLOCKS_PER_SLAB));
      p.slabs.push_back(slab);
      p.unused = slab;
      p.unusedEnd = slab + BLOCK * BLOCKS_PER_SLAB;
    }
    block = p.unused;
    p.unused += BLOCK;
  }
  ++p.live;
  return block;
}

void release(void *block, std::size_t size) {
  if (!block)
    return;
  if (size != BLOCK) {
    ::operator delete(block);
    return;
  }
  Pool &p = pool();
  std::lock_guard<std::mutex> guard(p.lock);
  if (--p.live == 0) {
    for (std::size_t i = 1; i < p.slabs.size(); ++i)
      ::operator delete(p.slabs[i]);
    p.slabs.resize(1);
    p.freeList = nullptr;
    p.unused = p.slabs[0];
    p.unusedEnd = p.slabs[0] + BLOCK * BLOCKS_PER_SLAB;
    return;
  }
  auto *f = static_cast<FreeBlock *>(block);
  f->next = p.freeList;
  p.freeList = f;
}

#else

void *allocate(std::size_t size) {
  return ::operator new(size);
}

void release(void *block, std::size_t) {
  ::operator delete(block);
}

#endif

} // namespace pointpool
