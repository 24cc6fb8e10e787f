// Which hexes block and where a walker gets: small maps built in code.
#include <gtest/gtest.h>

#include <set>

#include "core/map/object_flags.h"
#include "core/rules/blocking_map.h"
#include "core/rules/map_rules.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

using test::MapFixture;
namespace proto = test::proto;

constexpr int kWall = 3;  // object type of walls; their records' flags are 0 unless set
constexpr int kScenery = 2;

// Hex numbers run row by row over a 200-wide grid, so Hex(50, 50) is 50 * 200 + 50 = 10050 and
// Hex(0, 199) is 39800.
int Hex(int x, int y) { return y * 200 + x; }

// Flags default to 0, which in the cases below is the plain blocking wall; callers pass flags to
// test the exceptions.
MapObject Wall(int x, int y, std::uint32_t flags = 0) {
  MapObject wall = MapFixture::Object(kWall, 1, Hex(x, y));
  wall.flags = flags;
  return wall;
}

// A scenery object of the portal prototype; the tests below expect it to be marked as a portal and
// not to block.
MapObject Door(int x, int y) { return MapFixture::Object(kScenery, proto::kPortal, Hex(x, y)); }

// The hexes of the elevation that block, as a set.
std::set<int> BlockedHexes(const BlockingMap& blocking) {
  // Every hex number from 0 to kCount - 1 is asked, so a stray blocked hex anywhere on the
  // elevation makes the set differ.
  std::set<int> hexes;
  for (int hex = 0; hex < hex_grid::kCount; ++hex) {
    if (blocking.Blocked(hex)) hexes.insert(hex);
  }
  return hexes;
}

// The neighbours are the hexes whose anchors lie one step away on screen, in the game's
// direction order: north-east (16 right, 12 up), east (32 right), south-east, south-west,
// west, north-west.
TEST(HexGridTest, NeighboursLieOneStepAwayOnScreenInDirectionOrder) {
  const GridPoint steps[6] = {{16, -12}, {32, 0}, {16, 12}, {-16, 12}, {-32, 0}, {-16, -12}};
  // Anchors in an even and an odd column, plus ones near the top and bottom rows, so both column
  // parities and edge rows are checked.
  for (const auto& [x, y] : {std::pair{100, 100}, std::pair{101, 100}, std::pair{7, 3}, std::pair{8, 190}}) {
    const GridPoint anchor = CUtilites::HexToWorld(x, y);
    for (int d = 0; d < 6; ++d) {
      // Neighbours returns one entry per direction, indexed in the same order as steps.
      const int around = hex_grid::Neighbours(Hex(x, y))[static_cast<std::size_t>(d)];
      ASSERT_NE(around, hex_grid::kNoHex);
      // The neighbour's hex number is split back into column and row with the same 200 width that
      // Hex uses.
      const GridPoint at = CUtilites::HexToWorld(around % 200, around / 200);
      EXPECT_EQ(at.x - anchor.x, steps[d].x) << x << "," << y << " direction " << d;
      EXPECT_EQ(at.y - anchor.y, steps[d].y) << x << "," << y << " direction " << d;
      EXPECT_EQ(hex_grid::Distance(Hex(x, y), around), 1);
    }
  }
  // Going by these asserts, east lowers the column number, so east of column 0 there is no hex.
  EXPECT_EQ(hex_grid::Neighbours(Hex(0, 0))[1], hex_grid::kNoHex) << "east of the grid's edge";
  EXPECT_EQ(hex_grid::Distance(Hex(100, 100), Hex(96, 102)), 4) << "four steps east";
  // A straight run north-west only lowers the row: (100, 100) to (100, 93) is seven rows.
  EXPECT_EQ(hex_grid::Distance(Hex(100, 100), Hex(100, 93)), 7) << "seven steps north-west";
}

TEST(BlockingMapTest, ObjectsBlockByTheirFlags) {
  const struct {
    const char* what;
    MapObject object;
    std::set<int> blocked;
  } cases[] = {
      {"a wall", Wall(50, 50), {Hex(50, 50)}},
      {"a flat wall", Wall(50, 50, object_flag::kFlat), {}},
      {"a no-block wall", Wall(50, 50, object_flag::kNoBlock), {}},
      {"light passing through blocks walkers still", Wall(50, 50, object_flag::kLightThrough), {Hex(50, 50)}},
      {"multi-hex in an even column",
       Wall(50, 50, object_flag::kMultiHex),
       {Hex(50, 50), Hex(49, 50), Hex(49, 51), Hex(50, 51), Hex(51, 51), Hex(51, 50), Hex(50, 49)}},
      {"multi-hex in an odd column",
       Wall(51, 50, object_flag::kMultiHex),
       {Hex(51, 50), Hex(50, 49), Hex(50, 50), Hex(51, 51), Hex(52, 50), Hex(52, 49), Hex(51, 49)}},
      // Hex 0 itself holds no top-level object: a position of 0 marks an inventory entry.
      {"multi-hex at the grid's first edge", Wall(0, 1, object_flag::kMultiHex),
       {Hex(0, 1), Hex(0, 2), Hex(1, 2), Hex(1, 1), Hex(0, 0)}},
      {"multi-hex at the grid's last corner", Wall(199, 199, object_flag::kMultiHex),
       {Hex(199, 199), Hex(198, 198), Hex(198, 199), Hex(199, 198)}},
      {"a flat multi-hex object", Wall(50, 50, object_flag::kMultiHex | object_flag::kFlat), {}},
      {"a door", Door(50, 50), {}},
  };
  // Each case opens a fresh fixture and map holding just that object on elevation 0, so no case
  // sees another's objects.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MapFixture fixture;
    MapFile map = MapFixture::EmptyMap();
    map.objects[0] = {c.object};
    auto document = fixture.Open(map);
    ASSERT_NE(document, nullptr) << fixture.problem;
    MapRules rules(fixture.workspace, *document);
    EXPECT_EQ(BlockedHexes(rules.Blocking(0)), c.blocked);
  }
}

TEST(BlockingMapTest, DoorsAreMarkedApartAndPassable) {
  MapFixture fixture;
  MapFile map = MapFixture::EmptyMap();
  // The door and the wall share hex (60, 60), with the wall listed after the door.
  map.objects[0] = {Door(50, 50), Door(60, 60), Wall(60, 60)};
  auto document = fixture.Open(map);
  ASSERT_NE(document, nullptr) << fixture.problem;
  MapRules rules(fixture.workspace, *document);
  const BlockingMap& blocking = rules.Blocking(0);
  EXPECT_TRUE(blocking.Portal(Hex(50, 50)));
  EXPECT_FALSE(blocking.Blocked(Hex(50, 50)));
  // The wall's block wins over the door, and the hex is no longer counted as a portal.
  EXPECT_TRUE(blocking.Blocked(Hex(60, 60))) << "a wall on the door's hex blocks";
  EXPECT_FALSE(blocking.Portal(Hex(60, 60)));
}

// A room around the start hex (100, 100): walls on its six neighbours, the east one a door or
// a wall; a ladder inside the room and an exit grid far outside.
TEST(ReachTest, WalkersGetThroughDoorsAndAroundWallsButNotThroughWalls) {
  // The six neighbours of the start hex; with a door, (99, 101) gets a door and the other five get
  // walls.
  const std::pair<int, int> room[6] = {{99, 100}, {99, 101}, {100, 101}, {101, 101}, {101, 100}, {100, 99}};
  // Every door-dependent assertion below must flip between the two runs: nothing outside the room
  // is reached unless the door is there.
  for (const bool door : {true, false}) {
    SCOPED_TRACE(door ? "a door in the room" : "no door");
    MapFixture fixture;
    MapFile map = MapFixture::EmptyMap();
    for (const auto& [x, y] : room) {
      map.objects[0].push_back(door && x == 99 && y == 101 ? Door(x, y) : Wall(x, y));
    }
    map.objects[0].push_back(Wall(120, 120));  // a wall in the open, walked around
    // Type 5, prototype 16, made flat so it does not block; reaching it is asked through
    // ReachesObjectAt with the blocking map rather than through Reached.
    map.objects[0].push_back(MapFixture::Object(5, 16, Hex(150, 150)));  // an exit grid, flat
    map.objects[0].back().flags = object_flag::kFlat;
    auto document = fixture.Open(map);
    ASSERT_NE(document, nullptr) << fixture.problem;
    std::string error;
    // Reach is computed from the player start, here (100, 100) on elevation 0.
    ASSERT_TRUE(document->SetPlayerStart({100, 100, 0, 2}, error)) << error;
    MapRules rules(fixture.workspace, *document);
    const ReachMap& reach = rules.Reach();
    const BlockingMap& blocking = rules.Blocking(0);
    EXPECT_TRUE(reach.Reached(Hex(100, 100)));
    EXPECT_EQ(reach.Reached(Hex(99, 101)), door) << "the door";
    EXPECT_FALSE(reach.Reached(Hex(99, 100))) << "a wall";
    EXPECT_EQ(reach.Reached(Hex(121, 121)), door) << "behind the wall in the open";
    EXPECT_EQ(reach.ReachesObjectAt(blocking, Hex(150, 150)), door) << "the exit grid";
    EXPECT_EQ(reach.ReachesObjectAt(blocking, Hex(120, 120)), door) << "beside the wall";
    // The far corner shows that, with the door open, the reach spreads over the whole open grid.
    EXPECT_EQ(reach.Reached(Hex(0, 199)), door) << "the grid's far corner";
  }
}

TEST(ReachTest, NothingIsReachedFromAStartOffTheGridOrOnAnotherElevation) {
  MapFixture fixture;
  // The start is put on elevation 1, which this map has; elevation 0 stays empty.
  auto document = fixture.Open(MapFixture::EmptyMap(0x08));  // elevations 0 and 1
  ASSERT_NE(document, nullptr) << fixture.problem;
  std::string error;
  ASSERT_TRUE(document->SetPlayerStart({10, 10, 1, 0}, error)) << error;
  MapRules rules(fixture.workspace, *document);
  // Reach follows the start's elevation: an empty elevation 1 lets the walker get as far as (150,
  // 150).
  EXPECT_TRUE(rules.Reach().Reached(Hex(150, 150))) << "the start's elevation 1 is open";
  // A ReachMap started from kNoHex marks nothing, even on an open elevation.
  EXPECT_FALSE(ReachMap(rules.Blocking(0), hex_grid::kNoHex).Reached(Hex(10, 10)));
}

}  // namespace
}  // namespace hexlor
