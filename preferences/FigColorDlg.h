#pragma once
// The "Colors" dialog: the bound document's current pen colour, fill colour
// and area fill (unfilled, 41 shades and tints, 22 patterns), its user
// colours, and a preview of the combination. Every choice is also applied
// to the document's current object as one undoable step; adding, editing
// and deleting user colours make no undo step.
//
// The main window makes one dialog, not modal, and binds it to each
// document window that becomes active.

#include "preferences/colorQuestion.h"
#include <QColor>
#include <QDialog>
#include <QList>
#include <QPixmap>

#include <memory>

class CFigContext;
class QComboBox;
class QPushButton;
class QSignalMapper;
class Ui_FigColorDlgForm;

class FigColorDlg : public QDialog {
  Q_OBJECT
public:
  explicit FigColorDlg(QWidget *parent, Qt::WindowFlags flags = Qt::WindowFlags());
  ~FigColorDlg() override;

  // Binds the dialog to a document and shows its colours; null unbinds it
  // and empties the user-colour boxes. The bound document again does
  // nothing.
  void updateAll(CFigContext *ctx);
  CFigContext *boundContext() const { return boundContext_; }

  // Rebuilds both user-colour boxes from the bound document, one entry per
  // user colour in ascending key order (item data: the key); chooses
  // nothing.
  void fillUserColorBoxes();
  // Asks for a colour (starting from the document's pen colour) and adds
  // it as a user colour of the bound document; the new key, or -1 when
  // cancelled or when every key is taken (then the user is told so).
  int addUserColor();
  // Asks for a new colour for the user colour key and recolours everything
  // painted in it; marks the document modified, records no undo step.
  void editUserColor(int key);
  // Deletes the user colour key unless something still needs it (then the
  // user is told so); the pen and fill colours become 0 and 7.
  void onDeleteUserColor(int key);

public slots:
  // Shows the bound document's colours again (shades, patterns, preview).
  void onColors();
  // Paints the preview and announces it through colorChanged.
  void showPenPreview();
  void onPencol(int i);
  void onFillcol(int i);
  // -1 unfilled, 0..40 a shade or tint of the fill colour.
  void onShade(int i);
  // Pattern 0..21 (area fill 41 + i).
  void onPattern(int i);
  void addUserPenColor(bool checked = false);
  void addUserFillColor(bool checked = false);
  void onUserPenColor(int index);
  void onUserFillColor(int index);
  void onEditUserPenColor(bool checked = false);
  void onEditUserFillColor(bool checked = false);
  void onDeleteUserPenColor(bool checked = false);
  void onDeleteUserFillColor(bool checked = false);
  void onDeleteUnusedUserColors(bool checked = false);

signals:
  // The preview of the bound document's pen colour, fill colour and area
  // fill, each time the dialog redraws it.
  void colorChanged(const QPixmap &newPixmap);

private:
  void makeShades(int fillColour);
  void showShades(int fillColour);
  void showPatterns(int penColour, int fillColour);
  // Applies the document's colours to its current object as one step.
  void updateCurrentObject();
  // Pen and fill colours back to the defaults after a deletion.
  void resetColoursAfterDeletion();
  // The user-colour boxes' choices reach the dialog (true) or not (false).
  void connectUserBoxes(bool connected);
  // The key of the current entry of a user-colour box, -1 for none.
  int currentKey(const QComboBox *box) const;
  QPixmap userSwatch(const QColor &colour) const;
  // A colour number (shade 20 for the pen) in the bound document.
  QColor colourOf(int colour, int shade) const;

  std::unique_ptr<Ui_FigColorDlgForm> form; // owns
  QList<QPushButton *> penButtons;          // borrows: pencol0..pencol31
  QList<QPushButton *> fillButtons;         // borrows: fillcol0..fillcol31
  QList<QPushButton *> shadeButtons;        // borrows: shade0..shade40
  QList<QPushButton *> patternButtons;      // borrows: pattern0..pattern21
  CFigContext *boundContext_ = nullptr;     // borrows: the bound document
  QList<QPixmap> colorPixmaps;
  QList<QPixmap> shadePixmaps;
  QList<QPixmap> patternPixmaps;
  QPixmap previewPixmap;
  QSignalMapper *penMapper = nullptr;     // borrows: a child of the dialog
  QSignalMapper *fillMapper = nullptr;    // borrows: a child of the dialog
  QSignalMapper *shadeMapper = nullptr;   // borrows: a child of the dialog
  QSignalMapper *patternMapper = nullptr; // borrows: a child of the dialog
};
