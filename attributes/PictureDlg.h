#pragma once
// The picture dialog: chooses or rereads the file of one picture box of one
// document and resizes the box. Each change takes effect on the drawing at
// once; Close ends it.

#include <QDialog>
#include <functional>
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
  // Scales the box by the percentage in the field.
  void onScale(bool checked = false);
  // Scales the box by value percent, one undo step.
  void onScalePercent(double value);
  // Fits the box inside its present size at the image's width/height ratio.
  void onShrink(bool checked = false);
  // Makes the box cover its present size at the image's width/height ratio.
  void onExpand(bool checked = false);
  // One image pixel per screen pixel at zoom 1.
  void onOriginal(bool checked = false);

private:
  // The file is no drawing change the user would undo: it is taken without
  // a step, but the document is marked modified so it is not lost on close.
  void useFile(const QString &fileName);
  // Whether the picture holds a loaded image (the ratio buttons need one).
  bool hasImage() const;
  // Makes the box take the image's width/height ratio, inside its present
  // size (shrink) or covering it (cover); nothing without an image.
  void fitToImageRatio(bool cover);
  // Gives the box the size newSize computes from its present width and
  // height, as one undo step, and repaints it with what follows it.
  void resizeBox(const std::function<void(int w, int h, int *newW, int *newH)> &newSize);

  std::unique_ptr<Ui::PictureDlgForm> ui; // owns
  CFigContext *document_;                 // borrows: the document of the picture
  FigLine *picture_;                      // borrows: a picture box of that document
};
