// Edits of many objects at once. Deleting many objects in one step (Delete,
// Cut): the step run as one pass must leave the drawing, the recorded places
// and the detached links exactly as deleting the objects one after the other
// does. Every whole-selection edit (Delete, Cut, key move, drag, group,
// break, flip, update tool) keeps links and ids, and its undo and redo give
// back the files saved before and after it byte for byte. The drawing links
// lines to kept and to deleted targets, from inside and from outside
// compounds, and between deleted objects.

#include "Builders.h"
#include "drawing_fixtures.h"
#include "fig_test_util.h"

#include "model/ObjectFunctions.h"
#include "model/actions.h"
#include "model/editorState.h"
#include "model/listBounds.h"
#include "model/u_compound.h"
#include "model/w_layers.h"
#include "modes/e_clipboard.h"
#include "modes/e_compound.h"
#include "modes/e_delete.h"
#include "modes/e_flip.h"
#include "modes/e_rotate.h"
#include "modes/e_scale.h"
#include "modes/e_select.h"
#include "modes/e_update.h"
#include "modes/mode.h"
#include "modes/newObject.h"
#include "modes/u_attrUpdate.h"

#include <QCoreApplication>
#include <QPoint>
#include <QSet>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

using fixtures::linkPoint;
using fixtures::makeCompound;
using fixtures::makeEllipse;
using fixtures::makeLine;

// Targets (boxes, ellipses, compounds holding targets) and open lines whose
// ends link to targets a few places back or ahead, so that a deletion meets
// links from kept lines, from deleted lines and from lines inside compounds.
void buildDrawing(CFigContext *ctx, int groups) {
  QList<FigObject *> *top = &ctx->drawing.objects;
  QList<FigObject *> targets;
  for (int g = 0; g < groups; ++g) {
    const int x = g * 2000;
    FigLine *box =
        makeLine(ctx, 40 + g % 7, {{x, 0}, {x + 900, 0}, {x + 900, 600}, {x, 600}, {x, 0}}, T_BOX);
    FigEllipse *ellipse = makeEllipse(ctx, 30 + g % 5, x + 400, 1500);
    FigLine *inner =
        makeLine(ctx, 20, {{x, 3000}, {x + 600, 3000}, {x + 600, 3600}, {x, 3000}}, T_POLYGON);
    FigLine *innerLine = makeLine(ctx, 21, {{x + 100, 3100}, {x + 800, 4000}});
    FigCompound *group = makeCompound(ctx, {inner, innerLine});
    targets.append({box, ellipse, inner});
    list_add(ctx, top, box);
    list_add(ctx, top, ellipse);
    list_add(ctx, top, group);
    if (targets.size() > 4)
      linkPoint(innerLine->points, targets.at(targets.size() - 5));
  }
  // Lines after all targets, each linking to two of them; some land inside
  // compounds with the objects they link to.
  for (int k = 0; k < targets.size(); ++k) {
    FigLine *line = makeLine(ctx, 10 + k % 3, {{k * 100, 5000}, {k * 100 + 50, 5600}});
    linkPoint(line->points, targets.at(k));
    linkPoint(line->points->next, targets.at((k * 7 + 3) % targets.size()));
    if (k % 5 == 4) {
      FigEllipse *partner = makeEllipse(ctx, 12, k * 100, 6000);
      FigLine *other = makeLine(ctx, 13, {{k * 100, 6500}, {k * 100 + 40, 6900}});
      linkPoint(other->points, partner);
      list_add(ctx, top, makeCompound(ctx, {line, partner, other}));
    } else {
      list_add(ctx, top, line);
    }
  }
  // Compounds carry their measured corners, as read from a file.
  for (FigObject *obj : std::as_const(*top))
    if (FigCompound *c = asCompound(obj))
      recomputeCompoundBounds(ctx, c);
}

// The drawing above with its depths counted, as a figure read from a file.
void buildCountedDrawing(CFigContext *ctx, int groups) {
  buildDrawing(ctx, groups);
  reset_depths(ctx);
  add_depth(ctx, &ctx->drawing.objects);
}

// Where each link a deletion detached starts: the id of the line carrying it
// and the place of its point on the line.
QList<QPair<long, int>> linkSources(const QList<FigLink *> &links, CFigContext *ctx) {
  QList<QPair<long, int>> out;
  for (FigLink *link : links) {
    long owner = -1;
    int place = -1;
    // The line is out of the drawing or in it: search both the drawing and
    // the deleted objects.
    std::function<void(FigObject *)> find = [&](FigObject *obj) {
      if (FigPath *path = pathOf(obj)) {
        int i = 0;
        for (FigPoint *p = path->points; p; p = p->next, ++i)
          if (p == link->srcPoint) {
            owner = obj->id;
            place = i;
          }
      } else if (QList<FigObject *> *m = membersOf(obj)) {
        for (FigObject *member : std::as_const(*m))
          find(member);
      }
    };
    walkTree(&ctx->drawing.objects, [&](FigObject *obj) { find(obj); });
    for (ActionItem *a : ctx->undoQueue.undoList.isEmpty() ? QList<ActionItem *>()
                                                           : *ctx->undoQueue.undoList.last()) {
      if (a->object)
        find(a->object);
      for (FigObject *obj : std::as_const(a->objects))
        find(obj);
    }
    out.append({owner, place});
  }
  return out;
}

struct Selection {
  const char *name;
  std::function<bool(int place, FigObject *obj)> picks;
  bool reversed; // the step deletes the picked objects from the last up
};

class BulkDeleteTest : public ::testing::TestWithParam<Selection> {};

// Undoes and redoes the document's last step three times: each undo gives
// back the file `before` and each redo the file `done`, byte for byte, with
// the depth counts right.
void undoAndRedoThrice(CFigContext *ctx, const QByteArray &before, const QByteArray &done) {
  for (int cycle = 0; cycle < 3; ++cycle) {
    ctx->undoQueue.undo();
    ASSERT_EQ(figtest::figureBytes(ctx), before) << "cycle " << cycle;
    ASSERT_EQ(fixtures::depthMismatch(ctx), "") << "cycle " << cycle;
    ctx->undoQueue.redo();
    ASSERT_EQ(figtest::figureBytes(ctx), done) << "cycle " << cycle;
    ASSERT_EQ(fixtures::depthMismatch(ctx), "") << "cycle " << cycle;
  }
}

// The step a Delete of the picked objects records, not yet run.
QList<ActionItem *> *deleteStep(CFigContext *ctx, const Selection &sel) {
  auto *step = new QList<ActionItem *>;
  QList<FigObject *> *top = &ctx->drawing.objects;
  for (int i = 0; i < top->size(); ++i)
    if (sel.picks(i, top->at(i)))
      step->append(new DeleteAction(top->at(i), top));
  if (sel.reversed)
    std::reverse(step->begin(), step->end());
  return step;
}

TEST_P(BulkDeleteTest, OnePassLeavesWhatDeletingOneByOneLeaves) {
  const Selection &sel = GetParam();
  CFigContext single, together;
  buildDrawing(&single, 12);
  buildDrawing(&together, 12);
  reset_depths(&single);
  add_depth(&single, &single.drawing.objects);
  reset_depths(&together);
  add_depth(&together, &together.drawing.objects);
  const QByteArray before = figtest::figureBytes(&single);
  ASSERT_EQ(figtest::figureBytes(&together), before);
  ASSERT_TRUE(before.contains("<link")) << "the drawing carries links";

  QList<ActionItem *> *one = deleteStep(&single, sel);
  QList<ActionItem *> *all = deleteStep(&together, sel);
  ASSERT_GT(one->size(), 1);
  fixtures::recordStep(&single, one);
  ASSERT_TRUE(executeDeletesTogether(&together, *all));
  together.undoQueue.addActionList(all);

  const QByteArray done = figtest::figureBytes(&single);
  ASSERT_NE(done, before);
  EXPECT_EQ(figtest::figureBytes(&together), done);
  EXPECT_EQ(fixtures::depthMismatch(&together), "");
  int detached = 0;
  for (int i = 0; i < one->size(); ++i) {
    auto *a = static_cast<DeleteAction *>(one->at(i));
    auto *b = static_cast<DeleteAction *>(all->at(i));
    EXPECT_EQ(b->formerIndex, a->formerIndex) << "deletion " << i;
    EXPECT_EQ(linkSources(b->removedLinks, &together), linkSources(a->removedLinks, &single))
        << "deletion " << i;
    detached += int(a->removedLinks.size());
  }
  EXPECT_GT(detached, 0) << "the deletions detach links";

  // The undo of the one-pass step against the actions undone one by one.
  for (auto it = one->crbegin(); it != one->crend(); ++it)
    (*it)->undo(&single);
  ASSERT_EQ(figtest::figureBytes(&single), before);
  ASSERT_NO_FATAL_FAILURE(undoAndRedoThrice(&together, before, done));
  // Put the one-by-one document back in its executed state for its queue.
  for (ActionItem *a : std::as_const(*one))
    a->execute(&single);
}

// One action for the whole deletion leaves the file, the places and the
// detached links the deletions one by one leave, and its undo and redo give
// back the files byte for byte.
TEST_P(BulkDeleteTest, OneActionLeavesWhatDeletingOneByOneLeaves) {
  const Selection &sel = GetParam();
  CFigContext single, together;
  buildCountedDrawing(&single, 12);
  buildCountedDrawing(&together, 12);
  const QByteArray before = figtest::figureBytes(&single);
  ASSERT_EQ(figtest::figureBytes(&together), before);

  QList<ActionItem *> *one = deleteStep(&single, sel);
  QList<ActionItem *> *picked = deleteStep(&together, sel);
  QList<FigObject *> objects;
  for (ActionItem *a : std::as_const(*picked))
    objects.append(a->object);
  qDeleteAll(*picked);
  delete picked;
  fixtures::recordStep(&single, one);
  auto *action = new DeleteObjectsAction(objects, &together.drawing.objects);
  action->execute(&together);
  together.undoQueue.addAction(action);

  const QByteArray done = figtest::figureBytes(&single);
  ASSERT_NE(done, before);
  EXPECT_EQ(figtest::figureBytes(&together), done);
  EXPECT_EQ(fixtures::depthMismatch(&together), "");
  QList<int> places, expectedPlaces;
  QList<FigLink *> links;
  for (ActionItem *a : std::as_const(*one)) {
    expectedPlaces.append(static_cast<DeleteAction *>(a)->formerIndex);
    links.append(static_cast<DeleteAction *>(a)->removedLinks);
  }
  places.append(QList<int>(action->formerIndices.cbegin(), action->formerIndices.cend()));
  EXPECT_EQ(places, expectedPlaces);
  QList<QPair<long, int>> sources = linkSources(action->removedLinks, &together);
  QList<QPair<long, int>> expectedSources = linkSources(links, &single);
  ASSERT_FALSE(expectedSources.isEmpty()) << "the deletions detach links";
  std::sort(sources.begin(), sources.end());
  std::sort(expectedSources.begin(), expectedSources.end());
  EXPECT_EQ(sources, expectedSources);

  ASSERT_NO_FATAL_FAILURE(undoAndRedoThrice(&together, before, done));
}

INSTANTIATE_TEST_SUITE_P(
    Selections, BulkDeleteTest,
    ::testing::Values(
        Selection{"Everything", [](int, FigObject *) { return true; }, false},
        Selection{"EveryOther", [](int i, FigObject *) { return i % 2 == 0; }, false},
        Selection{"TargetsOnly",
                  [](int, FigObject *obj) {
                    return obj->objectType != O_POLYLINE || obj->subType != T_POLYLINE;
                  },
                  false},
        Selection{"LinesAndCompounds",
                  [](int i, FigObject *obj) { return obj->objectType == O_COMPOUND || i % 3 == 1; },
                  false},
        Selection{"EveryThirdFromTheEnd", [](int i, FigObject *) { return i % 3 != 2; }, true}),
    [](const ::testing::TestParamInfo<Selection> &info) { return std::string(info.param.name); });

// Cut takes the tagged objects as one step through the same pass; undo and
// redo give back the files byte for byte.
TEST(BulkCutTest, CutOfTaggedObjectsUndoesAndRedoesByteForByte) {
  CFigContext ctx;
  buildCountedDrawing(&ctx, 10);
  QList<FigObject *> *top = &ctx.drawing.objects;
  for (int i = 0; i < top->size(); ++i)
    top->at(i)->tagged = i % 4 != 1;
  const QByteArray before = figtest::figureBytes(&ctx);
  QList<FigObject *> *cut = cutTaggedOjects(&ctx);
  ASSERT_NE(cut, nullptr);
  EXPECT_GT(cut->size(), 1);
  delete cut; // the list only: the objects belong to the step
  ASSERT_EQ(ctx.undoQueue.undoList.size(), 1);
  const QByteArray done = figtest::figureBytes(&ctx);
  EXPECT_NE(done, before);
  EXPECT_EQ(fixtures::depthMismatch(&ctx), "");
  for (int cycle = 0; cycle < 3; ++cycle) {
    ctx.undoQueue.undo();
    ASSERT_EQ(figtest::figureBytes(&ctx), before) << "cycle " << cycle;
    ctx.undoQueue.redo();
    ASSERT_EQ(figtest::figureBytes(&ctx), done) << "cycle " << cycle;
  }
}

// Inside an opened compound the deletions take members of it: the one-pass
// step leaves the same file as the deletions one by one, the compound's
// corners follow, and undo and redo give back the files byte for byte.
TEST(BulkCutTest, ManyDeletionsInsideAnOpenCompoundMatchOneByOne) {
  QByteArray files[2];
  for (int together = 0; together < 2; ++together) {
    CFigContext ctx;
    buildDrawing(&ctx, 8);
    QList<FigObject *> *top = &ctx.drawing.objects;
    auto *all = new FigCompound;
    all->id = ctx.getNextId();
    *all->members = *top;
    // A line outside the compound links to a member that is deleted.
    FigLine *outside = makeLine(&ctx, 5, {{0, -500}, {300, -800}});
    linkPoint(outside->points, all->members->at(0));
    *top = {all, outside};
    recomputeCompoundBounds(&ctx, all);
    reset_depths(&ctx);
    add_depth(&ctx, top);
    open_compound(&ctx, all);
    QList<FigObject *> *root = ctx.getWorkingRoot();
    ASSERT_EQ(root, all->members);
    const QByteArray before = figtest::figureBytes(&ctx);
    auto *step = new QList<ActionItem *>;
    for (int i = 0; i < root->size(); ++i)
      if (i % 3 != 2)
        step->append(new DeleteAction(root->at(i), root));
    if (together) {
      ASSERT_TRUE(executeDeletesTogether(&ctx, *step));
      ctx.undoQueue.addActionList(step);
    } else {
      fixtures::recordStep(&ctx, step);
    }
    EXPECT_EQ(outside->points->link, nullptr) << "the link to the deleted member is detached";
    EXPECT_EQ(fixtures::depthMismatch(&ctx), "");
    close_compound(&ctx, false);
    files[together] = figtest::figureBytes(&ctx);
    open_compound(&ctx, all);
    if (together) {
      for (int cycle = 0; cycle < 3; ++cycle) {
        ctx.undoQueue.undo();
        ASSERT_EQ(figtest::figureBytes(&ctx), before) << "cycle " << cycle;
        ASSERT_NE(outside->points->link, nullptr) << "cycle " << cycle;
        ctx.undoQueue.redo();
        ASSERT_EQ(fixtures::depthMismatch(&ctx), "") << "cycle " << cycle;
      }
    }
  }
  EXPECT_EQ(files[1], files[0]);
}

// Breaking many compounds in one pass leaves the list, the recorded places
// and, after undo, the file the breaks one by one leave, whatever their
// order.
TEST(BulkBreakTest, OnePassMatchesBreakingOneByOne) {
  for (bool reversed : {false, true}) {
    QByteArray files[2], undone[2];
    QList<int> places[2];
    for (int together = 0; together < 2; ++together) {
      CFigContext ctx;
      buildCountedDrawing(&ctx, 9);
      QList<FigObject *> *top = &ctx.drawing.objects;
      const QByteArray before = figtest::figureBytes(&ctx);
      auto *step = new QList<ActionItem *>;
      for (FigObject *obj : std::as_const(*top))
        if (FigCompound *c = asCompound(obj))
          step->append(new BreakCompoundAction(c, top));
      ASSERT_GT(step->size(), 5);
      if (reversed)
        std::reverse(step->begin(), step->end());
      if (together) {
        ASSERT_TRUE(executeBreaksTogether(&ctx, *step));
        ctx.undoQueue.addActionList(step);
      } else {
        fixtures::recordStep(&ctx, step);
      }
      for (ActionItem *a : std::as_const(*step))
        places[together].append(static_cast<BreakCompoundAction *>(a)->formerIndex);
      files[together] = figtest::figureBytes(&ctx);
      EXPECT_EQ(fixtures::depthMismatch(&ctx), "");
      ctx.undoQueue.undo();
      undone[together] = figtest::figureBytes(&ctx);
      EXPECT_EQ(undone[together], before);
      ctx.undoQueue.redo();
      EXPECT_EQ(figtest::figureBytes(&ctx), files[together]);
    }
    EXPECT_EQ(files[1], files[0]) << "reversed " << reversed;
    EXPECT_EQ(places[1], places[0]) << "reversed " << reversed;
  }
}

// ---- Pasting many objects

struct PasteCase {
  const char *name;
  int every;   // every so many top-level objects go to the clipboard
  bool cancel; // the paste is given up with the right button
};

class BulkPasteTest : public ::testing::TestWithParam<PasteCase> {
protected:
  void TearDown() override {
    setClipboard(nullptr);
    clearCanvasHandlers();
    resetEditorState();
  }
};

int linksIn(QList<FigObject *> *list) {
  int links = 0;
  walkTree(list, [&links](FigObject *obj) {
    if (FigPath *path = pathOf(obj))
      for (FigPoint *p = path->points; p; p = p->next)
        links += p->link ? 1 : 0;
  });
  return links;
}

// The paste as the window runs it: the clones float with the pointer, and
// the press puts them at the end of the list in the clipboard's order, moved
// by the drop's offset, with fresh ids and the links among them kept; undo
// and redo give back the files byte for byte. A cancelled paste leaves the
// file as it was and records nothing.
TEST_P(BulkPasteTest, PlacesTheCopiesAtTheEndAndUndoesByteForByte) {
  const PasteCase &c = GetParam();
  resetEditorState();
  CFigContext ctx;
  buildCountedDrawing(&ctx, 10);
  QList<FigObject *> *top = &ctx.drawing.objects;
  QList<FigObject *> picked;
  for (qsizetype i = 0; i < top->size(); ++i)
    if (i % c.every == 0)
      picked.append(top->at(i));
  QList<FigObject *> *clip = cloneObjects(&picked);
  deleteDanglingLinks(clip, clip, false);
  setClipboard(clip);
  const int clipLinks = linksIn(clip);
  ASSERT_GT(clipLinks, 0) << "the copies link to each other";
  const QByteArray before = figtest::figureBytes(&ctx);
  const qsizetype count = top->size();
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  objectlist_bound(&ctx, clip, &xmin, &ymin, &xmax, &ymax, false, true, true);
  const QPoint drop(3150, 2075);
  const QPoint offset = drop - QPoint((xmax - xmin) / 2 + xmin, (ymax - ymin) / 2 + ymin);

  previous_command = cur_command;
  clippaste_selected(&ctx, 3000, 2000);
  ASSERT_EQ(top->size(), count + clip->size()) << "the clones float in the drawing";
  ASSERT_NE(canvas_locmove_proc2, nullptr);
  canvas_locmove_proc2(&ctx, ctx.movingObjects, 3100, 2050);
  if (c.cancel) {
    ASSERT_NE(canvas_middlebut_proc, nullptr);
    canvas_middlebut_proc(&ctx, 3100, 2050);
    EXPECT_EQ(figtest::figureBytes(&ctx), before);
    EXPECT_EQ(fixtures::depthMismatch(&ctx), "");
    EXPECT_TRUE(ctx.undoQueue.undoList.isEmpty());
    return;
  }
  ASSERT_NE(canvas_leftbut_proc, nullptr);
  canvas_leftbut_proc(&ctx, drop.x(), drop.y());
  ASSERT_EQ(ctx.undoQueue.undoList.size(), 1) << "one undo step";
  ASSERT_EQ(top->size(), count + clip->size());
  const QByteArray done = figtest::figureBytes(&ctx);
  EXPECT_EQ(fixtures::depthMismatch(&ctx), "");
  EXPECT_EQ(done.count("<link"), before.count("<link") + clipLinks) << "links among copies kept";
  QSet<long> ids;
  walkTree(top, [&ids](FigObject *obj) {
    if (obj->id != -1) {
      EXPECT_FALSE(ids.contains(obj->id)) << "id " << obj->id << " twice";
    }
    ids.insert(obj->id);
  });
  for (qsizetype i = 0; i < clip->size(); ++i) {
    FigObject *placed = top->at(count + i);
    FigObject *source = clip->at(i);
    ASSERT_EQ(placed->objectType, source->objectType) << "copy " << i;
    EXPECT_TRUE(placed->tagged) << "copy " << i;
    if (FigPath *path = pathOf(placed)) {
      EXPECT_EQ(QPoint(path->points->x, path->points->y),
                QPoint(pathOf(source)->points->x, pathOf(source)->points->y) + offset)
          << "copy " << i;
    }
  }
  ASSERT_NO_FATAL_FAILURE(undoAndRedoThrice(&ctx, before, done));
}

INSTANTIATE_TEST_SUITE_P(Pastes, BulkPasteTest,
                         ::testing::Values(PasteCase{"Everything", 1, false},
                                           PasteCase{"EveryThird", 3, false},
                                           PasteCase{"EverythingCancelled", 1, true}),
                         [](const ::testing::TestParamInfo<PasteCase> &info) {
                           return std::string(info.param.name);
                         });

// ---- Whole-selection edits through the modes' own calls

bool isOpenLine(FigObject *obj) {
  return obj->objectType == O_POLYLINE && obj->subType == T_POLYLINE;
}

// The lines linked to targets stay unselected, so that they follow: the top
// level ones and the compounds whose first member is one.
bool isTargetSide(FigObject *obj) {
  if (isOpenLine(obj))
    return false;
  QList<FigObject *> *m = membersOf(obj);
  return !(m && !m->isEmpty() && isOpenLine(m->first()));
}

FigObject *lastCompound(CFigContext *ctx) {
  QList<FigObject *> *top = &ctx->drawing.objects;
  return !top->isEmpty() && top->last()->objectType == O_COMPOUND ? top->last() : nullptr;
}

void tagAll(CFigContext *ctx, bool targetsOnly) {
  for (FigObject *obj : std::as_const(ctx->drawing.objects))
    obj->tagged = !targetsOnly || isTargetSide(obj);
}

struct WholeStep {
  const char *name;
  bool targetsOnly; // the linked lines stay unselected and follow
  bool onCompound;  // the step works on a compound of everything, made first
  bool keepsLinks;  // every link of the file is still there after the step
  bool moves;       // the selection moves by (150, 75)
  std::function<void(CFigContext *)> run;
  int groups = 10; // of buildDrawing
};

class WholeSelectionTest : public ::testing::TestWithParam<WholeStep> {
protected:
  void TearDown() override {
    setClipboard(nullptr);
    clearCanvasHandlers();
    resetEditorState();
  }
};

// The point lists of the untagged top-level lines.
QList<QList<QPoint>> untaggedLinePoints(CFigContext *ctx) {
  QList<QList<QPoint>> out;
  for (FigObject *obj : std::as_const(ctx->drawing.objects)) {
    if (obj->tagged)
      continue;
    FigObject *line = obj;
    if (!isOpenLine(obj) && membersOf(obj) && !membersOf(obj)->isEmpty())
      line = membersOf(obj)->first();
    if (!line || !isOpenLine(line))
      continue;
    out.append(testsupport::pointsOf(pathOf(line)));
  }
  return out;
}

TEST_P(WholeSelectionTest, KeepsLinksAndIdsAndUndoesByteForByte) {
  const WholeStep &step = GetParam();
  resetEditorState();
  CFigContext ctx;
  buildCountedDrawing(&ctx, step.groups);
  if (step.onCompound) {
    tagAll(&ctx, false);
    create_compoundobject(&ctx, 0, 0);
    ASSERT_NE(lastCompound(&ctx), nullptr);
  }
  tagAll(&ctx, step.targetsOnly);
  const QByteArray before = figtest::figureBytes(&ctx);
  const qsizetype steps = ctx.undoQueue.undoList.size();
  const QList<QList<QPoint>> followersBefore = untaggedLinePoints(&ctx);
  step.run(&ctx);
  ASSERT_EQ(ctx.undoQueue.undoList.size(), steps + 1) << "one undo step";
  const QByteArray done = figtest::figureBytes(&ctx);
  ASSERT_NE(done, before);
  EXPECT_EQ(fixtures::depthMismatch(&ctx), "");
  if (step.keepsLinks) {
    EXPECT_EQ(done.count("<link"), before.count("<link")) << "links kept";
  }
  if (step.targetsOnly && step.moves) {
    // Both ends of every following line are linked to moved targets: the
    // whole line moved with them.
    const QList<QList<QPoint>> followersAfter = untaggedLinePoints(&ctx);
    ASSERT_EQ(followersAfter.size(), followersBefore.size());
    ASSERT_FALSE(followersBefore.isEmpty());
    for (qsizetype i = 0; i < followersBefore.size(); ++i) {
      ASSERT_EQ(followersAfter[i].size(), followersBefore[i].size());
      for (qsizetype k = 0; k < followersBefore[i].size(); ++k)
        EXPECT_EQ(followersAfter[i][k] - followersBefore[i][k], QPoint(150, 75))
            << "line " << i << " point " << k;
    }
  }
  ASSERT_NO_FATAL_FAILURE(undoAndRedoThrice(&ctx, before, done));
}

void dragBy(CFigContext *ctx, int dx, int dy) {
  fix_x = 3000;
  fix_y = 2000;
  init_object_dragging(ctx, fix_x, fix_y);
  translateTaggedOjects(ctx, fix_x + dx, fix_y + dy);
}

// The drag as the select mode runs it: the press on the first tagged
// object's corner, the first move that lifts the selection, two more moves
// and the release, each through the handler the mode installed.
void dragThroughMode(CFigContext *ctx, int dx, int dy) {
  select_selected(ctx);
  FigObject *hit = nullptr;
  for (FigObject *obj : std::as_const(ctx->drawing.objects))
    if (obj->tagged && !hit)
      hit = obj;
  ASSERT_NE(hit, nullptr);
  int x = 0, y = 0, x2 = 0, y2 = 0;
  hit->getBounds(ctx, &x, &y, &x2, &y2, false, false);
  ASSERT_TRUE(tag_action(ctx, hit, hit->objectType, x, y, x, y));
  ASSERT_EQ(canvas_leftbutUp_proc, cancel_startdragging);
  canvas_locmove_proc = init_object_dragging;
  canvas_locmove_proc(ctx, x + dx / 3, y + dy / 3);
  ASSERT_NE(canvas_locmove_proc2, nullptr);
  canvas_locmove_proc2(ctx, ctx->movingObjects, x + dx / 3, y + dy / 3);
  canvas_locmove_proc2(ctx, ctx->movingObjects, x + dx / 2, y + dy / 2);
  ASSERT_EQ(canvas_leftbutUp_proc, translateTaggedOjects);
  canvas_leftbutUp_proc(ctx, x + dx, y + dy);
}

// The scale mode on the compound of everything: a press on its lower right
// corner, two moves and the release, through the mode's handlers.
void scaleThroughMode(CFigContext *ctx) {
  scale_compound_selected(ctx);
  auto *c = static_cast<FigCompound *>(lastCompound(ctx));
  ASSERT_NE(c, nullptr);
  const int x = c->lowerRight.x, y = c->lowerRight.y;
  canvas_leftbut_proc(ctx, x, y);
  ASSERT_EQ(ctx->curObject, c);
  ASSERT_NE(canvas_locmove_proc2, nullptr);
  canvas_locmove_proc2(ctx, ctx->movingObjects, x + 900, y + 300);
  canvas_locmove_proc2(ctx, ctx->movingObjects, x + 1800, y + 600);
  ASSERT_NE(canvas_leftbutUp_proc, nullptr);
  canvas_leftbutUp_proc(ctx, x + 1800, y + 600);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, WholeSelectionTest,
    ::testing::Values(WholeStep{"Delete", false, false, false, false,
                                [](CFigContext *ctx) { delete cutTaggedOjects(ctx); }},
                      WholeStep{"Cut", false, false, false, false,
                                [](CFigContext *ctx) { setClipboard(cutCopyTaggedOjects(ctx)); }},
                      // Enough objects that the clipboard's copies are made
                      // after the cut.
                      WholeStep{"CutCopiedLater", false, false, false, false,
                                [](CFigContext *ctx) { cutToClipboard(ctx); }, 90},
                      WholeStep{"DeleteTargets", true, false, false, false,
                                [](CFigContext *ctx) { delete cutTaggedOjects(ctx); }},
                      WholeStep{"KeyMove", false, false, true, true,
                                [](CFigContext *ctx) { moveTaggedObjects(ctx, 150, 75); }},
                      WholeStep{"KeyMoveTargets", true, false, true, true,
                                [](CFigContext *ctx) { moveTaggedObjects(ctx, 150, 75); }},
                      WholeStep{"Drag", false, false, true, true,
                                [](CFigContext *ctx) { dragBy(ctx, 150, 75); }},
                      WholeStep{"DragTargets", true, false, true, true,
                                [](CFigContext *ctx) { dragBy(ctx, 150, 75); }},
                      WholeStep{"Group", false, false, true, false,
                                [](CFigContext *ctx) { create_compoundobject(ctx, 0, 0); }},
                      WholeStep{"GroupTargets", true, false, true, false,
                                [](CFigContext *ctx) { create_compoundobject(ctx, 0, 0); }},
                      WholeStep{"Break", false, true, true, false,
                                [](CFigContext *ctx) {
                                  tagAll(ctx, false);
                                  break_compoundobject(ctx, 0, 0);
                                }},
                      WholeStep{"BreakEvery", false, false, true, false,
                                [](CFigContext *ctx) { break_compoundobject(ctx, 0, 0); }},
                      WholeStep{"Flip", false, true, false, false,
                                [](CFigContext *ctx) {
                                  flip_ud_selected(ctx);
                                  init_flip(ctx, lastCompound(ctx), O_COMPOUND, 3000, 2000, 3000,
                                            2000);
                                }},
                      WholeStep{"Update", false, true, true, false,
                                [](CFigContext *ctx) {
                                  for (int i = 0; i < UPDATE_MASK_SIZE; ++i)
                                    updatelist[i] = i == ATTR_PEN_COLOR || i == ATTR_DEPTH;
                                  ctx->penColor = 4;
                                  cur_depth = 7;
                                  update_object(ctx, lastCompound(ctx), O_COMPOUND, 0, 0, 0, 0);
                                }},
                      WholeStep{"DragThroughMode", false, false, true, true,
                                [](CFigContext *ctx) { dragThroughMode(ctx, 150, 75); }},
                      WholeStep{"DragTargetsThroughMode", true, false, true, true,
                                [](CFigContext *ctx) { dragThroughMode(ctx, 150, 75); }},
                      WholeStep{"Rotate", false, true, false, false,
                                [](CFigContext *ctx) {
                                  rotate_cw_selected(ctx);
                                  cur_rotnangle = 90;
                                  init_rotate(ctx, lastCompound(ctx), O_COMPOUND, 3000, 2000, 3000,
                                              2000);
                                }},
                      WholeStep{"Scale", false, true, true, false,
                                [](CFigContext *ctx) { scaleThroughMode(ctx); }},
                      WholeStep{"LineWidthPage", false, true, true, false,
                                [](CFigContext *ctx) {
                                  // What the page's control runs on the current object.
                                  cur_linewidth = 4;
                                  update_object_to_current_attrs(ctx, lastCompound(ctx),
                                                                 attributesOf({ATTR_LINE_WIDTH}));
                                }}),
    [](const ::testing::TestParamInfo<WholeStep> &info) { return std::string(info.param.name); });

// ---- Cut of many objects: the clipboard's copies made after the cut

struct CutCopiesCase {
  const char *name;
  bool undoAndMove;    // the cut is undone and the objects it gave back moved
  bool waitForSlices;  // the copies are made in slices before anything else
  bool dropHistory;    // the cut's step leaves the history (and frees its objects)
  bool closeSource;    // the document cut from closes before the paste
  bool pasteElsewhere; // the copies are pasted into another, empty document
};

class CutCopiesTest : public ::testing::TestWithParam<CutCopiesCase> {
protected:
  void TearDown() override {
    setClipboard(nullptr);
    clearCanvasHandlers();
    resetEditorState();
  }
};

// Paste as the window runs it, placed where the pointer starts.
void pasteAt(CFigContext *ctx, int x, int y) {
  previous_command = cur_command;
  clippaste_selected(ctx, x, y);
  ASSERT_NE(canvas_leftbut_proc, nullptr);
  canvas_leftbut_proc(ctx, x, y);
}

// The file a cut of everything on the linked drawing leaves after the case's
// steps and a paste, the cut made by `cut`; also whether the copies were
// still to make when the cut returned.
QByteArray cutAndPaste(const CutCopiesCase &c, const std::function<void(CFigContext *)> &cut,
                       bool *copyingAfterCut) {
  resetEditorState();
  auto source = std::make_unique<CFigContext>();
  CFigContext target;
  CFigContext *ctx = source.get();
  buildCountedDrawing(ctx, 90);
  tagAll(ctx, false);
  cut(ctx);
  *copyingAfterCut = clipboardCopying();
  if (c.waitForSlices)
    while (clipboardBusy())
      QCoreApplication::processEvents();
  if (c.undoAndMove) {
    ctx->undoQueue.undo();
    // Half of them: a paste centres the copies on the pointer, which would
    // hide a move of all.
    for (qsizetype i = 0; i < ctx->drawing.objects.size(); ++i)
      ctx->drawing.objects[i]->tagged = i % 2 == 0;
    moveTaggedObjects(ctx, 150, 75);
  }
  if (c.dropHistory)
    ctx->undoQueue.clearUndoList();
  CFigContext *pasteInto = c.pasteElsewhere ? &target : ctx;
  if (c.closeSource)
    source.reset();
  pasteAt(pasteInto, 3000, 2000);
  const QByteArray bytes = figtest::figureBytes(pasteInto);
  setClipboard(nullptr);
  return bytes;
}

// A cut of many objects makes the clipboard's copies after it returns, from
// the objects its step holds: whatever comes between the cut and a paste
// (the copies' slices, an undo and an edit of the objects given back, the
// step leaving the history, the document closing), the paste places what a
// cut copying at once would have given, links among the copies included.
TEST_P(CutCopiesTest, PasteGivesWhatTheCutTook) {
  const CutCopiesCase &c = GetParam();
  bool copying = true;
  const QByteArray atOnce = cutAndPaste(
      c,
      [](CFigContext *ctx) {
        QList<FigObject *> *clones = cutCopyTaggedOjects(ctx);
        set_tags(clones, false);
        setClipboard(clones);
      },
      &copying);
  ASSERT_FALSE(copying);
  const int slicesBefore = clipboardSlices();
  const QByteArray later = cutAndPaste(
      c, [](CFigContext *ctx) { ASSERT_TRUE(cutToClipboard(ctx)); }, &copying);
  EXPECT_TRUE(copying) << "the copies are made after the cut";
  if (c.waitForSlices) {
    EXPECT_GT(clipboardSlices(), slicesBefore);
  }
  EXPECT_GT(atOnce.count("<link"), 0) << "links among the copies";
  EXPECT_EQ(later, atOnce);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CutCopiesTest,
    ::testing::Values(CutCopiesCase{"MadeInSlices", false, true, false, false, false},
                      CutCopiesCase{"MadeOnPaste", false, false, false, false, false},
                      CutCopiesCase{"UndoneAndMoved", true, false, false, false, false},
                      CutCopiesCase{"UndoneAndMovedAfterSlices", true, true, false, false, false},
                      CutCopiesCase{"StepLeavesTheHistory", false, false, true, false, false},
                      CutCopiesCase{"PastedElsewhere", false, false, false, false, true},
                      CutCopiesCase{"SourceClosed", false, false, false, true, true}),
    [](const ::testing::TestParamInfo<CutCopiesCase> &info) {
      return std::string(info.param.name);
    });

// ---- One object edited on a drawing with links

// The ids a link may name to link to the object: its own and its members'.
QSet<long> idsOf(FigObject *obj) {
  QSet<long> ids{obj->id};
  walkTree(membersOf(obj), [&](FigObject *m) { ids.insert(m->id); });
  return ids;
}

// The places of the points whose links name one of the ids, in tree order.
QList<QPoint> pointsLinkedTo(CFigContext *ctx, const QSet<long> &ids) {
  QList<QPoint> out;
  walkTree(&ctx->drawing.objects, [&](FigObject *obj) {
    if (FigPath *path = pathOf(obj))
      for (FigPoint *p = path->points; p; p = p->next)
        if (p->link && ids.contains(p->link->targetObjId))
          out.append(QPoint(p->x, p->y));
  });
  return out;
}

// The links the object and its members carry.
int linksCarried(FigObject *obj) {
  QList<FigObject *> one{obj};
  return linksIn(&one);
}

// A box nothing links to, at the end of the drawing.
FigObject *addLoneBox(CFigContext *ctx) {
  FigLine *box =
      makeLine(ctx, 44, {{90000, 0}, {90900, 0}, {90900, 600}, {90000, 600}, {90000, 0}}, T_BOX);
  list_add(ctx, &ctx->drawing.objects, box);
  return box;
}

// The first top-level object of the kind that some line links to.
FigObject *linkedTarget(CFigContext *ctx, int type) {
  for (FigObject *obj : std::as_const(ctx->drawing.objects))
    if (obj->objectType == type && !pointsLinkedTo(ctx, idsOf(obj)).isEmpty())
      return obj;
  return nullptr;
}

void nudge(CFigContext *ctx, FigObject *obj) {
  obj->tagged = true;
  moveTaggedObjects(ctx, 150, 75);
  obj->tagged = false;
}

void deleteByClick(CFigContext *ctx, FigObject *obj) {
  init_delete(ctx, obj, 0, 0, 0, 0, 0);
}

// A new line ending on the target, committed as the drawing modes commit a
// finished object: the new link makes one more follower of the target.
FigLine *drawLinkedLine(CFigContext *ctx, FigObject *target) {
  FigLine *line = makeLine(ctx, 9, {{90000, 300}, {2500, 2500}});
  linkPoint(line->points->next, target);
  CommitSteps commit;
  commit.showAttributes = false;
  commitNewObject(ctx, line, nullptr, commit);
  return line;
}

enum class Effect { Draws, DrawsLink, Moves, Deletes };

struct SingleEdit {
  const char *name;
  Effect effect;
  std::function<FigObject *(CFigContext *)> pick; // the object the step works on
  std::function<void(CFigContext *, FigObject *)> run;
};

class SingleEditTest : public ::testing::TestWithParam<SingleEdit> {
protected:
  void TearDown() override {
    clearCanvasHandlers();
    resetEditorState();
  }
};

TEST_P(SingleEditTest, LinksFollowAndUndoGivesBackTheFile) {
  const SingleEdit &edit = GetParam();
  resetEditorState();
  CFigContext ctx;
  buildDrawing(&ctx, 10);
  addLoneBox(&ctx);
  reset_depths(&ctx);
  add_depth(&ctx, &ctx.drawing.objects);
  FigObject *obj = edit.pick(&ctx);
  ASSERT_NE(obj, nullptr);
  const QSet<long> ids = idsOf(obj);
  const QList<QPoint> linkedBefore = pointsLinkedTo(&ctx, ids);
  const int carried = linksCarried(obj);
  const QByteArray before = figtest::figureBytes(&ctx);
  const qsizetype links = before.count("<link");
  const qsizetype objects = ctx.drawing.objects.size();
  const qsizetype steps = ctx.undoQueue.undoList.size();

  edit.run(&ctx, obj);
  ASSERT_EQ(ctx.undoQueue.undoList.size(), steps + 1) << "one undo step";
  const QByteArray done = figtest::figureBytes(&ctx);
  ASSERT_NE(done, before);
  EXPECT_EQ(fixtures::depthMismatch(&ctx), "");
  const QList<QPoint> linkedAfter = pointsLinkedTo(&ctx, ids);
  switch (edit.effect) {
  case Effect::Draws:
  case Effect::DrawsLink: {
    const bool linked = edit.effect == Effect::DrawsLink;
    EXPECT_EQ(ctx.drawing.objects.size(), objects + 1);
    EXPECT_EQ(done.count("<link"), links + (linked ? 1 : 0));
    EXPECT_EQ(linkedAfter.size(), linkedBefore.size() + (linked ? 1 : 0));
    break;
  }
  case Effect::Moves:
    EXPECT_EQ(done.count("<link"), links) << "links kept";
    ASSERT_EQ(linkedAfter.size(), linkedBefore.size());
    for (qsizetype i = 0; i < linkedBefore.size(); ++i)
      EXPECT_EQ(linkedAfter[i] - linkedBefore[i], QPoint(150, 75)) << "linked point " << i;
    break;
  case Effect::Deletes:
    // The links to it and its own go with it; every other stays.
    EXPECT_FALSE(ctx.drawing.objects.contains(obj));
    EXPECT_TRUE(linkedAfter.isEmpty());
    EXPECT_EQ(done.count("<link"), links - linkedBefore.size() - carried);
    break;
  }
  for (int cycle = 0; cycle < 3; ++cycle) {
    ctx.undoQueue.undo();
    ASSERT_EQ(figtest::figureBytes(&ctx), before) << "cycle " << cycle;
    ASSERT_EQ(pointsLinkedTo(&ctx, ids), linkedBefore) << "cycle " << cycle;
    ASSERT_EQ(fixtures::depthMismatch(&ctx), "") << "cycle " << cycle;
    ctx.undoQueue.redo();
    ASSERT_EQ(figtest::figureBytes(&ctx), done) << "cycle " << cycle;
    ASSERT_EQ(fixtures::depthMismatch(&ctx), "") << "cycle " << cycle;
  }
  // No object is left out of the next repaint.
  walkTree(&ctx.drawing.objects,
           [](FigObject *o) { EXPECT_FALSE(bool(o->ignore)) << "object " << o->id; });
}

FigObject *lastObject(CFigContext *ctx) {
  return ctx->drawing.objects.last();
}

FigObject *linkingLine(CFigContext *ctx) {
  for (FigObject *obj : std::as_const(ctx->drawing.objects))
    if (isOpenLine(obj) && pathOf(obj)->points->link)
      return obj;
  return nullptr;
}

void drawLine(CFigContext *ctx, FigObject *) {
  FigLine *line = makeLine(ctx, 9, {{100, 100}, {700, 550}});
  CommitSteps commit;
  commit.showAttributes = false;
  commitNewObject(ctx, line, nullptr, commit);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, SingleEditTest,
    ::testing::Values(
        SingleEdit{"Draw", Effect::Draws, lastObject, drawLine},
        SingleEdit{"DrawLinked", Effect::DrawsLink,
                   [](CFigContext *ctx) { return linkedTarget(ctx, O_ELLIPSE); },
                   [](CFigContext *ctx, FigObject *target) { drawLinkedLine(ctx, target); }},
        SingleEdit{"Move", Effect::Moves, lastObject, nudge},
        SingleEdit{"MoveLinked", Effect::Moves,
                   [](CFigContext *ctx) { return linkedTarget(ctx, O_POLYLINE); }, nudge},
        SingleEdit{"MoveLinkedCompound", Effect::Moves,
                   [](CFigContext *ctx) { return linkedTarget(ctx, O_COMPOUND); }, nudge},
        SingleEdit{"Delete", Effect::Deletes, lastObject, deleteByClick},
        SingleEdit{"DeleteLinked", Effect::Deletes,
                   [](CFigContext *ctx) { return linkedTarget(ctx, O_ELLIPSE); }, deleteByClick},
        SingleEdit{"DeleteLinkedCompound", Effect::Deletes,
                   [](CFigContext *ctx) { return linkedTarget(ctx, O_COMPOUND); }, deleteByClick},
        SingleEdit{"DeleteLinkingLine", Effect::Deletes, linkingLine, deleteByClick}),
    [](const ::testing::TestParamInfo<SingleEdit> &info) { return std::string(info.param.name); });

// A box that a line drawn in a step links to: its next move takes the new
// line's end along; once the drawing of the line is undone, the box has no
// follower left in the drawing.
TEST(SingleEditLinkTest, NewLinkIsFollowedByTheNextMoveAndLeavesWithItsUndo) {
  resetEditorState();
  CFigContext ctx;
  buildDrawing(&ctx, 6);
  FigObject *lone = addLoneBox(&ctx);
  reset_depths(&ctx);
  add_depth(&ctx, &ctx.drawing.objects);
  const QSet<long> ids{lone->id};
  ASSERT_TRUE(pointsLinkedTo(&ctx, ids).isEmpty());
  const QByteArray before = figtest::figureBytes(&ctx);
  FigLine *line = drawLinkedLine(&ctx, lone);
  ASSERT_EQ(pointsLinkedTo(&ctx, ids), QList<QPoint>{QPoint(2500, 2500)});
  const QByteArray drawn = figtest::figureBytes(&ctx);
  nudge(&ctx, lone);
  EXPECT_EQ(pointsLinkedTo(&ctx, ids), QList<QPoint>{QPoint(2650, 2575)});
  ctx.undoQueue.undo();
  EXPECT_EQ(figtest::figureBytes(&ctx), drawn);
  ctx.undoQueue.undo();
  EXPECT_EQ(figtest::figureBytes(&ctx), before);
  EXPECT_FALSE(ctx.drawing.objects.contains(line));
  nudge(&ctx, lone);
  EXPECT_TRUE(pointsLinkedTo(&ctx, ids).isEmpty());
  EXPECT_EQ(ctx.undoQueue.undoList.size(), 1);
  clearCanvasHandlers();
  resetEditorState();
}

} // namespace

} // namespace TRAZEL_UNITY_ID
