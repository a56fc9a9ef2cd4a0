/*
 * Stores one entry function per palette command in a table indexed directly by the command number.
 * The list of palette commands guards it: reading and registering both check the list before they
 * index, so other numbers never reach the table.
 */
#include "modes/modeEntries.h"

#include "model/editorState.h"

#include <array>

namespace {
// The order has no meaning, since the list is only searched from front to back. Each value must
// lie between 0 and MAX_TOOL.
constexpr int PALETTE_COMMANDS[] = {cmd::SelectObjects,
                                    cmd::Copy,
                                    cmd::CirclyByRadius,
                                    cmd::CircleByDiameter,
                                    cmd::EllipseByRadius,
                                    cmd::EllipseByDiameter,
                                    cmd::ClosedApproxSpline,
                                    cmd::ApproxSpline,
                                    cmd::ClosedInterpSpline,
                                    cmd::InterpSpline,
                                    cmd::Box,
                                    cmd::RegPoly,
                                    cmd::Polygon,
                                    cmd::Polyline,
                                    cmd::Text,
                                    cmd::CircularArc,
                                    cmd::Arrow,
                                    cmd::PicObj,
                                    cmd::Tangent,
                                    cmd::Normal,
                                    cmd::FlipXaxis,
                                    cmd::FlipYaxis,
                                    cmd::Rotate90,
                                    cmd::Rotate270,
                                    cmd::AddPoint,
                                    cmd::DeletePoint,
                                    cmd::Update,
                                    cmd::Scale,
                                    cmd::Delete};
// The highest usable index, giving 75 slots from 0 to 74. Raise it before listing a command with a
// larger number, because operator[] does not check the range.
constexpr int MAX_TOOL = 74;

std::array<ModeEntry, MAX_TOOL + 1> &entries() {
  // The empty braces set every slot to null, which is how an unregistered command reads.
  static std::array<ModeEntry, MAX_TOOL + 1> table{};
  return table;
}
} // namespace

bool isPaletteCommand(int command) {
  for (int c : PALETTE_COMMANDS)
    if (c == command)
      return true;
  return false;
}

ModeEntry modeEntryFor(int command) {
  return isPaletteCommand(command) ? entries()[command] : nullptr;
}

void setModeEntry(int command, ModeEntry entry) {
  if (isPaletteCommand(command))
    entries()[command] = entry;
}
