// Painting of the object kinds.
#include "model/FigObjects.h"

// Gives the base class and the six object kinds draw bodies that leave the context untouched.
void FigObject::draw(CFigContext *) {}
void FigEllipse::draw(CFigContext *) {}
void FigArc::draw(CFigContext *) {}
void FigLine::draw(CFigContext *) {}
void FigSpline::draw(CFigContext *) {}
void FigText::draw(CFigContext *) {}
void FigCompound::draw(CFigContext *) {}
