#include "model/pointPool.h"

#include "model/FigObjects.h"

#include <mutex>
#include <new>
#include <vector>

namespace pointpool {

#if TRAZEL_POINT_POOL

namespace {

constexpr std::size_t BLOCKS_PER_SLAB = 4096;

struct FreeBlock {
  FreeBlock *next; // borrows: the next free block of some slab
};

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
      if (unused_ == unusedEnd_) {
        char *slab = static_cast<char *>(::operator new(block_ *BLOCKS_PER_SLAB));
        slabs_.push_back(slab);
        unused_ = slab;
        unusedEnd_ = slab + block_ * BLOCKS_PER_SLAB;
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
        ::operator delete(slabs_[i]);
      slabs_.resize(1);
      freeList_ = nullptr;
      unused_ = slabs_[0];
      unusedEnd_ = slabs_[0] + block_ * BLOCKS_PER_SLAB;
      return;
    }
    auto *f = static_cast<FreeBlock *>(b);
    f->next = freeList_;
    freeList_ = f;
  }

private:
  const std::size_t block_;
  std::mutex lock_;
  std::vector<char *> slabs_;     // owns the slabs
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
