// The points dialog and the text coordinates dialog on the real main window,
// with a figure opened from disk: the unit, the fields that keep the exact
// value they show, the table of points, the centre move with a smart-linked
// line following, and one undo step per commit in drawing and saved file.

#include "FigureWindowFixture.h"
#include "ModalDialogs.h"
#include "ScriptedDialogs.h"

#include "attributes/PointsDlg.h"
#include "attributes/TextCoordsDlg.h"
#include "fig/f_read.h"
#include "model/gfx_math.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

// A polygon of five stored points (the fifth closes it), an open line whose
// end lies on the polygon's right side, a text and a line far out. The
// comment is ISO 8859-1, as other programs write it.
const QByteArray FIGURE = "#FIG 3.2\n"
                          "Landscape\n"
                          "Center\n"
                          "Inches\n"
                          "Letter\n"
                          "100.00\n"
                          "Single\n"
                          "-2\n"
                          "1200 2\n"
                          "# Vieleck gr\xfcn\n"
                          "2 3 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 1200 1200 2400 1200 2400 2400 1200 2400 1200 1200\n"
                          "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                          "\t 2410 1800 3600 1800\n"
                          "4 0 0 50 -1 0 12 0.0000 4 135 315 1000 500 Hallo\\001\n"
                          "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                          "\t 1234567 300 1234600 300\n";

enum { POLYGON, LINE, TEXT, FAR_LINE };
const QPoint ON_POLYGON(1800, 1200);

const char *const UNIT_TEXTS[] = {"Metric (cm)", "Imperial (in)", "Display (dpi)",
                                  "FIG (1200 dpi)"};

class ValueDialogsTest : public FigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    otherPreferencesData.preferredUnit = UNIT_CM;
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("value-dialogs.fig"), FIGURE));
    ASSERT_EQ(ctx->drawing.objects.size(), 4);
  }
  void TearDown() override {
    otherPreferencesData.preferredUnit = UNIT_CM;
    FigureWindowTest::TearDown();
  }

  FigObject *object(int index) const { return ctx->drawing.objects.at(index); }
  FigText *text() const { return static_cast<FigText *>(object(TEXT)); }

  // Runs `open`, which opens a modal dialog of kind D; `steps` drive it and
  // Close ends it.
  template <class D>
  void run(const std::function<void()> &open, const std::function<void(D *)> &steps) {
    EXPECT_TRUE(closeModalAfter<D>(open, steps)) << "no dialog ran";
  }
  // The points dialog as the polygon page's "Points..." opens it.
  void runPoints(const std::function<void(PointsDlg *)> &steps) {
    auto *button = window->attrPages[PAGE_POLYGON]->findChild<QPushButton *>("openPointsDlg");
    ASSERT_NE(button, nullptr);
    run<PointsDlg>([button] { button->click(); }, steps);
  }
  // The coordinates dialog as the text page's "Coords..." opens it.
  void runCoords(const std::function<void(TextCoordsDlg *)> &steps) {
    auto *button = window->attrPages[PAGE_TEXT]->findChild<QPushButton *>("openPointsDlg");
    ASSERT_NE(button, nullptr);
    run<TextCoordsDlg>([button] { button->click(); }, steps);
  }
  template <class W> static W *field(QWidget *dialog, const char *name) {
    W *w = dialog->findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // Types into a number field as a user does and commits with Enter.
  static void type(QDoubleSpinBox *box, const QString &text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  }
  static QStringList rowTexts(QTableWidget *table) {
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
      out << table->item(r, 0)->text() + " " + table->item(r, 1)->text();
    return out;
  }
  void undo() {
    ASSERT_TRUE(window->ui.actionUndo->isEnabled());
    window->ui.actionUndo->trigger();
  }
};

} // namespace

// One field typed in every unit, the partner holding a negative or an
// off-pixel value: an untouched partner keeps the object's exact value, and
// a value that converts to the present one records nothing.
TEST_F(ValueDialogsTest, TypedCoordinatesInEveryUnit) {
  const struct Row {
    int unit;
    float ppi;
    QPoint start;
    const char *field;
    double shown; // what the typed field shows first
    const char *typed;
    QPoint end;
  } rows[] = {
      {UNIT_CM, 80, {472, -300}, "px", 0.9991, "0.9992", {472, -300}},
      {UNIT_CM, 80, {472, -300}, "px", 0.9991, "1", {472, -300}},
      {UNIT_CM, 80, {472, -300}, "px", 0.9991, "2", {945, -300}},
      {UNIT_CM, 80, {100, -300}, "py", -0.635, "-1", {100, -472}},
      {UNIT_INCH, 80, {1000, -300}, "px", 0.8333, "1", {1200, -300}},
      {UNIT_PIXEL, 96, {1200, 105}, "px", 96, "1", {13, 105}},
      {UNIT_PIXEL, 96, {100, -300}, "px", 8, "9", {113, -300}},
      {UNIT_PIXEL, 96, {100, 105}, "py", 8, "8", {100, 105}},
      {UNIT_FIG, 80, {1000, 500}, "px", 1000, "2.5", {3, 500}},
      {UNIT_FIG, 80, {1000, 500}, "px", 1000, "2000", {2000, 500}},
      {UNIT_FIG, 80, {100, -300}, "px", 100, "-7000", {-7000, -300}},
  };
  ctx->curObject = text();
  for (const Row &row : rows) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(UNIT_TEXTS[row.unit], row.typed).toStdString());
    otherPreferencesData.preferredUnit = row.unit;
    ctx->pixPerInchX = ctx->pixPerInchY = row.ppi;
    text()->x = row.start.x();
    text()->y = row.start.y();
    const qsizetype before = steps();
    runCoords([&](TextCoordsDlg *dialog) {
      EXPECT_EQ(dialog->windowTitle(), "Coordinates");
      EXPECT_EQ(field<QComboBox>(dialog, "cbUnit")->currentText(), UNIT_TEXTS[row.unit]);
      auto *box = field<QDoubleSpinBox>(dialog, row.field);
      EXPECT_NEAR(box->value(), row.shown, 1e-9);
      type(box, row.typed);
      // Nothing is refilled: the field keeps what was typed.
      EXPECT_NEAR(box->value(), QString::fromLatin1(row.typed).toDouble(), 1e-9);
    });
    EXPECT_EQ(QPoint(text()->x, text()->y), row.end);
    const bool moved = row.end != row.start;
    EXPECT_EQ(steps(), before + (moved ? 1 : 0));
    if (moved) {
      undo();
      EXPECT_EQ(QPoint(text()->x, text()->y), row.start);
    }
  }
  EXPECT_EQ(steps(), 0);
}

// Text x 2000 in FIG units moves the text 1000 to the right in one step,
// which one Edit > Undo takes back in the drawing and the saved file.
TEST_F(ValueDialogsTest, TextMovesInTheSavedFileAndUndoRestoresIt) {
  otherPreferencesData.preferredUnit = UNIT_FIG;
  ctx->curObject = text();
  const QByteArray before = saved(QStringLiteral("text-before.fig"));
  ASSERT_TRUE(before.contains(" 1000 500 Hallo\\001\n"));
  runCoords([&](TextCoordsDlg *dialog) { type(field<QDoubleSpinBox>(dialog, "px"), "2000"); });
  EXPECT_EQ(steps(), 1);
  EXPECT_TRUE(ctx->modified);
  EXPECT_TRUE(child->isWindowModified());
  const QByteArray after = saved(QStringLiteral("text-after.fig"));
  EXPECT_TRUE(after.contains(" 2000 500 Hallo\\001\n"));
  undo();
  EXPECT_EQ(saved(QStringLiteral("text-undone.fig")), before);
}

// The fields run as far both ways in every unit and stay within the
// coordinates a figure keeps, so a huge typed value saves and reads back.
TEST_F(ValueDialogsTest, FieldsAreSymmetricAndBoundedInEveryUnit) {
  ctx->curObject = text();
  for (int unit : {UNIT_CM, UNIT_INCH, UNIT_PIXEL, UNIT_FIG}) {
    SCOPED_TRACE(UNIT_TEXTS[unit]);
    otherPreferencesData.preferredUnit = unit;
    runCoords([&](TextCoordsDlg *dialog) {
      for (const char *name : {"px", "py"}) {
        auto *box = field<QDoubleSpinBox>(dialog, name);
        EXPECT_EQ(box->decimals(), 4);
        EXPECT_EQ(box->singleStep(), 1.0);
        EXPECT_FALSE(box->keyboardTracking());
        EXPECT_EQ(box->minimum(), -box->maximum());
        EXPECT_LE(std::abs(convertToCoord(ctx, box->maximum(), true)), FIG_COORD_LIMIT);
        EXPECT_LE(std::abs(convertToCoord(ctx, box->maximum(), false)), FIG_COORD_LIMIT);
        EXPECT_GE(convertToCoord(ctx, box->maximum(), true), FIG_COORD_LIMIT / 2);
      }
    });
  }
  otherPreferencesData.preferredUnit = UNIT_FIG;
  runCoords([&](TextCoordsDlg *dialog) {
    type(field<QDoubleSpinBox>(dialog, "px"), "999999999999");
    type(field<QDoubleSpinBox>(dialog, "py"), "-999999999999");
  });
  EXPECT_GT(text()->x, 0);
  EXPECT_LE(text()->x, FIG_COORD_LIMIT);
  EXPECT_LT(text()->y, 0);
  EXPECT_GE(text()->y, -FIG_COORD_LIMIT);
  const QPoint placed(text()->x, text()->y);
  saved(QStringLiteral("far-text.fig"));
  CFigContext reread(nullptr);
  ScriptedMessageBoxes boxes; // keep the figure where it is
  boxes.answers.push_back(hooks::No);
  ASSERT_TRUE(load_file(&reread, testsupport::tempPath(QStringLiteral("far-text.fig"))));
  ASSERT_EQ(reread.drawing.objects.size(), 4);
  auto *back = static_cast<FigText *>(reread.drawing.objects.at(TEXT));
  EXPECT_EQ(QPoint(back->x, back->y), placed);
}

// The polygon's five stored points show as four rows; editing row 0 moves
// the first and the closing point in one step; a cell that is no number is
// ignored and keeps its text.
TEST_F(ValueDialogsTest, PolygonTableEditsAPointAndIgnoresANonNumber) {
  otherPreferencesData.preferredUnit = UNIT_FIG;
  click(ON_POLYGON);
  ASSERT_EQ(ctx->curObject, object(POLYGON));
  const QByteArray before = saved(QStringLiteral("polygon-before.fig"));
  runPoints([&](PointsDlg *dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Path points");
    auto *table = field<QTableWidget>(dialog, "tbPoints");
    EXPECT_EQ(rowTexts(table), (QStringList{"1200 1200", "2400 1200", "2400 2400", "1200 2400"}));
    // The centre of the bounds with the line width.
    EXPECT_EQ(field<QDoubleSpinBox>(dialog, "centerX")->value(), 1800);
    EXPECT_EQ(field<QDoubleSpinBox>(dialog, "centerY")->value(), 1800);

    // Not a number, or beyond the coordinates a figure keeps: ignored.
    for (const char *ignored : {"abc", "1e12", "-1e12"}) {
      table->item(0, 0)->setText(ignored);
      EXPECT_EQ(steps(), 0);
      EXPECT_EQ(table->item(0, 0)->text(), ignored);
    }
    table->item(0, 0)->setText("1e3");
    EXPECT_EQ(steps(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), "1e3");
    // The centre follows the bounds, which now start near x 1000.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    object(POLYGON)->getBounds(ctx, &x0, &y0, &x1, &y1, true, true);
    EXPECT_LT(x0, 1000);
    EXPECT_EQ(field<QDoubleSpinBox>(dialog, "centerX")->value(), x0 + (x1 - x0) / 2);
    // The same value again records nothing.
    table->item(0, 0)->setText("1000");
    EXPECT_EQ(steps(), 1);
  });
  EXPECT_EQ(linePoints(object(POLYGON)),
            (QList<QPoint>{{1000, 1200}, {2400, 1200}, {2400, 2400}, {1200, 2400}, {1000, 1200}}));
  EXPECT_TRUE(saved(QStringLiteral("polygon-after.fig"))
                  .contains("\t 1000 1200 2400 1200 2400 2400 1200 2400 1000 1200\n"));
  undo();
  EXPECT_EQ(saved(QStringLiteral("polygon-undone.fig")), before);
}

// Cells show 6 significant digits in every unit, far coordinates in
// exponent form; a changed unit refills the dialog, leaves the object alone
// and is the unit of the next value dialog.
TEST_F(ValueDialogsTest, CellsInEveryUnitAndTheUnitCarriesOver) {
  ctx->pixPerInchX = ctx->pixPerInchY = 96.0f;
  const struct {
    int unit;
    QStringList polygon; // the first two rows
    QString far;         // the far line's first x
  } rows[] = {
      {UNIT_CM, {"2.54 2.54", "5.08 2.54"}, "2613.17"},
      {UNIT_INCH, {"1 1", "2 1"}, "1028.81"},
      {UNIT_PIXEL, {"96 96", "192 96"}, "98765"},
      {UNIT_FIG, {"1200 1200", "2400 1200"}, "1.23457e+06"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(UNIT_TEXTS[row.unit]);
    otherPreferencesData.preferredUnit = UNIT_CM;
    ctx->curObject = object(FAR_LINE);
    runPoints([&](PointsDlg *dialog) {
      field<QComboBox>(dialog, "cbUnit")->setCurrentIndex(row.unit);
      EXPECT_EQ(field<QTableWidget>(dialog, "tbPoints")->item(0, 0)->text(), row.far);
    });
    EXPECT_EQ(otherPreferencesData.preferredUnit, row.unit);
    ctx->curObject = object(POLYGON);
    runPoints([&](PointsDlg *dialog) {
      EXPECT_EQ(field<QComboBox>(dialog, "cbUnit")->currentIndex(), row.unit);
      EXPECT_EQ(rowTexts(field<QTableWidget>(dialog, "tbPoints")).mid(0, 2), row.polygon);
    });
    runCoords([&](TextCoordsDlg *dialog) {
      EXPECT_EQ(field<QComboBox>(dialog, "cbUnit")->currentIndex(), row.unit);
    });
  }
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx->modified);
}

// A centre move carries the polygon and the end of the line linked to it in
// one step; the table shows the moved points; undo puts both back.
TEST_F(ValueDialogsTest, CentreMoveDragsASmartLinkedLineEnd) {
  {
    ScriptedMessageBoxes boxes;
    boxes.answers.push_back(hooks::Yes);
    window->ui.actionCreateSmartLinks->trigger();
  }
  const FigPoint *end = static_cast<FigLine *>(object(LINE))->points;
  ASSERT_NE(end->link, nullptr) << "the line's first point is linked to the polygon";
  const qsizetype linked = steps();
  const QList<QPoint> lineBefore = linePoints(object(LINE));
  const QByteArray before = saved(QStringLiteral("centre-before.fig"));

  otherPreferencesData.preferredUnit = UNIT_FIG;
  click(ON_POLYGON);
  ASSERT_EQ(ctx->curObject, object(POLYGON));
  runPoints([&](PointsDlg *dialog) {
    type(field<QDoubleSpinBox>(dialog, "centerY"), "1200");
    EXPECT_EQ(rowTexts(field<QTableWidget>(dialog, "tbPoints")).first(), "1200 600");
    // The untouched x kept its value: the polygon moved up only.
    EXPECT_EQ(field<QDoubleSpinBox>(dialog, "centerX")->value(), 1800);
  });
  EXPECT_EQ(steps(), linked + 1);
  EXPECT_EQ(linePoints(object(POLYGON)).first(), QPoint(1200, 600));
  EXPECT_EQ(linePoints(object(LINE)).first(), lineBefore.first() - QPoint(0, 600));
  EXPECT_EQ(linePoints(object(LINE)).last(), lineBefore.last());
  undo();
  EXPECT_EQ(linePoints(object(LINE)), lineBefore);
  EXPECT_EQ(saved(QStringLiteral("centre-undone.fig")), before);
}

// Built for an object of another kind, the dialogs show 0 and do nothing.
TEST_F(ValueDialogsTest, AnotherKindOfObjectShowsZeroAndChangesNothing) {
  otherPreferencesData.preferredUnit = UNIT_FIG;
  ctx->curObject = text();
  runPoints([&](PointsDlg *dialog) {
    EXPECT_EQ(field<QTableWidget>(dialog, "tbPoints")->rowCount(), 0);
    auto *x = field<QDoubleSpinBox>(dialog, "centerX");
    EXPECT_EQ(x->value(), 0);
    type(x, "500");
    // Without an object the unit choice is not connected either.
    field<QComboBox>(dialog, "cbUnit")->setCurrentIndex(UNIT_CM);
  });
  EXPECT_EQ(otherPreferencesData.preferredUnit, UNIT_FIG);
  ctx->curObject = object(POLYGON);
  runCoords([&](TextCoordsDlg *dialog) {
    EXPECT_EQ(field<QDoubleSpinBox>(dialog, "px")->value(), 0);
    type(field<QDoubleSpinBox>(dialog, "px"), "500");
  });
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx->modified);
}

// The current row shows its point with the selected-point marker; leaving
// the row gives the point its plain marker back.
TEST_F(ValueDialogsTest, TheCurrentRowMarksItsPoint) {
  click(ON_POLYGON);
  ASSERT_EQ(ctx->curObject, object(POLYGON));
  // Around a FIG point, in the document's back buffer (15 units a pixel).
  const auto around = [this](QPoint fig) {
    return child->shownCanvas().copy(QRect(fig / unitsPerPixel - QPoint(4, 4), QSize(9, 9)));
  };
  const QPoint second(2400, 1200), third(2400, 2400);
  const QImage plainSecond = around(second), plainThird = around(third);
  runPoints([&](PointsDlg *dialog) {
    auto *table = field<QTableWidget>(dialog, "tbPoints");
    table->setCurrentCell(1, 0);
    EXPECT_NE(around(second), plainSecond);
    EXPECT_EQ(around(third), plainThird);
    table->setCurrentCell(2, 1);
    EXPECT_EQ(around(second), plainSecond);
    EXPECT_NE(around(third), plainThird);
  });
  EXPECT_EQ(steps(), 0);
}

} // namespace TRAZEL_UNITY_ID
