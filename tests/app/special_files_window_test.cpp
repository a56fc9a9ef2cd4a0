// Names that lead to something other than a regular file, opened through
// File > Open: a named pipe as the figure or as a picture in it, a link to
// /dev/zero as the figure. Opening a pipe waits until something writes into
// it and /dev/zero never ends; each is refused at once with a message.

#include "MainWindowFixture.h"
#include "ScriptedDialogs.h"

#include "model/FigContext.h"
#include "model/FigObjects.h"
#include "model/settings.h"
#include "model/u_msg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace TRAZEL_UNITY_ID {

namespace {

// Watches one step of a test from a thread of its own. When the step has not
// ended in time, the watch writes into the pipe (an empty write: it opens and
// closes the writing end), so that whatever waits on the pipe reads its end
// and the step can return to fail; without a pipe to release the step, the
// process is ended rather than left to hang or eat all memory.
class Watch {
public:
  Watch(const QString &pipe, std::chrono::seconds limit)
      : pipe_(QFile::encodeName(pipe)), thread_([this, limit] { run(limit); }) {}
  ~Watch() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Watch(const Watch &) = delete;
  Watch &operator=(const Watch &) = delete;

  // Whether the step ran out of time.
  bool fired() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return fired_;
  }

private:
  void run(std::chrono::seconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_for(lock, limit, [this] { return done_; }))
      return;
    fired_ = true;
    if (pipe_.isEmpty()) {
      std::fprintf(stderr, "a step did not return within %lld s; ending the test\n",
                   static_cast<long long>(limit.count()));
      std::abort();
    }
    // Every reader that opens the pipe meanwhile is released too.
    while (!wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; })) {
      const int fd = ::open(pipe_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0)
        ::close(fd);
    }
  }

  const QByteArray pipe_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_; // last: it runs on the members above
};

// A figure holding one picture box of the named file.
QByteArray figureWithPicture(const QString &picture) {
  return "#FIG 3.2\nLandscape\nCenter\nInches\nLetter\n100.00\nSingle\n-2\n1200 2\n"
         "2 5 0 1 0 -1 50 -1 -1 0.000 0 0 -1 0 0 5\n"
         "\t0 " +
         QFile::encodeName(picture) +
         "\n"
         "\t 600 600 2400 600 2400 1800 600 1800 600 600\n";
}

class SpecialFilesTest : public MainWindowTest {
protected:
  void SetUp() override {
    savedDir = QDir::currentPath();
    savedPreviews = epsViewPreferencesData.generateEpsPreview;
    epsViewPreferencesData.generateEpsPreview = true;
    MainWindowTest::SetUp();
    dir = testsupport::tempPath(QStringLiteral("special"));
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    dir = QFileInfo(dir).canonicalFilePath();
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    QDir(dir).removeRecursively();
    epsViewPreferencesData.generateEpsPreview = savedPreviews;
    QDir::setCurrent(savedDir);
  }

  QString pipeAt(const QString &name) const {
    const QString path = dir + QLatin1Char('/') + name;
    EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
    return path;
  }

  QString dir;
  QString savedDir;
  bool savedPreviews = true;
};

} // namespace

TEST_F(SpecialFilesTest, PipesAndDevicesAreRefusedAtOnceWithAMessage) {
  const struct {
    const char *name;
    const char *figure;  // the file opened
    const char *picture; // a pipe named as its picture, or null: the figure is special
    const char *target;  // the figure is a link to this, or null: a pipe
  } rows[] = {
      {"a pipe as the figure", "pipe.fig", nullptr, nullptr},
      {"a link to /dev/zero as the figure", "zero.fig", nullptr, "/dev/zero"},
      {"a pipe as a PNG picture", "png.fig", "pipe.png", nullptr},
      {"a pipe as an EPS picture", "eps.fig", "pipe.eps", nullptr},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    const QString figure = dir + QLatin1Char('/') + QLatin1String(row.figure);
    QString pipe;
    if (row.picture) {
      pipe = pipeAt(QLatin1String(row.picture));
      // Named relative to the figure, as figures name their pictures.
      ASSERT_TRUE(testsupport::writeFile(figure, figureWithPicture(QLatin1String(row.picture))));
    } else if (row.target) {
      ASSERT_TRUE(QFile::link(QLatin1String(row.target), figure));
    } else {
      pipe = pipeAt(QLatin1String(row.figure));
    }
    const QList<QTChildFrm *> before = window->documentWindows();
    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs dialogs;
    dialogs.answers.push_back(figure);
    bool late = false;
    {
      Watch watch(pipe, std::chrono::seconds(10));
      window->ui.actionOpen->trigger();
      late = watch.fired();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(late) << "the open waited on the file";

    if (!row.picture) {
      const QString text =
          QStringLiteral("File \"%1\" is not accessible: not a regular file.").arg(figure);
      EXPECT_EQ(window->documentWindows(), before);
      EXPECT_EQ(boxes.shown.size(), 1);
      if (!boxes.shown.isEmpty()) {
        EXPECT_EQ(boxes.shown[0].kind, hooks::MessageKind::Warning);
        EXPECT_EQ(boxes.shown[0].text, text);
      }
      EXPECT_EQ(message_line, text);
      continue;
    }
    // The figure opens with the box of the picture, which the status line
    // explains once the figure is open.
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.shown.value(0).text.toStdString();
    ASSERT_EQ(window->documentWindows().size(), before.size() + 1);
    QTChildFrm *opened = active();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->currentFile, figure);
    const QList<FigObject *> &objects = opened->figContext->drawing.objects;
    ASSERT_EQ(objects.size(), 1);
    const FigPic *pic = static_cast<FigLine *>(objects.first())->pic;
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->pixmap, nullptr);
    EXPECT_EQ(
        message_line,
        QStringLiteral("1 picture did not load, the first \"%1\": not a regular file.").arg(pipe));
  }
}

} // namespace TRAZEL_UNITY_ID
