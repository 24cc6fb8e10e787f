#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/map/map_parts.h"

namespace hexlor {

// Pairs the items of two versions of a list that stand for the same thing: the objects of an
// elevation, the entries of an inventory, the script entries of a type. Objects carry no id,
// but the editor never changes the order of what it keeps (a new object goes in by its hex, a
// moved one keeps its place), so the lists are lined up in order:
//   1. items identical in both are paired first: a longest common subsequence of the lists;
//   2. between two such pairs, the objects left are paired in order, as many as share their
//      prototype and, of the ways to pair that many, the one where most kept their hex; then
//      by hex among those left. (Pairing by prototype and hex first would let an object moved
//      onto the hex of a like one take that one's pair and leave every object between them
//      unpaired, as when a group is moved onto hexes others held.) Gaps too large for that
//      table, and items without a third key (inventory entries), are paired by a longest
//      common subsequence of items that share the first key; then, in the gaps left, the
//      second; then the third;
//   3. last, between two pairs, an item that is the only one of its kind (lone) left on its
//      side is paired with the only one of that kind left on the other side.
// What stays unpaired was removed (old) or added (new): an item changed beyond every key among
// others that changed too, or one whose place cannot tell (two alike objects that traded
// places) shows as removed and added.
struct MatchItem {
  static constexpr std::uint64_t kNoKey = ~std::uint64_t{0};
  std::uint64_t hash = 0;  // items alike have equal hashes
  std::array<std::uint64_t, 3> keys{kNoKey, kNoKey, kNoKey};
  std::uint64_t lone = kNoKey;  // its kind: pairs the only one of a kind left between pairs
};

// For each old item, the index of the new item it pairs with, or -1. same (i, j) tells whether
// old item i and new item j are alike; it is asked only when their hashes are equal.
std::vector<std::int32_t> MatchItems(const std::vector<MatchItem>& old,
                                     const std::vector<MatchItem>& now,
                                     const std::function<bool(std::size_t, std::size_t)>& same);

// The pairs of an elevation's objects between two maps: pairing keys are the prototype and
// the hex together, then the prototype or the hex; alone, the object type.
std::vector<std::int32_t> MatchObjects(const MapParts& old, const MapParts& now, int elevation);

// The entries of two versions of an object's inventory (records 1 on of each object): keys
// the prototype, then the object type with the quantity; alone, the object type.
std::vector<std::int32_t> MatchEntries(const MapParts& old, int oldElevation, const ObjectPart& oldObject,
                                       const MapParts& now, int nowElevation, const ObjectPart& nowObject);

// The script entries of a type, paired by their script id (word 0).
std::vector<std::int32_t> MatchScripts(const std::vector<std::string>& old,
                                       const std::vector<std::string>& now);

// The byte span of an inventory entry in its object section: its quantity word and record.
inline std::size_t EntryBegin(const RecordPart& entry) { return entry.offset - 4; }
inline std::size_t EntryEnd(const RecordPart& entry) { return entry.offset + entry.size; }

}  // namespace hexlor
