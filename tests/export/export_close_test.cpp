// Closing the main window, or the document window, while its export runs:
// the export ends as its Cancel ends it, leaving no file, and the window then
// closes as any close does, asking about unsaved changes. fig2dev is the real
// one, and it waits as long as the test likes: the figure's picture has
// become a named pipe that nobody writes, which fig2dev waits to read.

#include "DesktopClose.h"
#include "ExportSession.h"
#include "Processes.h"
#include "app/ShapesToolbar.h"
#include "export/exportRun.h"
#include "export/formatRows.h"
#include "model/editorState.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TRAZEL_UNITY_ID {

namespace {

const QByteArray FIGURE =
    "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n"
    "2 5 0 1 0 -1 50 -1 -1 0.000 0 0 -1 0 0 5\n"
    "\t0 pic.png\n"
    "\t 600 600 2400 600 2400 1800 600 1800 600 600\n";

// fig2dev processes this process started, alive or not yet collected.
int fig2devChildren() {
  int found = 0;
  const QByteArray parent = QByteArray::number(qint64(::getpid()));
  QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    QFile stat(it.next() + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
      continue;
    // pid (comm) state ppid ...
    const QByteArray line = stat.readAll();
    const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
    if (open < 0 || close < open)
      continue;
    const QList<QByteArray> rest = line.mid(close + 2).split(' ');
    if (line.mid(open + 1, close - open - 1) == "fig2dev" && rest.size() > 1 && rest[1] == parent)
      ++found;
  }
  return found;
}

QProgressDialog *shownExportBox() {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *box = qobject_cast<QProgressDialog *>(w); box && box->isVisible())
      return box;
  return nullptr;
}

// Notes whether a close event reached the watched window.
class CloseSeen : public QObject {
public:
  bool seen = false;

protected:
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Close)
      seen = true;
    return false;
  }
};

class ExportCloseTest : public ExportSessionTest {
protected:
  void SetUp() override {
    ExportSessionTest::SetUp();
    ASSERT_TRUE(testsupport::haveTools({"fig2dev"}));
    dir = folder(QStringLiteral("closing"));
    picture = dir + QStringLiteral("/pic.png");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(picture));
    pictureBytes = testsupport::readFile(picture);
    ASSERT_FALSE(pictureBytes.isEmpty());
    ASSERT_TRUE(testsupport::writeFile(dir + QStringLiteral("/pictured.fig"), FIGURE));
    child = openFigure(dir + QStringLiteral("/pictured.fig"));
    ASSERT_NE(child, nullptr);
    // Read with its picture; from now on fig2dev waits for the picture.
    ASSERT_TRUE(QFile::remove(picture));
    ASSERT_EQ(::mkfifo(QFile::encodeName(picture).constData(), 0600), 0);
    child->figContext->setModifiedflag();
  }

  // Lets a fig2dev waiting for the picture go on: the run then ends by
  // itself, and the test with it.
  void feedPicture() {
    const int fd = ::open(QFile::encodeName(picture).constData(), O_WRONLY | O_NONBLOCK);
    if (fd < 0)
      return;
    EXPECT_EQ(::write(fd, pictureBytes.constData(), size_t(pictureBytes.size())),
              pictureBytes.size());
    ::close(fd);
  }

  QString dir, picture;
  QByteArray pictureBytes;
  QTChildFrm *child = nullptr;
};

} // namespace

struct CloseCase {
  const char *name;
  bool mainWindow;   // else the document window
  bool whenBoxShows; // else as soon as the program runs
};

const CloseCase closeCases[] = {
    {"MainWindowAtTheStart", true, false},
    {"MainWindowWithTheBox", true, true},
    {"DocumentWindowAtTheStart", false, false},
    {"DocumentWindowWithTheBox", false, true},
};

void PrintTo(const CloseCase &c, std::ostream *os) {
  *os << c.name;
}

class ClosingDuringTheExport : public ExportCloseTest,
                               public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingDuringTheExport, EndsItAndThenClosesAsAlways) {
  const CloseCase &c = GetParam();
  QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow *>(child->parentWidget());
  ASSERT_FALSE(frame.isNull());
  QWidget *const closing = c.mainWindow ? static_cast<QWidget *>(window.get()) : frame.data();
  const auto isClosed = [&] {
    return c.mainWindow ? !window->isVisible() : frame.isNull() || !frame->isVisible();
  };
  const qsizetype documentsBefore = window->documentWindows().size();
  CloseSeen closeSeen;
  closing->installEventFilter(&closeSeen);
  const QString out = dir + QStringLiteral("/pictured.ps");

  bool closed = false, boxAtClose = false, fed = false;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (fed)
      return;
    if (!closed) {
      if (!ExportRun::programRunning())
        return;
      QProgressDialog *box = shownExportBox();
      if (c.whenBoxShows && !box)
        return;
      closed = true;
      boxAtClose = box != nullptr;
      // The desktop's close button, or File > Close of the document.
      if (c.mainWindow)
        testsupport::desktopClose(window.get());
      else
        window->ui.actionFileClose->trigger();
      if (!closeSeen.seen) {
        ADD_FAILURE() << "the close never reached the window";
        fed = true;
      }
    } else if (isClosed() && ExportRun::programRunning()) {
      ADD_FAILURE() << "the window closed while its export ran on";
      fed = true;
    }
    if (fed)
      feedPicture();
  });
  watch.start();

  ExportRequest request;
  request.row = EXPORT_ROW_POSTSCRIPT;
  request.exportFile = out;
  request.saveAnswer = hooks::No;
  request.laterAnswers = {hooks::Discard};
  const ExportOutcome outcome = runExport(request);
  watch.stop();

  ASSERT_TRUE(closed);
  EXPECT_EQ(boxAtClose, c.whenBoxShows);
  EXPECT_FALSE(fed);
  EXPECT_EQ(fig2devChildren(), 0) << "fig2dev was ended";
  EXPECT_FALSE(QFile::exists(out));
  EXPECT_TRUE(QDir(QDir::tempPath())
                  .entryList({QStringLiteral("trazel-export-*")}, QDir::AllEntries)
                  .isEmpty());
  EXPECT_TRUE(outcome.statusMessages.contains(QStringLiteral("Export cancelled")));
  EXPECT_FALSE(outcome.showedBox(QStringLiteral("Export failed!")));
  EXPECT_EQ(shownExportBox(), nullptr);

  // Then the close runs as any close does, a turn of the event loop later,
  // with its question about the unsaved changes.
  for (int turn = 0; turn < 3 && !isClosed(); ++turn)
    QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(isClosed());
  ASSERT_FALSE(outcome.boxes.isEmpty());
  EXPECT_EQ(outcome.boxes.last().title, QStringLiteral("Save changes?"));
  EXPECT_TRUE(
      outcome.boxes.last().text.endsWith(QStringLiteral("Do you want to save your changes?")))
      << outcome.boxes.last().text.toStdString();
  if (c.mainWindow) {
    EXPECT_TRUE(window->documentWindows().isEmpty());
  } else {
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->documentWindows().size(), documentsBefore - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Export, ClosingDuringTheExport, ::testing::ValuesIn(closeCases),
                         [](const ::testing::TestParamInfo<CloseCase> &info) {
                           return std::string(info.param.name);
                         });

// While the box shows, a click in the main window does nothing: only the box
// takes input, and its Cancel ends the export.
TEST_F(ExportCloseTest, WhileTheBoxShowsOnlyItTakesInput) {
  const int command = cur_command;
  ASSERT_NE(command, int(cmd::Polyline));
  QAbstractButton *polyline = window->toolPalette->buttonFor(cmd::Polyline);
  ASSERT_NE(polyline, nullptr);
  bool clicked = false;
  int commandAfterClick = -1;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    QProgressDialog *box = shownExportBox();
    if (clicked || !box)
      return;
    clicked = true;
    QTest::mouseClick(polyline, Qt::LeftButton);
    commandAfterClick = cur_command;
    auto *cancel = box->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
  });
  watch.start();
  ExportRequest request;
  request.exportFile = dir + QStringLiteral("/pictured.ps");
  request.saveAnswer = hooks::No;
  const ExportOutcome outcome = runExport(request);
  watch.stop();
  ASSERT_TRUE(clicked);
  EXPECT_EQ(commandAfterClick, command);
  EXPECT_TRUE(outcome.statusMessages.contains(QStringLiteral("Export cancelled")));
  EXPECT_FALSE(QFile::exists(request.exportFile));
  EXPECT_EQ(fig2devChildren(), 0);
  // Afterwards the window takes its input again.
  QTest::mouseClick(polyline, Qt::LeftButton);
  EXPECT_EQ(cur_command, int(cmd::Polyline));
}

} // namespace TRAZEL_UNITY_ID
