#include "render/topLevelGrid.h"

#include <QHash>
#include <QSet>

#include <utility>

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
// bump the stamp. A noted change (a recorded step that names what it moved
// or added) and objects added to or taken from the end of the top-level list
// are brought in place instead: only the top-level objects they concern are
// placed again, so that a step costs no walk over the figure. The objects a
// repaint names (those that changed, or the clones of a preview frame
// standing in their place) are visited apart from it. It is built on the
// fourth repaint under the same stamp, so that the repaints of a single
// unnoted change cost no more than the walk.
class TopLevelGrid {
public:
  // The indices into the top-level list of the objects whose boxes may
  // reach the area (already widened by the overlap margins), ascending;
  // false when the grid does not hold for the drawing now.
  bool candidates(CFigContext *ctx, const QRect &area, std::vector<qsizetype> &out) {
    if (!holds(ctx) && !(built_ && sameView(ctx) && update(ctx))) {
      // Noted changes between the repaints still count them.
      if (!sameView(ctx)) {
        remember(ctx);
        return false;
      }
      built_ = false;
      if (++unchangedRepaints_ < BUILD_AFTER)
        return false;
      build(ctx);
    }
    out = always_;
    if (!bounds_.isValid() || !area.intersects(bounds_))
      return true;
    const QRect r = area.intersected(bounds_);
    for (int level = 0; level < LEVELS; ++level) {
      const int n = SIDES[level];
      const int cx1 = cellX(r.left(), n), cx2 = cellX(r.right(), n);
      const int cy1 = cellY(r.top(), n), cy2 = cellY(r.bottom(), n);
      for (int cy = cy1; cy <= cy2; ++cy)
        for (int cx = cx1; cx <= cx2; ++cx) {
          const std::vector<qsizetype> &cell = cells_[level][size_t(cy) * n + size_t(cx)];
          out.insert(out.end(), cell.begin(), cell.end());
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
  }

  // The index of the top-level object that carries the id or holds an object
  // carrying it, as the grid last placed it; -1 for none.
  qsizetype holderOf(long id) const { return id == -1 ? -1 : holders_.value(id, -1); }

  // Whether obj left the end of the top-level list when the grid last
  // caught up with the drawing (an undone addition), and has not come back.
  bool leftTheEnd(const FigObject *obj) const { return left_.contains(obj); }

private:
  // Cells per side of the fine grid and of the coarse one, which takes the
  // objects spread over too many fine cells (long texts not measured yet
  // reach far): with a few hundred cells in all, it holds every object
  // with a box.
  static constexpr int LEVELS = 2;
  static constexpr int SIDES[LEVELS] = {128, 16};
  // An object over more fine cells than this goes to the coarse grid.
  static constexpr qsizetype SPREAD = 256;
  // Repaints under one key walk the figure before the grid is built: a step
  // repaints the area it changed once or twice, a drag many times.
  static constexpr int BUILD_AFTER = 3;
  // Beyond these, placing again costs more than building anew.
  static constexpr qsizetype MAX_TAIL = 4096;
  static constexpr size_t MAX_ALWAYS = 4096;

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

  // Where an object of the top-level list went in the cells: the grid and
  // its cell rectangle, or none when it is visited at every repaint or has
  // no box.
  struct Placed {
    int level = 0;
    int cx1 = 0, cy1 = 0, cx2 = -1, cy2 = -1;
    bool always = false;
  };

  static Key keyOf(CFigContext *ctx) {
    const QList<FigObject *> &top = ctx->drawing.objects;
    return Key{ctx,           top.constData(), top.size(),       geometryStamp(),
               changeCount(), ctx->zoom,       ctx->pixPerInchX, ctx->pixPerInchY};
  }
  bool holds(CFigContext *ctx) const { return built_ && key_ == keyOf(ctx); }
  bool sameView(CFigContext *ctx) const { return key_.sameView(keyOf(ctx)); }
  void remember(CFigContext *ctx) {
    key_ = keyOf(ctx);
    built_ = false;
    unchangedRepaints_ = 0;
  }

  int cellX(int x, int n) const {
    return std::clamp(int((qint64(x) - bounds_.left()) * n / (qint64(bounds_.width()) + 1)), 0,
                      n - 1);
  }
  int cellY(int y, int n) const {
    return std::clamp(int((qint64(y) - bounds_.top()) * n / (qint64(bounds_.height()) + 1)), 0,
                      n - 1);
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

  // Puts index i with its box into the cells (or among those always
  // visited).
  void place(qsizetype i, const QRect *box) {
    if (!locate(i, box)) {
      always_.insert(std::upper_bound(always_.begin(), always_.end(), i), i);
      return;
    }
    const Placed &p = placed_[size_t(i)];
    const int n = SIDES[p.level];
    for (int cy = p.cy1; cy <= p.cy2; ++cy)
      for (int cx = p.cx1; cx <= p.cx2; ++cx)
        cells_[p.level][size_t(cy) * n + size_t(cx)].push_back(i);
  }

  // Where index i goes for its box: false when it is visited at every
  // repaint.
  bool locate(qsizetype i, const QRect *box) {
    Placed &p = placed_[size_t(i)];
    p = Placed();
    if (!box) {
      p.always = true;
      return false;
    }
    for (p.level = 0;; ++p.level) {
      const int n = SIDES[p.level];
      p.cx1 = cellX(box->left(), n);
      p.cx2 = cellX(box->right(), n);
      p.cy1 = cellY(box->top(), n);
      p.cy2 = cellY(box->bottom(), n);
      if (qint64(p.cx2 - p.cx1 + 1) * (p.cy2 - p.cy1 + 1) <= SPREAD || p.level == LEVELS - 1)
        return true;
    }
  }

  void unplace(qsizetype i) {
    Placed &p = placed_[size_t(i)];
    if (p.always) {
      auto it = std::lower_bound(always_.begin(), always_.end(), i);
      if (it != always_.end() && *it == i)
        always_.erase(it);
    }
    const int n = SIDES[p.level];
    for (int cy = p.cy1; cy <= p.cy2; ++cy)
      for (int cx = p.cx1; cx <= p.cx2; ++cx) {
        std::vector<qsizetype> &cell = cells_[p.level][size_t(cy) * n + size_t(cx)];
        cell.erase(std::remove(cell.begin(), cell.end(), i), cell.end());
      }
    p = Placed();
  }

  // Places a top-level object that joined or changed: outside the bounds
  // the cells were laid over it is visited at every repaint.
  void placeAgain(redraw::InkBoxes &inkBox, qsizetype i, FigObject *obj) {
    QRect box;
    const bool boxed = boxOf(inkBox, obj, &box);
    place(i, boxed && bounds_.contains(box) ? &box : nullptr);
  }

  // Brings the grid up to the drawing after noted changes and additions or
  // removals at the end of the top-level list; false when it cannot (the
  // grid is then built anew).
  bool update(CFigContext *ctx) {
    const QList<FigObject *> &top = ctx->drawing.objects;
    std::vector<FigObject *> moved;
    if (!movedSince(key_.changes, &moved) || qsizetype(moved.size()) > top.size() / 8 + 64)
      return false;
    // The list's objects before the first that differs from the ones the
    // grid placed stay where they are (a grid built during a preview frame
    // placed clones standing in their objects' places: from there on all is
    // placed again).
    qsizetype same = std::min(top.size(), qsizetype(tops_.size()));
    same = std::mismatch(tops_.begin(), tops_.begin() + same, top.cbegin()).first - tops_.begin();
    if (qsizetype(tops_.size()) - same > MAX_TAIL || top.size() - same > MAX_TAIL)
      return false;
    // What left before and changes now has come back somewhere the grid
    // does not know.
    const QSet<const FigObject *> leftBefore = std::exchange(left_, {});
    if (qsizetype(tops_.size()) > same) {
      for (qsizetype i = qsizetype(tops_.size()) - 1; i >= same; --i) {
        unplace(i);
        left_.insert(tops_[size_t(i)]);
      }
      // Ids held by the objects that left are not known any more (they
      // may be gone): every id held from there on is let go, as recorded
      // when it was taken.
      while (!heldIds_.empty() && heldIds_.back().first >= same) {
        const auto it = holders_.constFind(heldIds_.back().second);
        if (it != holders_.cend() && it.value() == heldIds_.back().first)
          holders_.erase(it);
        heldIds_.pop_back();
      }
    }
    tops_.resize(size_t(same));
    placed_.resize(size_t(same));
    redraw::InkBoxes inkBox(ctx);
    for (qsizetype i = same; i < top.size(); ++i) {
      FigObject *obj = top.at(i);
      left_.remove(obj);
      tops_.push_back(obj);
      placed_.emplace_back();
      placeAgain(inkBox, i, obj);
      addIds(obj, i);
    }
    // Stale entries (objects gone, their memory perhaps reused) only lead
    // to an object placed again, which is always safe. An object the grid
    // has never seen joined the drawing elsewhere than at the end of the
    // top-level list (inside a compound, whose box grew): the grid does not
    // know where, and is built anew.
    std::vector<qsizetype> again;
    for (FigObject *obj : moved) {
      const qsizetype i = topOf_.value(obj, -1);
      if (i < 0 || (leftBefore.contains(obj) && !left_.contains(obj) &&
                    (i >= top.size() || top.at(i) != obj)))
        return false;
      if (i < same)
        again.push_back(i);
    }
    std::sort(again.begin(), again.end());
    again.erase(std::unique(again.begin(), again.end()), again.end());
    for (qsizetype i : again) {
      unplace(i);
      placeAgain(inkBox, i, tops_[size_t(i)]);
    }
    // Objects placed outside the bounds the cells were laid over: a grid
    // built anew takes them in.
    if (always_.size() > builtAlways_ + MAX_ALWAYS)
      return false;
    key_ = keyOf(ctx);
    return true;
  }

  void build(CFigContext *ctx) {
    const QList<FigObject *> &top = ctx->drawing.objects;
    redraw::InkBoxes inkBox(ctx);
    std::vector<QRect> boxes(size_t(top.size()));
    std::vector<bool> boxed(size_t(top.size()), false);
    bounds_ = QRect();
    always_.clear();
    for (qsizetype i = 0; i < top.size(); ++i) {
      QRect box;
      if (boxOf(inkBox, top.at(i), &box)) {
        boxes[size_t(i)] = box;
        boxed[size_t(i)] = true;
        bounds_ |= box;
      }
    }
    for (int level = 0; level < LEVELS; ++level)
      cells_[level].assign(size_t(SIDES[level]) * SIDES[level], {});
    placed_.assign(size_t(top.size()), Placed());
    tops_.assign(top.cbegin(), top.cend());
    // Every cell is given its size first: growing 30,000 cells one index at
    // a time costs more than finding the boxes.
    std::vector<std::vector<size_t>> sizes(LEVELS);
    for (int level = 0; level < LEVELS; ++level)
      sizes[size_t(level)].assign(cells_[level].size(), 0);
    for (qsizetype i = 0; i < top.size(); ++i) {
      if (!locate(i, boxed[size_t(i)] ? &boxes[size_t(i)] : nullptr)) {
        always_.push_back(i);
        continue;
      }
      const Placed &p = placed_[size_t(i)];
      const int n = SIDES[p.level];
      for (int cy = p.cy1; cy <= p.cy2; ++cy)
        for (int cx = p.cx1; cx <= p.cx2; ++cx)
          ++sizes[size_t(p.level)][size_t(cy) * n + size_t(cx)];
    }
    for (int level = 0; level < LEVELS; ++level)
      for (size_t c = 0; c < cells_[level].size(); ++c)
        cells_[level][c].reserve(sizes[size_t(level)][c]);
    for (qsizetype i = 0; i < top.size(); ++i) {
      const Placed &p = placed_[size_t(i)];
      if (p.always)
        continue;
      const int n = SIDES[p.level];
      for (int cy = p.cy1; cy <= p.cy2; ++cy)
        for (int cx = p.cx1; cx <= p.cx2; ++cx)
          cells_[p.level][size_t(cy) * n + size_t(cx)].push_back(i);
    }
    holders_.clear();
    holders_.reserve(top.size());
    heldIds_.clear();
    left_.clear();
    topOf_.clear();
    topOf_.reserve(top.size());
    for (qsizetype i = 0; i < top.size(); ++i)
      addIds(top.at(i), i);
    builtAlways_ = always_.size();
    key_ = keyOf(ctx);
    built_ = true;
  }

  // Records the object and those inside it as held by top-level object i;
  // an id keeps the first holder.
  void addIds(FigObject *obj, qsizetype i) {
    if (!obj)
      return;
    topOf_.insert(obj, i);
    if (obj->id != -1 && !holders_.contains(obj->id)) {
      holders_.insert(obj->id, i);
      heldIds_.emplace_back(i, obj->id);
    }
    if (QList<FigObject *> *m = membersOf(obj))
      for (FigObject *member : std::as_const(*m))
        addIds(member, i);
  }

  QHash<long, qsizetype> holders_;
  // (holder, id) of every entry of holders_, ascending by holder.
  std::vector<std::pair<qsizetype, long>> heldIds_;
  QHash<FigObject *, qsizetype> topOf_; // only compared: the top-level index of each object

  Key key_;
  bool built_ = false;
  int unchangedRepaints_ = 0; // since the key was last remembered
  QRect bounds_;              // of all boxes in the cells as built
  std::vector<std::vector<qsizetype>> cells_[LEVELS];
  std::vector<qsizetype> always_; // visited at every repaint, ascending
  size_t builtAlways_ = 0;        // always_'s size as built
  std::vector<Placed> placed_;    // by top-level index
  std::vector<FigObject *> tops_; // only compared: the top-level list as placed
  QSet<const FigObject *> left_;  // only compared: see leftTheEnd
};

TopLevelGrid &topLevelGrid() {
  static TopLevelGrid grid;
  return grid;
}

} // namespace

namespace redraw {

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
    if (i < 0 && topLevelGrid().leftTheEnd(obj))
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
