#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/map/object_set.h"

namespace hexlor {

// Light words of an object record (and, at offsets 12 and 16, of a prototype): a radius in
// hexes and an intensity, 65 536 being full light. The previews clamp what a file holds to
// these ranges and never trust it further.
inline constexpr std::size_t kLightRadiusOffset = 0x34;
inline constexpr std::size_t kLightIntensityOffset = 0x38;
inline constexpr int kMaxLightRadius = 8;
inline constexpr std::int32_t kFullLight = 65536;

// What the game's rules need of one top-level object of an elevation, read once per step so
// that blocking, reach, light and exits all judge the same objects.
struct ObjectFact {
  Record record = kNoRecord;
  std::int32_t hex = -1;  // its position; may lie off the grid
  std::uint32_t flags = 0;
  ObjectKind kind = ObjectKind::kNone;
  std::uint32_t pid = 0;  // its prototype: the type in bits 24 to 31, the number in bits 0 to 15
  int lightRadius = 0;              // 0..kMaxLightRadius
  std::int32_t lightIntensity = 0;  // 0..kFullLight
  // The kind's own words from 0x58 on (exit grid: map, place, elevation, direction; stairs
  // and ladders: their destination), as many as the record has, at most four.
  std::array<std::uint32_t, 4> words{};
  int wordCount = 0;

  // Neither flat nor no-block: walkers cannot enter its hexes.
  bool Blocks() const;
  // Neither flat nor letting light through: light stops at its hexes.
  bool StopsLight() const;
  // The hexes it stands on: its own and, for a multi-hex object, the six around it; only those
  // on the grid.
  struct Hexes {
    std::array<int, 7> hexes{};
    int count = 0;
    const int* begin() const { return hexes.data(); }
    const int* end() const { return hexes.data() + count; }
  };
  Hexes Footprint() const;
};

// The top-level objects of one elevation, in file order.
struct ElevationFacts {
  int elevation = 0;
  std::vector<ObjectFact> objects;
};

// Walks the elevation; the object set's current record stays as it was.
ElevationFacts ReadElevationFacts(CObjSet& objects, int elevation);

}  // namespace hexlor
