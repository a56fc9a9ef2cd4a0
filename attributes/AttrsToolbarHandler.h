#pragma once
// The attribute hub: every change of a current drawing attribute, from a
// page widget or a script, passes through one of its slots, which stores the
// value, announces it to every page and applies it to the active document's
// current object as one undoable step.

#include <QObject>
#include <QString>
#include <initializer_list>

class CFigContext;
class EditorWindow;
class QComboBox;

// Fills a combo with the arrowhead rows (icon rows, no text): with withNone
// a blank no-arrowhead row first (row k is arrowhead index k - 1), without it
// row k is arrowhead index k.
void addBackArrowTypes(QComboBox *combo, bool withNone);
void addForwardArrowTypes(QComboBox *combo, bool withNone);

class AttrsToolbarHandler : public QObject {
  Q_OBJECT
public:
  explicit AttrsToolbarHandler(EditorWindow *window);

  // The window the pages reach through the hub; may be null in tests.
  EditorWindow *window() const { return window_; }
  // The active document, or null.
  CFigContext *activeDocument() const;

  // Every page shows the current attributes again. The widgets' answers to
  // this announcement are not taken as changes: a widget that cannot show a
  // loaded value exactly would otherwise change the object just selected.
  void updateToolbars();
  int updateCount() const { return updateCount_; }
  // Slot calls received, and object updates they made, since the start: how
  // much one user change costs.
  int slotEntries() const { return slotEntries_; }
  int applyCount() const { return applyCount_; }

signals:
  void depthChanged(int newValue);
  void lineWidthChanged(int newValue);
  void lineStyleChanged(int newValue);
  void styleValChanged(double newValue);
  void capStyleChanged(int newValue);
  void joinStyleChanged(int newValue);
  void arcTypeChanged(int newValue);
  void backArrowChanged(int newValue);
  void forwArrowChanged(int newValue);
  void arrowTypeChanged(int newValue);
  void boxTypeChanged(int newValue);
  void boxCornerRadiusChanged(int newValue);
  void numSidesChanged(int newValue);
  void ellipseAngleChanged(int newValue);
  void textAngleChanged(int newValue);
  void fontSizeChanged(const QString &value);
  void textAlignChanged(int newValue);
  void textRigidChanged(bool newValue);
  void textSpecialChanged(bool newValue);
  void psFontChanged(int fontIdx);
  void latexFontChanged(int fontIdx);
  // The document's current pen colour, fill colour or area fill changed.
  void colorsChanged();

public slots:
  void onColors(int pencolor, int fillcolor, int fillstyle);
  void onDepth(int value);
  void onLineWidth(int width);
  void onLineStyle(int index);
  void onStyleVal(double value);
  void onCapStyle(int index);
  void onJoinStyle(int index);
  void onArcType(int index);
  void onBackArrow(int index);
  void onForwArrow(int index);
  void onBoxType(int index);
  void onBoxCornerRadius(int index);
  void onNumSides(int value);
  void onEllipseAngle(int value);
  void onTextAngle(int value);
  void onFontSize(const QString &value);
  void onFontSize(int value);
  void onTextAlign(int index);
  void onTextRigid(bool checked);
  void onTextSpecial(bool checked);
  void onArrowType(int index);
  void onRotnAngle(int value);
  void onNumCopies(int value);
  void onTangormLength(double value);
  // Runs the comment dialog on the current object of the active document.
  void openCommentDlgClicked(bool checked = false);
  // Shows the main window's colour dialog and raises it.
  void openColorDlgClicked(bool checked = false);

private:
  // Counts the entry; false while updateToolbars announces.
  bool enter();
  // Applies the current attributes of the given codes to the active
  // document's current object (one undo step, nothing when nothing differs).
  void apply(std::initializer_list<int> codes);
  // The backward (forward false) or forward arrow row k.
  void arrowRow(int k, bool forward);

  EditorWindow *window_; // borrows: the main window, which owns this hub
  int updateCount_ = 0;
  int announcing_ = 0;
  int slotEntries_ = 0;
  int applyCount_ = 0;
};
