/*
 * Passes script calls on to the drawing object by wrapping each in a closure and handing it to the
 * channel. Calls without a result are posted with their own copies of the arguments, while the two
 * that return a value go through carry() and write into a local of the caller. The order in which
 * calls take effect therefore rests on the channel, not on this class.
 */
#include "scripting/scriptCalls.h"

#include "scripting/TrazelScript.h"
#include "scripting/scriptChannel.h"

// Both pointers are used later without a null check, so they must be valid whenever a script calls
// in.
ScriptCalls::ScriptCalls(ScriptChannel *channel, TrazelScript *target)
    : channel_(channel), target_(target) {}

void ScriptCalls::setBaseDPI(int dpi) {
  // The closure copies the target pointer instead of capturing this, so it needs the target alive
  // when it runs but not this object.
  channel_->post([t = target_, dpi] { t->setBaseDPI(dpi); });
}

void ScriptCalls::setUnit(const QString &name) {
  channel_->post([t = target_, name] { t->setUnit(name); });
}

void ScriptCalls::setCenter(int x, int y) {
  channel_->post([t = target_, x, y] { t->setCenter(x, y); });
}

void ScriptCalls::setDirection(const QString &name) {
  channel_->post([t = target_, name] { t->setDirection(name); });
}

void ScriptCalls::setColors(const QVariantMap &colors) {
  // The map is captured by value, so the closure stays valid after the caller's argument is gone;
  // Qt's implicit sharing makes that copy cheap.
  channel_->post([t = target_, colors] { t->setColors(colors); });
}

void ScriptCalls::setPen(const QVariantMap &pen) {
  channel_->post([t = target_, pen] { t->setPen(pen); });
}

void ScriptCalls::drawPoint(int x, int y) {
  channel_->post([t = target_, x, y] { t->drawPoint(x, y); });
}

void ScriptCalls::drawPolyline(const QVariantMap &obj) {
  channel_->post([t = target_, obj] { t->drawPolyline(obj); });
}

void ScriptCalls::drawSpline(const QVariantMap &obj) {
  channel_->post([t = target_, obj] { t->drawSpline(obj); });
}

void ScriptCalls::drawRectangle(const QVariantMap &obj) {
  channel_->post([t = target_, obj] { t->drawRectangle(obj); });
}

void ScriptCalls::drawPicture(const QVariantMap &obj) {
  channel_->post([t = target_, obj] { t->drawPicture(obj); });
}

void ScriptCalls::drawRegularPolygon(const QVariantMap &obj) {
  channel_->post([t = target_, obj] { t->drawRegularPolygon(obj); });
}

void ScriptCalls::drawCircle(const QVariantMap &obj) {
  channel_->post([t = target_, obj] { t->drawCircle(obj); });
}

void ScriptCalls::drawEllipse(const QVariantMap &obj) {
  channel_->post([t = target_, obj] { t->drawEllipse(obj); });
}

void ScriptCalls::drawArc(const QVariantMap &obj) {
  channel_->post([t = target_, obj] { t->drawArc(obj); });
}

void ScriptCalls::drawText(const QVariantMap &obj) {
  channel_->post([t = target_, obj] { t->drawText(obj); });
}

void ScriptCalls::beginCompound() {
  // Objects drawn between this and finishCompound() join the compound only if the closures run in
  // the order they were posted.
  channel_->post([t = target_] { t->beginCompound(); });
}

void ScriptCalls::finishCompound() {
  channel_->post([t = target_] { t->finishCompound(); });
}

void ScriptCalls::rotate(const QVariantMap &obj) {
  channel_->post([t = target_, obj] { t->rotate(obj); });
}

qint64 ScriptCalls::test(qint64 value) {
  qint64 result = 0;
  // Captures by reference, so the closure must have finished before carry() returns; with post()
  // it could write to a dead local. If it never runs, the script gets 0.
  channel_->carry([&] { result = target_->test(value); });
  return result;
}

QVariantMap ScriptCalls::test2(const QVariantMap &obj) {
  QVariantMap result;
  // Same rule as in test(): obj and result are borrowed from this stack frame, and an empty map is
  // returned if the closure does not run.
  channel_->carry([&] { result = target_->test2(obj); });
  return result;
}

void ScriptCalls::test3(const QVariantMap &obj) {
  // Has no result to wait for, so unlike test2() it is posted with a copy of its map.
  channel_->post([t = target_, obj] { t->test3(obj); });
}

void ScriptCalls::newFile() {
  channel_->post([t = target_] { t->newFile(); });
}

void ScriptCalls::save(const QString &name) {
  // Posted like the drawings, so the file holds the shapes drawn before it only while the channel
  // keeps call order.
  channel_->post([t = target_, name] { t->save(name); });
}

void ScriptCalls::quit() {
  channel_->post([t = target_] { t->quit(); });
}
