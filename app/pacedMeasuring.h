#pragma once
// The read-only part of an edit of a big selection (measuring every object
// before any of them moves) runs in slices, the window answering between
// them: it paints and takes the desktop's requests, but the user's input is
// dropped, for an edit in the middle would change what is being measured.
// Escape stops the work. Once it has taken a slice, the wait cursor and a
// line on the status bar show it. Closing a document's window or the program
// stops it too; the window closes once the work has returned. The work
// changes nothing, so work that was stopped leaves nothing to undo.

#include <QString>
#include <functional>

class QTChildFrm;
class QWidget;

namespace pacedmeasuring {

// Runs work, whose loops take pacing::step(), for the document of doc. False
// when it was stopped: the caller then changes nothing, and leaves doc alone
// (its window may be on its way out).
bool run(QTChildFrm *doc, const QString &what, const std::function<void()> &work);

// Some work is under way.
bool running();

// Stops the work under way; w closes once it has returned.
void stopAndClose(QWidget *w);

} // namespace pacedmeasuring
