#include "core/rules/blocking_map.h"

namespace hexlor {

BlockingMap::BlockingMap(const ElevationFacts& facts) : cells_(hex_grid::kCount, 0) {
  for (const ObjectFact& object : facts.objects) {
    if (!object.Blocks()) continue;
    const bool door = object.kind == ObjectKind::kPortal;
    for (int hex : object.Footprint()) {
      std::uint8_t& cell = cells_[Index(hex)];
      if (door) {
        cell |= kDoor;
      } else if ((cell & kBlockers) != kBlockers) {
        ++cell;
      }
    }
  }
}

ReachMap::ReachMap(const BlockingMap& blocking, int start) {
  if (!hex_grid::OnGrid(start)) return;
  // A flood over the grid with a border of closed cells around it, so that no step needs a
  // bounds check: cell (x + 1, y + 1) of rows kWide wide is hex (x, y). kWide is even, so a
  // cell's column parity is that of its index, less one.
  constexpr int kWide = hex_grid::kSide + 2;
  constexpr std::uint8_t kOpen = 0, kClosed = 1, kReached = 2;
  std::vector<std::uint8_t> cells(static_cast<std::size_t>(kWide) * kWide, kClosed);
  for (int y = 0; y < hex_grid::kSide; ++y) {
    for (int x = 0; x < hex_grid::kSide; ++x) {
      if (!blocking.Blocked(y * hex_grid::kSide + x)) cells[static_cast<std::size_t>((y + 1) * kWide + x + 1)] = kOpen;
    }
  }
  // The six steps as cell offsets, for even and for odd columns (see hex_grid::NeighbourOffset).
  int steps[2][hex_grid::kDirections];
  for (int parity = 0; parity < 2; ++parity) {
    for (int d = 0; d < hex_grid::kDirections; ++d) {
      const hex_grid::Offset step = hex_grid::NeighbourOffset(parity, d);
      steps[parity][d] = step.dy * kWide + step.dx;
    }
  }
  std::vector<int> queue;
  queue.reserve(hex_grid::kCount);
  queue.push_back((start / hex_grid::kSide + 1) * kWide + start % hex_grid::kSide + 1);
  cells[static_cast<std::size_t>(queue.back())] = kReached;
  for (std::size_t next = 0; next < queue.size(); ++next) {
    const int at = queue[next];
    for (const int step : steps[(at - 1) & 1]) {
      const int around = at + step;
      if (cells[static_cast<std::size_t>(around)] != kOpen) continue;
      cells[static_cast<std::size_t>(around)] = kReached;
      queue.push_back(around);
    }
  }
  reached_.assign(hex_grid::kCount, 0);
  for (int y = 0; y < hex_grid::kSide; ++y) {
    for (int x = 0; x < hex_grid::kSide; ++x) {
      reached_[static_cast<std::size_t>(y * hex_grid::kSide + x)] =
          cells[static_cast<std::size_t>((y + 1) * kWide + x + 1)] == kReached;
    }
  }
}

bool ReachMap::ReachesObjectAt(const BlockingMap& blocking, int hex) const {
  if (Reached(hex)) return true;
  if (!blocking.Blocked(hex)) return false;
  for (int around : hex_grid::Neighbours(hex)) {
    if (Reached(around)) return true;
  }
  return false;
}

}  // namespace hexlor
