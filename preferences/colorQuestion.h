#pragma once
// The colour chooser of the preference and colour dialogs, with a stand-in
// for tests: while colorQuestion is set it answers in place of the modal
// QColorDialog::getColor (which would wait for a user), an invalid colour
// meaning Cancel. Null runs the real chooser.

#include <QColor>

using ColorQuestion = QColor (*)(const QColor &initial);
extern ColorQuestion colorQuestion;

// Asks for a colour starting from initial; invalid when cancelled.
QColor askColour(const QColor &initial);
