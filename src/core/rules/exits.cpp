/*
 * Reads where each exit grid, stairs and ladder leads from an elevation's object words, in file
 * order; other objects are skipped. Ladders of version 19 maps keep their one word raw and are
 * marked unknown.
 */
#include "core/rules/exits.h"

namespace hexlor {
namespace {

constexpr std::int32_t kAshvale1 = 19;

}  // namespace

const char* ExitKindName(ExitKind kind) {
  switch (kind) {
    case ExitKind::kExitGrid: return "exit grid";
    case ExitKind::kStairs: return "stairs";
    case ExitKind::kLadderDown: return "ladder down";
    case ExitKind::kLadderUp: return "ladder up";
  }
  // Reached only for a value outside the four named kinds.
  return "";
}

std::vector<ExitDestination> ExitDestinations(const ElevationFacts& facts, std::int32_t version) {
  std::vector<ExitDestination> exits;
  for (const ObjectFact& object : facts.objects) {
    ExitDestination exit;
    exit.record = object.record;
    exit.hex = object.hex;
    exit.elevation = facts.elevation;
    const auto word = [&](int i) { return object.words[static_cast<std::size_t>(i)]; };
    switch (object.kind) {
      case ObjectKind::kExitGrid:
        exit.kind = ExitKind::kExitGrid;
        // An exit grid's place word supplies only its hex; the elevation comes from a word of its
        // own.
        exit.map = static_cast<std::int32_t>(word(0));
        exit.destination = {Place::Of(word(1)).hex, static_cast<int>(word(2))};
        break;
      case ObjectKind::kStairs:
        exit.kind = ExitKind::kStairs;
        exit.destination = Place::Of(word(0));
        // Stairs store the place before the map number, the reverse of ladders.
        exit.map = static_cast<std::int32_t>(word(1));
        break;
      case ObjectKind::kLadderDown:
      case ObjectKind::kLadderUp:
        exit.kind = object.kind == ObjectKind::kLadderDown ? ExitKind::kLadderDown : ExitKind::kLadderUp;
        if (version == kAshvale1) {
          exit.known = false;
          exit.raw = word(0);
        } else {
          exit.map = static_cast<std::int32_t>(word(0));
          exit.destination = Place::Of(word(1));
        }
        break;
      default:
        // Inside the switch, continue moves to the next object, so other kinds never reach
        // push_back.
        continue;
    }
    exits.push_back(exit);
  }
  return exits;
}

}  // namespace hexlor
