// The merge check: two seeded sequences of the edit check's edits (copy and paste left out)
// are made on one demo map, and their ends merged. The result must be, byte for byte, what a
// plain model makes of the three versions by the merge's documented rules, and the conflicts
// listed exactly the units the model finds changed two ways (or removed on one side and
// changed on the other).
//
// The model knows which object is which without any matching: in the base every object and
// inventory entry carries a distinct tag in word 0x00, which no edit writes; a new object has
// 0 there. (A pasted copy would carry its original's tag, so copies are left out.) Script
// entries are known by their ids. Objects carry no ids in the file, so a side that removes
// an object and adds a like one among the same neighbours has made what reads as a change of
// one object; no matching can tell it from that. So that the tags and the file tell the same,
// one side adds and never removes, the other removes and never adds (every seed turns the
// roles around); both change objects, entries, tiles and scripts. Likewise a side that gives
// an object both another prototype and another hex is drawn anew (BeyondEveryKey).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "core/map/map_merge.h"
#include "support/edit_run.h"

namespace hexlor {
namespace {

using test::DemoMap;
using test::Edit;
using test::EditRun;
using test::Installed;
using Words = std::vector<std::uint32_t>;

constexpr std::size_t kCountWord = 18;  // the inventory count: it follows the entries
constexpr std::uint32_t kTagBase = 0x7A000000;

// ---- records as words, as the map writer lays them out ----

Words WordsOf(const MapObject& o) {
  Words w(22);
  w[0] = o.field0x00;
  w[1] = static_cast<std::uint32_t>(o.position);
  w[2] = static_cast<std::uint32_t>(o.offsetX);
  w[3] = static_cast<std::uint32_t>(o.offsetY);
  w[4] = o.field0x10;
  w[5] = o.field0x14;
  w[6] = static_cast<std::uint32_t>(o.frameNumber);
  w[7] = static_cast<std::uint32_t>(o.direction);
  w[8] = o.fid;
  w[9] = o.flags;
  w[10] = static_cast<std::uint32_t>(o.elevation);
  w[11] = o.pid;
  w[12] = o.field0x30;
  w[13] = o.lightRadius;
  w[14] = o.lightIntensity;
  w[15] = o.field0x3C;
  w[16] = static_cast<std::uint32_t>(o.scriptId);
  w[17] = static_cast<std::uint32_t>(o.scriptNumber);
  w[kCountWord] = static_cast<std::uint32_t>(o.inventory.size());
  w[19] = o.field0x4C;
  w[20] = o.field0x50;
  w[21] = o.field0x54;
  w.insert(w.end(), o.extra.begin(), o.extra.end());
  return w;
}

MapObject FromWords(const Words& w) {
  MapObject o;
  o.field0x00 = w[0];
  o.position = static_cast<std::int32_t>(w[1]);
  o.offsetX = static_cast<std::int32_t>(w[2]);
  o.offsetY = static_cast<std::int32_t>(w[3]);
  o.field0x10 = w[4];
  o.field0x14 = w[5];
  o.frameNumber = static_cast<std::int32_t>(w[6]);
  o.direction = static_cast<std::int32_t>(w[7]);
  o.fid = w[8];
  o.flags = w[9];
  o.elevation = static_cast<std::int32_t>(w[10]);
  o.pid = w[11];
  o.field0x30 = w[12];
  o.lightRadius = w[13];
  o.lightIntensity = w[14];
  o.field0x3C = w[15];
  o.scriptId = static_cast<std::int32_t>(w[16]);
  o.scriptNumber = static_cast<std::int32_t>(w[17]);
  o.field0x4C = w[19];
  o.field0x50 = w[20];
  o.field0x54 = w[21];
  o.extra.assign(w.begin() + 22, w.end());
  return o;
}

// An inventory entry with the depth it is read at; an object's entries in file order.
struct Flat {
  int depth = 1;
  std::int32_t quantity = 0;
  Words words;
};

void Flatten(const std::vector<MapObject::Entry>& list, int depth, std::vector<Flat>& out) {
  for (const MapObject::Entry& entry : list) {
    out.push_back({depth, entry.quantity, WordsOf(entry.object)});
    Flatten(entry.object.inventory, depth + 1, out);
  }
}

// Entries nested again: the entries one deeper belong to the last entry before them.
std::vector<MapObject::Entry> Nest(const std::vector<Flat>& flat, std::size_t& at, int depth) {
  std::vector<MapObject::Entry> list;
  while (at < flat.size() && flat[at].depth == depth) {
    list.push_back({flat[at].quantity, FromWords(flat[at].words)});
    ++at;
    if (at < flat.size() && flat[at].depth == depth + 1) list.back().object.inventory = Nest(flat, at, depth + 1);
  }
  return list;
}

// ---- the model of the merge ----

// One side's hold on a base list: for each base item the side's item, and the items it
// added, after the base item they follow on that side (slot 0: before the first).
template <typename T>
struct Hold {
  std::vector<const T*> of;
  std::vector<std::vector<const T*>> added;
};

template <typename T, typename BaseIndex>
Hold<T> HoldOf(std::size_t baseCount, const std::vector<T>& side, BaseIndex baseIndex) {
  Hold<T> hold{std::vector<const T*>(baseCount, nullptr), std::vector<std::vector<const T*>>(baseCount + 1)};
  int anchor = -1;
  for (const T& item : side) {
    const int b = baseIndex(item);
    if (b >= 0) {
      hold.of[static_cast<std::size_t>(b)] = &item;
      anchor = b;
    } else {
      hold.added[static_cast<std::size_t>(anchor + 1)].push_back(&item);
    }
  }
  return hold;
}

// The merged list: each base item as resolve makes it (or gone), what each side added after
// it, ours first, an addition of theirs alike an unpaired one of ours after the same item once.
// Each item comes with whether theirs added it.
template <typename T, typename Resolve, typename Alike>
std::vector<std::pair<T, bool>> MergeList(std::size_t baseCount, const Hold<T>& ours, const Hold<T>& theirs,
                                          Resolve resolve, Alike alike) {
  std::vector<std::pair<T, bool>> out;
  for (std::size_t slot = 0; slot <= baseCount; ++slot) {
    if (slot > 0) {
      const std::optional<T> kept = resolve(slot - 1, ours.of[slot - 1], theirs.of[slot - 1]);
      if (kept) out.emplace_back(*kept, false);
    }
    std::vector<const T*> mine = ours.added[slot];
    for (const T* item : mine) out.emplace_back(*item, false);
    for (const T* item : theirs.added[slot]) {
      const auto twin = std::find_if(mine.begin(), mine.end(), [&](const T* m) { return m != nullptr && alike(*m, *item); });
      if (twin != mine.end()) {
        *twin = nullptr;
      } else {
        out.emplace_back(*item, true);
      }
    }
  }
  return out;
}

// The three-way choice of a unit: nullopt with conflict set when changed two ways.
template <typename T, typename Same>
std::optional<T> Pick(const std::optional<T>& b, const std::optional<T>& o, const std::optional<T>& t, Same same,
                      bool& conflict) {
  conflict = false;
  if (same(o, t) || same(t, b)) return o;
  if (same(o, b)) return t;
  conflict = true;
  return o;
}

class MergeModel {
 public:
  MergeModel(CProSet& prototypes, std::int32_t version) : prototypes_(prototypes), version_(version) {}

  MapFile Merge(const MapFile& base, const MapFile& ours, MapFile theirs) {
    MapFile out = ours;
    out.cells = Cells(base, ours, theirs);
    std::map<std::uint32_t, std::uint32_t> renumbered;
    for (int type = 0; type < 5; ++type) out.scripts[type] = Scripts(type, base, ours, theirs, renumbered);
    for (auto& list : theirs.objects) {
      for (MapObject& object : list) Renumber(object, renumbered);
    }
    for (int e : ElevationSet::FromFlags(base.flags).List()) {
      out.objects[e] = Objects(e, base.objects[e], ours.objects[e], theirs.objects[e]);
    }
    return out;
  }

  std::multiset<std::string> conflicts;

 private:
  ObjectKind KindOf(std::uint32_t pid) {
    return CObjSet::KindOfPrototype(prototypes_, static_cast<int>(pid >> 24), static_cast<int>(pid & 0xFFFF));
  }
  static bool Holds(ObjectKind kind) { return kind == ObjectKind::kCritter || kind == ObjectKind::kContainer; }

  std::vector<std::uint32_t> Cells(const MapFile& base, const MapFile& ours, const MapFile& theirs) {
    std::vector<std::uint32_t> cells = ours.cells;
    const std::vector<int> present = ElevationSet::FromFlags(base.flags).List();
    for (std::size_t c = 0; c < cells.size(); ++c) {
      std::uint32_t merged = 0;
      for (const int shift : {0, 16}) {
        auto field = [&](const MapFile& m) { return std::optional<std::uint32_t>(m.cells[c] >> shift & 0xFFFF); };
        bool conflict = false;
        merged |= *Pick(field(base), field(ours), field(theirs), std::equal_to<>(), conflict) << shift;
        if (!conflict) continue;
        conflicts.insert("elevation " + std::to_string(present[c / 10000]) + (shift == 16 ? " roof " : " floor ") +
                         std::to_string(c % 100) + " " + std::to_string(c % 10000 / 100));
      }
      cells[c] = merged;
    }
    return cells;
  }

  std::vector<MapScript> Scripts(int type, const MapFile& base, const MapFile& ours, const MapFile& theirs,
                                 std::map<std::uint32_t, std::uint32_t>& renumbered) {
    const std::vector<MapScript>& b = base.scripts[type];
    auto index = [&](const MapScript& s) {
      for (std::size_t i = 0; i < b.size(); ++i) {
        if (b[i].words[0] == s.words[0]) return static_cast<int>(i);
      }
      return -1;
    };
    const Hold<MapScript> o = HoldOf(b.size(), ours.scripts[type], index);
    const Hold<MapScript> t = HoldOf(b.size(), theirs.scripts[type], index);
    auto same = [](const std::optional<MapScript>& x, const std::optional<MapScript>& y) {
      return x ? y && x->words == y->words : !y;
    };
    auto merged = MergeList(
        b.size(), o, t,
        [&](std::size_t i, const MapScript* mine, const MapScript* yours) {
          auto maybe = [](const MapScript* s) { return s ? std::optional<MapScript>(*s) : std::nullopt; };
          bool conflict = false;
          auto kept = Pick(std::optional(b[i]), maybe(mine), maybe(yours), same, conflict);
          if (conflict) conflicts.insert("scripts[" + std::to_string(type) + "] " + DiffValue::Word(b[i].words[0], true).ToText());
          return kept;
        },
        [](const MapScript& x, const MapScript& y) { return x.words == y.words; });
    bool oursAdded = false;
    for (const auto& slot : o.added) oursAdded = oursAdded || !slot.empty();
    std::uint32_t next = 0;
    for (const auto* list : {&b, &ours.scripts[type]}) {
      for (const MapScript& s : *list) next = std::max(next, (s.words[0] & 0xFFFF) + 1);
    }
    std::vector<MapScript> out;
    for (auto& [script, theirsAdded] : merged) {
      if (theirsAdded && oursAdded) {
        const std::uint32_t id = static_cast<std::uint32_t>(type) << 24 | next++;
        if (id != script.words[0]) renumbered[script.words[0]] = id;
        script.words[0] = id;
      }
      out.push_back(script);
    }
    return out;
  }

  static void Renumber(MapObject& object, const std::map<std::uint32_t, std::uint32_t>& renumbered) {
    const auto moved = renumbered.find(static_cast<std::uint32_t>(object.scriptId));
    if (moved != renumbered.end()) object.scriptId = static_cast<std::int32_t>(moved->second);
    for (MapObject::Entry& entry : object.inventory) Renumber(entry.object, renumbered);
  }

  static std::string Bytes(const MapObject& object) {
    MapFile one;
    one.flags = 0x0C;
    one.objects[0] = {object};
    return WriteMap(one);
  }

  std::string Where(int e, const MapObject& o) {
    return "elevation " + std::to_string(e) + ": " + DescribeObject(KindOf(o.pid), o.pid, o.position);
  }

  std::vector<MapObject> Objects(int e, const std::vector<MapObject>& b, const std::vector<MapObject>& ours,
                                 const std::vector<MapObject>& theirs) {
    auto index = [&](const MapObject& o) {
      for (std::size_t i = 0; i < b.size(); ++i) {
        if (o.field0x00 != 0 && b[i].field0x00 == o.field0x00) return static_cast<int>(i);
      }
      return -1;
    };
    const auto o = HoldOf(b.size(), ours, index);
    const auto t = HoldOf(b.size(), theirs, index);
    auto merged = MergeList(
        b.size(), o, t,
        [&](std::size_t i, const MapObject* mine, const MapObject* yours) -> std::optional<MapObject> {
          const std::string base = Bytes(b[i]);
          const bool oursSame = mine && Bytes(*mine) == base;
          const bool theirsSame = yours && Bytes(*yours) == base;
          if (!mine || !yours) {
            const bool otherSame = !mine ? theirsSame || !yours : oursSame;
            if (!otherSame) conflicts.insert(Where(e, b[i]));
            return mine && !otherSame ? std::optional(*mine) : std::nullopt;
          }
          if (theirsSame || Bytes(*mine) == Bytes(*yours)) return *mine;
          if (oursSame) return *yours;
          return Fields(e, b[i], *mine, *yours);
        },
        [](const MapObject& x, const MapObject& y) { return Bytes(x) == Bytes(y); });
    std::vector<MapObject> out;
    for (const auto& item : merged) out.push_back(item.first);
    return out;
  }

  // An object both sides changed: word by word, entry by entry; ours whole when that does not
  // read back.
  MapObject Fields(int e, const MapObject& b, const MapObject& ours, const MapObject& theirs) {
    const std::string where = Where(e, b);
    std::vector<std::string> found;
    const Words wb = WordsOf(b), wo = WordsOf(ours), wt = WordsOf(theirs);
    const bool holder = Holds(KindOf(b.pid)) || Holds(KindOf(ours.pid)) || Holds(KindOf(theirs.pid));
    Words words;
    bool whole = false;
    for (std::size_t k = 0; k < std::max({wb.size(), wo.size(), wt.size()}); ++k) {
      auto at = [k](const Words& w) { return k < w.size() ? std::optional(w[k]) : std::nullopt; };
      bool conflict = false;
      const auto value = Pick(at(wb), at(wo), at(wt), std::equal_to<>(), conflict);
      if (conflict && !(k == kCountWord && holder)) {
        bool hex = false;
        found.push_back(where + ": " + RecordWordName(KindOf(b.pid), 4 * k, hex));
      }
      if (value && words.size() == k) words.push_back(*value);
      whole = whole || (value && words.size() != k + 1);
    }
    const ObjectKind kind = KindOf(words[11]);
    whole = whole || kind == ObjectKind::kNone || 4 * words.size() != CObjSet::SizeOfKind(kind, version_);
    std::vector<Flat> entries;
    if (!whole) whole = !Entries(where, kind, b, ours, theirs, entries, found);
    if (whole) {
      conflicts.insert(where);
      return ours;
    }
    conflicts.insert(found.begin(), found.end());
    MapObject merged = FromWords(words);
    std::size_t at = 0;
    merged.inventory = Nest(entries, at, 1);
    return merged;
  }

  bool Entries(const std::string& where, ObjectKind owner, const MapObject& b, const MapObject& ours,
               const MapObject& theirs, std::vector<Flat>& out, std::vector<std::string>& found) {
    std::vector<Flat> fb, fo, ft;
    Flatten(b.inventory, 1, fb);
    Flatten(ours.inventory, 1, fo);
    Flatten(theirs.inventory, 1, ft);
    auto index = [&](const Flat& f) {
      for (std::size_t i = 0; i < fb.size(); ++i) {
        if (f.words[0] != 0 && fb[i].words[0] == f.words[0]) return static_cast<int>(i);
      }
      return -1;
    };
    auto alike = [this](const Flat& x, const Flat& y) {
      Words a = x.words, c = y.words;
      if (Holds(KindOf(a[11]))) a[kCountWord] = c[kCountWord] = 0;
      return x.depth == y.depth && x.quantity == y.quantity && a == c;
    };
    auto same = [&](const std::optional<Flat>& x, const std::optional<Flat>& y) { return x ? y && alike(*x, *y) : !y; };
    auto merged = MergeList(
        fb.size(), HoldOf(fb.size(), fo, index), HoldOf(fb.size(), ft, index),
        [&](std::size_t i, const Flat* mine, const Flat* yours) {
          auto maybe = [](const Flat* f) { return f ? std::optional(*f) : std::nullopt; };
          bool conflict = false;
          auto kept = Pick(std::optional(fb[i]), maybe(mine), maybe(yours), same, conflict);
          if (conflict) {
            found.push_back(where + ": inventory[" + std::to_string(i) + "] " +
                            DescribeObject(KindOf(fb[i].words[11]), fb[i].words[11], -1));
          }
          return kept;
        },
        alike);
    for (const auto& item : merged) out.push_back(item.first);
    // The walk reads them back only if they stand where an owner holds them, each inventory
    // after the last entry of the one before it, a critter last.
    if (out.empty()) return true;
    if (!Holds(owner) || out.front().depth != 1) return false;
    for (std::size_t k = 0; k + 1 < out.size(); ++k) {
      const ObjectKind kind = KindOf(out[k].words[11]);
      if (out[k + 1].depth == out[k].depth) {
        if (kind == ObjectKind::kCritter) return false;
      } else if (out[k + 1].depth != out[k].depth + 1 || !Holds(kind)) {
        return false;
      }
    }
    return true;
  }

  CProSet& prototypes_;
  std::int32_t version_;
};

// Every object and inventory entry of the map gets a tag of its own in word 0x00.
MapFile Tagged(MapFile map) {
  std::uint32_t tag = kTagBase;
  std::function<void(MapObject&)> mark = [&](MapObject& object) {
    object.field0x00 = ++tag;
    for (MapObject::Entry& entry : object.inventory) mark(entry.object);
  };
  for (auto& list : map.objects) {
    for (MapObject& object : list) mark(object);
  }
  return map;
}

// Whether a side made a change the file alone cannot tell, and the sequence is drawn anew:
//   - it gave an object both another prototype and another hex, or an inventory entry another
//     prototype and another quantity: changed beyond every key, such an object is told from a
//     removed one and an added one only by where it stands among others;
//   - it removed an object (entry) and gave another that has, or now has, the removed one's
//     prototype another hex (quantity) or that prototype: which of the two went and which
//     changed reads the same either way.
bool BeyondEveryKey(const MapFile& base, const MapFile& side) {
  std::map<std::uint32_t, std::pair<std::uint32_t, std::int32_t>> before;
  std::set<std::uint32_t> kept, changed;
  bool beyond = false;
  auto visit = [&](auto& self, const MapObject& object, std::int32_t place, bool record) -> void {
    const auto key = std::pair(object.pid, place);
    if (record) {
      before[object.field0x00] = key;
    } else if (const auto was = before.find(object.field0x00); was != before.end()) {
      beyond = beyond || (was->second.first != key.first && was->second.second != key.second);
      kept.insert(object.field0x00);
      if (was->second != key) changed.insert(key.first);
    }
    for (const MapObject::Entry& entry : object.inventory) self(self, entry.object, entry.quantity, record);
  };
  for (const bool record : {true, false}) {
    for (const auto& list : (record ? base : side).objects) {
      for (const MapObject& object : list) visit(visit, object, object.position, record);
    }
  }
  for (const auto& [tag, key] : before) {
    beyond = beyond || (kept.count(tag) == 0 && changed.count(key.first) != 0);
  }
  return beyond;
}

class MergeCheckTest : public ::testing::TestWithParam<int> {};

TEST_P(MergeCheckTest, TwoSequencesMergeAsTheirUnitsSay) {
  const DemoMap& demo = test::DemoMapAt(GetParam());
  Installed game(demo.generation);
  const MapFile base = Tagged(demo.map);
  const std::string baseBytes = WriteMap(base);
  std::string problem;
  const auto baseParts = MapParts::Read(baseBytes, game.workspace, problem);
  ASSERT_NE(baseParts, nullptr) << problem;
  const test::EditCheckSettings& settings = test::editCheckSettings;
  const long first = settings.seed >= 0 ? settings.seed : 1;
  const long last = settings.seed >= 0 ? settings.seed : settings.sequences;
  for (long seed = first; seed <= last; ++seed) {
    // The two ends, each made and checked as the edit check makes them.
    std::vector<std::unique_ptr<EditRun>> runs;
    std::vector<std::unique_ptr<MapParts>> ends;
    for (const long side : {2 * seed, 2 * seed + 1}) {
      const bool adds = side % 4 == 0 || side % 4 == 3;
      for (std::uint32_t draw = static_cast<std::uint32_t>(side);; draw += 0x10000) {
        runs.push_back(std::make_unique<EditRun>(game, baseBytes, base));
        const std::vector<Edit> edits = test::RandomEdits(draw, settings.steps, [adds](test::Op op) {
          const bool adding = op == test::Op::kAddObject || op == test::Op::kAddItem;
          const bool removing =
              op == test::Op::kDelete || op == test::Op::kListDelete || op == test::Op::kRemoveItem;
          return op != test::Op::kCopyPaste && !test::ChangesWholeMap(op) && (adds ? !removing : !adding);
        });
        ASSERT_LT(runs.back()->Apply(edits), 0) << "seed " << seed << ": " << runs.back()->failure;
        if (!BeyondEveryKey(base, runs.back()->Model().Map())) break;
        runs.pop_back();
      }
      ends.push_back(MapParts::Read(runs.back()->Bytes(), game.workspace, problem));
      ASSERT_NE(ends.back(), nullptr) << problem;
    }
    MergeResult result;
    ASSERT_TRUE(MergeMaps(*baseParts, *ends[0], *ends[1], game.workspace, result, problem))
        << demo.name << ", seed " << seed << ": " << problem;
    MergeModel model(*game.workspace.prototypes, base.version);
    const MapFile expected = model.Merge(base, runs[0]->Model().Map(), runs[1]->Model().Map());
    std::multiset<std::string> listed;
    for (const MergeConflict& conflict : result.conflicts) {
      if (conflict.elevation < 0) {
        listed.insert(conflict.where);
        continue;
      }
      for (int y = conflict.y1; y <= conflict.y2; ++y) {
        for (int x = conflict.x1; x <= conflict.x2; ++x) {
          listed.insert("elevation " + std::to_string(conflict.elevation) + (conflict.roof ? " roof " : " floor ") +
                        std::to_string(x) + " " + std::to_string(y));
        }
      }
    }
    const std::string report = std::string(demo.name) + ", seed " + std::to_string(seed) + " (--edit-seed=" +
                               std::to_string(seed) + ")";
    EXPECT_EQ(listed, model.conflicts) << report;
    EXPECT_TRUE(result.bytes == WriteMap(expected)) << report << ": the merged bytes differ from the model's";
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(DemoMaps, MergeCheckTest, ::testing::Values(0, 1, 2), test::DemoMapName);

}  // namespace
}  // namespace hexlor
