/*
 * Keeps one run's options in step as display text and as an argument list: the adding methods
 * extend both at the end, while setLanguage writes to the front and so can follow append.
 */
#include "export/fig2devParameters.h"

#include <QProcess>

void Fig2devParameters::setLanguage(const QString &language) {
  text_.prepend(QStringLiteral("-L ") + language);
  // Each prepend lands in front of the last, so the value goes in before its flag.
  arguments_.prepend(language);
  arguments_.prepend(QStringLiteral("-L"));
}

void Fig2devParameters::add(const QString &option) {
  text_ += QLatin1Char(' ') + option;
  arguments_ << option;
}

void Fig2devParameters::add(const QString &option, const QString &value) {
  text_ += QLatin1Char(' ') + option + QLatin1Char(' ') + parameterLineValue(value);
  arguments_ << option << value;
}

void Fig2devParameters::addTyped(const QString &typed) {
  const QStringList words = QProcess::splitCommand(typed);
  // Blank input adds no argument, so the text must not gain a stray blank either.
  if (words.isEmpty())
    return;
  text_ += QLatin1Char(' ') + typed;
  arguments_ += words;
}

void Fig2devParameters::append(const Fig2devParameters &other) {
  text_ += other.text_;
  arguments_ += other.arguments_;
}

QString Fig2devParameters::language() const {
  const int at = arguments_.indexOf(QStringLiteral("-L"));
  // A "-L" that ends the list has no value and counts as no language.
  return at >= 0 && at + 1 < arguments_.size() ? arguments_.at(at + 1) : QString();
}

QString parameterLineValue(const QString &value) {
  if (!value.isEmpty() && !value.contains(QLatin1Char(' ')) && !value.contains(QLatin1Char('"')))
    return value;
  QString quoted = value;
  // QProcess::splitCommand reads three quotes in a row as one literal quote, so a"b is shown as
  // "a"""b".
  quoted.replace(QStringLiteral("\""), QStringLiteral("\"\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}
