// The "Colors" dialog on the real main window with a figure opened from
// disk: the colour, shade and pattern buttons, the preview, the binding to
// the active document, the current object changed as one undoable step, and
// the user colours (add, choose, edit, delete, delete unused), saved and run
// through fig2dev.

#include "FigureWindowFixture.h"
#include "ScriptFixture.h"
#include "ScriptedDialogs.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/colorMath.h"
#include "model/editorState.h"
#include "modes/e_clipboard.h"
#include "modes/mode.h"
#include "modes/userColors.h"
#include "preferences/FigColorDlg.h"
#include "render/globals.h"
#include "render/patterns.h"
#include "scripting/scripting.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>

#include <deque>
#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

// Answers the colour chooser from a queue (an empty queue cancels) and
// records the colour it was opened on.
class ScriptedColours {
public:
  ScriptedColours() {
    current = this;
    colorQuestion = &answer;
  }
  ~ScriptedColours() {
    colorQuestion = nullptr;
    current = nullptr;
  }
  ScriptedColours(const ScriptedColours &) = delete;
  ScriptedColours &operator=(const ScriptedColours &) = delete;

  std::deque<QColor> answers;
  QList<QColor> asked;

private:
  static QColor answer(const QColor &initial) {
    current->asked.append(initial);
    if (current->answers.empty())
      return QColor();
    const QColor next = current->answers.front();
    current->answers.pop_front();
    return next;
  }
  static inline ScriptedColours *current = nullptr; // borrows: the live script
};

// User colours 32 (red) and 34 (blue), keys 0 and 2: a red polyline, a box
// filled blue, a compound whose member alone has a colour of its own (35,
// key 3) and a text whose colour is 36 (key 4).
const QByteArray FIGURE = "#FIG 3.2\n"
                          "Landscape\n"
                          "Center\n"
                          "Inches\n"
                          "Letter\n"
                          "100.00\n"
                          "Single\n"
                          "-2\n"
                          "1200 2\n"
                          "0 32 #ff0000\n"
                          "0 34 #0000ff\n"
                          "0 35 #00ff00\n"
                          "0 36 #808000\n"
                          "2 1 0 1 32 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                          "\t 300 300 1500 300\n"
                          "2 2 0 1 0 34 50 -1 20 0.000 0 0 -1 0 0 5\n"
                          "\t 2100 300 3000 300 3000 900 2100 900 2100 300\n"
                          "6 300 2400 1500 3000\n"
                          "2 2 0 2 35 7 40 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 300 2400 1500 2400 1500 3000 300 3000 300 2400\n"
                          "2 1 0 3 0 7 60 -1 -1 0.000 0 0 -1 0 0 2\n"
                          "\t 300 2700 1500 2700\n"
                          "-6\n"
                          "4 0 36 50 -1 0 12 0.0000 4 135 450 2100 1800 Stra\xdf"
                          "e\\001\n";

const QPoint ON_POLYLINE(900, 300);
const QPoint ON_BOX(2550, 300);
const QPoint ON_COMPOUND(900, 2400);

constexpr int RED_KEY = 0;
constexpr int BLUE_KEY = 2;
constexpr int MEMBER_KEY = 3;
constexpr int TEXT_KEY = 4;
const QString IN_USE = QStringLiteral("That color is in use by an object in the figure");

QImage iconImage(const QAbstractButton *button) {
  return button->icon().pixmap(button->iconSize()).toImage();
}

class ColorDialogTest : public FigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("colours.fig"), FIGURE));
    ASSERT_EQ(ctx->drawing.objects.size(), 4);
    dlg = window->colorDlg;
    ASSERT_EQ(dlg->boundContext(), ctx);
    ASSERT_EQ(ctx->curObject, nullptr);
  }
  void TearDown() override {
    setClipboard(nullptr);
    FigureWindowTest::TearDown();
  }

  QPushButton *button(const QString &name) const {
    auto *b = dlg->findChild<QPushButton *>(name);
    EXPECT_NE(b, nullptr) << name.toStdString();
    return b;
  }
  QComboBox *box(const char *name) const {
    return dlg->findChild<QComboBox *>(QString::fromLatin1(name));
  }
  QList<int> keysOf(const char *name) const {
    QList<int> keys;
    for (int i = 0; i < box(name)->count(); ++i)
      keys.append(box(name)->itemData(i).toInt());
    return keys;
  }
  FigCompound *compound() const { return static_cast<FigCompound *>(ctx->drawing.objects[2]); }
  FigText *text() const { return static_cast<FigText *>(ctx->drawing.objects[3]); }
  QImage canvas() const { return childframetest::paintedCanvas(child); }

  FigColorDlg *dlg = nullptr; // borrows: the main window's
};

} // namespace

// Each button sets its one value of the document; with no current object
// nothing is recorded and nothing marked modified.
TEST_F(ColorDialogTest, EveryButtonSetsItsValue) {
  struct Case {
    QString button;
    int pen, fill, areaFill; // before
    int wantPen, wantFill, wantAreaFill;
  } cases[] = {
      {"fillcol3", 0, 7, -1, 0, 3, -1}, // still unfilled
      {"fillcol31", 0, 7, 5, 0, 31, 5}, {"unfilled", 0, 7, 12, 0, 7, -1},
      {"shade20", 0, 7, -1, 0, 7, 20},  {"shade0", 4, 1, 30, 4, 1, 0},
      {"shade40", 4, 1, 30, 4, 1, 40},  {"pattern0", 0, 7, -1, 0, 7, 41},
      {"pattern21", 0, 7, 3, 0, 7, 62},
  };
  for (const Case &c : cases) {
    ctx->penColor = c.pen;
    ctx->fillColor = c.fill;
    ctx->areaFill = c.areaFill;
    button(c.button)->click();
    EXPECT_EQ(ctx->penColor, c.wantPen) << c.button.toStdString();
    EXPECT_EQ(ctx->fillColor, c.wantFill) << c.button.toStdString();
    EXPECT_EQ(ctx->areaFill, c.wantAreaFill) << c.button.toStdString();
  }
  for (int i = 0; i < STANDARD_COLOR_COUNT; ++i) {
    ctx->penColor = FIRST_USER_COLOR;
    button(QStringLiteral("pencol%1").arg(i))->click();
    EXPECT_EQ(ctx->penColor, i);
    ctx->fillColor = FIRST_USER_COLOR;
    button(QStringLiteral("fillcol%1").arg(i))->click();
    EXPECT_EQ(ctx->fillColor, i);
  }
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx->modified);

  // Unbound, every button does nothing.
  dlg->updateAll(nullptr);
  ctx->penColor = 0;
  button("pencol4")->click();
  button("pattern3")->click();
  EXPECT_EQ(ctx->penColor, 0);
  EXPECT_EQ(ctx->areaFill, 62);
}

// A press whose value differs from the current object's is one undo step
// on that object, which Undo takes back; an equal value records nothing.
// Only colours change: the compound's members keep their own depths and
// widths, whatever the current settings say.
TEST_F(ColorDialogTest, APressOnACurrentObjectIsOneUndoStep) {
  const QByteArray before = saved(QStringLiteral("step-before.fig"));
  click(ON_POLYLINE);
  ASSERT_EQ(ctx->curObject, ctx->drawing.objects[0]);
  button("pencol4")->click();
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(ctx->curObject->penColor, 4);
  EXPECT_TRUE(ctx->modified);
  button("pencol4")->click();
  EXPECT_EQ(steps(), 1);
  window->ui.actionUndo->trigger();
  EXPECT_EQ(ctx->drawing.objects[0]->penColor, FIRST_USER_COLOR);
  EXPECT_EQ(saved(QStringLiteral("step-undone.fig")), before);

  window->deselectAll();
  click(ON_COMPOUND);
  ASSERT_EQ(ctx->curObject, compound());
  cur_depth = 50;
  cur_linewidth = 1;
  button("fillcol2")->click();
  EXPECT_EQ(steps(), 1);
  const QList<FigObject *> &members = *compound()->members;
  EXPECT_EQ(members[0]->fillColor, 2);
  EXPECT_EQ(members[1]->fillColor, 2);
  EXPECT_EQ(members[0]->depth, 40);
  EXPECT_EQ(members[1]->depth, 60);
  EXPECT_EQ(members[0]->thickness, 2);
  EXPECT_EQ(members[1]->thickness, 3);
  window->ui.actionUndo->trigger();
  EXPECT_EQ(members[0]->fillColor, 7);
  EXPECT_EQ(saved(QStringLiteral("step-undone2.fig")), before);

  // A user colour chosen from its box is a step too.
  window->deselectAll();
  click(ON_BOX);
  ASSERT_EQ(ctx->curObject, ctx->drawing.objects[1]);
  const qsizetype stepsBefore = steps();
  emit box("userFillColor")->activated(0);
  EXPECT_EQ(steps(), stepsBefore + 1);
  EXPECT_EQ(ctx->curObject->fillColor, FIRST_USER_COLOR + RED_KEY);
}

// The preview: unfilled a white square outlined in the pen colour, a shade
// fills it, a pattern covers everything in pen colour on fill colour with no
// outline. Every choice sends it once to the pages.
TEST_F(ColorDialogTest, PreviewShowsTheCombination) {
  QSignalSpy previews(dlg, &FigColorDlg::colorChanged);
  auto *sample = button("penSample");
  const QColor red(255, 0, 0), blue(0, 0, 255), white(255, 255, 255);
  button("pencol4")->click();
  button("fillcol1")->click();
  button("unfilled")->click();
  EXPECT_EQ(previews.count(), 3);
  QImage shown = iconImage(sample);
  ASSERT_EQ(shown.size(), QSize(34, 34));
  EXPECT_EQ(shown, previews.last().at(0).value<QPixmap>().toImage());
  EXPECT_EQ(shown.pixelColor(16, 16), white);
  EXPECT_EQ(shown.pixelColor(1, 1), white);
  EXPECT_EQ(shown.pixelColor(4, 16), red);
  EXPECT_EQ(shown.pixelColor(16, 4), red);
  EXPECT_EQ(shown.pixelColor(29, 16), red);
  EXPECT_EQ(shown.pixelColor(16, 30), red);

  button("shade20")->click();
  shown = iconImage(sample);
  EXPECT_EQ(shown.pixelColor(16, 16), blue);
  EXPECT_EQ(shown.pixelColor(4, 16), red);
  EXPECT_EQ(shown.pixelColor(1, 1), white);

  button("pattern0")->click();
  EXPECT_EQ(previews.count(), 5);
  shown = iconImage(sample);
  int marks = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QColor want = patternBitSet(0, x, y) ? red : blue;
      marks += patternBitSet(0, x, y);
      ASSERT_EQ(shown.pixelColor(x, y), want) << x << "," << y;
    }
  EXPECT_GT(marks, 0);
  // The pattern buttons show the same pen-on-fill picture.
  EXPECT_EQ(iconImage(button("pattern0")), shown);
}

// Tints of the default colour, black and white have no picture; their
// buttons still set the area fill.
TEST_F(ColorDialogTest, TintButtonsOfBlackAndWhiteHaveNoPicture) {
  struct Case {
    int fill;
    bool tints;
  } cases[] = {{-1, false}, {0, false}, {7, false}, {4, true}, {FIRST_USER_COLOR + BLUE_KEY, true}};
  for (const Case &c : cases) {
    ctx->fillColor = c.fill;
    dlg->onColors();
    for (int s = 0; s <= 40; ++s) {
      const bool pictured = !button(QStringLiteral("shade%1").arg(s))->icon().isNull();
      EXPECT_EQ(pictured, s <= 20 || c.tints) << c.fill << " shade " << s;
    }
    EXPECT_TRUE(button("unfilled")->icon().isNull());
  }
  const QImage full = iconImage(button("shade20"));
  EXPECT_EQ(full.pixelColor(9, 9), QColor(0, 0, 255));
  ctx->fillColor = 0;
  dlg->onColors();
  button("shade33")->click();
  EXPECT_EQ(ctx->areaFill, 33);
}

// Binding: the bound document again repaints nothing; another document
// repaints and refills the boxes; none empties the boxes.
TEST_F(ColorDialogTest, FollowsTheActiveDocument) {
  QSignalSpy previews(dlg, &FigColorDlg::colorChanged);
  EXPECT_EQ(keysOf("userPenColor"), (QList<int>{0, 2, 3, 4}));
  EXPECT_EQ(keysOf("userFillColor"), (QList<int>{0, 2, 3, 4}));
  dlg->updateAll(ctx);
  EXPECT_EQ(previews.count(), 0);

  QTChildFrm *second = window->newFile();
  ASSERT_EQ(dlg->boundContext(), second->figContext);
  EXPECT_EQ(previews.count(), 1);
  EXPECT_EQ(box("userPenColor")->count(), 0);

  dlg->updateAll(ctx);
  EXPECT_EQ(keysOf("userPenColor"), (QList<int>{0, 2, 3, 4}));
  dlg->updateAll(nullptr);
  EXPECT_EQ(box("userPenColor")->count(), 0);
  EXPECT_EQ(box("userFillColor")->count(), 0);
  EXPECT_EQ(previews.count(), 2);
}

// Add with keys 0 and 2 (1 free): key 1 at entry 1 of both boxes, shown by
// the pen box, the fill box keeps its entry, the document's colours stay
// until the entry is chosen.
TEST_F(ColorDialogTest, AddTakesTheFreeKeyInItsPlace) {
  ScriptedColours chooser;
  chooser.answers.push_back(QColor(0, 200, 0));
  ctx->penColor = 4;
  button("btAddUserPenColor")->click();
  ASSERT_EQ(chooser.asked.size(), 1);
  EXPECT_EQ(chooser.asked[0], QColor(255, 0, 0)) << "opened on the pen colour";
  EXPECT_EQ(ctx->drawing.userColors.value(1), QColor(0, 200, 0));
  EXPECT_TRUE(ctx->drawing.shades.contains(1));
  EXPECT_EQ(keysOf("userPenColor"), (QList<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(keysOf("userFillColor"), (QList<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(box("userPenColor")->currentIndex(), 1);
  EXPECT_EQ(box("userFillColor")->currentIndex(), 0);
  EXPECT_EQ(ctx->penColor, 4);
  EXPECT_EQ(ctx->fillColor, 7);
  EXPECT_FALSE(ctx->modified);
  EXPECT_EQ(steps(), 0);

  emit box("userPenColor")->activated(1);
  EXPECT_EQ(ctx->penColor, FIRST_USER_COLOR + 1);

  // Cancel adds nothing.
  button("btAddUserFillColor")->click();
  EXPECT_EQ(ctx->drawing.userColors.size(), 5);
  EXPECT_EQ(box("userFillColor")->count(), 5);
}

// A user fill colour while unfilled fills with it (shade 20); a shade chosen
// before stays.
TEST_F(ColorDialogTest, UserFillColourFillsAnUnfilledDocument) {
  for (auto [before, after] : {std::pair{-1, 20}, {5, 5}, {45, 45}}) {
    ctx->areaFill = before;
    emit box("userFillColor")->activated(1);
    EXPECT_EQ(ctx->fillColor, FIRST_USER_COLOR + BLUE_KEY);
    EXPECT_EQ(ctx->areaFill, after);
  }
  emit box("userPenColor")->activated(-1);
  EXPECT_EQ(ctx->penColor, 0);
}

// With all 512 keys in use Add says so, asks for no colour and adds
// nothing.
TEST_F(ColorDialogTest, AddWithEveryKeyTakenSaysSo) {
  for (int k = 0; k < 512; ++k) {
    if (!ctx->drawing.userColors.contains(k)) {
      ASSERT_EQ(ctx->addUserColor(QColor(k % 256, 3, 3)), k);
    }
  }
  window->refreshUserColorBoxes();
  ASSERT_EQ(box("userPenColor")->count(), 512);
  ScriptedColours chooser;
  chooser.answers.push_back(QColor(1, 1, 1));
  ScriptedMessageBoxes boxes;
  button("btAddUserPenColor")->click();
  EXPECT_TRUE(chooser.asked.isEmpty());
  ASSERT_EQ(boxes.shown.size(), 1);
  EXPECT_TRUE(boxes.shown[0].text.contains("512")) << boxes.shown[0].text.toStdString();
  EXPECT_EQ(ctx->drawing.userColors.size(), 512);
  EXPECT_EQ(box("userPenColor")->count(), 512);
}

// Delete refuses a colour that anything can still bring back: a compound's
// member, a text's colour, an object cut to the clipboard (and in the
// history); an unused one goes, and pen and fill become 0 and 7.
TEST_F(ColorDialogTest, DeleteKeepsColoursInUse) {
  ScriptedMessageBoxes boxes;
  struct Case {
    const char *name;
    int key;
    std::function<void()> prepare;
    bool deleted;
  } cases[] = {
      {"member of a compound", MEMBER_KEY, [] {}, false},
      {"colour of a text", TEXT_KEY, [] {}, false},
      {"cut: in the history and on the clipboard", RED_KEY,
       [this] {
         ctx->drawing.objects[0]->tagged = true;
         window->followActiveDocument();
         window->ui.actionCut->trigger();
         ASSERT_FALSE(color_used(FIRST_USER_COLOR + RED_KEY, &ctx->drawing.objects));
       },
       false},
      {"only on the clipboard", RED_KEY, [this] { ctx->undoQueue.clearUndoList(); }, false},
      {"unused", RED_KEY, [this] { setClipboard(nullptr); }, true},
  };
  for (const Case &c : cases) {
    c.prepare();
    boxes.shown.clear();
    ctx->penColor = 3;
    ctx->fillColor = 5;
    const int index = int(keysOf("userPenColor").indexOf(c.key));
    ASSERT_GE(index, 0) << c.name;
    box("userPenColor")->setCurrentIndex(index);
    button("btDeleteUserPenColor")->click();
    EXPECT_EQ(ctx->drawing.userColors.contains(c.key), !c.deleted) << c.name;
    EXPECT_EQ(keysOf("userFillColor").contains(c.key), !c.deleted) << c.name;
    if (c.deleted) {
      EXPECT_TRUE(boxes.shown.isEmpty()) << c.name;
      EXPECT_EQ(ctx->penColor, 0) << c.name;
      EXPECT_EQ(ctx->fillColor, 7) << c.name;
    } else {
      ASSERT_EQ(boxes.shown.size(), 1) << c.name;
      EXPECT_EQ(boxes.shown[0].text, IN_USE) << c.name;
      EXPECT_EQ(ctx->penColor, 3) << c.name;
    }
  }
  EXPECT_FALSE(ctx->drawing.shades.contains(RED_KEY));
}

// "Delete unused" removes every colour nothing needs, without a message,
// from either row.
TEST_F(ColorDialogTest, DeleteUnusedKeepsOnlyTheUsedOnes) {
  ScriptedMessageBoxes boxes;
  ctx->addUserColor(QColor(1, 2, 3)); // key 1, unused
  window->refreshUserColorBoxes();
  button("btDeleteUnusedUserFillColor")->click();
  EXPECT_EQ(ctx->drawing.userColors.keys(), (QList<int>{0, 2, 3, 4}));

  // Deleted objects in the history still need theirs.
  FigCompound *group = compound();
  for (FigObject *obj : std::as_const(ctx->drawing.objects))
    obj->tagged = obj != group;
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(child, &del);
  ASSERT_EQ(ctx->drawing.objects.size(), 1);
  button("btDeleteUnusedUserPenColor")->click();
  EXPECT_EQ(ctx->drawing.userColors.keys(), (QList<int>{0, 2, 3, 4}));

  ctx->undoQueue.clearUndoList();
  button("btDeleteUnusedUserPenColor")->click();
  EXPECT_EQ(ctx->drawing.userColors.keys(), (QList<int>{MEMBER_KEY}));
  EXPECT_EQ(keysOf("userPenColor"), (QList<int>{MEMBER_KEY}));
  EXPECT_EQ(ctx->penColor, 0);
  EXPECT_EQ(ctx->fillColor, 7);
  EXPECT_TRUE(boxes.shown.isEmpty());

  group->tagged = true;
  QApplication::sendEvent(child, &del);
  ASSERT_TRUE(ctx->drawing.objects.isEmpty());
  ctx->undoQueue.clearUndoList();
  button("btDeleteUnusedUserPenColor")->click();
  EXPECT_TRUE(ctx->drawing.userColors.isEmpty());
  EXPECT_EQ(box("userPenColor")->count(), 0);
  EXPECT_EQ(box("userFillColor")->count(), 0);

  // Empty boxes: Edit and Delete do nothing.
  ScriptedColours chooser;
  button("btEditUserPenColor")->click();
  button("btDeleteUserFillColor")->click();
  EXPECT_TRUE(chooser.asked.isEmpty());
  EXPECT_TRUE(boxes.shown.isEmpty());
}

// Edit recolours every object of that colour at once, with no undo step but
// the modified mark; the saved file defines the new colour and fig2dev
// converts it.
TEST_F(ColorDialogTest, EditRecoloursAndTheSavedFileConverts) {
  ScriptedColours chooser;
  // Cancel changes nothing.
  button("btEditUserPenColor")->click();
  ASSERT_EQ(chooser.asked.size(), 1);
  EXPECT_EQ(chooser.asked[0], QColor(255, 0, 0));
  EXPECT_FALSE(ctx->modified);

  text()->color = FIRST_USER_COLOR + RED_KEY;
  text()->images[0].insert(1, new QPixmap(4, 4));
  ctx->drawing.objects[1]->fillColor = FIRST_USER_COLOR + RED_KEY;
  child->redisplayCanvas();
  const QPoint inBox(2550 / unitsPerPixel, 600 / unitsPerPixel);
  EXPECT_EQ(canvas().pixelColor(inBox), QColor(255, 0, 0));

  box("userPenColor")->setCurrentIndex(0);
  box("userFillColor")->setCurrentIndex(2);
  chooser.answers.push_back(QColor(0, 0xa0, 0));
  button("btEditUserPenColor")->click();
  EXPECT_EQ(ctx->drawing.userColors.value(RED_KEY), QColor(0, 0xa0, 0));
  EXPECT_EQ(ctx->drawing.shades.value(RED_KEY)[FULL_SHADE], 0x00a000u);
  EXPECT_EQ(ctx->drawing.shades.value(RED_KEY)[SHADE_COUNT - 1], 0xffffffu);
  EXPECT_EQ(box("userPenColor")->currentIndex(), 0);
  EXPECT_EQ(box("userFillColor")->currentIndex(), 2);
  EXPECT_EQ(canvas().pixelColor(inBox), QColor(0, 0xa0, 0));
  EXPECT_TRUE(text()->images[0].isEmpty()) << "the LaTeX preview in the old colour goes";
  EXPECT_TRUE(ctx->modified);
  EXPECT_EQ(steps(), 0);
  window->ui.actionUndo->trigger();
  EXPECT_EQ(ctx->drawing.userColors.value(RED_KEY), QColor(0, 0xa0, 0));

  const QByteArray file = saved(QStringLiteral("edited.fig"));
  EXPECT_TRUE(file.contains("0 32 #00a000\n")) << file.constData();
  EXPECT_FALSE(file.contains("#ff0000"));
  QProcess fig2dev;
  fig2dev.start(QStringLiteral("fig2dev"), {QStringLiteral("-L"), QStringLiteral("eps"),
                                            testsupport::tempPath(QStringLiteral("edited.fig")),
                                            testsupport::tempPath(QStringLiteral("edited.eps"))});
  fig2dev.closeWriteChannel();
  ASSERT_TRUE(fig2dev.waitForFinished(30000));
  const QByteArray errors = fig2dev.readAllStandardError();
  EXPECT_EQ(fig2dev.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(fig2dev.exitCode(), 0) << errors.constData();
  EXPECT_FALSE(errors.contains("Cannot locate user color")) << errors.constData();
  const QByteArray eps = testsupport::readFile(testsupport::tempPath(QStringLiteral("edited.eps")));
  EXPECT_TRUE(eps.contains("0.000 0.627 0.000")) << "the new colour reaches the drawing";
}

// The window's hook refills the boxes after a colour was added elsewhere
// (clip placement, scripts).
TEST_F(ColorDialogTest, WindowHookRefillsTheBoxes) {
  ASSERT_EQ(ctx->addUserColor(QColor(9, 9, 9)), 1);
  EXPECT_EQ(box("userPenColor")->count(), 4);
  QSignalSpy previews(dlg, &FigColorDlg::colorChanged);
  window->refreshUserColorBoxes();
  EXPECT_EQ(keysOf("userPenColor"), (QList<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(keysOf("userFillColor"), (QList<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(ctx->penColor, 0) << "a refill chooses nothing";
  EXPECT_EQ(previews.count(), 0);
}

// A colour a script adds reaches the user-colour boxes when the run ends;
// the same colour again adds no second entry.
TEST_F(ColorDialogTest, ColoursAScriptAddsReachTheBoxes) {
  const QList<int> before = keysOf("userPenColor");
  executeScript(ctx,
                QStringLiteral("trazel.setColors({penColor: {rgb: {r: 12, g: 34, b: 56}}});\n"
                               "trazel.setColors({fillColor: {rgb: {r: 12, g: 34, b: 56}}});"),
                QStringLiteral("colours"));
  scripttest::waitForScript();
  const QList<int> after = keysOf("userPenColor");
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(keysOf("userFillColor"), after);
  int added = -1;
  for (int key : after)
    if (!before.contains(key))
      added = key;
  EXPECT_EQ(ctx->drawing.userColors.value(added), QColor(12, 34, 56));
}

} // namespace TRAZEL_UNITY_ID
