#pragma once

#include <string>
#include <vector>

#include "core/assets/list_files.h"
#include "core/data/utilities.h"

namespace hexlor {

// The names the game gives a map's global variables, from the lines of its ".gam" file: after
// the line "MAP_GLOBAL_VARS:", each line "NAME := value;" names the next variable, in order.
// Text after "//" is a comment; blank lines and lines of another form are passed over; the
// next section ("NAME:" alone on a line) ends the list.
std::vector<std::string> ParseMapVariableNames(const TextList& lines);

// The names for the map file at mapPath, from "maps\NAME.gam" of the game's data (NAME the map
// file's name without its extension); none when the game has no such file.
std::vector<std::string> LoadMapVariableNames(CUtilites& game, const std::string& mapPath);

}  // namespace hexlor
