#pragma once
// Colour and fill dialog; its controls come with the colour settings.

#include <QDialog>
#include <QPixmap>

class CFigContext;

class FigColorDlg : public QDialog {
  Q_OBJECT
public:
  explicit FigColorDlg(QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());

  // Binds the dialog to a document; null unbinds it.
  void updateAll(CFigContext *ctx);
  CFigContext *boundContext() const { return ctx_; }

public slots:
  void onColors();

signals:
  // The preview of the bound document's pen colour, fill colour and area
  // fill, each time the dialog redraws it.
  void colorChanged(const QPixmap &newPixmap);

private:
  CFigContext *ctx_ = nullptr; // borrows: the bound document
};
