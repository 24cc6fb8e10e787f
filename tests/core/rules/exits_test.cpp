// Where exits lead, the game's map list, following an exit, and spatial scripts.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/rules/exit_follow.h"
#include "core/rules/map_rules.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

using test::MapFixture;
namespace proto = test::proto;

constexpr int kScenery = 2;
constexpr int kMisc = 5;
constexpr int kStairs = 2;     // scenery prototype of subtype 1
constexpr int kLadderUp = 5;   // scenery prototype of subtype 4
constexpr int kExitGrid = 16;  // misc prototype numbers 16.. are exit grids

int Hex(int x, int y) { return y * 200 + x; }

// A place word with other bits of the game's set, which must not matter.
std::uint32_t PlaceWord(int hex, int elevation) {
  // Elevation goes in bits 29 and up and the hex in the low bits, with 0x00AB0000 as noise in
  // between. For example, PlaceWord(Hex(124, 100), 1) is 1 << 29 | 0x00AB0000 | 20124.
  return static_cast<std::uint32_t>(elevation) << 29 | 0x00AB0000u | static_cast<std::uint32_t>(hex);
}

// The words become the object's extra data, which the exit rules read to find the destination.
MapObject Exit(int type, int number, int hex, std::vector<std::uint32_t> words) {
  MapObject object = MapFixture::Object(type, number, hex);
  object.extra = std::move(words);
  return object;
}

TEST(ExitsTest, ExitGridsStairsAndLaddersSayWhereTheyLead) {
  MapFixture fixture;
  MapFile map = MapFixture::EmptyMap();
  // Word order differs by kind: exit grids give map, place, elevation; stairs give place, then
  // map; ladders give map, then place. 0xFFFFFFFF as a map reads back as -1.
  map.objects[0] = {
      Exit(kMisc, kExitGrid, Hex(10, 20), {7, PlaceWord(Hex(124, 100), 0), 1, 3}),
      Exit(kScenery, kStairs, Hex(30, 40), {PlaceWord(Hex(86, 116), 1), 0xFFFFFFFF}),
      Exit(kScenery, kLadderUp, Hex(50, 60), {12, PlaceWord(Hex(5, 6), 2)}),
      Exit(kScenery, proto::kLadderDown, Hex(70, 80), {0xFFFFFFFF, PlaceWord(Hex(8, 9), 0)}),
      MapFixture::Object(kScenery, proto::kGenericScenery, Hex(90, 90)),
  };
  auto document = fixture.Open(map);
  ASSERT_NE(document, nullptr) << fixture.problem;
  MapRules rules(fixture.workspace, *document);
  // Only the four exits are listed, in map order; the generic scenery gives no entry.
  const std::vector<ExitDestination>& exits = rules.Exits(0);
  ASSERT_EQ(exits.size(), 4u);
  const struct {
    ExitKind kind;
    int hex;
    std::int32_t map;
    int destination;
    int elevation;
  } expected[] = {
      {ExitKind::kExitGrid, Hex(10, 20), 7, Hex(124, 100), 1},
      {ExitKind::kStairs, Hex(30, 40), -1, Hex(86, 116), 1},
      {ExitKind::kLadderUp, Hex(50, 60), 12, Hex(5, 6), 2},
      {ExitKind::kLadderDown, Hex(70, 80), -1, Hex(8, 9), 0},
  };
  for (std::size_t i = 0; i < exits.size(); ++i) {
    SCOPED_TRACE(ExitKindName(expected[i].kind));
    EXPECT_EQ(exits[i].kind, expected[i].kind);
    EXPECT_EQ(exits[i].hex, expected[i].hex);
    EXPECT_TRUE(exits[i].known);
    EXPECT_EQ(exits[i].map, expected[i].map);
    EXPECT_EQ(exits[i].destination.hex, expected[i].destination);
    EXPECT_EQ(exits[i].destination.elevation, expected[i].elevation);
  }
  // Map -1 counts as this map, and so does a map number equal to the number passed in.
  EXPECT_TRUE(exits[1].InThisMap(0)) << "stairs to map -1";
  EXPECT_FALSE(exits[0].InThisMap(0));
  EXPECT_TRUE(exits[0].InThisMap(7)) << "an exit grid naming the map's own number";
}

TEST(ExitsTest, AnAshvale1LadderKeepsItsOneWordRaw) {
  MapFixture fixture;
  MapFile map = MapFixture::EmptyMap(0x0C, 19);
  // With only one extra word, the ladder's destination is not decoded: known is false and the word
  // is kept unchanged in raw.
  map.objects[0] = {Exit(kScenery, kLadderUp, Hex(50, 60), {0x40001234})};
  auto document = fixture.Open(map);
  ASSERT_NE(document, nullptr) << fixture.problem;
  MapRules rules(fixture.workspace, *document);
  ASSERT_EQ(rules.Exits(0).size(), 1u);
  EXPECT_FALSE(rules.Exits(0)[0].known);
  EXPECT_EQ(rules.Exits(0)[0].raw, 0x40001234u);
}

// The input checks that section names and keys match in any letter case, with spaces trimmed, and
// that ';' lines are skipped. It also has headers that must be rejected: "Maps", a number with
// letters after it, and a number of seven digits.
TEST(MapListTest, SectionsNameTheirMaps) {
  const MapList list = MapList::Parse({
      "; the game's maps",
      "[Map 000]",
      "lookup_name=Millbrook",
      "map_name=millbrk   ",
      "",
      "[MAP 001]",
      "  Map_Name = ashgrove",
      "; map_name=commented",
      "[Map 002]",
      "map_name=../../outside",
      "[Map 3]",
      "map_name=maps\\deep",
      "[Maps 4]",
      "map_name=not a section",
      "[Map 5x]",
      "map_name=nor this",
      "garbage without a section",
      "[Map 9999999]",
      "map_name=too long a number",
  });
  ASSERT_NE(list.Find(0), nullptr);
  EXPECT_EQ(list.Find(0)->mapName, "millbrk");
  EXPECT_EQ(list.Find(0)->lookupName, "Millbrook");
  // The file name is map_name with ".map" added.
  EXPECT_EQ(list.FileName(0), "millbrk.map");
  ASSERT_NE(list.Find(1), nullptr);
  EXPECT_EQ(list.Find(1)->mapName, "ashgrove");
  ASSERT_NE(list.Find(2), nullptr);
  // The "maps\deep" entry is not followed either: FileName gives an empty string for it too.
  EXPECT_EQ(list.FileName(2), "") << "a name that leads out of the maps folder is not followed";
  EXPECT_EQ(list.FileName(3), "");
  EXPECT_EQ(list.Find(4), nullptr);
  EXPECT_EQ(list.Find(5), nullptr);
  EXPECT_EQ(list.Find(9999999), nullptr);
  EXPECT_TRUE(MapList::Parse({}).Empty());
}

// Following an exit: the map of another number opens from the maps folder (found in any letter
// case), one of this map's own stays, and what cannot be followed says why.
TEST(ExitFollowTest, ExitsLeadIntoTheMapsFolderOrStayInThisMap) {
  MapFixture fixture;
  // The list is written where the fixture's workspace reads the game's map list.
  fixture.PutList("data\\maps.txt", {"[Map 000]", "map_name=town", "[Map 001]", "map_name=Grove",
                                     "[Map 002]", "map_name=nowhere", "[Map 003]", "map_name=../x"});
  MapFile map = MapFixture::EmptyMap(0x0C, 20);
  map.objects[0] = {
      Exit(kMisc, kExitGrid, Hex(10, 20), {1, PlaceWord(Hex(124, 100), 0), 0, 3}),
      Exit(kScenery, kStairs, Hex(30, 40), {PlaceWord(Hex(86, 116), 0), 0xFFFFFFFF}),
      Exit(kMisc, kExitGrid, Hex(11, 20), {2, PlaceWord(Hex(1, 2), 0), 0, 0}),
      Exit(kMisc, kExitGrid, Hex(12, 20), {3, PlaceWord(Hex(1, 2), 0), 0, 0}),
      Exit(kMisc, kExitGrid, Hex(13, 20), {44, PlaceWord(Hex(1, 2), 0), 0, 0}),
  };
  auto document = fixture.Open(map);
  ASSERT_NE(document, nullptr) << fixture.problem;
  // The file is named in capitals while the list says "Grove", so it is found only because the
  // lookup ignores letter case.
  const std::string grove = fixture.dir.Write("maps/GROVE.MAP", "not read here");
  MapRules rules(fixture.workspace, *document);
  const std::vector<ExitDestination>& exits = rules.Exits(0);
  ASSERT_EQ(exits.size(), 5u);

  // FollowExit takes the exit, the rules and the open document's path.
  const FollowTarget toGrove = FollowExit(exits[0], rules, document->Path());
  EXPECT_EQ(toGrove.problem, "");
  EXPECT_FALSE(toGrove.thisMap);
  // The same file: on Windows the lookup may give the name as asked, in another letter case.
  std::error_code error;
  EXPECT_TRUE(std::filesystem::equivalent(toGrove.path, grove, error)) << toGrove.path;
  EXPECT_EQ(toGrove.hex, Hex(124, 100));

  const FollowTarget stairs = FollowExit(exits[1], rules, document->Path());
  // Map -1 stays in this map, at the hex from the stairs' place word.
  EXPECT_TRUE(stairs.thisMap);
  EXPECT_EQ(stairs.problem, "");
  EXPECT_EQ(stairs.hex, Hex(86, 116));

  // Map 2 is listed, but nowhere.map does not exist, so the problem names the file it looked for.
  EXPECT_NE(FollowExit(exits[2], rules, document->Path()).problem.find("nowhere.map"), std::string::npos);
  // Map 3's name "../x" leads out of the maps folder, so the exit cannot be followed.
  EXPECT_NE(FollowExit(exits[3], rules, document->Path()).problem, "");
  // Map 44 is not in the list, so the problem names the number.
  EXPECT_NE(FollowExit(exits[4], rules, document->Path()).problem.find("44"), std::string::npos);
}

TEST(SpatialScriptsTest, EntriesOfType1KeepPlaceRadiusAndScriptInTheirOwnWords) {
  MapFixture fixture;
  MapFile map = MapFixture::EmptyMap(0x08);
  MapScript spatial = MakeMapScript(1, 4, 0);
  // Every other word is filled with 0x100 + its index, so a field read from the wrong word shows
  // up as a wrong value.
  for (std::size_t w = 1; w < spatial.words.size(); ++w) spatial.words[w] = 0x100 + static_cast<std::uint32_t>(w);
  spatial.words[2] = PlaceWord(Hex(82, 116), 1);
  spatial.words[3] = 3;   // radius
  spatial.words[5] = 9;   // script number
  // Elevation 1 is needed for the place word, so EmptyMap(0x08) gives the map elevations 0 and 1.
  map.scripts[1] = {spatial};
  auto document = fixture.Open(map);
  ASSERT_NE(document, nullptr) << fixture.problem;
  MapRules rules(fixture.workspace, *document);
  ASSERT_EQ(rules.Spatial().size(), 1u);
  const SpatialScript& script = rules.Spatial()[0];
  // The id puts the type 1 in the top byte and 4 in the low bits, as built by MakeMapScript(1, 4,
  // 0).
  EXPECT_EQ(script.scriptId, 0x01000004u);
  EXPECT_EQ(script.hex, Hex(82, 116));
  EXPECT_EQ(script.elevation, 1);
  EXPECT_EQ(script.radius, 3);
  EXPECT_EQ(script.script, 9);
}

}  // namespace
}  // namespace hexlor
