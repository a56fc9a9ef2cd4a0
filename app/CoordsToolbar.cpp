#include "app/CoordsToolbar.h"

#include "app/coords.h"
#include "fig/f_read.h"
#include "model/gfx_math.h"
#include "modes/zoomLimits.h"
#include "ui_CoordsForm.h"

#include <QLayout>

#include <algorithm>

namespace {

// The longest texts the labels can get: positions at the farthest
// coordinate a figure may hold, in pixels at the highest zoom and in either
// unit, and a measure of six digits with a point and a sign (a measure keeps
// at most six significant digits, and no two points of a figure lie a
// million centimetres apart) under each of its names.
QStringList longestTexts(int dpi) {
  QStringList texts;
  const float screen =
      static_cast<float>(FIG_COORD_LIMIT) * static_cast<float>(dpi) / 1200.0f * MAX_ZOOM;
  for (const char *axis : {"X", "Y"})
    texts << QStringLiteral("%1=%2 pt").arg(QLatin1String(axis)).arg(-round2(screen));
  const struct {
    double scale;
    const char *name;
  } units[] = {{FIG_UNITS_PER_CM, "cm"}, {FIG_UNITS_PER_INCH, "in"}};
  for (const auto &unit : units) {
    for (const char *axis : {"X", "Y"})
      texts << formatPosition(axis, -FIG_COORD_LIMIT, unit.scale, unit.name);
    for (const char *label : {"r", "d", "r1", "r2", "d1", "d2", "l", "w", "h", "left", "right"})
      texts << QStringLiteral("%1=%2").arg(QLatin1String(label),
                                           formatMeasure(-8888.88, unit.name));
  }
  return texts;
}

} // namespace

CoordsToolbar::CoordsToolbar(QTMainFrm *mainFrame, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), ui(new Ui::CoordsForm), mainFrame_(mainFrame) {
  ui->setupUi(this);
  // The column is as wide as the longest text a label can show, so that no
  // position or measure is cut while the pointer moves; a column that grew
  // with the texts would shift the drawing under the pointer.
  QWidget *frame = ui->layoutWidget;
  QLabel *probe = ui->coords1;
  const QString shown = probe->text();
  int labelWidth = 0;
  for (const QString &text : longestTexts(std::max(logicalDpiX(), 80))) {
    probe->setText(text);
    labelWidth = std::max(labelWidth, probe->sizeHint().width());
  }
  probe->setText(shown);
  const QMargins margins = frame->layout()->contentsMargins();
  const int frameWidth =
      labelWidth + margins.left() + margins.right() + 2 * ui->layoutWidget->frameWidth();
  frame->setFixedWidth(std::max(frame->minimumWidth(), frameWidth));
  // The form places its frame by hand and gives the panel no layout, so a
  // tool bar would give the panel no more than its minimum size and cut off
  // the lines below the first two: the frame takes the height of its six
  // lines and the panel keeps room for all of the frame.
  frame->resize(frame->width(), frame->sizeHint().height());
  setMinimumHeight(std::max(minimumHeight(), frame->geometry().bottom() + 1));
  setMinimumWidth(std::max(minimumWidth(), frame->geometry().right() + 1));
}

CoordsToolbar::~CoordsToolbar() {
  delete ui;
}

void CoordsToolbar::showCoords(CFigContext *fgc, int x, int y) {
  QString texts[6];
  printCoords(fgc, x, y, &texts[0], &texts[1], &texts[2], &texts[3], &texts[4], &texts[5]);
  QLabel *labels[6] = {ui->coords1, ui->coords2, ui->coords3,
                       ui->coords4, ui->coords5, ui->coords6};
  for (int i = 0; i < 6; ++i)
    labels[i]->setText(texts[i]);
}

void CoordsToolbar::showEllipseCoords(bool metric, FigEllipse *ellipse) {
  QString measure1, measure2;
  ellipseMeasures(metric, ellipse, &measure1, &measure2);
  ui->coords5->setText(measure1);
  ui->coords6->setText(measure2);
}

QString CoordsToolbar::labelText(int index) const {
  QLabel *labels[6] = {ui->coords1, ui->coords2, ui->coords3,
                       ui->coords4, ui->coords5, ui->coords6};
  return index >= 1 && index <= 6 ? labels[index - 1]->text() : QString();
}

QWidget *CoordsToolbar::panelWidget() const {
  return ui->layoutWidget;
}
