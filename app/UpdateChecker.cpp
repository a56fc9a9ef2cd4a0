/*
 * Fetches latest_release.json from the configured server and shows a newer Linux release in a
 * dialog. checkForUpdate takes one override cursor and raises pendingChecks; replyFinished, run by
 * the manager's finished signal, gives both back before it looks at the reply. The destructor
 * gives back whatever unanswered checks still hold, so sets and restores stay paired.
 */
#include "app/UpdateChecker.h"

#include "app/UpdateInfoDlg.h"
#include "model/hooks.h"
#include "model/settings.h"

#include <QApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QUrl>
#include <QWidget>

const char *const UPDATE_SERVER_URL_KEY = "update server url";
const char *const DEFAULT_UPDATE_SERVER_URL = "https://trazel.invalid/";

QString updateServerUrl() {
  QSettings store(QStringLiteral("Trazel"), QStringLiteral("Trazel"));
  QString url = store
                    .value(QLatin1String(UPDATE_SERVER_URL_KEY),
                           QString::fromLatin1(DEFAULT_UPDATE_SERVER_URL))
                    .toString();
  if (!url.endsWith(QLatin1Char('/')))
    url += QLatin1Char('/');
  return url;
}

namespace {

const QString checkTitle = QStringLiteral("Check for new version");

void showInformation(const QString &text) {
  hooks::messageBox(hooks::MessageKind::Information, checkTitle, text, hooks::Ok, hooks::Ok);
}

// Text that is not wholly a number counts as 0: "3" gives 3, "3a" and an empty text give 0.
int versionNumber(const QString &text) {
  bool ok = false;
  const int value = text.toInt(&ok);
  return ok ? value : 0;
}

} // namespace

UpdateChecker::UpdateChecker(QWidget *parent) : QObject(parent), parent(parent) {}

UpdateChecker::~UpdateChecker() {
  // Replies still in flight die with their managers without reporting; the
  // cursor each of them holds must not outlive the checker.
  for (QNetworkAccessManager *manager : findChildren<QNetworkAccessManager *>())
    disconnect(manager, nullptr, this, nullptr);
  // Qt stacks override cursors, so each pending check needs its own restore.
  for (; pendingChecks > 0; --pendingChecks)
    QApplication::restoreOverrideCursor();
}

void UpdateChecker::checkForUpdate() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ++pendingChecks;
  // Being a child of the checker lets the destructor find the manager and disconnect it.
  auto *manager = new QNetworkAccessManager(this);
  connect(manager, SIGNAL(finished(QNetworkReply *)), this, SLOT(replyFinished(QNetworkReply *)));
  QNetworkRequest request(
      QUrl(updateServerUrl()).resolved(QUrl(QStringLiteral("latest_release.json"))));
  // Without a limit a server that never answers would keep the wait cursor
  // forever; the expired request reports an error like any other failure.
  request.setTransferTimeout(timeoutMs);
  manager->get(request);
}

void UpdateChecker::replyFinished(QNetworkReply *reply) {
  // The cursor goes back before any box appears, whatever the outcome.
  if (pendingChecks > 0) {
    // The slot is public; the count keeps a call without a pending check from popping a cursor set
    // elsewhere.
    --pendingChecks;
    QApplication::restoreOverrideCursor();
  }
  // The reply is still emitting its signal here, so it is deleted later from the event loop and
  // stays readable below.
  reply->deleteLater();
  if (reply->error() != QNetworkReply::NoError) {
    qDebug() << reply->errorString();
    showInformation(QStringLiteral("Could not find update info."));
    return;
  }
  const QByteArray body = reply->readAll();
  qDebug() << body;

  const QJsonDocument document = QJsonDocument::fromJson(body);
  if (document.isNull())
    return;
  // A top-level array passes the null test but gives an empty object, so the downloads test ends
  // the handling.
  const QJsonObject top = document.object();
  UpdateInfo info;
  info.publisher = top.value(QLatin1String("publisher")).toString();
  info.programName = top.value(QLatin1String("programName")).toString();
  info.description = top.value(QLatin1String("description")).toString();
  const QJsonValue downloads = top.value(QLatin1String("downloads"));
  if (!downloads.isArray())
    return;
  const QJsonArray entries = downloads.toArray();
  for (const QJsonValue &value : entries) {
    const QJsonObject entry = value.toObject();
    // An entry that is not an object becomes an empty one, has no platform and is skipped here.
    if (entry.value(QLatin1String("platform")).toString() != QLatin1String("linux"))
      continue;
    info.version = entry.value(QLatin1String("version")).toString();
    info.date = entry.value(QLatin1String("date")).toString();
    info.uri = entry.value(QLatin1String("uri")).toString();
    const QJsonValue changes = entry.value(QLatin1String("changes"));
    if (changes.isArray()) {
      const QJsonArray list = changes.toArray();
      for (const QJsonValue &change : list)
        info.changes << change.toString();
    }
    if (isNewerVersion(info.version, versionNumber(TRAZEL_MAJOR_VERSION),
                       versionNumber(TRAZEL_MINOR_VERSION),
                       versionNumber(TRAZEL_PATCHLEVEL_VERSION))) {
      UpdateInfoDlg dialog(parent);
      dialog.setContent(info);
      dialog.exec();
    } else {
      showInformation(QStringLiteral("No newer version found."));
    }
  }
}
