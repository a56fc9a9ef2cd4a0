#pragma once
// The object a script reaches as the global "trazel": the unit, centre and y
// direction of script coordinates, colours and pen, compounds, saving and
// the nine drawing operations. It never writes a current drawing attribute
// itself: it emits its attribute signals, which its constructor connects to
// the slots the attribute pages use (the attribute hub and the fonts panel),
// and then creates objects through the drawing modes' creation functions, so
// a script's object gets what a hand-drawn one would after the same toolbar
// settings. Each created object is one undo step of the document; nothing is
// redrawn until the run ends. No call reports a failure to the script: a
// refused call, and a value refused or changed on its way, writes its reason
// to the log and the script goes on.

#include "scripting/scriptReports.h"
#include "scripting/scriptValues.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>

class CFigContext;
class FigCompound;
class FigObject;
struct FigArrow;

class TrazelScript : public QObject {
  Q_OBJECT
public:
  // A scripting object drawing into context (not null for a run).
  explicit TrazelScript(CFigContext *context);
  // Drops the compounds still open, never their members (the figure owns
  // them).
  ~TrazelScript() override;
  TrazelScript(const TrazelScript &) = delete;
  TrazelScript &operator=(const TrazelScript &) = delete;

  // A colour description added a user colour during the run.
  bool userColorsAdded = false;

signals:
  void colorsChanged(int pen, int fill, int areaFill);
  void depthChanged(int depth);
  void lineWidthChanged(int width);
  void lineStyleChanged(int style);
  void styleValChanged(double value);
  void capStyleChanged(int style);
  void joinStyleChanged(int style);
  void arcTypeChanged(int type);
  void backArrowChanged(int index);
  void forwArrowChanged(int index);
  void arrowTypeChanged(int index);
  void boxTypeChanged(int index);
  void boxCornerRadiusChanged(int radius);
  void numSidesChanged(int sides);
  void ellipseAngleChanged(int degrees);
  void textAngleChanged(int degrees);
  void fontSizeChanged(int size);
  void textAlignChanged(int alignment);
  void textRigidChanged(bool rigid);
  void textSpecialChanged(bool special);
  void psFontChanged(int font);
  void latexFontChanged(int font);

public slots:
  void setBaseDPI(int dpi);
  void setUnit(const QString &name);
  void setCenter(int x, int y);
  void setDirection(const QString &name);
  void setColors(const QVariantMap &colors);
  void setPen(const QVariantMap &pen);
  void drawPoint(int x, int y);
  void drawPolyline(const QVariantMap &obj);
  void drawSpline(const QVariantMap &obj);
  void drawRectangle(const QVariantMap &obj);
  void drawPicture(const QVariantMap &obj);
  void drawRegularPolygon(const QVariantMap &obj);
  void drawCircle(const QVariantMap &obj);
  void drawEllipse(const QVariantMap &obj);
  void drawArc(const QVariantMap &obj);
  void drawText(const QVariantMap &obj);
  void beginCompound();
  void finishCompound();
  void rotate(const QVariantMap &obj);
  qint64 test(qint64 value);
  QVariantMap test2(const QVariantMap &obj);
  void test3(const QVariantMap &obj);
  void newFile();
  void save(const QString &name);
  void quit();

public:
  // --- What the drawing operations share -----------------------------------
  int translateX(int x) const;
  int translateY(int y) const;
  // A point value in FIG units. Absent: no point. Refused (a coordinate not
  // finite or beyond what a figure keeps): an error line naming the
  // operation and the key.
  PointRead getPoint(const QVariant &value, const char *operation, const QString &key,
                     QPoint *out) const;
  // A colour description's colour number; -1, with an error line naming
  // the place, when it gives none the figure has.
  int getColor(const QVariantMap &colour, const ValuePlace &place);
  // Applies the "pen" key of a drawing operation's argument.
  void createPen(const QVariantMap &obj, const char *operation);
  // Applies its "depth" key, held to the depths 0 to 999 (a value held is
  // reported).
  void setDepth(const QVariantMap &obj, const char *operation);
  // An arrowhead from its description; null, with an error line naming the
  // operation and key, when a size is not finite.
  std::unique_ptr<FigArrow> createArrow(const QVariantMap &arrow, const char *operation,
                                        const QString &key);
  // Records object as a member of the innermost open compound, if any.
  void addToCompound(FigObject *object);

  CFigContext *context() const { return figContext; }
  int openCompoundCount() const { return int(openCompounds.size()); }

private:
  // Adds object to the document's working root as one undo step, with the
  // markers of a new object, and to the innermost open compound. The
  // document owns it from then on.
  void commit(FigObject *object);
  // Step 3 of every drawing but pictures: the pen, then the depth.
  void penAndDepth(const QVariantMap &obj, const char *operation);
  // setPen and setColors for a map found at place.
  void applyPen(const QVariantMap &pen, const ValuePlace &place);
  void applyColors(const QVariantMap &colors, const ValuePlace &place);
  // The "comment" key, appended to the new object's comment.
  void takeComment(const QVariantMap &obj, FigObject *object);
  // The arrowhead keys of lines, splines and arcs; false (the object must be
  // dropped) when one of them is refused.
  bool takeArrows(const QVariantMap &obj, FigObject *object, const char *operation);
  // A real key that must be finite: false, with an error line, when not.
  bool finiteKey(const QVariantMap &obj, const QString &key, const char *operation,
                 double *out) const;
  ScriptFrame frame() const;

  CFigContext *figContext;            // borrows: the document the script draws into
  QList<FigCompound *> openCompounds; // owns the compounds, not their members; innermost last
  int unit = 0;                       // Unit
  int centerX = 0;
  int centerY = 0;
  int direction = 0; // CoordDirecton
};
