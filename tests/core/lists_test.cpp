// Object-list utilities: traversal, tests, searches, list editing, ids and
// cloning with link maintenance.
#include "Builders.h"
#include "TestEnvironment.h"
#include "model/FigContext.h"
#include "model/ObjectFunctions.h"

#include <QPixmap>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace TRAZEL_UNITY_ID {

using namespace testsupport;

namespace {

// A tree: text 1, compound 2 { box 3, compound 4 { ellipse 5, spline 6 } },
// line 7.
struct Tree {
  // Members are initialised in declaration order, so the leaves must stand before the compounds
  // that take them, and inner before outer. Moving a compound above its members would hand it
  // pointers not yet set.
  FigText *text = makeText(1, "t", 0, 0);
  FigLine *box = makeBox(3, 0, 0, 100, 100);
  FigEllipse *ellipse = makeEllipse(5, 50, 50, 10, 10);
  FigSpline *spline = makeSpline(6, 0, {{0, 0}, {10, 10}, {20, 0}});
  FigCompound *inner = makeCompound(4, {ellipse, spline});
  FigCompound *outer = makeCompound(2, {box, inner});
  FigLine *line = makeLine(7, 1, {{200, 0}, {300, 0}});
  // Only the three top-level objects enter this list. The other four are reached through the
  // compounds, so a function that does not descend sees 3 objects and one that does sees 7.
  OwnedList owned{text, outer, line};
  QList<FigObject *> *list() { return owned.get(); }
  // The expected order for a walk that visits a compound before its members. Its size, 7, also
  // serves as the object count in the flag tests.
  std::vector<FigObject *> preOrder() { return {text, outer, box, inner, ellipse, spline, line}; }
};

// The recorders are plain functions and leave their results in namespace-level vectors, which
// outlive a single call. A test must clear the vector before a walk, or earlier entries would be
// compared too.
std::vector<FigObject *> visited;
void record(FigObject *o) {
  visited.push_back(o);
}
std::vector<bool> flags;
void recordFlag(FigObject *, bool b) {
  flags.push_back(b);
}
std::vector<std::pair<int, int>> pairs;
void recordPair(FigObject *, int a, int b) {
  pairs.push_back({a, b});
}

TEST(Traversal, ApplyFunctionWalksInPreOrder) {
  Tree t;
  visited.clear();
  applyFunction(t.list(), record);
  EXPECT_EQ(visited, t.preOrder());
  flags.clear();
  // Arguments after the function are handed on to it at each visit, so seven objects give seven
  // copies of the same flag.
  applyFunction(t.list(), recordFlag, true);
  EXPECT_EQ(flags, std::vector<bool>(7, true));
  pairs.clear();
  applyFunction(t.list(), recordPair, 3, -4);
  EXPECT_EQ(pairs.size(), 7u);
  // Two different values, 3 and -4, would reveal swapped arguments, which two equal ones could
  // not.
  EXPECT_EQ(pairs.back(), std::make_pair(3, -4));
  visited.clear();
  // The vector was emptied just before, so any entry found afterwards could only come from a visit
  // made for the null list.
  applyFunction(nullptr, record);
  EXPECT_TRUE(visited.empty());
}

TEST(Traversal, FlagSettersOverTrees) {
  Tree t;
  // The order of the rows matters, because all run on one tree and build on the flags left by the
  // rows before. Tagged must be set before it is copied to ignore, and a clearing function comes
  // after the one that set its flag, so that it has something to clear.
  struct Case {
    void (*fn)(FigObject *);
    std::function<bool(FigObject *)> holds;
  } cases[] = {
      {setTaggedFlag, [](FigObject *o) { return bool(o->tagged); }},
      {setMarkedFlag, [](FigObject *o) { return o->marked == 1; }},
      {copyTaggedFlagToIgnoreFlag, [](FigObject *o) { return o->ignore; }},
      {clearMarkedFlag, [](FigObject *o) { return o->marked == 0; }},
      {clearIgnoreFlag, [](FigObject *o) { return !o->ignore; }},
      {clearTaggedFlag, [](FigObject *o) { return !o->tagged; }},
  };
  for (const Case &c : cases) {
    applyFunction(t.list(), c.fn);
    for (FigObject *o : t.preOrder())
      EXPECT_TRUE(c.holds(o)) << o->id;
  }
  // Checked over the pre-order list rather than the top level, so the members of both compounds
  // must take the tag too.
  set_tags(t.list(), true);
  for (FigObject *o : t.preOrder())
    EXPECT_TRUE(o->tagged);
  set_tags(t.list(), false);
  for (FigObject *o : t.preOrder())
    EXPECT_FALSE(o->tagged);
  set_tags(nullptr, true);
}

// The ignore flags set are known without a walk: clearing them all reaches
// members of compounds and objects of no list; a flagged object that goes
// away, or a copy that takes the flag, keeps the count right.
TEST(Traversal, IgnoreFlagsAreClearedWhereverTheyAre) {
  // The count covers all objects in the process, not one list, so it is brought to zero before
  // absolute numbers are compared.
  IgnoreFlag::clearAll();
  Tree t;
  auto loose = std::unique_ptr<FigObject>(makeBox(8, 0, 0, 10, 10));
  for (FigObject *o : t.preOrder())
    o->ignore = true;
  loose->ignore = true;
  t.box->ignore = true; // once more: still one flag
  // Seven objects of the tree plus the loose box make 8. Assigning true to a flag already set must
  // not raise the count.
  EXPECT_EQ(IgnoreFlag::setCount(), t.preOrder().size() + 1);
  {
    // The clone starts with the flag of its source, which takes the count to 9. When the copy is
    // destroyed at the end of the block the count must fall back to 8.
    auto copy = std::unique_ptr<FigObject>(t.spline->clone());
    EXPECT_TRUE(copy->ignore);
    EXPECT_EQ(IgnoreFlag::setCount(), t.preOrder().size() + 2);
  }
  EXPECT_EQ(IgnoreFlag::setCount(), t.preOrder().size() + 1);
  // Two ways of losing a flag are mixed here: the line is cleared by assignment and the box by
  // destruction. That takes 8 down to 6, which is the tree's 7 less 1.
  t.line->ignore = false;
  loose.reset();
  EXPECT_EQ(IgnoreFlag::setCount(), t.preOrder().size() - 1);
  IgnoreFlag::clearAll();
  EXPECT_EQ(IgnoreFlag::setCount(), 0u);
  for (FigObject *o : t.preOrder())
    EXPECT_FALSE(o->ignore) << o->id;
  // With none set, the walk that clears a list finds nothing to do, and a
  // flag set afterwards is cleared by it.
  t.ellipse->ignore = true;
  // The ellipse lies two compounds deep, so the clearing has to reach below the top level of the
  // list.
  clearIgnoreFlags(t.list());
  EXPECT_FALSE(t.ellipse->ignore);
  EXPECT_EQ(IgnoreFlag::setCount(), 0u);
}

TEST(Traversal, TaggedObjectsAreListedWhereverTheyAre) {
  // Expectations are relative to this starting count, since the register of tagged objects is
  // shared by all lists.
  const std::size_t before = TagFlag::setCount();
  Tree t;
  auto loose = std::unique_ptr<FigObject>(makeBox(8, 0, 0, 10, 10));
  t.text->tagged = true;
  t.spline->tagged = true;
  loose->tagged = true;
  t.text->tagged = true; // once more: still one entry
  EXPECT_EQ(TagFlag::setCount(), before + 3);
  {
    // A copy is tagged as its source is, and leaves the list with it.
    auto copy = std::unique_ptr<FigObject>(t.spline->clone());
    EXPECT_TRUE(copy->tagged);
    EXPECT_EQ(TagFlag::setCount(), before + 4);
    // Assigning one flag to another must carry over the value alone. The line is untagged, so the
    // copy has to leave the register while the entry of the line stays as it was.
    copy->tagged = t.line->tagged; // one flag takes another's value
    EXPECT_FALSE(copy->tagged);
    EXPECT_EQ(TagFlag::setCount(), before + 3);
    // Tagged again so that the copy is destroyed while registered. Its destruction must then take
    // the entry out, or the count after the block would stay at four above the start.
    copy->tagged = true;
  }
  EXPECT_EQ(TagFlag::setCount(), before + 3);
  // Taken while all three objects are alive. The vector holds plain pointers, so the entry for the
  // loose box must not be followed once that box is reset.
  const std::vector<FigObject *> listed = TagFlag::taggedObjects();
  // The casts give the braced list a single element type. Counting exactly one entry per object
  // also catches a double registration of the text, which was tagged twice.
  for (FigObject *o :
       {static_cast<FigObject *>(t.text), static_cast<FigObject *>(t.spline), loose.get()})
    EXPECT_EQ(std::count(listed.cbegin(), listed.cend(), o), 1) << o->id;
  loose.reset();
  // Of the three entries the loose box went by destruction and the text goes by assignment, which
  // leaves the spline alone.
  t.text->tagged = false;
  EXPECT_EQ(TagFlag::setCount(), before + 1);
  t.spline->tagged = false;
  EXPECT_EQ(TagFlag::setCount(), before);
}

// The questions about the tagged objects of a list give what a visit of
// every object gives, however many objects are tagged elsewhere: with few
// tagged anywhere they compare pointers, with many they read every object.
TEST(Traversal, TaggedObjectsOfAListEqualThoseAWalkFinds) {
  struct Case {
    const char *name;
    // With 1000 boxes, a step of 1000 tags only box 0, a step of 50 tags 20 boxes and a step of 7
    // tags 143.
    int tagEvery;     // tags objects 0, n, 2n... of the big list (0: none)
    bool nested;      // a member of a compound of the list is tagged
    bool elsewhere;   // an object of another list is tagged
    // Holds when the tagged objects are few and all stand at the top level of the list. A nested
    // tag, a tag elsewhere or many tags call for one walk instead.
    bool clearsByTop; // set_tags(false) needs no walk
  } cases[] = {
      {"none", 0, false, false, true},
      {"one", 1000, false, false, true},
      {"one, one elsewhere", 1000, false, true, false},
      {"one, one nested", 1000, true, false, false},
      {"few", 50, false, false, true},
      {"many", 7, false, false, false},
      {"many, nested and elsewhere", 7, true, true, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Later checks compare absolute counts, and the choice between the two ways of searching
    // depends on how many objects are tagged anywhere, so a leftover tag would change both.
    ASSERT_EQ(TagFlag::setCount(), 0u) << "an object of an earlier test is left tagged";
    OwnedList big{};
    Tree t; // its compound joins the big list, its other objects stay apart
    for (int i = 0; i < 1000; ++i)
      big.get()->append(makeBox(100 + i, i, 0, i + 10, 10));
    // The compound is taken out of its first list before it joins the other, so that it never sits
    // in two owning lists.
    t.list()->removeAll(t.outer);
    big.get()->insert(500, t.outer);
    // The compound at index 500 pushes the later boxes up by one. Box 500 is therefore found at
    // index 501, and box 504 of the 7-step case at 505, while box 499 keeps index 499.
    if (c.tagEvery > 0)
      for (int i = 0; i < 1000; i += c.tagEvery)
        big.get()->at(i < 500 ? i : i + 1)->tagged = true;
    // The ellipse is inside the inner compound, so it is tagged without being a direct entry of
    // the big list. It must not appear among the objects found.
    if (c.nested)
      t.ellipse->tagged = true;
    if (c.elsewhere)
      t.line->tagged = true;

    // The reference answer comes from a plain loop over the direct entries, so it gives both the
    // expected objects and their order.
    QList<FigObject *> walked;
    for (FigObject *o : std::as_const(*big.get()))
      if (o->tagged)
        walked.append(o);
    // The walk counter keeps running across calls, so only differences are compared.
    const quint64 askedBefore = taggedListWalks();
    // The text is untagged and not in the big list. It must stay in front of the results, which
    // shows that the function neither clears the caller's list nor reorders it.
    QList<FigObject *> found{t.text}; // appended to what the caller holds
    EXPECT_EQ(taggedInList(big.get(), &found), !walked.isEmpty());
    EXPECT_EQ(found, QList<FigObject *>{t.text} + walked);
    // A null result list asks only for the yes or no answer. With many objects tagged this call
    // walks the list as well, so the two calls together account for the 2 walks expected below.
    EXPECT_EQ(taggedInList(big.get(), nullptr), !walked.isEmpty());
    // Only with many tagged are the objects themselves read.
    EXPECT_EQ(taggedListWalks() - askedBefore, c.tagEvery == 7 ? 2u : 0u);
    EXPECT_FALSE(taggedInList(nullptr, nullptr));

    // Read again because the two queries above may have moved the counter.
    const quint64 walksBefore = taggedListWalks();
    set_tags(big.get(), false);
    EXPECT_EQ(taggedListWalks() - walksBefore, c.clearsByTop ? 0u : 1u);
    // Goes through the compounds too, unlike the reference loop, so a tag left on the nested
    // ellipse is noticed.
    walkTree(big.get(), [](FigObject *o) { EXPECT_FALSE(o->tagged) << o->id; });
    // What lies outside the list keeps its tag.
    EXPECT_EQ(bool(t.line->tagged), c.elsewhere);
    EXPECT_EQ(TagFlag::setCount(), c.elsewhere ? 1u : 0u);
    // Leaves no tag for the next case and returns the compound to its own tree. Index 1 puts it
    // back between the text and the line, and taking it out of the big list first keeps a single
    // owner.
    t.line->tagged = false;
    big.get()->removeAll(t.outer);
    t.list()->insert(1, t.outer);
  }
}

TEST(Traversal, TextOnlyFlags) {
  Tree t;
  // Gives the text one cached pixmap, so that the emptiness checked after disposal is a result and
  // not the starting state.
  t.text->images[0].insert(1, new QPixmap(1, 1));
  applyFunction(t.list(), setTexCallFailedFlag, true);
  EXPECT_TRUE(t.text->texCallFailed);
  applyFunction(t.list(), disposeImages);
  EXPECT_TRUE(t.text->images[0].isEmpty());
  // Both functions must also accept an object that is not a text. The box has none of these
  // fields, so the calls have to pass it by.
  setTexCallFailedFlag(t.box, true);
  disposeImages(t.box);
  setTexCallFailedFlag(t.text, false);
  EXPECT_FALSE(t.text->texCallFailed);
}

TEST(Tests, IsInListSearchesTheTree) {
  Tree t;
  std::unique_ptr<FigText> stranger(makeText(99, "s", 0, 0));
  for (FigObject *o : t.preOrder())
    EXPECT_TRUE(isInList(t.list(), o, false)) << o->id;
  EXPECT_FALSE(isInList(t.list(), stranger.get(), false));
  // The cast picks the object-list overload, since a bare null pointer would fit the others as
  // well.
  EXPECT_FALSE(isInList(static_cast<QList<FigObject *> *>(nullptr), t.text, false));

  // For points the search follows the chain that starts at the first argument. Point 4 is found
  // from the head of the box, while the line's head belongs to another chain.
  EXPECT_TRUE(isInList(t.box->points, t.box->getPoint(4)));
  EXPECT_FALSE(isInList(t.box->points, t.line->points));
  EXPECT_FALSE(isInList(static_cast<FigPoint *>(nullptr), t.box->points));
  EXPECT_FALSE(isInList(t.box->points, static_cast<FigPoint *>(nullptr)));

  // Two default-constructed links have the same contents, so telling them apart requires
  // comparison by address.
  FigLink a, b;
  QList<FigLink *> links{&a};
  EXPECT_TRUE(isInList(&links, &a));
  EXPECT_FALSE(isInList(&links, &b));
  EXPECT_FALSE(isInList(static_cast<QList<FigLink *> *>(nullptr), &a));
}

TEST(Tests, IsClosedByKindAndSubType) {
  // Among polylines only sub-type 1 counts as open, and among splines the odd sub-types count as
  // closed. Ellipses, arcs and compounds give false whatever their outline looks like, because the
  // question is about paths.
  struct Case {
    FigObject *obj;
    bool closed;
  } cases[] = {
      {makeLine(1, 1, {{0, 0}}), false},
      {makeLine(1, 2, {{0, 0}}), true},
      {makeLine(1, 3, {{0, 0}}), true},
      {makeLine(1, 4, {{0, 0}}), true},
      {makeLine(1, 5, {{0, 0}}), true},
      {makeSpline(1, 0, {{0, 0}}), false},
      {makeSpline(1, 1, {{0, 0}}), true},
      {makeSpline(1, 2, {{0, 0}}), false},
      {makeSpline(1, 3, {{0, 0}}), true},
      {makeSpline(1, 4, {{0, 0}}), false},
      {makeSpline(1, 5, {{0, 0}}), true},
      {makeEllipse(1, 0, 0, 1, 1), false},
      {makeArc(1), false},
      {makeCompound(1, {}), false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(isClosed(c.obj), c.closed) << c.obj->objectType << "/" << c.obj->subType;
    // The table holds raw pointers with no other owner, so each object is freed once its row is
    // checked. The failure message above reads the object and must come first.
    delete c.obj;
  }
  EXPECT_FALSE(isClosed(nullptr));
}

TEST(Tests, IsEndpointOfOpenPathsOnly) {
  struct Case {
    // Type 2 builds a polyline and type 3 a spline. Both get three points, so indices 0 and 2 are
    // the ends and 1 is the middle.
    int type, subType;
    bool endpoints;
  } cases[] = {
      {2, 1, true},  {2, 2, false}, {2, 3, false}, {2, 5, false}, {3, 0, true},
      {3, 1, false}, {3, 2, true},  {3, 3, false}, {3, 4, true},  {3, 5, false},
  };
  for (const Case &c : cases) {
    std::unique_ptr<FigObject> o(
        c.type == 2 ? static_cast<FigObject *>(makeLine(1, c.subType, {{0, 0}, {1, 1}, {2, 2}}))
                    : makeSpline(1, c.subType, {{0, 0}, {1, 1}, {2, 2}}));
    FigPath *path = c.type == 2 ? static_cast<FigPath *>(static_cast<FigLine *>(o.get()))
                                : static_cast<FigSpline *>(o.get());
    SCOPED_TRACE(testing::Message() << c.type << "/" << c.subType);
    // The object form first asks whether the path is closed: spline 3/2 accepts points 0 and 2,
    // while 3/3 rejects both although they are the ends of the chain.
    EXPECT_EQ(isEndpoint(o.get(), path->getPoint(0)), c.endpoints);
    EXPECT_EQ(isEndpoint(o.get(), path->getPoint(2)), c.endpoints);
    EXPECT_FALSE(isEndpoint(o.get(), path->getPoint(1)));
    // The path form ignores whether the object is closed.
    EXPECT_TRUE(isEndpoint(path, path->getPoint(2)));
    EXPECT_FALSE(isEndpoint(path, path->getPoint(1)));
  }
  std::unique_ptr<FigEllipse> e(makeEllipse(1, 0, 0, 1, 1));
  // The centre is a real point of the ellipse, yet an object without a path has no endpoints. The
  // null cases below are cast to select the object form and the path form.
  EXPECT_FALSE(isEndpoint(e.get(), &e->center));
  EXPECT_FALSE(isEndpoint(static_cast<FigObject *>(nullptr), &e->center));
  EXPECT_FALSE(isEndpoint(static_cast<FigPath *>(nullptr), &e->center));
}

TEST(Tests, TaggedTestsStayAtTheListLevel) {
  Tree t;
  // Two of the three tags lie inside compounds. At the top level only the text is tagged, so the
  // answer to "more than one" is still no.
  t.box->tagged = true;
  t.ellipse->tagged = true;
  t.text->tagged = true;
  EXPECT_FALSE(moreThanOneTaggedObject(t.list()));
  // The object passed in is left out of the question: the text is the only tagged entry, so there
  // is another one from the line's view but not from its own.
  EXPECT_FALSE(isAnotherObjectTagged(t.list(), t.text));
  EXPECT_TRUE(isAnotherObjectTagged(t.list(), t.line));
  t.line->tagged = true;
  EXPECT_TRUE(moreThanOneTaggedObject(t.list()));
  EXPECT_FALSE(moreThanOneTaggedObject(nullptr));
  EXPECT_FALSE(isAnotherObjectTagged(nullptr, t.text));
}

TEST(Searches, FindObjectByIdInPreOrder) {
  Tree t;
  // Covers the nested objects and the compounds themselves, so the search must test a compound's
  // own id as well as descend into it.
  for (FigObject *o : t.preOrder())
    EXPECT_EQ(findObjectById(t.list(), o->id), o);
  EXPECT_EQ(findObjectById(t.list(), 42), nullptr);
  EXPECT_EQ(findObjectById(nullptr, 1), nullptr);
  // Never matches -1, even when an object has that id.
  t.spline->id = -1;
  EXPECT_EQ(findObjectById(t.list(), -1), nullptr);
  // The first in pre-order wins on a repeated id.
  t.line->id = 5;
  EXPECT_EQ(findObjectById(t.list(), 5), t.ellipse);
}

TEST(Searches, CompoundsByMemberListAndParent) {
  Tree t;
  // A compound is recognised by the address of its member list, not by what the list contains. The
  // top-level list belongs to no compound and gives null.
  EXPECT_EQ(getCompoundByObjectList(t.list(), t.inner->members), t.inner);
  EXPECT_EQ(getCompoundByObjectList(t.list(), t.outer->members), t.outer);
  EXPECT_EQ(getCompoundByObjectList(t.list(), t.list()), nullptr);
  // The answer is the nearest enclosing compound: the spline gives inner, not outer. Null stands
  // both for a top-level object and for a null argument.
  EXPECT_EQ(getParentCompound(t.list(), t.spline), t.inner);
  EXPECT_EQ(getParentCompound(t.list(), t.inner), t.outer);
  EXPECT_EQ(getParentCompound(t.list(), t.box), t.outer);
  EXPECT_EQ(getParentCompound(t.list(), t.text), nullptr);
  EXPECT_EQ(getParentCompound(t.list(), nullptr), nullptr);
}

TEST(Searches, ObjectsByTypeCountsAndMaxId) {
  Tree t;
  QList<FigObject *> found;
  // Looks at direct entries only: the box is a polyline too but lies in a compound, so just the
  // line is found. For the same reason the ellipse search finds nothing.
  getObjectsByType(t.list(), O_POLYLINE, found);
  EXPECT_EQ(found, QList<FigObject *>{t.line});
  found.clear();
  getObjectsByType(t.list(), O_ELLIPSE, found);
  EXPECT_TRUE(found.isEmpty());
  // Compounds are descended into but not counted themselves, so 7 objects less 2 compounds give 5.
  EXPECT_EQ(countObjects(t.list()), 5);
  EXPECT_EQ(countObjects(nullptr), 0);
  EXPECT_EQ(getMaxId(t.list()), 7);
  // The highest id is now on an object two levels down, so a search of the top level alone would
  // still answer 7.
  t.spline->id = 1000;
  EXPECT_EQ(getMaxId(t.list()), 1000);
  QList<FigObject *> empty;
  EXPECT_EQ(getMaxId(&empty), 0);
  EXPECT_EQ(getMaxId(nullptr), 0);
}

TEST(ListEditing, RemoveCopyAndDelete) {
  Tree t;
  // A list of borrowed pointers with the text in it twice. Removal takes out the first occurrence
  // only and leaves the object alive, which the tree still needs.
  QList<FigObject *> view{t.text, t.line, t.text, t.box};
  removeObject(&view, t.text);
  EXPECT_EQ(view, (QList<FigObject *>{t.line, t.text, t.box}));
  removeObject(&view, t.spline);
  removeObject(&view, nullptr);
  removeObject(nullptr, t.text);
  EXPECT_EQ(view.size(), 3);
  QList<FigObject *> gone{t.box, t.line};
  removeObjects(&view, &gone);
  EXPECT_EQ(view, QList<FigObject *>{t.text});
  // The same list is both source and target, so the removal must not lose its place while the list
  // shrinks beneath it.
  removeObjects(&view, &view);
  EXPECT_TRUE(view.isEmpty());
  // The copy appends pointers and does not clone. The empty view grows to 3 entries, and copying
  // it onto itself doubles that to 6 without running on over the entries it adds.
  copyObjectList(t.list(), &view);
  EXPECT_EQ(view, *t.list());
  copyObjectList(&view, &view);
  EXPECT_EQ(view.size(), 6);

  // A null entry must be skipped, and the compound takes its member with it.
  auto *doomed = new QList<FigObject *>{makeText(1, "a", 0, 0), nullptr,
                                        makeCompound(2, {makeBox(3, 0, 0, 1, 1)})};
  deleteObjectList(doomed);
  EXPECT_TRUE(doomed->isEmpty());
  // The function frees the objects and empties the list, but the list itself stays with the
  // caller.
  delete doomed;
  deleteObjectList(nullptr);
}

TEST(ListEditing, ReplaceById) {
  Tree t;
  // Same id as the nested spline, so the exchange happens inside the inner compound and at the
  // same index.
  FigSpline *replacement = makeSpline(6, 0, {{5, 5}});
  EXPECT_TRUE(replaceObjectById(t.list(), replacement));
  EXPECT_EQ(t.inner->members->at(1), replacement);
  // The replaced spline is no longer in the tree and nobody else owns it. The replacement is now
  // freed along with the tree.
  delete t.spline;
  // An id of -1 marks an object without a number and never matches. After the change to 444 the
  // refusal has another cause: no object has that id.
  std::unique_ptr<FigText> none(makeText(-1, "n", 0, 0));
  EXPECT_FALSE(replaceObjectById(t.list(), none.get()));
  none->id = 444;
  EXPECT_FALSE(replaceObjectById(t.list(), none.get()));
  EXPECT_FALSE(replaceObjectById(t.list(), nullptr));

  CFigContext ctx;
  auto *a = makeText(1, "a", 0, 0);
  auto *b3 = makeText(3, "b", 0, 0);
  auto *b = makeCompound(2, {b3});
  ctx.drawing.objects << a << b;
  // The new objects are listed in the opposite order to the drawing, and one of them belongs
  // inside a compound, so matching by position would fail.
  auto *fresh3 = makeText(3, "B", 0, 0);
  auto *fresh1 = makeText(1, "A", 0, 0);
  // This text finds no partner and does not enter the drawing, so it needs an owner of its own. It
  // is also why the result is 2 and not 3.
  OwnedList unmatched{makeText(9, "Z", 0, 0)};
  QList<FigObject *> fresh{fresh3, fresh1, unmatched.list[0]};
  EXPECT_EQ(replaceObjectsById(&ctx, &fresh), 2);
  EXPECT_EQ(ctx.drawing.objects.at(0), fresh1);
  EXPECT_EQ(b->members->at(0), fresh3);
  // The replaced objects are neither deleted nor changed.
  EXPECT_EQ(a->text, "a");
  EXPECT_EQ(b3->text, "b");
  // Both were taken out of the drawing by the replacement, so they are freed here. Their texts had
  // to be read before this.
  delete a;
  delete b3;
}

TEST(Ids, RenumberCompleteAndCheck) {
  {
    OwnedList l{makeCompound(-1, {makeText(-1, "a", 0, 0), makeText(-1, "b", 0, 0)})};
    // Numbering continues from the value passed in, and the last number given is returned.
    // Starting from 0, the compound gets 1 and its members 2 and 3.
    EXPECT_EQ(renumberObjectIds(l.get(), 0), 3);
    auto *c = static_cast<FigCompound *>(l.list[0]);
    EXPECT_EQ(c->id, 1);
    EXPECT_EQ(c->members->at(0)->id, 2);
    EXPECT_EQ(c->members->at(1)->id, 3);
  }
  {
    OwnedList l{makeText(5, "a", 0, 0), makeText(-1, "b", 0, 0), makeText(7, "c", 0, 0)};
    // Only the object with id -1 receives a number, the one after 7. Ids 5 and 7 stay, which is
    // why the caller has to pass the highest id in use.
    EXPECT_EQ(completeObjectIds(l.get(), 7), 8);
    EXPECT_EQ(l.list[0]->id, 5);
    EXPECT_EQ(l.list[1]->id, 8);
    EXPECT_EQ(l.list[2]->id, 7);
    // With nothing to number, the counter comes back unchanged, so a caller can always store the
    // result.
    EXPECT_EQ(completeObjectIds(nullptr, 4), 4);
    EXPECT_EQ(renumberObjectIds(nullptr, 4), 4);
  }
  {
    // Beyond the 32-bit range the counter goes on.
    OwnedList l{makeText(-1, "a", 0, 0)};
    EXPECT_EQ(completeObjectIds(l.get(), 3000000000L), 3000000001L);
  }
  struct Case {
    // The rows place a repeat across levels (1 and 1) and between members (3 and 3), and one id
    // left at -1, which is refused even though it occurs once.
    long outer, innerA, innerB;
    bool ok;
  } cases[] = {{1, 2, 3, true}, {1, 2, 1, false}, {1, 3, 3, false}, {1, -1, 3, false}};
  for (const Case &c : cases) {
    OwnedList l{makeText(c.outer, "a", 0, 0),
                makeCompound(50, {makeText(c.innerA, "b", 0, 0), makeText(c.innerB, "c", 0, 0)})};
    // Starts empty for each row. The set gathers the ids already met, so one carried over would
    // report repeats between unrelated lists.
    QSet<long> seen;
    EXPECT_EQ(checkObjectIds(l.get(), &seen), c.ok) << c.outer << c.innerA << c.innerB;
  }
}

TEST(Ids, ReaderRepairSequence) {
  // Ids stay while unique; a repeat renumbers the whole drawing.
  OwnedList l{makeText(10, "a", 0, 0), makeText(-1, "b", 0, 0),
              makeCompound(4, {makeText(10, "c", 0, 0)})};
  // The steps depend on each other: the maximum is 10, so the missing id becomes 11, and only then
  // can the check look for repeats. It finds 10 twice and numbering restarts at 1: the texts get 1
  // and 2, the compound 3 and its member 4.
  long last = getMaxId(l.get());
  last = completeObjectIds(l.get(), last);
  EXPECT_EQ(l.list[1]->id, 11);
  QSet<long> seen;
  if (!checkObjectIds(l.get(), &seen))
    last = renumberObjectIds(l.get(), 0);
  EXPECT_EQ(last, 4);
  EXPECT_EQ(l.list[0]->id, 1);
  EXPECT_EQ(static_cast<FigCompound *>(l.list[2])->members->at(0)->id, 4);
}

TEST(Ids, AssignNewIdsAndGetIds) {
  CFigContext ctx;
  // The new ids follow this value in pre-order, so the old ids 1 to 7 become 21 to 27. The map
  // records old to new, which is the form needed for renaming links afterwards.
  ctx.lastId = 20;
  Tree t;
  QMap<long, long> map;
  assignNewIDs(&ctx, t.list(), &map);
  EXPECT_EQ(map.size(), 7);
  EXPECT_EQ(map.value(1), 21);
  EXPECT_EQ(map.value(7), 27);
  EXPECT_EQ(t.spline->id, 26);
  QMap<long, long> ids;
  getIDs(t.list(), ids);
  // QMap returns its keys sorted, so this compares the set of ids and not the order of the walk.
  EXPECT_EQ(ids.keys(), (QList<long>{21, 22, 23, 24, 25, 26, 27}));
}

TEST(Links, MaintainLinksRenamesOrDrops) {
  Tree t;
  linkTo(t.line->points, t.box, t.box, 0, 1);
  linkTo(t.line->getPoint(1), t.ellipse, nullptr, -1, -1);
  linkTo(t.spline->points, t.text, nullptr, -1, -1);
  // Targets 3 and 1 have new ids, but the ellipse's id 5 is missing, so the link to it is dropped.
  // The spline's link shows that nested objects are handled as well.
  QMap<long, long> map{{3, 103}, {1, 101}};
  maintainLinks(t.list(), map);
  ASSERT_NE(t.line->points->link, nullptr);
  EXPECT_EQ(t.line->points->link->targetObjId, 103);
  EXPECT_EQ(t.line->getPoint(1)->link, nullptr);
  ASSERT_NE(t.spline->points->link, nullptr);
  EXPECT_EQ(t.spline->points->link->targetObjId, 101);
}

TEST(Links, DeleteDanglingLinks) {
  for (bool taggedOnly : {false, true}) {
    Tree t;
    linkTo(t.line->points, t.box, t.box, 0, 1);
    linkTo(t.line->getPoint(1), t.text, nullptr, -1, -1);
    linkTo(t.spline->points, t.line, t.line, 0, 1);
    // The line is handled in both passes because it is tagged: its link to the box goes, as the
    // box is not among the targets, and its link to the text stays.
    t.line->tagged = true;
    QList<FigObject *> targets{t.text};
    deleteDanglingLinks(&targets, t.list(), taggedOnly);
    EXPECT_EQ(t.line->points->link, nullptr);
    EXPECT_NE(t.line->getPoint(1)->link, nullptr);
    // The spline lies below an untagged compound.
    EXPECT_EQ(t.spline->points->link != nullptr, taggedOnly);
  }
}

// ---- cloning

TEST(Cloning, CloneObjectsKeepsIdsAndOrder) {
  Tree t;
  QList<FigObject *> *clones = cloneObjects(t.list());
  // The list has the three top-level clones. Members are cloned as part of their compounds and do
  // not appear as entries.
  ASSERT_EQ(clones->size(), 3);
  for (int i = 0; i < 3; i++) {
    EXPECT_NE(clones->at(i), t.list()->at(i));
    EXPECT_EQ(clones->at(i)->id, t.list()->at(i)->id);
  }
  deleteListAndObjects(clones);
  EXPECT_EQ(cloneObjects(nullptr), nullptr);

  // The target starts with an object of its own, which the copy replaces: the result has 3 entries
  // and begins with id 1, not 50.
  QList<FigObject *> to{makeText(50, "old", 0, 0)};
  cloneObjects(t.list(), &to);
  ASSERT_EQ(to.size(), 3);
  EXPECT_EQ(to.at(0)->id, 1);
  // Cloning a list onto itself leaves it alone.
  cloneObjects(&to, &to);
  EXPECT_EQ(to.size(), 3);
  // This list lives on the stack, so only the objects in it are freed.
  qDeleteAll(to);
}

TEST(Cloning, ClonedLinksPointIntoTheClonedTarget) {
  // A line attached to a box, cloned together with it: the clone's link must
  // name points of the box's clone, so it stays valid when the sources go.
  OwnedList src{makeBox(1, 0, 0, 100, 100), makeLine(2, 1, {{300, 300}, {100, 50}})};
  auto *box = static_cast<FigLine *>(src.list[0]);
  auto *line = static_cast<FigLine *>(src.list[1]);
  linkTo(last_point(line->points), box, box, 1, 2);
  QList<FigObject *> *clones = cloneObjects(src.get());
  // The sources go before the link is examined, so a pointer still aimed at the old box would be
  // left dangling. Clearing the list afterwards keeps its owner from freeing the same objects
  // again.
  qDeleteAll(src.list);
  src.list.clear();
  auto *boxCopy = static_cast<FigLine *>(clones->at(0));
  FigLink *link = last_point(static_cast<FigLine *>(clones->at(1))->points)->link;
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->targetLeftPoint, boxCopy->getPoint(1));
  EXPECT_EQ(link->targetRightPoint, boxCopy->getPoint(2));
  // Reads through the pointer, which requires the target point to be alive. The box runs from 0 to
  // 100, and its point 1 has x = 100.
  EXPECT_EQ(link->targetLeftPoint->x, 100);
  deleteListAndObjects(clones);
}

TEST(Cloning, CopiesKeepLinksOnlyAmongThemselves) {
  CFigContext ctx;
  auto *box = makeBox(ctx.getNextId(), 0, 0, 100, 100);
  auto *circle = makeEllipse(ctx.getNextId(), 500, 500, 50, 50);
  auto *line = makeLine(ctx.getNextId(), 1, {{100, 50}, {300, 300}, {450, 500}});
  // One line with two links, one to an object that will be copied with it and one to an object
  // that will not. The copy must treat them differently.
  linkTo(line->points, box, box, 1, 2);
  linkTo(last_point(line->points), circle, nullptr, -1, -1);
  ctx.drawing.objects << box << circle << line;

  QList<FigObject *> both{box, line};
  QList<FigObject *> *copies = cloneObjectsAndMaintainLinks(&ctx, &both);
  ASSERT_EQ(copies->size(), 2);
  auto *boxCopy = static_cast<FigLine *>(copies->at(0));
  auto *lineCopy = static_cast<FigLine *>(copies->at(1));
  // The three originals used ids 1 to 3, so the copies take 4 and 5 from the context in list
  // order.
  EXPECT_EQ(boxCopy->id, 4);
  EXPECT_EQ(lineCopy->id, 5);
  FigLink *link = lineCopy->points->link;
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->targetObjId, boxCopy->id);
  // The link must be rewired at both ends: its source is the copied line's own point, and its
  // target id, indices and points belong to the copied box.
  EXPECT_EQ(link->srcPoint, lineCopy->points);
  EXPECT_EQ(link->targetLeftPointIdx, 1);
  EXPECT_EQ(link->targetLeftPoint, boxCopy->getPoint(1));
  EXPECT_EQ(link->targetRightPoint, boxCopy->getPoint(2));
  // The circle was not copied: that link is gone.
  EXPECT_EQ(last_point(lineCopy->points)->link, nullptr);
  // The sources are untouched.
  EXPECT_EQ(line->points->link->targetObjId, box->id);
  // Copying must work on the clone's link alone. If source and copy shared one link, the original
  // line would now point at the copied box.
  EXPECT_EQ(line->points->link->targetLeftPoint, box->getPoint(1));
  deleteListAndObjects(copies);

  // Copied without either target, the line loses both links, although the box and the circle are
  // still in the drawing.
  QList<FigObject *> *alone = cloneObjectsAndMaintainLinks(&ctx, line);
  ASSERT_EQ(alone->size(), 1);
  EXPECT_EQ(alone->at(0)->id, 6);
  for (FigPoint *p = static_cast<FigLine *>(alone->at(0))->points; p; p = p->next)
    EXPECT_EQ(p->link, nullptr);
  deleteListAndObjects(alone);
  EXPECT_EQ(cloneObjectsAndMaintainLinks(&ctx, static_cast<QList<FigObject *> *>(nullptr)),
            nullptr);
}

TEST(Cloning, LinkWhoseIndexLeftTheTargetIsDropped) {
  CFigContext ctx;
  auto *box = makeBox(1, 0, 0, 100, 100);
  auto *line = makeLine(2, 1, {{100, 50}, {300, 300}});
  FigLink *link = linkTo(line->points, box, box, 1, 2);
  // Index 9 lies beyond the points of the box. Target points are looked up again by index in the
  // copy, and as this one cannot be found, the whole link goes rather than keeping half a segment.
  link->targetRightPointIdx = 9;
  OwnedList src{box, line};
  QList<FigObject *> *copies = cloneObjectsAndMaintainLinks(&ctx, src.get());
  EXPECT_EQ(static_cast<FigLine *>(copies->at(1))->points->link, nullptr);
  deleteListAndObjects(copies);
}

TEST(Cloning, CompoundCopiesAreLinkedAmongThemselves) {
  // Copying a compound whose members are linked: the copy's link names the
  // copied member and its chain, never the original.
  CFigContext ctx;
  // Sets the new ids apart from the originals 1 to 3. The compound copy takes 11 and its members
  // follow in order, so the box becomes 12.
  ctx.lastId = 10;
  auto *box = makeBox(2, 0, 0, 100, 100);
  auto *line = makeLine(3, 1, {{100, 50}, {300, 300}});
  linkTo(line->points, box, box, 1, 2);
  ctx.drawing.objects << makeCompound(1, {box, line});
  // Passing a single object still returns a list, here with the compound as its one entry. Box and
  // line are copied together inside it, so the link between them survives.
  QList<FigObject *> *copies = cloneObjectsAndMaintainLinks(&ctx, ctx.drawing.objects.at(0));
  auto *c = static_cast<FigCompound *>(copies->at(0));
  EXPECT_EQ(c->id, 11);
  auto *boxCopy = static_cast<FigLine *>(c->members->at(0));
  auto *lineCopy = static_cast<FigLine *>(c->members->at(1));
  EXPECT_EQ(boxCopy->id, 12);
  FigLink *link = lineCopy->points->link;
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->targetObjId, 12);
  EXPECT_EQ(link->targetLeftPoint, boxCopy->getPoint(1));
  deleteListAndObjects(copies);
}

TEST(Cloning, ResolveLinkPointsLeavesOutsideTargetsAlone) {
  // The target is deliberately kept out of the list given to the function. It is declared first,
  // so it outlives the line that points at it.
  std::unique_ptr<FigLine> outside(makeBox(1, 0, 0, 10, 10));
  OwnedList l{makeLine(2, 1, {{10, 5}, {50, 50}})};
  auto *line = static_cast<FigLine *>(l.list[0]);
  linkTo(line->points, outside.get(), outside.get(), 1, 2);
  resolveLinkPoints(l.get());
  ASSERT_NE(line->points->link, nullptr);
  // A target that is not in the list is no reason to drop the link here, unlike when copies are
  // made with new ids. The existing pointers are kept as they are.
  EXPECT_EQ(line->points->link->targetLeftPoint, outside->getPoint(1));
  resolveLinkPoints(nullptr);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
