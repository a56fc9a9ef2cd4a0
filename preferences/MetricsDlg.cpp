#include "preferences/MetricsDlg.h"

#include <QComboBox>
#include <QVBoxLayout>

MetricsDlg::MetricsDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), zoomCombo_(new QComboBox(this)) {
  setWindowTitle(QStringLiteral("Page and Metrics Setup"));
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(zoomCombo_);
}

void MetricsDlg::showPageSettings(CFigContext *) {}
void MetricsDlg::showGridSettings(CFigContext *) {}
void MetricsDlg::onEditZoom() {}
