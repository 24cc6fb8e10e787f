#pragma once

#include <string>
#include <vector>

#include "core/rules/map_problems.h"

namespace hexlor {

// The fixes some problems offer where what to do is plain. Each fix of a set of problems is one
// step of the map's history, named for what it changes.
enum class ProblemFix {
  kRemoveDuplicate,  // removes an exact duplicate: same prototype, same hex, same record
  kClearScriptId,    // a script id without an entry: the object loses its script id
  kMakeScriptEntry,  // ... or gets an entry running the script number its record holds
  kRemoveObject,     // removes an object whose prototype the game lacks (asks first)
  kMoveCritter,      // moves a critter off a blocked hex to the nearest free one (asks first)
};

struct FixOffer {
  ProblemFix fix;
  std::string label;  // "Remove the duplicate"
  bool asksFirst = false;
};

// The fixes a problem of the map as it is offers (none for most kinds). scriptCount: the lines
// of the game's scripts list.
std::vector<FixOffer> FixesOf(const MapProblem& problem, MapDocument& document, MapRules& rules,
                              std::size_t scriptCount);

// Makes the fix for each problem that offers it, all as one step; answers what changed
// ("Removed 2 duplicates"), "" when nothing did. The problems must be of the map as it is.
std::string ApplyFix(ProblemFix fix, const std::vector<MapProblem>& problems,
                     MapDocument& document, MapRules& rules, std::size_t scriptCount);

}  // namespace hexlor
