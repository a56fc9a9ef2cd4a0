/*
 * Defines the global hashes that turn a script's words for styles, units and y direction into
 * numbers, and the one function that assigns them all.
 */
#include "scripting/nameTables.h"

QHash<QString, int> lineStyleMap;
QHash<QString, int> capStyleMap;
QHash<QString, int> joinStyleMap;
QHash<QString, int> cornerTypeMap;
QHash<QString, int> arcTypeMap;
QHash<QString, int> textAlignMap;
QHash<QString, Unit> unitMap;
QHash<QString, CoordDirecton> coordDirectionMap;

// The tables are plain globals with no lock, so filling must be finished before another thread
// reads them. Each assignment replaces a table's whole content.
void fillScriptNameTables() {
  lineStyleMap = {{QStringLiteral("solid"), 0},     {QStringLiteral("dashed"), 1},
                  {QStringLiteral("dotted"), 2},    {QStringLiteral("dashdot"), 3},
                  {QStringLiteral("dash2dots"), 4}, {QStringLiteral("dash3dots"), 5}};
  // "round" is also a key of the join and corner tables; separate hashes let a word's number
  // differ by use.
  capStyleMap = {
      {QStringLiteral("butt"), 0}, {QStringLiteral("round"), 1}, {QStringLiteral("projecting"), 2}};
  joinStyleMap = {
      {QStringLiteral("miter"), 0}, {QStringLiteral("round"), 1}, {QStringLiteral("bevel"), 2}};
  cornerTypeMap = {{QStringLiteral("normal"), 0}, {QStringLiteral("round"), 1}};
  arcTypeMap = {
      {QStringLiteral("open"), 0}, {QStringLiteral("pie"), 1}, {QStringLiteral("elliptical"), 2}};
  textAlignMap = {
      {QStringLiteral("left"), 0}, {QStringLiteral("center"), 1}, {QStringLiteral("right"), 2}};
  // A misspelt "metrc" looked up with value() gives 0, the same as "fig".
  unitMap = {{QStringLiteral("fig"), SCRIPT_UNIT_FIG},
             {QStringLiteral("metric"), SCRIPT_UNIT_METRIC},
             {QStringLiteral("imperial"), SCRIPT_UNIT_IMPERIAL}};
  coordDirectionMap = {{QStringLiteral("graphics"), DIRECTION_GRAPHICS},
                       {QStringLiteral("cartesian"), DIRECTION_CARTESIAN}};
}
