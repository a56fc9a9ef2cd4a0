/*
 * Copies a picture record's file fields and image into a value and back, and uses two such values
 * to change a box's picture with undo. The constructor reads the former state, so the action has
 * to be built while the box still holds its old picture. Execute and undo each write one whole
 * state and leave both stored values unaltered, so they can alternate repeatedly.
 */
#include "render/actionsPicture.h"

#include <utility>

PictureFileState PictureFileState::of(const FigPic *pic) {
  PictureFileState state;
  if (!pic)
    return state;
  state.fileName = pic->fileName;
  state.type = pic->type;
  state.imageWidth = pic->imageWidth;
  state.imageHeight = pic->imageHeight;
  state.rotation = pic->rotation;
  state.displayWidth = pic->displayWidth;
  state.displayHeight = pic->displayHeight;
  state.pixmapFlipped = pic->pixmapFlipped;
  state.hasImage = pic->pixmap != nullptr;
  if (pic->pixmap)
    state.image = *pic->pixmap;
  return state;
}

void PictureFileState::putInto(FigPic *pic) const {
  if (!pic)
    return;
  pic->fileName = fileName;
  pic->type = type;
  pic->imageWidth = imageWidth;
  pic->imageHeight = imageHeight;
  pic->rotation = rotation;
  pic->displayWidth = displayWidth;
  pic->displayHeight = displayHeight;
  pic->pixmapFlipped = pixmapFlipped;
  // The record owns its pixmap: the old one is deleted here, so a pointer to it kept elsewhere
  // dangles afterwards.
  delete pic->pixmap;
  pic->pixmap = hasImage ? new QPixmap(image) : nullptr;
}

ChangePictureFileAction::ChangePictureFileAction(FigLine *box, QList<FigObject *> *list,
                                                 PictureFileState replacement)
    : newState(std::move(replacement)) {
  object = box;
  parentList = list;
  if (box)
    oldState = PictureFileState::of(box->pic);
}

bool ChangePictureFileAction::execute(CFigContext *) {
  auto *box = static_cast<FigLine *>(object);
  if (!box || !box->pic)
    return false;
  newState.putInto(box->pic);
  return true;
}

bool ChangePictureFileAction::undo(CFigContext *) {
  auto *box = static_cast<FigLine *>(object);
  if (!box || !box->pic)
    return false;
  oldState.putInto(box->pic);
  return true;
}
