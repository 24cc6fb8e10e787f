#pragma once

#include <cstdint>
#include <string>

#include "core/map/elevation_set.h"
#include "core/map/header_fields.h"

namespace hexlor {

// What a new map is made of. It has no objects, no scripts and no variables; its roofs are
// empty and its floor is one tile everywhere.
struct NewMapOptions {
  static constexpr std::uint16_t kBlankTile = 1;

  std::int32_t version = 20;  // 19 for the older game
  ElevationSet elevations = ElevationSet::All();
  std::string name = "NEWMAP.MAP";
  std::uint16_t floorTile = kBlankTile;
  PlayerStart start{100, 100, 0, 0};
};

// Whether a map can be made of the options; false with the reason when one is out of range:
// a version other than 19 or 20, no elevation, a name that is not a map name, a floor tile
// beyond 4095, or a player start off the grid, on an absent elevation or facing a direction
// beyond 5.
bool CheckNewMapOptions(const NewMapOptions& options, std::string& problem);

// The file of a new map; false (bytes untouched) with the reason when the options are
// refused.
bool NewMapBytes(const NewMapOptions& options, std::string& bytes, std::string& problem);

// Whether the player start fits a map with these elevations; false with the reason if not.
// With `from`, only the fields that differ from it are checked: a stored value out of range
// stays as it is while another field changes.
bool CheckPlayerStart(const PlayerStart& start, ElevationSet elevations, std::string& problem,
                      const PlayerStart* from = nullptr);

}  // namespace hexlor
