// The arc, ellipse, spline, regular-polygon, rotate and tangent pages of the
// real main window: what their forms build, their two-way binding with the
// attribute hub, their buttons and Escape, on figures opened from disk,
// changed through the pages' widgets and saved back.

#include "FigLines.h"
#include "FigureWindowFixture.h"

#include "app/ShapesToolbar.h"
#include "attributes/ArrowAttrsDlg.h"
#include "attributes/AttrsToolbarHandler.h"
#include "model/editorState.h"
#include "preferences/MetricsDlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <cmath>
#include <functional>
#include <set>
#include <string>

namespace TRAZEL_UNITY_ID {

namespace {

// Written by another program (a comment in ISO 8859-1), metric: an open arc
// of width 1 with round caps and a filled backward head (type 1), centred at
// 1200,1200 through 600,1200 / 1200,600 / 1800,1200; an ellipse at 3600,1200
// with radii 600 x 300 turned by 0.7 degrees; a dashed closed X-spline of
// width 2 and style value 4 (2.6667 as the pages show it) through the corners
// of 600..1800 x 2400..3000; an open X-spline of width 150 through 2400,2400
// / 3600,2400 / 3600,3000. The pages cannot show the angle, the style value
// and (before they were widened) the width exactly.
const QByteArray FIGURE = "#FIG 3.2  Produced by hand\n"
                          "Landscape\nCenter\nMetric\nA4\n100.00\nSingle\n-2\n"
                          "# K\xfc"
                          "rzel und Bl\xe4tter\n"
                          "1200 2\n"
                          "5 1 0 1 0 7 50 -1 -1 0.000 1 0 0 1 1200.000 1200.000 600 1200 1200 "
                          "600 1800 1200\n"
                          "\t1 1 1.00 60.00 120.00\n"
                          "1 1 0 1 0 7 50 -1 -1 0.000 1 0.0122 3600 1200 600 300 3600 1200 4200 "
                          "1500\n"
                          "3 5 1 2 0 7 50 -1 -1 4.000 0 0 0 4\n"
                          "\t 600 2400 1800 2400 1800 3000 600 3000\n"
                          "\t 0.000 0.000 0.000 0.000\n"
                          "3 4 0 150 0 7 50 -1 -1 0.000 0 0 0 3\n"
                          "\t 2400 2400 3600 2400 3600 3000\n"
                          "\t 0.000 0.000 0.000\n";

enum { ARC, ELLIPSE, CLOSED_SPLINE, OPEN_SPLINE, OBJECT_COUNT };
// A point on the line of each object, for the select tool.
const QPoint ON_OBJECT[OBJECT_COUNT] = {{1200, 600}, {4200, 1200}, {1200, 2400}, {3000, 2400}};

// The same drawing in inches, for a second document.
const QByteArray IMPERIAL = "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n"
                            "1200 2\n"
                            "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                            "\t 300 300 900 300\n";

// The pages of this file, as bits of the form table.
enum PageBit {
  ARC_P = 1 << 0,
  ELLIPSE_P = 1 << 1,
  OPEN_P = 1 << 2,
  CLOSED_P = 1 << 3,
  REGPOLY_P = 1 << 4,
  ROTATE_P = 1 << 5,
  TANGNORM_P = 1 << 6,
};
constexpr int LINE_PAGES = ARC_P | ELLIPSE_P | OPEN_P | CLOSED_P | REGPOLY_P;
constexpr int CAP_PAGES = ARC_P | OPEN_P | CLOSED_P | REGPOLY_P;
constexpr int ARROW_PAGES = ARC_P | OPEN_P;
constexpr int VALUE_PAGES = ARC_P | ELLIPSE_P | OPEN_P | CLOSED_P;

const struct {
  PageBit bit;
  int index;
} PAGES[] = {{ARC_P, PAGE_ARC},          {ELLIPSE_P, PAGE_ELLIPSE},
             {OPEN_P, PAGE_OPEN_SPLINE}, {CLOSED_P, PAGE_CLOSED_SPLINE},
             {REGPOLY_P, PAGE_REGPOLY},  {ROTATE_P, PAGE_ROTATE},
             {TANGNORM_P, PAGE_TANGNORM}};

// Every widget of the forms: its class, its text (label, button, group
// title) and its tool tip, on the pages that have it.
const struct WidgetRow {
  const char *name;
  const char *className;
  const char *text;
  const char *toolTip;
  int pages;
} WIDGETS[] = {
    {"lbDepth", "QLabel", "Depth", "", LINE_PAGES},
    {"depth", "QSpinBox", "", "Set value for ordering layers", LINE_PAGES},
    {"lbWidht", "QLabel", "Line width", "", LINE_PAGES},
    {"lineWidth", "QSpinBox", "", "Line width", LINE_PAGES},
    {"lbLineStyle", "QLabel", "Line style", "", LINE_PAGES},
    {"lineStyle", "QComboBox", "", "Line style", LINE_PAGES},
    {"lbStyleVal", "QLabel", nullptr, "", LINE_PAGES}, // its text follows the line style
    {"styleVal", "QDoubleSpinBox", "", "dash length / dot gap", LINE_PAGES},
    {"lbCapStyle", "QLabel", "Cap style", "", CAP_PAGES},
    {"capStyle", "QComboBox", "", "Cap style", CAP_PAGES},
    {"lbJoinStyle", "QLabel", "Join style", "", REGPOLY_P},
    {"joinStyle", "QComboBox", "", "Join style", REGPOLY_P},
    {"label_5", "QLabel", "Arc type", "", ARC_P},
    {"arcType", "QComboBox", "", "Arc type", ARC_P},
    {"lbAngle", "QLabel", "Angle", "", ELLIPSE_P},
    {"ellipseAngle", "QSpinBox", "", "Rotate ellipse by angle (0..360)", ELLIPSE_P},
    {"lbSides", "QLabel", "Sides", "", REGPOLY_P},
    {"numSides", "QSpinBox", "", "Number of sides", REGPOLY_P},
    {"groupBox", "QGroupBox", "Arrows", "", ARROW_PAGES},
    {"backArrow", "QComboBox", "", "Backward arrow type", ARROW_PAGES},
    {"forwArrow", "QComboBox", "", "Forward arrow type", ARROW_PAGES},
    {"openArrowAttrs", "QPushButton", "Size...", "Arrow dimensions", ARROW_PAGES},
    {"openPointsDlg", "QPushButton", "Points...", "Edit coordinates and dimensions", ARC_P},
    {"openPointsDlg", "QPushButton", "Values...", "Edit coordinates and dimensions", ELLIPSE_P},
    {"openPointsDlg", "QPushButton", "Points...", "Edit point coordinates", OPEN_P | CLOSED_P},
    {"groupBox_2", "QGroupBox", "Colors", "", LINE_PAGES},
    {"selectPenColor", "QPushButton", "", "Current pen. Click to open color window", LINE_PAGES},
    {"openCommentDlg", "QPushButton", "", "Edit comment", LINE_PAGES},
    {"lbRotnAngle", "QLabel", "Degree", "", ROTATE_P},
    {"rotnAngle", "QSpinBox", "", "Rotate object by angle (0..360)", ROTATE_P},
    {"lbNumCopies", "QLabel", "Copies", "", ROTATE_P},
    {"numCopies", "QSpinBox", "", "Number of copies on right click", ROTATE_P},
    {"lbLength", "QLabel", nullptr, "", TANGNORM_P},
    {"tangnormLength", "QDoubleSpinBox", "", "", TANGNORM_P},
};

QString textOf(QWidget *w) {
  if (auto *label = qobject_cast<QLabel *>(w))
    return label->text();
  if (auto *button = qobject_cast<QAbstractButton *>(w))
    return button->text();
  if (auto *group = qobject_cast<QGroupBox *>(w))
    return group->title();
  return QString();
}

QStringList itemTexts(QComboBox *combo) {
  QStringList texts;
  for (int i = 0; i < combo->count(); ++i)
    texts << combo->itemText(i);
  return texts;
}

// The points of a line or a spline, in order.
QList<QPoint> pathPoints(FigObject *obj) {
  auto *path = dynamic_cast<FigPath *>(obj);
  return path ? testsupport::pointsOf(path) : QList<QPoint>();
}

// Field `n` (from 0) of an object line of a saved figure.
QString field(const QString &line, int n) {
  return line.section(QLatin1Char(' '), n, n);
}

} // namespace

class ShapePagesTest : public FigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("shapes.fig"), FIGURE));
    ASSERT_EQ(ctx->drawing.objects.size(), OBJECT_COUNT);
  }

public:
  QWidget *page(int index) const { return window->attrPages[index]; }
  template <class W> W *widget(int pageIndex, const char *name) const {
    W *w = page(pageIndex)->findChild<W *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name << " on page " << pageIndex;
    return w;
  }
  AttrsToolbarHandler *hub() const { return window->attrsHandler; }

  // Makes an object current with a click of the select tool.
  void select(int object) {
    window->toolPalette->buttonFor(cmd::SelectObjects)->click();
    click(ON_OBJECT[object]);
    ASSERT_EQ(ctx->curObject, ctx->drawing.objects.at(object)) << "object " << object;
  }

  QStringList objectLines(const QString &name) {
    return testsupport::figObjectLines(QString::fromLatin1(saved(name)));
  }

  // Clicks the button and closes the dialog it runs; returns that dialog's
  // class and title, or "" when none opened.
  QString dialogOpenedBy(QAbstractButton *button) {
    QString seen;
    QWidget *parent = nullptr;
    QTimer catcher;
    QObject::connect(&catcher, &QTimer::timeout, [&] {
      for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (!dialog || !dialog->isVisible())
          continue;
        seen = QString::fromLatin1(dialog->metaObject()->className()) + QLatin1Char(' ') +
               dialog->windowTitle();
        parent = dialog->parentWidget();
        dialog->reject();
        catcher.stop();
        return;
      }
    });
    catcher.start(0);
    button->click();
    if (!seen.isEmpty()) {
      EXPECT_EQ(parent, window.get()) << "the pages' dialogs are parented to the main window";
    }
    return seen.trimmed();
  }

  void undo() {
    ASSERT_TRUE(window->ui.actionUndo->isEnabled());
    window->ui.actionUndo->trigger();
  }
};

// Every page is built from its form: each widget with its class, text and
// tool tip where the page has it, and none where it has not.
TEST_F(ShapePagesTest, FormsBuildTheirWidgets) {
  for (const auto &p : PAGES) {
    std::set<std::string> present;
    for (const WidgetRow &row : WIDGETS)
      if (row.pages & p.bit)
        present.insert(row.name);
    for (const WidgetRow &row : WIDGETS) {
      QWidget *w = page(p.index)->findChild<QWidget *>(QString::fromLatin1(row.name));
      if (!present.count(row.name)) {
        EXPECT_EQ(w, nullptr) << row.name << " on page " << p.index;
        continue;
      }
      if (!(row.pages & p.bit))
        continue;
      ASSERT_NE(w, nullptr) << row.name << " on page " << p.index;
      EXPECT_STREQ(w->metaObject()->className(), row.className) << row.name;
      if (row.text) {
        EXPECT_EQ(textOf(w), QString::fromLatin1(row.text)) << row.name << " on " << p.index;
      }
      EXPECT_EQ(w->toolTip(), QString::fromLatin1(row.toolTip)) << row.name << " on " << p.index;
    }
  }
}

// Ranges and steps of the number boxes; the line width takes every width a
// file may hold.
TEST_F(ShapePagesTest, NumberBoxesHaveTheirRanges) {
  const struct {
    const char *name;
    int pages;
    int minimum, maximum;
  } spins[] = {{"depth", LINE_PAGES, 0, 999},       {"lineWidth", LINE_PAGES, 0, 100000},
               {"ellipseAngle", ELLIPSE_P, 0, 360}, {"numSides", REGPOLY_P, 3, 200},
               {"rotnAngle", ROTATE_P, 0, 360},     {"numCopies", ROTATE_P, 1, 10000}};
  for (const auto &p : PAGES)
    for (const auto &s : spins) {
      if (!(s.pages & p.bit))
        continue;
      auto *box = widget<QSpinBox>(p.index, s.name);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->minimum(), s.minimum) << s.name;
      EXPECT_EQ(box->maximum(), s.maximum) << s.name;
      EXPECT_EQ(box->singleStep(), 1) << s.name;
      // Past the range the box stops at its end.
      box->setValue(s.maximum + 1);
      EXPECT_EQ(box->value(), s.maximum) << s.name;
    }
  const struct {
    const char *name;
    int pages;
  } doubles[] = {{"styleVal", LINE_PAGES}, {"tangnormLength", TANGNORM_P}};
  for (const auto &p : PAGES)
    for (const auto &d : doubles) {
      if (!(d.pages & p.bit))
        continue;
      auto *box = widget<QDoubleSpinBox>(p.index, d.name);
      ASSERT_NE(box, nullptr);
      EXPECT_DOUBLE_EQ(box->minimum(), 0.0) << d.name;
      EXPECT_DOUBLE_EQ(box->maximum(), 99.99) << d.name;
      EXPECT_EQ(box->decimals(), 2) << d.name;
      EXPECT_DOUBLE_EQ(box->singleStep(), 1.0) << d.name;
    }
}

// The choosers and the plain item lists, filled before they are bound.
TEST_F(ShapePagesTest, CombosHoldTheirItems) {
  const QStringList blank6(6, QString());
  const struct {
    const char *name;
    int pages;
    QStringList items;
    QSize iconSize;
  } combos[] = {
      {"lineStyle", LINE_PAGES, blank6, QSize(40, 8)},
      {"capStyle", CAP_PAGES, {"Butt", "Round", "Projecting"}, QSize()},
      {"joinStyle", REGPOLY_P, {"Miter", "Round", "Bevel"}, QSize()},
      {"arcType", ARC_P, {"Normal", "Pie Wedge"}, QSize()},
      {"backArrow", ARROW_PAGES, QStringList(30, QString()), QSize(28, 16)},
      {"forwArrow", ARROW_PAGES, QStringList(30, QString()), QSize(28, 16)},
  };
  for (const auto &p : PAGES)
    for (const auto &c : combos) {
      if (!(c.pages & p.bit))
        continue;
      auto *combo = widget<QComboBox>(p.index, c.name);
      ASSERT_NE(combo, nullptr);
      EXPECT_EQ(itemTexts(combo), c.items) << c.name << " on page " << p.index;
      if (c.iconSize.isValid()) {
        EXPECT_EQ(combo->iconSize(), c.iconSize) << c.name;
      }
    }
  EXPECT_EQ(widget<QComboBox>(PAGE_ARC, "arcType")->font().pointSize(), 8);
  // The rotate and tangent values start where the hub's do, since the hub
  // never announces them.
  EXPECT_EQ(widget<QSpinBox>(PAGE_ROTATE, "rotnAngle")->value(), 90);
  EXPECT_EQ(widget<QSpinBox>(PAGE_ROTATE, "numCopies")->value(), 1);
  EXPECT_DOUBLE_EQ(widget<QDoubleSpinBox>(PAGE_TANGNORM, "tangnormLength")->value(), 1.0);
}

// Once the window is up, the pages show the hub's start values, not their
// forms' own.
TEST_F(ShapePagesTest, PagesStartWithTheCurrentAttributes) {
  EXPECT_EQ(widget<QSpinBox>(PAGE_ELLIPSE, "ellipseAngle")->value(), 0);
  EXPECT_EQ(widget<QSpinBox>(PAGE_REGPOLY, "numSides")->value(), 6);
  for (const auto &p : PAGES) {
    if (!(p.bit & LINE_PAGES))
      continue;
    SCOPED_TRACE(p.index);
    EXPECT_EQ(widget<QSpinBox>(p.index, "depth")->value(), 50);
    EXPECT_EQ(widget<QLabel>(p.index, "lbStyleVal")->text(), QString());
    EXPECT_DOUBLE_EQ(widget<QDoubleSpinBox>(p.index, "styleVal")->value(), 4.0);
  }
  EXPECT_EQ(steps(), 0);
}

// The style-value label names what the value means for the style the hub
// announced, on every page at once; the later styles keep the text.
TEST_F(ShapePagesTest, StyleValueLabelFollowsTheLineStyle) {
  auto *combo = widget<QComboBox>(PAGE_ARC, "lineStyle");
  const struct {
    int style;
    const char *label;
  } steps[] = {{1, "dash len."}, {2, "dot gap"}, {3, "dot gap"}, {4, "dot gap"},
               {5, "dot gap"},   {0, ""},        {4, ""},        {1, "dash len."}};
  for (const auto &s : steps) {
    combo->setCurrentIndex(s.style);
    EXPECT_EQ(cur_linestyle, s.style);
    for (const auto &p : PAGES) {
      if (!(p.bit & LINE_PAGES))
        continue;
      EXPECT_EQ(widget<QLabel>(p.index, "lbStyleVal")->text(), QString::fromLatin1(s.label))
          << "style " << s.style << " page " << p.index;
      EXPECT_EQ(widget<QComboBox>(p.index, "lineStyle")->currentIndex(), s.style);
    }
  }
}

// Every widget bound to the hub follows its signal, on shown and hidden pages
// alike; the rotate and tangent values are not announced.
TEST_F(ShapePagesTest, PagesFollowTheHub) {
  AttrsToolbarHandler *h = hub();
  emit h->depthChanged(60);
  emit h->lineWidthChanged(150);
  emit h->lineStyleChanged(3);
  emit h->styleValChanged(2.5);
  emit h->capStyleChanged(2);
  emit h->joinStyleChanged(1);
  emit h->arcTypeChanged(1);
  emit h->backArrowChanged(5);
  emit h->forwArrowChanged(29);
  emit h->numSidesChanged(9);
  emit h->ellipseAngleChanged(30);
  const struct {
    const char *name;
    int pages;
    double value;
  } spins[] = {{"depth", LINE_PAGES, 60},       {"lineWidth", LINE_PAGES, 150},
               {"styleVal", LINE_PAGES, 2.5},   {"numSides", REGPOLY_P, 9},
               {"ellipseAngle", ELLIPSE_P, 30}, {"rotnAngle", ROTATE_P, 90},
               {"numCopies", ROTATE_P, 1},      {"tangnormLength", TANGNORM_P, 1.0}};
  const struct {
    const char *name;
    int pages;
    int row;
  } combos[] = {{"lineStyle", LINE_PAGES, 3},  {"capStyle", CAP_PAGES, 2},
                {"joinStyle", REGPOLY_P, 1},   {"arcType", ARC_P, 1},
                {"backArrow", ARROW_PAGES, 5}, {"forwArrow", ARROW_PAGES, 29}};
  for (const auto &p : PAGES) {
    SCOPED_TRACE(p.index);
    for (const auto &s : spins)
      if (s.pages & p.bit) {
        QAbstractSpinBox *box = widget<QAbstractSpinBox>(p.index, s.name);
        ASSERT_NE(box, nullptr);
        EXPECT_DOUBLE_EQ(box->text().toDouble(), s.value) << s.name;
      }
    for (const auto &c : combos)
      if (c.pages & p.bit) {
        EXPECT_EQ(widget<QComboBox>(p.index, c.name)->currentIndex(), c.row) << c.name;
      }
  }
}

// Selecting an arc, an ellipse or a spline shows its page with its values
// and changes nothing, also where a widget cannot hold the value exactly: no
// step, not modified, the same saved file.
TEST_F(ShapePagesTest, SelectingShowsTheValuesAndChangesNothing) {
  const QByteArray before = saved(QStringLiteral("before.fig"));
  ASSERT_NO_FATAL_FAILURE(select(ARC));
  EXPECT_EQ(window->currentAttrPage(), PAGE_ARC);
  EXPECT_EQ(widget<QComboBox>(PAGE_ARC, "arcType")->currentIndex(), 0);
  EXPECT_EQ(widget<QComboBox>(PAGE_ARC, "capStyle")->currentIndex(), 1);
  EXPECT_EQ(widget<QComboBox>(PAGE_ARC, "backArrow")->currentIndex(), 3) << "type 1 filled";
  EXPECT_EQ(widget<QComboBox>(PAGE_ARC, "forwArrow")->currentIndex(), 0);
  // Hidden pages follow the hub too.
  EXPECT_EQ(widget<QComboBox>(PAGE_OPEN_SPLINE, "backArrow")->currentIndex(), 3);
  ASSERT_NO_FATAL_FAILURE(select(ELLIPSE));
  EXPECT_EQ(window->currentAttrPage(), PAGE_ELLIPSE);
  EXPECT_EQ(widget<QSpinBox>(PAGE_ELLIPSE, "ellipseAngle")->value(), 1) << "0.7 degrees";
  ASSERT_NO_FATAL_FAILURE(select(CLOSED_SPLINE));
  EXPECT_EQ(window->currentAttrPage(), PAGE_CLOSED_SPLINE);
  EXPECT_EQ(widget<QComboBox>(PAGE_CLOSED_SPLINE, "capStyle")->currentIndex(), 0);
  EXPECT_EQ(widget<QComboBox>(PAGE_CLOSED_SPLINE, "lineStyle")->currentIndex(), 1);
  EXPECT_EQ(widget<QLabel>(PAGE_CLOSED_SPLINE, "lbStyleVal")->text(), QStringLiteral("dash len."));
  EXPECT_DOUBLE_EQ(widget<QDoubleSpinBox>(PAGE_CLOSED_SPLINE, "styleVal")->value(), 2.67);
  ASSERT_NO_FATAL_FAILURE(select(OPEN_SPLINE));
  EXPECT_EQ(window->currentAttrPage(), PAGE_OPEN_SPLINE);
  EXPECT_EQ(widget<QComboBox>(PAGE_OPEN_SPLINE, "backArrow")->currentIndex(), 0);
  EXPECT_EQ(widget<QSpinBox>(PAGE_OPEN_SPLINE, "lineWidth")->value(), 150);
  EXPECT_EQ(cur_linewidth, 150);
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx->modified);
  EXPECT_EQ(saved(QStringLiteral("after.fig")), before);
}

// A change on a page is one undoable step of the current object, seen in the
// saved file; Edit > Undo gives back the file as it was.
TEST_F(ShapePagesTest, OnePageChangeIsOneStep) {
  const struct {
    int object;
    int page;
    std::function<void(ShapePagesTest *)> change;
    int field;
    const char *before;
    const char *after;
  } cases[] = {
      {ARC, PAGE_ARC,
       [](ShapePagesTest *t) { t->widget<QComboBox>(PAGE_ARC, "arcType")->setCurrentIndex(1); }, 1,
       "1", "2"}, // sub-type: pie wedge
      {ELLIPSE, PAGE_ELLIPSE,
       [](ShapePagesTest *t) { t->widget<QSpinBox>(PAGE_ELLIPSE, "ellipseAngle")->setValue(30); },
       11, "0.0122", "0.5236"}, // angle in radians
      {CLOSED_SPLINE, PAGE_CLOSED_SPLINE,
       [](ShapePagesTest *t) {
         t->widget<QComboBox>(PAGE_CLOSED_SPLINE, "capStyle")->setCurrentIndex(1);
       },
       10, "0", "1"}, // cap style
  };
  for (const auto &c : cases) {
    const QByteArray original = saved(QStringLiteral("original.fig"));
    ASSERT_NO_FATAL_FAILURE(select(c.object));
    ASSERT_EQ(window->currentAttrPage(), c.page);
    const qsizetype stepsBefore = steps();
    c.change(this);
    EXPECT_EQ(steps(), stepsBefore + 1) << "object " << c.object;
    EXPECT_TRUE(ctx->modified);
    const QStringList changed = objectLines(QStringLiteral("changed.fig"));
    ASSERT_EQ(changed.size(), OBJECT_COUNT);
    EXPECT_EQ(field(changed.at(c.object), c.field), QString::fromLatin1(c.after))
        << changed.at(c.object).toStdString();
    ASSERT_NO_FATAL_FAILURE(undo());
    const QStringList undone = objectLines(QStringLiteral("undone.fig"));
    EXPECT_EQ(field(undone.at(c.object), c.field), QString::fromLatin1(c.before));
    EXPECT_EQ(saved(QStringLiteral("undone.fig")), original);
  }
}

// The number of sides is for the polygons drawn next: with an object current
// and no automatic arrowheads it changes nothing and records nothing.
TEST_F(ShapePagesTest, NumberOfSidesChangesNoObject) {
  const QByteArray before = saved(QStringLiteral("before.fig"));
  ASSERT_NO_FATAL_FAILURE(select(CLOSED_SPLINE));
  window->showContextDialog(cmd::RegPoly);
  ASSERT_EQ(window->currentAttrPage(), PAGE_REGPOLY);
  widget<QSpinBox>(PAGE_REGPOLY, "numSides")->setValue(9);
  EXPECT_EQ(cur_numsides, 9);
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx->modified);
  EXPECT_EQ(saved(QStringLiteral("after.fig")), before);
}

// The rotate and tangent pages only feed the hub: their values reach the
// current settings, and nothing the hub announces changes them.
TEST_F(ShapePagesTest, RotateAndTangentPagesOnlyFeedTheHub) {
  widget<QSpinBox>(PAGE_ROTATE, "rotnAngle")->setValue(45);
  widget<QSpinBox>(PAGE_ROTATE, "numCopies")->setValue(3);
  widget<QDoubleSpinBox>(PAGE_TANGNORM, "tangnormLength")->setValue(2.5);
  EXPECT_EQ(cur_rotnangle, 45);
  EXPECT_EQ(cur_numcopies, 3);
  EXPECT_FLOAT_EQ(cur_tangnormlen, 2.5f);
  widget<QSpinBox>(PAGE_ROTATE, "rotnAngle")->setValue(0);
  EXPECT_EQ(cur_rotnangle, 0) << "a step of 0 is passed on";
  ASSERT_NO_FATAL_FAILURE(select(ARC));
  hub()->updateToolbars();
  EXPECT_EQ(widget<QSpinBox>(PAGE_ROTATE, "rotnAngle")->value(), 0);
  EXPECT_EQ(widget<QSpinBox>(PAGE_ROTATE, "numCopies")->value(), 3);
  EXPECT_DOUBLE_EQ(widget<QDoubleSpinBox>(PAGE_TANGNORM, "tangnormLength")->value(), 2.5);
  EXPECT_EQ(steps(), 0);
}

// Escape on a shape page deselects everything and the shown page stays; the
// rotate and tangent pages give Escape no meaning.
TEST_F(ShapePagesTest, EscapeDeselectsOnShapePagesOnly) {
  const struct {
    int page;
    bool deselects;
  } cases[] = {{PAGE_ARC, true},           {PAGE_ELLIPSE, true}, {PAGE_OPEN_SPLINE, true},
               {PAGE_CLOSED_SPLINE, true}, {PAGE_REGPOLY, true}, {PAGE_ROTATE, false},
               {PAGE_TANGNORM, false}};
  for (const auto &c : cases) {
    ASSERT_NO_FATAL_FAILURE(select(ARC));
    const int shown = window->currentAttrPage();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(page(c.page), &escape);
    EXPECT_EQ(ctx->curObject == nullptr, c.deselects) << "page " << c.page;
    EXPECT_EQ(ctx->drawing.objects.at(ARC)->tagged, !c.deselects) << "page " << c.page;
    EXPECT_EQ(window->currentAttrPage(), shown);
  }
  EXPECT_EQ(steps(), 0);
}

// The value buttons open the dialog of their kind, parented to the main
// window, only with a current object; "Size..." needs only a document.
TEST_F(ShapePagesTest, ButtonsOpenTheirDialogsWhenTheyCan) {
  const struct {
    int page;
    const char *button;
    const char *dialog;
    bool needsObject;
  } cases[] = {
      {PAGE_ARC, "openPointsDlg", "ArcValuesDlg Arc points", true},
      {PAGE_ELLIPSE, "openPointsDlg", "EllipseValuesDlg Ellipse values", true},
      {PAGE_OPEN_SPLINE, "openPointsDlg", "SplinePointsDlg Path points", true},
      {PAGE_CLOSED_SPLINE, "openPointsDlg", "SplinePointsDlg Path points", true},
      {PAGE_ARC, "openArrowAttrs", "ArrowAttrsDlg", false},
      {PAGE_OPEN_SPLINE, "openArrowAttrs", "ArrowAttrsDlg", false},
  };
  for (const auto &c : cases) {
    auto *button = widget<QPushButton>(c.page, c.button);
    ASSERT_NE(button, nullptr);
    window->deselectAll();
    ASSERT_EQ(ctx->curObject, nullptr);
    const QString opened = dialogOpenedBy(button);
    if (c.needsObject) {
      EXPECT_EQ(opened, QString()) << c.button << " on page " << c.page << " without an object";
    } else {
      EXPECT_TRUE(opened.startsWith(QLatin1String(c.dialog))) << opened.toStdString();
    }
    // The dialog takes the current object itself, whatever its kind.
    ASSERT_NO_FATAL_FAILURE(select(ELLIPSE));
    EXPECT_TRUE(dialogOpenedBy(button).startsWith(QLatin1String(c.dialog)))
        << c.button << " on page " << c.page;
  }
  // Without a document nothing opens at all.
  window->documentArea->closeAllSubWindows();
  QApplication::processEvents();
  ASSERT_EQ(window->activeMdiChild(), nullptr);
  for (const auto &c : cases)
    EXPECT_EQ(dialogOpenedBy(widget<QPushButton>(c.page, c.button)), QString())
        << c.button << " on page " << c.page << " without a document";
}

// The length's label names the active document's unit: set by the grid and
// metrics dialog, and again whenever another document becomes active. The
// number stays as it is.
TEST_F(ShapePagesTest, TangentLengthNamesTheActiveDocumentsUnit) {
  auto *label = widget<QLabel>(PAGE_TANGNORM, "lbLength");
  auto *length = widget<QDoubleSpinBox>(PAGE_TANGNORM, "tangnormLength");
  EXPECT_EQ(label->text(), QStringLiteral("Length (cm)"));
  length->setValue(1.5);
  emit window->metricsDlg->unitChanged(1);
  EXPECT_EQ(label->text(), QStringLiteral("Length (in)"));
  EXPECT_DOUBLE_EQ(length->value(), 1.5);
  emit window->metricsDlg->unitChanged(0);
  EXPECT_EQ(label->text(), QStringLiteral("Length (cm)"));

  QMdiSubWindow *metric = window->documentArea->activeSubWindow();
  const QString imperialPath = testsupport::tempPath(QStringLiteral("inches.fig"));
  ASSERT_TRUE(testsupport::writeFile(imperialPath, IMPERIAL));
  window->openFile(imperialPath.toUtf8().constData());
  ASSERT_NE(active(), child);
  ASSERT_FALSE(active()->figContext->metric);
  EXPECT_EQ(label->text(), QStringLiteral("Length (in)"));
  window->documentArea->setActiveSubWindow(metric);
  ASSERT_EQ(active(), child);
  EXPECT_EQ(label->text(), QStringLiteral("Length (cm)"));
  EXPECT_DOUBLE_EQ(length->value(), 1.5);
  EXPECT_FLOAT_EQ(cur_tangnormlen, 1.5f);
}

// What the rotate and tangent pages set is what their commands use: a right
// click with a rotate command at step 45 and 3 copies keeps the clicked
// spline and adds copies turned by 45, 90 and 135 degrees; the tangent
// command adds a line 1.50 cm long in this metric document.
TEST_F(ShapePagesTest, CommandsUseThePageValues) {
  FigObject *spline = ctx->drawing.objects.at(OPEN_SPLINE);
  const QList<QPoint> original = pathPoints((spline));
  window->toolPalette->buttonFor(cmd::Rotate270)->click();
  ASSERT_EQ(window->currentAttrPage(), PAGE_ROTATE);
  widget<QSpinBox>(PAGE_ROTATE, "rotnAngle")->setValue(45);
  widget<QSpinBox>(PAGE_ROTATE, "numCopies")->setValue(3);
  click(ON_OBJECT[OPEN_SPLINE], Qt::RightButton);
  ASSERT_EQ(ctx->drawing.objects.size(), OBJECT_COUNT + 3);
  EXPECT_EQ(pathPoints((spline)), original);
  // The first leg runs along +x; in each copy it is turned by one more step.
  QList<int> turns;
  for (int i = OBJECT_COUNT; i < OBJECT_COUNT + 3; ++i) {
    const QList<QPoint> p = pathPoints((ctx->drawing.objects.at(i)));
    ASSERT_EQ(p.size(), original.size());
    const QPoint leg = p.at(1) - p.at(0);
    turns << qRound(std::abs(std::atan2(double(leg.y()), double(leg.x()))) * 180.0 / M_PI);
  }
  EXPECT_EQ(turns, QList<int>({45, 90, 135}));

  const qsizetype before = ctx->drawing.objects.size();
  window->toolPalette->buttonFor(cmd::Tangent)->click();
  ASSERT_EQ(window->currentAttrPage(), PAGE_TANGNORM);
  widget<QDoubleSpinBox>(PAGE_TANGNORM, "tangnormLength")->setValue(1.5);
  click(ON_OBJECT[OPEN_SPLINE]);
  ASSERT_EQ(ctx->drawing.objects.size(), before + 1);
  const QList<QPoint> tangent = pathPoints((ctx->drawing.objects.last()));
  ASSERT_EQ(tangent.size(), 3);
  const QPoint span = tangent.last() - tangent.first();
  EXPECT_NEAR(std::hypot(double(span.x()), double(span.y())), 1.5 * 472.440944, 2.0);
  EXPECT_EQ(span.y(), 0) << "along the spline's horizontal first leg";
}

} // namespace TRAZEL_UNITY_ID
