#pragma once

#include <vector>

#include "core/rules/map_problems.h"

namespace hexlor {

// The problems the game's rules show (map_problems.h): exits to unknown maps or onto blocked
// hexes, critters on blocked hexes, spatial scripts reaching beyond the grid, exits the player
// start cannot reach, lights that differ from their prototypes'. They judge the map by the
// same blocking and reach as the map view's overlays.
void FindRuleProblems(MapDocument& document, MapRules& rules, const ProblemSources& sources,
                      std::vector<MapProblem>& problems);

}  // namespace hexlor
