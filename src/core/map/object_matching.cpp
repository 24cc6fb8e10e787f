#include "core/map/object_matching.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

constexpr std::uint32_t kPositionOffset = 0x04;
constexpr std::uint32_t kPidOffset = 0x2C;

// The pairs of a longest common subsequence of two ranges, by Myers' O(ND) difference
// algorithm in linear space (the bisection of the edit graph at its middle snake), with the
// common ends taken off first. eq (i, j) compares old item i with new item j.
class CommonSubsequence {
 public:
  CommonSubsequence(const std::function<bool(std::size_t, std::size_t)>& eq,
                    std::vector<std::int32_t>& newOf)
      : eq_(eq), newOf_(newOf) {}

  void Run(std::size_t aLo, std::size_t aHi, std::size_t bLo, std::size_t bHi) {
    while (aLo < aHi && bLo < bHi && eq_(aLo, bLo)) Pair(aLo++, bLo++);
    while (aLo < aHi && bLo < bHi && eq_(aHi - 1, bHi - 1)) Pair(--aHi, --bHi);
    if (aLo == aHi || bLo == bHi) return;
    std::size_t x = 0;
    std::size_t y = 0;
    // A split at a corner would hand the same ranges on.
    if (Bisect(aLo, aHi, bLo, bHi, x, y) && !(x == 0 && y == 0) &&
        !(x == aHi - aLo && y == bHi - bLo)) {
      Run(aLo, aLo + x, bLo, bLo + y);
      Run(aLo + x, aHi, bLo + y, bHi);
    }
  }

 private:
  void Pair(std::size_t i, std::size_t j) { newOf_[i] = static_cast<std::int32_t>(j); }

  // Finds where a shortest edit script crosses its middle: the split (x, y) of the ranges.
  // False when the ranges share nothing.
  bool Bisect(std::size_t aLo, std::size_t aHi, std::size_t bLo, std::size_t bHi, std::size_t& splitX,
              std::size_t& splitY) {
    const auto n = static_cast<std::int64_t>(aHi - aLo);
    const auto m = static_cast<std::int64_t>(bHi - bLo);
    const std::int64_t maxD = (n + m + 1) / 2;
    const std::int64_t offset = maxD;
    const std::int64_t length = 2 * maxD + 2;
    forward_.assign(static_cast<std::size_t>(length), -1);
    backward_.assign(static_cast<std::size_t>(length), -1);
    forward_[static_cast<std::size_t>(offset + 1)] = 0;
    backward_[static_cast<std::size_t>(offset + 1)] = 0;
    const std::int64_t delta = n - m;
    const bool front = delta % 2 != 0;
    std::int64_t k1start = 0, k1end = 0, k2start = 0, k2end = 0;
    auto at = [](std::vector<std::int64_t>& v, std::int64_t i) -> std::int64_t& {
      return v[static_cast<std::size_t>(i)];
    };
    for (std::int64_t d = 0; d < maxD; ++d) {
      for (std::int64_t k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
        const std::int64_t k1o = offset + k1;
        std::int64_t x1 = (k1 == -d || (k1 != d && at(forward_, k1o - 1) < at(forward_, k1o + 1)))
                              ? at(forward_, k1o + 1)
                              : at(forward_, k1o - 1) + 1;
        std::int64_t y1 = x1 - k1;
        while (x1 < n && y1 < m && eq_(aLo + static_cast<std::size_t>(x1), bLo + static_cast<std::size_t>(y1))) {
          ++x1;
          ++y1;
        }
        at(forward_, k1o) = x1;
        if (x1 > n) {
          k1end += 2;
        } else if (y1 > m) {
          k1start += 2;
        } else if (front) {
          const std::int64_t k2o = offset + delta - k1;
          if (k2o >= 0 && k2o < length && at(backward_, k2o) != -1 && x1 >= n - at(backward_, k2o)) {
            splitX = static_cast<std::size_t>(x1);
            splitY = static_cast<std::size_t>(y1);
            return true;
          }
        }
      }
      for (std::int64_t k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
        const std::int64_t k2o = offset + k2;
        std::int64_t x2 = (k2 == -d || (k2 != d && at(backward_, k2o - 1) < at(backward_, k2o + 1)))
                              ? at(backward_, k2o + 1)
                              : at(backward_, k2o - 1) + 1;
        std::int64_t y2 = x2 - k2;
        while (x2 < n && y2 < m &&
               eq_(aLo + static_cast<std::size_t>(n - x2 - 1), bLo + static_cast<std::size_t>(m - y2 - 1))) {
          ++x2;
          ++y2;
        }
        at(backward_, k2o) = x2;
        if (x2 > n) {
          k2end += 2;
        } else if (y2 > m) {
          k2start += 2;
        } else if (!front) {
          const std::int64_t k1o = offset + delta - k2;
          if (k1o >= 0 && k1o < length && at(forward_, k1o) != -1) {
            const std::int64_t x1 = at(forward_, k1o);
            const std::int64_t y1 = offset + x1 - k1o;
            if (x1 >= n - x2) {
              splitX = static_cast<std::size_t>(x1);
              splitY = static_cast<std::size_t>(y1);
              return true;
            }
          }
        }
      }
    }
    return false;
  }

  const std::function<bool(std::size_t, std::size_t)>& eq_;
  std::vector<std::int32_t>& newOf_;
  std::vector<std::int64_t> forward_;
  std::vector<std::int64_t> backward_;
};

// Calls gap (aLo, aHi, bLo, bHi) for each stretch of unpaired items between two pairs (or the
// ends) that has items on both sides.
template <typename Gap>
void ForEachGap(const std::vector<std::int32_t>& newOf, std::size_t newCount, Gap gap) {
  std::size_t aLo = 0;
  std::size_t bLo = 0;
  for (std::size_t i = 0; i <= newOf.size(); ++i) {
    if (i < newOf.size() && newOf[i] < 0) continue;
    const std::size_t bHi = i < newOf.size() ? static_cast<std::size_t>(newOf[i]) : newCount;
    if (aLo < i && bLo < bHi) gap(aLo, i, bLo, bHi);
    aLo = i + 1;
    bLo = bHi + 1;
  }
}

std::uint64_t Hash(const std::uint8_t* bytes, std::size_t size, std::uint64_t seed = 1469598103934665603ull) {
  return std::hash<std::string_view>{}(
             std::string_view(reinterpret_cast<const char*>(bytes), size)) ^ (seed * 1099511628211ull);
}

std::uint64_t Key(std::uint64_t a, std::uint64_t b) { return a << 32 | (b & 0xFFFFFFFFu); }

// The pairs of newOf completed in its gaps by a common subsequence of items sharing each key
// in turn.
std::vector<std::int32_t> PairByKeys(const std::vector<MatchItem>& old, const std::vector<MatchItem>& now,
                                     std::vector<std::int32_t> newOf, std::initializer_list<std::size_t> keys) {
  for (const std::size_t key : keys) {
    const std::function<bool(std::size_t, std::size_t)> share = [&](std::size_t i, std::size_t j) {
      return old[i].keys[key] != MatchItem::kNoKey && old[i].keys[key] == now[j].keys[key];
    };
    std::vector<std::int32_t> found = newOf;
    ForEachGap(newOf, now.size(), [&](std::size_t aLo, std::size_t aHi, std::size_t bLo, std::size_t bHi) {
      CommonSubsequence(share, found).Run(aLo, aHi, bLo, bHi);
    });
    newOf = std::move(found);
  }
  return newOf;
}

// Gaps up to this many old × new items are paired by weighing (a table of that many words).
constexpr std::size_t kMaxWeighedCells = std::size_t{1} << 22;
constexpr std::uint32_t kPairWeight = 1u << 16;  // above any count of same-hex pairs in such a gap

// The pairs of a gap of objects: as many in order as share their prototype and, among the ways
// to have that many, the one where most kept their hex; then by hex in what is left. So an
// object moved onto the hex of a like one does not take that one's pair and leave the objects
// between unpaired, and a removed object does not take the pair of a like one that kept its
// hex. A table over the gap, newest-first sums, walked from the start; nullopt when too big.
std::optional<std::vector<std::int32_t>> PairByPrototype(const std::vector<MatchItem>& old,
                                                         const std::vector<MatchItem>& now) {
  const std::size_t n = old.size(), m = now.size();
  if (n * m > kMaxWeighedCells) return std::nullopt;
  std::vector<std::uint32_t> best((n + 1) * (m + 1), 0);
  auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return best[i * (m + 1) + j]; };
  auto weight = [&](std::size_t i, std::size_t j) -> std::uint32_t {
    if (old[i].keys[1] == MatchItem::kNoKey || old[i].keys[1] != now[j].keys[1]) return 0;
    return kPairWeight + (old[i].keys[0] == now[j].keys[0] ? 1 : 0);
  };
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      std::uint32_t value = std::max(at(i + 1, j), at(i, j + 1));
      if (const std::uint32_t w = weight(i, j); w != 0) value = std::max(value, w + at(i + 1, j + 1));
      at(i, j) = value;
    }
  }
  std::vector<std::int32_t> newOf(n, -1);
  for (std::size_t i = 0, j = 0; i < n && j < m;) {
    const std::uint32_t w = weight(i, j);
    if (w != 0 && at(i, j) == w + at(i + 1, j + 1)) {
      newOf[i++] = static_cast<std::int32_t>(j++);
    } else if (at(i, j) == at(i + 1, j)) {
      ++i;
    } else {
      ++j;
    }
  }
  return PairByKeys(old, now, newOf, {2});
}

}  // namespace

std::vector<std::int32_t> MatchItems(const std::vector<MatchItem>& old,
                                     const std::vector<MatchItem>& now,
                                     const std::function<bool(std::size_t, std::size_t)>& same) {
  std::vector<std::int32_t> newOf(old.size(), -1);
  const std::function<bool(std::size_t, std::size_t)> alike = [&](std::size_t i, std::size_t j) {
    return old[i].hash == now[j].hash && same(i, j);
  };
  CommonSubsequence(alike, newOf).Run(0, old.size(), 0, now.size());
  // Objects (items with a third key) are paired by weighing their prototypes and hexes where
  // the gap is small enough; other items, and larger gaps, by key after key in the gaps the
  // earlier keys left.
  std::vector<std::int32_t> keyed = newOf;
  ForEachGap(newOf, now.size(), [&](std::size_t aLo, std::size_t aHi, std::size_t bLo, std::size_t bHi) {
    const std::vector<MatchItem> oldGap(old.begin() + static_cast<std::ptrdiff_t>(aLo), old.begin() + static_cast<std::ptrdiff_t>(aHi));
    const std::vector<MatchItem> nowGap(now.begin() + static_cast<std::ptrdiff_t>(bLo), now.begin() + static_cast<std::ptrdiff_t>(bHi));
    const std::vector<std::int32_t> none(oldGap.size(), -1);
    std::optional<std::vector<std::int32_t>> weighed;
    if (oldGap.front().keys[2] != MatchItem::kNoKey) weighed = PairByPrototype(oldGap, nowGap);
    const std::vector<std::int32_t> best = weighed ? *weighed : PairByKeys(oldGap, nowGap, none, {0, 1, 2});
    for (std::size_t i = 0; i < best.size(); ++i) {
      if (best[i] >= 0) keyed[aLo + i] = static_cast<std::int32_t>(bLo) + best[i];
    }
  });
  newOf = std::move(keyed);
  // Last, the items of a kind that is left only once on each side of a gap.
  std::vector<std::int32_t> found = newOf;
  ForEachGap(newOf, now.size(), [&](std::size_t aLo, std::size_t aHi, std::size_t bLo, std::size_t bHi) {
    std::unordered_map<std::uint64_t, std::pair<int, int>> counts;
    for (std::size_t i = aLo; i < aHi; ++i) ++counts[old[i].lone].first;
    for (std::size_t j = bLo; j < bHi; ++j) ++counts[now[j].lone].second;
    const std::function<bool(std::size_t, std::size_t)> lone = [&](std::size_t i, std::size_t j) {
      return old[i].lone != MatchItem::kNoKey && old[i].lone == now[j].lone &&
             counts[old[i].lone] == std::pair(1, 1);
    };
    CommonSubsequence(lone, found).Run(aLo, aHi, bLo, bHi);
  });
  return found;
}

std::vector<std::int32_t> MatchObjects(const MapParts& old, const MapParts& now, int elevation) {
  auto items = [elevation](const MapParts& parts) {
    std::vector<MatchItem> list;
    for (const ObjectPart& object : parts.objects[elevation]) {
      const RecordPart& top = parts.Top(elevation, object);
      const std::uint32_t pid = parts.Word(top, kPidOffset);
      const std::uint32_t hex = parts.Word(top, kPositionOffset);
      list.push_back({Hash(parts.section.data() + object.begin, object.end - object.begin),
                      {Key(pid, hex), pid, Key(0xFFFF, hex)},
                      pid >> 24});
    }
    return list;
  };
  const std::vector<ObjectPart>& a = old.objects[elevation];
  const std::vector<ObjectPart>& b = now.objects[elevation];
  return MatchItems(items(old), items(now), [&](std::size_t i, std::size_t j) {
    return old.SameBytes(a[i], now, b[j]);
  });
}

std::vector<std::int32_t> MatchEntries(const MapParts& old, int oldElevation, const ObjectPart& oldObject,
                                       const MapParts& now, int nowElevation, const ObjectPart& nowObject) {
  auto items = [](const MapParts& parts, int elevation, const ObjectPart& object) {
    std::vector<MatchItem> list;
    for (std::size_t r = 1; r < object.recordCount; ++r) {
      const RecordPart& entry = parts.records[elevation][object.firstRecord + r];
      const std::uint32_t pid = parts.Word(entry, kPidOffset);
      list.push_back({Hash(parts.section.data() + EntryBegin(entry), EntryEnd(entry) - EntryBegin(entry),
                           static_cast<std::uint64_t>(entry.depth)),
                      {pid, Key(pid >> 24, parts.Quantity(entry)), MatchItem::kNoKey},
                      pid >> 24});
    }
    return list;
  };
  auto entry = [](const MapParts& parts, int elevation, const ObjectPart& object, std::size_t n) {
    return parts.records[elevation][object.firstRecord + 1 + n];
  };
  return MatchItems(items(old, oldElevation, oldObject), items(now, nowElevation, nowObject),
                    [&](std::size_t i, std::size_t j) {
                      const RecordPart a = entry(old, oldElevation, oldObject, i);
                      const RecordPart b = entry(now, nowElevation, nowObject, j);
                      return a.depth == b.depth && a.size == b.size &&
                             std::memcmp(old.section.data() + EntryBegin(a),
                                         now.section.data() + EntryBegin(b), a.size + 4) == 0;
                    });
}

std::vector<std::int32_t> MatchScripts(const std::vector<std::string>& old,
                                       const std::vector<std::string>& now) {
  auto items = [](const std::vector<std::string>& entries) {
    std::vector<MatchItem> list;
    for (const std::string& entry : entries) {
      MatchItem item;
      item.hash = ReadBE32(entry.data());
      list.push_back(item);
    }
    return list;
  };
  return MatchItems(items(old), items(now), [](std::size_t, std::size_t) { return true; });
}

}  // namespace hexlor
