#include "render/topLevelGrid.h"

#include "render/redrawInternals.h"
#include "render/u_redraw.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QtAlgorithms>

#include <algorithm>
#include <utility>
#include <vector>

namespace redraw {
quint64 topLevelGridBuilds = 0;
} // namespace redraw

namespace {

// Where the top-level objects of the drawing lie, by their cheap ink boxes
// in a grid of cells, so that a partial repaint visits the objects near its
// area instead of every object of the figure: a drag repaints an area per
// pointer move, and a walk over 200,000 objects costs more than painting
// the few that show there.
//
// It holds while the view's scale and the geometry stamp stay as they were
// when it was built: every whole redraw, every repaint of an area named
// without its object and every change not noted with the objects it moved
// bump the stamp. A noted change (a recorded step that names what it moved,
// added or took out) is brought in place instead: only the top-level
// objects it concerns are placed again, and a run of objects that joined or
// left the top-level list anywhere is placed or taken out, so that a step
// costs no walk over the figure's boxes. The objects a repaint names (those
// that changed, or the clones of a preview frame standing in their place)
// are visited apart from it.
//
// A small figure's grid is built on the fourth repaint under the same stamp,
// so that the repaints of a single unnoted change cost no more than the
// walk. A large figure's is never built inside a repaint, which would hold
// the window for as long as a walk over every box takes several times over:
// its window builds it a slice at a time while idle, and the repaints walk
// every object until it is done.
class TopLevelGrid {
public:
  // The indices into the top-level list of the objects whose boxes may
  // reach the area (already widened by the overlap margins), ascending;
  // false when the grid does not hold for the drawing now.
  bool candidates(CFigContext *ctx, const QRect &area, std::vector<qsizetype> &out) {
    return candidates(ctx, QVector<QRect>{area}, out);
  }

  // The same for several areas at once: the objects near any of them.
  bool candidates(CFigContext *ctx, const QVector<QRect> &areas, std::vector<qsizetype> &out) {
    // A few top-level objects are visited as fast as a grid is looked up,
    // and building one walks every object inside them: the compound of a
    // whole figure would cost a walk over all its members at every build.
    if (ctx->drawing.objects.size() <= FEW_TOP_LEVEL)
      return false;
    if (!current(ctx)) {
      if (!sameView(ctx)) {
        remember(ctx);
        if (!inline_(ctx))
          want(ctx);
        return false;
      }
      built_ = false;
      if (!inline_(ctx)) {
        want(ctx);
        return false;
      }
      // Noted changes between the repaints still count them.
      if (++unchangedRepaints_ < BUILD_AFTER)
        return false;
      Builder whole(ctx);
      whole.run(ctx, -1);
      install(whole);
    }
    out.clear();
    for (Slot s : g_.always)
      out.push_back(g_.slotIndex[s]);
    // Many small areas (the arrived previews of a dense view) share their
    // cells: each cell is read once.
    std::vector<size_t> cells;
    for (int level = 0; level < g_.levels; ++level) {
      const int n = g_.sides[level];
      cells.clear();
      for (const QRect &area : areas) {
        if (!g_.bounds.isValid() || !area.intersects(g_.bounds))
          continue;
        const QRect r = area.intersected(g_.bounds);
        const int cx1 = g_.cellX(r.left(), n), cx2 = g_.cellX(r.right(), n);
        const int cy1 = g_.cellY(r.top(), n), cy2 = g_.cellY(r.bottom(), n);
        for (int cy = cy1; cy <= cy2; ++cy)
          for (int cx = cx1; cx <= cx2; ++cx)
            cells.push_back(size_t(cy) * n + size_t(cx));
      }
      if (areas.size() > 1) {
        std::sort(cells.begin(), cells.end());
        cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
      }
      for (size_t cell : cells)
        for (Slot s : g_.cells[level][cell])
          out.push_back(g_.slotIndex[s]);
    }
    ascendingOnce(out, ctx->drawing.objects.size());
    return true;
  }

  // Sorts the indices into [0, count) and drops repeats. Near an object of
  // a figure of millions the cells hold tens of thousands: marked in a
  // bitmap of the list and read back in order, they cost a pass over
  // count / 64 words instead of a sort, which is chosen only for fewer
  // than the words of such a bitmap.
  static void ascendingOnce(std::vector<qsizetype> &indices, qsizetype count) {
    const bool few = indices.size() * 8 < size_t(count) / 64;
    if (few || !std::all_of(indices.cbegin(), indices.cend(),
                            [count](qsizetype i) { return i >= 0 && i < count; })) {
      std::sort(indices.begin(), indices.end());
      indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
      return;
    }
    std::vector<quint64> bits(size_t(count + 63) / 64, 0);
    for (qsizetype i : indices)
      bits[size_t(i) / 64] |= quint64(1) << (size_t(i) % 64);
    indices.clear();
    for (size_t w = 0; w < bits.size(); ++w)
      for (quint64 word = bits[w]; word != 0; word &= word - 1)
        indices.push_back(qsizetype(w * 64 + size_t(qCountTrailingZeroBits(word))));
  }

  // The index of the top-level object that carries the id or holds an object
  // carrying it, as the grid last placed it; -1 for none.
  qsizetype holderOf(long id) const {
    if (id == -1)
      return -1;
    const auto it = g_.holders.constFind(id);
    return it == g_.holders.cend() ? -1 : g_.slotIndex[it.value()];
  }

  // Whether obj left the top-level list when the grid last caught up with
  // the drawing, and has not come back.
  bool leftTheList(const FigObject *obj) const { return g_.left.contains(obj); }

  // Whether ctx's grid waits to be built a slice at a time.
  bool wanted(CFigContext *ctx) {
    if (wanted_ != ctx)
      return false;
    if (current(ctx) || inline_(ctx)) {
      wanted_ = nullptr;
      building_.reset();
      return false;
    }
    return true;
  }

  // Asks for ctx's grid to be built a slice at a time when it will not hold.
  void wantAfterWholePaint(CFigContext *ctx) {
    if (!inline_(ctx))
      want(ctx);
  }

  // Builds ctx's grid for up to budgetNs; true while work remains.
  bool buildSlice(CFigContext *ctx, qint64 budgetNs) {
    if (!wanted(ctx))
      return false;
    // Any change since the build began may have moved what it placed
    // already: it begins again.
    if (building_ && !(building_->key == keyOf(ctx)))
      building_.reset();
    if (!building_)
      building_ = std::make_unique<Builder>(ctx);
    if (!building_->run(ctx, budgetNs))
      return true;
    install(*building_);
    building_.reset();
    wanted_ = nullptr;
    return false;
  }

private:
  using Slot = quint32;
  // Grids of cells, each with half as many cells per side as the one
  // before: an object goes to the finest on which it spans few cells, so
  // that an area finds the objects near it and few more however large they
  // are (long texts not measured yet reach far). The finest has a few
  // objects per cell on average; the last, of a few cells, holds every
  // object with a box.
  static constexpr int LEVELS = 8;
  static constexpr int FINEST_SIDE = 512, COARSEST_SIDE = 4;
  static constexpr qsizetype OBJECTS_PER_CELL = 4;
  // An object over more cells of a grid than this goes to a coarser one.
  static constexpr qsizetype SPREAD = 4;
  // Repaints under one key walk the figure before the grid is built: a step
  // repaints the area it changed once or twice, a drag many times.
  static constexpr int BUILD_AFTER = 3;
  // Up to this many top-level objects the grid is built inside a repaint:
  // it costs a few milliseconds.
  static constexpr qsizetype INLINE_BUILD_LIMIT = 10000;
  // Up to this many top-level objects no grid is built: they are all
  // visited.
  static constexpr qsizetype FEW_TOP_LEVEL = 64;
  // Beyond these, placing again costs more than building anew.
  static constexpr qsizetype MAX_RUN = 4096;
  // Room a grid is built with for objects that join later: bringing it up
  // to date never grows its tables in one piece (moving every entry), it is
  // built anew once they are full.
  static constexpr qsizetype ROOM = 16384;
  static constexpr size_t MAX_ALWAYS = 4096;
  // Objects handled between two looks at the clock while building.
  static constexpr qsizetype BUILD_CHUNK = 512;

  struct Key {
    const CFigContext *ctx = nullptr;
    const void *data = nullptr;
    qsizetype size = -1;
    unsigned stamp = 0;
    unsigned changes = 0;
    float zoom = 0, ppiX = 0, ppiY = 0;
    bool operator==(const Key &o) const {
      return ctx == o.ctx && data == o.data && size == o.size && stamp == o.stamp &&
             changes == o.changes && zoom == o.zoom && ppiX == o.ppiX && ppiY == o.ppiY;
    }
    bool sameView(const Key &o) const {
      return ctx == o.ctx && stamp == o.stamp && zoom == o.zoom && ppiX == o.ppiX && ppiY == o.ppiY;
    }
  };

  // Where an object went in the cells: the grid and its cell rectangle, or
  // none when it is visited at every repaint or has no box.
  struct Placed {
    int level = 0;
    int cx1 = 0, cy1 = 0, cx2 = -1, cy2 = -1;
    bool always = false;
  };

  // An object of a top-level object's tree with its id, as placed.
  struct Held {
    FigObject *obj; // borrows, only compared
    long id;
  };

  // The grid itself. Every top-level object placed has a slot, which keeps
  // its number while objects join or leave the list before it; the list's
  // order is kept by slot apart from the cells.
  struct Grid {
    QRect bounds; // of all boxes in the cells as built
    int levels = 1;
    int sides[LEVELS] = {COARSEST_SIDE};
    std::vector<std::vector<Slot>> cells[LEVELS];
    std::vector<Slot> always;                       // visited at every repaint
    size_t builtAlways = 0;                         // always's size as built
    std::vector<Placed> placed;                     // by slot
    std::vector<FigObject *> slotObj;               // only compared: by slot
    std::vector<qsizetype> slotIndex;               // by slot: index in the list, -1 once it left
    std::vector<Slot> indexSlot;                    // the top-level list as placed, by index
    std::vector<Held> held;                         // the trees of the slots, one run per slot
    std::vector<std::pair<size_t, size_t>> heldRun; // by slot: its run in held
    QHash<long, Slot> holders;                      // id -> the slot holding it (the first)
    QHash<FigObject *, Slot> topOf;                 // only compared: the slot of each object
    QSet<const FigObject *> left;                   // only compared: see leftTheList
    qsizetype live = 0;

    int cellX(int x, int n) const {
      return std::clamp(int((qint64(x) - bounds.left()) * n / (qint64(bounds.width()) + 1)), 0,
                        n - 1);
    }
    int cellY(int y, int n) const {
      return std::clamp(int((qint64(y) - bounds.top()) * n / (qint64(bounds.height()) + 1)), 0,
                        n - 1);
    }

    // Where slot s goes for its box: false when it is visited at every
    // repaint.
    bool locate(Slot s, const QRect *box) {
      Placed &p = placed[s];
      p = Placed();
      if (!box) {
        p.always = true;
        return false;
      }
      for (p.level = 0;; ++p.level) {
        const int n = sides[p.level];
        p.cx1 = cellX(box->left(), n);
        p.cx2 = cellX(box->right(), n);
        p.cy1 = cellY(box->top(), n);
        p.cy2 = cellY(box->bottom(), n);
        if (qint64(p.cx2 - p.cx1 + 1) * (p.cy2 - p.cy1 + 1) <= SPREAD || p.level == levels - 1)
          return true;
      }
    }

    void place(Slot s, const QRect *box) {
      if (!locate(s, box)) {
        always.push_back(s);
        return;
      }
      const Placed &p = placed[s];
      const int n = sides[p.level];
      for (int cy = p.cy1; cy <= p.cy2; ++cy)
        for (int cx = p.cx1; cx <= p.cx2; ++cx)
          cells[p.level][size_t(cy) * n + size_t(cx)].push_back(s);
    }

    void unplace(Slot s) {
      Placed &p = placed[s];
      if (p.always)
        always.erase(std::remove(always.begin(), always.end(), s), always.end());
      const int n = sides[p.level];
      for (int cy = p.cy1; cy <= p.cy2; ++cy)
        for (int cx = p.cx1; cx <= p.cx2; ++cx) {
          std::vector<Slot> &cell = cells[p.level][size_t(cy) * n + size_t(cx)];
          cell.erase(std::remove(cell.begin(), cell.end(), s), cell.end());
        }
      p = Placed();
    }

    // Places an object that joined or changed: outside the bounds the cells
    // were laid over it is visited at every repaint.
    void placeAgain(redraw::InkBoxes &inkBox, Slot s) {
      QRect box;
      const bool boxed = boxOf(inkBox, slotObj[s], &box);
      place(s, boxed && bounds.contains(box) ? &box : nullptr);
    }

    // Whether `tops` objects joining and the objects of their trees fit in
    // the tables as they are.
    bool roomFor(qsizetype tops, qsizetype objects) const {
      const auto fits = [](const auto &v, qsizetype more) {
        return qsizetype(v.size()) + more <= qsizetype(v.capacity());
      };
      return fits(slotObj, tops) && fits(slotIndex, tops) && fits(placed, tops) &&
             fits(heldRun, tops) && fits(indexSlot, tops) && fits(held, objects) &&
             topOf.size() + objects < topOf.capacity() &&
             holders.size() + objects < holders.capacity();
    }

    Slot newSlot(FigObject *obj, qsizetype index) {
      const Slot s = Slot(slotObj.size());
      slotObj.push_back(obj);
      slotIndex.push_back(index);
      placed.emplace_back();
      heldRun.emplace_back(held.size(), held.size());
      ++live;
      return s;
    }

    // Records the object and those inside it as held by slot s; an id
    // keeps the first holder.
    void addTree(FigObject *obj, Slot s) {
      heldRun[s] = {held.size(), held.size()};
      addHeld(obj, s);
      heldRun[s].second = held.size();
    }
    void addHeld(FigObject *obj, Slot s) {
      if (!obj)
        return;
      topOf.insert(obj, s);
      held.push_back({obj, obj->id});
      if (obj->id != -1 && !holders.contains(obj->id))
        holders.insert(obj->id, s);
      if (QList<FigObject *> *m = membersOf(obj))
        for (FigObject *member : std::as_const(*m))
          addHeld(member, s);
    }

    // Takes slot s out: its object left the top-level list.
    void drop(Slot s) {
      unplace(s);
      for (size_t k = heldRun[s].first; k < heldRun[s].second; ++k) {
        const Held &h = held[k];
        if (const auto it = topOf.constFind(h.obj); it != topOf.cend() && it.value() == s)
          topOf.erase(it);
        if (const auto it = holders.constFind(h.id); it != holders.cend() && it.value() == s)
          holders.erase(it);
      }
      left.insert(slotObj[s]);
      slotIndex[s] = -1;
      --live;
    }
  };

  // A grid built from the drawing as it is, a part at a time.
  struct Builder {
    explicit Builder(CFigContext *ctx) : key(keyOf(ctx)) { ++redraw::topLevelGridBuilds; }

    // Works on for up to budgetNs (negative: no limit); true when done.
    bool run(CFigContext *ctx, qint64 budgetNs) {
      QElapsedTimer clock;
      clock.start();
      const QList<FigObject *> &top = ctx->drawing.objects;
      const qsizetype n = top.size();
      redraw::InkBoxes inkBox(ctx);
      while (phase != Phase::Done) {
        if (budgetNs >= 0 && clock.nsecsElapsed() > budgetNs)
          return false;
        const qsizetype end = std::min(n, next + BUILD_CHUNK);
        switch (phase) {
        case Phase::Boxes:
          if (next == 0) {
            boxes.assign(size_t(n), QRect());
            boxed.assign(size_t(n), false);
            const size_t room = size_t(n + n / 8 + ROOM);
            g.indexSlot.reserve(room);
            g.slotObj.reserve(room);
            g.slotIndex.reserve(room);
            g.placed.reserve(room);
            g.heldRun.reserve(room);
          }
          for (; next < end; ++next) {
            FigObject *obj = top.at(next);
            g.indexSlot.push_back(g.newSlot(obj, next));
            trees += treeCount(obj);
            QRect box;
            if (boxOf(inkBox, obj, &box)) {
              boxes[size_t(next)] = box;
              boxed[size_t(next)] = true;
              g.bounds |= box;
            }
          }
          break;
        case Phase::Count:
          if (next == 0) {
            // A few objects per cell of the finest grid.
            int side = FINEST_SIDE;
            while (side > COARSEST_SIDE && qsizetype(side) * side / 4 >= n / OBJECTS_PER_CELL)
              side /= 2;
            for (g.levels = 0; g.levels < LEVELS; ++g.levels) {
              g.sides[g.levels] = side;
              g.cells[g.levels].assign(size_t(side) * side, {});
              sizes[g.levels].assign(g.cells[g.levels].size(), 0);
              if (side <= COARSEST_SIDE) {
                ++g.levels;
                break;
              }
              side /= 2;
            }
          }
          for (; next < end; ++next) {
            if (!g.locate(Slot(next), boxed[size_t(next)] ? &boxes[size_t(next)] : nullptr)) {
              g.always.push_back(Slot(next));
              continue;
            }
            const Placed &p = g.placed[size_t(next)];
            const int side = g.sides[p.level];
            for (int cy = p.cy1; cy <= p.cy2; ++cy)
              for (int cx = p.cx1; cx <= p.cx2; ++cx)
                ++sizes[p.level][size_t(cy) * side + size_t(cx)];
          }
          break;
        case Phase::Fill:
          // Every cell is given its size first: growing 30,000 cells one
          // index at a time costs more than finding the boxes.
          if (next == 0)
            for (int level = 0; level < g.levels; ++level)
              for (size_t c = 0; c < g.cells[level].size(); ++c)
                g.cells[level][c].reserve(sizes[level][c]);
          for (; next < end; ++next) {
            const Placed &p = g.placed[size_t(next)];
            if (p.always)
              continue;
            const int side = g.sides[p.level];
            for (int cy = p.cy1; cy <= p.cy2; ++cy)
              for (int cx = p.cx1; cx <= p.cx2; ++cx)
                g.cells[p.level][size_t(cy) * side + size_t(cx)].push_back(Slot(next));
          }
          break;
        case Phase::Held:
          if (next == 0) {
            const qsizetype room = trees + trees / 8 + ROOM;
            g.held.reserve(size_t(room));
            g.holders.reserve(room);
            g.topOf.reserve(room);
          }
          for (; next < end; ++next)
            g.addTree(top.at(next), Slot(next));
          break;
        case Phase::Done:
          break;
        }
        if (next >= n) {
          next = 0;
          phase = Phase(int(phase) + 1);
        }
      }
      g.builtAlways = g.always.size();
      return true;
    }

    enum class Phase { Boxes, Count, Fill, Held, Done };
    Key key;
    Grid g;
    Phase phase = Phase::Boxes;
    qsizetype next = 0;
    qsizetype trees = 0; // the objects of the top-level objects' trees
    std::vector<QRect> boxes;
    std::vector<bool> boxed;
    std::vector<size_t> sizes[LEVELS];
  };

  // The object and those inside it.
  static qsizetype treeCount(FigObject *obj) {
    qsizetype count = 1;
    if (QList<FigObject *> *m = obj ? membersOf(obj) : nullptr)
      for (FigObject *member : std::as_const(*m))
        count += treeCount(member);
    return count;
  }

  static Key keyOf(CFigContext *ctx) {
    const QList<FigObject *> &top = ctx->drawing.objects;
    return Key{ctx,           top.constData(), top.size(),       geometryStamp(),
               changeCount(), ctx->zoom,       ctx->pixPerInchX, ctx->pixPerInchY};
  }
  bool holds(CFigContext *ctx) const { return built_ && key_ == keyOf(ctx); }
  bool sameView(CFigContext *ctx) const { return key_.sameView(keyOf(ctx)); }
  // Whether the grid holds for the drawing now, once brought up to it.
  bool current(CFigContext *ctx) {
    if (holds(ctx))
      return true;
    if (built_ && sameView(ctx) && update(ctx))
      return true;
    built_ = false;
    return false;
  }
  void remember(CFigContext *ctx) {
    key_ = keyOf(ctx);
    built_ = false;
    unchangedRepaints_ = 0;
  }
  static bool inline_(CFigContext *ctx) {
    return ctx->drawing.objects.size() <= INLINE_BUILD_LIMIT;
  }
  void want(CFigContext *ctx) {
    if (wanted_ != ctx)
      building_.reset();
    wanted_ = ctx;
  }
  void install(Builder &b) {
    g_ = std::move(b.g);
    key_ = b.key;
    built_ = true;
  }

  // The cheap box of a top-level object, false when it has none (then it is
  // visited at every repaint).
  static bool boxOf(redraw::InkBoxes &inkBox, FigObject *obj, QRect *box) {
    if (!obj)
      return false;
    // A LaTeX text's images may come in later and reach beyond the box
    // guessed from its characters.
    const bool latex = obj->objectType == O_TEXT && (static_cast<FigText *>(obj)->fontFlags & 2);
    return !latex && inkBox(obj, box) && box->isValid();
  }

  // Brings the grid up to the drawing after noted changes: objects that
  // joined or left the top-level list in one run anywhere in it, and
  // objects that moved. False when it cannot (the grid is then built anew).
  bool update(CFigContext *ctx) {
    const QList<FigObject *> &top = ctx->drawing.objects;
    std::vector<FigObject *> moved;
    if (!movedSince(key_.changes, &moved) || qsizetype(moved.size()) > top.size() / 8 + 64)
      return false;
    // The objects before the first that differs from the list as placed, and
    // those after the last, stay; the run between left and joined.
    const qsizetype was = qsizetype(g_.indexSlot.size()), now = top.size();
    qsizetype front = 0;
    const qsizetype both = std::min(was, now);
    while (front < both && g_.slotObj[g_.indexSlot[size_t(front)]] == top.at(front))
      ++front;
    qsizetype back = 0;
    while (back < both - front &&
           g_.slotObj[g_.indexSlot[size_t(was - 1 - back)]] == top.at(now - 1 - back))
      ++back;
    const qsizetype gone = was - back - front, joined = now - back - front;
    if (gone > MAX_RUN || joined > MAX_RUN)
      return false;
    // Slots of objects that left stay unused: too many, and the grid is
    // built anew; so it is when the tables have no room for what joined.
    if (qsizetype(g_.slotObj.size()) + joined > 2 * (g_.live - gone + joined) + qsizetype(MAX_RUN))
      return false;
    qsizetype treeSize = 0;
    for (qsizetype i = front; i < front + joined; ++i)
      treeSize += treeCount(top.at(i));
    if (!g_.roomFor(joined, treeSize))
      return false;
    for (qsizetype i = front; i < front + gone; ++i)
      g_.drop(g_.indexSlot[size_t(i)]);
    redraw::InkBoxes inkBox(ctx);
    const Slot firstNew = Slot(g_.slotObj.size());
    std::vector<Slot> joinedSlots;
    for (qsizetype i = front; i < front + joined; ++i) {
      FigObject *obj = top.at(i);
      const Slot s = g_.newSlot(obj, i);
      g_.left.remove(obj);
      g_.placeAgain(inkBox, s);
      g_.addTree(obj, s);
      joinedSlots.push_back(s);
    }
    g_.indexSlot.erase(g_.indexSlot.begin() + front, g_.indexSlot.begin() + front + gone);
    g_.indexSlot.insert(g_.indexSlot.begin() + front, joinedSlots.cbegin(), joinedSlots.cend());
    if (gone != joined)
      for (qsizetype i = front + joined; i < now; ++i)
        g_.slotIndex[g_.indexSlot[size_t(i)]] = i;
    // Stale entries (objects gone, their memory perhaps reused) only lead
    // to an object placed again, which is always safe. An object the grid
    // does not hold and did not see leave joined the drawing inside a
    // compound (whose box grew): the grid does not know where, and is built
    // anew.
    std::vector<Slot> again;
    for (FigObject *obj : moved) {
      const auto it = g_.topOf.constFind(obj);
      if (it == g_.topOf.cend()) {
        if (g_.left.contains(obj))
          continue;
        return false;
      }
      if (it.value() < firstNew)
        again.push_back(it.value());
    }
    std::sort(again.begin(), again.end());
    again.erase(std::unique(again.begin(), again.end()), again.end());
    for (Slot s : again) {
      g_.unplace(s);
      g_.placeAgain(inkBox, s);
    }
    // Objects placed outside the bounds the cells were laid over: a grid
    // built anew takes them in.
    if (g_.always.size() > g_.builtAlways + MAX_ALWAYS)
      return false;
    key_ = keyOf(ctx);
    return true;
  }

  Grid g_;
  Key key_;
  bool built_ = false;
  int unchangedRepaints_ = 0;           // since the key was last remembered
  const CFigContext *wanted_ = nullptr; // borrows, only compared: whose grid is built in slices
  std::unique_ptr<Builder> building_;   // owns: the build in slices under way
};

TopLevelGrid &topLevelGrid() {
  static TopLevelGrid grid;
  return grid;
}

} // namespace

namespace redraw {

bool visitedNear(CFigContext *ctx, const QVector<QRect> &areas, std::vector<qsizetype> &out) {
  return topLevelGrid().candidates(ctx, areas, out);
}

bool visitedNear(CFigContext *ctx, const QRect &area, const QList<FigObject *> &named,
                 std::vector<qsizetype> &out) {
  constexpr qsizetype FEW_NAMED = 16;
  if (named.size() > FEW_NAMED || !topLevelGrid().candidates(ctx, area, out))
    return false;
  const QList<FigObject *> &top = ctx->drawing.objects;
  bool added = false;
  for (FigObject *obj : named) {
    if (!obj)
      continue;
    // The top-level object carrying its id: the object itself, the clone
    // standing in its place, or the compound holding it, whose box may have
    // changed with it. Without a known id it is looked for at the top level;
    // not found there, it may lie in a compound the grid does not know to
    // hold it, and every object is visited.
    qsizetype i = topLevelGrid().holderOf(obj->id);
    // Out of the drawing, it paints nowhere.
    if (i < 0 && topLevelGrid().leftTheList(obj))
      continue;
    if (i < 0) {
      i = top.indexOf(obj);
      if (i < 0)
        return false;
    }
    out.push_back(i);
    added = true;
  }
  if (added) {
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
  }
  return true;
}

void wantTopLevelGrid(CFigContext *ctx) {
  topLevelGrid().wantAfterWholePaint(ctx);
}

bool inkMayReach(CFigContext *ctx, InkBoxes &inkBox, const OverlapTest &overlap, FigObject *obj,
                 int x1, int y1, int x2, int y2) {
  QRect quick;
  if (inkBox(obj, &quick)) {
    if (!overlap(quick.left(), quick.top(), quick.right(), quick.bottom(), x1, y1, x2, y2))
      return false;
    // All its ink lies inside the area: no exact bounds needed to tell
    // (an area around a step of every object holds them all).
    if (quick.left() >= std::min(x1, x2) && quick.right() <= std::max(x1, x2) &&
        quick.top() >= std::min(y1, y2) && quick.bottom() <= std::max(y1, y2))
      return true;
  }
  if (obj->objectType == O_COMPOUND && obj->marked == 0) {
    const QList<FigObject *> *members = static_cast<FigCompound *>(obj)->members;
    return members && std::any_of(members->cbegin(), members->cend(), [&](FigObject *m) {
             return m && inkMayReach(ctx, inkBox, overlap, m, x1, y1, x2, y2);
           });
  }
  int ax1 = 0, ay1 = 0, ax2 = 0, ay2 = 0;
  obj->getBounds(ctx, &ax1, &ay1, &ax2, &ay2, true, true);
  return overlap(ax1, ay1, ax2, ay2, x1, y1, x2, y2);
}

} // namespace redraw

bool topLevelGridWanted(CFigContext *ctx) {
  return ctx && topLevelGrid().wanted(ctx);
}

bool buildTopLevelGrid(CFigContext *ctx, qint64 budgetNs) {
  return ctx && topLevelGrid().buildSlice(ctx, budgetNs);
}
