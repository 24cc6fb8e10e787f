#include "core/rules/blocking_map.h"


namespace hexlor {

BlockingMap::BlockingMap(const ElevationFacts& facts) : cells_(hex_grid::kCount, 0) {
  for (const ObjectFact& object : facts.objects) {
    if (!object.Blocks()) continue;
    const std::uint8_t mark = object.kind == ObjectKind::kPortal ? kDoor : kBlocker;
    for (int hex : object.Footprint()) cells_[Index(hex)] |= mark;
  }
}

ReachMap::ReachMap(const BlockingMap& blocking, int start) {
  if (!hex_grid::OnGrid(start)) return;
  reached_.assign(hex_grid::kCount, 0);
  std::vector<int> queue{start};
  reached_[static_cast<std::size_t>(start)] = 1;
  for (std::size_t next = 0; next < queue.size(); ++next) {
    for (int around : hex_grid::Neighbours(queue[next])) {
      if (around == hex_grid::kNoHex || reached_[static_cast<std::size_t>(around)] != 0 ||
          blocking.Blocked(around)) {
        continue;
      }
      reached_[static_cast<std::size_t>(around)] = 1;
      queue.push_back(around);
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
