/*
 * Turns the top-level objects of one elevation into plain facts, and tells for each object whether
 * it blocks, stops light and which hexes it covers. Reading clamps the light words and copies up
 * to four of the kind's own words. The walk moves the object set's current record, so that record
 * is saved first and restored at the end.
 */
#include "core/rules/object_facts.h"

#include <algorithm>

#include "core/map/object_flags.h"
#include "core/rules/hex_grid.h"

namespace hexlor {
namespace {

// The word index of byte 0x58, that is word 22.
constexpr int kFirstKindWord = 0x58 / 4;

std::int32_t Clamped(std::uint32_t word, std::int32_t most) {
  // The word is read as signed first, so 0xFFFFFFFF becomes -1 and clamps to 0, not to most.
  return std::clamp(static_cast<std::int32_t>(word), 0, most);
}

}  // namespace

bool ObjectFact::Blocks() const {
  return (flags & (object_flag::kFlat | object_flag::kNoBlock)) == 0;
}

bool ObjectFact::StopsLight() const {
  return (flags & (object_flag::kFlat | object_flag::kLightThrough)) == 0;
}

ObjectFact::Hexes ObjectFact::Footprint() const {
  Hexes footprint;
  // An object off the grid gets an empty footprint, not even its own hex.
  if (!hex_grid::OnGrid(hex)) return footprint;
  footprint.hexes[static_cast<std::size_t>(footprint.count++)] = hex;
  if ((flags & object_flag::kMultiHex) == 0) return footprint;
  for (int around : hex_grid::Neighbours(hex)) {
    // Neighbours off the grid come as kNoHex and are skipped, so count runs from 1 to 7.
    if (around != hex_grid::kNoHex) footprint.hexes[static_cast<std::size_t>(footprint.count++)] = around;
  }
  return footprint;
}

ElevationFacts ReadElevationFacts(CObjSet& objects, int elevation) {
  ElevationFacts facts{elevation, {}};
  const Record saved = objects.Current();
  ObjectWalk walk;
  for (Record r = objects.First(elevation, walk); r != kNoRecord; r = objects.Next(walk, elevation)) {
    if (objects.IsInventoryEntry()) continue;
    ObjectFact fact;
    fact.record = r;
    fact.hex = objects.GetPosition();
    fact.flags = objects.GetFlags();
    fact.kind = objects.CurrentKind();
    fact.pid = objects.GetField(11);
    fact.lightRadius = Clamped(objects.GetField(kLightRadiusOffset / 4), kMaxLightRadius);
    fact.lightIntensity = Clamped(objects.GetField(kLightIntensityOffset / 4), kFullLight);
    const std::uint32_t size = objects.SizeOf(fact.kind);
    // A 0x68-byte record has 26 words, so 26 - 22 = 4 kind words; shorter records give fewer, and
    // never a negative count.
    fact.wordCount = std::clamp(static_cast<int>(size / 4) - kFirstKindWord, 0, 4);
    for (int i = 0; i < fact.wordCount; ++i) {
      fact.words[static_cast<std::size_t>(i)] = objects.GetField(kFirstKindWord + i);
    }
    facts.objects.push_back(fact);
  }
  objects.SetCurrent(saved);
  return facts;
}

}  // namespace hexlor
