// The value dialogs of ellipses, boxes, arcs and splines on the real main
// window: a figure opened from disk, values typed into the dialogs' fields
// and cells, the drawing saved back, and each change one step that Edit >
// Undo reverts in drawing and file.

#include "FigLines.h"
#include "FigureWindowFixture.h"
#include "ScriptedDialogs.h"

#include "attributes/ArcValuesDlg.h"
#include "attributes/BoxValuesDlg.h"
#include "attributes/EllipseValuesDlg.h"
#include "attributes/SplinePointsDlg.h"
#include "model/gfx_math.h"
#include "model/settings.h"
#include "render/markers.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

// Saved by this program with a comment in ISO 8859-1, metric. A line is linked
// to the right side of the box, another to the ellipse; the third circle's
// end point sits on its centre, so it has no direction to grow in; the
// second arc's centre has halves, as three whole points can give.
const QByteArray FIGURE = "#FIG 3.2  Produced by hand\n"
                          "Landscape\nCenter\nMetric\nA4\n100.00\nSingle\n-2\n"
                          "# Created by Trazel version 2024.2\n"
                          "# METADATA <version>1.0</version>\n"
                          "# Ma\xdf"
                          "e f\xfcr die Formen\n"
                          "1200 2\n"
                          "# METADATA <id>1</id>\n"
                          "1 1 0 1 0 7 50 -1 -1 0.000 1 0.0000 4000 1000 500 300 4000 1000 4500 "
                          "1300\n"
                          "# METADATA <id>2</id>\n"
                          "1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 1000 1000 500 500 1000 1000 1500 "
                          "1000\n"
                          "# METADATA <id>3</id>\n"
                          "1 3 0 1 0 7 50 -1 -1 0.000 1 0.0000 7000 1000 500 500 7000 1000 7000 "
                          "1000\n"
                          "# METADATA <id>4</id>\n"
                          "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 100 2100 1100 2100 1100 2700 100 2700 100 2100\n"
                          "# METADATA <id>5</id>\n"
                          "# METADATA <link srcPointIdx=0 targetObjId=4 targetLeftPointIdx=1/>\n"
                          "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                          "\t 1100 2400 2000 2400\n"
                          "# METADATA <id>6</id>\n"
                          "5 1 0 1 0 7 50 -1 -1 0.000 0 1 0 0 4000.000 4000.000 3000 4000 4000 "
                          "3000 5000 4000\n"
                          "# METADATA <id>7</id>\n"
                          "5 1 0 1 0 7 50 -1 -1 0.000 0 1 0 0 1300.500 5700.500 300 5700 1300 4700 "
                          "2301 5700\n"
                          "# METADATA <id>8</id>\n"
                          "3 4 0 1 0 7 50 -1 -1 0.000 0 0 0 4\n"
                          "\t 3000 2100 4000 2100 4000 2700 5000 2700\n"
                          "\t 0.000 -1.000 0.500 0.000\n"
                          "# METADATA <id>9</id>\n"
                          "3 5 0 1 0 7 50 -1 -1 0.000 0 0 0 4\n"
                          "\t 6000 2100 7000 2100 7000 2700 6000 2700\n"
                          "\t -1.000 -1.000 -1.000 -1.000\n"
                          "# METADATA <id>10</id>\n"
                          "# METADATA <link srcPointIdx=0 targetObjId=1 targetLeftPointIdx=-1/>\n"
                          "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                          "\t 4500 1000 5400 1000\n"
                          "# METADATA <id>11</id>\n"
                          "4 0 0 50 -1 0 12 0.0000 4 135 450 6000 4000 Text\\001\n"
                          "# METADATA <id>12</id>\n"
                          "1 2 0 1 0 7 50 -1 -1 0.000 1 0.0000 4000 7000 500 300 3500 6700 4500 "
                          "7300\n"
                          "# METADATA <id>13</id>\n"
                          "1 4 0 1 0 7 50 -1 -1 0.000 1 0.0000 1000 8000 500 500 500 8000 1500 "
                          "8000\n";

enum Obj {
  ELLIPSE,
  CIRCLE,
  FLAT_CIRCLE,
  BOX,
  BOX_LINK,
  ARC,
  HALF_ARC,
  OPEN_SPLINE,
  CLOSED_SPLINE,
  ELLIPSE_LINK,
  TEXT,
  DIAMETER_ELLIPSE,
  DIAMETER_CIRCLE,
  OBJ_COUNT
};

QList<QPoint> pathPoints(FigObject *obj) {
  return testsupport::pointsOf(pathOf(obj));
}

QList<double> factorsOf(FigObject *obj) {
  QList<double> out;
  for (FigShapeFactor *f = static_cast<FigSpline *>(obj)->shapeFactors; f; f = f->next)
    out << f->value;
  return out;
}

QList<QPoint> pointsOfArc(FigObject *obj) {
  auto *arc = static_cast<FigArc *>(obj);
  return {{arc->point[0].x, arc->point[0].y},
          {arc->point[1].x, arc->point[1].y},
          {arc->point[2].x, arc->point[2].y}};
}

class ShapeValueDialogsTest : public FigureWindowTest {
protected:
  void SetUp() override {
    savedUnit = otherPreferencesData.preferredUnit;
    otherPreferencesData.preferredUnit = UNIT_FIG;
    MainWindowTest::SetUp();
    // No question may wait for an answer: a test would hang on it.
    boxes = std::make_unique<ScriptedMessageBoxes>();
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("shapes.fig"), FIGURE));
    ASSERT_TRUE(boxes->shown.isEmpty());
    ASSERT_EQ(ctx->drawing.objects.size(), OBJ_COUNT);
    original = saved(QStringLiteral("original.fig"));
  }
  void TearDown() override {
    dialog.reset();
    EXPECT_TRUE(boxes->shown.isEmpty());
    boxes.reset();
    otherPreferencesData.preferredUnit = savedUnit;
    FigureWindowTest::TearDown();
  }

  FigObject *obj(int index) const { return ctx->drawing.objects.at(index); }

  // Builds dialog D over the main window for the document with obj(index)
  // current, as the page buttons do, and shows it.
  template <class D> D *open(int index) {
    ctx->curObject = index < 0 ? nullptr : obj(index);
    auto *dlg = new D(window.get(), Qt::Dialog, ctx);
    dialog.reset(dlg);
    dlg->show();
    return dlg;
  }
  QDoubleSpinBox *field(const char *name) const {
    return dialog->findChild<QDoubleSpinBox *>(QString::fromLatin1(name));
  }
  double value(const char *name) const { return field(name)->value(); }
  // Types text into a field as a user does: select all, type, Enter.
  void type(const char *name, const QString &text) {
    QDoubleSpinBox *box = field(name);
    ASSERT_NE(box, nullptr) << name;
    QLineEdit *edit = box->findChild<QLineEdit *>();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(box, Qt::Key_Return);
  }
  QTableWidget *table() const { return dialog->findChild<QTableWidget *>("tbPoints"); }
  QString cell(int row, int column) const {
    QTableWidgetItem *item = table()->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
  }
  // A cell's editor committing the text a user typed.
  void typeCell(int row, int column, const QString &text) {
    table()->item(row, column)->setText(text);
  }
  void undo() { window->ui.actionUndo->trigger(); }
  // The object lines of the document as saved.
  QStringList savedLines(const QString &name) {
    return testsupport::figObjectLines(QString::fromLatin1(saved(name)));
  }

  int savedUnit = 0;
  QByteArray original;
  std::unique_ptr<QDialog> dialog;
  std::unique_ptr<ScriptedMessageBoxes> boxes;
};

} // namespace

// Each dialog's form: its title, its unit choice and its Close button,
// which ends the dialog.
TEST_F(ShapeValueDialogsTest, FormsCarryTheirTitlesUnitsAndCloseButton) {
  const struct {
    const char *title;
    std::function<QDialog *()> make;
    QStringList fields;
  } cases[] = {
      {"Ellipse values",
       [&] { return open<EllipseValuesDlg>(ELLIPSE); },
       {"centerX", "centerY", "radius1", "radius2", "diameter1", "diameter2"}},
      {"Box points",
       [&] { return open<BoxValuesDlg>(BOX); },
       {"centerX", "centerY", "width", "height", "ulx", "uly", "urx", "ury", "llx", "lly", "lrx",
        "lry"}},
      {"Arc points",
       [&] { return open<ArcValuesDlg>(ARC); },
       {"centerX", "centerY", "point1X", "point1Y", "point2X", "point2Y", "point3X", "point3Y"}},
      {"Path points", [&] { return open<SplinePointsDlg>(OPEN_SPLINE); }, {"centerX", "centerY"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.title);
    QDialog *dlg = c.make();
    EXPECT_EQ(dlg->windowTitle(), QString::fromLatin1(c.title));
    auto *unit = dlg->findChild<QComboBox *>("cbUnit");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->count(), 4);
    EXPECT_EQ(unit->itemText(3), QStringLiteral("FIG (1200 dpi)"));
    EXPECT_EQ(unit->currentIndex(), UNIT_FIG);
    EXPECT_EQ(unit->toolTip(), QStringLiteral("coordinate unit"));
    for (const QString &name : c.fields) {
      QDoubleSpinBox *box = field(name.toLatin1().constData());
      ASSERT_NE(box, nullptr) << name.toStdString();
      EXPECT_EQ(box->decimals(), 4);
      EXPECT_FALSE(box->keyboardTracking());
    }
    auto *buttons = dlg->findChild<QDialogButtonBox *>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Close);
    buttons->button(QDialogButtonBox::Close)->click();
    EXPECT_FALSE(dlg->isVisible());
  }
  auto *spline = open<SplinePointsDlg>(OPEN_SPLINE);
  QStringList headers;
  for (int c = 0; c < table()->columnCount(); ++c)
    headers << table()->horizontalHeaderItem(c)->text();
  EXPECT_EQ(headers, QStringList({"X", "Y", "Shape Factor"}));
  EXPECT_EQ(table()->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(table()->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_TRUE(table()->alternatingRowColors());
  EXPECT_TRUE(spline->isSizeGripEnabled());
  EXPECT_EQ(steps(), 0);
}

// Radii and diameters reshape the ellipse by whole FIG units; a diameter
// that halves to the present radius changes nothing and keeps what was
// typed. The centre moves the ellipse and the line linked to it.
TEST_F(ShapeValueDialogsTest, EllipseRadiiDiametersAndCentre) {
  open<EllipseValuesDlg>(ELLIPSE);
  auto *e = static_cast<FigEllipse *>(obj(ELLIPSE));
  EXPECT_EQ(value("centerX"), 4000);
  EXPECT_EQ(value("centerY"), 1000);
  EXPECT_EQ(value("radius1"), 500);
  EXPECT_EQ(value("radius2"), 300);
  EXPECT_EQ(value("diameter1"), 1000);
  EXPECT_EQ(value("diameter2"), 600);
  EXPECT_TRUE(field("radius2")->isEnabled());

  type("diameter1", "1001");
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx->modified);
  EXPECT_EQ(value("diameter1"), 1001);
  EXPECT_EQ(e->radii.x, 500);

  type("diameter1", "1002");
  EXPECT_EQ(steps(), 1);
  EXPECT_TRUE(ctx->modified);
  EXPECT_EQ(e->radii.x, 501);
  EXPECT_EQ(value("radius1"), 501);
  EXPECT_EQ(value("diameter1"), 1002);
  // The linked line end stays on the ellipse.
  EXPECT_EQ(pathPoints(obj(ELLIPSE_LINK)).first(), QPoint(4501, 1000));
  EXPECT_TRUE(savedLines("wider.fig")
                  .contains("1 1 0 1 0 7 50 -1 -1 0.000 1 0.0000 4000 1000 501 300 4000 1000 "
                            "4501 1300"));

  type("radius2", "250");
  EXPECT_EQ(steps(), 2);
  EXPECT_EQ(e->radii.y, 250);
  EXPECT_EQ(value("diameter2"), 500);

  // A move changes no length: those fields stay as they are.
  type("centerX", "4100");
  EXPECT_EQ(steps(), 3);
  EXPECT_EQ(e->center.x, 4100);
  EXPECT_EQ(e->center.y, 1000);
  EXPECT_EQ(value("radius1"), 501);
  EXPECT_EQ(pathPoints(obj(ELLIPSE_LINK)).first(), QPoint(4601, 1000));

  undo();
  EXPECT_EQ(e->center.x, 4000);
  EXPECT_EQ(pathPoints(obj(ELLIPSE_LINK)).first(), QPoint(4501, 1000));
  undo();
  undo();
  EXPECT_EQ(e->radii.x, 500);
  EXPECT_EQ(saved(QStringLiteral("undone.fig")), original);

  // Lengths stop at 0; a radius of 0 is taken.
  open<EllipseValuesDlg>(ELLIPSE);
  EXPECT_EQ(field("radius1")->minimum(), 0.0);
  EXPECT_LT(field("centerX")->minimum(), 0.0);
  type("radius1", "0");
  EXPECT_EQ(e->radii.x, 0);
}

// A circle grows along the ray from its centre through its end point and
// shows no second radius; one whose end sits on its centre cannot grow, and
// that records nothing.
TEST_F(ShapeValueDialogsTest, CircleRadiusMovesTheEndPoint) {
  open<EllipseValuesDlg>(CIRCLE);
  auto *c = static_cast<FigEllipse *>(obj(CIRCLE));
  EXPECT_FALSE(field("radius2")->isEnabled());
  EXPECT_FALSE(field("diameter2")->isEnabled());
  EXPECT_EQ(value("radius2"), 0);
  type("radius1", "600");
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(QPoint(c->end.x, c->end.y), QPoint(1600, 1000));
  EXPECT_EQ(c->radii.x, 600);
  EXPECT_EQ(value("diameter1"), 1200);
  EXPECT_EQ(value("radius2"), 0);
  EXPECT_FALSE(field("radius2")->isEnabled());
  type("diameter1", "1000");
  EXPECT_EQ(steps(), 2);
  EXPECT_EQ(QPoint(c->end.x, c->end.y), QPoint(1500, 1000));
  undo();
  undo();
  EXPECT_EQ(saved(QStringLiteral("circle-undone.fig")), original);

  ctx->resetModifiedflag();
  open<EllipseValuesDlg>(FLAT_CIRCLE);
  auto *flat = static_cast<FigEllipse *>(obj(FLAT_CIRCLE));
  type("radius1", "600");
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx->modified);
  EXPECT_EQ(QPoint(flat->end.x, flat->end.y), QPoint(7000, 1000));
}

// Every kind of ellipse takes a typed radius or diameter: by radii the end
// point follows, by diameter both ends move apart, a circle grows along the
// ray from its centre through its end.
TEST_F(ShapeValueDialogsTest, EveryEllipseKindTakesARadius) {
  const struct {
    int index;
    const char *field;
    const char *typed;
    QPoint start, end, radii;
  } cases[] = {
      {ELLIPSE, "radius1", "600", {4000, 1000}, {4600, 1300}, {600, 300}},
      {ELLIPSE, "diameter2", "500", {4000, 1000}, {4500, 1250}, {500, 250}},
      {DIAMETER_ELLIPSE, "radius1", "600", {3400, 6700}, {4600, 7300}, {600, 300}},
      {DIAMETER_ELLIPSE, "diameter2", "801", {3500, 6600}, {4500, 7400}, {500, 400}},
      {CIRCLE, "diameter1", "1300", {1000, 1000}, {1650, 1000}, {650, 650}},
      {DIAMETER_CIRCLE, "radius1", "600", {400, 8000}, {1600, 8000}, {600, 600}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    open<EllipseValuesDlg>(c.index);
    auto *e = static_cast<FigEllipse *>(obj(c.index));
    type(c.field, QString::fromLatin1(c.typed));
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(QPoint(e->start.x, e->start.y), c.start);
    EXPECT_EQ(QPoint(e->end.x, e->end.y), c.end);
    EXPECT_EQ(QPoint(e->radii.x, e->radii.y), c.radii);
    EXPECT_EQ(value("radius1"), c.radii.x());
    undo();
    EXPECT_EQ(steps(), 0);
  }
  EXPECT_EQ(saved(QStringLiteral("kinds-undone.fig")), original);
}

// Width and height resize the box about its centre in one step of two
// moves; the odd unit goes to the lower-right corner; an arrow step is
// exactly one unit. A corner moves the whole box and its linked line end.
TEST_F(ShapeValueDialogsTest, BoxDimensionsAndCorners) {
  open<BoxValuesDlg>(BOX);
  const struct {
    const char *name;
    double shown;
  } shown[] = {{"centerX", 600}, {"centerY", 2400}, {"width", 1000}, {"height", 600},
               {"ulx", 100},     {"uly", 2100},     {"urx", 1100},   {"ury", 2100},
               {"llx", 100},     {"lly", 2700},     {"lrx", 1100},   {"lry", 2700}};
  for (const auto &s : shown)
    EXPECT_EQ(value(s.name), s.shown) << s.name;

  type("width", "1004");
  ASSERT_EQ(steps(), 1);
  EXPECT_EQ(ctx->undoQueue.undoList.last()->size(), 2);
  EXPECT_EQ(pathPoints(obj(BOX)),
            QList<QPoint>({{98, 2100}, {1102, 2100}, {1102, 2700}, {98, 2700}, {98, 2100}}));
  EXPECT_EQ(value("ulx"), 98);
  EXPECT_EQ(value("lrx"), 1102);
  EXPECT_EQ(value("centerX"), 600);
  undo();
  EXPECT_EQ(pathPoints(obj(BOX)).at(2), QPoint(1100, 2700));
  EXPECT_EQ(saved(QStringLiteral("box-undone.fig")), original);

  // The dialog is still open on the undone box: it refills on the next commit.
  open<BoxValuesDlg>(BOX);
  type("width", "1001");
  EXPECT_EQ(pathPoints(obj(BOX)).at(0), QPoint(100, 2100));
  EXPECT_EQ(pathPoints(obj(BOX)).at(2), QPoint(1101, 2700));
  QTest::keyClick(field("width"), Qt::Key_Up);
  EXPECT_EQ(static_cast<FigLine *>(obj(BOX))->getWidth(), 1002);
  QTest::keyClick(field("height"), Qt::Key_Down);
  EXPECT_EQ(static_cast<FigLine *>(obj(BOX))->getHeight(), 599);
  EXPECT_EQ(steps(), 3);
  undo();
  undo();
  undo();
  ASSERT_EQ(saved(QStringLiteral("box-undone2.fig")), original);

  open<BoxValuesDlg>(BOX);
  type("urx", "2100");
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(pathPoints(obj(BOX)),
            QList<QPoint>({{1100, 2100}, {2100, 2100}, {2100, 2700}, {1100, 2700}, {1100, 2100}}));
  EXPECT_EQ(pathPoints(obj(BOX_LINK)).first(), QPoint(2100, 2400));
  EXPECT_EQ(value("width"), 1000);
  EXPECT_EQ(value("ulx"), 1100);
  EXPECT_EQ(value("centerX"), 1600);
  type("centerY", "2500");
  EXPECT_EQ(steps(), 2);
  EXPECT_EQ(pathPoints(obj(BOX)).first(), QPoint(1100, 2200));
  EXPECT_EQ(pathPoints(obj(BOX_LINK)).first(), QPoint(2100, 2500));
  undo();
  undo();
  EXPECT_EQ(saved(QStringLiteral("box-undone3.fig")), original);
  // A value that converts to the present one makes no step: 2700 shows as
  // 5.715 cm.
  otherPreferencesData.preferredUnit = UNIT_CM;
  open<BoxValuesDlg>(BOX);
  EXPECT_EQ(value("lly"), 5.715);
  type("lly", "5.7151");
  EXPECT_EQ(steps(), 0);
}

// A size below one unit would lay the box flat on a line: it is refused, the
// field shows the size again and nothing is recorded; a good size after it
// takes effect in one step.
TEST_F(ShapeValueDialogsTest, BoxSizeBelowOneUnitIsRefused) {
  const QList<QPoint> corners = pathPoints(obj(BOX));
  const struct {
    const char *field;
    const char *typed;
    double shown;
  } refused[] = {{"height", "-500", 600},
                 {"height", "0", 600},
                 {"width", "0", 1000},
                 {"width", "-1", 1000},
                 {"height", "0.4", 600}};
  open<BoxValuesDlg>(BOX);
  for (const auto &r : refused) {
    SCOPED_TRACE(std::string(r.field) + " " + r.typed);
    type(r.field, QString::fromLatin1(r.typed));
    EXPECT_EQ(value(r.field), r.shown);
    EXPECT_EQ(pathPoints(obj(BOX)), corners);
    EXPECT_EQ(steps(), 0);
    EXPECT_FALSE(ctx->modified);
  }
  EXPECT_EQ(saved(QStringLiteral("box-refused.fig")), original);

  type("height", "800");
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(static_cast<FigLine *>(obj(BOX))->getHeight(), 800);
  EXPECT_EQ(pathPoints(obj(BOX)).at(0), QPoint(100, 2000));
  EXPECT_EQ(value("height"), 800);
  undo();
  EXPECT_EQ(saved(QStringLiteral("box-refused-undone.fig")), original);

  // In centimetres a size that rounds to no unit is refused too.
  otherPreferencesData.preferredUnit = UNIT_CM;
  open<BoxValuesDlg>(BOX);
  type("width", "0.001");
  EXPECT_EQ(static_cast<FigLine *>(obj(BOX))->getWidth(), 1000);
  EXPECT_EQ(steps(), 0);
}

// A point the arc cannot pass through is refused: no step, the document
// stays unmodified and the fields show the arc as it is. A good point
// keeps the circle's centre.
TEST_F(ShapeValueDialogsTest, ArcPointsRefusedAndTaken) {
  open<ArcValuesDlg>(ARC);
  auto *arc = static_cast<FigArc *>(obj(ARC));
  EXPECT_EQ(value("centerX"), 4000);
  EXPECT_EQ(value("centerY"), 4000);
  EXPECT_EQ(value("point2X"), 4000);
  EXPECT_EQ(value("point2Y"), 3000);

  type("point2Y", "4000");
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx->modified);
  EXPECT_EQ(value("point2Y"), 3000);
  EXPECT_EQ(pointsOfArc(arc).at(1), QPoint(4000, 3000));

  type("point2Y", "5000");
  EXPECT_EQ(steps(), 1);
  EXPECT_TRUE(ctx->modified);
  EXPECT_EQ(pointsOfArc(arc), QList<QPoint>({{3000, 4000}, {4000, 5000}, {5000, 4000}}));
  EXPECT_FLOAT_EQ(arc->centerX, 4000.0f);
  EXPECT_FLOAT_EQ(arc->centerY, 4000.0f);
  undo();
  EXPECT_EQ(saved(QStringLiteral("arc-undone.fig")), original);
}

// A centre with halves shows them in the FIG unit; a typed centre moves
// the arc by the difference rounded half away from zero, and the field the
// user left alone moves nothing, in every unit.
TEST_F(ShapeValueDialogsTest, ArcCentreWithHalves) {
  const struct {
    int unit;
    const char *field;
    QString typed;
    QPoint move;
  } cases[] = {
      {UNIT_FIG, "centerX", "1300", {-1, 0}},
      {UNIT_FIG, "centerY", "5800", {0, 100}},
      // 80 pixels per inch: 15 units a pixel; x 1300.5 shows as 87.
      {UNIT_PIXEL, "centerY", "374", {0, -91}},
      {UNIT_CM, "centerX", "2", {-356, 0}},
  };
  auto *arc = static_cast<FigArc *>(obj(HALF_ARC));
  const QList<QPoint> before = pointsOfArc(arc);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    otherPreferencesData.preferredUnit = c.unit;
    open<ArcValuesDlg>(HALF_ARC);
    if (c.unit == UNIT_FIG) {
      EXPECT_EQ(value("centerX"), 1300.5);
      EXPECT_EQ(value("centerY"), 5700.5);
    }
    type(c.field, c.typed);
    EXPECT_EQ(steps(), 1);
    QList<QPoint> moved;
    for (QPoint p : before)
      moved << p + c.move;
    EXPECT_EQ(pointsOfArc(arc), moved);
    EXPECT_FLOAT_EQ(arc->centerX, 1300.5f + c.move.x());
    undo();
    EXPECT_EQ(pointsOfArc(arc), before);
    EXPECT_EQ(steps(), 0);
  }
  otherPreferencesData.preferredUnit = UNIT_FIG;
  open<ArcValuesDlg>(HALF_ARC);
  type("centerX", "1300");
  EXPECT_EQ(value("centerX"), 1299.5);
  EXPECT_EQ(value("point1X"), 299);
}

// The spline's table: one row per point, closed or open, with its shape
// factor; a factor cell changes only its own row, bounded to [-1, 1]; the
// same number in other digits and a text that is no number change nothing.
TEST_F(ShapeValueDialogsTest, SplineShapeFactors) {
  open<SplinePointsDlg>(CLOSED_SPLINE);
  EXPECT_EQ(table()->rowCount(), 4);
  open<SplinePointsDlg>(OPEN_SPLINE);
  ASSERT_EQ(table()->rowCount(), 4);
  QStringList factors;
  for (int r = 0; r < 4; ++r)
    factors << cell(r, 2);
  EXPECT_EQ(factors, QStringList({"0", "-1", "0.5", "0"}));
  EXPECT_EQ(cell(1, 0), "4000");
  EXPECT_EQ(cell(3, 1), "2700");
  EXPECT_EQ(table()->verticalHeaderItem(0), nullptr); // numbered rows from 1
  EXPECT_EQ(table()->model()->headerData(0, Qt::Vertical).toString(), "1");

  FigObject *spline = obj(OPEN_SPLINE);
  const QList<QPoint> points = pathPoints(spline);
  const struct {
    int row;
    QString typed;
    QString shown;         // the cell afterwards
    QList<double> factors; // the spline's factors afterwards
    int steps;             // the steps recorded so far
  } cases[] = {
      {2, "0.50", "0.50", {0, -1, 0.5, 0}, 0},   {1, "abc", "abc", {0, -1, 0.5, 0}, 0},
      {1, "0.25", "0.25", {0, 0.25, 0.5, 0}, 1}, {3, "3", "1", {0, 0.25, 0.5, 1}, 2},
      {0, "-1e3", "-1", {-1, 0.25, 0.5, 1}, 3},  {3, "7", "1", {-1, 0.25, 0.5, 1}, 3},
      {2, "nan", "nan", {-1, 0.25, 0.5, 1}, 3},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    typeCell(c.row, 2, c.typed);
    EXPECT_EQ(cell(c.row, 2), c.shown);
    EXPECT_EQ(factorsOf(spline), c.factors);
    EXPECT_EQ(steps(), c.steps);
  }
  EXPECT_EQ(pathPoints(spline), points);
  EXPECT_TRUE(savedLines("factors.fig").contains("3 4 0 1 0 7 50 -1 -1 0.000 0 0 0 4"));
  EXPECT_TRUE(saved(QStringLiteral("factors2.fig")).contains("\t -1.000 0.250 0.500 1.000\n"));
  undo();
  undo();
  undo();
  EXPECT_EQ(factorsOf(spline), QList<double>({0, -1, 0.5, 0}));
  EXPECT_EQ(saved(QStringLiteral("factors-undone.fig")), original);
}

// A coordinate cell moves its point alone and refreshes the centre; the
// table keeps the typed text. A centre move refills the table.
TEST_F(ShapeValueDialogsTest, SplinePointsAndCentre) {
  open<SplinePointsDlg>(OPEN_SPLINE);
  FigObject *spline = obj(OPEN_SPLINE);
  // The centre of the bounds with line width and arrowheads.
  const auto centre = [&] {
    int xmin, ymin, xmax, ymax;
    spline->getBounds(ctx, &xmin, &ymin, &xmax, &ymax, true, true);
    return QPoint(xmin + (xmax - xmin) / 2, ymin + (ymax - ymin) / 2);
  };
  EXPECT_EQ(QPoint(value("centerX"), value("centerY")), centre());

  typeCell(2, 0, "4100.4");
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(pathPoints(spline),
            QList<QPoint>({{3000, 2100}, {4000, 2100}, {4100, 2700}, {5000, 2700}}));
  EXPECT_EQ(cell(2, 0), "4100.4");
  EXPECT_EQ(cell(2, 2), "0.5");
  EXPECT_EQ(factorsOf(spline), QList<double>({0, -1, 0.5, 0}));
  EXPECT_EQ(QPoint(value("centerX"), value("centerY")), centre());

  // Text that is no number, and a place past what a figure holds: ignored.
  typeCell(1, 1, "x2");
  typeCell(1, 1, "1e12");
  EXPECT_EQ(cell(1, 1), "1e12");
  EXPECT_EQ(steps(), 1);

  type("centerY", QString::number(value("centerY") - 100));
  EXPECT_EQ(steps(), 2);
  EXPECT_EQ(pathPoints(spline),
            QList<QPoint>({{3000, 2000}, {4000, 2000}, {4100, 2600}, {5000, 2600}}));
  EXPECT_EQ(cell(2, 0), "4100");
  EXPECT_EQ(cell(1, 1), "2000");
  undo();
  undo();
  EXPECT_EQ(saved(QStringLiteral("spline-undone.fig")), original);
}

// The cells show each unit with four places at six digits and read a typed
// value on their own axis: one pixel at 80 per inch is 15 FIG units.
TEST_F(ShapeValueDialogsTest, SplineCellsInEveryUnit) {
  const struct {
    int unit;
    QString x0;    // row 0, x 3000
    QString typed; // into row 0, y
    int y;         // FIG y afterwards
  } cases[] = {{UNIT_CM, "6.35", "4.5", 2126},
               {UNIT_INCH, "2.5", "-0.25", -300},
               {UNIT_PIXEL, "200", "1", 15},
               {UNIT_FIG, "3000", "2.5", 3}};
  FigObject *spline = obj(OPEN_SPLINE);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.unit);
    otherPreferencesData.preferredUnit = c.unit;
    open<SplinePointsDlg>(OPEN_SPLINE);
    EXPECT_EQ(cell(0, 0), c.x0);
    typeCell(0, 1, c.typed);
    EXPECT_EQ(pathPoints(spline).first(), QPoint(3000, c.y));
    EXPECT_EQ(steps(), 1);
    undo();
  }
  // The unit chosen in one dialog is the unit of the next.
  otherPreferencesData.preferredUnit = UNIT_FIG;
  open<SplinePointsDlg>(OPEN_SPLINE);
  dialog->findChild<QComboBox *>("cbUnit")->setCurrentIndex(UNIT_INCH);
  EXPECT_EQ(cell(0, 0), "2.5");
  int xmin, ymin, xmax, ymax;
  spline->getBounds(ctx, &xmin, &ymin, &xmax, &ymax, true, true);
  EXPECT_EQ(value("centerX"), convertToUnit(ctx, double(xmin + (xmax - xmin) / 2), UNIT_INCH, 4));
  open<BoxValuesDlg>(BOX);
  EXPECT_EQ(dialog->findChild<QComboBox *>("cbUnit")->currentIndex(), UNIT_INCH);
  EXPECT_EQ(value("width"), 0.8333);
  // A new unit keeps lengths from 0 and coordinates on both sides of it.
  dialog->findChild<QComboBox *>("cbUnit")->setCurrentIndex(UNIT_CM);
  EXPECT_EQ(value("width"), 2.1167);
  EXPECT_EQ(field("width")->minimum(), 0.0);
  EXPECT_EQ(field("ulx")->minimum(), -field("ulx")->maximum());
  EXPECT_EQ(steps(), 0);
}

// Built for another kind of object, or none, a dialog shows zeros and
// changes nothing.
TEST_F(ShapeValueDialogsTest, DialogsOfAnotherKindChangeNothing) {
  const struct {
    const char *what;
    std::function<void()> make;
    const char *field;
  } cases[] = {
      {"ellipse on a box", [&] { open<EllipseValuesDlg>(BOX); }, "radius1"},
      {"box on a text", [&] { open<BoxValuesDlg>(TEXT); }, "width"},
      {"box on nothing", [&] { open<BoxValuesDlg>(-1); }, "ulx"},
      {"arc on an ellipse", [&] { open<ArcValuesDlg>(ELLIPSE); }, "point1X"},
      {"spline on a box", [&] { open<SplinePointsDlg>(BOX); }, "centerX"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    EXPECT_EQ(value("centerX"), 0);
    EXPECT_EQ(value(c.field), 0);
    type(c.field, "50");
    type("centerX", "70");
    if (QTableWidget *t = table()) {
      EXPECT_EQ(t->rowCount(), 0);
    }
  }
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx->modified);
  EXPECT_EQ(saved(QStringLiteral("untouched.fig")), original);
}

// End to end: the ellipse page's "Values..." opens the dialog modally over
// the main window on the clicked ellipse; a typed diameter is one step that
// Edit > Undo reverts in drawing and file.
TEST_F(ShapeValueDialogsTest, EllipsePageOpensTheDialogModally) {
  click(QPoint(4000, 700));
  ASSERT_EQ(ctx->curObject, obj(ELLIPSE));
  auto *button = window->attrPages[PAGE_ELLIPSE]->findChild<QPushButton *>("openPointsDlg");
  ASSERT_NE(button, nullptr);
  QString title;
  QWidget *parent = nullptr;
  QTimer::singleShot(0, [&] {
    auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!modal)
      return;
    title = modal->windowTitle();
    parent = modal->parentWidget();
    auto *d1 = modal->findChild<QDoubleSpinBox *>("diameter1");
    QLineEdit *edit = d1->findChild<QLineEdit *>();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1002"));
    QTest::keyClick(d1, Qt::Key_Return);
    modal->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->click();
  });
  button->click();
  EXPECT_EQ(title, QStringLiteral("Ellipse values"));
  EXPECT_EQ(parent, window.get());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(static_cast<FigEllipse *>(obj(ELLIPSE))->radii.x, 501);
  EXPECT_NE(saved(QStringLiteral("page.fig")), original);
  undo();
  EXPECT_EQ(static_cast<FigEllipse *>(obj(ELLIPSE))->radii.x, 500);
  EXPECT_EQ(saved(QStringLiteral("page-undone.fig")), original);
}

namespace {

// Whether the opaque pixels of the marker image lie in the canvas image
// with the image's top-left corner within a few pixels of `near`.
bool markerNear(const QImage &canvas, const QPixmap *marker, QPoint near) {
  const QImage image = marker->toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage shown = canvas.convertToFormat(QImage::Format_ARGB32);
  for (int oy = -4; oy <= 4; ++oy)
    for (int ox = -4; ox <= 4; ++ox) {
      const QPoint at = near + QPoint(ox, oy);
      bool all = true;
      for (int y = 0; y < image.height() && all; ++y)
        for (int x = 0; x < image.width() && all; ++x) {
          const QRgb m = image.pixel(x, y);
          if (qAlpha(m) != 255)
            continue;
          const QPoint p = at + QPoint(x, y);
          all = shown.rect().contains(p) && shown.pixel(p) == m;
        }
      if (all)
        return true;
    }
  return false;
}

} // namespace

// The current row's point shows the selected-point marker; leaving the row
// gives the point its ordinary marker back.
TEST_F(ShapeValueDialogsTest, SplineCurrentRowMarksItsPoint) {
  open<SplinePointsDlg>(OPEN_SPLINE);
  FigSpline *spline = static_cast<FigSpline *>(obj(OPEN_SPLINE));
  createMarkers();
  // 15 FIG units a pixel; the marker's corner is two pixels up and left.
  const auto corner = [&](int i) {
    FigPoint *p = spline->getPoint(i);
    return QPoint(p->x / 15 - 2, p->y / 15 - 2);
  };
  table()->setCurrentCell(1, 0);
  EXPECT_TRUE(markerNear(child->shownCanvas(), dotMarkerSmallTaggedBitmap2, corner(1)));
  EXPECT_FALSE(markerNear(child->shownCanvas(), dotMarkerSmallTaggedBitmap2, corner(2)));
  table()->setCurrentCell(2, 1);
  EXPECT_TRUE(markerNear(child->shownCanvas(), dotMarkerSmallTaggedBitmap2, corner(2)));
  EXPECT_FALSE(markerNear(child->shownCanvas(), dotMarkerSmallTaggedBitmap2, corner(1)));
  EXPECT_EQ(spline->getPoint(1)->markerState, 0);
  EXPECT_EQ(steps(), 0);
}

} // namespace TRAZEL_UNITY_ID
