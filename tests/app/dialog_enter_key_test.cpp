// Enter in a field of any dialog commits that field: no push button of the
// dialog is clicked behind the user's back, no prompt opens and the dialog
// stays, except where the dialog has OK and Cancel and Enter means OK. Every
// dialog of the program, built over the main window as the window builds it,
// with a figure open so that the object dialogs have their objects.

#include "FigureWindowFixture.h"
#include "ScriptedDialogs.h"

#include "attributes/ArcValuesDlg.h"
#include "attributes/ArrowAttrsDlg.h"
#include "attributes/BoxValuesDlg.h"
#include "attributes/EllipseValuesDlg.h"
#include "attributes/FigurePropertiesDlg.h"
#include "attributes/FontsDlg.h"
#include "attributes/PictureDlg.h"
#include "attributes/PointsDlg.h"
#include "attributes/SplinePointsDlg.h"
#include "attributes/TextCoordsDlg.h"
#include "attributes/TextEnterDlg.h"
#include "export/ExportDlg.h"
#include "export/GenericTextEditDlg.h"
#include "library/LibraryDlg.h"
#include "preferences/AboutDlg.h"
#include "preferences/CustomGridDlg.h"
#include "preferences/FigColorDlg.h"
#include "preferences/MetricsDlg.h"
#include "preferences/PreferencesDlg.h"
#include "preferences/colorQuestion.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

// One object of each kind that has a dialog of its own.
const QByteArray FIGURE = "#FIG 3.2  Produced by hand\n"
                          "Landscape\nCenter\nMetric\nA4\n100.00\nSingle\n-2\n"
                          "1200 2\n"
                          "1 1 0 1 0 7 50 -1 -1 0.000 1 0.0000 4000 1000 500 300 4000 1000 4500 "
                          "1300\n"
                          "2 2 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t 100 2100 1100 2100 1100 2700 100 2700 100 2100\n"
                          "5 1 0 1 0 7 50 -1 -1 0.000 0 1 0 0 4000.000 4000.000 3000 4000 4000 "
                          "3000 5000 4000\n"
                          "3 4 0 1 0 7 50 -1 -1 0.000 0 0 0 4\n"
                          "\t 3000 2100 4000 2100 4000 2700 5000 2700\n"
                          "\t 0.000 -1.000 0.500 0.000\n"
                          "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 1 0 3\n"
                          "\t 1 1 1.00 60.00 120.00\n"
                          "\t 6000 6000 7000 6000 7000 7000\n"
                          "4 0 0 50 -1 0 12 0.0000 4 135 450 6000 4000 Text\\001\n"
                          "2 5 0 1 0 -1 50 -1 -1 0.000 0 0 -1 0 0 5\n"
                          "\t0 missing.png\n"
                          "\t 0 9000 1200 9000 1200 10200 0 10200 0 9000\n";

enum Obj { ELLIPSE, BOX, ARC, SPLINE, POLYLINE, TEXT, PICTURE };

QColor recordColourQuestion(const QColor &) {
  return QColor(); // cancelled
}

// The fields a user types into and ends with Enter: text lines, spin boxes
// and combo boxes (the key goes to the widget that has the focus).
QList<QWidget *> fieldsOf(QDialog *dialog) {
  QList<QWidget *> fields;
  for (QWidget *w : dialog->findChildren<QWidget *>()) {
    if (!w->isVisible() || !w->isEnabled())
      continue;
    if (qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w))
      fields << w;
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
      // A spin box's or combo box's own line is reached through its owner;
      // an item view's editor does not stay open here.
      if (!edit->isReadOnly() && !qobject_cast<QAbstractSpinBox *>(w->parentWidget()) &&
          !qobject_cast<QComboBox *>(w->parentWidget()))
        fields << w;
  }
  return fields;
}

} // namespace

class DialogEnterKeyTest : public FigureWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    boxes = std::make_unique<ScriptedMessageBoxes>();
    files = std::make_unique<ScriptedFileDialogs>();
    colorQuestion = recordColourQuestion;
    ASSERT_NO_FATAL_FAILURE(openFigure(QStringLiteral("enter.fig"), FIGURE));
  }
  void TearDown() override {
    owned.reset();
    colorQuestion = nullptr;
    files.reset();
    boxes.reset();
    FigureWindowTest::TearDown();
  }

  // A dialog the test builds as the window does, over the window, shown.
  template <class D, class... Args> D *make(Args... args) {
    auto *dlg = new D(args...);
    owned.reset(dlg);
    dlg->show();
    return dlg;
  }
  template <class D> D *valueDialog(Obj index) {
    ctx->curObject = ctx->drawing.objects.at(index);
    return make<D>(window.get(), Qt::Dialog, ctx);
  }

  // Enter in each field of the dialog; returns what it set off, one line
  // per field: the buttons clicked and the prompts opened.
  QStringList enterInEveryField(QDialog *dialog, QPushButton *ok) {
    QStringList effects;
    QStringList happened;
    QObject guard;
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
      QObject::connect(button, &QPushButton::clicked, &guard, [button, ok, &happened] {
        if (button != ok)
          happened << QStringLiteral("clicked %1 \"%2\"")
                          .arg(button->objectName(), button->text().remove('&'));
      });
    // A prompt that opens is noted and dismissed, or the test would wait
    // for it.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget *modal = QApplication::activeModalWidget();
      if (!modal || modal == dialog)
        return;
      if (!ok)
        happened << QStringLiteral("opened \"%1\"").arg(modal->windowTitle());
      if (auto *d = qobject_cast<QDialog *>(modal))
        d->reject();
      else
        modal->close();
    });
    poll.start();
    const int boxesBefore = boxes->shown.size();
    const int filesBefore = files->asked.size();
    const QList<QWidget *> fields = fieldsOf(dialog);
    for (QWidget *field : fields) {
      if (!dialog->isVisible())
        dialog->show(); // OK ended it: open it again for the next field
      dialog->activateWindow();
      field->setFocus(Qt::OtherFocusReason);
      QApplication::processEvents();
      happened.clear();
      QTest::keyClick(field, Qt::Key_Return);
      QTest::qWait(30);
      // What OK does (asking for a file, a box about what is missing) is
      // what Enter means there.
      for (int i = boxesBefore; i < boxes->shown.size() && !ok; ++i)
        happened << QStringLiteral("box \"%1\"").arg(boxes->shown.at(i).title);
      boxes->shown.erase(boxes->shown.begin() + boxesBefore, boxes->shown.end());
      for (int i = filesBefore; i < files->asked.size() && !ok; ++i)
        happened << QStringLiteral("file question \"%1\"").arg(files->asked.at(i).caption);
      files->asked.erase(files->asked.begin() + filesBefore, files->asked.end());
      if (!ok && !dialog->isVisible())
        happened << QStringLiteral("closed the dialog");
      if (!happened.isEmpty())
        effects << QStringLiteral("%1: %2").arg(field->objectName(), happened.join(", "));
    }
    poll.stop();
    return effects;
  }

  std::unique_ptr<ScriptedMessageBoxes> boxes;
  std::unique_ptr<ScriptedFileDialogs> files;
  std::unique_ptr<QDialog> owned; // the dialog the test built, if any
};

TEST_F(DialogEnterKeyTest, EnterInAFieldOnlyCommitsIt) {
  struct Case {
    const char *name;
    std::function<QDialog *()> open;
    bool okOnEnter; // the dialog has OK and Cancel: Enter means OK
  };
  const Case cases[] = {
      {"Grid and Metrics",
       [&] {
         window->onOpenMetricsDlg();
         return window->metricsDlg;
       },
       false},
      {"Object Libraries",
       [&] {
         window->onOpenLibraryDlg();
         return window->libraryDlg;
       },
       false},
      {"Preferences",
       [&] {
         window->onOpenPreferencesDlg();
         return window->preferencesDlg;
       },
       true},
      {"Colours",
       [&] {
         window->showColorDialog();
         return window->colorDlg;
       },
       false},
      {"Fonts",
       [&] {
         window->fontsDlg->show();
         return window->fontsDlg;
       },
       false},
      {"Custom grid", [&] { return make<CustomGridDlg>(); }, true},
      {"About", [&] { return make<AboutDlg>(window.get()); }, false},
      {"Export",
       [&] {
         child->exportDialog()->setFigContext(ctx);
         child->exportDialog()->setPathAndName(path);
         child->exportDialog()->show();
         return child->exportDialog();
       },
       true},
      {"Export text", [&] { return make<GenericTextEditDlg>(nullptr); }, true},
      {"Figure properties",
       [&] {
         auto *d = make<FigurePropertiesDlg>(child);
         d->setDrawing(&ctx->drawing);
         return d;
       },
       true},
      {"Enter text", [&] { return make<TextEnterDlg>(child); }, true},
      {"Ellipse values", [&] { return valueDialog<EllipseValuesDlg>(ELLIPSE); }, false},
      {"Box points", [&] { return valueDialog<BoxValuesDlg>(BOX); }, false},
      {"Arc points", [&] { return valueDialog<ArcValuesDlg>(ARC); }, false},
      {"Spline points", [&] { return valueDialog<SplinePointsDlg>(SPLINE); }, false},
      {"Polyline points", [&] { return valueDialog<PointsDlg>(POLYLINE); }, false},
      {"Text coordinates", [&] { return valueDialog<TextCoordsDlg>(TEXT); }, false},
      {"Arrow sizes",
       [&] {
         ctx->curObject = ctx->drawing.objects.at(POLYLINE);
         return make<ArrowAttrsDlg>(window.get(), Qt::Dialog, ctx);
       },
       false},
      {"Picture",
       [&] {
         ctx->curObject = ctx->drawing.objects.at(PICTURE);
         return make<PictureDlg>(child, Qt::Dialog, ctx,
                                 static_cast<FigLine *>(ctx->drawing.objects.at(PICTURE)));
       },
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QDialog *dialog = c.open();
    ASSERT_NE(dialog, nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(dialog->isVisible());
    auto *buttonBox = dialog->findChild<QDialogButtonBox *>();
    QPushButton *ok = buttonBox ? buttonBox->button(QDialogButtonBox::Ok) : nullptr;
    EXPECT_EQ(ok != nullptr, c.okOnEnter);
    // Every page of a dialog with tabs.
    QList<QTabWidget *> tabs = dialog->findChildren<QTabWidget *>();
    QStringList effects;
    if (tabs.isEmpty()) {
      effects = enterInEveryField(dialog, ok);
    } else {
      for (QTabWidget *tab : tabs)
        for (int page = 0; page < tab->count(); ++page) {
          if (!tab->isTabEnabled(page))
            continue;
          if (!dialog->isVisible())
            dialog->show();
          tab->setCurrentIndex(page);
          QApplication::processEvents();
          effects << enterInEveryField(dialog, ok);
        }
    }
    effects.removeDuplicates();
    EXPECT_EQ(effects, QStringList());
    if (ok) {
      // Enter in a text line of an OK dialog is OK.
      EXPECT_TRUE(ok->isDefault() || !dialog->isVisible());
    }
    dialog->hide();
    owned.reset();
  }
}

} // namespace TRAZEL_UNITY_ID
