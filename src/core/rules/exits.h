#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/rules/object_facts.h"
#include "core/map/script_entry.h"

namespace hexlor {

// A place word of stairs and ladders, laid out as a spatial script's (script_entry.h): a hex in
// its low 16 bits, an elevation in bits 29 to 31.
struct Place {
  int hex = -1;
  int elevation = 0;
  static Place Of(std::uint32_t word) {
    return {static_cast<int>(word & script_entry::kPlaceHexMask),
            static_cast<int>(word >> script_entry::kPlaceElevationShift)};
  }
};

enum class ExitKind { kExitGrid, kStairs, kLadderDown, kLadderUp };

// "exit grid", "stairs", "ladder down", "ladder up".
const char* ExitKindName(ExitKind kind);

// Where an exit grid, stairs or a ladder takes the player.
//  exit grid: 0x58 destination map number, 0x5C place (its hex), 0x60 elevation, 0x64
//             direction;
//  stairs:    0x58 destination place, 0x5C destination map number (-1: this map);
//  ladders of Ashvale 2 maps: 0x58 destination map number, 0x5C destination place. A ladder of
//             an Ashvale 1 map has one word (0x58), whose meaning is not known: it is kept raw.
struct ExitDestination {
  ExitKind kind = ExitKind::kExitGrid;
  Record record = kNoRecord;
  int hex = -1;  // where the exit stands
  int elevation = 0;
  bool known = true;      // false: only raw holds the destination (an Ashvale 1 ladder)
  std::uint32_t raw = 0;  // the ladder's one word
  std::int32_t map = -1;  // the destination map number; -1 (for stairs) is this map
  Place destination;
  // Whether following it stays in this map, whose number is thisMap.
  bool InThisMap(std::int32_t thisMap) const { return known && (map == -1 || map == thisMap); }
};

// The exits of an elevation, in file order. version: the map's (19 for Ashvale 1).
std::vector<ExitDestination> ExitDestinations(const ElevationFacts& facts, std::int32_t version);

}  // namespace hexlor
