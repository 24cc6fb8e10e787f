#pragma once

#include <cstdint>
#include <vector>

#include "core/rules/hex_grid.h"
#include "core/rules/object_facts.h"

namespace hexlor {

// Which hexes of an elevation a walker cannot enter: those of every object that is neither
// flat nor no-block (walls, most scenery, critters), a multi-hex object's six neighbours
// included. Doors (portals) are kept apart: they stand in the way of nothing but a locked door,
// so walkers pass them.
class BlockingMap {
 public:
  explicit BlockingMap(const ElevationFacts& facts);

  // An object other than a door blocks the hex.
  bool Blocked(int hex) const { return Blockers(hex) != 0; }
  // How many objects other than doors block the hex (at most 127).
  int Blockers(int hex) const { return hex_grid::OnGrid(hex) ? cells_[Index(hex)] & kBlockers : 0; }
  // A door stands on the hex and nothing else blocks it.
  bool Portal(int hex) const { return hex_grid::OnGrid(hex) && cells_[Index(hex)] == kDoor; }

 private:
  static constexpr std::uint8_t kBlockers = 0x7F;
  static constexpr std::uint8_t kDoor = 0x80;
  static std::size_t Index(int hex) { return static_cast<std::size_t>(hex); }

  std::vector<std::uint8_t> cells_;
};

// The hexes a walker reaches from a start hex over neighbours that nothing but doors stands
// on; the start counts as reached whatever stands there. Nothing is reached from a start off
// the grid.
class ReachMap {
 public:
  ReachMap() = default;
  ReachMap(const BlockingMap& blocking, int start);

  bool Reached(int hex) const { return hex_grid::OnGrid(hex) && !reached_.empty() && reached_[static_cast<std::size_t>(hex)] != 0; }
  // Whether a walker gets to an object on the hex: onto the hex, or next to it when the object
  // stands in the way (a ladder is climbed from beside it).
  bool ReachesObjectAt(const BlockingMap& blocking, int hex) const;
  bool Empty() const { return reached_.empty(); }

 private:
  std::vector<std::uint8_t> reached_;
};

}  // namespace hexlor
