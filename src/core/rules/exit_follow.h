#pragma once

#include <string>

#include "core/rules/exits.h"
#include "core/rules/map_rules.h"

namespace hexlor {

// Where following an exit takes the editor: a hex of this map, or a hex of another map to open.
struct FollowTarget {
  std::string problem;  // why the exit cannot be followed; "" when it can
  bool thisMap = false;
  std::string path;  // the other map's file
  int hex = -1;
  int elevation = 0;
};

// The destination of an exit. Another map is looked for by its map list name in the maps folder:
// the folder of the open map (mapPath; "" for one not saved yet), else the data folder's "maps";
// file names match without regard to letter case.
FollowTarget FollowExit(const ExitDestination& exit, MapRules& rules, const std::string& mapPath);

}  // namespace hexlor
