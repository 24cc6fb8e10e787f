// The light preview: one light at each distance, behind walls, with ambient light, and an
// edit's update against a map computed afresh.
#include <gtest/gtest.h>

#include <functional>

#include "core/map/object_flags.h"
#include "core/rules/light_map.h"
#include "core/rules/map_rules.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

using test::MapFixture;

// The type numbers that Wall and Lamp pass to MapFixture::Object.
constexpr int kWall = 3;
constexpr int kMisc = 5;

// A hex number is y * 200 + x, so Hex(97, 102) is 20 497; kEast below is written the same way.
int Hex(int x, int y) { return y * 200 + x; }

// The hexes 0 to 6 steps east of (100, 100).
constexpr int kEast[7] = {100 * 200 + 100, 101 * 200 + 99, 101 * 200 + 98, 102 * 200 + 97,
                          102 * 200 + 96,  103 * 200 + 95, 103 * 200 + 94};

// Radius and intensity are stored as given, unclamped, so the cases below can put out-of-range
// words such as 0xFFFFFFFF into the record.
MapObject Lamp(int hex, std::uint32_t radius, std::uint32_t intensity) {
  MapObject lamp = MapFixture::Object(kMisc, 1, hex);
  lamp.flags = object_flag::kFlat;
  lamp.lightRadius = radius;
  lamp.lightIntensity = intensity;
  return lamp;
}

MapObject Wall(int hex, std::uint32_t flags = 0) {
  MapObject wall = MapFixture::Object(kWall, 1, hex);
  wall.flags = flags;
  return wall;
}

class LightMapTest : public ::testing::Test {
 protected:
  // The sources' light at each of the hexes east of (100, 100).
  std::vector<std::int32_t> EastLight(const std::vector<MapObject>& objects, int ambient = 0) {
    MapFile map = MapFixture::EmptyMap();
    map.objects[0] = objects;
    auto document = fixture_.Open(map);
    // Each call opens a fresh document, so cases never see each other's objects; a failed open is
    // reported with the fixture's problem and yields an empty vector, which then fails the
    // comparison instead of dereferencing null.
    EXPECT_NE(document, nullptr) << fixture_.problem;
    if (!document) return {};
    MapRules rules(fixture_.workspace, *document);
    std::vector<std::int32_t> light;
    // Light(0) is elevation 0's map; Light(hex, ambient) adds the ambient percentage to the
    // sources' light at that hex.
    for (int hex : kEast) light.push_back(rules.Light(0).Light(hex, ambient));
    return light;
  }

  MapFixture fixture_;
};

TEST_F(LightMapTest, OneLightFadesWithDistanceAndStopsAtWalls) {
  using Light = std::vector<std::int32_t>;
  // The multi-hex wall stands on Hex(97, 103), which is none of kEast, yet the light ends after
  // kEast[3]: the hex beside the wall on the ray blocks as well.
  const struct {
    const char* what;
    std::vector<MapObject> objects;
    int ambient;
    Light east;
  } cases[] = {
      // I * (r + 1 - d) / (r + 1) for r = 4, I = 65 536.
      {"radius 4", {Lamp(kEast[0], 4, 65536)}, 0, {65536, 52428, 39321, 26214, 13107, 0, 0}},
      {"half intensity", {Lamp(kEast[0], 4, 32768)}, 0, {32768, 26214, 19660, 13107, 6553, 0, 0}},
      {"a wall two steps off: lit itself, dark behind",
       {Lamp(kEast[0], 4, 65536), Wall(kEast[2])}, 0, {65536, 52428, 39321, 0, 0, 0, 0}},
      {"a wall on the light's own hex stops nothing",
       {Lamp(kEast[0], 4, 65536), Wall(kEast[0])}, 0, {65536, 52428, 39321, 26214, 13107, 0, 0}},
      {"a flat wall", {Lamp(kEast[0], 4, 65536), Wall(kEast[2], object_flag::kFlat)}, 0,
       {65536, 52428, 39321, 26214, 13107, 0, 0}},
      {"a wall that lets light through",
       {Lamp(kEast[0], 4, 65536), Wall(kEast[2], object_flag::kLightThrough)}, 0,
       {65536, 52428, 39321, 26214, 13107, 0, 0}},
      {"a multi-hex wall stops light on its neighbours too",
       {Lamp(kEast[0], 4, 65536), Wall(Hex(97, 103), object_flag::kMultiHex)}, 0,
       {65536, 52428, 39321, 26214, 0, 0, 0}},
      {"ambient 30 % adds, the sum stops at full light", {Lamp(kEast[0], 4, 65536)}, 30,
       {65536, 65536, 58981, 45874, 32767, 19660, 19660}},
      {"two lights add up", {Lamp(kEast[0], 2, 30000), Lamp(kEast[0], 2, 30000)}, 0,
       {60000, 40000, 20000, 0, 0, 0, 0}},
      {"words beyond their ranges are clamped: radius 20 is 8, intensity 100 000 full",
       {Lamp(kEast[0], 20, 100000)}, 0, {65536, 58254, 50972, 43690, 36408, 29127, 21845}},
      {"a negative radius gives no light", {Lamp(kEast[0], 0xFFFFFFFF, 65536)}, 0, {0, 0, 0, 0, 0, 0, 0}},
  };
  // Worked numbers: half intensity at three steps is 32 768 * 3 / 5 = 19 660.8, truncated to 19
  // 660; 30 % ambient is 19 660, so one step gives 52 428 + 19 660 = 72 088, clamped to 65 536;
  // the clamped radius 8 divides by 9, giving 65 536 * 8 / 9 = 58 254 at one step.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(EastLight(c.objects, c.ambient), c.east);
  }
}

// A level is the light divided by 4096, truncated: 4095 gives 0 and 19 660 gives 4; 65 536 would
// give 16, but the top level is 15.
TEST_F(LightMapTest, LevelsCountSixteenthsOfFullLight) {
  EXPECT_EQ(LightMap::Level(0), 0);
  EXPECT_EQ(LightMap::Level(4095), 0);
  EXPECT_EQ(LightMap::Level(4096), 1);
  EXPECT_EQ(LightMap::Level(19660), 4) << "30 %";
  EXPECT_EQ(LightMap::Level(61439), 14);
  EXPECT_EQ(LightMap::Level(65536), 15);
}

// After each edit the updated map equals one computed afresh, and only the lights that the
// edit touched were recomputed.
TEST_F(LightMapTest, AnEditRecomputesOnlyTheLightsItTouches) {
  MapFile map = MapFixture::EmptyMap();
  map.objects[0] = {Lamp(Hex(20, 20), 8, 65536), Lamp(kEast[0], 4, 65536), Wall(Hex(150, 150)),
                    Lamp(Hex(180, 30), 3, 20000)};
  auto document = fixture_.Open(map);
  ASSERT_NE(document, nullptr) << fixture_.problem;
  CObjSet& set = *document->objects;
  MapRules rules(fixture_.workspace, *document);
  // Computing the map once before the edits makes each later Light(0) an update, whose
  // RecomputedLights the cases check.
  rules.Light(0);
  // Returns the elevation 0 record whose position equals hex, or kNoRecord; GetPosition reads the
  // record the walk has reached. The second edit looks the wall up at (140, 140), where the first
  // edit moved it, so the edits must run in this order.
  const auto at = [&](int hex) {
    ObjectWalk walk;
    for (Record r = set.First(0, walk); r != kNoRecord; r = set.Next(walk, 0)) {
      if (set.GetPosition() == hex) return r;
    }
    return kNoRecord;
  };
  // SetField takes a word index: the byte offset 0x38 over 4 is word 14, and 0x34 over 4 is word
  // 13.
  const struct {
    const char* what;
    int hex;  // the object to change
    std::function<void()> edit;
    std::size_t recomputed;
  } edits[] = {
      {"a wall moves far from every light", Hex(150, 150), [&] { set.SetHex(140, 140); }, 0},
      {"a wall moves into the middle light's rays", Hex(140, 140), [&] { set.SetHex(97, 102); }, 1},
      {"a light changes its intensity", Hex(180, 30), [&] { set.SetField(0x38 / 4, 40000); }, 2},
      {"a light goes out", kEast[0], [&] { set.SetField(0x34 / 4, 0); }, 1},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.what);
    set.SetCurrent(at(e.hex));
    ASSERT_NE(set.Current(), kNoRecord);
    document->Change(e.what, e.edit);
    const LightMap& updated = rules.Light(0);
    EXPECT_EQ(updated.RecomputedLights(), e.recomputed);
    // A map built afresh from the elevation's facts is the reference: every hex's source light
    // must match the updated map exactly.
    const LightMap fresh(ReadElevationFacts(set, 0));
    for (int hex = 0; hex < hex_grid::kCount; ++hex) {
      ASSERT_EQ(updated.SourceLight(hex), fresh.SourceLight(hex)) << "hex " << hex;
    }
  }
}

}  // namespace
}  // namespace hexlor
