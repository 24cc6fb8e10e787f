#pragma once

#include <string>
#include <vector>

namespace hexlor {

// Fills table with the 215 critter animation file names, upper case, in their fixed order
// (sorted without regard to case, duplicates kept). A name's position from 1 is its number.
void BuildCritterSuffixes(std::vector<std::string>& table);

}  // namespace hexlor
