// The export dialog's layout as File > Export... shows it: on every format
// row, every widget of the general and grid groups, of the row's page and
// of the rest of the dialog at least as large as its minimum size hint and
// inside its parent, in the dialog's default size; and the dialog can be
// made larger.

#include "ExportSession.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QListWidget>
#include <QStackedWidget>

namespace TRAZEL_UNITY_ID {

namespace {

const QByteArray FIGURE =
    "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n"
    "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
    "\t 600 600 3000 600 3000 2400 600 2400 600 600\n";

// A part of a composite widget (the edit of a spin box, the viewport of a
// list): its owner lays it out.
bool insideComposite(const QWidget *w, const QWidget *top) {
  for (const QWidget *p = w->parentWidget(); p && p != top; p = p->parentWidget())
    if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p) ||
        qobject_cast<const QAbstractScrollArea *>(p))
      return true;
  return false;
}

// What is wrong with the visible widgets under top: smaller than their
// minimum size hint (as far as their own limits let them), or reaching out
// of their parent.
QStringList squeezedOrClipped(QWidget *top) {
  QStringList found;
  for (QWidget *w : top->findChildren<QWidget *>()) {
    if (!w->isVisibleTo(top) || insideComposite(w, top))
      continue;
    const QString name =
        QStringLiteral("%1 (%2)").arg(w->objectName(), QLatin1String(w->metaObject()->className()));
    const QSize hint = w->minimumSizeHint();
    if (hint.isValid()) {
      const QSize need = hint.expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
      if (w->width() < need.width() || w->height() < need.height())
        found << QStringLiteral("%1 is %2 x %3, needs %4 x %5")
                     .arg(name)
                     .arg(w->width())
                     .arg(w->height())
                     .arg(need.width())
                     .arg(need.height());
    }
    if (w->parentWidget() && !w->parentWidget()->rect().contains(w->geometry()))
      found << QStringLiteral("%1 reaches out of its parent").arg(name);
  }
  return found;
}

class ExportDialogLayoutTest : public ExportSessionTest {};

} // namespace

TEST_F(ExportDialogLayoutTest, EveryWidgetOfEveryRowHasItsSizeInTheDefaultSize) {
  const QString path = folder(QStringLiteral("layout")) + QStringLiteral("/figure.fig");
  ASSERT_TRUE(testsupport::writeFile(path, FIGURE));
  ASSERT_NE(openFigure(path), nullptr);

  ExportRequest request;
  request.pressCancel = true;
  QSize defaultSize;
  bool resizable = false;
  int rowsSeen = 0;
  request.setUp = [&](Ui_ExportDlgForm *form) {
    QWidget *dialog = form->exportFormatList->window();
    QApplication::processEvents();
    defaultSize = dialog->size();
    for (int row = 0; row < EXPORT_FORMAT_ROWS; ++row) {
      SCOPED_TRACE(exportRowText(row).toStdString());
      form->exportFormatList->setCurrentRow(row);
      QApplication::processEvents();
      ASSERT_EQ(form->stackedWidget->currentIndex(), row);
      EXPECT_EQ(dialog->size(), defaultSize) << "a row keeps the dialog's size";
      const QStringList found = squeezedOrClipped(dialog);
      EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
      ++rowsSeen;
    }
    dialog->resize(defaultSize + QSize(200, 150));
    QApplication::processEvents();
    resizable = dialog->size() == defaultSize + QSize(200, 150);
    dialog->resize(defaultSize);
  };
  const ExportOutcome outcome = runExport(request);
  EXPECT_TRUE(outcome.dialogShown);
  EXPECT_EQ(rowsSeen, EXPORT_FORMAT_ROWS);
  EXPECT_TRUE(resizable);
  EXPECT_GE(defaultSize.width(), 610);
  EXPECT_GE(defaultSize.height(), 600);
}

} // namespace TRAZEL_UNITY_ID
