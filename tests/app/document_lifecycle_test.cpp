// Documents through the main window's commands: opening (once per file),
// saving and Save As naming, the recent-file list, closing with the save
// question, grid choice per document, and a whole session from the command
// line through the event loop.

#include "MainWindowFixture.h"
#include "ScriptedDialogs.h"

#include "attributes/LayersToolbar.h"
#include "fig/f_read.h"
#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/compoundNesting.h"
#include "model/hooks.h"
#include "model/settings.h"
#include "model/u_msg.h"
#include "preferences/FigColorDlg.h"
#include "render/grid.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace TRAZEL_UNITY_ID {

namespace {

const QByteArray SMALL_FIGURE = "#FIG 3.2\n"
                                "Landscape\n"
                                "Center\n"
                                "Inches\n"
                                "Letter\n"
                                "100.00\n"
                                "Single\n"
                                "-2\n"
                                "1200 2\n"
                                "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n"
                                "\t 600 600 2400 1200\n";

QSettings store() {
  return QSettings(QStringLiteral("Trazel"), QStringLiteral("Trazel"));
}

QStringList recentFiles() {
  return store().value(QStringLiteral("recentFileList")).toStringList();
}

// A new folder of this process, by its canonical path.
QString folder(const QString &name) {
  const QString path = testsupport::tempPath(name);
  QDir(path).removeRecursively();
  QDir().mkpath(path);
  return QFileInfo(path).canonicalFilePath();
}

// A one-line figure in dir; returns its (canonical) path.
QString figureFile(const QString &dir, const QString &name) {
  const QString path = dir + QLatin1Char('/') + name;
  EXPECT_TRUE(testsupport::writeFile(path, SMALL_FIGURE));
  return path;
}

void deleteClosedWindows() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QImage iconImage(const QIcon &icon) {
  return icon.pixmap(16, 16).toImage();
}

class LifecycleTest : public MainWindowTest {
protected:
  void SetUp() override {
    savedDir = QDir::currentPath();
    savedGrid = gridPreferences;
    // No recent files and no stored geometry from an earlier test.
    store().clear();
    MainWindowTest::SetUp();
  }
  void TearDown() override {
    for (QTChildFrm *child : window->documentWindows())
      child->figContext->resetModifiedflag();
    MainWindowTest::TearDown();
    store().clear();
    gridPreferences = savedGrid;
    QDir::setCurrent(savedDir);
  }

  QTChildFrm *childShowing(const QString &file) const {
    QMdiSubWindow *sub = window->findMdiChild(file);
    return sub ? qobject_cast<QTChildFrm *>(sub->widget()) : nullptr;
  }

  // A way by which a file name reaches the window.
  struct OpenRoute {
    const char *name;
    std::function<void()> open;
  };
  // Opening by `route` adds no window and shows one box, saying `text`.
  void expectRefused(const OpenRoute &route, const QString &text) {
    const QList<QTChildFrm *> windows = window->documentWindows();
    ScriptedMessageBoxes boxes;
    route.open();
    deleteClosedWindows();
    EXPECT_EQ(window->documentWindows(), windows);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].text, text);
  }

  QString savedDir;
  GridPreferences savedGrid;
};

} // namespace

TEST_F(LifecycleTest, SaveAsNamesTheFileAndRecordsIt) {
  const QString dir = folder(QStringLiteral("saveas"));
  const struct {
    const char *answer;
    const char *saved; // null: nothing can be written there
  } rows[] = {{"drawing", "drawing.fig"},
              {"drawing.", "drawing.fig"},
              {"old.FIG", "old.FIG"},
              {"a.fig.txt", "a.fig.txt"},
              {"no-such-folder/b", nullptr}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.answer);
    QTChildFrm *child = window->newFile();
    const QString untitledName = child->currentFile;
    child->figContext->setModifiedflag();
    const QStringList recentBefore = recentFiles();
    ScriptedFileDialogs dialogs;
    dialogs.answers.push_back(dir + QLatin1Char('/') + QLatin1String(row.answer));
    window->ui.actionSaveAs->trigger();
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].caption, QStringLiteral("Save As"));
    EXPECT_EQ(dialogs.asked[0].dir, untitledName);
    EXPECT_TRUE(dialogs.asked[0].filter.isEmpty());

    if (!row.saved) {
      EXPECT_EQ(child->currentFile, untitledName);
      EXPECT_TRUE(child->untitled);
      EXPECT_TRUE(child->figContext->modified);
      EXPECT_NE(window->statusBar()->currentMessage(), QStringLiteral("File saved"));
      EXPECT_EQ(recentFiles(), recentBefore);
      continue;
    }
    const QString saved = dir + QLatin1Char('/') + QLatin1String(row.saved);
    EXPECT_TRUE(testsupport::readFile(saved).startsWith("#FIG 3.2"));
    if (QLatin1String(row.answer) != QLatin1String(row.saved)) {
      EXPECT_FALSE(QFile::exists(dir + QLatin1Char('/') + QLatin1String(row.answer)));
    }
    EXPECT_EQ(child->currentFile, saved);
    EXPECT_FALSE(child->untitled);
    EXPECT_FALSE(child->figContext->modified);
    EXPECT_EQ(child->windowTitle(), QLatin1String(row.saved) + QStringLiteral("[*]"));
    EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("File saved"));
    EXPECT_EQ(recentFiles().value(0), saved);
  }
}

TEST_F(LifecycleTest, RecentFilesAreCappedOrderedAndReopened) {
  const QString dir = folder(QStringLiteral("recent"));
  // The menu shows what the store holds; older entries give way below.
  store().setValue(QStringLiteral("recentFileList"),
                   QStringList{dir + QStringLiteral("/x.fig"), QStringLiteral("/elsewhere/y.fig")});
  window->updateRecentFileActions();
  EXPECT_EQ(window->recentFileActions[0]->text(), QStringLiteral("&1 x.fig"));
  EXPECT_EQ(window->recentFileActions[1]->text(), QStringLiteral("&2 y.fig"));
  EXPECT_EQ(window->recentFileActions[1]->data().toString(), QStringLiteral("/elsewhere/y.fig"));
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(window->recentFileActions[i]->isVisible(), i < 2) << i;

  QStringList files;
  for (int i = 1; i <= 7; ++i)
    files << figureFile(dir, QStringLiteral("recent%1.fig").arg(i));
  ScriptedFileDialogs dialogs;
  for (int i = 0; i < 6; ++i) {
    dialogs.answers.push_back(files[i]);
    window->ui.actionOpen->trigger();
  }
  ASSERT_EQ(dialogs.asked.size(), 6);
  EXPECT_EQ(dialogs.asked[0].caption, QStringLiteral("Open"));
  EXPECT_EQ(dialogs.asked[0].filter, QStringLiteral("FIG files (*.fig *.FIG)"));
  EXPECT_EQ(dialogs.asked[1].dir, dir) << "the next dialog starts in the last folder";
  EXPECT_EQ(recentFiles(),
            (QStringList{files[5], files[4], files[3], files[2], files[1], files[0]}));
  for (int i = 0; i < 6; ++i) {
    QAction *entry = window->recentFileActions[i];
    EXPECT_EQ(entry->text(), QStringLiteral("&%1 recent%2.fig").arg(i + 1).arg(6 - i));
    EXPECT_EQ(entry->data().toString(), files[5 - i]);
    EXPECT_TRUE(entry->isVisible());
  }
  EXPECT_TRUE(window->windowSeparator->isVisible());

  // A seventh file drops the oldest.
  dialogs.answers.push_back(files[6]);
  window->ui.actionOpen->trigger();
  EXPECT_EQ(recentFiles(),
            (QStringList{files[6], files[5], files[4], files[3], files[2], files[1]}));
  EXPECT_EQ(window->documentWindows().size(), 8);

  // Saving the file of the third entry moves it to the top.
  QTChildFrm *third = childShowing(files[4]);
  ASSERT_NE(third, nullptr);
  window->documentArea->setActiveSubWindow(window->findMdiChild(files[4]));
  ASSERT_EQ(active(), third);
  third->figContext->setModifiedflag();
  window->ui.actionSave->trigger();
  EXPECT_FALSE(third->figContext->modified);
  EXPECT_EQ(recentFiles(),
            (QStringList{files[4], files[6], files[5], files[3], files[2], files[1]}));

  // An entry whose file is open activates that window and changes nothing.
  window->recentFileActions[5]->trigger();
  EXPECT_EQ(active(), childShowing(files[1]));
  EXPECT_EQ(window->documentWindows().size(), 8);
  EXPECT_EQ(recentFiles().value(0), files[4]);

  // An entry whose window was closed opens the file again and goes to the top.
  ASSERT_TRUE(window->findMdiChild(files[3])->close());
  deleteClosedWindows();
  ASSERT_EQ(window->findMdiChild(files[3]), nullptr);
  ASSERT_EQ(window->recentFileActions[3]->data().toString(), files[3]);
  window->recentFileActions[3]->trigger();
  ASSERT_NE(active(), nullptr);
  EXPECT_EQ(active()->currentFile, files[3]);
  EXPECT_EQ(recentFiles(),
            (QStringList{files[3], files[4], files[6], files[5], files[2], files[1]}));
  EXPECT_EQ(dialogs.asked.size(), 7) << "recent entries ask for no name";
}

TEST_F(LifecycleTest, AnUnreadableFileLeavesNoWindowAndTheRecentListAlone) {
  const QString dir = folder(QStringLiteral("unreadable"));
  const QString missing = dir + QStringLiteral("/missing.fig");
  window->updateRecentFiles(figureFile(dir, QStringLiteral("kept.fig")));
  window->updateRecentFiles(missing);
  const QStringList before = recentFiles();
  ScriptedFileDialogs dialogs;
  const OpenRoute routes[] = {
      {"command line", [&] { window->openFile(missing.toUtf8().constData()); }},
      {"File > Open",
       [&] {
         dialogs.answers.push_back(missing);
         window->ui.actionOpen->trigger();
       }},
      {"recent entry", [&] { window->recentFileActions[0]->trigger(); }},
  };
  const QString text = QStringLiteral("File \"%1\" is not accessible: %2.")
                           .arg(missing, QString::fromLocal8Bit(std::strerror(ENOENT)));
  for (const OpenRoute &route : routes) {
    SCOPED_TRACE(route.name);
    ASSERT_NO_FATAL_FAILURE(expectRefused(route, text));
    EXPECT_EQ(recentFiles(), before);
  }
}

// A file whose name holds ISO 8859-1 bytes, as older systems wrote names,
// is there but cannot be named in the program's text: the box says that,
// not that there is no such file.
TEST_F(LifecycleTest, ANameThatIsNotUtf8IsToldAsSuch) {
  const QString dir = folder(QStringLiteral("latin1 names"));
  const QByteArray bytes = QFile::encodeName(dir) + "/caf\xe9.fig";
  const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  ASSERT_GE(fd, 0) << std::strerror(errno);
  ASSERT_EQ(::write(fd, SMALL_FIGURE.constData(), size_t(SMALL_FIGURE.size())),
            SMALL_FIGURE.size());
  ::close(fd);
  // How the name reaches the window either way: undecodable bytes as U+FFFD.
  const QString name = QString::fromUtf8(bytes);
  ASSERT_EQ(name, QFile::decodeName(bytes));
  const QString text = QStringLiteral("The name \"%1\" cannot be read: it holds bytes that are "
                                      "not UTF-8. Rename the file to open it.")
                           .arg(name);
  ScriptedFileDialogs dialogs;
  const OpenRoute routes[] = {
      {"command line", [&] { window->openFile(bytes.constData()); }},
      {"File > Open",
       [&] {
         dialogs.answers.push_back(name);
         window->ui.actionOpen->trigger();
       }},
  };
  for (const OpenRoute &route : routes) {
    SCOPED_TRACE(route.name);
    ASSERT_NO_FATAL_FAILURE(expectRefused(route, text));
    EXPECT_EQ(message_line, text);
  }
  // A name with U+FFFD that leads to nothing at all is missing as any other.
  ScriptedMessageBoxes boxes;
  const QString missing = dir + QStringLiteral("/na\ufffdve.fig");
  window->openFile(missing.toUtf8().constData());
  ASSERT_EQ(boxes.shown.size(), 1);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("File \"%1\" is not accessible: %2.")
                                     .arg(missing, QString::fromLocal8Bit(std::strerror(ENOENT))));
}

// A refused file said only on the status line goes unnoticed: the command
// seems to do nothing. Every failed open is told in a box, once, naming the
// file.
TEST_F(LifecycleTest, FailedOpensAreToldInABox) {
  const QString dir = folder(QStringLiteral("refused"));
  const QByteArray rest = "Landscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n";
  const struct {
    const char *name;
    QByteArray bytes;
    const char *text; // %1: the file
    hooks::MessageKind kind;
  } rows[] = {
      {"not a FIG file", "Dear all,\nthe drawing follows.\n", "Cannot open \"%1\": Not a Fig file",
       hooks::MessageKind::Warning},
      {"empty", "", "File \"%1\" is empty.", hooks::MessageKind::Warning},
      {"first line only", "#FIG 3.2\n", "File \"%1\" is empty.", hooks::MessageKind::Warning},
      {"10 MB without a line break", QByteArray(10 * 1024 * 1024, 'x'),
       "Cannot open \"%1\": Not a Fig file", hooks::MessageKind::Warning},
      {"header cut short", "#FIG 3.2\nLandscape\n",
       "Cannot open \"%1\": No Center/Flushleft specification", hooks::MessageKind::Warning},
      {"newer version", "#FIG 3.3\n" + rest,
       "Cannot open \"%1\": You must have a NEWER version of Trazel to load this figure (3.3).",
       hooks::MessageKind::Warning},
      {"older version", "#FIG 3.0\n" + rest,
       "Figure is in FIG 3.0 format. Use an older version of Trazel or another FIG editor to "
       "convert to FIG 3.2",
       hooks::MessageKind::Information},
  };
  int round = 0;
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    const QString file = dir + QStringLiteral("/refused%1.fig").arg(++round);
    ASSERT_TRUE(testsupport::writeFile(file, row.bytes));
    const QList<QTChildFrm *> windows = window->documentWindows();
    const QStringList recentBefore = recentFiles();
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    dialogs.answers.push_back(file);
    window->ui.actionOpen->trigger();
    deleteClosedWindows();

    const QString text = QString::fromUtf8(row.text).replace(QStringLiteral("%1"), file);
    EXPECT_EQ(window->documentWindows(), windows);
    EXPECT_EQ(recentFiles(), recentBefore);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, row.kind);
    EXPECT_EQ(boxes.shown[0].text, text);
    if (row.kind == hooks::MessageKind::Warning) {
      EXPECT_TRUE(boxes.shown[0].title.isEmpty());
      EXPECT_EQ(message_line, text);
    }
  }
}

// Compounds nested deeper than a file may hold are merged into their parent
// as the file is read; the message stays on the status line after the figure
// opened.
TEST_F(LifecycleTest, AMergedCompoundIsStillToldOnceTheFigureIsOpen) {
  const QString dir = folder(QStringLiteral("nested"));
  QByteArray body = "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n";
  const int levels = MAX_COMPOUND_NESTING + 1;
  for (int i = 0; i < levels; ++i)
    body += "6 600 600 2400 1200\n";
  body += "2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t 600 600 2400 1200\n";
  for (int i = 0; i < levels; ++i)
    body += "-6\n";
  const QString file = dir + QStringLiteral("/deep.fig");
  ASSERT_TRUE(testsupport::writeFile(file, body));
  ScriptedMessageBoxes boxes;
  ScriptedFileDialogs dialogs;
  dialogs.answers.push_back(file);
  window->ui.actionOpen->trigger();

  ASSERT_NE(active(), nullptr);
  EXPECT_EQ(active()->currentFile, file);
  const QList<FigObject *> &objects = active()->figContext->drawing.objects;
  ASSERT_EQ(objects.size(), 1);
  EXPECT_EQ(compoundLevels(objects.first()), MAX_COMPOUND_NESTING);
  // The compound of line 110 (the 101st) is the one merged.
  EXPECT_EQ(message_line,
            QStringLiteral("Compound nested too deeply at line 110, merged into its parent."));
  EXPECT_EQ(window->statusBar()->currentMessage(), message_line);
  EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(LifecycleTest, ClosingAModifiedDocumentAsksFirst) {
  const QString dir = folder(QStringLiteral("close"));
  const QString source = figureFile(dir, QStringLiteral("source.fig"));
  const struct {
    const char *name;
    bool named;         // opened from a file, else untitled
    int answer;         // to "Save changes?"
    const char *saveAs; // answer to the name question; null: none is asked
    bool closes;
    bool writes;
  } rows[] = {
      {"discard", true, hooks::Discard, nullptr, true, false},
      {"cancel", true, hooks::Cancel, nullptr, false, false},
      {"save", true, hooks::Save, nullptr, true, true},
      {"save untitled, name dialog cancelled", false, hooks::Save, "", false, false},
      {"save untitled under a name", false, hooks::Save, "named.fig", true, true},
      {"save untitled where nothing can be written", false, hooks::Save, "no-such-folder/x.fig",
       false, false},
  };
  int round = 0;
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    window->documentArea->closeAllSubWindows();
    deleteClosedWindows();
    ASSERT_TRUE(window->documentWindows().isEmpty());

    QString file;
    if (row.named) {
      file = figureFile(dir, QStringLiteral("named%1.fig").arg(++round));
      window->openFile(file.toUtf8().constData());
    } else {
      window->newFile();
      ASSERT_TRUE(load_file(active()->figContext, source));
      if (*row.saveAs)
        file = dir + QLatin1Char('/') + QLatin1String(row.saveAs);
    }
    QTChildFrm *child = active();
    ASSERT_NE(child, nullptr);
    CFigContext *ctx = child->figContext;
    const QString shownName = child->userFriendlyCurrentFile();
    ctx->setModifiedflag();
    window->setCompoundButtonsState(true, true, false, false);
    window->setConvertLineSplineButtonState(true);
    window->setAlignButtonsState(true);
    ASSERT_EQ(window->colorDlg->boundContext(), ctx);
    ASSERT_EQ(window->layersPanel->list()->count(), 1);
    const QByteArray before = file.isEmpty() ? QByteArray() : testsupport::readFile(file);

    ScriptedMessageBoxes boxes;
    boxes.answers.push_back(row.answer);
    ScriptedFileDialogs dialogs;
    if (row.saveAs)
      dialogs.answers.push_back(file);
    const bool closed = window->findSubWindow(child)->close();
    deleteClosedWindows();

    EXPECT_EQ(closed, row.closes);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, hooks::MessageKind::Warning);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Save changes?"));
    EXPECT_EQ(boxes.shown[0].text,
              QStringLiteral("'%1' has been modified.\nDo you want to save your changes?")
                  .arg(shownName));
    EXPECT_EQ(boxes.shown[0].buttons, hooks::Save | hooks::Discard | hooks::Cancel);
    EXPECT_EQ(boxes.shown[0].defaultButton, hooks::NoButton);
    EXPECT_EQ(dialogs.asked.size(), row.saveAs ? 1 : 0);

    if (row.closes) {
      EXPECT_TRUE(window->documentWindows().isEmpty());
      EXPECT_EQ(window->colorDlg->boundContext(), nullptr);
      EXPECT_FALSE(window->ui.actionCreateCompound->isEnabled());
      EXPECT_FALSE(window->ui.actionConvertLineSpline->isEnabled());
      EXPECT_FALSE(window->ui.actionAlignLeft->isEnabled());
      EXPECT_EQ(window->layersPanel->list()->count(), 0);
    } else {
      // Everything as it was: the window, its mark, its panels and the colour
      // dialog bound to it.
      EXPECT_EQ(window->documentWindows(), QList<QTChildFrm *>{child});
      EXPECT_TRUE(ctx->modified);
      EXPECT_TRUE(child->isWindowModified());
      EXPECT_EQ(window->colorDlg->boundContext(), ctx);
      EXPECT_TRUE(window->ui.actionCreateCompound->isEnabled());
      EXPECT_TRUE(window->ui.actionBreakCompound->isEnabled());
      EXPECT_FALSE(window->ui.actionOpenCompound->isEnabled());
      EXPECT_TRUE(window->ui.actionConvertLineSpline->isEnabled());
      EXPECT_TRUE(window->ui.actionAlignLeft->isEnabled());
      EXPECT_EQ(window->layersPanel->list()->count(), 1);
    }

    if (row.named) {
      // A save keeps the previous content as the backup.
      EXPECT_EQ(QFile::exists(file + QStringLiteral(".bak")), row.writes);
      if (row.writes) {
        EXPECT_EQ(testsupport::readFile(file + QStringLiteral(".bak")), before);
      } else {
        EXPECT_EQ(testsupport::readFile(file), before);
      }
    } else if (!file.isEmpty()) {
      EXPECT_EQ(QFile::exists(file), row.writes);
    }
    if (!closed)
      ctx->resetModifiedflag();
  }
}

TEST_F(LifecycleTest, AMainWindowCloseRefusedByADocumentKeepsTheWindowAndItsState) {
  QTChildFrm *unmodified = active();
  QTChildFrm *refusing = window->newFile();
  ASSERT_EQ(window->documentWindows().size(), 2);
  ASSERT_EQ(active(), refusing);
  ASSERT_EQ(window->colorDlg->boundContext(), refusing->figContext);
  refusing->figContext->setModifiedflag();
  window->setCompoundButtonsState(true, false, false, false);
  window->move(130, 90);

  ScriptedMessageBoxes boxes;
  boxes.answers.push_back(hooks::Cancel);
  EXPECT_FALSE(window->close());
  deleteClosedWindows();

  EXPECT_EQ(boxes.shown.size(), 1);
  EXPECT_TRUE(window->isVisible());
  // Nothing closed, the unmodified document neither; the one that refused
  // keeps its ties.
  EXPECT_EQ(window->documentWindows(), (QList<QTChildFrm *>{unmodified, refusing}));
  EXPECT_TRUE(refusing->figContext->modified);
  EXPECT_EQ(window->colorDlg->boundContext(), refusing->figContext);
  EXPECT_TRUE(window->ui.actionCreateCompound->isEnabled());
  QSettings settings = store();
  EXPECT_FALSE(settings.contains(QStringLiteral("window position")));
  EXPECT_FALSE(settings.contains(QStringLiteral("window size")));
  EXPECT_FALSE(settings.contains(QStringLiteral("window maximized")));
}

// Quitting with several modified documents asks about each in turn, but
// Cancel on any question ends the quit: nothing more is asked, and every
// document stays open, the unmodified one and those answered Discard
// included. A Save answered before the Cancel has written its file.
TEST_F(LifecycleTest, CancelOnAnyQuitQuestionKeepsEveryDocument) {
  const QString dir = folder(QStringLiteral("quit"));
  QTChildFrm *plain = active();
  QList<QTChildFrm *> modified;
  QStringList files;
  for (int i = 0; i < 3; ++i) {
    files << figureFile(dir, QStringLiteral("quit%1.fig").arg(i));
    window->openFile(files.last().toUtf8().constData());
    modified << active();
  }
  const QList<QTChildFrm *> all{plain, modified[0], modified[1], modified[2]};
  ASSERT_EQ(window->documentWindows(), all);

  enum class Quit { Exit, CloseWindow };
  const struct {
    const char *name;
    Quit quit;
    std::vector<int> answers; // the last one is Cancel
  } rows[] = {
      {"Exit, Cancel on the first", Quit::Exit, {hooks::Cancel}},
      {"Exit, Discard then Cancel", Quit::Exit, {hooks::Discard, hooks::Cancel}},
      {"Exit, Save, Discard, then Cancel",
       Quit::Exit,
       {hooks::Save, hooks::Discard, hooks::Cancel}},
      {"window closed, Discard then Cancel", Quit::CloseWindow, {hooks::Discard, hooks::Cancel}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    for (QTChildFrm *child : modified)
      child->figContext->setModifiedflag();
    for (const QString &file : files) {
      QFile::remove(file + QStringLiteral(".bak"));
      ASSERT_TRUE(testsupport::writeFile(file, SMALL_FIGURE));
    }
    ScriptedMessageBoxes boxes;
    boxes.answers.assign(row.answers.begin(), row.answers.end());
    boxes.answers.push_back(hooks::Discard); // taken only by a question asked too many

    if (row.quit == Quit::Exit)
      window->ui.actionExit->trigger();
    else
      window->close();
    deleteClosedWindows();
    QApplication::processEvents();

    EXPECT_EQ(boxes.shown.size(), qsizetype(row.answers.size()));
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(window->documentWindows(), all);
    for (int i = 0; i < 3; ++i) {
      const bool saved = size_t(i) < row.answers.size() && row.answers[size_t(i)] == hooks::Save;
      EXPECT_EQ(modified[i]->figContext->modified, !saved) << i;
      EXPECT_EQ(QFile::exists(files[i] + QStringLiteral(".bak")), saved) << i;
      if (!saved) {
        EXPECT_EQ(testsupport::readFile(files[i]), SMALL_FIGURE) << i;
      }
    }
    EXPECT_FALSE(store().contains(QStringLiteral("window size")));
  }

  // Answered without a Cancel, the quit closes everything.
  for (QTChildFrm *child : modified)
    child->figContext->setModifiedflag();
  ScriptedMessageBoxes boxes;
  boxes.answers = {hooks::Discard, hooks::Save, hooks::Discard};
  window->ui.actionExit->trigger();
  deleteClosedWindows();
  QApplication::processEvents();
  EXPECT_EQ(boxes.shown.size(), 3);
  EXPECT_TRUE(window->documentWindows().isEmpty());
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(QFile::exists(files[1] + QStringLiteral(".bak")));
  EXPECT_EQ(testsupport::readFile(files[0]), SMALL_FIGURE);
  store().clear();
}

// The main window's title shows the maximised document's name with its
// modified mark; a document that closes beside it must not take the mark away.
TEST_F(LifecycleTest, ARefusedCloseKeepsTheModifiedMarkOfTheDocumentShown) {
  QTChildFrm *first = active();
  QTChildFrm *second = window->newFile();
  ASSERT_EQ(active(), second);
  ASSERT_TRUE(window->findSubWindow(second)->isMaximized());
  first->figContext->setModifiedflag();
  second->figContext->setModifiedflag();
  ASSERT_TRUE(window->isWindowModified());
  const QString shownTitle = window->windowHandle()->title();
  ASSERT_TRUE(shownTitle.contains(second->userFriendlyCurrentFile() + QLatin1Char('*')))
      << shownTitle.toStdString();

  ScriptedMessageBoxes boxes;
  boxes.answers.push_back(hooks::Discard); // the first would go
  boxes.answers.push_back(hooks::Cancel);  // but the quit ends here
  EXPECT_FALSE(window->close());
  deleteClosedWindows();
  QApplication::processEvents();

  ASSERT_EQ(boxes.shown.size(), 2);
  ASSERT_EQ(window->documentWindows(), (QList<QTChildFrm *>{first, second}));
  EXPECT_TRUE(first->figContext->modified);
  EXPECT_TRUE(second->figContext->modified);
  EXPECT_TRUE(second->isWindowModified());
  EXPECT_TRUE(window->isWindowModified());
  EXPECT_EQ(window->windowHandle()->title(), shownTitle);

  // Saved, the mark goes; a document closed beside an unmodified one shown
  // leaves no mark either.
  first->figContext->resetModifiedflag();
  second->figContext->resetModifiedflag();
  EXPECT_FALSE(window->isWindowModified());
  QTChildFrm *third = window->newFile();
  third->figContext->setModifiedflag();
  window->documentArea->setActiveSubWindow(
      qobject_cast<QMdiSubWindow *>(window->findSubWindow(second)));
  ASSERT_EQ(active(), second);
  boxes.answers.push_back(hooks::Discard);
  EXPECT_TRUE(window->findSubWindow(third)->close());
  deleteClosedWindows();
  QApplication::processEvents();
  EXPECT_FALSE(window->isWindowModified());
}

TEST_F(LifecycleTest, SetGridShowsOrHidesTheGridOfOneDocument) {
  const bool ownGrids = gridDefinitions.isEmpty();
  if (ownGrids)
    createDefaultGridDefinitions();
  QTChildFrm *child = active();
  CFigContext *ctx = child->figContext;

  window->setGrid(2, nullptr); // the active document
  EXPECT_EQ(ctx->gridIndex, 2);
  EXPECT_TRUE(ctx->gridOn);
  EXPECT_EQ(gridPreferences.gridIndex, 2);
  EXPECT_TRUE(gridPreferences.gridOn);
  EXPECT_EQ(iconImage(window->gridButton.icon()), iconImage(QIcon(gridDefinitions[2]->iconPath)));
  EXPECT_EQ(message_line, gridInfoText(ctx));
  // A busy machine may spread the redraw over slices.
  child->finishPaint();
  const QImage withGrid = childframetest::paintedCanvas(child).copy();

  window->setGrid(0, ctx);
  EXPECT_EQ(ctx->gridIndex, 0);
  EXPECT_FALSE(ctx->gridOn);
  EXPECT_EQ(gridPreferences.gridIndex, 0);
  EXPECT_FALSE(gridPreferences.gridOn);
  EXPECT_EQ(iconImage(window->gridButton.icon()), iconImage(QIcon(gridDefinitions[0]->iconPath)));
  EXPECT_EQ(message_line, QStringLiteral("No GRID"));
  child->finishPaint();
  EXPECT_NE(childframetest::paintedCanvas(child), withGrid) << "the grid is gone from the canvas";
  EXPECT_FALSE(ctx->modified);
  // New documents start without a grid.
  QTChildFrm *fresh = window->newFile();
  EXPECT_FALSE(fresh->figContext->gridOn);
  EXPECT_EQ(fresh->figContext->gridIndex, 0);

  // A named document other than the active one; unknown grids change nothing.
  window->setGrid(3, ctx);
  EXPECT_EQ(ctx->gridIndex, 3);
  EXPECT_EQ(fresh->figContext->gridIndex, 0);
  for (int unknown : {static_cast<int>(gridDefinitions.size()), -1}) {
    window->setGrid(unknown, ctx);
    EXPECT_EQ(ctx->gridIndex, 3);
    EXPECT_EQ(gridPreferences.gridIndex, 3);
  }
  if (ownGrids)
    deleteGridDefinitions();
}

TEST_F(LifecycleTest, GetChildsFollowsTheOrderAndApplyFuncionVisitsEach) {
  QTChildFrm *a = active();
  QTChildFrm *b = window->newFile();
  QTChildFrm *c = window->newFile();
  window->documentArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(window->findSubWindow(a)));
  ASSERT_EQ(active(), a);
  EXPECT_EQ(window->getChilds(QMdiArea::CreationOrder), (QList<QTChildFrm *>{a, b, c}));
  EXPECT_EQ(window->getChilds(QMdiArea::ActivationHistoryOrder), (QList<QTChildFrm *>{b, c, a}));

  static QList<QTChildFrm *> visited;
  visited.clear();
  applyFuncion(window->getChilds(QMdiArea::CreationOrder),
               [](QTChildFrm *child) { visited.append(child); });
  EXPECT_EQ(visited, (QList<QTChildFrm *>{a, b, c}));
}

// "trazel fixture.fig" through run and its event loop: one window for the
// file, found again instead of opened twice, and New after it.
TEST(LifecycleSession, CommandLineFileOpensOnceAndIsFoundAgain) {
  appHomeDir = testsupport::privateRoot() + QStringLiteral("/sessionhome");
  QDir().mkpath(appHomeDir);
  store().clear();
  const QString dir = folder(QStringLiteral("session"));
  const QString fixture = figureFile(dir, QStringLiteral("fixture.fig"));
  const QString other = figureFile(dir, QStringLiteral("other.fig"));

  QStringList titlesAtStart;
  QString activeAtStart;
  QStringList recentAtStart;
  int windowsAfterReopen = 0;
  QString activeAfterReopen;
  QStringList recentAfterReopen;
  QString firstName;
  QString newName;
  ScriptedFileDialogs dialogs;
  // The command line's figure is read once the event loop runs.
  QTimer opened;
  opened.setInterval(0);
  QObject::connect(&opened, &QTimer::timeout, [&]() {
    QTMainFrm *w = mainWnd;
    if (!w || !w->findMdiChild(fixture))
      return;
    opened.stop();
    const QList<QTChildFrm *> docs = w->documentWindows();
    for (QTChildFrm *doc : docs)
      titlesAtStart << doc->windowTitle();
    if (QTChildFrm *current = w->activeMdiChild())
      activeAtStart = current->windowTitle();
    recentAtStart = recentFiles();
    firstName = docs.value(0) ? docs.value(0)->currentFile : QString();

    // Another file, then back to the first document and File > Open of the
    // fixture again.
    dialogs.answers.push_back(other);
    w->ui.actionOpen->trigger();
    w->documentArea->setActiveSubWindow(
        qobject_cast<QMdiSubWindow *>(w->findSubWindow(docs.value(0))));
    dialogs.answers.push_back(fixture);
    w->ui.actionOpen->trigger();
    windowsAfterReopen = w->documentWindows().size();
    if (QTChildFrm *current = w->activeMdiChild())
      activeAfterReopen = current->currentFile;
    recentAfterReopen = recentFiles();

    w->ui.actionNew->trigger();
    if (QTChildFrm *current = w->activeMdiChild())
      newName = current->currentFile;
    QApplication::closeAllWindows();
  });
  opened.start();
  EXPECT_EQ(runWithFile(fixture), 0);

  // The empty first document, then the file's own window, which is active.
  ASSERT_EQ(titlesAtStart.size(), 2);
  EXPECT_TRUE(titlesAtStart[0].startsWith(QStringLiteral("document")));
  EXPECT_EQ(titlesAtStart.count(QStringLiteral("fixture.fig[*]")), 1);
  EXPECT_EQ(activeAtStart, QStringLiteral("fixture.fig[*]"));
  EXPECT_EQ(recentAtStart, QStringList{fixture});
  // Opened again: its window is activated, nothing is read or recorded.
  EXPECT_EQ(windowsAfterReopen, 3);
  EXPECT_EQ(activeAfterReopen, fixture);
  EXPECT_EQ(recentAfterReopen, (QStringList{other, fixture}));
  // New after start numbers on from the first document.
  const int first = firstName.mid(8).section(QLatin1Char('.'), 0, 0).toInt();
  EXPECT_EQ(newName, QStringLiteral("document%1.fig").arg(first + 1));
  if (first == 1) {
    EXPECT_EQ(newName, QStringLiteral("document2.fig"));
  }
  store().clear();
}

} // namespace TRAZEL_UNITY_ID
