// The polyline, polygon, box, picture, compound and empty attribute pages on
// the real main window: what their forms build, how they follow the hub,
// Escape, the value buttons, the picture button, the comment indicators and
// the pen colour preview; objects made current by the select tool on a
// figure opened from disk.

#include "FigureWindowFixture.h"

#include "app/ShapesToolbar.h"
#include "attributes/AttrsToolbarHandler.h"
#include "model/FigObjects.h"
#include "model/editorState.h"
#include "preferences/FigColorDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

// One polyline, polygon, box, picture and compound, each at its own place.
// The polyline's comment and the picture's name are ISO 8859-1, as older
// files have them.
const QByteArray FIGURE = "#FIG 3.2\n"
                          "Landscape\n"
                          "Center\n"
                          "Inches\n"
                          "Letter\n"
                          "100.00\n"
                          "Single\n"
                          "-2\n"
                          "1200 2\n"
                          "# Gr\xfc\xdf"
                          "e\n"
                          "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                          "\t 300 300 1500 300\n"
                          "2 3 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 4\n"
                          "\t 300 900 1500 900 900 1500 300 900\n"
                          "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 2100 300 3000 300 3000 900 2100 900 2100 300\n"
                          "2 5 0 1 0 -1 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t0 Bild_\xE4.png\n"
                          "\t 2100 1500 3000 1500 3000 2100 2100 2100 2100 1500\n"
                          "6 300 2400 1500 3000\n"
                          "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 300 2400 1500 2400 1500 3000 300 3000 300 2400\n"
                          "-6\n";

// Where a click of the select tool makes each object current.
const QPoint ON_POLYLINE(900, 300);
const QPoint ON_POLYGON(900, 900);
const QPoint ON_BOX(2550, 300);
const QPoint ON_PICTURE(2550, 1500);
const QPoint ON_COMPOUND(900, 2400);

QImage iconImage(const QAbstractButton *button) {
  return button->icon().pixmap(button->iconSize()).toImage();
}

class LinePagesTest : public FigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(testsupport::tempPath(QStringLiteral("Bild_\u00e4.png")), "PNG"));
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("line-pages.fig"), FIGURE));
    ASSERT_EQ(ctx->drawing.objects.size(), 5);
  }

  QWidget *page(int index) const { return window->attrPages[index]; }
  template <class W> W *widget(int index, const char *name) const {
    return page(index)->findChild<W *>(QString::fromLatin1(name));
  }

  // Makes the object under `at` current with the select tool.
  void select(QPoint at) { click(at); }

  // Runs `action`, which may open a modal dialog; the dialog is closed at
  // once. Returns the dialog's title and parent, or nothing when none opened.
  struct Opened {
    bool opened = false;
    QString title;
    QWidget *parent = nullptr;
  };
  Opened modalFrom(const std::function<void()> &action) {
    Opened seen;
    QTimer::singleShot(0, [&seen] {
      if (QWidget *modal = QApplication::activeModalWidget()) {
        seen.opened = true;
        seen.title = modal->windowTitle();
        seen.parent = modal->parentWidget();
        if (auto *dialog = qobject_cast<QDialog *>(modal))
          dialog->reject();
      }
    });
    action();
    // Lets the timer run when nothing was opened, so it finds no dialog now
    // rather than one of a later step.
    QApplication::processEvents();
    return seen;
  }
};

} // namespace

// What each page's form builds: names, texts, tool tips, ranges and items.
TEST_F(MainWindowTest, LinePagesAreBuiltFromTheirForms) {
  struct Row {
    int page;
    const char *name;
    const char *text; // label, button or group text; null: not checked
    const char *tip;  // null: no tool tip
  };
  const Row common[] = {
      {PAGE_POLYLINE, "lbDepth", "Depth", nullptr},
      {PAGE_POLYLINE, "depth", nullptr, "Set value for ordering layers"},
      {PAGE_POLYLINE, "lbWidht", "Line width", nullptr},
      {PAGE_POLYLINE, "lineWidth", nullptr, "Line width"},
      {PAGE_POLYLINE, "lbLineStyle", "Line style", nullptr},
      {PAGE_POLYLINE, "lineStyle", nullptr, "Line style"},
      {PAGE_POLYLINE, "lbStyleVal", nullptr, nullptr},
      {PAGE_POLYLINE, "styleVal", nullptr, "dash length / dot gap"},
      {PAGE_POLYLINE, "lbCapStyle", "Cap style", nullptr},
      {PAGE_POLYLINE, "capStyle", nullptr, "Cap style"},
      {PAGE_POLYLINE, "lbJoinStyle", "Join style", nullptr},
      {PAGE_POLYLINE, "joinStyle", nullptr, "Join style"},
      {PAGE_POLYLINE, "groupBox", "Arrows", nullptr},
      {PAGE_POLYLINE, "backArrow", nullptr, "Backward arrow type"},
      {PAGE_POLYLINE, "forwArrow", nullptr, "Forward arrow type"},
      {PAGE_POLYLINE, "openArrowAttrs", "Size...", "Arrow dimensions"},
      {PAGE_POLYLINE, "openPointsDlg", "Points...", "Edit point coordinates"},
      {PAGE_POLYLINE, "groupBox_2", "Colors", nullptr},
      {PAGE_POLYLINE, "selectPenColor", "", "Current pen. Click to open color window"},
      {PAGE_POLYLINE, "openCommentDlg", "", "Edit comment"},
  };
  // The polygon and box pages repeat the line widgets of the polyline page.
  const char *const lineWidgets[] = {"lbDepth",        "depth",         "lbWidht",     "lineWidth",
                                     "lbLineStyle",    "lineStyle",     "lbStyleVal",  "styleVal",
                                     "lbCapStyle",     "capStyle",      "lbJoinStyle", "joinStyle",
                                     "selectPenColor", "openCommentDlg"};
  std::vector<Row> rows(std::begin(common), std::end(common));
  for (int p : {PAGE_POLYGON, PAGE_BOX})
    for (const Row &r : common)
      for (const char *name : lineWidgets)
        if (qstrcmp(r.name, name) == 0)
          rows.push_back({p, r.name, r.text, r.tip});
  const Row own[] = {
      {PAGE_POLYGON, "groupBox_2", "Colors", nullptr},
      {PAGE_POLYGON, "openPointsDlg", "Points...", "Edit point coordinates"},
      {PAGE_BOX, "groupBox", "Colors", nullptr},
      {PAGE_BOX, "lbBoxType", "Box type", nullptr},
      {PAGE_BOX, "boxType", nullptr, "Box type"},
      {PAGE_BOX, "lbBoxCornerRadius", "Corner radius", nullptr},
      {PAGE_BOX, "boxCornerRadius", nullptr, "Box corner radius"},
      {PAGE_BOX, "openPointsDlg", "Points...", "Edit coordinates and dimensions"},
      {PAGE_PICTURE, "editPicture", "Edit...", nullptr},
      {PAGE_PICTURE, "lbDepth", "Depth", nullptr},
      {PAGE_PICTURE, "depth", nullptr, "Set value for ordering layers"},
      {PAGE_PICTURE, "openPointsDlg", "Points...", "Edit coordinates and dimensions"},
      {PAGE_PICTURE, "openCommentDlg", "", "Edit comment"},
      {PAGE_COMPOUND, "openCommentDlg", "", "Edit comment"},
  };
  rows.insert(rows.end(), std::begin(own), std::end(own));

  for (const Row &r : rows) {
    SCOPED_TRACE(QStringLiteral("page %1, %2").arg(r.page).arg(r.name).toStdString());
    QWidget *w = window->attrPages[r.page]->findChild<QWidget *>(QString::fromLatin1(r.name));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->toolTip(), r.tip ? QString::fromLatin1(r.tip) : QString());
    if (!r.text)
      continue;
    if (auto *label = qobject_cast<QLabel *>(w))
      EXPECT_EQ(label->text(), r.text);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
      EXPECT_EQ(button->text(), r.text);
    else if (auto *group = qobject_cast<QGroupBox *>(w))
      EXPECT_EQ(group->title(), r.text);
    else
      ADD_FAILURE() << "no text to check";
  }

  // Ranges: depth stops at the deepest FIG depth; widths and radii take
  // every value a file can hold, so a loaded value shows as it is.
  const struct {
    int page;
    const char *name;
    int min, max;
  } spins[] = {{PAGE_POLYLINE, "depth", 0, 999},
               {PAGE_POLYLINE, "lineWidth", 0, 100000},
               {PAGE_POLYGON, "depth", 0, 999},
               {PAGE_POLYGON, "lineWidth", 0, 100000},
               {PAGE_BOX, "depth", 0, 999},
               {PAGE_BOX, "lineWidth", 0, 100000},
               {PAGE_BOX, "boxCornerRadius", 0, 100000},
               {PAGE_PICTURE, "depth", 0, 999}};
  for (const auto &s : spins) {
    auto *box = window->attrPages[s.page]->findChild<QSpinBox *>(QString::fromLatin1(s.name));
    ASSERT_NE(box, nullptr) << s.page << s.name;
    EXPECT_EQ(box->minimum(), s.min) << s.page << s.name;
    EXPECT_EQ(box->maximum(), s.max) << s.page << s.name;
  }
  for (int p : {PAGE_POLYLINE, PAGE_POLYGON, PAGE_BOX}) {
    auto *styleVal = window->attrPages[p]->findChild<QDoubleSpinBox *>("styleVal");
    ASSERT_NE(styleVal, nullptr);
    EXPECT_EQ(styleVal->minimum(), 0.0);
    EXPECT_EQ(styleVal->maximum(), 99.99);
    EXPECT_EQ(styleVal->decimals(), 2);
    EXPECT_EQ(styleVal->singleStep(), 1.0);
  }

  // Items: plain texts, the six line styles and the arrow choosers with
  // their blank first row.
  const auto texts = [](QComboBox *combo) {
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
      list << combo->itemText(i);
    return list;
  };
  for (int p : {PAGE_POLYLINE, PAGE_POLYGON, PAGE_BOX}) {
    SCOPED_TRACE(p);
    auto *page = window->attrPages[p];
    EXPECT_EQ(texts(page->findChild<QComboBox *>("capStyle")),
              QStringList({"Butt", "Round", "Projecting"}));
    EXPECT_EQ(texts(page->findChild<QComboBox *>("joinStyle")),
              QStringList({"Miter", "Round", "Bevel"}));
    auto *lineStyle = page->findChild<QComboBox *>("lineStyle");
    EXPECT_EQ(lineStyle->count(), 6);
    EXPECT_EQ(lineStyle->iconSize(), QSize(40, 8));
  }
  EXPECT_EQ(texts(window->attrPages[PAGE_BOX]->findChild<QComboBox *>("boxType")),
            QStringList({"Normal", "Round"}));
  for (const char *name : {"backArrow", "forwArrow"}) {
    auto *combo = window->attrPages[PAGE_POLYLINE]->findChild<QComboBox *>(name);
    EXPECT_EQ(combo->count(), 30) << name;
    EXPECT_EQ(texts(combo), QStringList(30, QString())) << name;
    EXPECT_EQ(combo->iconSize(), QSize(28, 16)) << name;
  }

  // What a page does not have.
  const struct {
    int page;
    const char *name;
  } absent[] = {{PAGE_POLYGON, "backArrow"},      {PAGE_POLYGON, "forwArrow"},
                {PAGE_POLYGON, "openArrowAttrs"}, {PAGE_BOX, "backArrow"},
                {PAGE_BOX, "openArrowAttrs"},     {PAGE_PICTURE, "lineWidth"},
                {PAGE_PICTURE, "selectPenColor"}, {PAGE_COMPOUND, "depth"}};
  for (const auto &a : absent)
    EXPECT_EQ(window->attrPages[a.page]->findChild<QWidget *>(a.name), nullptr) << a.page << a.name;
  EXPECT_EQ(window->attrPages[PAGE_COMPOUND]->findChildren<QAbstractButton *>().size(), 1);
  EXPECT_EQ(window->attrPages[PAGE_COMPOUND]->toolTip(), "Edit comment");

  // The pages themselves, the two empty ones included.
  const struct {
    int page;
    const char *name;
  } forms[] = {{PAGE_EMPTY_START, "EmptyAttrsForm"}, {PAGE_EMPTY, "EmptyAttrsForm"},
               {PAGE_POLYLINE, "PolylineAttrsForm"}, {PAGE_POLYGON, "PolygonAttrsForm"},
               {PAGE_BOX, "BoxAttrsForm"},           {PAGE_PICTURE, "PicAttrsForm"},
               {PAGE_COMPOUND, "CompoundAttrsForm"}};
  for (const auto &f : forms) {
    QWidget *page = window->attrPages[f.page];
    EXPECT_EQ(page->objectName(), f.name);
    EXPECT_EQ(page->windowTitle(), "Form") << f.name;
    EXPECT_EQ(page->minimumWidth(), 38) << f.name;
    EXPECT_EQ(page->maximumWidth(), 78) << f.name;
    EXPECT_EQ(page->locale(), QLocale(QLocale::English, QLocale::UnitedStates)) << f.name;
  }
  EXPECT_NE(window->attrPages[PAGE_EMPTY_START], window->attrPages[PAGE_EMPTY]);
  EXPECT_TRUE(window->attrPages[PAGE_EMPTY]->findChildren<QWidget *>().isEmpty());
}

// The style-value label follows the hub's line style on every page, whichever
// page the style is chosen on, and the styles after dotted keep the text it
// had.
TEST_F(MainWindowTest, StyleValueLabelFollowsTheLineStyle) {
  const struct {
    int style;
    const char *label;
  } steps[] = {{1, "dash len."}, {3, "dash len."}, {2, "dot gap"}, {4, "dot gap"},
               {5, "dot gap"},   {0, ""},          {3, ""},        {1, "dash len."}};
  const int pages[] = {PAGE_POLYLINE, PAGE_POLYGON, PAGE_BOX};
  int from = 0;
  for (const auto &s : steps) {
    auto *combo = window->attrPages[pages[from++ % 3]]->findChild<QComboBox *>("lineStyle");
    combo->setCurrentIndex(s.style);
    EXPECT_EQ(cur_linestyle, s.style);
    for (int p : pages) {
      EXPECT_EQ(window->attrPages[p]->findChild<QLabel *>("lbStyleVal")->text(), s.label)
          << "style " << s.style << " page " << p;
      EXPECT_EQ(window->attrPages[p]->findChild<QComboBox *>("lineStyle")->currentIndex(), s.style);
    }
  }
}

// The pages follow every hub signal of the widgets they have, shown or not.
TEST_F(MainWindowTest, LinePagesFollowTheHub) {
  AttrsToolbarHandler *hub = window->attrsHandler;
  emit hub->depthChanged(60);
  emit hub->lineWidthChanged(150);
  emit hub->styleValChanged(2.5);
  emit hub->capStyleChanged(2);
  emit hub->joinStyleChanged(1);
  emit hub->backArrowChanged(5);
  emit hub->forwArrowChanged(29);
  emit hub->boxTypeChanged(1);
  emit hub->boxCornerRadiusChanged(250);
  for (int p : {PAGE_POLYLINE, PAGE_POLYGON, PAGE_BOX, PAGE_PICTURE}) {
    SCOPED_TRACE(p);
    QWidget *page = window->attrPages[p];
    EXPECT_EQ(page->findChild<QSpinBox *>("depth")->value(), 60);
    if (p == PAGE_PICTURE)
      continue;
    EXPECT_EQ(page->findChild<QSpinBox *>("lineWidth")->value(), 150);
    EXPECT_EQ(page->findChild<QDoubleSpinBox *>("styleVal")->value(), 2.5);
    EXPECT_EQ(page->findChild<QComboBox *>("capStyle")->currentIndex(), 2);
    EXPECT_EQ(page->findChild<QComboBox *>("joinStyle")->currentIndex(), 1);
  }
  QWidget *polyline = window->attrPages[PAGE_POLYLINE];
  EXPECT_EQ(polyline->findChild<QComboBox *>("backArrow")->currentIndex(), 5);
  EXPECT_EQ(polyline->findChild<QComboBox *>("forwArrow")->currentIndex(), 29);
  QWidget *box = window->attrPages[PAGE_BOX];
  EXPECT_EQ(box->findChild<QComboBox *>("boxType")->currentIndex(), 1);
  EXPECT_EQ(box->findChild<QSpinBox *>("boxCornerRadius")->value(), 250);
}

// Escape on a page with a comment button deselects everything in the active
// document and the page stays; the empty page has no key handling.
TEST_F(LinePagesTest, EscapeOnAPageDeselectsAndThePageStays) {
  const struct {
    QPoint at;
    int page;
  } cases[] = {{ON_POLYLINE, PAGE_POLYLINE},
               {ON_POLYGON, PAGE_POLYGON},
               {ON_BOX, PAGE_BOX},
               {ON_PICTURE, PAGE_PICTURE},
               {ON_COMPOUND, PAGE_COMPOUND}};
  QList<bool> comments;
  QObject::connect(window.get(), &QTMainFrm::commentChanged,
                   [&comments](bool c) { comments << c; });
  const QByteArray before = saved(QStringLiteral("escape-before.fig"));
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page);
    select(c.at);
    ASSERT_NE(ctx->curObject, nullptr);
    ASSERT_TRUE(ctx->curObject->tagged);
    ASSERT_EQ(window->currentAttrPage(), c.page);
    comments.clear();
    QTest::keyClick(page(c.page), Qt::Key_Escape);
    EXPECT_EQ(ctx->curObject, nullptr);
    for (FigObject *obj : ctx->drawing.objects)
      EXPECT_FALSE(obj->tagged);
    EXPECT_EQ(window->currentAttrPage(), c.page);
    EXPECT_EQ(comments, QList<bool>({false}));
  }
  EXPECT_EQ(steps(), 0);
  EXPECT_EQ(saved(QStringLiteral("escape-after.fig")), before);

  select(ON_BOX);
  window->showContextDialog(cmd::SelectObjects);
  ASSERT_EQ(window->currentAttrPage(), PAGE_EMPTY);
  QTest::keyClick(page(PAGE_EMPTY), Qt::Key_Escape);
  EXPECT_NE(ctx->curObject, nullptr);
}

// Other keys pass the page by, and Escape without a document does nothing.
TEST_F(LinePagesTest, OtherKeysAndNoDocumentLeaveTheSelection) {
  select(ON_POLYLINE);
  ASSERT_NE(ctx->curObject, nullptr);
  QTest::keyClick(page(PAGE_POLYLINE), Qt::Key_A);
  EXPECT_NE(ctx->curObject, nullptr);

  window->documentArea->closeAllSubWindows();
  QApplication::processEvents();
  ASSERT_EQ(window->activeMdiChild(), nullptr);
  QTest::keyClick(page(PAGE_POLYLINE), Qt::Key_Escape);
  EXPECT_EQ(window->currentAttrPage(), PAGE_POLYLINE);
}

// The value button needs a current object and opens its page's dialog over
// the main window; "Size..." needs only a document.
TEST_F(LinePagesTest, ValueButtonsOpenTheirDialogs) {
  const struct {
    int page;
    QPoint at;
    const char *title;
  } cases[] = {{PAGE_POLYLINE, ON_POLYLINE, "Path points"},
               {PAGE_POLYGON, ON_POLYGON, "Path points"},
               {PAGE_BOX, ON_BOX, "Box points"},
               {PAGE_PICTURE, ON_PICTURE, "Box points"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page);
    auto *button = widget<QPushButton>(c.page, "openPointsDlg");
    window->deselectAll();
    EXPECT_FALSE(modalFrom([&] { button->click(); }).opened);

    select(c.at);
    ASSERT_NE(ctx->curObject, nullptr);
    const Opened dialog = modalFrom([&] { button->click(); });
    EXPECT_TRUE(dialog.opened);
    EXPECT_EQ(dialog.title, c.title);
    EXPECT_EQ(dialog.parent, window.get());
  }
  // The page does not check the kind: the box dialog opens for a polyline.
  select(ON_POLYLINE);
  EXPECT_EQ(modalFrom([&] { widget<QPushButton>(PAGE_BOX, "openPointsDlg")->click(); }).title,
            "Box points");

  auto *size = widget<QPushButton>(PAGE_POLYLINE, "openArrowAttrs");
  window->deselectAll();
  const Opened arrows = modalFrom([&] { size->click(); });
  EXPECT_TRUE(arrows.opened);
  EXPECT_EQ(arrows.parent, window.get());

  window->documentArea->closeAllSubWindows();
  QApplication::processEvents();
  EXPECT_FALSE(modalFrom([&] { size->click(); }).opened);
  EXPECT_FALSE(
      modalFrom([&] { widget<QPushButton>(PAGE_POLYLINE, "openPointsDlg")->click(); }).opened);
}

// "Edit..." opens the picture dialog over the document window, only for a
// current picture.
TEST_F(LinePagesTest, EditOpensThePictureDialogOnlyForAPicture) {
  auto *edit = widget<QPushButton>(PAGE_PICTURE, "editPicture");
  EXPECT_FALSE(modalFrom([&] { edit->click(); }).opened);
  for (QPoint other : {ON_POLYGON, ON_BOX, ON_COMPOUND}) {
    select(other);
    ASSERT_NE(ctx->curObject, nullptr);
    EXPECT_FALSE(modalFrom([&] { edit->click(); }).opened);
  }
  select(ON_PICTURE);
  ASSERT_EQ(ctx->curObject->subType, T_PICTURE);
  const Opened dialog = modalFrom([&] { edit->click(); });
  EXPECT_TRUE(dialog.opened);
  EXPECT_EQ(dialog.title, "Edit picture attributes");
  EXPECT_EQ(dialog.parent, window->documentWidget(ctx));
  EXPECT_NE(dialog.parent, window.get());
  EXPECT_EQ(steps(), 0);
}

// The colour dialog's preview reaches the pen button of every page that has
// one.
TEST_F(MainWindowTest, PenColourPreviewReachesEveryPage) {
  QPixmap preview(34, 34);
  preview.fill(QColor(200, 0, 0));
  emit window->colorDlg->colorChanged(preview);
  int buttons = 0;
  for (QWidget *page : window->attrPages) {
    auto *pen = page->findChild<QPushButton *>("selectPenColor");
    if (!pen)
      continue;
    ++buttons;
    const QImage shown = iconImage(pen);
    ASSERT_FALSE(shown.isNull()) << page->objectName().toStdString();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(200, 0, 0))
        << page->objectName().toStdString();
  }
  EXPECT_GE(buttons, 3);
}

// "Round" on a current box makes it a rounded box with the current radius as
// one undoable step; with nothing current the box type and the radius only
// become the current attributes.
TEST_F(LinePagesTest, RoundOnABoxIsOneStep) {
  auto *type = widget<QComboBox>(PAGE_BOX, "boxType");
  auto *radius = widget<QSpinBox>(PAGE_BOX, "boxCornerRadius");
  select(ON_BOX);
  ASSERT_EQ(window->currentAttrPage(), PAGE_BOX);
  const QByteArray before = saved(QStringLiteral("round-before.fig"));
  ASSERT_EQ(type->currentIndex(), 0);

  type->setCurrentIndex(1);
  EXPECT_EQ(steps(), 1);
  EXPECT_EQ(ctx->curObject->subType, T_ARCBOX);
  EXPECT_EQ(cur_boxtype, T_ARCBOX);
  const QByteArray round = saved(QStringLiteral("round-after.fig"));
  EXPECT_TRUE(round.contains("2 4 0 1 0 7 50 -1 -1 0.000 0 0 7 0 0 5\n"
                             "\t 2100 300 3000 300 3000 900 2100 900 2100 300\n"))
      << round.constData();
  // The converter reads the rounded box: a radius of -1 there makes it
  // refuse the whole file.
  QProcess fig2dev;
  fig2dev.start(QStringLiteral("fig2dev"),
                {QStringLiteral("-L"), QStringLiteral("svg"),
                 testsupport::tempPath(QStringLiteral("round-after.fig")),
                 testsupport::tempPath(QStringLiteral("round-after.svg"))});
  fig2dev.closeWriteChannel();
  ASSERT_TRUE(fig2dev.waitForFinished(30000));
  EXPECT_EQ(fig2dev.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(fig2dev.exitCode(), 0) << fig2dev.readAllStandardError().constData();

  window->ui.actionUndo->trigger();
  EXPECT_EQ(saved(QStringLiteral("round-undone.fig")), before);

  window->deselectAll();
  ctx->modified = false;
  const QByteArray unchanged = saved(QStringLiteral("round-none.fig"));
  type->setCurrentIndex(0);
  EXPECT_EQ(cur_boxtype, T_BOX);
  radius->setValue(20);
  EXPECT_EQ(cur_boxradius, 20);
  type->setCurrentIndex(1);
  EXPECT_EQ(cur_boxtype, T_ARCBOX);
  EXPECT_EQ(cur_boxradius, 20);
  EXPECT_FALSE(ctx->modified);
  EXPECT_EQ(saved(QStringLiteral("round-none-after.fig")), unchanged);
}

// Widths and corner radii that a file holds show as they are when their
// object becomes current, and selecting changes nothing.
TEST_F(FigureWindowTest, StoredWidthAndRadiusShowAsTheyAre) {
  ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("wide.fig"),
                                     "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\n"
                                     "Single\n-2\n1200 2\n"
                                     "2 1 0 150 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                                     "\t 1500 1500 2700 1500\n"
                                     "2 4 0 1 0 7 50 -1 -1 0.000 0 0 250 0 0 5\n"
                                     "\t 3300 1500 4200 1500 4200 2100 3300 2100 3300 1500\n"));
  const QByteArray before = saved(QStringLiteral("wide-before.fig"));
  const struct {
    QPoint at;
    int page;
    const char *name;
    int value;
  } cases[] = {{{2100, 1500}, PAGE_POLYLINE, "lineWidth", 150},
               {{3750, 1500}, PAGE_BOX, "boxCornerRadius", 250}};
  for (const auto &c : cases) {
    click(c.at);
    ASSERT_NE(ctx->curObject, nullptr);
    EXPECT_EQ(window->currentAttrPage(), c.page);
    EXPECT_EQ(window->attrPages[c.page]->findChild<QSpinBox *>(c.name)->value(), c.value);
  }
  for (int p : {PAGE_POLYLINE, PAGE_POLYGON, PAGE_BOX})
    EXPECT_EQ(window->attrPages[p]->findChild<QSpinBox *>("lineWidth")->value(), 1) << p;
  EXPECT_EQ(steps(), 0);
  EXPECT_FALSE(ctx->modified);
  EXPECT_EQ(saved(QStringLiteral("wide-after.fig")), before);
}

// The comment button of every page shows whether the current object has a
// comment: after selecting, after the comment dialog's OK, after Escape and
// after a change of tool.
TEST_F(LinePagesTest, CommentIconsFollowTheComment) {
  const QImage filled = QIcon(QStringLiteral(":/diverse/images/diverse/comment_filled.png"))
                            .pixmap(QSize(16, 16))
                            .toImage();
  const QImage empty =
      QIcon(QStringLiteral(":/diverse/images/diverse/comment.png")).pixmap(QSize(16, 16)).toImage();
  ASSERT_FALSE(filled.isNull());
  ASSERT_FALSE(empty.isNull());
  ASSERT_NE(filled, empty);
  QList<QAbstractButton *> buttons;
  for (QWidget *p : window->attrPages)
    if (auto *button = p->findChild<QAbstractButton *>("openCommentDlg"))
      buttons << button;
  ASSERT_GE(buttons.size(), 5);
  const auto shows = [&](const QImage &expected) {
    for (QAbstractButton *button : buttons)
      if (button->icon().pixmap(QSize(16, 16)).toImage() != expected)
        return false;
    return true;
  };

  select(ON_POLYLINE);
  ASSERT_EQ(ctx->curObject->comment, QStringLiteral("Gr\u00fc\u00dfe"));
  EXPECT_TRUE(shows(filled));
  QTest::keyClick(page(PAGE_POLYLINE), Qt::Key_Escape);
  EXPECT_TRUE(shows(empty));
  emit window->objectCommentDlg.commentChanged(true);
  EXPECT_TRUE(shows(filled));
  select(ON_COMPOUND);
  EXPECT_TRUE(shows(empty));
  select(ON_POLYLINE);
  ASSERT_TRUE(shows(filled));
  window->toolPalette->buttonFor(cmd::Box)->click();
  EXPECT_TRUE(shows(empty));
}

} // namespace TRAZEL_UNITY_ID
