#pragma once
// The names through which scripts choose line styles, caps, joins, box
// corners, arc types, text alignments, units and the y direction. The tables
// are empty until initScripting fills them; a lookup compares the whole name,
// case included, and a name a table lacks gives 0.

#include <QHash>
#include <QString>

// The unit of script coordinates.
enum Unit : int { SCRIPT_UNIT_FIG = 0, SCRIPT_UNIT_METRIC = 1, SCRIPT_UNIT_IMPERIAL = 2 };
// Which way y grows in script coordinates: down as in FIG files, or up.
enum CoordDirecton : int { DIRECTION_GRAPHICS = 0, DIRECTION_CARTESIAN = 1 };

extern QHash<QString, int> lineStyleMap;
extern QHash<QString, int> capStyleMap;
extern QHash<QString, int> joinStyleMap;
extern QHash<QString, int> cornerTypeMap;
extern QHash<QString, int> arcTypeMap;
extern QHash<QString, int> textAlignMap;
extern QHash<QString, Unit> unitMap;
extern QHash<QString, CoordDirecton> coordDirectionMap;

// Fills the eight tables; filling them again changes nothing.
void fillScriptNameTables();
