#include "fig/f_metadata.h"

#include "fig/TrazelTextStream.h"
#include "model/FigObjects.h"
#include "model/workPacing.h"

#include <charconv>
#include <climits>

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Matches text from its start against a shape: a blank in the shape matches
// any run of white space (also none), '%' a signed decimal integer (white
// space before it allowed), every other character itself. The numbers go to
// out in order.
bool matchShape(QByteArrayView text, const char *shape, long long *out, int maxOut) {
  qsizetype i = 0;
  int n = 0;
  for (const char *s = shape; *s; ++s) {
    if (*s == ' ') {
      while (i < text.size() && isSpace(text[i]))
        ++i;
    } else if (*s == '%') {
      while (i < text.size() && isSpace(text[i]))
        ++i;
      const char *b = text.data() + i, *e = text.data() + text.size();
      long long v = 0;
      const auto r = std::from_chars(b, e, v, 10);
      if (r.ec != std::errc() || n >= maxOut)
        return false;
      out[n++] = v;
      i += r.ptr - b;
    } else {
      if (i >= text.size() || text[i] != *s)
        return false;
      ++i;
    }
  }
  return true;
}

} // namespace

bool isMetadataLine(QByteArrayView line) {
  qsizetype i = 0;
  while (i < line.size() && isSpace(line[i]))
    ++i;
  return line.sliced(i).startsWith("# METADATA");
}

void parseMetadataLine(QByteArrayView line, FigMetadata *metadata) {
  metadata->present = true;
  long long v[3];
  // The id line as this program writes it, one per object, matched at once;
  // the general match below gives the same for it.
  static constexpr QByteArrayView ID_LINE_START("# METADATA <id>");
  if (line.startsWith(ID_LINE_START)) {
    const QByteArrayView rest = line.sliced(ID_LINE_START.size());
    if (!rest.isEmpty() && !isSpace(rest[0]) &&
        std::from_chars(rest.data(), rest.data() + rest.size(), v[0], 10).ec == std::errc()) {
      metadata->id = static_cast<long>(v[0]);
      metadata->hasId = true;
      return;
    }
  }
  if (matchShape(line, "# METADATA <id>%", v, 1)) {
    metadata->id = static_cast<long>(v[0]);
    metadata->hasId = true;
    return;
  }
  if (matchShape(line, "# METADATA <link srcPointIdx=% targetObjId=% targetLeftPointIdx=%", v, 3))
    metadata->links.push_back({v[0], v[1], v[2]});
}

void parseMetadataForId(FigObject *object, const FigMetadata &metadata) {
  if (object && metadata.hasId)
    object->id = metadata.id;
}

namespace {
// False as soon as an object has no id or one met before.
bool addIds(QList<FigObject *> *list, FigIdTable *table) {
  for (FigObject *o : std::as_const(*list)) {
    pacing::step();
    if (!o)
      continue;
    if (!table->insert(o->id, o))
      return false;
    if (o->objectType == O_COMPOUND && !addIds(static_cast<FigCompound *>(o)->members, table))
      return false;
  }
  return true;
}

FigPoint *pointAt(FigPath *path, long long index) {
  if (index < 0 || index > INT_MAX)
    return nullptr;
  return path->getPoint(static_cast<int>(index));
}
} // namespace

void FigIdTable::reserve(long maxId, qsizetype count) {
  // Up to four slots per object, and a little more for small drawings.
  const long limit = 4 * static_cast<long>(count) + 1024;
  if (maxId >= 0 && maxId < limit)
    array_.assign(static_cast<std::size_t>(maxId) + 1, nullptr);
  else
    others_.reserve(count);
}

bool FigIdTable::insert(long id, FigObject *object) {
  if (id == -1)
    return false;
  if (inArray(id)) {
    FigObject *&slot = array_[static_cast<std::size_t>(id)];
    if (slot)
      return false;
    slot = object;
    return true;
  }
  if (others_.contains(id))
    return false;
  others_.insert(id, object);
  return true;
}

FigObject *FigIdTable::find(long id) const {
  if (inArray(id))
    return array_[static_cast<std::size_t>(id)];
  return others_.value(id, nullptr);
}

bool buildIdTable(QList<FigObject *> *list, long maxId, qsizetype count, FigIdTable *table) {
  table->reserve(maxId, count);
  return !list || addIds(list, table);
}

void parseMetadataForLinks(FigObject *object, const FigIdTable &ids, const FigMetadata &metadata) {
  FigPath *source = object ? pathOf(object) : nullptr;
  if (!source)
    return;
  for (const FigLinkRecord &r : metadata.links) {
    if (r.srcPointIdx == -1 || r.targetObjId == -1)
      continue;
    FigObject *target = ids.find(static_cast<long>(r.targetObjId));
    if (!target)
      continue;
    FigPoint *src = pointAt(source, r.srcPointIdx);
    if (!src)
      continue;
    FigPath *targetPath = pathOf(target);
    const bool noSegment = target->objectType == O_ELLIPSE ||
                           (target->objectType == O_SPLINE && r.targetLeftPointIdx == -1);
    if (!noSegment && !targetPath)
      continue;
    auto *link = new FigLink(target->id, src);
    if (!noSegment) {
      FigPoint *left = pointAt(targetPath, r.targetLeftPointIdx);
      if (!left) {
        delete link;
        continue;
      }
      const int leftIdx = static_cast<int>(r.targetLeftPointIdx);
      link->targetLeftPoint = left;
      link->targetLeftPointIdx = leftIdx;
      const int st = target->subType;
      const bool openSegments =
          target->objectType == O_POLYLINE ? st == 1 : (st == 1 || st == 3 || st == 5);
      if (openSegments) {
        link->targetRightPoint = left->next;
        link->targetRightPointIdx = left->next ? leftIdx + 1 : -1;
      } else if (left->next && left->next->next) {
        link->targetRightPoint = left->next;
        link->targetRightPointIdx = leftIdx + 1;
      } else {
        link->targetRightPoint = targetPath->points;
        link->targetRightPointIdx = 0;
      }
    }
    delete src->link;
    src->link = link;
  }
}
