#pragma once
// How deep compounds nest. The FIG reader merges compounds nested deeper than
// MAX_COMPOUND_NESTING into their parents (a file's nesting is not to run the
// reader out of stack), so the editor makes none deeper: what it saves reads
// back as it was.

#include <QList>

class CFigContext;
class FigObject;

// Levels of compounds a file keeps: a top-level compound is level 1.
constexpr int MAX_COMPOUND_NESTING = 100;

// Levels of compounds in obj, itself included: 0 for any other kind of
// object, 1 for a compound without compound members, and so on.
int compoundLevels(const FigObject *obj);
// The most levels among the objects.
int compoundLevels(const QList<FigObject *> &objects);

// Compounds around the document's working root: 0 when none is open.
int openCompoundLevels(CFigContext *ctx);

// Whether the objects, put into the working root inside `wrappers` new
// compounds, stay within MAX_COMPOUND_NESTING levels. When they do not, the
// status line says so ("Compounds nest at most 100 levels deep: <what>"),
// `what` telling what was not done.
bool nestingFits(CFigContext *ctx, const QList<FigObject *> &objects, int wrappers,
                 const char *what);
