#include "core/rules/spatial_scripts.h"

#include "core/rules/place_word.h"

namespace hexlor {
namespace {

constexpr int kSpatialType = 1;
constexpr std::size_t kPlaceOffset = 0x08;
constexpr std::size_t kRadiusOffset = 0x0C;
constexpr std::size_t kScriptOffset = 0x14;

}  // namespace

std::vector<SpatialScript> SpatialScripts(const CScriptBuf& scripts) {
  std::vector<SpatialScript> spatial;
  for (int entry = 0; entry < scripts.Count(kSpatialType); ++entry) {
    const Place place = Place::Of(scripts.WordOf(kSpatialType, entry, kPlaceOffset));
    spatial.push_back({entry, scripts.ScriptIdOf(kSpatialType, entry), place.hex, place.elevation,
                       static_cast<std::int32_t>(scripts.WordOf(kSpatialType, entry, kRadiusOffset)),
                       static_cast<std::int32_t>(scripts.WordOf(kSpatialType, entry, kScriptOffset))});
  }
  return spatial;
}

}  // namespace hexlor
