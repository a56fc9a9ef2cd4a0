#pragma once
// The parameters of one fig2dev run, kept twice: as the text the export
// dialog shows in its parameter line, and as the argument list the converter
// receives. Both grow together, so what the user reads is what runs; a value
// holding blanks (a title, a "-p" folder) stays one argument and is shown in
// double quotes.

#include <QString>
#include <QStringList>

class Fig2devParameters {
public:
  // "-L language" at the front of the text, without a leading blank.
  void setLanguage(const QString &language);
  // " option" (" -P").
  void add(const QString &option);
  // " option value" (" -m 1.5"); value is one argument whatever it holds.
  void add(const QString &option, const QString &value);
  // Options typed by the user ("-L svg -n \"a b\""): shown as typed after a
  // blank, split into arguments like a command line (blanks separate, double
  // quotes group; no shell).
  void addTyped(const QString &typed);
  // Appends another builder's options (the general part of a format).
  void append(const Fig2devParameters &other);

  // The parameter line: empty, or "-L x ..." or " -m 1.5 ..." (a part without
  // a language begins with a blank).
  const QString &text() const { return text_; }
  // The converter's arguments, without the program and the two file names.
  const QStringList &arguments() const { return arguments_; }
  // The language named by the first "-L" argument, empty when none.
  QString language() const;
  bool isEmpty() const { return arguments_.isEmpty(); }

private:
  QString text_;
  QStringList arguments_;
};

// A value as the parameter line shows it: in double quotes when it holds a
// blank or is empty, else as it is.
QString parameterLineValue(const QString &value);
