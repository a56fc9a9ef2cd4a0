/*
 * Builds the rich text of a release notice and puts it into the updateInfo widget. setContent
 * escapes each text of the release, then wraps it through addParagraph; the link is built from the
 * configured server address, not from the release's uri.
 */
#include "app/UpdateInfoDlg.h"

#include "ui_UpdateInfoDlg.h"

#include <QUrl>

UpdateInfoDlg::UpdateInfoDlg(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::UpdateInfoDlg>()) {
  ui->setupUi(this);
  setWindowModality(Qt::WindowModal);
}

UpdateInfoDlg::~UpdateInfoDlg() = default;

// Inserts text as markup, so callers must escape foreign text first.
void UpdateInfoDlg::addParagraph(QString &html, QString text) {
  html += QStringLiteral("<p>") + text + QStringLiteral("</p>\n");
}

void UpdateInfoDlg::setContent(UpdateInfo info) {
  // The release document comes from outside: its texts are shown as plain
  // text, never interpreted as markup.
  QString html;
  addParagraph(html, QStringLiteral("<b>Version:</b> %1\n").arg(info.version.toHtmlEscaped()));
  addParagraph(html, QStringLiteral("<b>Date:</b> %1\n").arg(info.date.toHtmlEscaped()));
  // Without changes the heading is left out too.
  if (!info.changes.isEmpty()) {
    QString list = QStringLiteral("<b>Changes:</b>\n<ul>\n");
    for (const QString &change : info.changes)
      list += QStringLiteral("<li>%1</li>\n").arg(change.toHtmlEscaped());
    list += QStringLiteral("</ul>\n");
    addParagraph(html, list);
  }
  const QUrl server(updateServerUrl());
  const QString downloads = server.resolved(QUrl(QStringLiteral("downloads"))).toString();
  addParagraph(html, QStringLiteral("Please visit the dowloads section of my web site at "
                                    "<a href=\"%1\">%2/downloads</a>")
                         .arg(downloads.toHtmlEscaped(), server.host().toHtmlEscaped()));
  ui->updateInfo->setHtml(html);
}
