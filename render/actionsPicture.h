#pragma once
// Undoable change of the file of a picture box.

#include "model/actions.h"

#include <QPixmap>
#include <QString>

// What a picture record holds of its file: the name and the image read from
// it with the state that image was brought into. A copy of the image shares
// its pixels, so a held state costs little.
struct PictureFileState {
  QString fileName;
  int type = 0;
  int imageWidth = 0;
  int imageHeight = 0;
  int rotation = 0;
  int displayWidth = 0;
  int displayHeight = 0;
  int pixmapFlipped = 0;
  QPixmap image;
  bool hasImage = false;

  static PictureFileState of(const FigPic *pic);
  void putInto(FigPic *pic) const;
};

// Gives a picture box another file: execute puts the new name with the image
// already read from it, undo the former ones, so neither reads a file again.
// The box itself keeps its corners.
class ChangePictureFileAction : public ActionItem {
public:
  // Takes the former state from the box's picture record.
  ChangePictureFileAction(FigLine *box, QList<FigObject *> *list, PictureFileState replacement);
  bool execute(CFigContext *ctx) override;
  bool undo(CFigContext *ctx) override;

  PictureFileState newState;
  PictureFileState oldState;
};
