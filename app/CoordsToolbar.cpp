#include "app/CoordsToolbar.h"

#include "app/coords.h"
#include "ui_CoordsForm.h"

#include <algorithm>

CoordsToolbar::CoordsToolbar(QTMainFrm *mainFrame, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), ui(new Ui::CoordsForm), mainFrame_(mainFrame) {
  ui->setupUi(this);
  // The form places its frame by hand and gives the panel no layout, so a
  // tool bar would give the panel no more than its minimum height and cut
  // off the lines below the first two: the frame takes the height of its
  // six lines and the panel keeps room for all of the frame.
  QWidget *frame = ui->layoutWidget;
  frame->resize(frame->width(), frame->sizeHint().height());
  setMinimumHeight(std::max(minimumHeight(), frame->geometry().bottom() + 1));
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
