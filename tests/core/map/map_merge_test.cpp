// The three-way merge: changes to different units merge, the same change is taken once, a unit
// changed two ways is a conflict that takes ours; additions stand where their side put them;
// script entries both sides added are numbered apart; inventories, counts and elevations come
// out whole. The identities merge(B, B, X) = merge(B, X, B) = merge(B, X, X) = X hold byte
// for byte on every demo map and elevation layout.
#include <gtest/gtest.h>

#include <functional>

#include "core/map/map_diff_text.h"
#include "core/map/map_merge.h"
#include "core/platform/byte_order.h"
#include "demo/installation.h"
#include "demo/maps.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

using test::MapFixture;
namespace proto = test::proto;

// A placed object; elevation defaults to 0.
MapObject At(int type, int number, std::int32_t hex, int elevation = 0) {
  return MapFixture::Object(type, number, hex, elevation);
}

// Two elevations; on elevation 0 a wall, a chest, a critter with arrows and a key, a tree;
// on elevation 1 a wall. Words the editor does not name hold distinct values.
MapFile BaseMap() {
  // Layout 0x08 gives two elevations. Later cases remove the second by switching to 0x0C and
  // cutting the cells to 10000.
  MapFile map = MapFixture::EmptyMap(0x08);
  map.globalVars = {1, 2, 3};
  map.scripts[4] = {MakeMapScript(4, 0, 7)};
  MapObject critter = At(1, 1, 4010);
  critter.inventory = {MapFixture::Item(proto::kAmmo, 6), MapFixture::Item(proto::kKey, 1)};
  critter.scriptId = 0x04000000;
  critter.scriptNumber = 7;
  // field0x00 values that differ between objects, so the merge must keep track of which unnamed
  // words belong to which object.
  critter.field0x00 = 0x1001;
  MapObject chest = At(0, proto::kContainer, 3000);
  chest.field0x00 = 0x1002;
  // Indices used by the cases: 0 is the wall at 1000, 1 the chest at 3000, 2 the critter at 4010,
  // 3 the tree at 5000.
  map.objects[0] = {At(3, 1, 1000), chest, critter, At(2, proto::kGenericScenery, 5000)};
  map.objects[1] = {At(3, 2, 700, 1)};
  return map;
}

// Gives an object a script entry of the type the editor gives it, numbered after the others.
void AssignScript(MapFile& map, MapObject& object, std::int32_t script) {
  // Critters (pid top byte 1) get type 4 entries and everything else gets type 3.
  const int type = object.pid >> 24 == 1 ? 4 : 3;
  std::uint32_t next = 0;
  // The next number is one past the highest low-16 bits in use, so entries 0x03000000 and
  // 0x03000001 give 2. An empty list gives 0.
  for (const MapScript& entry : map.scripts[type]) next = std::max(next, (entry.words[0] & 0xFFFF) + 1);
  map.scripts[type].push_back(MakeNewMapScript(type, next, script));
  // The object's script id is word 0 of the new entry, e.g. 0x03000000 for the first one.
  object.scriptId = static_cast<std::int32_t>(map.scripts[type].back().words[0]);
  object.scriptNumber = script;
}

class MapMergeTest : public ::testing::Test {
 protected:
  std::unique_ptr<MapParts> Parts(const std::string& bytes) {
    // Returns nullptr when the bytes do not read. EXPECT_NE lets Merge report that and return "".
    auto parts = game_.Parts(bytes);
    EXPECT_NE(parts, nullptr) << game_.problem;
    return parts;
  }
  // The merged bytes and the conflicts' places; "" when the merge fails.
  std::string Merge(const std::string& base, const std::string& ours, const std::string& theirs,
                    std::vector<std::string>& where) {
    const auto b = Parts(base), o = Parts(ours), t = Parts(theirs);
    MergeResult result;
    std::string problem;
    if (!b || !o || !t || !MergeMaps(*b, *o, *t, game_.workspace, result, problem)) {
      ADD_FAILURE() << problem;
      return "";
    }
    where.clear();
    for (const MergeConflict& conflict : result.conflicts) where.push_back(conflict.where);
    // The full conflicts are kept for ConflictText in the text-and-JSON test.
    conflicts_ = result.conflicts;
    return result.bytes;
  }

  MapFixture game_;
  std::vector<MergeConflict> conflicts_;
};

using Edit = std::function<void(MapFile&)>;

TEST_F(MapMergeTest, EachUnitTakesTheChangeOfTheSideThatMadeIt) {
  struct Case {
    const char* what;
    Edit ours;
    Edit theirs;
    Edit expected;  // applied to the base
    std::vector<std::string> conflicts;
  };
  // In each case, expected is applied to a fresh BaseMap, and the conflicts list gives the places
  // in the order the merge reports them.
  const Case cases[] = {
      {"different units",
       [](MapFile& m) { m.objects[0][0].position = 1005; m.globalVars[1] = 20; m.cells[55] = 0x00010009; },
       [](MapFile& m) { m.objects[0][2].flags = 4; m.globalVars[2] = 30; m.cells[56] = 0x00080001; },
       [](MapFile& m) {
         // The two variable changes merge index by index: 20 from ours and 30 from theirs.
         m.objects[0][0].position = 1005; m.globalVars = {1, 20, 30};
         m.cells[55] = 0x00010009; m.cells[56] = 0x00080001; m.objects[0][2].flags = 4;
       },
       {}},
      {"different fields of one object",
       [](MapFile& m) { m.objects[0][2].position = 4210; },
       [](MapFile& m) { m.objects[0][2].extra[9] = 77; m.objects[0][2].inventory[0].quantity = 9; },
       [](MapFile& m) {
         // Position, an unnamed word and an inventory quantity are different fields of one object,
         // so all three are taken.
         m.objects[0][2].position = 4210; m.objects[0][2].extra[9] = 77; m.objects[0][2].inventory[0].quantity = 9;
       },
       {}},
      {"the same change on both sides, once",
       [](MapFile& m) { m.objects[0][3].direction = 4; m.objects[0].push_back(At(3, 1, 9000)); },
       [](MapFile& m) { m.objects[0][3].direction = 4; m.objects[0].push_back(At(3, 1, 9000)); },
       [](MapFile& m) { m.objects[0][3].direction = 4; m.objects[0].push_back(At(3, 1, 9000)); },
       {}},
      {"one field two ways",
       [](MapFile& m) { m.objects[0][2].flags = 1; m.cells[10] = 0x00010002; },
       [](MapFile& m) { m.objects[0][2].flags = 2; m.cells[10] = 0x00010003; },
       [](MapFile& m) { m.objects[0][2].flags = 1; m.cells[10] = 0x00010002; },
       {"elevation 0 floor x 10, y 0", "elevation 0: critter 0x01000001 at 4010 (10, 20): flags"}},
      {"removed by ours, changed by theirs: removed",
       [](MapFile& m) { m.objects[0].erase(m.objects[0].begin()); },
       [](MapFile& m) { m.objects[0][0].offsetX = 3; },
       [](MapFile& m) { m.objects[0].erase(m.objects[0].begin()); },
       {"elevation 0: wall 0x03000001 at 1000 (0, 5)"}},
      {"changed by ours, removed by theirs: ours",
       [](MapFile& m) { m.objects[0][3].offsetX = 3; },
       [](MapFile& m) { m.objects[0].pop_back(); },
       [](MapFile& m) { m.objects[0][3].offsetX = 3; },
       {"elevation 0: generic scenery 0x02000006 at 5000 (0, 25)"}},
      {"additions after the same object: ours first",
       [](MapFile& m) { m.objects[0].insert(m.objects[0].begin() + 2, At(5, 1, 3500)); },
       [](MapFile& m) { m.objects[0].insert(m.objects[0].begin() + 2, At(5, 12, 3100)); m.objects[0].pop_back(); },
       [](MapFile& m) {
         // Both sides insert at index 2. Ours' addition comes first, then theirs', and theirs'
         // removal of the last object is also taken.
         m.objects[0].pop_back();
         m.objects[0].insert(m.objects[0].begin() + 2, {At(5, 1, 3500), At(5, 12, 3100)});
       },
       {}},
      {"an entry two ways, an entry each",
       [](MapFile& m) {
         m.objects[0][2].inventory[0].quantity = 8;
         m.objects[0][2].inventory.insert(m.objects[0][2].inventory.begin(), MapFixture::Item(proto::kDrug, 1));
       },
       [](MapFile& m) { m.objects[0][2].inventory[0].quantity = 9; m.objects[0][2].inventory.pop_back(); },
       [](MapFile& m) {
         // The ammunition quantity conflicts and ours' 8 wins. Ours' drug is added and theirs'
         // removal of the key is kept.
         m.objects[0][2].inventory = {MapFixture::Item(proto::kDrug, 1), MapFixture::Item(proto::kAmmo, 8)};
       },
       {"elevation 0: critter 0x01000001 at 4010 (10, 20): inventory[0] ammunition 0x00000005"}},
      {"a container ours made armor, into which theirs put a key: ours whole",
       [](MapFile& m) { m.objects[0][1].pid = proto::kArmor; m.objects[0][1].position = 3001; },
       [](MapFile& m) { m.objects[0][1].inventory = {MapFixture::Item(proto::kKey, 1)}; m.objects[0][1].direction = 1; },
       [](MapFile& m) { m.objects[0][1].pid = proto::kArmor; m.objects[0][1].position = 3001; },
       {"elevation 0: container 0x00000002 at 3000 (0, 15)"}},
      {"an elevation ours removed and theirs changed: removed",
       [](MapFile& m) { m.flags = 0x0C; m.cells.resize(10000); m.objects[1].clear(); },
       [](MapFile& m) { m.objects[1][0].flags = 1; },
       [](MapFile& m) { m.flags = 0x0C; m.cells.resize(10000); m.objects[1].clear(); },
       {"elevation 1"}},
      {"an elevation theirs removed and ours changed: ours",
       [](MapFile& m) { m.cells[10005] = 0x00010004; },
       [](MapFile& m) { m.flags = 0x0C; m.cells.resize(10000); m.objects[1].clear(); m.globalVars.push_back(4); },
       [](MapFile& m) { m.cells[10005] = 0x00010004; m.globalVars.push_back(4); },
       {"elevation 1"}},
      {"variables added two ways",
       [](MapFile& m) { m.globalVars.push_back(8); },
       [](MapFile& m) { m.globalVars.push_back(9); m.localVars.push_back(1); },
       [](MapFile& m) { m.globalVars.push_back(8); m.localVars.push_back(1); },
       {"globals[3]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapFile ours = BaseMap(), theirs = BaseMap(), expected = BaseMap();
    c.ours(ours);
    c.theirs(theirs);
    c.expected(expected);
    std::vector<std::string> where;
    // The base is written from a new BaseMap, since ours and theirs were edited in place.
    const std::string merged = Merge(WriteMap(BaseMap()), WriteMap(ours), WriteMap(theirs), where);
    EXPECT_EQ(merged, WriteMap(expected));
    EXPECT_EQ(where, c.conflicts);
  }
}

TEST_F(MapMergeTest, ScriptEntriesBothSidesAddedAreNumberedApartAndTheirRecordsFollow) {
  MapFile ours = BaseMap(), theirs = BaseMap(), expected = BaseMap();
  // Both sides take number 0 for type 3 on their own. In the merge, theirs' entries must move up
  // to 0x03000001 and 0x03000002, and their objects' script ids must follow.
  AssignScript(ours, ours.objects[0][0], 5);      // 0x03000000
  AssignScript(theirs, theirs.objects[0][3], 6);  // also 0x03000000
  AssignScript(theirs, theirs.objects[1][0], 8);  // 0x03000001
  AssignScript(expected, expected.objects[0][0], 5);
  AssignScript(expected, expected.objects[0][3], 6);
  AssignScript(expected, expected.objects[1][0], 8);
  ASSERT_EQ(expected.objects[0][3].scriptId, 0x03000001);
  ASSERT_EQ(expected.objects[1][0].scriptId, 0x03000002);
  std::vector<std::string> where;
  EXPECT_EQ(Merge(WriteMap(BaseMap()), WriteMap(ours), WriteMap(theirs), where), WriteMap(expected));
  EXPECT_TRUE(where.empty());
  // Only theirs added: the ids stay.
  EXPECT_EQ(Merge(WriteMap(BaseMap()), WriteMap(BaseMap()), WriteMap(theirs), where), WriteMap(theirs));

  // One entry changed two ways, one removed by ours and changed by theirs.
  MapFile base = BaseMap();
  base.scripts[3] = {MakeMapScript(3, 0, 1), MakeMapScript(3, 1, 2)};
  ours = base;
  theirs = base;
  // Entry 0's word 3 is changed two ways and ours wins. Entry 1 is removed by ours and changed by
  // theirs, so it stays removed. The result is exactly ours.
  ours.scripts[3][0].words[3] = 11;
  theirs.scripts[3][0].words[3] = 12;
  ours.scripts[3].pop_back();
  theirs.scripts[3][1].words[5] = 1;
  expected = ours;
  EXPECT_EQ(Merge(WriteMap(base), WriteMap(ours), WriteMap(theirs), where), WriteMap(expected));
  EXPECT_EQ(where, (std::vector<std::string>{"scripts[3] 0x03000000", "scripts[3] 0x03000001"}));
}

TEST_F(MapMergeTest, ConflictsAreListedAsTextAndJson) {
  MapFile ours = BaseMap(), theirs = BaseMap();
  ours.objects[0][2].flags = 1;
  theirs.objects[0][2].flags = 2;
  ours.globalVars[0] = 10;
  theirs.globalVars[0] = 11;
  // A script entry is one unit: a trigger moved on one side and given another script on the
  // other shows the words each side changed; one removed on a side shows as removed.
  MapFile base = BaseMap();
  // Two triggers, the first of which is moved by ours and given script 8 by theirs.
  base.scripts[1] = {MakeSpatialScript(0, 4010, 0, 2, 5), MakeSpatialScript(1, 300, 1, 1, 6)};
  base.scripts[1][0].words[4] = base.scripts[1][1].words[4] = 0x11;  // the flags
  ours.scripts[1] = base.scripts[1];
  theirs.scripts[1] = base.scripts[1];
  // MakePlace packs hex 4210 with elevation 1 into word 2.
  ours.scripts[1][0].words[2] = script_entry::MakePlace(4210, 1);
  theirs.scripts[1][0].words[5] = 8;
  // Ours removes the second trigger while theirs changes its radius (word 3), so the text says
  // "ours removed".
  ours.scripts[1].pop_back();
  theirs.scripts[1][1].words[3] = 4;
  std::vector<std::string> where;
  Merge(WriteMap(base), WriteMap(ours), WriteMap(theirs), where);
  // Conflicts are listed as globals first, then scripts, then objects. Flags are printed as
  // 8-digit hex.
  EXPECT_EQ(ConflictText(conflicts_),
            "globals[0]: base 1, ours 10, theirs 11\n"
            "scripts[1] 0x01000000: base hex 4010 and elevation 0 and script 5, ours hex 4210 and elevation 1 and "
            "script 5, theirs hex 4010 and elevation 0 and script 8\n"
            "scripts[1] 0x01000001: base radius 1, ours removed, theirs radius 4\n"
            "elevation 0: critter 0x01000001 at 4010 (10, 20): flags: base 0x00000000, ours 0x00000001, "
            "theirs 0x00000002\n");
}

// A map with bytes the editor would not write: old bytes in a script slot, a trailer's check
// word, a total that is not the sum, bytes after the name's end.
std::string OddMap() {
  MapFile map = BaseMap();
  map.scripts[1] = {MakeMapScript(1, 0, 2)};
  std::string bytes = WriteMap(map);
  // Offset of type 1's first slot: the header, 12 bytes for three globals, 80000 for two
  // elevations' cells, then the type-0 and type-1 count words.
  const std::size_t type1 = CMap::kHeaderSize + 12 + 80000 + 4 + 4;
  // Type-1 entries are 72 bytes, so this is the first byte of the second slot, which becomes a
  // leftover marked as type 3.
  bytes[type1 + 72] = 0x03;
  // 72 + 15 * 64 passes the entry and the fifteen 64-byte slots after it, reaching the trailer.
  // The + 4 skips its used word to reach the check word.
  WriteBE32(bytes.data() + type1 + 72 + 15 * 64 + 4, 0xABCD);
  // Byte 14 of the 16-byte name field sits after the name's end.
  bytes[header::kName + 14] = 'x';
  return bytes;
}

TEST_F(MapMergeTest, TheIdentitiesHoldOnEveryElevationLayout) {
  std::vector<std::string> maps = {OddMap()};
  for (std::uint32_t flags : {0x00u, 0x02u, 0x04u, 0x06u, 0x08u, 0x0Au, 0x0Cu}) {
    // Layout 0x02 is written as version 19 and the other layouts as version 20.
    MapFile map = MapFixture::EmptyMap(flags, flags == 0x02 ? 19 : 20);
    for (int e : ElevationSet::FromFlags(flags).List()) {
      // On every elevation, a wall and a weapon whose hexes depend on the elevation, and a critter
      // at 2000 holding a container with 3 keys.
      map.objects[e] = {At(3, 1, 1000 + e, e), At(1, 2, 2000, e), At(0, proto::kWeapon, 3000 + e, e)};
      map.objects[e][1].inventory = {MapFixture::Item(proto::kContainer, 1)};
      map.objects[e][1].inventory[0].object.inventory = {MapFixture::Item(proto::kKey, 3)};
    }
    // Every 97th cell holds its own index.
    for (std::size_t c = 0; c < map.cells.size(); c += 97) map.cells[c] = static_cast<std::uint32_t>(c);
    // The second entry's number is the flags value, so layout 0x04 gives two entries that both
    // have id 0x03000004.
    map.scripts[3] = {MakeMapScript(3, 4, 1), MakeMapScript(3, static_cast<std::uint32_t>(flags), 2)};
    maps.push_back(WriteMap(map));
  }
  // 8 maps (OddMap and seven layouts) give 64 base/change pairs, each checked for all three
  // identities with no conflicts.
  for (const std::string& b : maps) {
    for (const std::string& x : maps) {
      std::vector<std::string> where;
      EXPECT_EQ(Merge(b, b, x, where), x);
      EXPECT_EQ(Merge(b, x, b, where), x);
      EXPECT_EQ(Merge(b, x, x, where), x);
      EXPECT_TRUE(where.empty());
    }
  }
}

TEST(DemoMapMergeTest, TheIdentitiesHoldOnEveryDemoMap) {
  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(demo::WriteDemoData(dir.File("demo"), error)) << error;
  // Map names are grouped by game, because only maps of the same game share one workspace.
  const std::pair<const char*, std::vector<const char*>> games[] = {
      {"ashvale2", {"millbrk.map", "ashgrove.map"}}, {"ashvale1", {"hollow.map"}}};
  for (const auto& [game, names] : games) {
    test::WorkspaceFixture installed;
    installed.utilities.gamePath = dir.File("demo/" + std::string(game));
    installed.utilities.dataPath = installed.utilities.gamePath + "/data";
    ASSERT_TRUE(installed.workspace.InitWorkspace());
    std::vector<std::unique_ptr<MapParts>> maps;
    std::vector<std::string> bytes;
    for (const char* name : names) {
      bytes.push_back(test::ReadFileBytes(installed.utilities.dataPath + "/maps/" + name));
      std::string problem;
      maps.push_back(MapParts::Read(bytes.back(), installed.workspace, problem));
      ASSERT_NE(maps.back(), nullptr) << problem;
    }
    // Each ordered pair (b, x) of maps from the same game; the first demo game has only one map.
    for (std::size_t b = 0; b < maps.size(); ++b) {
      for (std::size_t x = 0; x < maps.size(); ++x) {
        SCOPED_TRACE(std::string(names[b]) + " and " + names[x]);
        // The three orderings are merge(B, B, X), merge(B, X, B) and merge(B, X, X), and each must
        // return X's bytes.
        for (const auto& [ours, theirs] : {std::pair{b, x}, std::pair{x, b}, std::pair{x, x}}) {
          MergeResult result;
          std::string problem;
          ASSERT_TRUE(MergeMaps(*maps[b], *maps[ours], *maps[theirs], installed.workspace, result, problem)) << problem;
          EXPECT_EQ(result.bytes, bytes[x]);
          EXPECT_TRUE(result.conflicts.empty());
        }
      }
    }
  }
}

}  // namespace
}  // namespace hexlor
