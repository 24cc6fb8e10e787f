#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/map/map_diff.h"
#include "core/map/map_merge.h"

namespace hexlor {

// What a line of a diff points at on the map, for the window's list and its marks.
struct DiffPlace {
  int elevation = -1;         // -1: nothing on the map (header, variables, scripts, raw bytes)
  std::int32_t hex = -1;      // an object's hex: where it stands (where it stood, if removed)
  int objectIndex = -1;       // the object's place among the elevation's objects, when it is there
  int x1 = -1, y1 = -1, x2 = -1, y2 = -1;  // floor cells of a tile change (a roof's floor cells)
};

// One line of a diff as a person reads it:
//   header: darkness 0 -> 1
//   globals[4]: added 9
//   elevation 0 floor x 10..12, y 20..21: 3 -> 5
//   scripts[4] 0x04000001: script 5 -> 7, 0x10 0 -> 1
//   elevation 0: critter 0x01000001 at 20100 (100, 100): moved to 20305 (105, 101); flags ...
//     inventory[0] ammunition 0x00000005: added, quantity 6
struct DiffLine {
  std::string text;
  DiffPlace place;
};

std::vector<DiffLine> DiffLines(const MapDiff& diff);
// The lines, one a line.
std::string DiffText(const MapDiff& diff);
// The diff as JSON (docs/git.md describes it).
std::string DiffJson(const MapDiff& diff);

// A merge's conflicts: "where: base 0, ours 1, theirs 2", one a line.
std::string ConflictText(const std::vector<MergeConflict>& conflicts);
// {"conflicts": [{"where": ..., "base": ..., "ours": ..., "theirs": ...}]}
std::string ConflictJson(const std::vector<MergeConflict>& conflicts);

}  // namespace hexlor
