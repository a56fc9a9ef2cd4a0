#pragma once
// Small texts painted once into an image of their own and afterwards copied
// onto the canvas. The font engine keeps the glyphs of a few angles only,
// and of a limited number of fonts and sizes, so a figure with texts at many
// angles or in many fonts renders glyphs afresh on every repaint. Only the
// pixels with ink are kept, so a copy blends no more than the glyphs do.
//
// The copy is placed at whole pixels, where the text itself would lie, so
// the glyphs fall on the same pixels; only the blend can differ by one level
// of a colour channel. Where the font engine renders glyphs that a copy
// cannot reproduce (blending corrected for the ground beneath, sub-pixel
// colour antialiasing; found by a trial once per font and canvas format),
// texts are painted directly.

#include <QPoint>
#include <QRectF>
#include <QRgb>
#include <QString>

#include <functional>

class QFont;
class QPainter;

struct TextSpriteKey {
  const void *owner = nullptr; // the text object; never dereferenced
  int pixelSize = 0;
  int degrees = 0; // the painter's turn, whole degrees
  QRgb colour = 0;
  int direction = 0;
};

// Paints the text through its kept image: `paintGlyphs` paints it with the
// painter's origin at the text's base line start (the painter may be turned
// by key.degrees about it); `inkBox` gives a box holding every glyph's ink in
// those unturned coordinates. Both are called only when the image is made.
// `text` and `font` check that the kept image is still the text's;
// `screenFont` is the screen font of font number `font` at the key's pixel
// size, tried once per canvas format. The text's base line start lands at
// `origin` on the canvas. Returns false, having painted nothing, where a copy
// would not look like the text (a turned or scaled painter, another
// composition mode, a translucent painter, a text too large to be worth
// keeping): the caller paints directly then. Every paint of a text at a key
// goes through its image, so repaints of a part of the canvas match the
// paint of the whole.
bool paintTextSprite(QPainter *painter, const TextSpriteKey &key, const QString &text, int font,
                     const QFont &screenFont, QPoint origin, const std::function<QRectF()> &inkBox,
                     const std::function<void(QPainter *)> &paintGlyphs);

// Images asked for ahead of a paint. Between beginTextSpritesAhead and
// endTextSpritesAhead, paintTextSprite paints nothing: where it would make a
// text's image, it asks a render thread to make it and returns true. The
// thread calls `inkBox` and `paintGlyphs`, so those of an asking call must
// lay the text out for themselves, touching nothing the paint uses. A later
// paintTextSprite of the text at the same key takes the image (waiting while
// a thread makes it), which is the image it would have made itself. Asking
// does nothing on a single core or with kept images off;
// dropTextSpritesAhead forgets the images asked for and not taken.
void beginTextSpritesAhead();
void endTextSpritesAhead();
void dropTextSpritesAhead();
// Whether paintTextSprite only asks now.
bool askingTextSpritesAhead();
qint64 textSpritesAskedAhead();
// Asked for and neither taken nor dropped.
qsizetype textSpritesWaitingAhead();

// The font a screen font resolves to, named as the trial of copies knows
// fonts by (several numbers and sizes are one font, tried once). Finding it
// loads the font's engine on the calling thread: any thread may call it,
// and a name found on another thread may be kept for the paint (by font
// number and pixel size) while the font numbers stand for the same fonts.
QString foundFontName(const QFont &screenFont);
bool foundFontNameKept(int font, int pixelSize);
void keepFoundFontName(int font, int pixelSize, int fontGeneration, const QString &name);

// Images kept now.
qsizetype keptTextSpriteCount();
// Empties the images and keeps at most `bytes` of them from now on; a
// negative value restores the usual budget.
void setTextSpriteBudget(qint64 bytes);

// Turns kept images on or off (on by default); off also empties them.
void setTextSpritesEnabled(bool enabled);
void clearTextSprites();
