#pragma once

#include <cstdint>
#include <vector>

namespace hexlor {

// Which of a map's three elevations it has. The map flags say it by absence: bit 0x02 set
// means elevation 0 has no tiles, 0x04 elevation 1, 0x08 elevation 2. The tile section holds
// the present elevations in order; the object section has a block for each of the three.
class ElevationSet {
 public:
  static constexpr int kMax = 3;
  static constexpr std::uint32_t kFlagMask = 0x0E;

  ElevationSet() = default;
  // From the map flags; bits other than the three elevation bits play no part.
  static ElevationSet FromFlags(std::uint32_t flags) {
    ElevationSet set;
    set.absent_ = flags & kFlagMask;
    return set;
  }
  static ElevationSet All() { return {}; }
  static ElevationSet None() { return FromFlags(kFlagMask); }

  static std::uint32_t AbsentBit(int elevation) { return 0x02u << elevation; }

  // The elevation bits of the map flags for this set.
  std::uint32_t AbsentFlags() const { return absent_; }
  bool Has(int elevation) const {
    return elevation >= 0 && elevation < kMax && (absent_ & AbsentBit(elevation)) == 0;
  }
  void Set(int elevation, bool present) {
    if (elevation < 0 || elevation >= kMax) return;
    absent_ = present ? absent_ & ~AbsentBit(elevation) : absent_ | AbsentBit(elevation);
  }
  int Count() const {
    int count = 0;
    for (int e = 0; e < kMax; ++e) count += Has(e) ? 1 : 0;
    return count;
  }
  bool Empty() const { return Count() == 0; }
  // The place of an elevation's tiles among the present ones (0 for the first present
  // elevation), or -1 when it is absent.
  int Slot(int elevation) const {
    if (!Has(elevation)) return -1;
    int slot = 0;
    for (int e = 0; e < elevation; ++e) slot += Has(e) ? 1 : 0;
    return slot;
  }
  // The present elevations, lowest first.
  std::vector<int> List() const {
    std::vector<int> list;
    for (int e = 0; e < kMax; ++e) {
      if (Has(e)) list.push_back(e);
    }
    return list;
  }
  // The next present elevation from one in a direction (+1 up, -1 down), or -1 when none.
  int Next(int from, int step) const {
    for (int e = from + step; e >= 0 && e < kMax; e += step) {
      if (Has(e)) return e;
    }
    return -1;
  }

  bool operator==(const ElevationSet&) const = default;

 private:
  std::uint32_t absent_ = 0;
};

}  // namespace hexlor
