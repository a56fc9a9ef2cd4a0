/*
 * Lets the user change page, zoom, ruler and grid settings, writing each change at once into the
 * active document, the shared gridPreferences record or both. showPageSettings and
 * showGridSettings carry values the other way, from a document into the controls, with the change
 * handlers disconnected so that loading does not count as user input. Zoom appears in several
 * places that have to agree: the document's factor, the dpi field and the zoom combo boxes of
 * dialog and toolbar. Grid list rows, menu entries and gridDefinitions share one index, so
 * fillGridTypes rebuilds the lists after a grid is added or deleted.
 */
#include "preferences/MetricsDlg.h"

#include "fig/paper.h"
#include "model/FigContext.h"
#include "model/gfx_math.h"
#include "model/gridRound.h"
#include "model/hooks.h"
#include "model/listBounds.h"
#include "model/settings.h"
#include "modes/documentView.h"
#include "modes/editorWindow.h"
#include "modes/zoomLimits.h"
#include "preferences/CustomGridDlg.h"
#include "preferences/colorQuestion.h"
#include "render/grid.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// Qt pen styles by row of the pen-style list.
const int gridPenStyles[5] = {Qt::DotLine, Qt::DashLine, Qt::DashDotLine, Qt::DashDotDotLine,
                              Qt::SolidLine};

// FIG units per centimetre: 1200 units per inch divided by 2.54 gives 472.440944. updatePageSizes
// divides paper sizes by one of these two constants.
constexpr double FIG_PER_CM = 472.440944;
constexpr double FIG_PER_INCH = 1200.0;

// The icon is a painted copy and does not follow the preference, so this has to be called again
// after each colour change.
void paintSwatch(QPushButton *button, const QColor &colour) {
  QPixmap swatch(button->iconSize());
  swatch.fill(colour);
  button->setIcon(QIcon(swatch));
}

// The number a zoom item or a typed zoom stands for, "%" signs removed; 0
// when the rest is no number.
float percentOf(QString text, bool *ok = nullptr) {
  // toFloat reads in the C locale whatever the user's language: "12.5%" gives 12.5, while "12,5%"
  // does not parse.
  text.remove(QLatin1Char('%'));
  bool parsed = false;
  const float value = text.toFloat(&parsed);
  // Text that is no number and a typed 0 both return 0; the ok flag alone tells them apart.
  if (ok)
    *ok = parsed;
  return parsed ? value : 0.0f;
}

// A partially checked box counts as not checked.
bool checked(int state) {
  return state == Qt::Checked;
}

} // namespace

// Run on the document views after a grid is deleted, since a stored index may then name another
// grid or lie past the end of the list. gridOn is left as it is.
void resetGrid(DocumentView *view) {
  if (CFigContext *ctx = view ? view->viewDocument() : nullptr)
    ctx->gridIndex = 0;
}

void updateForZoom(DocumentView *view) {
  CFigContext *ctx = view ? view->viewDocument() : nullptr;
  if (!ctx)
    return;
  // The resolution is renewed before the sliders, the rulers and the redraw, so that they start
  // from the new value.
  ctx->setPixPerInch();
  view->viewUpdateSliders();
  view->viewUpdateRulers();
  view->viewRedisplay();
}

// Both flags are passed whichever one changed, so the caller stores its new flag in
// gridPreferences before calling this.
void addRulers(DocumentView *view) {
  if (view && view->viewDocument())
    view->viewAddRulers(gridPreferences.horzRuler, gridPreferences.vertRuler);
}

// A parent that is no EditorWindow leaves mainFrame null. document() and activeView() then return
// null, and the handlers that need a document return early. No document is loaded here;
// showPageSettings and showGridSettings do that.
MetricsDlg::MetricsDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), mainFrame(dynamic_cast<EditorWindow *>(parent)) {
  ui.setupUi(this);
  // Enter in a field only takes its value: an auto-default button (the
  // first is "Add custom grid") would be pressed by it too.
  for (QPushButton *button : findChildren<QPushButton *>())
    button->setAutoDefault(false);
  fillGridTypes();
  // Row 1 of the form's list gets the real vertical resolution in its text: a screen with 96
  // logical dots per inch reads "96 dpi (screen resolution)".
  ui.cbDpiAtZoom100->setItemText(
      1, tr("%1 dpi (screen resolution)").arg(qRound(static_cast<double>(logicalDpiY()))));

  // This connection and the button connections stay on while settings are loaded. Text changes
  // made by code can therefore arrive too, and onCustomGridNameChanged filters them by row.
  connect(ui.cbGridMode, &QComboBox::editTextChanged, this, &MetricsDlg::onCustomGridNameChanged);
  connect(ui.openCustomGridDlg, &QPushButton::clicked, this, &MetricsDlg::onOpenCustomGridDlg);
  connect(ui.deleteCustomGrid, &QPushButton::clicked, this, &MetricsDlg::onDeleteCustomGrid);
  connect(ui.gridColor, &QPushButton::clicked, this, &MetricsDlg::onGridColor);
  paintSwatch(ui.gridColor, gridPreferences.gridColour);

  // Rows are added in table order because paperIndex serves both as row here and as index into
  // paper_sizes. Adding the first item also makes it current, which is why the page signals are
  // connected further down.
  for (const PaperSize &paper : paper_sizes)
    ui.cbPageFormat->addItem(QString::fromLatin1(paper.shortName));

  paintSwatch(ui.backgroundColor, gridPreferences.backgroundColour);
  connect(ui.backgroundColor, &QPushButton::clicked, this, &MetricsDlg::onBackgroundColor);

  connectGridSignals();
  connectPageSignals();
}

MetricsDlg::~MetricsDlg() = default;

CFigContext *MetricsDlg::document() const {
  return mainFrame ? mainFrame->activeDocument() : nullptr;
}

DocumentView *MetricsDlg::activeView() const {
  return mainFrame ? mainFrame->activeView() : nullptr;
}

// Takes a plain function pointer, so a lambda with captures does not fit. The function is called
// for views without a document too and has to cope with them, as resetGrid, updateForZoom and
// addRulers do.
void MetricsDlg::applyToDocuments(void (*fn)(DocumentView *)) {
  if (!mainFrame)
    return;
  for (DocumentView *view : mainFrame->documentViews())
    fn(view);
}

// --- Connections -------------------------------------------------------------

void MetricsDlg::connectGridSignals() {
  // A control added here needs its counterpart in disconnectGridSignals, or showGridSettings would
  // run its handler while it loads the control.
  connect(ui.cbGridMode, &QComboBox::currentIndexChanged, this, &MetricsDlg::onGridMode);
  connect(ui.stepSize, &QDoubleSpinBox::valueChanged, this, &MetricsDlg::onStepSize);
  connect(ui.cbPenStyle, &QComboBox::currentIndexChanged, this, &MetricsDlg::onPenStyle);
  connect(ui.cbMagnetMode, &QComboBox::currentIndexChanged, this, &MetricsDlg::onMagnetMode);
  connect(ui.snapToGridUsingLineWidth, &QCheckBox::stateChanged, this,
          &MetricsDlg::onSnapToGridUsingLineWidth);
}

void MetricsDlg::disconnectGridSignals() {
  disconnect(ui.cbGridMode, &QComboBox::currentIndexChanged, this, &MetricsDlg::onGridMode);
  disconnect(ui.stepSize, &QDoubleSpinBox::valueChanged, this, &MetricsDlg::onStepSize);
  disconnect(ui.cbPenStyle, &QComboBox::currentIndexChanged, this, &MetricsDlg::onPenStyle);
  disconnect(ui.cbMagnetMode, &QComboBox::currentIndexChanged, this, &MetricsDlg::onMagnetMode);
  disconnect(ui.snapToGridUsingLineWidth, &QCheckBox::stateChanged, this,
             &MetricsDlg::onSnapToGridUsingLineWidth);
}

void MetricsDlg::connectPageSignals() {
  // The zoom box needs two connections: the index signal reports a choice from the list, and
  // editingFinished of its line edit reports typed text on Enter or loss of focus. The box has to
  // be editable, as lineEdit() is null otherwise.
  connect(ui.cbPageFormat, &QComboBox::currentIndexChanged, this, &MetricsDlg::onPageFormat);
  connect(ui.cbOrientation, &QComboBox::currentIndexChanged, this, &MetricsDlg::onOrientation);
  connect(ui.cbUnit, &QComboBox::currentIndexChanged, this, &MetricsDlg::onUnit);
  connect(ui.showMargin, &QCheckBox::stateChanged, this, &MetricsDlg::onShowMargin);
  connect(ui.zoom, &QComboBox::currentIndexChanged, this, &MetricsDlg::onZoom);
  connect(ui.zoom->lineEdit(), &QLineEdit::editingFinished, this, &MetricsDlg::onEditZoom);
  connect(ui.dpi, &QDoubleSpinBox::valueChanged, this, &MetricsDlg::onDpi);
  connect(ui.cbDpiAtZoom100, &QComboBox::currentIndexChanged, this, &MetricsDlg::onDpiAtZoom100);
  connect(ui.fontBase72dpi, &QCheckBox::stateChanged, this, &MetricsDlg::onFontBase);
  connect(ui.horzRuler, &QCheckBox::stateChanged, this, &MetricsDlg::onHorzRuler);
  connect(ui.vertRuler, &QCheckBox::stateChanged, this, &MetricsDlg::onVertRuler);
}

void MetricsDlg::disconnectPageSignals() {
  // Mirrors connectPageSignals line by line. Code between the two calls must not return early, or
  // the page controls would stop having any effect.
  disconnect(ui.cbPageFormat, &QComboBox::currentIndexChanged, this, &MetricsDlg::onPageFormat);
  disconnect(ui.cbOrientation, &QComboBox::currentIndexChanged, this, &MetricsDlg::onOrientation);
  disconnect(ui.cbUnit, &QComboBox::currentIndexChanged, this, &MetricsDlg::onUnit);
  disconnect(ui.showMargin, &QCheckBox::stateChanged, this, &MetricsDlg::onShowMargin);
  disconnect(ui.zoom, &QComboBox::currentIndexChanged, this, &MetricsDlg::onZoom);
  disconnect(ui.zoom->lineEdit(), &QLineEdit::editingFinished, this, &MetricsDlg::onEditZoom);
  disconnect(ui.dpi, &QDoubleSpinBox::valueChanged, this, &MetricsDlg::onDpi);
  disconnect(ui.cbDpiAtZoom100, &QComboBox::currentIndexChanged, this, &MetricsDlg::onDpiAtZoom100);
  disconnect(ui.fontBase72dpi, &QCheckBox::stateChanged, this, &MetricsDlg::onFontBase);
  disconnect(ui.horzRuler, &QCheckBox::stateChanged, this, &MetricsDlg::onHorzRuler);
  disconnect(ui.vertRuler, &QCheckBox::stateChanged, this, &MetricsDlg::onVertRuler);
}

// --- Page, zoom and rulers ---------------------------------------------------

void MetricsDlg::showPageSettings(CFigContext *ctx) {
  if (!ctx)
    return;
  // Without this, each setter below could run its handler. The handlers work on the active
  // document, which need not be ctx, and some of them mark it modified.
  disconnectPageSignals();
  ui.cbPageFormat->setCurrentIndex(ctx->paperIndex);
  ui.cbOrientation->setCurrentIndex(ctx->landscape ? 1 : 0);
  updatePageSizes(ctx);
  ui.cbUnit->setCurrentIndex(ctx->metric ? 0 : 1);
  ui.showMargin->setChecked(ctx->showMargin);
  // The document keeps zoom as a factor and the combo boxes show percent: 1.5 becomes 150.
  setZoom(100.0f * ctx->zoom);
  // The dpi field shows the resolution at the present zoom: a factor of 1.5 at 80 pixels per inch
  // shows 120.
  ui.dpi->setValue(static_cast<double>(ctx->zoom * ctx->pixPerInchX));
  ui.cbDpiAtZoom100->setCurrentIndex(gridPreferences.dpiAtZoom100);
  ui.fontBase72dpi->setChecked(gridPreferences.fontBase72dpi);
  ui.horzRuler->setChecked(gridPreferences.horzRuler);
  ui.vertRuler->setChecked(gridPreferences.vertRuler);
  connectPageSignals();
}

// Shows the paper's size in the document's unit and changes nothing in the document. A paperIndex
// outside the table leaves the two fields as they were.
void MetricsDlg::updatePageSizes(CFigContext *ctx) {
  if (!ctx || ctx->paperIndex < 0 || ctx->paperIndex >= PAPER_SIZE_COUNT)
    return;
  const double unit = ctx->metric ? FIG_PER_CM : FIG_PER_INCH;
  const PaperSize &paper = paper_sizes[ctx->paperIndex];
  const QString width = QString::asprintf("%3.2f", paper.width / unit);
  const QString height = QString::asprintf("%3.2f", paper.height / unit);
  // The table's sizes are taken as upright, and landscape merely swaps the two texts. A paper of
  // 10200 by 13200 FIG units reads 8.50 by 11.00 in inches, and 11.00 by 8.50 in landscape.
  ui.pageSizeX->setText(ctx->landscape ? height : width);
  ui.pageSizeY->setText(ctx->landscape ? width : height);
}

void MetricsDlg::setZoom(float percent) {
  QComboBox *toolbar = mainFrame ? mainFrame->toolbarZoomCombo() : nullptr;
  // Showing a zoom is no choice of one: both combos are set here, and the
  // mirror between them would bounce a cleared index back and forth.
  const QSignalBlocker blockDialog(ui.zoom);
  // The toolbar's box may be absent, hence the optional. The blocker has to outlive the if below
  // it and hold until the function returns.
  std::optional<QSignalBlocker> blockToolbar;
  if (toolbar)
    blockToolbar.emplace(toolbar);
  // The comparison is exact and the first matching row wins. A row without a number counts as 0
  // and so matches no positive zoom. The row found is set in the toolbar by index, so both boxes
  // have to hold the same rows in the same order.
  for (int i = 0; i < ui.zoom->count(); ++i) {
    if (percentOf(ui.zoom->itemText(i)) == percent) {
      ui.zoom->setCurrentIndex(i);
      if (toolbar)
        toolbar->setCurrentIndex(i);
      return;
    }
  }
  // No row fits, so the zoom is shown as free text in whole percent. The document keeps its exact
  // factor, since this method changes the display alone.
  const QString text = QString::asprintf("%d%%", round2(static_cast<double>(percent)));
  // Clearing the index of an editable combo box empties its text as well, so the text has to be
  // set after it.
  ui.zoom->setCurrentIndex(-1);
  ui.zoom->setEditText(text);
  if (toolbar) {
    toolbar->setCurrentIndex(-1);
    toolbar->setEditText(text);
  }
}

// Expects ctx to be the active document, because the active view is what gets redrawn. The caller
// has to disconnect onDpi first, as onZoom does, since the dpi field is written here.
void MetricsDlg::applyZoom(CFigContext *ctx, float zoom) {
  ctx->zoom = clampZoom(zoom);
  ui.dpi->setValue(static_cast<double>(ctx->zoom * ctx->pixPerInchX));
  if (DocumentView *view = activeView()) {
    view->viewUpdateSliders();
    view->viewUpdateRulers();
    view->viewRedisplay();
  }
}

// An index of -1, which a cleared selection reports, is no choice and is ignored.
void MetricsDlg::onZoom(int index) {
  CFigContext *ctx = document();
  if (!ctx || index < 0)
    return;
  // Both branches write the dpi field. With onDpi still connected, the zoom would be computed back
  // from the field's rounded value and could replace the exact one.
  disconnect(ui.dpi, &QDoubleSpinBox::valueChanged, this, &MetricsDlg::onDpi);
  // The fit entry is known by its place as the last row, not by its text. Other zooms have to be
  // added before it.
  if (index == ui.zoom->count() - 1) {
    fitToDrawing(ctx);
  } else {
    bool ok = false;
    // The row "150%" parses to 150 and is applied as the factor 1.5. A row that holds no positive
    // number changes nothing.
    const float value = percentOf(ui.zoom->itemText(index), &ok);
    if (ok && value > 0.0f)
      applyZoom(ctx, static_cast<float>(round(static_cast<double>(value) / 100.0, 2)));
  }
  connect(ui.dpi, &QDoubleSpinBox::valueChanged, this, &MetricsDlg::onDpi);
}

void MetricsDlg::fitToDrawing(CFigContext *ctx) {
  DocumentView *view = activeView();
  if (!view)
    return;
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  objectlist_bound(ctx, &ctx->drawing.objects, &xmin, &ymin, &xmax, &ymax, false, true, true);
  const int w = xmax - xmin;
  const int h = ymax - ymin;
  // A box without width or height would mean a division by zero below, so the zoom stays.
  if (w == 0 || h == 0)
    return;
  const float W = static_cast<float>(view->viewWidth());
  const float H = static_cast<float>(view->viewHeight());
  // FIG units per screen pixel at zoom 1: at 80 pixels per inch, 1200 / 80 = 15.
  const float unitX = 1200.0f / ctx->pixPerInchX;
  const float unitY = 1200.0f / ctx->pixPerInchY;
  // 60 pixels of the window stay free in each direction. A window 1060 pixels wide and a drawing
  // 10000 units wide at 15 units per pixel give 1000 * 15 / 10000 = 1.5.
  const float zx = (W - 60.0f) * unitX / static_cast<float>(w);
  const float zy = (H - 60.0f) * unitY / static_cast<float>(h);
  // The smaller factor wins, so that the drawing fits in both directions.
  const float fit = static_cast<float>(round(static_cast<double>(std::min(zx, zy)), 2));
  // A window narrower than the margin leaves no room: the zoom stays.
  if (!(fit > 0.0f))
    return;
  ctx->zoom = clampZoom(fit);
  // From here on the clamped zoom counts, not the computed fit, so that page size and offsets
  // agree with what the document holds.
  const float zoom = ctx->zoom;
  ui.dpi->setValue(static_cast<double>(zoom * ctx->pixPerInchX));
  view->viewUpdateSliders();

  int pageWidth = paper_sizes[ctx->paperIndex].width;
  int pageHeight = paper_sizes[ctx->paperIndex].height;
  if (ctx->landscape)
    std::swap(pageWidth, pageHeight);
  // Page size in pixels at the new zoom: 12000 units / 15 * 1.5 = 1200 pixels. Each axis is
  // shifted just when the page is larger than the window there; otherwise its offset stays.
  const int pw = static_cast<int>(static_cast<float>(pageWidth) / unitX * zoom);
  const int ph = static_cast<int>(static_cast<float>(pageHeight) / unitY * zoom);
  // Centre of the drawing in FIG units. Halving the extent and taking it from the maximum avoids
  // adding two large coordinates.
  const int cx = xmax - w / 2;
  const int cy = ymax - h / 2;
  bool shifted = false;
  if (static_cast<float>(pw) > W) {
    // Puts the drawing's centre in the middle of the window, with the result in pixels. For a
    // centre at 6000, zoom 1.5, 15 units per pixel and a 1060 pixel window: (9000 - 7950) / 15 =
    // 70, which is the centre's pixel 600 less half the window, 530.
    ctx->shiftX = static_cast<int>((static_cast<float>(cx) * zoom - W * unitX * 0.5f) / unitX);
    shifted = true;
  }
  if (static_cast<float>(ph) > H) {
    ctx->shiftY = static_cast<int>((static_cast<float>(cy) * zoom - H * unitY * 0.5f) / unitY);
    shifted = true;
  }
  if (shifted)
    view->viewShowOffsets();
  // Rulers and drawing follow last, when both zoom and offsets are final.
  view->viewUpdateRulers();
  view->viewRedisplay();
}

// Takes over a zoom typed into the box. While the last row is selected the text stands for the fit
// entry and is no typed number, so nothing happens.
void MetricsDlg::onEditZoom() {
  CFigContext *ctx = document();
  if (!ctx || ui.zoom->currentIndex() == ui.zoom->count() - 1)
    return;
  // This handler writes the dpi field and the zoom text itself, so both signals are taken off. The
  // two connects at the end lie outside the branches and are reached for unusable text too.
  disconnect(ui.dpi, &QDoubleSpinBox::valueChanged, this, &MetricsDlg::onDpi);
  disconnect(ui.zoom->lineEdit(), &QLineEdit::editingFinished, this, &MetricsDlg::onEditZoom);
  QString text = ui.zoom->currentText();
  bool usable = true;
  // A missing percent sign is added, so "150" becomes "150%". If there is one, the first has to be
  // the last character: "1%50" and "150%%" are ignored.
  if (!text.contains(QLatin1Char('%'))) {
    text.append(QLatin1Char('%'));
    ui.zoom->setEditText(text);
  } else if (text.indexOf(QLatin1Char('%')) != text.size() - 1) {
    usable = false;
  }
  if (usable) {
    bool ok = false;
    // editingFinished also comes when the field merely loses focus. The tolerance of 0.0001 in the
    // factor then keeps "150%" at a zoom of 1.5 from causing a redraw.
    const double value = static_cast<double>(percentOf(text, &ok));
    // Zero and negative zooms are no zoom: the drawing would vanish or turn
    // inside out and every conversion to FIG units would divide by zero.
    if (ok && value > 0.0 && std::fabs(static_cast<double>(ctx->zoom) - value / 100.0) > 0.0001) {
      const float zoom = static_cast<float>(value / 100.0);
      ctx->zoom = clampZoom(zoom);
      ui.dpi->setValue(static_cast<double>(ctx->zoom * ctx->pixPerInchX));
      // The limits changed the typed value, so the boxes have to show the zoom that took effect
      // instead of the text.
      if (ctx->zoom != zoom)
        setZoom(ctx->zoom * 100.0f);
      DocumentView *view = activeView();
      if (view)
        view->viewRedisplay();
      // Text set in the dialog's box by code does not end an edit, so the toolbar's box is brought
      // in line here.
      if (QComboBox *toolbar = mainFrame ? mainFrame->toolbarZoomCombo() : nullptr)
        toolbar->setEditText(ui.zoom->currentText());
      if (view) {
        view->viewUpdateSliders();
        view->viewUpdateRulers();
      }
    }
  }
  connect(ui.dpi, &QDoubleSpinBox::valueChanged, this, &MetricsDlg::onDpi);
  connect(ui.zoom->lineEdit(), &QLineEdit::editingFinished, this, &MetricsDlg::onEditZoom);
}

void MetricsDlg::onDpi(double value) {
  CFigContext *ctx = document();
  if (!ctx)
    return;
  disconnect(ui.zoom, &QComboBox::currentIndexChanged, this, &MetricsDlg::onZoom);
  // The reverse of what the field shows: 120 dpi at 80 pixels per inch is a factor of 1.5.
  const float z = static_cast<float>(value) / ctx->pixPerInchX;
  // Written as a negation so that a NaN lands in this branch too; a test for z <= 0 would let it
  // through.
  if (!(z > 0.0f)) {
    // A resolution of 0 is no zoom: the field shows the zoom in force again.
    disconnect(ui.dpi, &QDoubleSpinBox::valueChanged, this, &MetricsDlg::onDpi);
    // The field is written with onDpi taken off, or restoring the value would call this method
    // again from within itself.
    ui.dpi->setValue(static_cast<double>(ctx->zoom * ctx->pixPerInchX));
    connect(ui.dpi, &QDoubleSpinBox::valueChanged, this, &MetricsDlg::onDpi);
  } else if (z != ctx->zoom) {
    ctx->zoom = clampZoom(z);
    setZoom(ctx->zoom * 100.0f);
    if (DocumentView *view = activeView()) {
      view->viewRedisplay();
      view->viewUpdateSliders();
      view->viewUpdateRulers();
    }
  }
  connect(ui.zoom, &QComboBox::currentIndexChanged, this, &MetricsDlg::onZoom);
}

void MetricsDlg::onDpiAtZoom100(int index) {
  // A preference: it holds for every document, also when none is open.
  if (index < 0 || index == gridPreferences.dpiAtZoom100)
    return;
  // The zoom stays and the resolution changes, so the field has to move: a factor of 1.5 shows 120
  // at 80 pixels per inch and 144 at 96. That is no new zoom, hence onDpi is taken off meanwhile.
  disconnect(ui.dpi, &QDoubleSpinBox::valueChanged, this, &MetricsDlg::onDpi);
  gridPreferences.dpiAtZoom100 = index;
  applyToDocuments(updateForZoom);
  if (CFigContext *ctx = document())
    ui.dpi->setValue(static_cast<double>(ctx->zoom * ctx->pixPerInchX));
  connect(ui.dpi, &QDoubleSpinBox::valueChanged, this, &MetricsDlg::onDpi);
}

void MetricsDlg::onUnit(int index) {
  CFigContext *ctx = document();
  if (!ctx)
    return;
  // Row 0 is metric and any other row means inches, matching showPageSettings.
  const bool metric = index == 0;
  if (ctx->metric != metric) {
    ctx->metric = metric;
    gridPreferences.metric = metric;
    // The unit is part of the saved figure.
    ctx->setModifiedflag();
    if (DocumentView *view = activeView()) {
      view->viewUpdateRulers();
      view->viewRedisplay();
    }
    updatePageSizes(ctx);
  }
  // Sent even when the document already had this unit, though not when there is no document.
  emit unitChanged(index);
}

void MetricsDlg::onPageFormat(int) {
  CFigContext *ctx = document();
  if (!ctx)
    return;
  // The index is read from the box, not from the argument. Without a row the document keeps its
  // paper.
  disconnectPageSignals();
  const int index = ui.cbPageFormat->currentIndex();
  if (index >= 0 && ctx->paperIndex != index) {
    ctx->paperIndex = index;
    // The paper is part of the saved figure.
    ctx->setModifiedflag();
    if (DocumentView *view = activeView()) {
      view->viewUpdateSliders();
      view->viewRedisplay();
    }
    // Reads the new paper from the document, so it has to come after paperIndex is stored.
    updatePageSizes(ctx);
  }
  connectPageSignals();
}

void MetricsDlg::onOrientation(int index) {
  CFigContext *ctx = document();
  if (!ctx)
    return;
  // Row 1 is landscape. The comparison that follows keeps an unchanged choice from marking the
  // document as modified.
  const bool landscape = index == 1;
  if (ctx->landscape == landscape)
    return;
  ctx->landscape = landscape;
  // The orientation is part of the saved figure.
  ctx->setModifiedflag();
  if (DocumentView *view = activeView()) {
    view->viewUpdateSliders();
    view->viewRedisplay();
  }
  updatePageSizes(ctx);
}

void MetricsDlg::onShowMargin(int state) {
  CFigContext *ctx = document();
  if (!ctx || ctx->showMargin == checked(state))
    return;
  // Unlike unit, paper and orientation, this does not mark the document as modified.
  ctx->showMargin = checked(state);
  if (DocumentView *view = activeView())
    view->viewRedisplay();
}

void MetricsDlg::onFontBase(int state) {
  // A preference: it holds for every document, also when none is open.
  if (gridPreferences.fontBase72dpi == checked(state))
    return;
  gridPreferences.fontBase72dpi = checked(state);
  if (DocumentView *view = activeView())
    view->viewRedisplay();
}

void MetricsDlg::onHorzRuler(int state) {
  if (gridPreferences.horzRuler == checked(state))
    return;
  // Stored before the call below because addRulers reads the flag from gridPreferences.
  gridPreferences.horzRuler = checked(state);
  applyToDocuments(addRulers);
}

void MetricsDlg::onVertRuler(int state) {
  if (gridPreferences.vertRuler == checked(state))
    return;
  gridPreferences.vertRuler = checked(state);
  applyToDocuments(addRulers);
}

void MetricsDlg::onBackgroundColor(bool) {
  // A preference: it holds for every document, also when none is open.
  const QColor colour = askColour(gridPreferences.backgroundColour);
  // An invalid colour means that none was chosen: preference, swatch and view stay as they are.
  if (!colour.isValid())
    return;
  gridPreferences.backgroundColour = colour;
  paintSwatch(ui.backgroundColor, colour);
  if (DocumentView *view = activeView())
    view->viewRedisplay();
}

// --- Grid --------------------------------------------------------------------

void MetricsDlg::showGridSettings(CFigContext *ctx) {
  if (!ctx)
    return;
  // Otherwise setting the grid row would call onGridMode and so change the main window's grid
  // while it is merely being shown.
  disconnectGridSignals();
  // With the grid off, row 0 is shown whatever gridIndex holds; the index itself is kept. Step and
  // pen style below still come from the grid at gridIndex.
  if (!ctx->gridOn)
    ui.cbGridMode->setCurrentIndex(0);
  else if (ctx->gridIndex < ui.cbGridMode->count())
    ui.cbGridMode->setCurrentIndex(ctx->gridIndex);
  if (GridDefinition *grid = gridDefinitionAt(ctx->gridIndex)) {
    ui.stepSize->setValue(static_cast<double>(grid->stepSize));
    // Looks the pen style up by value, as Qt's numbering differs from the row order: Qt::SolidLine
    // is 1 but sits in row 4. A style not in the table leaves the row as it was.
    for (int row = 0; row < 5; ++row) {
      if (gridPenStyles[row] == grid->penStyle) {
        ui.cbPenStyle->setCurrentIndex(row);
        break;
      }
    }
  }
  if (ctx->magnetMode >= 0 && ctx->magnetMode <= 4)
    ui.cbMagnetMode->setCurrentIndex(ctx->magnetMode);
  ui.snapToGridUsingLineWidth->setChecked(gridPreferences.snapToGridUsingLineWidth);
  // Works on the active document rather than on ctx, so ctx is expected to be the active one.
  setWidgetStates();
  connectGridSignals();
}

void MetricsDlg::setWidgetStates() {
  CFigContext *ctx = document();
  if (!ctx)
    return;
  // Built-in grids fill the first BUILT_IN_GRID_COUNT places and the user's own follow, so the
  // index alone tells them apart. Deleting, step size, pen style and renaming are open for the
  // latter.
  const bool custom = ctx->gridIndex >= BUILT_IN_GRID_COUNT;
  ui.deleteCustomGrid->setEnabled(custom);
  ui.stepSize->setEnabled(custom);
  ui.cbPenStyle->setEnabled(custom);
  // Editing the list's text renames the grid; the line edit comes and goes
  // with that, so its edits are connected anew each time.
  const QSignalBlocker block(ui.cbGridMode);
  ui.cbGridMode->setEditable(custom);
}

void MetricsDlg::fillGridTypes() {
  // Clearing and refilling the list changes the current row, and each change would otherwise reach
  // onGridMode and set a grid.
  disconnect(ui.cbGridMode, &QComboBox::currentIndexChanged, this, &MetricsDlg::onGridMode);
  const int row = ui.cbGridMode->currentIndex();
  ui.cbGridMode->clear();
  QMenu *menu = mainFrame ? mainFrame->gridChoiceMenu() : nullptr;
  QToolButton *button = mainFrame ? mainFrame->gridChoiceButton() : nullptr;
  if (menu) {
    // The entries of the last build go with it: no entry may keep an index
    // that now names another grid, and the button must not collect them.
    const QList<QAction *> old = menu->actions();
    // The entries are created with the button as parent, so clearing the menu does not delete
    // them. They are listed before the clear, as the menu knows none of them afterwards.
    menu->clear();
    qDeleteAll(old);
  }
  for (int i = 0; i < gridDefinitions.size(); ++i) {
    GridDefinition *grid = gridDefinitions.at(i);
    // Reset first, so that without a menu the pointer is null and not a leftover to a deleted
    // action.
    grid->menuAction = nullptr;
    if (menu) {
      auto *action = new QAction(QIcon(grid->iconPath), grid->name, button);
      grid->menuAction = action;
      menu->addAction(action);
      // The entry keeps its index by value. It stays right until gridDefinitions changes, after
      // which this method has to run again.
      connect(action, &QAction::triggered, this, [this, i] { onGridMode(i); });
    }
    ui.cbGridMode->addItem(grid->name);
  }
  if (row >= 0 && row < ui.cbGridMode->count())
    ui.cbGridMode->setCurrentIndex(row);
  connect(ui.cbGridMode, &QComboBox::currentIndexChanged, this, &MetricsDlg::onGridMode);
}

// Reached from the list and from the entries of the grid menu. Nothing is stored here; the main
// window's setGrid makes the change.
void MetricsDlg::onGridMode(int index) {
  if (!document() || !mainFrame || index < 0)
    return;
  mainFrame->setGrid(index, nullptr);
}

void MetricsDlg::onMagnetMode(int index) {
  CFigContext *ctx = document();
  if (!ctx || index < 0 || index > 4)
    return;
  // The choice goes to the document and to the preferences alike.
  ctx->magnetMode = index;
  gridPreferences.magnetMode = index;
}

void MetricsDlg::onSnapToGridUsingLineWidth(int state) {
  gridPreferences.snapToGridUsingLineWidth = checked(state);
}

void MetricsDlg::onStepSize(double value) {
  CFigContext *ctx = document();
  if (!ctx)
    return;
  // Only custom grids take another step; the field is disabled for the others.
  if (ctx->gridIndex < BUILT_IN_GRID_COUNT)
    return;
  // Grid definitions are shared, so the new step holds for each document whose gridIndex names
  // this grid, not just for the active one.
  setGridStepSize(gridDefinitionAt(ctx->gridIndex), static_cast<float>(value));
  if (DocumentView *view = activeView())
    view->viewRedisplay();
}

void MetricsDlg::onPenStyle(int index) {
  CFigContext *ctx = document();
  GridDefinition *grid = ctx ? gridDefinitionAt(ctx->gridIndex) : nullptr;
  if (!grid || ctx->gridIndex < BUILT_IN_GRID_COUNT || index < 0 || index > 4)
    return;
  // Rows 0 to 4 are let through because gridPenStyles has five entries; a longer table needs a
  // wider check above.
  grid->penStyle = gridPenStyles[index];
  if (DocumentView *view = activeView())
    view->viewRedisplay();
}

void MetricsDlg::onGridColor(bool) {
  CFigContext *ctx = document();
  if (!ctx)
    return;
  const QColor colour = askColour(gridPreferences.gridColour);
  if (!colour.isValid())
    return;
  gridPreferences.gridColour = colour;
  // The colour is common to all grids, so it is copied into each definition. Grids added later
  // take it from the preference in onOpenCustomGridDlg.
  for (GridDefinition *grid : gridDefinitions)
    grid->color = colour;
  paintSwatch(ui.gridColor, colour);
  if (ctx->gridOn)
    if (DocumentView *view = activeView())
      view->viewRedisplay();
}

void MetricsDlg::onOpenCustomGridDlg(bool) {
  CFigContext *ctx = document();
  if (!ctx)
    return;
  QString name;
  {
    // The inner block ends the prompt before the new grid is built and shown. Anything but
    // acceptance returns with no grid added.
    CustomGridDlg prompt;
    prompt.setModal(true);
    prompt.show();
    if (prompt.exec() != QDialog::Accepted)
      return;
    name = prompt.getText();
  }
  // Appended at the end, so the indices that documents already hold stay valid. The new grid
  // starts dotted, with a step of 1.
  gridDefinitions.append(createGridDefinition(name, name, gridPreferences.gridColour, Qt::DotLine,
                                              QString::fromLatin1(CUSTOM_GRID_ICON), 1.0f));
  // Has to run before setGrid so that the list already has a row for the new index, which is size
  // - 1.
  fillGridTypes();
  if (mainFrame)
    mainFrame->setGrid(gridDefinitions.size() - 1, ctx);
}

void MetricsDlg::onCustomGridNameChanged(const QString &text) {
  // Arrives at each change of the list's text, also for built-in grids and with no row; those are
  // left alone.
  const int row = ui.cbGridMode->currentIndex();
  GridDefinition *grid = gridDefinitionAt(row);
  if (row < BUILT_IN_GRID_COUNT || !grid)
    return;
  // Editing the line does not alter the list item by itself. The name lives in the item, the
  // definition and the menu entry, and all three are kept equal.
  ui.cbGridMode->setItemText(row, text);
  grid->name = text;
  if (grid->menuAction)
    grid->menuAction->setText(text);
}

void MetricsDlg::onDeleteCustomGrid(bool) {
  if (!document())
    return;
  // Removing the current row selects another one, which would set a grid while list and
  // definitions are out of step.
  disconnect(ui.cbGridMode, &QComboBox::currentIndexChanged, this, &MetricsDlg::onGridMode);
  const int row = ui.cbGridMode->currentIndex();
  GridDefinition *grid = gridDefinitionAt(row);
  if (row < BUILT_IN_GRID_COUNT || !grid) {
    // This early return has to restore the connection itself, or the list would stop responding.
    connect(ui.cbGridMode, &QComboBox::currentIndexChanged, this, &MetricsDlg::onGridMode);
    return;
  }
  ui.cbGridMode->removeItem(row);
  // The list holds plain pointers: removing one does not free the grid, so grid remains usable
  // until it is deleted below.
  gridDefinitions.removeAt(row);
  if (QMenu *menu = mainFrame ? mainFrame->gridChoiceMenu() : nullptr)
    menu->removeAction(grid->menuAction);
  delete grid->menuAction;
  delete grid;
  connect(ui.cbGridMode, &QComboBox::currentIndexChanged, this, &MetricsDlg::onGridMode);
  // Later grids have moved up by one: after deleting row 7, the grid in row 8 is in row 7. Menu
  // entries built before still hold the old numbers and are replaced here.
  fillGridTypes();
  if (mainFrame)
    mainFrame->setGrid(0, nullptr);
  // Other documents may hold an index that now names another grid, so they go back to 0 as well.
  applyToDocuments(resetGrid);
}

// Goes on after the first hit, so each grid with step 0 gets its own warning.
bool MetricsDlg::validate() {
  bool valid = true;
  for (const GridDefinition *grid : gridDefinitions) {
    if (grid->stepSize == 0.0f) {
      hooks::messageBox(hooks::MessageKind::Warning, tr("Warning"),
                        tr("Please enter a value greater than 0 for grid %1").arg(grid->name),
                        hooks::Ok, hooks::Ok);
      valid = false;
    }
  }
  return valid;
}

// QDialog sends accepting, rejecting and closing through done(), so the dialog stays open in all
// three cases while a grid has step size 0.
void MetricsDlg::done(int r) {
  if (validate())
    QDialog::done(r);
}
