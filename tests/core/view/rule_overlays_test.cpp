// The overlays of the game's rules as drawn: which pixels they cover, at 100 % and zoomed,
// and the light preview's darkened tiles and objects.
#include <gtest/gtest.h>

#include "core/map/object_flags.h"
#include "core/view/map_renderer.h"
#include "core/view/rule_overlays.h"
#include "support/map_fixture.h"
#include "support/render_fixture.h"

namespace hexlor {
namespace {

using test::RenderGame;
namespace art = test::art;

int Hex(int x, int y) { return y * 200 + x; }

// A channel-wise mix of two pixels, half and half; black darkens a pixel to half.
Pixel Half(Pixel a, Pixel b) { return ((a >> 1) & 0x7F7F7F) + ((b >> 1) & 0x7F7F7F); }

// A pixel darkened to light level l: each channel times (l + 1) / 16, rounded down.
Pixel AtLevel(Pixel pixel, int level) {
  const auto channel = [&](int shift) { return (((pixel >> shift) & 0xFF) * static_cast<Pixel>(level + 1) / 16) << shift; };
  return channel(16) | channel(8) | channel(0);
}

MapObject At(int type, int number, std::uint32_t fid, int hex, std::uint32_t flags = 0) {
  MapObject object;
  object.position = hex;
  object.fid = fid;
  object.flags = flags;
  object.pid = (static_cast<std::uint32_t>(type) << 24) | static_cast<std::uint32_t>(number);
  return object;
}

class RuleOverlaysTest : public ::testing::Test {
 protected:
  void Open() {
    const std::string path = game_.dir.Write("maps/rules.map", WriteMap(map_));
    std::string problem;
    document_ = MapDocument::Open(path, game_.workspace, problem);
    ASSERT_TRUE(document_) << problem;
    document_->LoadPrototypes(game_.progress);
    document_->LoadImages(game_.progress);
    renderer_ = std::make_unique<MapRenderer>(game_.workspace, *document_);
  }

  Surface Draw(const MapView& view) {
    Surface surface(view.Width(), view.Height());
    renderer_->RedrawMap(const_cast<MapView&>(view), surface, true);
    return surface;
  }

  // A pixel well inside a hex: four rows above its anchor.
  static Point Inside(const MapView& view, int hex) {
    const Point anchor = view.HexToScreen(hex % 200, hex / 200);
    return {anchor.x, anchor.y - view.ScaledLength(4)};
  }

  static int Count(const Surface& surface, Pixel colour) {
    int count = 0;
    for (int y = 0; y < surface.Height(); ++y) {
      for (int x = 0; x < surface.Width(); ++x) count += surface.At(x, y) == colour;
    }
    return count;
  }

  static MapView Floor() {
    MapView view;
    view.layerVisible.fill(false);
    view.layerVisible[kLayerFloor] = true;
    return view;
  }

  // The floor tile in every cell of every elevation of the map.
  void FloorEverywhere() {
    for (int row = 0; row < static_cast<int>(map_.cells.size()) / 100; ++row) {
      for (int x = 0; x < 100; ++x) RenderGame::SetCell(map_, x, row, art::kFloorTile, 1);
    }
  }

  RenderGame game_;
  MapFile map_ = test::MapFixture::EmptyMap(0x08);
  std::unique_ptr<MapDocument> document_;
  std::unique_ptr<MapRenderer> renderer_;
};

// The light of the hex under a tile's middle darkens the tile, an object's own hex's light the
// object; at full ambient light the picture is the plain one.
TEST_F(RuleOverlaysTest, TheLightPreviewDarkensTilesAndObjectsByTheirHexesLight) {
  RenderGame::SetCell(map_, 50, 50, art::kFloorTile, 1);  // view (312, 240), hex (101, 101)
  RenderGame::SetCell(map_, 52, 50, art::kFloorTile, 1);  // view (216, 264), hex (105, 101)
  MapObject lamp = At(5, 1, art::kMiscFid, Hex(101, 101), object_flag::kFlat);
  lamp.lightRadius = 1;
  lamp.lightIntensity = 65536;
  map_.objects[0] = {lamp, RenderGame::Placed(0, 1, art::kItemFid, 3700, 1700)};  // on (100, 100)
  ASSERT_NO_FATAL_FAILURE(Open());
  MapView view = Floor();
  view.layerVisible[kLayerItems] = true;
  const Surface plain = Draw(view);
  const Pixel floor = game_.Colour(art::kFloor), item = game_.Colour(art::kItem);

  view.rules.light = true;
  view.rules.ambientPercent = 0;
  Surface lit = Draw(view);
  EXPECT_EQ(lit.At(352, 258), floor) << "the lamp's own hex is at full light";
  EXPECT_EQ(lit.At(256, 282), AtLevel(floor, 0)) << "no light: 1/16 of each colour";
  // The item stands one step from the lamp: half of full light, level 8.
  EXPECT_EQ(Count(lit, AtLevel(item, 8)), 20 * 20);

  view.rules.ambientPercent = 60;  // 39 321 of 65 536: level 9
  lit = Draw(view);
  EXPECT_EQ(lit.At(256, 282), AtLevel(floor, 9));

  view.rules.ambientPercent = 100;
  lit = Draw(view);
  for (int y = 0; y < plain.Height(); ++y) {
    for (int x = 0; x < plain.Width(); ++x) ASSERT_EQ(lit.At(x, y), plain.At(x, y)) << x << "," << y;
  }
}

TEST_F(RuleOverlaysTest, BlockedHexesAreTintedAtEveryZoom) {
  map_.objects[0] = {At(3, 1, art::kWallFid, Hex(100, 100), object_flag::kMultiHex)};
  ASSERT_NO_FATAL_FAILURE(Open());
  for (const int step : {ViewTransform::kUnscaledStep, 1, 5}) {
    SCOPED_TRACE(ViewTransform::kZoomPercent[static_cast<std::size_t>(step)]);
    MapView view;
    view.layerVisible.fill(false);
    view.SetZoomStep(step, view.Width() / 2, view.Height() / 2);
    view.rules.blocking = true;
    const Surface surface = Draw(view);
    const Pixel tint = Half(kBlack, kBlockedTint);
    for (int hex : {Hex(100, 100), Hex(99, 100), Hex(101, 101), Hex(100, 99)}) {
      const Point at = Inside(view, hex);
      EXPECT_EQ(surface.At(at.x, at.y), tint) << "blocked hex " << hex;
    }
    const Point free = Inside(view, Hex(103, 100));
    EXPECT_EQ(surface.At(free.x, free.y), kBlack) << "a hex three steps away";
  }
}

// A room of walls around the start: the rest of the elevation is shaded, the exit grid outside
// is crossed out, the start is marked; on the other elevation nothing is shaded.
TEST_F(RuleOverlaysTest, WhatTheStartDoesNotReachIsShadedAndItsExitsCrossedOut) {
  FloorEverywhere();
  for (int hex : {Hex(99, 100), Hex(99, 101), Hex(100, 101), Hex(101, 101), Hex(101, 100), Hex(100, 99)}) {
    map_.objects[0].push_back(At(3, 1, art::kWallFid, hex));
  }
  map_.objects[0].push_back(At(5, 16, art::kMiscFid, Hex(104, 100), object_flag::kFlat));
  map_.objects[0].back().extra = {1, static_cast<std::uint32_t>(Hex(10, 10)), 0, 0};
  map_.start = {100, 100, 0, 1};
  ASSERT_NO_FATAL_FAILURE(Open());
  MapView view = Floor();
  view.rules.reach = true;
  Surface surface = Draw(view);
  const Pixel floor = game_.Colour(art::kFloor);
  const Point start = Inside(view, Hex(100, 100));
  EXPECT_EQ(surface.At(start.x, start.y), floor);
  const Point outside = Inside(view, Hex(106, 106));
  EXPECT_EQ(surface.At(outside.x, outside.y), Half(floor, kBlack));
  EXPECT_GT(Count(surface, kUnreachableColour), 20) << "the exit grid's cross";

  view.rules.reach = false;
  view.rules.exits = true;
  view.rules.scripts = true;
  surface = Draw(view);
  EXPECT_EQ(surface.At(outside.x, outside.y), floor);
  EXPECT_GT(Count(surface, kExitColour), 40) << "the exit's outline and label";
  EXPECT_EQ(Count(surface, kUnreachableColour), 0);
  EXPECT_GT(Count(surface, kStartColour), 20) << "the start's outline, arrow and label";

  view.rules.reach = true;
  view.elevation = 1;
  surface = Draw(view);
  EXPECT_EQ(surface.At(outside.x, outside.y), floor) << "reach holds on the start's elevation only";
}

TEST_F(RuleOverlaysTest, SpatialScriptsAreRingsOfTheirRadius) {
  MapScript spatial = MakeMapScript(1, 0, 0);
  spatial.words[2] = static_cast<std::uint32_t>(Hex(100, 100));
  spatial.words[3] = 2;
  spatial.words[5] = 7;
  map_.scripts[1] = {spatial};
  ASSERT_NO_FATAL_FAILURE(Open());
  MapView view;
  view.layerVisible.fill(false);
  view.rules.scripts = true;
  const Surface surface = Draw(view);
  // The ring's hexes two steps east and west are outlined; the hex between is not.
  const auto outlined = [&](int hex) {
    const std::array<Point, ViewTransform::kHexCorners> corners = view.HexOutline(hex % 200, hex / 200);
    return surface.At(corners[7].x, corners[7].y) == kScriptColour;
  };
  EXPECT_TRUE(outlined(Hex(98, 101)));
  EXPECT_TRUE(outlined(Hex(102, 99)));
  EXPECT_FALSE(outlined(Hex(101, 101))) << "one step away";
  const Point centre = Inside(view, Hex(100, 100));
  EXPECT_EQ(surface.At(centre.x, centre.y), Half(kBlack, kScriptColour));
}

}  // namespace
}  // namespace hexlor
