#pragma once
// How an object is painted: objects on hidden depths and outside an opened
// compound are painted paled, greyed or not at all.

enum PaintMode {
  PaintNormal = 3,
  PaintDimmed = 10,
  PaintGrayed = 11,
  PaintHidden = 12,
  PaintBlackWhite = 13,
};
