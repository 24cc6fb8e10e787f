#pragma once

#include <string>
#include <utility>
#include <vector>

namespace hexlor::demo {

// Named resources ("art\tiles\grass01.frm") with their bytes.
using Resources = std::vector<std::pair<std::string, std::string>>;

// The game's resources, grouped by the archive that carries them.
struct GameResources {
  Resources master;   // palette, lists, art, prototypes, texts, scripts list
  Resources newer;    // master entries of Ashvale 2 only: the map list
  Resources critter;  // critter art and critter prototypes
  Resources patch;    // entries that replace master entries of the same name
  Resources loose;    // files of the data folder that replace archive entries
};

GameResources BuildResources();

// Writes DIR/ashvale2 (archives of the newer generation, patch and loose overrides, maps
// in data\maps) and DIR/ashvale1 (archives of the older generation, a version-19 map).
// Refuses a target that exists and is not an empty folder. False with a reason on failure.
bool WriteDemoData(const std::string& dir, std::string& error);

}  // namespace hexlor::demo
