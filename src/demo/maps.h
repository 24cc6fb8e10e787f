#pragma once

#include <string>
#include <vector>

#include "writers/map_writer.h"

namespace hexlor::demo {

// Millbrook (version 20, three elevations): the town on elevation 0, the cellar below the
// watch house on elevation 1 and its loft on elevation 2.
MapFile TownMap();
// The names of Millbrook's five global variables, as the game's "maps\millbrk.gam" gives them.
std::string TownVariableNames();
// Ashgrove (version 20, one elevation): a forest clearing with a woodcutter's camp.
MapFile GroveMap();
// Hollow (version 19, two elevations): a hamlet whose ladders lead into a root cellar.
MapFile HollowMap();
// Faultline (version 20, one elevation): a clearing that plants one problem of each kind the
// checker knows, for the Problems panel and `check` to find; the file's bytes, since an
// inventory count on a wall is more than the writer's records hold.
std::string FaultsMapBytes();
// The newer game's map list, data\maps.txt: Millbrook is map 0, Ashgrove map 1.
std::vector<std::string> MapListLines();

}  // namespace hexlor::demo
