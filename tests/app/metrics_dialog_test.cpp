// The "Grid and Metrics" dialog in the real main window: page sizes and the
// modified mark of the saved page settings, the zoom shown, typed, entered as
// a resolution and fitted to the drawing, the zoom held positive, the
// preferences that need no document, and the grids: adding, renaming,
// deleting, the grid menu that follows, the closing check of the step sizes,
// snapping through the document window, and custom grids after a restart.

#include "Builders.h"
#include "ChildFrameFixture.h"
#include "MainWindowFixture.h"
#include "ModalDialogs.h"
#include "ScriptedDialogs.h"

#include "app/ShapesToolbar.h"
#include "model/FigContext.h"
#include "model/gfx_math.h"
#include "model/gridRound.h"
#include "model/listBounds.h"
#include "model/settings.h"
#include "modes/mode.h"
#include "modes/zoomLimits.h"
#include "preferences/CustomGridDlg.h"
#include "preferences/MetricsDlg.h"
#include "preferences/colorQuestion.h"
#include "render/grid.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

namespace TRAZEL_UNITY_ID {

namespace {

QColor answerRed(const QColor &) {
  return QColor(200, 10, 10);
}

} // namespace

class MetricsDialogTest : public MainWindowTest {
protected:
  void SetUp() override {
    savedGrid = gridPreferences;
    deleteGridDefinitions();
    createDefaultGridDefinitions();
    MainWindowTest::SetUp();
    dlg = window->metricsDlg;
    window->onOpenMetricsDlg();
    ctx = active()->figContext;
    ctx->resetModifiedflag();
  }
  void TearDown() override {
    colorQuestion = nullptr;
    MainWindowTest::TearDown();
    deleteGridDefinitions();
    gridPreferences = savedGrid;
  }

  // Adds a custom grid through the prompt; false when none ran.
  bool addGrid(const QString &name) {
    return driveModal<CustomGridDlg>([this] { dlg->ui.openCustomGridDlg->click(); },
                                     [&name](CustomGridDlg *prompt) {
                                       prompt->ui.lineEdit->setText(name);
                                       return QDialogButtonBox::Ok;
                                     });
  }
  void close() { dlg->ui.buttonBox->button(QDialogButtonBox::Close)->click(); }
  void typeZoom(const QString &text) {
    QLineEdit *edit = window->zoomCombo->lineEdit();
    edit->setText(text);
    emit edit->editingFinished();
  }

  MetricsDlg *dlg = nullptr;  // borrows: the main window's
  CFigContext *ctx = nullptr; // borrows: the active document
  GridPreferences savedGrid;
};

TEST_F(MetricsDialogTest, PageSizesFollowPaperOrientationAndUnitWhichMarkTheDocument) {
  struct Case {
    const char *paper;
    int orientation;
    int unit;
    const char *x;
    const char *y;
  };
  const Case cases[] = {{"A4", 0, 0, "21.00", "29.70"},
                        {"A4", 1, 0, "29.70", "21.00"},
                        {"A4", 0, 1, "8.27", "11.69"},
                        {"Letter  ", 0, 1, "8.50", "11.00"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.paper);
    dlg->ui.cbPageFormat->setCurrentText(QString::fromLatin1(c.paper));
    dlg->ui.cbOrientation->setCurrentIndex(c.orientation);
    dlg->ui.cbUnit->setCurrentIndex(c.unit);
    EXPECT_EQ(dlg->ui.pageSizeX->text(), QString::fromLatin1(c.x));
    EXPECT_EQ(dlg->ui.pageSizeY->text(), QString::fromLatin1(c.y));
  }
  EXPECT_EQ(ctx->paperIndex, 0);
  EXPECT_FALSE(ctx->metric);
  EXPECT_FALSE(ctx->landscape);

  // Paper, orientation and unit are written into the file; each change
  // alone marks the document. Zoom, margin and rulers are views only.
  struct Change {
    const char *what;
    std::function<void(Ui_MetricsDlgForm &)> change;
    bool marks;
  };
  const Change changes[] = {
      {"paper", [](Ui_MetricsDlgForm &ui) { ui.cbPageFormat->setCurrentText("A3"); }, true},
      {"orientation", [](Ui_MetricsDlgForm &ui) { ui.cbOrientation->setCurrentIndex(1); }, true},
      {"unit", [](Ui_MetricsDlgForm &ui) { ui.cbUnit->setCurrentIndex(0); }, true},
      {"zoom", [](Ui_MetricsDlgForm &ui) { ui.zoom->setCurrentIndex(2); }, false},
      {"margin", [](Ui_MetricsDlgForm &ui) { ui.showMargin->toggle(); }, false},
      {"ruler", [](Ui_MetricsDlgForm &ui) { ui.vertRuler->toggle(); }, false},
  };
  for (const Change &c : changes) {
    SCOPED_TRACE(c.what);
    ctx->resetModifiedflag();
    c.change(dlg->ui);
    EXPECT_EQ(ctx->modified, c.marks);
    EXPECT_EQ(active()->isWindowModified(), c.marks);
  }
}

TEST_F(MetricsDialogTest, ZoomIsShownTypedAndEnteredAsResolutionAndStaysPositive) {
  ctx->zoom = 1.5f;
  dlg->showPageSettings(ctx);
  EXPECT_EQ(dlg->ui.zoom->currentText(), QStringLiteral("150%"));
  EXPECT_EQ(window->zoomCombo->currentIndex(), 2);
  ctx->zoom = 1.214f;
  dlg->showPageSettings(ctx);
  EXPECT_EQ(dlg->ui.zoom->currentIndex(), -1);
  EXPECT_EQ(window->zoomCombo->currentIndex(), -1);
  EXPECT_EQ(dlg->ui.zoom->currentText(), QStringLiteral("121%"));
  EXPECT_EQ(window->zoomCombo->currentText(), QStringLiteral("121%"));

  struct Typed {
    const char *text;
    float zoom; // the zoom afterwards
  };
  const Typed typed[] = {
      {"150", 1.5f},  {"12%5", 1.5f}, {"0", 1.5f},          {"-50", 1.5f},
      {"75%", 0.75f}, {"0%", 0.75f},  {"100000", MAX_ZOOM}, {"50", 0.5f},
  };
  for (const Typed &t : typed) {
    SCOPED_TRACE(t.text);
    typeZoom(QString::fromLatin1(t.text));
    EXPECT_EQ(ctx->zoom, t.zoom);
  }
  EXPECT_EQ(dlg->ui.zoom->currentText(), QStringLiteral("50%"));

  // The resolution field: 120 at 80 pixels per inch is 150 %; 0 is no zoom.
  ASSERT_EQ(ctx->pixPerInchX, 80.0f);
  dlg->ui.dpi->setValue(120.0);
  EXPECT_EQ(ctx->zoom, 1.5f);
  EXPECT_EQ(dlg->ui.zoom->currentText(), QStringLiteral("150%"));
  EXPECT_EQ(window->zoomCombo->currentIndex(), 2);
  dlg->ui.dpi->setValue(0.0);
  EXPECT_EQ(ctx->zoom, 1.5f);
  EXPECT_DOUBLE_EQ(dlg->ui.dpi->value(), 120.0);

  // 72 dpi at 100 %: the zoom stays, the resolution follows.
  dlg->ui.cbDpiAtZoom100->setCurrentIndex(2);
  EXPECT_EQ(gridPreferences.dpiAtZoom100, 2);
  EXPECT_EQ(ctx->zoom, 1.5f);
  EXPECT_EQ(ctx->pixPerInchX, 72.0f);
  EXPECT_DOUBLE_EQ(dlg->ui.dpi->value(), 108.0);

  // Picking an item in the toolbar's combo zooms through the mirror.
  window->zoomCombo->setCurrentIndex(0);
  EXPECT_EQ(ctx->zoom, 5.0f);
  EXPECT_EQ(dlg->ui.zoom->currentIndex(), 0);
  EXPECT_FALSE(ctx->modified);
}

// Typing a resolution or a zoom and pressing Enter, as a user does, takes
// the value and does nothing more: no prompt for a new grid opens, the
// grids stay as they were and the dialog stays open.
TEST_F(MetricsDialogTest, EnterInTheResolutionOrZoomFieldOnlyTakesTheValue) {
  ASSERT_EQ(ctx->pixPerInchX, 80.0f);
  const int grids = gridDefinitions.size();
  const int gridIndex = ctx->gridIndex;
  dlg->activateWindow();
  const struct {
    QWidget *field;
    const char *text;
    float zoom;
  } typed[] = {
      {dlg->ui.dpi, "120", 1.5f},
      {dlg->ui.zoom, "121", 1.21f},
  };
  for (const auto &t : typed) {
    SCOPED_TRACE(t.text);
    t.field->setFocus();
    QLineEdit *edit = t.field->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(t.field, QString::fromLatin1(t.text));
    // A prompt would wait for its answer: it is noted and dismissed.
    EXPECT_FALSE(withAnyModal([&] { QTest::keyClick(t.field, Qt::Key_Return); }))
        << "Enter opened a prompt";
    EXPECT_EQ(ctx->zoom, t.zoom);
    EXPECT_EQ(gridDefinitions.size(), grids);
    EXPECT_EQ(ctx->gridIndex, gridIndex);
    EXPECT_TRUE(dlg->isVisible());
  }
}

// The View menu's zoom commands (Ctrl++ and Ctrl+- among them) show the new
// zoom in the toolbar's box and in the dialog alike.
TEST_F(MetricsDialogTest, EveryZoomCommandShowsItsZoomInTheToolbarBox) {
  FigLine *box = testsupport::makeBox(ctx->getNextId(), 2400, 1200, 3600, 1800);
  ctx->drawing.objects.append(box);
  box->tagged = true;
  ctx->zoom = 1.0f;
  dlg->showPageSettings(ctx);
  ASSERT_EQ(window->zoomCombo->currentText(), QStringLiteral("100%"));
  const struct {
    const char *what;
    QAction *action;
  } commands[] = {
      {"zoom in", window->ui.actionZoomIn},
      {"zoom in again", window->ui.actionZoomIn},
      {"zoom out", window->ui.actionZoomOut},
      {"zoom out again", window->ui.actionZoomOut},
      {"zoom to the selection", window->ui.actionZoomToSelection},
      {"back from the selection", window->ui.actionZoomToSelectionRevert},
  };
  float previous = ctx->zoom;
  for (const auto &c : commands) {
    SCOPED_TRACE(c.what);
    c.action->trigger();
    ASSERT_NE(ctx->zoom, previous) << "the command zoomed";
    previous = ctx->zoom;
    const QString shown = QStringLiteral("%1%").arg(round2(100.0 * static_cast<double>(ctx->zoom)));
    EXPECT_EQ(window->zoomCombo->currentText(), shown);
    EXPECT_EQ(dlg->ui.zoom->currentText(), shown);
  }
  EXPECT_EQ(window->zoomCombo->currentIndex(), 3) << "100 % again, the box's own item";
  EXPECT_FALSE(ctx->modified);
}

TEST_F(MetricsDialogTest, FitToPageGivesTheZoomOfTheDrawingInTheWindow) {
  QTChildFrm *frame = active();
  frame->resize(700, 500);
  QApplication::processEvents();
  ctx->drawing.objects.append(testsupport::makeBox(1, 2400, 1200, 9600, 4800));
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  objectlist_bound(ctx, &ctx->drawing.objects, &xmin, &ymin, &xmax, &ymax, false, true, true);
  const float W = static_cast<float>(frame->width() - frame->verticalScrollBar()->width());
  const float H = static_cast<float>(frame->height() - frame->horizontalScrollBar()->height());
  const float zx = (W - 60.0f) * (1200.0f / ctx->pixPerInchX) / static_cast<float>(xmax - xmin);
  const float zy = (H - 60.0f) * (1200.0f / ctx->pixPerInchY) / static_cast<float>(ymax - ymin);
  const float expected = static_cast<float>(::round(static_cast<double>(std::min(zx, zy)), 2));
  ASSERT_GT(expected, 0.0f);
  ASSERT_NE(expected, ctx->zoom);

  window->zoomCombo->setCurrentIndex(8); // "zoom to fit" mirrors "fit to page"
  EXPECT_EQ(dlg->ui.zoom->currentIndex(), 8);
  EXPECT_EQ(ctx->zoom, expected);
  EXPECT_NEAR(dlg->ui.dpi->value(), static_cast<double>(expected * ctx->pixPerInchX), 0.005);

  // A window under the margin leaves the zoom as it is.
  dlg->ui.zoom->setCurrentIndex(3);
  ASSERT_EQ(ctx->zoom, 1.0f);
  frame->resize(40, 40);
  QApplication::processEvents();
  dlg->ui.zoom->setCurrentIndex(8);
  EXPECT_EQ(ctx->zoom, 1.0f);

  // An empty drawing changes nothing either.
  window->newFile();
  CFigContext *empty = active()->figContext;
  empty->zoom = 2.0f;
  dlg->showPageSettings(empty);
  dlg->ui.zoom->setCurrentIndex(8);
  EXPECT_EQ(empty->zoom, 2.0f);
}

TEST_F(MetricsDialogTest, PreferencesOfTheDialogAreStoredWithoutADocument) {
  window->closeAllChilds();
  ASSERT_EQ(active(), nullptr);
  colorQuestion = &answerRed;
  const bool fontBase = gridPreferences.fontBase72dpi;
  dlg->ui.fontBase72dpi->setChecked(!fontBase);
  EXPECT_EQ(gridPreferences.fontBase72dpi, !fontBase);
  dlg->ui.cbDpiAtZoom100->setCurrentIndex(2);
  EXPECT_EQ(gridPreferences.dpiAtZoom100, 2);
  dlg->ui.backgroundColor->click();
  EXPECT_EQ(gridPreferences.backgroundColour, QColor(200, 10, 10));
  dlg->ui.horzRuler->setChecked(false);
  EXPECT_FALSE(gridPreferences.horzRuler);

  QTChildFrm *later = window->newFile();
  EXPECT_EQ(later->horizontalRuler, nullptr);
  EXPECT_NE(later->verticalRuler, nullptr);
  EXPECT_EQ(later->figContext->pixPerInchX, 72.0f);
}

TEST_F(MetricsDialogTest, AddedGridIsLastInListAndMenuAndBecomesTheDocumentsGrid) {
  QMenu &menu = window->gridMenu;
  ASSERT_EQ(menu.actions().size(), 7);
  ASSERT_TRUE(addGrid(QStringLiteral("Fine")));
  ASSERT_EQ(gridDefinitions.size(), 8);
  GridDefinition *fine = gridDefinitions.last();
  EXPECT_EQ(fine->name, QStringLiteral("Fine"));
  EXPECT_EQ(fine->iconPath, QStringLiteral(":/grid/images/grid/grid_custom.png"));
  EXPECT_EQ(fine->stepSize, 1.0f);
  EXPECT_EQ(fine->penStyle, int(Qt::DotLine));
  ASSERT_EQ(menu.actions().size(), 8);
  EXPECT_EQ(menu.actions().last()->text(), QStringLiteral("Fine"));
  EXPECT_EQ(menu.actions().last(), fine->menuAction);
  EXPECT_EQ(dlg->ui.cbGridMode->itemText(7), QStringLiteral("Fine"));

  EXPECT_EQ(ctx->gridIndex, 7);
  EXPECT_TRUE(ctx->gridOn);
  EXPECT_EQ(dlg->ui.cbGridMode->currentIndex(), 7);
  EXPECT_DOUBLE_EQ(dlg->ui.stepSize->value(), 1.0);
  EXPECT_EQ(dlg->ui.cbPenStyle->currentText(), QStringLiteral("Dot"));
  EXPECT_TRUE(dlg->ui.stepSize->isEnabled());
  EXPECT_TRUE(dlg->ui.cbPenStyle->isEnabled());
  EXPECT_TRUE(dlg->ui.deleteCustomGrid->isEnabled());
  EXPECT_TRUE(dlg->ui.cbGridMode->isEditable());

  // Renaming in the list renames the menu entry at once.
  dlg->ui.cbGridMode->setEditText(QStringLiteral("Finer"));
  EXPECT_EQ(fine->name, QStringLiteral("Finer"));
  EXPECT_EQ(menu.actions().last()->text(), QStringLiteral("Finer"));

  // An empty name is refused and the prompt stays; Cancel adds nothing.
  ScriptedMessageBoxes boxes;
  bool stayed = false;
  driveModal<CustomGridDlg>([this] { dlg->ui.openCustomGridDlg->click(); },
                            [](CustomGridDlg *) { return QDialogButtonBox::Ok; }, &stayed);
  EXPECT_TRUE(stayed);
  ASSERT_EQ(boxes.shown.size(), 1);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Name required!"));
  EXPECT_EQ(gridDefinitions.size(), 8);

  // Built-in grids are fixed.
  dlg->ui.cbGridMode->setCurrentIndex(2);
  EXPECT_EQ(ctx->gridIndex, 2);
  EXPECT_FALSE(dlg->ui.stepSize->isEnabled());
  EXPECT_FALSE(dlg->ui.cbGridMode->isEditable());
}

TEST_F(MetricsDialogTest, DeletingAGridRebuildsTheMenuAndPutsEveryDocumentOnNone) {
  ASSERT_TRUE(addGrid(QStringLiteral("A")));
  ASSERT_TRUE(addGrid(QStringLiteral("B")));
  ASSERT_TRUE(addGrid(QStringLiteral("C")));
  QTChildFrm *second = window->newFile();
  second->figContext->gridIndex = 9;
  second->figContext->gridOn = true;
  window->documentArea->setActiveSubWindow(
      qobject_cast<QMdiSubWindow *>(window->findSubWindow(window->documentWindows().first())));
  ASSERT_EQ(active()->figContext, ctx);
  window->setGrid(8, nullptr); // B
  ASSERT_EQ(dlg->ui.cbGridMode->currentIndex(), 8);
  const QPointer<QAction> replaced = gridDefinitions[9]->menuAction;

  dlg->ui.deleteCustomGrid->click();
  ASSERT_EQ(gridDefinitions.size(), 9);
  EXPECT_EQ(gridDefinitions[7]->name, QStringLiteral("A"));
  EXPECT_EQ(gridDefinitions[8]->name, QStringLiteral("C"));
  QMenu &menu = window->gridMenu;
  ASSERT_EQ(menu.actions().size(), 9);
  EXPECT_EQ(dlg->ui.cbGridMode->count(), 9);
  // The entries a rebuild replaces are gone, not kept by the grid button.
  EXPECT_TRUE(replaced.isNull());
  EXPECT_EQ(window->gridButton.findChildren<QAction *>().size(), 9);
  for (QTChildFrm *child : window->documentWindows())
    EXPECT_EQ(child->figContext->gridIndex, 0);
  EXPECT_FALSE(gridPreferences.gridOn);

  menu.actions().last()->trigger();
  EXPECT_EQ(ctx->gridIndex, 8);
  EXPECT_EQ(dlg->ui.cbGridMode->currentText(), QStringLiteral("C"));
}

TEST_F(MetricsDialogTest, ZeroStepKeepsTheDialogOpenAndNeverReachesSnapping) {
  ASSERT_TRUE(addGrid(QStringLiteral("Fine")));
  QTChildFrm *frame = active();
  ctx->zoom = 15.0f; // one pixel is one FIG unit
  ctx->metric = true;
  frame->redisplayCanvas();
  gridPreferences.snapFlags = SNAP_TO_GRID;
  window->toolPalette->buttonFor(cmd::Polyline)->click();
  ASSERT_EQ(cur_command, cmd::Polyline);

  // A quarter of 1 cm (472.44 FIG units) is 118.11.
  dlg->ui.cbMagnetMode->setCurrentIndex(2);
  EXPECT_EQ(ctx->magnetMode, 2);
  EXPECT_EQ(gridPreferences.magnetMode, 2);
  childframetest::click(frame, QPoint(130, 200));
  ASSERT_NE(ctx->tracePoints, nullptr);
  EXPECT_EQ(ctx->tracePoints->x, 118);
  EXPECT_EQ(ctx->tracePoints->y, 236);
  frame->cancelGesture();

  // A step of 0 is accepted while typing; it snaps nothing.
  dlg->ui.stepSize->setValue(0.0);
  EXPECT_EQ(gridDefinitions[7]->stepSize, 0.0f);
  childframetest::click(frame, QPoint(130, 200));
  ASSERT_NE(ctx->tracePoints, nullptr);
  EXPECT_EQ(ctx->tracePoints->x, 130);
  EXPECT_EQ(ctx->tracePoints->y, 200);
  frame->cancelGesture();

  ScriptedMessageBoxes boxes;
  dlg->ui.cbGridMode->setCurrentIndex(1);
  close();
  ASSERT_EQ(boxes.shown.size(), 1);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Warning"));
  EXPECT_EQ(boxes.shown[0].text,
            QStringLiteral("Please enter a value greater than 0 for grid Fine"));
  EXPECT_TRUE(dlg->isVisible());
  QTest::keyClick(dlg, Qt::Key_Escape);
  EXPECT_TRUE(dlg->isVisible());

  setGridStepSize(gridDefinitions[7], 0.5f);
  close();
  EXPECT_FALSE(dlg->isVisible());
}

TEST_F(MetricsDialogTest, CustomGridsSurviveARestart) {
  ASSERT_TRUE(addGrid(QStringLiteral("Fine")));
  dlg->ui.stepSize->setValue(0.25);
  dlg->ui.cbPenStyle->setCurrentIndex(4);
  ASSERT_TRUE(window->close());
  writeSettings(); // what the program does when it ends
  MainWindowTest::TearDown();

  deleteGridDefinitions();
  createDefaultGridDefinitions();
  readSettings();
  MainWindowTest::SetUp();
  dlg = window->metricsDlg;
  ASSERT_EQ(gridDefinitions.size(), 8);
  EXPECT_EQ(gridDefinitions[7]->name, QStringLiteral("Fine"));
  EXPECT_EQ(gridDefinitions[7]->stepSize, 0.25f);
  EXPECT_EQ(gridDefinitions[7]->penStyle, int(Qt::SolidLine));
  EXPECT_EQ(dlg->ui.cbGridMode->itemText(7), QStringLiteral("Fine"));
  EXPECT_EQ(window->gridMenu.actions().size(), 8);
}

} // namespace TRAZEL_UNITY_ID
