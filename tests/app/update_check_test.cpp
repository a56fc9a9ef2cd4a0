// The update check against a release server on the loopback interface.

#include "TestEnvironment.h"
#include "Waiting.h"
#include "app/UpdateChecker.h"
#include "app/UpdateInfoDlg.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextBrowser>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace TRAZEL_UNITY_ID {

namespace {

// Answers every request with one fixed response, or never answers at all.
class ReleaseServer : public QObject {
public:
  // Goes right after "HTTP/1.1 ", so it holds both the code and the reason phrase, as in "404 Not
  // Found".
  QByteArray status = "200 OK";
  QByteArray body;
  // When set, a request is read but neither recorded nor answered and its connection stays open,
  // so only the client's own timeout can end the wait.
  bool stall = false;
  // The first line of each answered request, without its line end; a stalled request never gets in
  // here.
  QList<QByteArray> requestLines;

  ReleaseServer() {
    // No port is given, so the system picks a free one; url() reads it back from the server.
    server.listen(QHostAddress::LocalHost);
    connect(&server, &QTcpServer::newConnection, this, [this]() {
      while (QTcpSocket *socket = server.nextPendingConnection()) {
        socket->setParent(this);
        // One buffer per connection, kept alive by the lambda that captures it: a request may
        // arrive in several pieces, and two connections must not mix theirs.
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, request]() {
          *request += socket->readAll();
          // A blank line ends the headers. Until it has arrived there is nothing to answer, and
          // the next readyRead looks again at all the bytes gathered so far.
          if (!request->contains("\r\n\r\n") || stall)
            return;
          requestLines << request->left(request->indexOf("\r\n"));
          // Status and body are read at the moment of answering, so a test can change them between
          // two checks on the same server.
          socket->write("HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\n" +
                        "Content-Length: " + QByteArray::number(body.size()) +
                        "\r\nConnection: close\r\n\r\n" + body);
          // Closes only after the pending bytes have been written, so the response is not cut
          // short.
          socket->disconnectFromHost();
        });
      }
    });
  }
  QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()); }

private:
  QTcpServer server;
};

// An address on which nothing listens.
QString refusingUrl() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost);
  // Must be read before close(): a server that is not listening reports port 0.
  const quint16 port = probe.serverPort();
  probe.close();
  return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

// Runs the event loop until done() holds (a wait that never ends is ended by
// the test's time limit).
bool waitFor(const std::function<bool()> &done) {
  testsupport::waitUntil(done);
  return true;
}

// The downloads value is pasted in as raw JSON, so a caller passes a complete value, brackets
// included; "[]" makes a release with no entries.
QByteArray releaseDocument(const QByteArray &downloads) {
  return R"({"publisher": "P", "programName": "Trazel", "description": "D", "downloads": )" +
         downloads + "}";
}

// The version is set between quotes without escaping, while changes is pasted as a raw JSON array:
// the default gives one change, c1, and "[]" gives none.
QByteArray linuxEntry(const QByteArray &version, const QByteArray &changes = "[\"c1\"]") {
  return R"({"platform": "linux", "version": ")" + version +
         R"(", "date": "2025-01-02", "uri": "u", "changes": )" + changes + "}";
}

// Each test points the stored server address at a local server, runs a check and compares what was
// shown. Message boxes are caught by the hook and the release dialog by a polling timer; both
// append to the same list, so their order can be tested too.
class UpdateCheckTest : public testsupport::HookedTest {
protected:
  void SetUp() override {
    // One record of everything the user sees, in order: message box texts
    // and, for the release dialog, "dialog:" and its plain text.
    hooks::windowHooks().messageBox = [this](hooks::MessageKind kind, const QString &title,
                                             const QString &text, int buttons, int) {
      EXPECT_EQ(kind, hooks::MessageKind::Information);
      EXPECT_EQ(title, QStringLiteral("Check for new version"));
      EXPECT_EQ(buttons, int(hooks::Ok));
      shown << text;
      // Answers at once, so no box ever waits for a user.
      return int(hooks::Ok);
    };
    dialogWatch.setInterval(10);
    QObject::connect(&dialogWatch, &QTimer::timeout, &window, [this]() {
      for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<UpdateInfoDlg *>(w);
        // A dialog already accepted may still be among the top-level widgets; skipping hidden ones
        // keeps it from being recorded again at the next tick.
        if (!dialog || !dialog->isVisible())
          continue;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Update info"));
        EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("label"))->text(),
                  QStringLiteral("A newer version is available!"));
        auto *browser = dialog->findChild<QTextBrowser *>(QStringLiteral("updateInfo"));
        // Line ends carry the blanks of the markup's line breaks; they are no
        // part of what the reader sees.
        QStringList lines = browser->toPlainText().split(QLatin1Char('\n'));
        for (QString &line : lines)
          line = line.trimmed();
        shown << QStringLiteral("dialog:") + lines.join(QLatin1Char('\n'));
        // The plain text cannot tell a link from text that looks like one, so the markup is kept
        // as well. It is taken before accept() closes the dialog.
        dialogHtml = browser->toHtml();
        dialog->accept();
      }
    });
    dialogWatch.start();
    checker = new UpdateChecker(&window);
    checker->setTimeoutMs(5000);
  }
  void TearDown() override {
    // The address lives in the stored settings and would otherwise outlast the test and steer
    // later ones.
    QSettings(QStringLiteral("Trazel"), QStringLiteral("Trazel")).remove(UPDATE_SERVER_URL_KEY);
  }

  void pointAt(const QString &url) {
    QSettings(QStringLiteral("Trazel"), QStringLiteral("Trazel"))
        .setValue(UPDATE_SERVER_URL_KEY, url);
  }
  // Runs one check; true when the wait cursor came back in time.
  bool check() {
    checker->checkForUpdate();
    // The cursor is read right after the call, so checkForUpdate() has to set it before returning,
    // not once the request is under way.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Override cursors form a stack, so null means that every running check has restored its own,
    // not just the latest one.
    const bool back = waitFor([] { return QApplication::overrideCursor() == nullptr; });
    // A box or the dialog may still be on its way through the event loop.
    QApplication::processEvents();
    return back;
  }

  QWidget window;
  UpdateChecker *checker = nullptr; // borrows: owned by window
  QTimer dialogWatch;
  QStringList shown;
  QString dialogHtml;
};

// The cases take 2024.2.0 as the running version. 2024.10.0 is newer because 10 > 2 as numbers,
// though "10" sorts before "2" as text; 2023.12.9 is older because the year decides first. An
// empty expected list means that the check ends without showing anything, as for a body that is
// not JSON, while an HTTP error status gives a message even with a well-formed body.
TEST_F(UpdateCheckTest, ReleaseDocumentCases) {
  const QString none = QStringLiteral("Could not find update info.");
  const QString same = QStringLiteral("No newer version found.");
  const struct {
    const char *name;
    QByteArray status;
    QByteArray body;
    QStringList expected;
  } cases[] = {
      {"newer, numbers not texts",
       "200 OK",
       releaseDocument("[" + linuxEntry("2024.10.0") + "]"),
       {"dialog:Version: 2024.10.0\nDate: 2025-01-02\nChanges:\nc1\nPlease visit the dowloads "
        "section of my web site at 127.0.0.1/downloads"}},
      {"newer with a tag",
       "200 OK",
       releaseDocument("[" + linuxEntry("2024.2.1 beta", "[]") + "]"),
       {"dialog:Version: 2024.2.1 beta\nDate: 2025-01-02\nPlease visit the dowloads section of "
        "my web site at 127.0.0.1/downloads"}},
      {"same", "200 OK", releaseDocument("[" + linuxEntry("2024.2.0") + "]"), {same}},
      {"older", "200 OK", releaseDocument("[" + linuxEntry("2023.12.9") + "]"), {same}},
      {"malformed version", "200 OK", releaseDocument("[" + linuxEntry("soon") + "]"), {same}},
      {"other platforms only",
       "200 OK",
       releaseDocument(R"([{"platform": "Linux", "version": "2099.1.1"},
                           {"platform": "windows", "version": "2099.1.1"}])"),
       {}},
      {"not json", "200 OK", "<html>hello</html>", {}},
      {"no downloads array", "200 OK", R"({"downloads": {"platform": "linux"}})", {}},
      {"not found", "404 Not Found", "", {none}},
      {"server error", "500 Internal Server Error", releaseDocument("[]"), {none}},
  };
  ReleaseServer server;
  pointAt(server.url());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    server.status = c.status;
    server.body = c.body;
    ASSERT_TRUE(check());
    EXPECT_EQ(shown, c.expected);
    // last() needs a non-empty list. The list grows over the cases, so its last entry belongs to
    // the check just made.
    ASSERT_FALSE(server.requestLines.isEmpty());
    EXPECT_EQ(server.requestLines.last(), QByteArray("GET /latest_release.json HTTP/1.1"));
  }
}

TEST_F(UpdateCheckTest, UnreachableServers) {
  ReleaseServer stalled;
  stalled.stall = true;
  const struct {
    const char *name;
    QString url;
  } cases[] = {{"refused", refusingUrl()}, {"stalled", stalled.url()}};
  // The stalled case lasts as long as this timeout, so it is cut from the fixture's 5000 ms.
  checker->setTimeoutMs(300);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    pointAt(c.url);
    ASSERT_TRUE(check());
    EXPECT_EQ(shown, QStringList{QStringLiteral("Could not find update info.")});
  }
}

// Each matching entry is judged by itself, in document order: 2024.1.0 brings the box, then
// 2024.3.0 the dialog. The dialog names the newer version but lists the changes of both entries.
TEST_F(UpdateCheckTest, TwoLinuxEntriesBoxThenDialogWithAllChanges) {
  ReleaseServer server;
  server.body = releaseDocument("[" + linuxEntry("2024.1.0", R"(["old"])") + "," +
                                linuxEntry("2024.3.0", R"(["new"])") + "]");
  pointAt(server.url());
  ASSERT_TRUE(check());
  ASSERT_EQ(shown.size(), 2);
  EXPECT_EQ(shown[0], QStringLiteral("No newer version found."));
  EXPECT_TRUE(shown[1].startsWith(QStringLiteral("dialog:Version: 2024.3.0\n")));
  EXPECT_TRUE(shown[1].contains(QStringLiteral("old\nnew\n")));
}

// The version still counts as newer with markup as its tag. Tags must show up literally in the
// plain text; had they been interpreted, only "x" and "click" would be left of them.
TEST_F(UpdateCheckTest, DocumentTextIsNotMarkup) {
  ReleaseServer server;
  server.body = releaseDocument(
      "[" + linuxEntry("2025.1.0 <b>x</b>", R"(["<a href=\"http://evil\">click</a>"])") + "]");
  pointAt(server.url());
  ASSERT_TRUE(check());
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("2025.1.0 <b>x</b>")));
  EXPECT_TRUE(shown[0].contains(QStringLiteral("<a href=\"http://evil\">click</a>")));
  // Escaped text has its quotes written as entities in the markup, so this exact string would
  // appear only for a real link.
  EXPECT_FALSE(dialogHtml.contains(QStringLiteral("href=\"http://evil\"")));
  // The one real link leads to the server's downloads page.
  EXPECT_TRUE(dialogHtml.contains(QStringLiteral("href=\"%1downloads\"").arg(server.url())));
}

TEST_F(UpdateCheckTest, OverlappingChecksEachRestoreTheCursor) {
  ReleaseServer server;
  server.body = releaseDocument("[" + linuxEntry("2024.2.0") + "]");
  pointAt(server.url());
  // Not waited for: the check() below starts a second one while this is running, and returns only
  // when both cursors are gone.
  checker->checkForUpdate();
  ASSERT_TRUE(check());
  EXPECT_EQ(shown, QStringList(2, QStringLiteral("No newer version found.")));
}

TEST_F(UpdateCheckTest, ClosingTheWindowDuringACheckRestoresTheCursor) {
  ReleaseServer stalled;
  stalled.stall = true;
  pointAt(stalled.url());
  checker->checkForUpdate();
  checker->checkForUpdate();
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  QApplication::processEvents();
  // The window owns the checker, so deleting it here does what the window's end would do. It also
  // leaves the window's children, so it is not deleted twice. Both cursors must go with it, and no
  // message may appear.
  delete checker;
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(shown.isEmpty());
}

// Runs without the fixture, so it clears the key itself before and after. The setting without a
// final slash comes back with one, which file names such as latest_release.json need to be
// appended directly.
TEST(UpdateServerUrl, DefaultAndSetting) {
  QSettings store(QStringLiteral("Trazel"), QStringLiteral("Trazel"));
  store.remove(UPDATE_SERVER_URL_KEY);
  store.sync();
  EXPECT_EQ(updateServerUrl(), QStringLiteral("https://trazel.invalid/"));
  store.setValue(UPDATE_SERVER_URL_KEY, QStringLiteral("http://127.0.0.1:8/releases"));
  store.sync();
  EXPECT_EQ(updateServerUrl(), QStringLiteral("http://127.0.0.1:8/releases/"));
  store.remove(UPDATE_SERVER_URL_KEY);
}

} // namespace

} // namespace TRAZEL_UNITY_ID
