#pragma once
// Freeing the objects of a drawing of hundreds of thousands of objects takes
// over a tenth of a second: a closed document hands them over here, and they
// are freed a few milliseconds at a time from the event loop, so that the
// window answers while they go.

#include <QList>

class FigObject;

// Takes the objects over and frees them in turns; at once where no event
// loop can run (no application object).
void freeObjectsInTurns(QList<FigObject *> objects);
// Objects still waiting to be freed.
qsizetype objectsWaitingToBeFreed();
// Frees the objects still waiting, at once.
void freeWaitingObjects();
