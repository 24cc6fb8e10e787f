/*
 * Keeps the summed light of each hex of an elevation: a source adds its intensity at its own hex,
 * and a share falling with distance at every hex its rays reach without a stop between. Update
 * compares old and new sources and stops. It subtracts and re-adds only the lights that went,
 * came, or stand near a changed stop, so the sums stay as a rebuild from scratch would give them.
 */
#include "core/rules/light_map.h"

#include <algorithm>

namespace hexlor {
namespace {

// Hexes from which a changed stop is at most this far lie on the rays of the lights that
// must be recomputed: a stop matters only strictly between a light and its target.
constexpr int kStopReach = kMaxLightRadius - 1;

// For every hex, whether a hex where stopping changed lies within kStopReach steps.
std::vector<std::uint8_t> NearChanges(const std::vector<int>& changed) {
  // A breadth-first spread from every changed hex, one ring per step, for at most kStopReach
  // steps; near marks each hex when first touched, so no hex is queued twice.
  std::vector<std::uint8_t> near(hex_grid::kCount, 0);
  std::vector<int> ring = changed;
  for (int hex : ring) near[static_cast<std::size_t>(hex)] = 1;
  for (int step = 0; step < kStopReach && !ring.empty(); ++step) {
    std::vector<int> next;
    for (int hex : ring) {
      for (int around : hex_grid::Neighbours(hex)) {
        if (around == hex_grid::kNoHex || near[static_cast<std::size_t>(around)] != 0) continue;
        near[static_cast<std::size_t>(around)] = 1;
        next.push_back(around);
      }
    }
    ring = std::move(next);
  }
  return near;
}

}  // namespace

LightMap::LightMap(const ElevationFacts& facts)
    : sources_(SourcesOf(facts)), stops_(StopsOf(facts)), sums_(hex_grid::kCount, 0) {
  for (const Source& source : sources_) Shine(source, stops_, 1);
  recomputed_ = sources_.size();
}

std::vector<LightMap::Source> LightMap::SourcesOf(const ElevationFacts& facts) {
  std::vector<Source> sources;
  for (const ObjectFact& object : facts.objects) {
    if (object.lightRadius > 0 && object.lightIntensity > 0 && hex_grid::OnGrid(object.hex)) {
      sources.push_back({object.hex, object.lightRadius, object.lightIntensity});
    }
  }
  // Sorted so that Update can compare old and new lists with the set algorithms, which match equal
  // duplicates by their count.
  std::sort(sources.begin(), sources.end());
  return sources;
}

std::vector<std::uint8_t> LightMap::StopsOf(const ElevationFacts& facts) {
  std::vector<std::uint8_t> stops(hex_grid::kCount, 0);
  for (const ObjectFact& object : facts.objects) {
    if (!object.StopsLight()) continue;
    for (int hex : object.Footprint()) stops[static_cast<std::size_t>(hex)] = 1;
  }
  return stops;
}

void LightMap::Shine(const Source& source, const std::vector<std::uint8_t>& stops,
                     std::int64_t sign) {
  const int x = source.hex % hex_grid::kSide;
  const int y = source.hex / hex_grid::kSide;
  // The share at distance d is intensity * (radius + 1 - d) / (radius + 1) in integer division.
  // For example, radius 4 and intensity 1000 give 800 at distance 1 and 200 at distance 4, and the
  // full 1000 at the source hex.
  const std::int64_t parts = source.radius + 1;
  sums_[static_cast<std::size_t>(source.hex)] += sign * source.intensity;
  for (const hex_grid::Ray& ray : hex_grid::Rays(x & 1)) {
    // Rays come nearest first, so the first one beyond the radius ends the loop.
    if (ray.distance > source.radius) break;
    const int target = hex_grid::HexAt(x + ray.target.dx, y + ray.target.dy);
    if (target == hex_grid::kNoHex) continue;
    // A stop on the target itself leaves that target lit; only stops strictly between count.
    const bool stopped = std::any_of(ray.between.begin(), ray.between.end(), [&](const hex_grid::Offset& at) {
      const int hex = hex_grid::HexAt(x + at.dx, y + at.dy);
      return hex != hex_grid::kNoHex && stops[static_cast<std::size_t>(hex)] != 0;
    });
    if (!stopped) {
      sums_[static_cast<std::size_t>(target)] += sign * (source.intensity * (parts - ray.distance) / parts);
    }
  }
}

void LightMap::Update(const ElevationFacts& facts) {
  std::vector<Source> sources = SourcesOf(facts);
  std::vector<std::uint8_t> stops = StopsOf(facts);
  std::vector<int> changed;
  for (int hex = 0; hex < hex_grid::kCount; ++hex) {
    if (stops[static_cast<std::size_t>(hex)] != stops_[static_cast<std::size_t>(hex)]) changed.push_back(hex);
  }
  std::vector<Source> gone, come, kept;
  std::set_difference(sources_.begin(), sources_.end(), sources.begin(), sources.end(), std::back_inserter(gone));
  std::set_difference(sources.begin(), sources.end(), sources_.begin(), sources_.end(), std::back_inserter(come));
  if (!changed.empty()) {
    const std::vector<std::uint8_t> near = NearChanges(changed);
    std::set_intersection(sources.begin(), sources.end(), sources_.begin(), sources_.end(), std::back_inserter(kept));
    // Kept sources with no changed stop within kStopReach are dropped from kept, and their light
    // stays as it was.
    std::erase_if(kept, [&](const Source& s) { return near[static_cast<std::size_t>(s.hex)] == 0; });
  }
  // Removals use the old stops_ and additions the new stops, so each subtraction repeats exactly
  // the amount an earlier Shine added; stops_ is replaced only after all four passes.
  for (const Source& source : gone) Shine(source, stops_, -1);
  for (const Source& source : kept) Shine(source, stops_, -1);
  for (const Source& source : kept) Shine(source, stops, 1);
  for (const Source& source : come) Shine(source, stops, 1);
  recomputed_ = gone.size() + come.size() + kept.size();
  sources_ = std::move(sources);
  stops_ = std::move(stops);
}

std::int32_t LightMap::SourceLight(int hex) const {
  if (!hex_grid::OnGrid(hex)) return 0;
  // Overlapping lights may sum past kFullLight; the result is capped there.
  return static_cast<std::int32_t>(std::min<std::int64_t>(sums_[static_cast<std::size_t>(hex)], kFullLight));
}

std::int32_t LightMap::Light(int hex, int ambientPercent) const {
  // The ambient percent is clamped to 0 to 100 and scaled to kFullLight; the source light is then
  // added and the total capped again.
  const std::int64_t ambient = std::int64_t{std::clamp(ambientPercent, 0, 100)} * kFullLight / 100;
  return static_cast<std::int32_t>(std::min<std::int64_t>(ambient + SourceLight(hex), kFullLight));
}

}  // namespace hexlor
