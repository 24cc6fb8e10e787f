#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/rules/hex_grid.h"
#include "core/rules/object_facts.h"

namespace hexlor {

// A preview of the game's lighting on one elevation, not a promise of its exact values. A
// hex's light is the ambient light (a percentage of full light) plus, for each object of
// light radius r and intensity I at d <= r steps, I * (r + 1 - d) / (r + 1) when no hex
// strictly between the object and the hex on the hex line holds an object that is neither flat
// nor lets light through (the hex of such an object is itself lit); the sum stops at full
// light. An edit recomputes only the lights whose own words changed or whose rays cross a hex
// where light now stops or no longer stops.
class LightMap {
 public:
  static constexpr int kLevels = 16;
  static constexpr int kFullLevel = kLevels - 1;

  explicit LightMap(const ElevationFacts& facts);
  // Brings the map from the objects it was made or last updated with to these.
  void Update(const ElevationFacts& facts);

  // The light the objects give a hex, before the ambient light, at most full light.
  std::int32_t SourceLight(int hex) const;
  // The hex's light with an ambient light of 0 to 100 percent, at most full light.
  std::int32_t Light(int hex, int ambientPercent) const;
  // That light in 16 levels: 15 from 15/16 of full light on, 0 below 1/16.
  static int Level(std::int32_t light) { return std::min(kFullLevel, light * kLevels / kFullLight); }
  // How many lights the last Update recomputed (for its tests and benchmarks).
  std::size_t RecomputedLights() const { return recomputed_; }

 private:
  struct Source {
    int hex;
    int radius;
    std::int32_t intensity;
    auto operator<=>(const Source&) const = default;
  };
  static std::vector<Source> SourcesOf(const ElevationFacts& facts);
  static std::vector<std::uint8_t> StopsOf(const ElevationFacts& facts);
  // Adds (sign 1) or takes away (sign -1) what a source gives under the stops.
  void Shine(const Source& source, const std::vector<std::uint8_t>& stops, std::int64_t sign);

  std::vector<Source> sources_;      // sorted
  std::vector<std::uint8_t> stops_;  // per hex: an object there stops light
  std::vector<std::int64_t> sums_;   // per hex: what the sources give, uncapped
  std::size_t recomputed_ = 0;
};

}  // namespace hexlor
