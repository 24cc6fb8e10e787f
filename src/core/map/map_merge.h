#pragma once

#include <string>
#include <vector>

#include "core/app/workspace.h"
#include "core/map/map_diff.h"
#include "core/map/map_parts.h"

namespace hexlor {

// One unit changed two ways, or removed on one side and changed on the other: where it is
// ("header.darkness", "elevation 0: critter 0x01000001 at 20100 (100, 100): flags"), and what
// the base, ours and theirs hold there. The merge takes ours for it.
struct MergeConflict {
  std::string where;
  DiffValue base;
  DiffValue ours;
  DiffValue theirs;
  // Tile conflicts: the rectangle of cells (roof cells for a roof), else elevation -1.
  int elevation = -1;
  bool roof = false;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct MergeResult {
  std::string bytes;  // the merged map file, which opens as the editor opens a map
  std::vector<MergeConflict> conflicts;
};

// The three-way merge of two versions (ours, theirs) of a map made from one base, at the
// finest unit: a header word, the name, a variable, an elevation, a tile cell, an object's
// record word, an inventory entry, a script entry, what script blocks hold besides their
// entries, the stated object total.
//   - A unit one side changed takes that change; the same change on both sides is taken once.
//   - A unit changed two ways, or removed on one side and changed on the other, is a conflict;
//     ours is taken for it.
//   - Objects (inventory entries, script entries) keep the base's order and the removed ones
//     drop out; what a side added stands after the same base item as on that side, ours
//     before theirs (what both added alike, once).
//   - When ours added script entries of a type, the entries theirs added take the next free
//     ids of the type after every id of the base and ours (in theirs' order), and every
//     record of theirs refers to them by their new ids; otherwise they keep their ids.
//   - Counts follow what the merge holds: variable counts, object counts and the inventory
//     counts of the records whose entries the game reads. An object whose merged record or
//     inventory would not read back (a record of another kind's size, an inventory on a
//     kind that holds none) is a conflict and takes ours whole, so is an elevation one side
//     removed while the other changed something on it, and script blocks whose leftovers
//     no longer fit the merged entries get the editor's own blocks.
// The merged map is opened as the editor opens a map; false with the reason when it does not.
bool MergeMaps(const MapParts& base, const MapParts& ours, const MapParts& theirs,
               Workspace& workspace, MergeResult& result, std::string& problem);

}  // namespace hexlor
