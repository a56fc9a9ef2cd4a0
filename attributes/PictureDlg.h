#pragma once
// The picture dialog: chooses or rereads the file of one picture box of one
// document. Each change takes effect on the drawing at once; Close ends it.

#include <QDialog>
#include <memory>

class CFigContext;
class FigLine;

namespace Ui {
class PictureDlgForm;
}

class PictureDlg : public QDialog {
  Q_OBJECT
public:
  PictureDlg(QWidget *parent, Qt::WindowFlags flags, CFigContext *document, FigLine *picture);
  ~PictureDlg() override;

public slots:
  // Asks for a file and gives it to the picture; a cancelled question
  // changes nothing.
  void onBrowse(bool checked = false);
  // Gives the picture the typed name and reads the file again.
  void onReread(bool checked = false);

private:
  // A new name is one undo step; the same name only reads the file again,
  // since the saved figure does not change.
  void useFile(const QString &fileName);

  std::unique_ptr<Ui::PictureDlgForm> ui; // owns
  CFigContext *document_;                 // borrows: the document of the picture
  FigLine *picture_;                      // borrows: a picture box of that document
};
