#include "model/pointPool.h"

#include "model/FigObjects.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace pointpool {

#if TRAZEL_POINT_POOL

namespace {

// Slabs are as large as a huge page and aligned to one.
constexpr std::size_t SLAB_BYTES = std::size_t(2) << 20;

struct FreeBlock {
  FreeBlock *next; // borrows: the next free block of some slab
};

struct Slab {
  char *memory = nullptr; // owns, released by releaseSlab
  bool mapped = false;    // from mmap rather than the general allocator
};

// A new slab. Where the system allows it, the slab is mapped directly and
// marked for transparent huge pages: a large figure fills tens of megabytes
// of slabs, and a page fault for every 4 KB of them costs a new process as
// much time as reading the points does.
Slab newSlab() {
#ifdef __linux__
  // Twice the size, so that an aligned slab lies inside; the rest goes back.
  void *raw =
      mmap(nullptr, 2 * SLAB_BYTES, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw != MAP_FAILED) {
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + SLAB_BYTES - 1) & ~std::uintptr_t(SLAB_BYTES - 1);
    const std::uintptr_t end = aligned + SLAB_BYTES;
    if (aligned > start)
      munmap(raw, aligned - start);
    if (start + 2 * SLAB_BYTES > end)
      munmap(reinterpret_cast<void *>(end), start + 2 * SLAB_BYTES - end);
    madvise(reinterpret_cast<void *>(aligned), SLAB_BYTES, MADV_HUGEPAGE);
    return {reinterpret_cast<char *>(aligned), true};
  }
#endif
  return {static_cast<char *>(::operator new(SLAB_BYTES)), false};
}

void releaseSlab(const Slab &slab) {
#ifdef __linux__
  if (slab.mapped) {
    munmap(slab.memory, SLAB_BYTES);
    return;
  }
#endif
  ::operator delete(slab.memory);
}

// Blocks of one size. They come first from the free list, then from the
// unused end of the newest slab. When the last block is returned every slab
// but the first goes back to the system, so a closed figure does not keep
// its memory.
class Pool {
public:
  explicit Pool(std::size_t block) : block_(block) {}

  void *allocate() {
    std::lock_guard<std::mutex> guard(lock_);
    void *b;
    if (freeList_) {
      b = freeList_;
      freeList_ = freeList_->next;
    } else {
      if (unusedEnd_ - unused_ < static_cast<std::ptrdiff_t>(block_)) {
        const Slab slab = newSlab();
        slabs_.push_back(slab);
        unused_ = slab.memory;
        unusedEnd_ = slab.memory + SLAB_BYTES;
      }
      b = unused_;
      unused_ += block_;
    }
    ++live_;
    return b;
  }

  void release(void *b) {
    std::lock_guard<std::mutex> guard(lock_);
    if (--live_ == 0) {
      for (std::size_t i = 1; i < slabs_.size(); ++i)
        releaseSlab(slabs_[i]);
      slabs_.resize(1);
      freeList_ = nullptr;
      unused_ = slabs_[0].memory;
      unusedEnd_ = slabs_[0].memory + SLAB_BYTES;
      return;
    }
    auto *f = static_cast<FreeBlock *>(b);
    f->next = freeList_;
    freeList_ = f;
  }

private:
  const std::size_t block_;
  std::mutex lock_;
  std::vector<Slab> slabs_;       // owns the slabs
  FreeBlock *freeList_ = nullptr; // borrows: blocks inside the slabs
  char *unused_ = nullptr;        // borrows: start of the newest slab's unused end
  char *unusedEnd_ = nullptr;     // borrows
  std::size_t live_ = 0;
};

static_assert(sizeof(FigPoint) >= sizeof(FreeBlock), "a free block holds its link");
static_assert(sizeof(FigShapeFactor) >= sizeof(FreeBlock), "a free block holds its link");
static_assert(sizeof(FigPoint) != sizeof(FigShapeFactor), "one pool per size");

// Never destroyed: points may outlive every other static.
Pool *poolFor(std::size_t size) {
  static Pool *points = new Pool(sizeof(FigPoint));
  static Pool *factors = new Pool(sizeof(FigShapeFactor));
  if (size == sizeof(FigPoint))
    return points;
  if (size == sizeof(FigShapeFactor))
    return factors;
  return nullptr;
}

} // namespace

void *allocate(std::size_t size) {
  Pool *p = poolFor(size);
  return p ? p->allocate() : ::operator new(size);
}

void release(void *block, std::size_t size) {
  if (!block)
    return;
  if (Pool *p = poolFor(size))
    p->release(block);
  else
    ::operator delete(block);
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
