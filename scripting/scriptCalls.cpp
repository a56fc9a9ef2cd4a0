#include "scripting/scriptCalls.h"

#include "scripting/TrazelScript.h"
#include "scripting/scriptChannel.h"

ScriptCalls::ScriptCalls(ScriptChannel *channel, TrazelScript *target)
    : channel_(channel), target_(target) {}

void ScriptCalls::setBaseDPI(int dpi) {
  channel_->carry([&] { target_->setBaseDPI(dpi); });
}

void ScriptCalls::setUnit(const QString &name) {
  channel_->carry([&] { target_->setUnit(name); });
}

void ScriptCalls::setCenter(int x, int y) {
  channel_->carry([&] { target_->setCenter(x, y); });
}

void ScriptCalls::setDirection(const QString &name) {
  channel_->carry([&] { target_->setDirection(name); });
}

void ScriptCalls::setColors(const QVariantMap &colors) {
  channel_->carry([&] { target_->setColors(colors); });
}

void ScriptCalls::setPen(const QVariantMap &pen) {
  channel_->carry([&] { target_->setPen(pen); });
}

void ScriptCalls::drawPoint(int x, int y) {
  channel_->carry([&] { target_->drawPoint(x, y); });
}

void ScriptCalls::drawPolyline(const QVariantMap &obj) {
  channel_->carry([&] { target_->drawPolyline(obj); });
}

void ScriptCalls::drawSpline(const QVariantMap &obj) {
  channel_->carry([&] { target_->drawSpline(obj); });
}

void ScriptCalls::drawRectangle(const QVariantMap &obj) {
  channel_->carry([&] { target_->drawRectangle(obj); });
}

void ScriptCalls::drawPicture(const QVariantMap &obj) {
  channel_->carry([&] { target_->drawPicture(obj); });
}

void ScriptCalls::drawRegularPolygon(const QVariantMap &obj) {
  channel_->carry([&] { target_->drawRegularPolygon(obj); });
}

void ScriptCalls::drawCircle(const QVariantMap &obj) {
  channel_->carry([&] { target_->drawCircle(obj); });
}

void ScriptCalls::drawEllipse(const QVariantMap &obj) {
  channel_->carry([&] { target_->drawEllipse(obj); });
}

void ScriptCalls::drawArc(const QVariantMap &obj) {
  channel_->carry([&] { target_->drawArc(obj); });
}

void ScriptCalls::drawText(const QVariantMap &obj) {
  channel_->carry([&] { target_->drawText(obj); });
}

void ScriptCalls::beginCompound() {
  channel_->carry([&] { target_->beginCompound(); });
}

void ScriptCalls::finishCompound() {
  channel_->carry([&] { target_->finishCompound(); });
}

void ScriptCalls::rotate(const QVariantMap &obj) {
  channel_->carry([&] { target_->rotate(obj); });
}

qint64 ScriptCalls::test(qint64 value) {
  qint64 result = 0;
  channel_->carry([&] { result = target_->test(value); });
  return result;
}

QVariantMap ScriptCalls::test2(const QVariantMap &obj) {
  QVariantMap result;
  channel_->carry([&] { result = target_->test2(obj); });
  return result;
}

void ScriptCalls::test3(const QVariantMap &obj) {
  channel_->carry([&] { target_->test3(obj); });
}

void ScriptCalls::newFile() {
  channel_->carry([&] { target_->newFile(); });
}

void ScriptCalls::save(const QString &name) {
  channel_->carry([&] { target_->save(name); });
}

void ScriptCalls::quit() {
  channel_->carry([&] { target_->quit(); });
}
