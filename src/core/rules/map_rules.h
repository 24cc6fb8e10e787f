#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/app/workspace.h"
#include "core/map/map_document.h"
#include "core/rules/blocking_map.h"
#include "core/rules/exits.h"
#include "core/rules/light_map.h"
#include "core/rules/map_list.h"
#include "core/rules/object_facts.h"
#include "core/rules/spatial_scripts.h"

namespace hexlor {

// What the game will do with an open map, from the map and the game's prototypes alone:
// where walkers cannot go (BlockingMap), where they get from the player start (ReachMap), how
// light falls (LightMap), where exits lead (ExitDestinations) and where spatial scripts fire.
// The map view, the command line and the problem finder all ask here, so they never disagree.
//
// Each answer is of the map as of its last step (a change still inside an open step shows
// once the step ends), read per elevation the first time it is asked for after the step:
// blocking, reach and exits anew, the light only where lights or the hexes that stop light
// changed. Answers stay valid until the next call that reads a newer step.
class MapRules {
 public:
  MapRules(Workspace& workspace, MapDocument& document);

  // The top-level objects of the elevation as the rules read them.
  const ElevationFacts& Facts(int elevation) { return Current(elevation).facts; }
  const BlockingMap& Blocking(int elevation);
  const LightMap& Light(int elevation);
  const std::vector<ExitDestination>& Exits(int elevation);
  // The reach from the player start's hex, which holds on the start's elevation only.
  const ReachMap& Reach();
  const std::vector<SpatialScript>& Spatial();

  // The map's own number (the header's map number word), which exit grids name to stay.
  std::int32_t ThisMapNumber() const;
  // The game's map list, read on first use.
  const MapList& Maps();
  // The map list read elsewhere (a batch check reads it once for every worker).
  void SetMaps(const MapList& maps) { maps_ = maps; }
  // The map list's name of a map number ("" when the game's list has none).
  std::string MapName(std::int32_t number);
  // The game's local data folder, which holds the maps folder.
  const std::string& DataPath() const { return workspace_.gameLocation.dataPath; }
  // The file name of a scripts list entry ("cellar.int"); "" when the list has no such entry.
  std::string ScriptName(std::int32_t number) const;

 private:
  struct Elevation {
    std::uint64_t revision = kNever;
    ElevationFacts facts;
    std::optional<BlockingMap> blocking;
    std::optional<LightMap> light;
    bool lightCurrent = false;
    std::optional<std::vector<ExitDestination>> exits;
  };
  static constexpr std::uint64_t kNever = ~std::uint64_t{0};

  // The elevation's entry, with its facts of the map's last step.
  Elevation& Current(int elevation);

  Workspace& workspace_;
  MapDocument& document_;
  std::array<Elevation, 3> elevations_;
  Elevation absent_;
  std::optional<ReachMap> reach_;
  std::uint64_t reachRevision_ = kNever;
  PlayerStart reachStart_;
  std::optional<std::vector<SpatialScript>> spatial_;
  std::uint64_t spatialRevision_ = kNever;
  std::optional<MapList> maps_;
};

}  // namespace hexlor
