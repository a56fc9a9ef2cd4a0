#pragma once
// Asks the release server for its release document and tells the user whether
// a newer release exists. The request runs in the background; its answer is
// handled on the GUI thread when the reply finishes.

#include <QObject>
#include <QString>
#include <QStringList>

class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

// One release as the release document describes it.
struct UpdateInfo {
  QString publisher;
  QString programName;
  QString description;
  QString version; // "major.minor.patch", optionally a blank and any text
  QString date;
  QString uri;
  QStringList changes;
};

// Settings key of the release server's address.
extern const char *const UPDATE_SERVER_URL_KEY;
// Address used when the setting is absent.
extern const char *const DEFAULT_UPDATE_SERVER_URL;
// A check that has not finished after this long is given up.
constexpr int DEFAULT_UPDATE_TIMEOUT_MS = 15000;

// The release server's address from the settings store, ending with "/".
QString updateServerUrl();

class UpdateChecker : public QObject {
  Q_OBJECT
public:
  explicit UpdateChecker(QWidget *parent);
  ~UpdateChecker() override;

  // Time allowed for one check, in milliseconds (tests shorten it).
  void setTimeoutMs(int ms) { timeoutMs = ms; }

public slots:
  void checkForUpdate();
  void replyFinished(QNetworkReply *reply);

private:
  QWidget *parent; // borrows: the main window, which owns this checker
  int timeoutMs = DEFAULT_UPDATE_TIMEOUT_MS;
  // Checks whose reply has not been handled; each holds one override cursor.
  int pendingChecks = 0;
};
