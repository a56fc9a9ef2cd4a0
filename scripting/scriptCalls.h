#pragma once
// What a script's engine sees as the global "trazel": the scripting
// object's interface on the engine's thread. Every call is carried whole to
// the GUI thread, where the scripting object does the work, in the order
// the script made them, so an attribute a call sets is in force for the
// next. A call that gives the script nothing back is queued with copies of
// its arguments and the script goes on; one with a result is waited for.
// Once the run is stopped, calls do nothing and return empty values.

#include <QObject>
#include <QString>
#include <QVariantMap>

class ScriptChannel;
class TrazelScript;

class ScriptCalls : public QObject {
  Q_OBJECT
public:
  // target is only ever reached on the GUI thread, through channel.
  ScriptCalls(ScriptChannel *channel, TrazelScript *target);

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

private:
  ScriptChannel *channel_; // borrows: outlives the run's engine
  TrazelScript *target_;   // borrows: lives on the GUI thread for the whole run
};
