// The map-aware diff: how objects are matched between two versions (moved, edited, moved and
// edited, swapped, duplicated, replaced), and the diff's lines and JSON for every kind of
// change, bytes the editor does not interpret included.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>

#include "core/map/map_diff_text.h"
#include "core/map/object_matching.h"
#include "core/map/script_entry.h"
#include "core/platform/byte_order.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

using nlohmann::json;
using test::MapFixture;
namespace proto = test::proto;

MapObject At(int type, int number, std::int32_t hex) { return MapFixture::Object(type, number, hex); }

// A word as the diff prints a number: signed decimal.
std::string Signed(std::uint32_t word) { return std::to_string(static_cast<std::int32_t>(word)); }

// Elevation 0 of a one-elevation map: a wall, a chest, a critter carrying arrows, a tree and
// a second wall; words the editor does not name hold distinct values.
MapFile BaseMap() {
  MapFile map = MapFixture::EmptyMap(0x0C);
  MapObject critter = At(1, 1, 4010);
  critter.inventory = {MapFixture::Item(proto::kAmmo, 6), MapFixture::Item(proto::kKey, 1)};
  critter.field0x00 = 0x11;
  MapObject chest = At(0, proto::kContainer, 3000);
  chest.field0x00 = 0x22;
  map.objects[0] = {At(3, 1, 1000), chest, critter, At(2, proto::kGenericScenery, 5000), At(3, 2, 6000)};
  return map;
}

class MapDiffTest : public ::testing::Test {
 protected:
  std::unique_ptr<MapParts> Parts(const std::string& bytes) {
    auto parts = game_.Parts(bytes);
    EXPECT_NE(parts, nullptr) << game_.problem;
    return parts;
  }
  MapDiff Diff(const MapFile& old, const MapFile& now) { return Diff(WriteMap(old), WriteMap(now)); }
  MapDiff Diff(const std::string& old, const std::string& now) {
    const auto a = Parts(old);
    const auto b = Parts(now);
    if (!a || !b) return {};
    return DiffMaps(*a, *b);
  }
  std::vector<std::string> TextOf(const MapFile& old, const MapFile& now) {
    std::vector<std::string> lines;
    for (const DiffLine& line : DiffLines(Diff(old, now))) lines.push_back(line.text);
    return lines;
  }

  MapFixture game_;
};

using Lines = std::vector<std::string>;

TEST_F(MapDiffTest, ObjectsWithoutIdsAreMatchedSoThatAChangeIsOneChange) {
  struct Case {
    const char* what;
    std::function<void(std::vector<MapObject>&)> edit;
    Lines lines;
  };
  const Case cases[] = {
      {"moved", [](auto& o) { o[3].position = 5205; },
       {"elevation 0: generic scenery 0x02000006 at 5000 (0, 25): moved to 5205 (5, 26)"}},
      {"edited", [](auto& o) { o[2].flags = 8; o[2].extra[6] = 30; },
       {"elevation 0: critter 0x01000001 at 4010 (10, 20): flags 0x00000000 -> 0x00000008; 0x70 230 -> 30"}},
      {"moved and edited", [](auto& o) { o[1].position = 3400; o[1].direction = 2; },
       {"elevation 0: container 0x00000002 at 3000 (0, 15): moved to 3400 (0, 17); direction 0 -> 2"}},
      {"two walls that trade hexes", [](auto& o) { std::swap(o[0].position, o[4].position); },
       {"elevation 0: wall 0x03000001 at 1000 (0, 5): moved to 6000 (0, 30)",
        "elevation 0: wall 0x03000002 at 6000 (0, 30): moved to 1000 (0, 5)"}},
      {"duplicated next to itself", [](auto& o) { o.insert(o.begin() + 4, At(2, proto::kGenericScenery, 5001)); },
       {"elevation 0: generic scenery 0x02000006 at 5001 (1, 25): added"}},
      {"another prototype in place", [](auto& o) { o[0].pid = 0x03000002; },
       {"elevation 0: wall 0x03000001 at 1000 (0, 5): pid 0x03000001 -> 0x03000002"}},
      {"removed, and another object added elsewhere",
       [](auto& o) { o.erase(o.begin() + 3); o.insert(o.begin(), At(5, 1, 300)); },
       {"elevation 0: generic misc 0x05000001 at 300 (100, 1): added",
        "elevation 0: generic scenery 0x02000006 at 5000 (0, 25): removed"}},
      {"another prototype on another hex, alone between pairs",
       [](auto& o) {
         o[3].position = 5100;
         o[3].pid = 0x02000001;
         o[3].fid = 0x02000000;
         o[3].extra = {224};
       },
       {"elevation 0: generic scenery 0x02000006 at 5000 (0, 25): moved to 5100 (100, 25); "
        "fid 0x02000005 -> 0x02000000; pid 0x02000006 -> 0x02000001; 0x58 none -> 224"}},
      {"another type on another hex: nothing pairs it",
       [](auto& o) { o[3] = At(5, 1, 5100); },
       {"elevation 0: generic scenery 0x02000006 at 5000 (0, 25): removed",
        "elevation 0: generic misc 0x05000001 at 5100 (100, 25): added"}},
      {"inventory", [](auto& o) {
         o[2].inventory.erase(o[2].inventory.begin() + 1);
         o[2].inventory[0].quantity = 9;
         o[2].inventory.insert(o[2].inventory.begin(), MapFixture::Item(proto::kDrug, 2));
       },
       {"elevation 0: critter 0x01000001 at 4010 (10, 20): inventory",
        "  inventory[0] drug 0x00000003: added, quantity 2",
        "  inventory[0] ammunition 0x00000005: quantity 6 -> 9",
        "  inventory[1] key 0x00000007: removed, quantity 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapFile now = BaseMap();
    c.edit(now.objects[0]);
    EXPECT_EQ(TextOf(BaseMap(), now), c.lines);
  }
}

TEST_F(MapDiffTest, EveryPartOfTheMapHasItsLineAndItsJson) {
  MapFile old = MapFixture::EmptyMap(0x08);
  old.globalVars = {1, 2};
  old.localVars = {5};
  old.scripts[4] = {MakeMapScript(4, 0, 3), MakeMapScript(4, 1, 4)};
  old.objects[0] = {At(3, 1, 1000)};
  old.objects[1] = {MapFixture::Object(3, 1, 1000, 1)};
  MapFile now = old;
  now.name = "other.map";
  now.globalVars = {1, 7, 9};
  now.localVars = {};
  now.flags = 0x00;  // elevation 2 added
  now.cells.resize(30000, 0x00010001);
  for (int y = 20; y <= 21; ++y) {
    for (int x = 10; x <= 12; ++x) now.cells[static_cast<std::size_t>(y * 100 + x)] = 0x00010005;
  }
  now.cells[10000 + 23 * 100 + 12] = 0x00070001;  // a roof cell of elevation 1
  now.scripts[4][1].words[3] = 6;
  const std::uint32_t flagsWord = old.scripts[4][1].words[4];  // a word the editor does not name
  now.scripts[4][1].words[4] = 0x55;
  now.scripts[4][0] = MakeMapScript(4, 7, 9);  // another entry where the first stood
  now.scripts[3] = {MakeMapScript(3, 0, 12)};
  now.objects[0][0].flags = 0x20;
  std::string after = WriteMap(now);
  const std::size_t total = after.size() - (88 + 4) - 88 - 4 - 4 - 4;  // the total count's offset
  WriteBE32(after.data() + total, 9);

  const MapDiff diff = Diff(WriteMap(old), after);
  Lines lines;
  for (const DiffLine& line : DiffLines(diff)) lines.push_back(line.text);
  EXPECT_EQ(lines, (Lines{
                       "header: name \"test.map\" -> \"other.map\"",
                       "globals[1]: 2 -> 7",
                       "globals[2]: added 9",
                       "locals[0]: removed 5",
                       "elevation 2: added",
                       "elevation 0 floor x 10..12, y 20..21: 1 -> 5",
                       "elevation 1 roof x 12, y 23: 1 -> 7",
                       "scripts[3] 0x03000000: added (script 12)",
                       "scripts[4] 0x04000000: removed (script 3)",
                       "scripts[4] 0x04000001: script 4 -> 6, 0x10 " + Signed(flagsWord) + " -> 85",
                       "scripts[4] 0x04000007: added (script 9)",
                       "objectTotal: none -> 9",
                       "elevation 0: wall 0x03000001 at 1000 (0, 5): flags 0x00000000 -> 0x00000020",
                   }));
  const json document = json::parse(DiffJson(diff));
  EXPECT_EQ(document["header"][0], json::parse(R"({"field": "name", "old": "\"test.map\"", "new": "\"other.map\""})"));
  EXPECT_EQ(document["variables"][1], json::parse(R"({"scope": "globals", "index": 2, "old": null, "new": 9})"));
  EXPECT_EQ(document["elevations"][0], json::parse(R"({"elevation": 2, "change": "added"})"));
  EXPECT_EQ(document["tiles"][0],
            json::parse(R"({"elevation": 0, "layer": "floor", "x": [10, 12], "y": [20, 21], "old": 1, "new": 5})"));
  EXPECT_EQ(document["scripts"][2]["fields"][1],
            json::parse(R"({"field": "0x10", "old": )" + Signed(flagsWord) + R"(, "new": 85})"));
  EXPECT_EQ(document["scripts"][3]["change"], "added");
  EXPECT_EQ(document["raw"][0], json::parse(R"({"where": "objectTotal", "old": null, "new": 9})"));
  const json& wall = document["objects"][0];
  EXPECT_EQ(wall["old"], json::parse(R"({"index": 0, "hex": 1000})"));
  EXPECT_EQ(wall["fields"][0], json::parse(R"({"field": "flags", "old": "0x00000000", "new": "0x00000020"})"));
  // The roof line points at the floor cells it stands over.
  const DiffLine roof = DiffLines(diff)[6];
  EXPECT_EQ(roof.place.elevation, 1);
  EXPECT_EQ(roof.place.x1, 10);
  EXPECT_EQ(roof.place.y1, 20);
}

TEST_F(MapDiffTest, LeftoversInScriptBlocksAreRawDifferences) {
  MapFile map = MapFixture::EmptyMap(0x0C);
  map.scripts[2] = {MakeMapScript(2, 0, 1)};
  const std::string before = WriteMap(map);
  std::string after = before;
  // The second slot of type 2's block (68 bytes in) holds old bytes, its trailer a check word.
  const std::size_t type2 = CMap::kHeaderSize + 40000 + 4 + 4;
  after[type2 + 4 + 68] = 0x07;
  WriteBE32(after.data() + type2 + 4 + 68 + 15 * 64 + 4, 0x12345678);
  const MapDiff diff = Diff(before, after);
  ASSERT_EQ(diff.raw.size(), 2u);
  EXPECT_EQ(diff.raw[0].where, "scripts[2].slots[0][1]");
  EXPECT_EQ(diff.raw[0].before.type, DiffValue::Type::kNone);
  EXPECT_EQ(diff.raw[0].after.text.substr(0, 6), "07cccc");
  EXPECT_EQ(diff.raw[1].where, "scripts[2].trailers[0]");
  EXPECT_EQ(diff.raw[1].after.text, "used 1, check 0x12345678");
  EXPECT_TRUE(Diff(before, before).Empty());
}

TEST_F(MapDiffTest, SpatialAndTimerEntriesNameTheWordsWhereTheirTypeKeepsThem) {
  MapFile old = MapFixture::EmptyMap(0x08);
  old.scripts[1] = {MakeSpatialScript(0, 4010, 0, 2, 5)};
  old.scripts[2] = {MakeTimerScript(0, 600, 7)};
  for (auto* entry : {&old.scripts[1][0], &old.scripts[2][0]}) {
    for (std::size_t n = 1; n < entry->words.size(); ++n) entry->words[n] += 0x100 * static_cast<std::uint32_t>(n);
  }
  MapFile now = old;
  now.scripts[1][0].words[2] = script_entry::MakePlace(4210, 1, 0x00010000) + 0x200;
  now.scripts[1][0].words[3] += 1;  // radius
  now.scripts[1][0].words[4] += 0x20;  // a word the editor does not name
  now.scripts[1][0].words[5] += 1;  // script
  now.scripts[2][0].words[2] = 900;  // time
  now.scripts[2][0].words[4] += 1;  // script
  EXPECT_EQ(TextOf(old, now),
            (Lines{"scripts[1] 0x01000000: hex 4522 -> 4722, elevation 0 -> 1, placeBits 0x00000000 -> 0x00010000, "
                   "radius 770 -> 771, 0x10 " + Signed(old.scripts[1][0].words[4]) + " -> " +
                       Signed(now.scripts[1][0].words[4]) + ", script 1285 -> 1286",
                   "scripts[2] 0x02000000: time 1112 -> 900, script 1031 -> 1032"}));
}

TEST_F(MapDiffTest, AMatchingPairsAnItemOnlyWithOneOfTheSameKeyInOrder) {
  // Old a b c d, new b' x c d': c is alike; b and d kept their keys; a is gone and x new.
  auto item = [](std::uint64_t hash, std::uint64_t key) { return MatchItem{hash, {key, MatchItem::kNoKey, MatchItem::kNoKey}}; };
  const std::vector<MatchItem> old = {item(1, 10), item(2, 20), item(3, 30), item(4, 40)};
  const std::vector<MatchItem> now = {item(22, 20), item(9, 90), item(3, 30), item(44, 40)};
  const auto newOf = MatchItems(old, now, [](std::size_t, std::size_t) { return true; });
  EXPECT_EQ(newOf, (std::vector<std::int32_t>{-1, 0, 2, 3}));
}

}  // namespace
}  // namespace hexlor
