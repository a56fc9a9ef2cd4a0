#pragma once
// The "# METADATA" lines of FIG files: object ids and smart links. Other FIG
// readers see them as comments.
//
// The lines that precede an object are parsed as they are read and kept in a
// small record per object; once the whole file is read and the ids are known
// to be unique, the links are made through an id-to-object table built once.

#include <QByteArrayView>
#include <QHash>
#include <QList>

#include <utility>
#include <vector>

class FigObject;

// One "# METADATA <link .../>" line.
struct FigLinkRecord {
  long long srcPointIdx = -1;
  long long targetObjId = -1;
  long long targetLeftPointIdx = -1;
};

// What the METADATA lines before one object said.
struct FigMetadata {
  bool present = false; // at least one METADATA line was met
  bool hasId = false;
  long id = -1; // the last id line wins
  std::vector<FigLinkRecord> links;

  void clear() {
    present = false;
    hasId = false;
    id = -1;
    links.clear();
  }
};

// Objects read (top level and compound members) with their METADATA records,
// in reading order.
using FigMetadataList = std::vector<std::pair<FigObject *, FigMetadata>>;

// A line that, after leading blanks, begins with "# METADATA". Only such lines
// are METADATA lines, so a comment or a text that merely mentions the words
// keeps its meaning.
bool isMetadataLine(QByteArrayView line);

// Adds what one METADATA line says to the record: an id line ("# METADATA
// <id>" and a decimal number, every blank matching any run of white space,
// also none) or a link line with all three numbers. Other shapes only mark
// the record present.
void parseMetadataLine(QByteArrayView line, FigMetadata *metadata);

// Sets the object's id from the record when it holds one.
void parseMetadataForId(FigObject *object, const FigMetadata &metadata);

// Id-to-object lookup. Ids are mostly handed out one after the other, so
// while they stay below a few times the number of objects a plain array
// indexed by id holds them; other ids go into a hash.
class FigIdTable {
public:
  // Makes the array for ids from 0 to maxId when that is compact for about
  // count objects.
  void reserve(long maxId, qsizetype count);
  // False, and nothing changes, when the id is there already or is -1.
  bool insert(long id, FigObject *object);
  FigObject *find(long id) const;

private:
  bool inArray(long id) const { return id >= 0 && static_cast<unsigned long>(id) < array_.size(); }
  std::vector<FigObject *> array_;  // borrows: the objects by id, null where none
  QHash<long, FigObject *> others_; // borrows
};

// Fills table with the tree's objects by id, sized for ids up to maxId and
// about count objects. False as soon as an object has no id or shares one
// (the table then holds the objects met so far): one walk answers both
// whether the ids are unique and where each id is.
bool buildIdTable(QList<FigObject *> *list, long maxId, qsizetype count, FigIdTable *table);

// Attaches the record's links to the points of a polyline or spline. Links
// naming a missing target, a missing source point or, for a polyline target,
// a missing target segment are dropped; ellipse targets, and spline targets
// written without a segment (index -1), give links without target points.
void parseMetadataForLinks(FigObject *object, const FigIdTable &ids, const FigMetadata &metadata);
