// Labels shown whole on the real main window: the update page, the LaTeX
// tab of the fonts panel and the box values dialog, each reached as a user
// reaches it (the Update tool, the text page's font button, the box page's
// "Points..." button), every text at least as wide as it asks to be.

#include "FigureWindowFixture.h"
#include "ScriptedDialogs.h"

#include "app/ShapesToolbar.h"
#include "attributes/FontsDlg.h"
#include "model/gfx_math.h"
#include "model/settings.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace TRAZEL_UNITY_ID {

namespace {

// A box whose upper left corner lies at seven-digit negative coordinates,
// its right side in view, and a text.
const QByteArray FIGURE = "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n"
                          "1200 2\n"
                          "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t -1234567 -1234567 1500 -1234567 1500 1500 -1234567 1500 -1234567 "
                          "-1234567\n"
                          "4 0 0 50 -1 0 12 0.0000 4 135 420 2400 2100 Text\\001\n";

// What a widget lacks to show its text whole, empty when nothing: a label,
// box or field narrower than its size hint, a wrapped label lower than its
// text needs at its width, or one reaching out of what holds it.
QString cut(QWidget *w) {
  QString text;
  if (auto *label = qobject_cast<QLabel *>(w))
    text = label->text();
  else if (auto *button = qobject_cast<QAbstractButton *>(w))
    text = button->text();
  const QString name = QStringLiteral("%1 \"%2\"").arg(w->objectName(), text);
  if (auto *label = qobject_cast<QLabel *>(w); label && label->wordWrap()) {
    if (label->height() < label->heightForWidth(label->width()))
      return QStringLiteral("%1: %2 high, needs %3")
          .arg(name)
          .arg(label->height())
          .arg(label->heightForWidth(label->width()));
  } else if (w->width() < w->sizeHint().width()) {
    return QStringLiteral("%1: %2 wide, needs %3")
        .arg(name)
        .arg(w->width())
        .arg(w->sizeHint().width());
  }
  for (QWidget *p = w; p->parentWidget() && !p->isWindow(); p = p->parentWidget())
    if (!p->parentWidget()->rect().contains(p->geometry()))
      return QStringLiteral("%1: %2 reaches out of %3")
          .arg(name, p->objectName(), p->parentWidget()->objectName());
  return QString();
}

// The cut texts among the visible labels, check boxes, radio buttons and
// number boxes under top.
QStringList cutTexts(QWidget *top) {
  QStringList found;
  for (QWidget *w : top->findChildren<QWidget *>()) {
    if (!w->isVisible())
      continue;
    if (!qobject_cast<QLabel *>(w) && !qobject_cast<QCheckBox *>(w) &&
        !qobject_cast<QRadioButton *>(w) && !qobject_cast<QAbstractSpinBox *>(w))
      continue;
    const QString c = cut(w);
    if (!c.isEmpty())
      found << c;
  }
  return found;
}

// A window whose maximum size is below what its layout needs: a window
// manager keeps it within the maximum, and what lies at its bottom or right
// is cut. Empty when it has room.
QStringList windowLimits(QWidget *window) {
  const QSize need = window->minimumSizeHint();
  const QSize most = window->maximumSize();
  if (most.width() >= need.width() && most.height() >= need.height())
    return {};
  return {QStringLiteral("%1 may be at most %2 x %3, needs %4 x %5")
              .arg(window->objectName())
              .arg(most.width())
              .arg(most.height())
              .arg(need.width())
              .arg(need.height())};
}

class WholeLabelsTest : public FigureWindowTest {
protected:
  void SetUp() override {
    savedUnit = otherPreferencesData.preferredUnit;
    otherPreferencesData.preferredUnit = UNIT_FIG;
    MainWindowTest::SetUp();
    // Asked whether to shift the figure back on the page, the user says no.
    ScriptedMessageBoxes questions;
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("whole-labels.fig"), FIGURE));
    ASSERT_EQ(questions.shown.size(), 1);
    // The main window as a user's: shown at its default size.
    QApplication::processEvents();
  }

  // Runs action, which opens a modal dialog; inspect sees it, then it is
  // closed. False when no dialog opened.
  bool inModal(const std::function<void()> &action, const std::function<void(QWidget *)> &inspect) {
    bool opened = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget *modal = QApplication::activeModalWidget();
      if (!modal || opened)
        return;
      opened = true;
      poll.stop();
      inspect(modal);
      if (auto *dialog = qobject_cast<QDialog *>(modal))
        dialog->reject();
    });
    poll.start();
    action();
    poll.stop();
    return opened;
  }

  void TearDown() override {
    otherPreferencesData.preferredUnit = savedUnit;
    FigureWindowTest::TearDown();
  }

  void selectAt(QPoint at) {
    window->deselectAll();
    window->toolPalette->buttonFor(cmd::SelectObjects)->click();
    click(at);
  }

  int savedUnit = 0;
};

} // namespace

TEST_F(WholeLabelsTest, EveryLabelShowsWhole) {
  const struct {
    const char *name;
    std::function<QStringList()> cutIn;
  } rows[] = {
      {"update page",
       [&] {
         window->toolPalette->buttonFor(cmd::Update)->click();
         QApplication::processEvents();
         QWidget *page = window->attrPages[PAGE_UPDATE];
         EXPECT_TRUE(page->isVisible());
         return cutTexts(page);
       }},
      {"fonts panel, LaTeX tab",
       [&] {
         selectAt({2400, 2100});
         QStringList found;
         const bool opened = inModal(
             [&] {
               window->attrPages[PAGE_TEXT]->findChild<QPushButton *>("openFontSel")->click();
             },
             [&](QWidget *panel) {
               auto *tabs = panel->findChild<QTabWidget *>("fontsTabWidget");
               tabs->setCurrentIndex(1);
               QApplication::processEvents();
               found = cutTexts(tabs->currentWidget());
               found << windowLimits(panel);
             });
         EXPECT_TRUE(opened);
         return found;
       }},
      {"box values, seven-digit negative corners",
       [&] {
         selectAt({1500, 600});
         EXPECT_NE(ctx->curObject, nullptr);
         QStringList found;
         const bool opened = inModal(
             [&] {
               window->attrPages[PAGE_BOX]->findChild<QPushButton *>("openPointsDlg")->click();
             },
             [&](QWidget *dialog) {
               QApplication::processEvents();
               found = cutTexts(dialog) << windowLimits(dialog);
             });
         EXPECT_TRUE(opened);
         return found;
       }},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.name);
    const QStringList found = r.cutIn();
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
  }
}

} // namespace TRAZEL_UNITY_ID
