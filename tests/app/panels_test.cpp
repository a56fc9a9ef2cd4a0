// The Update page and the layers panel on the real main window: their boxes,
// buttons, list items and paint-mode choice driven as a user drives them, the
// Update tool clicking objects of a figure opened from disk, and what the
// document window's back buffer shows of the inactive depths.

#include "FigureWindowFixture.h"

#include "app/ShapesToolbar.h"
#include "attributes/LayersToolbar.h"
#include "fig/u_attrChange.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "model/globals.h"
#include "render/paintMode.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace TRAZEL_UNITY_ID {

namespace {

// The mask as a string of 0 and 1, entry 0 first.
QString maskText() {
  QString text;
  for (bool entry : updatelist)
    text += entry ? QLatin1Char('1') : QLatin1Char('0');
  return text;
}

QString allSet() {
  return QString(UPDATE_MASK_SIZE, QLatin1Char('1'));
}

// All entries set but the given ones.
QString allBut(std::initializer_list<int> cleared) {
  QString text = allSet();
  for (int entry : cleared)
    text[entry] = QLatin1Char('0');
  return text;
}

// Two open polylines without arrowheads, from another program (a comment in
// ISO 8859-1): line width 1, depth 50, black.
const QByteArray TWO_LINES = "#FIG 3.2\n"
                             "Landscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n"
                             "# Stra\xdf"
                             "e\n"
                             "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                             "\t 300 300 1500 300\n"
                             "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                             "\t 300 900 1500 900\n";

class UpdatePageTest : public FigureWindowTest {
protected:
  QWidget *page() const { return window->attrPages[PAGE_UPDATE]; }
  QCheckBox *box(const char *name) const {
    auto *found = page()->findChild<QCheckBox *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  void press(const char *button) {
    auto *found = page()->findChild<QPushButton *>(QString::fromLatin1(button));
    ASSERT_NE(found, nullptr) << button;
    QTest::mouseClick(found, Qt::LeftButton);
  }
  // A click on a box's text, where a user clicks it: a box is as wide as the
  // page, but only its mark and its text take the click.
  void clickBox(QCheckBox *b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->sizeHint().width() / 2, b->height() / 2));
  }
  void chooseUpdateTool() {
    window->toolPalette->buttonFor(cmd::Update)->click();
    ASSERT_EQ(cur_command, cmd::Update);
    ASSERT_EQ(window->currentAttrPage(), PAGE_UPDATE);
  }
};

} // namespace

// Every box writes its own entries, two of them two at once; the page starts
// with everything set.
TEST_F(UpdatePageTest, EachBoxWritesItsEntriesOfTheMask) {
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("update-lines.fig"), TWO_LINES));
  ASSERT_NO_FATAL_FAILURE(chooseUpdateTool());
  ASSERT_EQ(maskText(), allSet());
  const struct {
    const char *box;
    const char *text;
    std::initializer_list<int> entries;
  } rows[] = {
      {"depth", "Depth", {ATTR_DEPTH}},
      {"outlinePen", "Outline", {ATTR_PEN_COLOR}},
      {"fillPen", "Fill", {ATTR_FILL_COLOR, ATTR_AREA_FILL}},
      {"lineWidth", "Line wdh", {ATTR_LINE_WIDTH}},
      {"lineStyle", "Line style", {ATTR_LINE_STYLE}},
      {"styleValue", "Dash len", {ATTR_STYLE_VALUE}},
      {"capStyle", "Cap style", {ATTR_CAP_STYLE}},
      {"joinStyle", "Join style", {ATTR_JOIN_STYLE}},
      {"arrowStyle", "Arrow", {UPDATE_MASK_ARROWS}},
      {"boxType", "Box type", {ATTR_BOX_TYPE}},
      {"cornerRadius", "Cornr rds", {ATTR_CORNER_RADIUS}},
      {"arcType", "Arc type", {ATTR_ARC_TYPE}},
      {"ellipseAngle", "Ell. angle", {ATTR_ELLIPSE_ANGLE}},
      {"textFont", "Font", {ATTR_FONT, ATTR_PS_FONT_FLAG}},
      {"textAdjust", "Adjust", {ATTR_TEXT_JUST}},
      {"textRigid", "Rigid", {ATTR_TEXT_RIGID}},
      {"textSpecial", "Special", {ATTR_TEXT_SPECIAL}},
      {"textSize", "Size", {ATTR_FONT_SIZE}},
      {"textAngle", "Angle", {ATTR_TEXT_ANGLE}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.box);
    QCheckBox *b = box(row.box);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text(), QString::fromLatin1(row.text));
    clickBox(b);
    EXPECT_EQ(maskText(), allBut(row.entries)) << "each click rewrites the mask at once";
    clickBox(b);
    EXPECT_EQ(maskText(), allSet());
  }
  EXPECT_EQ(page()->findChildren<QCheckBox *>().size(), 19);
}

TEST_F(UpdatePageTest, NoneAllAndToggleChangeEveryBox) {
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("update-lines.fig"), TWO_LINES));
  ASSERT_NO_FATAL_FAILURE(chooseUpdateTool());
  clickBox(box("fillPen"));
  clickBox(box("textFont"));
  const QString mixed = allBut({ATTR_FILL_COLOR, ATTR_AREA_FILL, ATTR_FONT, ATTR_PS_FONT_FLAG});
  ASSERT_EQ(maskText(), mixed);

  press("btToggle");
  EXPECT_EQ(maskText(), QStringLiteral("000001100000010000010"));
  EXPECT_TRUE(box("fillPen")->isChecked());
  EXPECT_FALSE(box("depth")->isChecked());
  press("btToggle");
  EXPECT_EQ(maskText(), mixed) << "toggle twice restores the mask";
  EXPECT_FALSE(box("fillPen")->isChecked());

  press("btNone");
  EXPECT_EQ(maskText(), QString(UPDATE_MASK_SIZE, QLatin1Char('0')));
  press("btAll");
  EXPECT_EQ(maskText(), allSet());
  press("btAll");
  EXPECT_EQ(maskText(), allSet());
}

// "None" then "Arrow": the Update tool gives the two clicked lines the
// current arrowhead and nothing else, one step each, undone one by one.
TEST_F(UpdatePageTest, OnlyArrowheadsAreCopiedWhenOnlyArrowIsChecked) {
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("update-lines.fig"), TWO_LINES));
  const QByteArray original = saved(QStringLiteral("update-original.fig"));
  ASSERT_NO_FATAL_FAILURE(chooseUpdateTool());
  press("btNone");
  clickBox(box("arrowStyle"));
  ASSERT_EQ(maskText(), QStringLiteral("000000000000000000001"));

  cur_linewidth = 4;
  cur_depth = 20;
  ctx->penColor = 4;
  cur_linestyle = 1;
  autoforwardarrow_mode = true;
  cur_farrowtype = 3; // type 2, hollow
  click({900, 300});
  click({900, 900});
  ASSERT_EQ(steps(), 2);
  for (FigObject *obj : ctx->drawing.objects) {
    auto *line = static_cast<FigLine *>(obj);
    ASSERT_NE(line->forwardArrow, nullptr);
    EXPECT_EQ(line->forwardArrow->type, 2);
    EXPECT_EQ(line->forwardArrow->style, 0);
    EXPECT_EQ(line->backwardArrow, nullptr);
    EXPECT_EQ(line->thickness, 1);
    EXPECT_EQ(line->depth, 50);
    EXPECT_EQ(line->penColor, 0);
    EXPECT_EQ(line->lineStyle, 0);
  }
  const QByteArray both = saved(QStringLiteral("update-arrows.fig"));
  EXPECT_EQ(both.count("2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 1 0 2\n\t2 0 "), 2) << both.toStdString();

  window->ui.actionUndo->trigger();
  EXPECT_EQ(static_cast<FigLine *>(ctx->drawing.objects.at(1))->forwardArrow, nullptr);
  EXPECT_NE(static_cast<FigLine *>(ctx->drawing.objects.at(0))->forwardArrow, nullptr);
  window->ui.actionUndo->trigger();
  EXPECT_EQ(saved(QStringLiteral("update-undone.fig")), original);
}

namespace {

// Full red boxes on depths 50 and 100 side by side.
const QByteArray TWO_DEPTHS = "#FIG 3.2\n"
                              "Landscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n"
                              "2 2 0 1 4 4 50 -1 20 0.000 0 0 -1 0 0 5\n"
                              "\t 300 300 900 300 900 900 300 900 300 300\n"
                              "2 2 0 1 4 4 100 -1 20 0.000 0 0 -1 0 0 5\n"
                              "\t 1200 300 1800 300 1800 900 1200 900 1200 300\n";
const QPoint INSIDE_50(600, 600);
const QPoint INSIDE_100(1500, 600);
// On the left edge of each box, where a click selects it.
const QPoint EDGE_50(300, 600);
const QPoint EDGE_100(1200, 600);

class LayersPanelTest : public FigureWindowTest {
protected:
  LayersToolbar *panel() const { return window->layersPanel; }
  QListWidget *list() const { return panel()->findChild<QListWidget *>("lstLayers"); }
  QComboBox *choice() const { return panel()->findChild<QComboBox *>("cbDrawMode"); }
  void press(const char *button) {
    auto *found = panel()->findChild<QPushButton *>(QString::fromLatin1(button));
    ASSERT_NE(found, nullptr) << button;
    QTest::mouseClick(found, Qt::LeftButton);
  }
  // The items as "text:1" (checked) or "text:0", in list order.
  QStringList items() const {
    QStringList shown;
    for (int i = 0; i < list()->count(); ++i)
      shown << list()->item(i)->text() + (list()->item(i)->checkState() == Qt::Checked
                                              ? QStringLiteral(":1")
                                              : QStringLiteral(":0"));
    return shown;
  }
  QListWidgetItem *item(const QString &text) const {
    const QList<QListWidgetItem *> found = list()->findItems(text, Qt::MatchExactly);
    return found.size() == 1 ? found.first() : nullptr;
  }
  // The back-buffer pixel a FIG position falls on, once a whole redraw that
  // a busy machine spread over slices is done.
  QColor pixel(QPoint fig) const {
    child->finishPaint();
    return childframetest::paintedCanvas(child).pixelColor(fig.x() / unitsPerPixel,
                                                           fig.y() / unitsPerPixel);
  }
  // A box drawn through the Box mode at `depth`, from (2100, 1200) to
  // (2400, 1500).
  void drawBox(int depth) {
    cur_depth = depth;
    window->toolPalette->buttonFor(cmd::Box)->click();
    click({2100, 1200});
    mouse(QEvent::MouseMove, {2400, 1500}, Qt::NoButton, Qt::NoButton);
    click({2400, 1500});
  }
  void closeAll() {
    for (QTChildFrm *frame : window->documentWindows()) {
      frame->figContext->resetModifiedflag();
      window->findSubWindow(frame)->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window->documentWindows().isEmpty());
  }
};

} // namespace

TEST_F(LayersPanelTest, TheFormHasItsButtonsAndChoice) {
  EXPECT_EQ(panel()->windowTitle(), QStringLiteral("Layers"));
  const struct {
    const char *name;
    const char *text;
  } buttons[] = {{"allOn", "all"}, {"allOff", "none"}, {"toggle", "toggle"}};
  for (const auto &b : buttons) {
    auto *found = panel()->findChild<QPushButton *>(QString::fromLatin1(b.name));
    ASSERT_NE(found, nullptr) << b.name;
    EXPECT_EQ(found->text(), QString::fromLatin1(b.text));
  }
  ASSERT_NE(choice(), nullptr);
  ASSERT_EQ(choice()->count(), 3);
  EXPECT_EQ(choice()->itemText(0), QStringLiteral("dim"));
  EXPECT_EQ(choice()->itemText(1), QStringLiteral("gray"));
  EXPECT_EQ(choice()->itemText(2), QStringLiteral("hide"));
  ASSERT_NE(list(), nullptr);
  EXPECT_EQ(panel()->list(), list());
}

// Unticking depth 100 paints its box paled, grey or not at all as the
// choice says; the box on depth 50 stays as it is, and ticking 100 again
// paints it normally. No step, no modified mark.
TEST_F(LayersPanelTest, AnInactiveDepthIsPaintedAsTheChoiceSays) {
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("layers.fig"), TWO_DEPTHS));
  ASSERT_EQ(items(), QStringList({"50:1", "100:1"}));
  const QColor red(255, 0, 0);
  ASSERT_EQ(pixel(INSIDE_50), red);
  ASSERT_EQ(pixel(INSIDE_100), red);

  const struct {
    const char *mode;
    int paintMode;
    QColor inactive;
  } rows[] = {
      {"hide", PaintHidden, QColor(255, 255, 255)},
      {"gray", PaintGrayed, QColor(191, 191, 191)},
      {"dim", PaintDimmed, QColor(255, 204, 204)},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.mode);
    choice()->setCurrentText(QString::fromLatin1(row.mode));
    EXPECT_EQ(ctx->paintMode, row.paintMode);
    ASSERT_NE(item("100"), nullptr);
    item("100")->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(ctx->activeLayers[100]);
    EXPECT_TRUE(ctx->activeLayers[50]);
    const QColor inactive = pixel(INSIDE_100);
    EXPECT_NEAR(inactive.red(), row.inactive.red(), 2);
    EXPECT_NEAR(inactive.green(), row.inactive.green(), 2);
    EXPECT_NEAR(inactive.blue(), row.inactive.blue(), 2);
    EXPECT_EQ(pixel(INSIDE_50), red);

    item("100")->setCheckState(Qt::Checked);
    EXPECT_TRUE(ctx->activeLayers[100]);
    EXPECT_EQ(pixel(INSIDE_100), red);
  }
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx->modified);
}

TEST_F(LayersPanelTest, ToggleSwapsAndNoneLeavesANewDepthActive) {
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("layers.fig"), TWO_DEPTHS));
  item("100")->setCheckState(Qt::Unchecked);
  ASSERT_EQ(items(), QStringList({"50:1", "100:0"}));

  press("toggle");
  EXPECT_EQ(items(), QStringList({"50:0", "100:1"}));
  EXPECT_FALSE(ctx->activeLayers[50]);
  EXPECT_TRUE(ctx->activeLayers[100]);
  EXPECT_EQ(pixel(INSIDE_50), QColor(255, 204, 204)) << "dimmed";
  EXPECT_EQ(pixel(INSIDE_100), QColor(255, 0, 0));

  press("allOn");
  EXPECT_EQ(items(), QStringList({"50:1", "100:1"}));
  press("allOff");
  EXPECT_EQ(items(), QStringList({"50:0", "100:0"}));
  EXPECT_TRUE(ctx->activeLayers[70]) << "depths without objects keep their flags";

  // A box drawn at depth 70 joins the list with its own, untouched flag.
  drawBox(70);
  ASSERT_EQ(ctx->drawing.objects.size(), 3);
  EXPECT_EQ(items(), QStringList({"50:0", "70:1", "100:0"}));

  // Undoing the box empties depth 70 again.
  window->ui.actionUndo->trigger();
  EXPECT_EQ(items(), QStringList({"50:0", "100:0"}));
}

// The choice belongs to each document: rebuilding the list for another one
// (here while a file is read into a new window) shows that one's mode
// without handing it to the document that was active.
TEST_F(LayersPanelTest, EachDocumentKeepsItsPaintMode) {
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("layers.fig"), TWO_DEPTHS));
  CFigContext *first = ctx;
  choice()->setCurrentText(QStringLiteral("hide"));
  ASSERT_EQ(first->paintMode, PaintHidden);

  const QString second = testsupport::tempPath(QStringLiteral("layers-second.fig"));
  ASSERT_TRUE(testsupport::writeFile(second, TWO_DEPTHS));
  window->openFile(second.toUtf8().constData());
  ASSERT_NE(active()->figContext, first);
  EXPECT_EQ(active()->figContext->paintMode, PaintDimmed);
  EXPECT_EQ(first->paintMode, PaintHidden);
  EXPECT_EQ(choice()->currentText(), QStringLiteral("dim"));

  // Rebuilt for a document that is not the active one.
  panel()->drawLayerButtons(first);
  EXPECT_EQ(choice()->currentText(), QStringLiteral("hide"));
  EXPECT_EQ(active()->figContext->paintMode, PaintDimmed);
  panel()->drawLayerButtons(active()->figContext);
  EXPECT_EQ(choice()->currentText(), QStringLiteral("dim"));
  EXPECT_EQ(first->paintMode, PaintHidden);

  // The choice and the buttons act on the active document only.
  choice()->setCurrentText(QStringLiteral("gray"));
  EXPECT_EQ(active()->figContext->paintMode, PaintGrayed);
  EXPECT_EQ(first->paintMode, PaintHidden);
  press("allOff");
  EXPECT_FALSE(active()->figContext->activeLayers[50]);
  EXPECT_TRUE(first->activeLayers[50]);

  // Back in the first window its own list and mode show.
  CFigContext *other = active()->figContext;
  window->documentArea->setActiveSubWindow(
      qobject_cast<QMdiSubWindow *>(window->findSubWindow(first->frame)));
  first->frame->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(active()->figContext, first);
  EXPECT_EQ(choice()->currentText(), QStringLiteral("hide"));
  EXPECT_EQ(items(), QStringList({"50:1", "100:1"}));
  EXPECT_EQ(other->paintMode, PaintGrayed);
  EXPECT_EQ(first->paintMode, PaintHidden);
}

// Hiding a depth lets go of its objects: the current object on it and the
// tagged ones are released, the attribute page and the manipulation commands
// follow, and an edit on the page no longer reaches them (nothing saved
// changes). Showing the depth again does not tag them back.
TEST_F(LayersPanelTest, HidingADepthLetsGoOfItsObjects) {
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("layers.fig"), TWO_DEPTHS));
  auto *box50 = static_cast<FigLine *>(ctx->drawing.objects.at(0));
  auto *box100 = static_cast<FigLine *>(ctx->drawing.objects.at(1));
  const QByteArray before = saved(QStringLiteral("before.fig"));
  click(EDGE_100);
  ASSERT_EQ(ctx->curObject, box100);
  ASSERT_TRUE(box100->tagged);
  ASSERT_EQ(window->currentAttrPage(), PAGE_BOX);
  ASSERT_TRUE(window->ui.actionAlignLeft->isEnabled());

  item("100")->setCheckState(Qt::Unchecked);
  EXPECT_EQ(ctx->curObject, nullptr);
  EXPECT_FALSE(box100->tagged);
  // The markers every object shows while point markers are on, not those of
  // a selection.
  const int plain = pointmarker_shown ? 1 : 0;
  EXPECT_EQ(box100->marked, plain);
  EXPECT_EQ(window->currentAttrPage(), PAGE_EMPTY);
  EXPECT_FALSE(window->ui.actionAlignLeft->isEnabled());
  EXPECT_FALSE(window->ui.actionCreateCompound->isEnabled());
  EXPECT_FALSE(window->ui.actionCut->isEnabled());
  // The box page still exists: a change there reaches no object.
  auto *width = window->attrPages[PAGE_BOX]->findChild<QSpinBox *>(QStringLiteral("lineWidth"));
  ASSERT_NE(width, nullptr);
  width->setValue(width->value() + 4);
  EXPECT_EQ(box100->thickness, 1);
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx->modified);
  EXPECT_EQ(saved(QStringLiteral("after.fig")), before);

  // Select All tags only what can be seen; "none" lets go of that too.
  window->ui.actionSelectAll->trigger();
  EXPECT_TRUE(box50->tagged);
  EXPECT_FALSE(box100->tagged);
  click(EDGE_50);
  ASSERT_EQ(ctx->curObject, box50);
  press("allOff");
  EXPECT_EQ(ctx->curObject, nullptr);
  EXPECT_FALSE(box50->tagged);
  EXPECT_FALSE(window->ui.actionAlignLeft->isEnabled());

  press("allOn");
  EXPECT_FALSE(box50->tagged);
  EXPECT_FALSE(box100->tagged);
  EXPECT_EQ(box100->marked, plain);
  EXPECT_EQ(ctx->curObject, nullptr);
}

// The object just drawn is the current one, shown on its page; hiding its
// depth releases it too, and the page then changes only what the next
// object gets.
TEST_F(LayersPanelTest, HidingTheDepthOfANewObjectLetsGoOfIt) {
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("layers.fig"), TWO_DEPTHS));
  drawBox(70);
  ASSERT_EQ(ctx->drawing.objects.size(), 3);
  auto *made = static_cast<FigLine *>(ctx->drawing.objects.at(2));
  ASSERT_EQ(ctx->curObject, made);
  ASSERT_EQ(window->currentAttrPage(), PAGE_BOX);
  const int thickness = made->thickness;

  item("70")->setCheckState(Qt::Unchecked);
  EXPECT_EQ(ctx->curObject, nullptr);
  EXPECT_FALSE(made->tagged);
  auto *width = window->attrPages[PAGE_BOX]->findChild<QSpinBox *>(QStringLiteral("lineWidth"));
  ASSERT_NE(width, nullptr);
  width->setValue(width->value() + 4);
  EXPECT_EQ(made->thickness, thickness);
  EXPECT_EQ(steps(), 1) << "only the drawing";
  EXPECT_EQ(cur_linewidth, thickness + 4) << "the next object gets it";
}

// A drag of a box whose depth is hidden on the way ends there: the box
// stays, nothing is recorded. A box being drawn meanwhile on a depth still
// shown goes on.
TEST_F(LayersPanelTest, HidingADepthEndsAGestureOnItsObjectsOnly) {
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("layers.fig"), TWO_DEPTHS));
  auto *box100 = static_cast<FigLine *>(ctx->drawing.objects.at(1));
  const QList<QPoint> where = testsupport::pointsOf(box100);
  FigureWindowTest::press(EDGE_100);
  drag(EDGE_100 + QPoint(150, 150));
  drag(EDGE_100 + QPoint(300, 300));
  ASSERT_TRUE(gestureInProgress());
  item("100")->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(gestureInProgress());
  release(EDGE_100 + QPoint(300, 300));
  EXPECT_EQ(testsupport::pointsOf(box100), where);
  EXPECT_EQ(steps(), 0);

  item("100")->setCheckState(Qt::Checked);
  cur_depth = 50;
  window->toolPalette->buttonFor(cmd::Box)->click();
  click({2100, 1200});
  mouse(QEvent::MouseMove, {2400, 1500}, Qt::NoButton, Qt::NoButton);
  ASSERT_TRUE(gestureInProgress());
  item("100")->setCheckState(Qt::Unchecked);
  EXPECT_TRUE(gestureInProgress());
  click({2400, 1500});
  EXPECT_EQ(ctx->drawing.objects.size(), 3);
  EXPECT_EQ(steps(), 1);
}

TEST_F(LayersPanelTest, WithoutObjectsOrDocumentNothingChanges) {
  // The empty document the window starts with.
  ASSERT_NE(active(), nullptr);
  CFigContext *empty = active()->figContext;
  EXPECT_EQ(list()->count(), 0);
  for (const char *button : {"allOn", "allOff", "toggle"}) {
    press(button);
    EXPECT_EQ(list()->count(), 0) << button;
  }
  for (bool flag : empty->activeLayers)
    ASSERT_TRUE(flag);

  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("layers.fig"), TWO_DEPTHS));
  ASSERT_EQ(list()->count(), 2);
  ASSERT_NO_FATAL_FAILURE(closeAll());
  EXPECT_EQ(list()->count(), 0) << "closing the last window empties the list";

  const int shown = choice()->currentIndex();
  for (const char *button : {"allOn", "allOff", "toggle"}) {
    press(button);
    EXPECT_EQ(list()->count(), 0) << button;
  }
  choice()->setCurrentIndex((shown + 1) % 3);
  EXPECT_EQ(list()->count(), 0);
}

} // namespace TRAZEL_UNITY_ID
