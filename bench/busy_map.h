#pragma once

#include "writers/map_writer.h"

namespace hexlor::bench {

// A map of many objects spread over the first `elevations` elevations (the others absent),
// 7 hexes apart: in turn a critter, a piece of generic scenery and a weapon; with
// inventories, each critter carries five arrows and a drug.
MapFile BusyMap(int objects, int elevations, bool inventories);

}  // namespace hexlor::bench
