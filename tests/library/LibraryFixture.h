#pragma once
// A clip library dialog over a library root of the test's own, beside a main
// window started as the program starts it; message boxes answer from a
// script and the status line is recorded. Clip files are written here as
// FIG text.

#include "app/MainWindowFixture.h"
#include "app/ScriptedDialogs.h"

#include "library/LibraryDlg.h"
#include "library/LibraryViews.h"
#include "model/hooks.h"
#include "model/settings.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace librarytest {

// A FIG 3.2 file: header, optional colour lines and figure comment, objects.
inline QByteArray figFile(const QByteArray &objects, const QByteArray &colours = QByteArray(),
                          const QByteArray &comment = QByteArray()) {
  QByteArray text = "#FIG 3.2  Produced by a test\nLandscape\nCenter\nInches\nLetter\n100.00\n"
                    "Single\n-2\n";
  if (!comment.isEmpty())
    text += "# " + comment + "\n";
  text += "1200 2\n" + colours + objects;
  return text;
}

// A box polyline without line width from (x0, y0) to (x1, y1).
inline QByteArray box(int x0, int y0, int x1, int y1, int pen = 0) {
  return QByteArray("2 2 0 0 ") + QByteArray::number(pen) + " 7 50 -1 -1 0.000 0 0 -1 0 0 5\n\t " +
         QByteArray::number(x0) + " " + QByteArray::number(y0) + " " + QByteArray::number(x1) +
         " " + QByteArray::number(y0) + " " + QByteArray::number(x1) + " " +
         QByteArray::number(y1) + " " + QByteArray::number(x0) + " " + QByteArray::number(y1) +
         " " + QByteArray::number(x0) + " " + QByteArray::number(y0) + "\n";
}

inline bool put(const QString &path, const QByteArray &bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  return file.write(bytes) == bytes.size();
}

} // namespace librarytest

class LibraryTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    savedLibrary = librarySettings;
    static int made = 0;
    root = testsupport::privateRoot() + QStringLiteral("/library-%1").arg(++made);
    QDir().mkpath(root);
    librarySettings.libraryRootDirectory = root;
    boxes = std::make_unique<ScriptedMessageBoxes>();
    savedStatus = hooks::windowHooks().showStatus;
    hooks::windowHooks().showStatus = [this](const QString &text, int) { status << text; };
  }

  void TearDown() override {
    dialog.reset();
    hooks::windowHooks().showStatus = savedStatus;
    boxes.reset();
    librarySettings = savedLibrary;
    LibraryDlg::directoryQuestion = nullptr;
    MainWindowTest::TearDown();
  }

  // The dialog, made after the test laid out its library, and shown.
  LibraryDlg *open() {
    dialog = std::make_unique<LibraryDlg>(window.get());
    dialog->resize(540, 498);
    dialog->show();
    QApplication::processEvents();
    return dialog.get();
  }

  QTreeWidget *tree() const { return dialog->findChild<QTreeWidget *>("dirTree"); }
  QListWidget *list() const { return dialog->findChild<QListWidget *>("thumbnails"); }
  QPushButton *button(const char *name) const { return dialog->findChild<QPushButton *>(name); }

  QStringList topFolders() const {
    QStringList names;
    for (int i = 0; i < tree()->topLevelItemCount(); ++i)
      names << tree()->topLevelItem(i)->text(0);
    return names;
  }
  QStringList rows() const {
    QStringList names;
    for (int i = 0; i < list()->count(); ++i)
      names << list()->item(i)->text();
    return names;
  }
  // The folder item at a relative path ("A/B").
  QTreeWidgetItem *folder(const QString &path) const {
    QTreeWidgetItem *item = nullptr;
    for (const QString &part : path.split('/')) {
      QTreeWidgetItem *found = nullptr;
      const int n = item ? item->childCount() : tree()->topLevelItemCount();
      for (int i = 0; i < n && !found; ++i) {
        QTreeWidgetItem *c = item ? item->child(i) : tree()->topLevelItem(i);
        if (c->text(0) == part)
          found = c;
      }
      if (!found)
        return nullptr;
      item = found;
    }
    return item;
  }

  // A real click on a folder (its parents opened so that it shows).
  void clickFolder(QTreeWidgetItem *item) {
    for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
      p->setExpanded(true);
    tree()->scrollToItem(item);
    QApplication::processEvents();
    const QRect rect = tree()->visualItemRect(item);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QApplication::processEvents();
  }
  void clickRow(int row) {
    QListWidgetItem *item = list()->item(row);
    list()->scrollToItem(item);
    const QRect rect = list()->visualItemRect(item);
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QApplication::processEvents();
  }
  void press(const char *name) {
    QPushButton *b = button(name);
    ASSERT_TRUE(b->isEnabled()) << name;
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
  }

  // The in-place editor open in a view, or null.
  static QLineEdit *editor(QAbstractItemView *view) {
    QApplication::processEvents();
    // Closed editors go with the deferred deletions, which no event loop
    // runs here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return view->viewport()->findChild<QLineEdit *>();
  }
  // Types text into the open editor and ends the edit with key (Return
  // commits, Escape cancels).
  void type(QAbstractItemView *view, const QString &text, Qt::Key key = Qt::Key_Return) {
    QLineEdit *edit = editor(view);
    ASSERT_NE(edit, nullptr) << "no editor open";
    edit->selectAll();
    if (!text.isNull())
      edit->setText(text);
    QTest::keyClick(edit, key);
    QApplication::processEvents();
  }

  QStringList boxTitles() const {
    QStringList titles;
    for (const auto &b : boxes->shown)
      titles << b.title;
    return titles;
  }

  QString root;
  LibrarySettings savedLibrary;
  std::unique_ptr<ScriptedMessageBoxes> boxes;
  std::unique_ptr<LibraryDlg> dialog;
  QStringList status;
  decltype(hooks::WindowHooks::showStatus) savedStatus;
};
