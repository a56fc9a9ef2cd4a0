// The attribute hub: the store-announce-apply loop, the answers of the page
// widgets to a re-announcement, the bounds of values from scripts, the
// arrowhead rows, the arrow size dialog and the arrow page, on bare widgets
// and on the real main window with a figure opened from disk.

#include "FigureWindowFixture.h"

#include "app/ShapesToolbar.h"
#include "attributes/ArrowAttrsDlg.h"
#include "attributes/AttrsToolbarHandler.h"
#include "attributes/pageBinding.h"
#include "fig/f_read.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/editorState.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace TRAZEL_UNITY_ID {

namespace {

using Hub = AttrsToolbarHandler;

// Every current attribute the hub writes, as numbers, to see that a call
// changed nothing.
std::vector<double> currentAttributes() {
  // The order means nothing by itself; two lists are only compared with each other. Converting to
  // double is exact for the whole numbers and floats here, so a plain == finds the smallest
  // change. A NaN that got stored would be found too, because NaN never equals itself.
  return {double(cur_depth),        double(cur_linewidth),         double(cur_linestyle),
          double(cur_styleval),     double(cur_capstyle),          double(cur_joinstyle),
          double(cur_arctype),      double(cur_barrowtype),        double(autobackwardarrow_mode),
          double(cur_farrowtype),   double(autoforwardarrow_mode), double(cur_arrowtype),
          double(cur_arrowthick),   double(cur_arrowwidth),        double(cur_arrowheight),
          double(cur_boxtype),      double(cur_boxradius),         double(cur_numsides),
          double(cur_ellipseangle), double(cur_textangle),         double(cur_fontsize),
          double(cur_textjust),     double(cur_textflags),         double(cur_rotnangle),
          double(cur_numcopies),    double(cur_tangnormlen)};
}

// Every signal the hub emits, counted.
class HubSignals {
public:
  // Walks the hub's meta-object, so a signal added to the hub later is watched without a change
  // here. Starting at methodOffset() leaves out the methods inherited from the base classes, such
  // as QObject's destroyed and objectNameChanged.
  explicit HubSignals(Hub *hub) {
    const QMetaObject *meta = hub->metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
      if (meta->method(i).methodType() == QMetaMethod::Signal)
        spies_.push_back(std::make_unique<QSignalSpy>(hub, meta->method(i)));
  }
  // The count runs from construction and is never reset, so a test that wants the signals of one
  // step makes its HubSignals just before that step.
  int total() const {
    int n = 0;
    for (const auto &spy : spies_)
      n += int(spy->count());
    return n;
  }

private:
  // Held by pointer because a QSignalSpy is a QObject and cannot be copied or moved into a vector.
  std::vector<std::unique_ptr<QSignalSpy>> spies_;
};

// Watches for the modal dialog an action opens while the watch lives: runs
// `inspect` on it, then closes it. Gives up after a second.
class ModalWatch {
public:
  // Make the watch before the call that opens the dialog: that call blocks in the dialog's own
  // event loop, and the timer ticks inside it. If nothing opens, the call returns at once, no loop
  // runs the timer and `opened` stays false. The callback holds `this`, but the connection ends
  // with timer_, a member, so it cannot outlive the watch.
  explicit ModalWatch(std::function<void(QWidget *)> inspect = {}) : inspect_(std::move(inspect)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget *dialog = QApplication::activeModalWidget();
      // Only ticks without a dialog are counted. 99 of them return here; the hundredth falls
      // through with no dialog and stops the timer, 100 times 10 ms after the start.
      if (!dialog && ++tries_ < 100)
        return;
      // Stopped before inspect_ runs, because an event loop started in there would otherwise let
      // the timer fire again on the same dialog. It also makes a watch good for one dialog only.
      timer_.stop();
      if (dialog) {
        opened = true;
        if (inspect_)
          inspect_(dialog);
        // Ends the dialog's event loop, so that the blocked call in the test returns.
        dialog->close();
      }
    });
    timer_.start();
  }
  bool opened = false;

private:
  std::function<void(QWidget *)> inspect_;
  QTimer timer_;
  int tries_ = 0;
};

// A hub with no main window and no document. The cur_ values it works on are globals shared by the
// whole test program, so they are reset before the test, against what ran earlier, and after it,
// for what runs next. The hub member itself is constructed before SetUp.
class BareHub : public ::testing::Test {
protected:
  void SetUp() override { resetEditorState(); }
  void TearDown() override { resetEditorState(); }
  Hub hub{nullptr};
};

} // namespace

// Two widgets on one value are the smallest case in which a loop could go on: each answers an
// announcement with its own change signal, which enters the hub's slot again. The loop ends
// because a call with the value already stored announces nothing.
TEST_F(BareHub, EveryBoundWidgetFollowsAndTheLoopEndsAfterOnePass) {
  QSpinBox a, b;
  for (QSpinBox *box : {&a, &b}) {
    box->setRange(0, 999);
    pagebinding::bindDepth(box, &hub);
  }
  // Both combo boxes are empty until they are bound, so row 3 can be chosen below only if the
  // binding also fills in the rows.
  QComboBox styleA, styleB;
  pagebinding::bindLineStyle(&styleA, &hub);
  pagebinding::bindLineStyle(&styleB, &hub);

  a.setValue(60);
  EXPECT_EQ(cur_depth, 60);
  EXPECT_EQ(b.value(), 60);
  // Entry 1 is a's change to 60. The announcement finds a already at 60, which sends no signal,
  // but moves b, and b's signal is entry 2. That one brings the stored value, so there is no
  // third.
  EXPECT_EQ(hub.slotEntries(), 2) << "the change and the other box's echo";

  styleB.setCurrentIndex(3);
  EXPECT_EQ(cur_linestyle, 3);
  EXPECT_EQ(styleA.currentIndex(), 3);
  EXPECT_EQ(hub.slotEntries(), 4);
  EXPECT_EQ(hub.applyCount(), 0) << "no document";
}

// A widget that cannot hold a loaded value shows what it can; its answer to
// the announcement is not a change of the value.
TEST_F(BareHub, ReannouncingKeepsValuesTheWidgetsCannotHold) {
  // The ranges are set before the widgets are connected, so moving radius from 0 up to its minimum
  // of 7 does not reach the hub as a change.
  QSpinBox width, radius;
  width.setRange(0, 100);
  radius.setRange(7, 100);
  QDoubleSpinBox styleVal; // two decimals
  pagebinding::bindLineWidth(&width, &hub);
  pagebinding::bindStyleVal(&styleVal, &hub);
  QObject::connect(&radius, &QSpinBox::valueChanged, &hub, &Hub::onBoxCornerRadius);
  QObject::connect(&hub, &Hub::boxCornerRadiusChanged, &radius, &QSpinBox::setValue);

  // The values are written straight to the globals, as loading does, and not through the slots,
  // which would bound or announce them one by one.
  cur_linewidth = 150;
  cur_styleval = 2.6667f;
  cur_boxradius = -1;
  hub.updateToolbars();
  // The width box bounds 150 to 100 and signals 100 back to the hub while the announcement is
  // still running. The checks below on the stored values show that this answer was not taken.
  EXPECT_EQ(width.value(), 100);
  EXPECT_DOUBLE_EQ(styleVal.value(), 2.67);
  EXPECT_EQ(radius.value(), 7);
  EXPECT_EQ(cur_linewidth, 150);
  EXPECT_EQ(cur_styleval, 2.6667f);
  EXPECT_EQ(cur_boxradius, -1);
  // An arrow width is 60 for each unit of line width, so 60 is what line width 1 gives. Had the
  // box's answer of 100 been taken, this would be 6000.
  EXPECT_EQ(cur_arrowwidth, 60.0f) << "no width change reached the arrow sizes";

  // The user's own change afterwards is a change.
  width.setValue(50);
  EXPECT_EQ(cur_linewidth, 50);
  // The arrow height is 120 for each unit of line width: 50 * 120 = 6000. This also shows that the
  // hub listens again once the announcement is over.
  EXPECT_EQ(cur_arrowheight, 6000.0f);
}

// The order is compared as one list, so a signal that is missing, doubled or moved fails the test.
// Values not set below, such as width 1, radius 7, sides 6 and size 12, are those the reset
// leaves.
TEST_F(BareHub, UpdateToolbarsAnnouncesEveryValueInOrder) {
  QStringList heard;
  // Builds one listener per signal. The inner lambda is generic because the signals carry int,
  // bool and floating-point values; it copies the name pointer, which is a string literal and so
  // lives long enough.
  auto hear = [&heard](const char *name) {
    return [&heard, name](auto value) { heard << QStringLiteral("%1 %2").arg(name).arg(value); };
  };
  QObject::connect(&hub, &Hub::depthChanged, &hub, hear("depth"));
  QObject::connect(&hub, &Hub::lineWidthChanged, &hub, hear("width"));
  QObject::connect(&hub, &Hub::lineStyleChanged, &hub, hear("style"));
  QObject::connect(&hub, &Hub::styleValChanged, &hub, hear("styleval"));
  QObject::connect(&hub, &Hub::capStyleChanged, &hub, hear("cap"));
  QObject::connect(&hub, &Hub::joinStyleChanged, &hub, hear("join"));
  QObject::connect(&hub, &Hub::arcTypeChanged, &hub, hear("arc"));
  QObject::connect(&hub, &Hub::backArrowChanged, &hub, hear("back"));
  QObject::connect(&hub, &Hub::forwArrowChanged, &hub, hear("forw"));
  QObject::connect(&hub, &Hub::arrowTypeChanged, &hub, hear("arrow"));
  QObject::connect(&hub, &Hub::boxTypeChanged, &hub, hear("box"));
  QObject::connect(&hub, &Hub::boxCornerRadiusChanged, &hub, hear("radius"));
  QObject::connect(&hub, &Hub::numSidesChanged, &hub, hear("sides"));
  QObject::connect(&hub, &Hub::ellipseAngleChanged, &hub, hear("ellipse"));
  QObject::connect(&hub, &Hub::textAngleChanged, &hub, hear("textangle"));
  QObject::connect(&hub, &Hub::textRigidChanged, &hub, hear("rigid"));
  QObject::connect(&hub, &Hub::textSpecialChanged, &hub, hear("special"));
  QObject::connect(&hub, &Hub::fontSizeChanged, &hub, hear("size"));
  QObject::connect(&hub, &Hub::textAlignChanged, &hub, hear("align"));
  QObject::connect(&hub, &Hub::psFontChanged, &hub, hear("ps"));
  QObject::connect(&hub, &Hub::latexFontChanged, &hub, hear("latex"));
  QObject::connect(&hub, &Hub::colorsChanged, &hub,
                   [&heard] { heard << QStringLiteral("colors"); });

  cur_depth = 40;
  cur_styleval = 2.5f;
  autobackwardarrow_mode = true;
  // The rows of the back and forward choosers start with "no arrowhead", so type 4 is announced as
  // row 5. The arrow type has no such row and is announced as it is.
  cur_barrowtype = 4;
  cur_farrowtype = 7; // its mode is off: row 0
  cur_boxtype = T_ARCBOX;
  // 0.0122 * 180 / pi is 0.699, which is announced as the whole degree 1.
  cur_ellipseangle = 0.0122f; // 0.7 degrees
  cur_textangle = float(M_PI / 2);
  // Bit 4 marks a PostScript font and bit 2 special text; the rigid bit, 1, is left out. So the
  // list has "special 1", "rigid 0" and a ps entry but no latex entry.
  cur_textflags = 4 | 2;
  cur_ps_font = 9;
  hub.updateToolbars();
  EXPECT_EQ(heard, (QStringList{"depth 40", "width 1",   "style 0", "styleval 2.5", "cap 0",
                                "join 0",   "arc 0",     "back 5",  "forw 0",       "arrow 0",
                                "box 1",    "radius 7",  "sides 6", "ellipse 1",    "textangle 90",
                                "rigid 0",  "special 1", "size 12", "align 0",      "ps 9",
                                "colors"}));

  heard.clear();
  // With the PostScript bit gone the font is announced through the other signal, with the number
  // from cur_latex_font.
  cur_textflags = 0;
  cur_latex_font = 3;
  cur_boxtype = T_BOX;
  hub.updateToolbars();
  EXPECT_TRUE(heard.contains(QStringLiteral("box 0")));
  EXPECT_TRUE(heard.contains(QStringLiteral("latex 3")));
  EXPECT_FALSE(heard.contains(QStringLiteral("ps 0")));
  // Ties the snapshot helper to a fixed length: an attribute added to it or dropped from it has to
  // be counted here as well.
  EXPECT_EQ(currentAttributes().size(), 26u);
}

// Values from a script or from code: numbers beyond what the pages allow are
// bounded to it.
TEST_F(BareHub, ValuesBeyondThePageRangesAreBounded) {
  // Each row has a call, a way to read the result as a double, and the exact value expected.
  // Limits that end in .99 are written as double(99.99f), because the attribute is stored as a
  // float and 99.99f is not equal to the double 99.99.
  const struct {
    const char *what;
    std::function<void(Hub &)> call;
    std::function<double()> result;
    double expected;
  } cases[] = {
      {"depth 1000", [](Hub &h) { h.onDepth(1000); }, [] { return double(cur_depth); }, 999},
      {"depth -3", [](Hub &h) { h.onDepth(-3); }, [] { return double(cur_depth); }, 0},
      {"width 200000", [](Hub &h) { h.onLineWidth(200000); }, [] { return double(cur_linewidth); },
       100000},
      {"width -1", [](Hub &h) { h.onLineWidth(-1); }, [] { return double(cur_arrowthick); }, 0},
      {"sides 500", [](Hub &h) { h.onNumSides(500); }, [] { return double(cur_numsides); }, 200},
      {"sides 1", [](Hub &h) { h.onNumSides(1); }, [] { return double(cur_numsides); }, 3},
      {"radius 200000", [](Hub &h) { h.onBoxCornerRadius(200000); },
       [] { return double(cur_boxradius); }, 100000},
      {"radius -1", [](Hub &h) { h.onBoxCornerRadius(-1); }, [] { return double(cur_boxradius); },
       0},
      {"ellipse 400", [](Hub &h) { h.onEllipseAngle(400); },
       [] { return std::round(cur_ellipseangle * 180.0 / M_PI); }, 360},
      {"text angle -30", [](Hub &h) { h.onTextAngle(-30); }, [] { return double(cur_textangle); },
       0},
      {"style value 150", [](Hub &h) { h.onStyleVal(150.0); }, [] { return double(cur_styleval); },
       double(99.99f)},
      {"rotation 720", [](Hub &h) { h.onRotnAngle(720); }, [] { return double(cur_rotnangle); },
       360},
      {"copies 0", [](Hub &h) { h.onNumCopies(0); }, [] { return double(cur_numcopies); }, 1},
      {"tangent length 500", [](Hub &h) { h.onTangormLength(500.0); },
       [] { return double(cur_tangnormlen); }, double(99.99f)},
  };
  for (const auto &c : cases) {
    // Reset for each row, so that a value left by the row before cannot pass for a bounded one;
    // depth -3, for instance, does not start from the 999 of the row above it.
    resetEditorState();
    // A start value other than 0, so that the 0 expected from text angle -30 must have been stored
    // by the call.
    cur_textangle = 1.0f;
    c.call(hub);
    EXPECT_EQ(c.result(), c.expected) << c.what;
  }
  // A second call with the same bad value changes nothing more.
  resetEditorState();
  // The first 500 is bounded to 200 and announced, since the reset leaves 6. The second is bounded
  // to 200 too and then equals the stored value. Were the raw 500 compared, every call would look
  // like a change.
  QList<int> sides;
  QObject::connect(&hub, &Hub::numSidesChanged, &hub, [&sides](int n) { sides << n; });
  hub.onNumSides(500);
  hub.onNumSides(500);
  EXPECT_EQ(sides, QList<int>{200});
}

// Choices outside the items, font sizes that are no size: nothing stored,
// nothing announced.
TEST_F(BareHub, ValuesOutsideTheItemsAreIgnored) {
  // Unlike a number that is too large, a row that does not exist has no nearest valid one, so it
  // is dropped. 30 is the first row past "no arrowhead" and the 29 heads, 29 the first past the
  // arrow types counted from 0. NaN needs its own check: comparing it with a limit is false either
  // way, so bounding would let it through.
  const struct {
    const char *what;
    std::function<void(Hub &)> call;
  } cases[] = {
      {"line style 9", [](Hub &h) { h.onLineStyle(9); }},
      {"line style -1", [](Hub &h) { h.onLineStyle(-1); }},
      {"cap 7", [](Hub &h) { h.onCapStyle(7); }},
      {"join 3", [](Hub &h) { h.onJoinStyle(3); }},
      {"arc type 2", [](Hub &h) { h.onArcType(2); }},
      {"box row 2", [](Hub &h) { h.onBoxType(2); }},
      {"box row -1", [](Hub &h) { h.onBoxType(-1); }},
      {"back row 30", [](Hub &h) { h.onBackArrow(30); }},
      {"forward row -1", [](Hub &h) { h.onForwArrow(-1); }},
      {"arrow type 29", [](Hub &h) { h.onArrowType(29); }},
      {"font size \"\"", [](Hub &h) { h.onFontSize(QString()); }},
      {"font size \"0\"", [](Hub &h) { h.onFontSize(QStringLiteral("0")); }},
      {"font size \"abc\"", [](Hub &h) { h.onFontSize(QStringLiteral("abc")); }},
      {"font size \"10000\"", [](Hub &h) { h.onFontSize(QStringLiteral("10000")); }},
      {"font size \"-5\"", [](Hub &h) { h.onFontSize(QStringLiteral("-5")); }},
      {"font size 0", [](Hub &h) { h.onFontSize(0); }},
      {"font size 10000", [](Hub &h) { h.onFontSize(10000); }},
      {"text align 3", [](Hub &h) { h.onTextAlign(3); }},
      {"style value NaN", [](Hub &h) { h.onStyleVal(std::nan("")); }},
  };
  // One counter for all rows: the total must still be 0 after the last of them.
  HubSignals announced(&hub);
  for (const auto &c : cases) {
    // Taken again for each row, so that a failure names the call that caused it and not the rows
    // after it.
    const std::vector<double> before = currentAttributes();
    c.call(hub);
    EXPECT_EQ(currentAttributes(), before) << c.what;
  }
  EXPECT_EQ(announced.total(), 0);
  // A good size shows that the counter does hear the hub and that the silence above came from the
  // bad values.
  hub.onFontSize(QStringLiteral("14"));
  EXPECT_EQ(cur_fontsize, 14);
  EXPECT_EQ(announced.total(), 1);
}

namespace {

// Written by another program (its comment is ISO 8859-1): lines of widths 1
// and 2 with heads 1/60/120 forward, 2/120/240 backward and 2/120/240
// forward, a dashed line of width 2 and style value 4.000 (2.6667 as the
// pages show it), a box of radius -1, a line of width 150 and a text.
const QByteArray FIGURE = "#FIG 3.2\n"
                          "Landscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n"
                          "# Pfeilspitzen f\xfcr den Test\n"
                          "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 1 0 2\n"
                          "\t0 0 1.00 60.00 120.00\n"
                          "\t 300 300 1500 300\n"
                          "2 1 0 2 0 7 50 -1 -1 0.000 0 0 -1 0 1 2\n"
                          "\t1 1 2.00 120.00 240.00\n"
                          "\t 300 900 1500 900\n"
                          "2 1 0 2 0 7 50 -1 -1 0.000 0 0 -1 1 0 2\n"
                          "\t1 1 2.00 120.00 240.00\n"
                          "\t 300 1500 1500 1500\n"
                          "2 1 1 2 0 7 50 -1 -1 4.000 0 0 -1 0 0 2\n"
                          "\t 300 2100 1500 2100\n"
                          "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 2400 300 3000 300 3000 900 2400 900 2400 300\n"
                          "2 1 0 150 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                          "\t 4800 4800 6000 4800\n"
                          "4 0 0 50 -1 0 12 0.0000 4 135 420 2400 2100 Caf\xe9\\001\n";

// Indexes into ctx->drawing.objects, in the order in which FIGURE lists the objects, and into the
// click points below. An object added to the figure needs a name at the same place here and a
// point there; OBJECT_COUNT stays last, so that it equals their number.
enum { FORWARD_LINE, BACKWARD_LINE, WIDE_HEAD_LINE, DASHED, BOX, THICK, TEXT, OBJECT_COUNT };

// A point on each object that the select tool finds it by.
const QPoint ON[OBJECT_COUNT] = {{900, 300},  {900, 900},   {900, 1500}, {900, 2100},
                                 {3000, 600}, {5400, 4800}, {2400, 2100}};

// Opens FIGURE in the real main window and works on the hub that the window owns, so a change runs
// through the page widgets, the current object and the undo list together.
class HubWindowTest : public FigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // An ASSERT inside a helper leaves only the helper. The wrapper makes its failure end the
    // caller too; without it the set-up would go on with no document. The tests call select() in
    // the same way.
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("hub.fig"), FIGURE));
    // Guards the enum: if an object were not read, the indexes after it would name the wrong
    // objects.
    ASSERT_EQ(ctx->drawing.objects.size(), OBJECT_COUNT);
    hub = window->attrsHandler;
  }

  FigObject *object(int i) const { return ctx->drawing.objects.at(i); }
  // Makes object i current with a click of the select tool.
  void select(int i) {
    // Goes through the tool button and a canvas click, so the object's values are loaded and its
    // page shown as they are for a user. The tool is chosen each time, so a test may select again
    // after other steps.
    window->toolPalette->buttonFor(cmd::SelectObjects)->click();
    click(ON[i]);
    ASSERT_EQ(ctx->curObject, object(i)) << i;
  }
  void undo() {
    // Triggering a disabled action does nothing and reports nothing, so the test first makes sure
    // that there is something to undo.
    ASSERT_TRUE(window->ui.actionUndo->isEnabled());
    window->ui.actionUndo->trigger();
  }
  // The document saved and read back with the program's reader.
  std::unique_ptr<CFigContext> savedCopy(const QString &name) {
    // EXPECT and not ASSERT, since ASSERT needs a function that returns void. The caller owns the
    // copy, and the objects in it are gone when the copy is.
    const QString out = testsupport::tempPath(name);
    EXPECT_TRUE(write_file(ctx, out));
    auto copy = std::make_unique<CFigContext>();
    EXPECT_TRUE(load_file(copy.get(), out));
    return copy;
  }
  // The sizes are compared exactly; the ones used here are whole numbers, which a float holds
  // without rounding. `what` tells the calls apart in the output, as a failure is reported at the
  // lines of this helper.
  static void expectHead(const FigArrow *head, float thickness, float width, float height,
                         const char *what) {
    ASSERT_NE(head, nullptr) << what;
    EXPECT_EQ(head->thickness, thickness) << what;
    EXPECT_EQ(head->width, width) << what;
    EXPECT_EQ(head->height, height) << what;
  }
  // The canvas changed from `before`, and within the object's area it shows
  // what a full repaint shows.
  void expectCanvasShowsTheObject(const QImage &before, FigObject *obj) {
    // This picture must be taken before redisplayCanvas() below: it holds what the change itself
    // painted, and the full repaint would cover up anything left behind or forgotten.
    const QImage painted = childframetest::paintedCanvas(child);
    EXPECT_NE(painted, before) << "the change was painted";
    int x0, y0, x1, y1;
    obj->getBounds(ctx, &x0, &y0, &x1, &y1, true, true);
    // The bounds are in figure units and the picture is in pixels. Cutting the area to the picture
    // matters for an object that reaches beyond it, since copying from outside an image yields
    // only blank pixels.
    const QRect area = QRect(QPoint(x0, y0) / unitsPerPixel, QPoint(x1, y1) / unitsPerPixel)
                           .intersected(painted.rect());
    child->redisplayCanvas();
    child->finishPaint();
    EXPECT_EQ(painted.copy(area), childframetest::paintedCanvas(child).copy(area))
        << "the canvas shows the object as it is now";
  }
  // The arrow page's size button.
  QPushButton *sizeButton() const {
    // Looked up by object name on the arrow page, so the name set there must stay the same;
    // findChild returns null for an unknown name.
    return window->attrPages[PAGE_ARROW]->findChild<QPushButton *>(
        QStringLiteral("openArrowAttrs"));
  }

  Hub *hub = nullptr; // borrows: the window's hub
};

} // namespace

TEST_F(HubWindowTest, LineWidthChangesTheObjectAndItsHeadInOneStep) {
  ASSERT_NO_FATAL_FAILURE(select(FORWARD_LINE));
  ASSERT_TRUE(autoforwardarrow_mode) << "loaded from the object";
  const QImage before = childframetest::paintedCanvas(child);
  hub->onLineWidth(3);
  // The pointer is kept over the undo below, which changes the line's values back in place. The
  // head is read from the line anew for each check, because a change may put another head object
  // there.
  auto *line = static_cast<FigLine *>(object(FORWARD_LINE));
  EXPECT_EQ(line->thickness, 3);
  ASSERT_NO_FATAL_FAILURE(expectCanvasShowsTheObject(before, line));
  // For width 3 the head is scaled to thickness 3, width 3 * 60 = 180 and height 3 * 120 = 360.
  expectHead(line->forwardArrow, 3.0f, 180.0f, 360.0f, "on the object");
  // The line's thickness and its head go into the same step, so that one undo brings both back.
  EXPECT_EQ(steps(), 1);
  EXPECT_TRUE(ctx->modified);
  EXPECT_EQ(object(BACKWARD_LINE)->thickness, 2) << "only the current object";
  {
    std::unique_ptr<CFigContext> copy = savedCopy(QStringLiteral("hub-width.fig"));
    EXPECT_EQ(copy->drawing.objects.at(FORWARD_LINE)->thickness, 3);
    expectHead(copy->drawing.objects.at(FORWARD_LINE)->forwardArrow, 3.0f, 180.0f, 360.0f, "saved");
  }
  undo();
  EXPECT_EQ(line->thickness, 1);
  expectHead(line->forwardArrow, 1.0f, 60.0f, 120.0f, "after undo");
  EXPECT_EQ(steps(), 0);
}

// The value typed on the page shown, and a value set on a hidden page, show
// on every page and change the current object once.
TEST_F(HubWindowTest, APageValueShowsOnEveryPageAsOneStep) {
  ASSERT_NO_FATAL_FAILURE(select(FORWARD_LINE));
  ASSERT_EQ(window->currentAttrPage(), PAGE_POLYLINE);
  // Collects the boxes with this object name from all pages, the hidden ones included.
  auto boxesNamed = [this](const char *name) {
    QList<QSpinBox *> boxes;
    for (QWidget *page : window->attrPages)
      boxes += page->findChildren<QSpinBox *>(QLatin1String(name));
    return boxes;
  };
  auto *width =
      window->attrPages[PAGE_POLYLINE]->findChild<QSpinBox *>(QStringLiteral("lineWidth"));
  ASSERT_NE(width, nullptr);
  // Selected first, so that the key replaces the 1 in the box instead of adding to it. One digit
  // is typed on purpose: a spin box signals at every key by default, so a number of two digits
  // would arrive as two changes.
  width->selectAll();
  QTest::keyClicks(width, QStringLiteral("3"));
  const QList<QSpinBox *> widths = boxesNamed("lineWidth");
  // Without this the loop below would pass on an empty list, for example after the boxes were
  // renamed.
  ASSERT_GE(widths.size(), 8);
  for (QSpinBox *box : widths)
    EXPECT_EQ(box->value(), 3) << box->parentWidget()->objectName().toStdString();
  auto *line = static_cast<FigLine *>(object(FORWARD_LINE));
  EXPECT_EQ(line->thickness, 3);
  expectHead(line->forwardArrow, 3.0f, 180.0f, 360.0f, "typed");
  EXPECT_EQ(steps(), 1);
  undo();
  EXPECT_EQ(line->thickness, 1);
  expectHead(line->forwardArrow, 1.0f, 60.0f, 120.0f, "after undo");

  auto *depth = window->attrPages[PAGE_BOX]->findChild<QSpinBox *>(QStringLiteral("depth"));
  ASSERT_NE(depth, nullptr);
  // The page of boxes is hidden while a line is current. Its box still reaches the hub, and the
  // change goes to the current line. The undo above had emptied the list, so one step is expected
  // again.
  depth->setValue(60);
  for (QSpinBox *box : boxesNamed("depth"))
    EXPECT_EQ(box->value(), 60);
  EXPECT_EQ(line->depth, 60);
  EXPECT_EQ(steps(), 1);
}

TEST_F(HubWindowTest, EachChangeAppliesOnlyItsOwnAttributes) {
  // The dashed line's style value cannot be shown exactly by a page; a depth
  // change must not write the shown value back.
  ASSERT_NO_FATAL_FAILURE(select(DASHED));
  const float styleVal = object(DASHED)->styleVal;
  // Selecting has already run the slots through the page widgets, so only the entries from here on
  // are counted.
  const int entries = hub->slotEntries();
  hub->onDepth(60);
  EXPECT_EQ(object(DASHED)->depth, 60);
  EXPECT_EQ(object(DASHED)->styleVal, styleVal);
  EXPECT_EQ(steps(), 1);
  // One step could still hold several changes; its size of 1 shows that the depth alone was
  // recorded.
  EXPECT_EQ(ctx->undoQueue.undoList.last()->size(), 1);
  EXPECT_EQ(hub->applyCount(), 1);
  // An upper bound and not an exact number, as it depends on how many widgets answer. A loop that
  // kept going would pass it.
  EXPECT_LE(hub->slotEntries() - entries, 2 * ATTR_PAGE_COUNT) << "one pass through the pages";

  hub->onDepth(60);
  EXPECT_EQ(steps(), 1) << "the same value again is no change";
}

TEST_F(HubWindowTest, NoArrowheadRowTakesTheHeadAwayInOneStep) {
  ASSERT_NO_FATAL_FAILURE(select(BACKWARD_LINE));
  ASSERT_TRUE(autobackwardarrow_mode);
  QList<int> rows;
  // Connected after the selection, whose own announcements would otherwise come first in the list.
  QObject::connect(hub, &Hub::backArrowChanged, hub, [&rows](int row) { rows << row; });
  const QImage before = childframetest::paintedCanvas(child);
  auto *back =
      window->attrPages[PAGE_POLYLINE]->findChild<QComboBox *>(QStringLiteral("backArrow"));
  ASSERT_NE(back, nullptr);
  // The figure gives this head type 1 and style 1, which is arrow type 2 in the chooser's count,
  // and row 0 for no arrowhead moves it on to row 3.
  ASSERT_EQ(back->currentIndex(), 3) << "the head's row";
  back->setCurrentIndex(0);
  EXPECT_EQ(object(BACKWARD_LINE)->backwardArrow, nullptr);
  ASSERT_NO_FATAL_FAILURE(expectCanvasShowsTheObject(before, object(BACKWARD_LINE)));
  EXPECT_FALSE(autobackwardarrow_mode);
  // Row 0 turns only the mode off. The type is kept, so that the last head chosen is still known.
  EXPECT_EQ(cur_barrowtype, 2) << "the mode remembers the head";
  EXPECT_EQ(rows.first(), 0);
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(
      savedCopy(QStringLiteral("hub-nohead.fig"))->drawing.objects.at(BACKWARD_LINE)->backwardArrow,
      nullptr);
  undo();
  expectHead(object(BACKWARD_LINE)->backwardArrow, 2.0f, 120.0f, 240.0f, "after undo");
}

// The row of no arrowhead records nothing where there is no head to take.
TEST_F(HubWindowTest, NoArrowheadRowWithoutAHeadRecordsNothing) {
  ASSERT_NO_FATAL_FAILURE(select(BOX));
  // The mode is a setting for the drawing tools as well, so it is switched on although the current
  // object has no use for it.
  hub->onForwArrow(3); // a box carries none: nothing to add either
  EXPECT_TRUE(autoforwardarrow_mode);
  hub->onForwArrow(0);
  EXPECT_FALSE(autoforwardarrow_mode);
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx->modified);

  // A line without a head there: the row of a head adds one, its undo
  // leaves none, and turning the row off then records nothing.
  ASSERT_NO_FATAL_FAILURE(select(FORWARD_LINE));
  hub->onBackArrow(5);
  // The head gets its sizes from the current line of width 1. Row 5 is arrow type 4, which the
  // object stores as type 2 with style 1.
  expectHead(object(FORWARD_LINE)->backwardArrow, 1.0f, 60.0f, 120.0f, "added");
  EXPECT_EQ(object(FORWARD_LINE)->backwardArrow->type, 2);
  EXPECT_EQ(object(FORWARD_LINE)->backwardArrow->style, 1);
  EXPECT_EQ(steps(), 1);
  undo();
  hub->onBackArrow(0);
  EXPECT_EQ(steps(), 0);
}

TEST_F(HubWindowTest, ArrowRowsWithoutADocumentOnlySetTheMode) {
  window->documentArea->closeAllSubWindows();
  // Lets the window handle what the closing has queued, so that the hub has no active document
  // when it is asked.
  QApplication::processEvents();
  ASSERT_EQ(hub->activeDocument(), nullptr);
  cur_barrowtype = 3;
  autobackwardarrow_mode = true;
  QList<int> rows;
  QObject::connect(hub, &Hub::backArrowChanged, hub, [&rows](int row) { rows << row; });
  // Row 0 leaves type 3 as it is, while row 5 below sets mode and type together, to 5 - 1 = 4.
  hub->onBackArrow(0);
  EXPECT_FALSE(autobackwardarrow_mode);
  EXPECT_EQ(cur_barrowtype, 3);
  hub->onBackArrow(5);
  EXPECT_TRUE(autobackwardarrow_mode);
  EXPECT_EQ(cur_barrowtype, 4);
  EXPECT_EQ(rows, (QList<int>{0, 5}));

  // Neither the size button nor the comment button opens anything.
  ModalWatch watch;
  sizeButton()->click();
  hub->openCommentDlgClicked();
  EXPECT_FALSE(watch.opened);
}

TEST_F(HubWindowTest, ColoursTakeOnlyValidValuesAndApplyNothing) {
  ASSERT_NO_FATAL_FAILURE(select(BOX));
  QSignalSpy colours(hub, &Hub::colorsChanged);
  // The values to compare with later, read from the document because the colours belong to it and
  // not to the global settings.
  const int pen = ctx->penColor, area = ctx->areaFill;
  // Each of the three arguments is judged by itself: pen -1 and area fill 63 are refused, while
  // fill 5 is taken. The three together make one announcement.
  hub->onColors(-1, 5, 63);
  EXPECT_EQ(ctx->penColor, pen);
  EXPECT_EQ(ctx->fillColor, 5);
  EXPECT_EQ(ctx->areaFill, area);
  EXPECT_EQ(colours.count(), 1);
  hub->onColors(ctx->penColor, ctx->fillColor, ctx->areaFill);
  EXPECT_EQ(colours.count(), 1) << "nothing changed: nothing announced";
  // User colours are numbered from 32 in a figure file, so 40 is a possible number but valid only
  // in a document that defines it.
  hub->onColors(40, 2, 20); // 40 is no user colour of this document
  EXPECT_EQ(ctx->penColor, pen);
  EXPECT_EQ(ctx->fillColor, 2);
  EXPECT_EQ(ctx->areaFill, 20);
  EXPECT_EQ(steps(), 0);
  // Still the fill the file gave the box: the new colours are for objects drawn later.
  EXPECT_EQ(object(BOX)->fillColor, 7);
}

TEST_F(HubWindowTest, BadValuesRecordNoStep) {
  ASSERT_NO_FATAL_FAILURE(select(TEXT));
  hub->onFontSize(QStringLiteral(""));
  hub->onFontSize(QStringLiteral("0"));
  hub->onFontSize(QStringLiteral("abc"));
  hub->onTextAlign(3);
  EXPECT_EQ(steps(), 0);
  EXPECT_EQ(static_cast<FigText *>(object(TEXT))->fontSize, 12);
  hub->onFontSize(QStringLiteral("14"));
  EXPECT_EQ(static_cast<FigText *>(object(TEXT))->fontSize, 14);
  EXPECT_EQ(steps(), 1);

  ASSERT_NO_FATAL_FAILURE(select(FORWARD_LINE));
  hub->onLineStyle(9);
  hub->onCapStyle(7);
  EXPECT_EQ(steps(), 1);
  // A number beyond the range is bounded and then applied like any other, so unlike the refused
  // rows above it does make a step.
  hub->onDepth(1000);
  EXPECT_EQ(object(FORWARD_LINE)->depth, 999);
  EXPECT_EQ(steps(), 2);
}

// Selecting shows the object's values; widgets that cannot hold them (the
// narrow boxes of a page) must not turn that into a change.
TEST_F(HubWindowTest, SelectingNeverChangesTheObject) {
  // These extra widgets listen to the window's own hub and are narrower than the page boxes, so
  // selecting THICK makes the width box answer 100 for 150. Their connections end with them when
  // the test returns.
  QSpinBox width, radius;
  width.setRange(0, 100);
  radius.setRange(7, 100);
  QDoubleSpinBox styleVal;
  pagebinding::bindLineWidth(&width, hub);
  pagebinding::bindStyleVal(&styleVal, hub);
  QObject::connect(&radius, &QSpinBox::valueChanged, hub, &Hub::onBoxCornerRadius);
  QObject::connect(hub, &Hub::boxCornerRadiusChanged, &radius, &QSpinBox::setValue);

  // The whole file is compared byte for byte, so a change to any stored value would show, not only
  // one to the values in the table.
  const QByteArray before = saved(QStringLiteral("hub-before.fig"));
  // The page shown and one value it shows.
  const struct {
    int object;
    int page;
    const char *widget;
    double shown;
  } cases[] = {{DASHED, PAGE_POLYLINE, "styleVal", 2.67},
               // A square box has no radius: the current one stays.
               {BOX, PAGE_BOX, "boxCornerRadius", 7},
               {THICK, PAGE_POLYLINE, "lineWidth", 150},
               {TEXT, PAGE_TEXT, nullptr, 0},
               {FORWARD_LINE, PAGE_POLYLINE, "forwArrow", 1},
               {WIDE_HEAD_LINE, PAGE_POLYLINE, "forwArrow", 3}};
  for (const auto &c : cases) {
    ASSERT_NO_FATAL_FAILURE(select(c.object));
    EXPECT_EQ(window->currentAttrPage(), c.page) << c.object;
    EXPECT_EQ(steps(), 0) << c.object;
    EXPECT_FALSE(ctx->modified) << c.object;
    if (!c.widget)
      continue;
    QWidget *widget = window->attrPages[c.page]->findChild<QWidget *>(QLatin1String(c.widget));
    ASSERT_NE(widget, nullptr) << c.widget;
    // No row expects -1, so a widget of a type not handled below fails the comparison. QSpinBox
    // and QDoubleSpinBox do not derive from each other, so each cast is needed.
    double shown = -1;
    if (auto *box = qobject_cast<QSpinBox *>(widget))
      shown = box->value();
    else if (auto *real = qobject_cast<QDoubleSpinBox *>(widget))
      shown = real->value();
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
      shown = combo->currentIndex();
    EXPECT_EQ(shown, c.shown) << c.widget;
  }
  // Follows from the order of the table: WIDE_HEAD_LINE comes last and has width 2.
  EXPECT_EQ(width.value(), 2) << "the last one's width";
  EXPECT_EQ(saved(QStringLiteral("hub-after.fig")), before);
}

TEST_F(HubWindowTest, ArrowSizeDialogStartsWithTheRelativeSizes) {
  // The relative sizes are shown in units of line width, each 15 in the stored values: 60 / 15 = 4
  // and 120 / 15 = 8. The boxes ending in 1 are the absolute sizes, disabled while relative is
  // chosen. An ASSERT in here leaves only this callback.
  ModalWatch watch([](QWidget *dialog) {
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Arrow Size"));
    const struct {
      const char *name;
      double value;
      bool enabled;
    } boxes[] = {{"thickness1", 1, false}, {"width1", 4, false}, {"height1", 8, false},
                 {"thickness2", 1, true},  {"width2", 4, true},  {"height2", 8, true}};
    for (const auto &b : boxes) {
      auto *box = dialog->findChild<QDoubleSpinBox *>(QLatin1String(b.name));
      ASSERT_NE(box, nullptr) << b.name;
      EXPECT_EQ(box->value(), b.value) << b.name;
      EXPECT_EQ(box->isEnabled(), b.enabled) << b.name;
      EXPECT_EQ(box->maximum(), 10000.0) << b.name;
      EXPECT_EQ(box->decimals(), 2) << b.name;
    }
    EXPECT_TRUE(dialog->findChild<QRadioButton *>(QStringLiteral("rbRelative"))->isChecked());
  });
  sizeButton()->click();
  EXPECT_TRUE(watch.opened);
  EXPECT_EQ(steps(), 0);
}

TEST_F(HubWindowTest, RelativeWidthFiveGivesAHead150WideInOneStep) {
  ASSERT_NO_FATAL_FAILURE(select(WIDE_HEAD_LINE));
  ModalWatch watch([](QWidget *dialog) {
    // The value takes effect as soon as it is set; the watch merely closes the dialog, with no
    // button to accept it.
    dialog->findChild<QDoubleSpinBox *>(QStringLiteral("width2"))->setValue(5.0);
  });
  sizeButton()->click();
  ASSERT_TRUE(watch.opened);
  // 5 * 15 = 75 is kept for each unit of line width, and the line's width of 2 makes it 150.
  // Thickness and height are worked out anew but come to the same 2 and 240.
  EXPECT_EQ(cur_arrow_multwidth, 75.0f);
  expectHead(object(WIDE_HEAD_LINE)->forwardArrow, 2.0f, 150.0f, 240.0f, "replaced");
  EXPECT_EQ(steps(), 1);
  undo();
  expectHead(object(WIDE_HEAD_LINE)->forwardArrow, 2.0f, 120.0f, 240.0f, "after undo");
}

// Only the box that changed is read: the others show their values rounded.
TEST_F(HubWindowTest, ArrowSizeDialogStoresOnlyTheChangedBox) {
  use_abs_arrowvals = true;
  // 100 / 15 is 6.67 in the box. Reading it back would store 6.67 * 15 = 100.05, so the check for
  // exactly 100 below shows that the box was left alone.
  cur_arrowwidth = 100.0f; // shows 6.67
  cur_arrowheight = 100.0f;
  {
    ModalWatch watch([](QWidget *dialog) {
      EXPECT_TRUE(dialog->findChild<QRadioButton *>(QStringLiteral("rbAbsolute"))->isChecked());
      dialog->findChild<QDoubleSpinBox *>(QStringLiteral("height1"))->setValue(10.0);
    });
    sizeButton()->click();
    ASSERT_TRUE(watch.opened);
  }
  // The 10 typed into the box times 15.
  EXPECT_EQ(cur_arrowheight, 150.0f);
  EXPECT_EQ(cur_arrowwidth, 100.0f);
  EXPECT_EQ(steps(), 0) << "no current object";

  // A new line width sets the absolute sizes the dialog then shows.
  hub->onLineWidth(3);
  // Line width 3 set the stored sizes to 3, 180 and 360, which the boxes show as 3, 180 / 15 = 12
  // and 360 / 15 = 24. A new watch is needed, since the first ended with its dialog.
  ModalWatch watch([](QWidget *dialog) {
    EXPECT_EQ(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("thickness1"))->value(), 3.0);
    EXPECT_EQ(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("width1"))->value(), 12.0);
    EXPECT_EQ(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("height1"))->value(), 24.0);
    // Switching the mode changes no object and no size.
    dialog->findChild<QRadioButton *>(QStringLiteral("rbRelative"))->click();
  });
  sizeButton()->click();
  ASSERT_TRUE(watch.opened);
  EXPECT_FALSE(use_abs_arrowvals);
  EXPECT_EQ(cur_arrowwidth, 180.0f);
}

TEST_F(HubWindowTest, ArrowPageChoosesTheHeadOfTheArrowCommand) {
  auto *combo = window->attrPages[PAGE_ARROW]->findChild<QComboBox *>(QStringLiteral("arrowType"));
  ASSERT_NE(combo, nullptr);
  // This chooser has no row for "no arrowhead", so its row is the arrow type itself: row 2 stores
  // type 2.
  EXPECT_EQ(combo->count(), 29);
  EXPECT_EQ(combo->toolTip(), QStringLiteral("Arrow type"));
  EXPECT_EQ(combo->iconSize(), QSize(28, 16));
  EXPECT_EQ(sizeButton()->text(), QStringLiteral("Size..."));
  EXPECT_EQ(sizeButton()->toolTip(), QStringLiteral("Arrow dimensions"));
  ASSERT_NO_FATAL_FAILURE(select(FORWARD_LINE));
  combo->setCurrentIndex(2);
  EXPECT_EQ(cur_arrowtype, 2);
  EXPECT_EQ(steps(), 0) << "the current object keeps its heads";
  // The other direction: a value set in the hub moves the chooser.
  hub->onArrowType(5);
  EXPECT_EQ(combo->currentIndex(), 5);
}

TEST_F(HubWindowTest, CommentButtonEditsTheCurrentObjectOnly) {
  {
    // In its own block, so that this watch is gone before the next one waits for a real dialog.
    ModalWatch watch;
    hub->openCommentDlgClicked();
    EXPECT_FALSE(watch.opened) << "no current object";
  }
  ASSERT_NO_FATAL_FAILURE(select(BOX));
  ModalWatch watch;
  // Returns only after the watch has closed the dialog, so `opened` is settled when it is checked.
  hub->openCommentDlgClicked();
  EXPECT_TRUE(watch.opened);
}

// The chooser icons are in the program's resources at their sizes.
TEST_F(MainWindowTest, ChooserIconsAreEmbedded) {
  const struct {
    const char *path;
    QSize size;
  } icons[] = {{":/arrows/images/arrows/noarrow.png", {28, 16}},
               {":/arrows/images/arrows/back1.png", {28, 16}},
               {":/arrows/images/arrows/back29.png", {28, 16}},
               {":/arrows/images/arrows/forw1.png", {27, 16}},
               {":/arrows/images/arrows/forw29.png", {28, 16}},
               {":/lineStyles/images/lineStyles/solid.png", {40, 8}},
               {":/lineStyles/images/lineStyles/dash3dots.png", {40, 8}},
               {":/diverse/images/diverse/comment.png", {24, 24}},
               {":/diverse/images/diverse/comment_filled.png", {24, 24}}};
  for (const auto &icon : icons) {
    const QImage image(QLatin1String(icon.path));
    // A path that is not in the resources gives a null image of size 0 x 0, so this also fails for
    // a missing picture.
    EXPECT_EQ(image.size(), icon.size) << icon.path;
  }
  // Every arrowhead row shows another picture.
  QSet<QByteArray> seen;
  for (int n = 1; n <= 29; ++n) {
    const QImage image(QStringLiteral(":/arrows/images/arrows/forw%1.png").arg(n));
    // The bytes are copied into the set, because the image they come from ends with this pass of
    // the loop. Equal pictures fall together in the set and make it smaller than 29.
    seen.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
  }
  EXPECT_EQ(seen.size(), 29);
}

TEST_F(BareHub, BoxRowsAnglesAndCommandSettings) {
  QList<int> boxRows;
  QObject::connect(&hub, &Hub::boxTypeChanged, &hub, [&boxRows](int row) { boxRows << row; });
  // Row 1 comes first because the reset leaves another box type; choosing the stored one would
  // announce nothing.
  hub.onBoxType(1);
  EXPECT_EQ(cur_boxtype, T_ARCBOX);
  hub.onBoxType(0);
  EXPECT_EQ(cur_boxtype, T_BOX);
  EXPECT_EQ(boxRows, (QList<int>{1, 0})) << "the row, not the sub-type";

  // An angle that shows as 1 degree comes back as 1 without a change.
  cur_ellipseangle = 0.0122f;
  // The hub compares with the angle as shown: 0.0122 is 0.699 degrees and shows as 1, so the 1
  // coming back is no change. Storing it would turn the angle into 0.01745.
  hub.onEllipseAngle(1);
  EXPECT_EQ(cur_ellipseangle, 0.0122f);
  hub.onEllipseAngle(30);
  EXPECT_FLOAT_EQ(cur_ellipseangle, float(30 * M_PI / 180));

  // The rotate and tangent pages' settings are stored, never announced.
  HubSignals announced(&hub);
  // All three values lie within their bounds and are stored as given. 1.5 is exact as a float, so
  // it can be compared directly.
  hub.onRotnAngle(45);
  hub.onNumCopies(12);
  hub.onTangormLength(1.5);
  EXPECT_EQ(cur_rotnangle, 45);
  EXPECT_EQ(cur_numcopies, 12);
  EXPECT_EQ(cur_tangnormlen, 1.5f);
  EXPECT_EQ(announced.total(), 0);
}

} // namespace TRAZEL_UNITY_ID
