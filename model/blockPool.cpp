#include "model/blockPool.h"

#include <QtGlobal>

#include <cstdint>
#include <new>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace blockpool {

#if TRAZEL_BLOCK_POOL

namespace {

// Block sizes are multiples of this, which also aligns every block.
constexpr std::size_t GRANULE = 16;
constexpr std::size_t CLASS_COUNT = MAX_POOLED_SIZE / GRANULE;

// The first slab of a size is small, so that a small drawing keeps little;
// the others are as large as a huge page and aligned to one.
constexpr std::size_t FIRST_SLAB_BYTES = std::size_t(64) << 10;
constexpr std::size_t HUGE_SLAB_BYTES = std::size_t(2) << 20;

struct FreeBlock {
  FreeBlock *next; // borrows: the next free block of some slab
};

struct Slab {
  char *memory = nullptr; // owns, released by releaseSlab
  std::size_t bytes = 0;
  bool mapped = false; // from mmap rather than the general allocator
};

// Records belong to the GUI thread, like everything else of a drawing (its
// lists, its globals), so the pools take no lock: even an uncontended one
// costs more than the rest of a block's way through a pool, millions of
// times for a large figure. Debug builds check that every call comes from
// the thread that made the first.
void checkThread() {
#ifndef NDEBUG
  static const std::thread::id owner = std::this_thread::get_id();
  if (std::this_thread::get_id() != owner)
    qFatal("Drawing records are made and freed on the GUI thread only");
#endif
}

// A slab from the general allocator.
Slab plainSlab(std::size_t bytes) {
  return {static_cast<char *>(::operator new(bytes)), bytes, false};
}

#ifdef __linux__
// Huge slabs given back wait here for the next figure, up to RESERVE_SLABS
// of them (128 MB, the records of some 200,000 objects): a figure read after
// another then reuses their pages instead of having fresh ones faulted in
// and zeroed, which costs about as much as reading. They are marked free for
// the system, which takes their memory whenever it runs short (a slab then
// comes back zeroed, all the same to the pool).
constexpr std::size_t RESERVE_SLABS = 64;

class SlabReserve {
public:
  char *take() {
    if (slabs_.empty())
      return nullptr;
    char *slab = slabs_.back();
    slabs_.pop_back();
    return slab;
  }
  // False when the reserve is full.
  bool keep(char *slab) {
    if (slabs_.size() >= RESERVE_SLABS)
      return false;
    madvise(slab, HUGE_SLAB_BYTES, MADV_FREE);
    slabs_.push_back(slab);
    return true;
  }

private:
  std::vector<char *> slabs_; // owns: mapped slabs of HUGE_SLAB_BYTES
};

// Never destroyed, like the pools.
SlabReserve &slabReserve() {
  static SlabReserve *reserve = new SlabReserve;
  return *reserve;
}
#endif

// A slab of HUGE_SLAB_BYTES. Where the system allows it, the slab is mapped
// directly and marked for transparent huge pages: a large figure fills tens
// of megabytes of slabs, and a page fault for every 4 KB of them costs a new
// process as much time as reading the figure does.
Slab hugeSlab() {
#ifdef __linux__
  if (char *kept = slabReserve().take())
    return {kept, HUGE_SLAB_BYTES, true};
  // Twice the size, so that an aligned slab lies inside; the rest goes back.
  const std::size_t bytes = HUGE_SLAB_BYTES;
  void *raw = mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw != MAP_FAILED) {
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + bytes - 1) & ~std::uintptr_t(bytes - 1);
    const std::uintptr_t end = aligned + bytes;
    if (aligned > start)
      munmap(raw, aligned - start);
    if (start + 2 * bytes > end)
      munmap(reinterpret_cast<void *>(end), start + 2 * bytes - end);
    madvise(reinterpret_cast<void *>(aligned), bytes, MADV_HUGEPAGE);
    return {reinterpret_cast<char *>(aligned), bytes, true};
  }
#endif
  return plainSlab(HUGE_SLAB_BYTES);
}

void releaseSlab(const Slab &slab) {
#ifdef __linux__
  if (slab.mapped) {
    if (!slabReserve().keep(slab.memory))
      munmap(slab.memory, slab.bytes);
    return;
  }
#endif
  ::operator delete(slab.memory);
}

// Blocks of one size. They come first from the free list, then from the
// unused end of the newest slab. When the last block is returned every slab
// but the first goes back (to the reserve or the system), so a closed figure
// does not keep its memory.
class Pool {
public:
  explicit Pool(std::size_t block) : block_(block) {}

  void *allocate() {
    void *b;
    if (freeList_) {
      b = freeList_;
      freeList_ = freeList_->next;
    } else {
      if (unusedEnd_ - unused_ < static_cast<std::ptrdiff_t>(block_)) {
        const Slab slab = slabs_.empty() ? plainSlab(FIRST_SLAB_BYTES) : hugeSlab();
        slabs_.push_back(slab);
        unused_ = slab.memory;
        unusedEnd_ = slab.memory + slab.bytes;
      }
      b = unused_;
      unused_ += block_;
    }
    ++live_;
    return b;
  }

  void release(void *b) {
    if (--live_ == 0) {
      for (std::size_t i = 1; i < slabs_.size(); ++i)
        releaseSlab(slabs_[i]);
      slabs_.resize(1);
      freeList_ = nullptr;
      unused_ = slabs_[0].memory;
      unusedEnd_ = slabs_[0].memory + slabs_[0].bytes;
      return;
    }
    auto *f = static_cast<FreeBlock *>(b);
    f->next = freeList_;
    freeList_ = f;
  }

private:
  const std::size_t block_;
  std::vector<Slab> slabs_;       // owns the slabs
  FreeBlock *freeList_ = nullptr; // borrows: blocks inside the slabs
  char *unused_ = nullptr;        // borrows: start of the newest slab's unused end
  char *unusedEnd_ = nullptr;     // borrows
  std::size_t live_ = 0;
};

static_assert(GRANULE >= sizeof(FreeBlock), "a free block holds its link");
static_assert(GRANULE % alignof(std::max_align_t) == 0, "blocks are aligned for any record");

// The pools of the size classes, made at first use and never destroyed:
// records may outlive every other static. The table starts as a constant
// null, so finding it takes no guarded initialisation: this runs for every
// record, and only the GUI thread gets here.
Pool **&poolTable() {
  static Pool **table = nullptr; // owns the pools, for good
  return table;
}

inline Pool &poolFor(std::size_t size) {
  Pool **&table = poolTable();
  if (!table) {
    table = new Pool *[CLASS_COUNT];
    for (std::size_t i = 0; i < CLASS_COUNT; ++i)
      table[i] = new Pool((i + 1) * GRANULE);
  }
  return *table[(size + GRANULE - 1) / GRANULE - 1];
}

} // namespace

void *allocate(std::size_t size) {
  if (size == 0 || size > MAX_POOLED_SIZE)
    return ::operator new(size);
  checkThread();
  return poolFor(size).allocate();
}

void release(void *block, std::size_t size) {
  if (!block)
    return;
  if (size == 0 || size > MAX_POOLED_SIZE) {
    ::operator delete(block);
    return;
  }
  checkThread();
  poolFor(size).release(block);
}

#else

void *allocate(std::size_t size) {
  return ::operator new(size);
}

void release(void *block, std::size_t) {
  ::operator delete(block);
}

#endif

} // namespace blockpool
