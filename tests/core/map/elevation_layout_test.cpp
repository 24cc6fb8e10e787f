// Every elevation layout the flags allow, in both versions: open, walk, draw, edit, save.
#include <gtest/gtest.h>

#include "core/map/map_document.h"
#include "core/view/map_renderer.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

using test::MapFixture;
namespace proto = test::proto;

constexpr std::uint32_t kLayouts[] = {0x00, 0x02, 0x04, 0x06, 0x08, 0x0A, 0x0C};
constexpr std::uint8_t kFloorColour = 20;  // palette index of elevation e's floor: 20 + e
constexpr int kTileX = 50, kTileY = 49;    // under the start view's centre

// A game whose tiles 2, 3, 4 are solid floors of palette index 20, 21, 22: one per elevation.
class LayoutGame : public MapFixture {
 public:
  LayoutGame() {
    PutList("art\\tiles\\tiles.lst", {"blank.frm", "none.frm", "f0.frm", "f1.frm", "f2.frm"});
    for (int e = 0; e < 3; ++e) {
      FrmFrame frame;
      frame.width = 80;
      frame.height = 36;
      frame.pixels.assign(80 * 36, static_cast<std::uint8_t>(kFloorColour + e));
      FrmImage image;
      image.directions = {{frame}};
      Put("art\\tiles\\f" + std::to_string(e) + ".frm", WriteFrm(image));
    }
    ReloadWorkspace();
  }
};

// What stands on elevation e: a ladder (whose size depends on the version), a container with
// an item in it, and a wall.
std::vector<MapObject> ObjectsOf(int e, std::int32_t version) {
  MapObject ladder = MapFixture::Object(2, proto::kLadderDown, 2000 + e, e);
  ladder.extra.resize(version == 19 ? 1 : 2);
  MapObject chest = MapFixture::Object(0, proto::kContainer, 3000 + e, e);
  chest.inventory = {{2, MapFixture::Object(0, proto::kWeapon, -1, e)}};
  return {ladder, chest, MapFixture::Object(3, 1, 4000 + e, e)};
}

MapFile LayoutMap(std::uint32_t flags, std::int32_t version) {
  MapFile map = MapFixture::EmptyMap(flags, version);
  const ElevationSet present = ElevationSet::FromFlags(flags);
  for (int e : present.List()) {
    const std::size_t cell = (static_cast<std::size_t>(present.Slot(e)) * 100 + kTileY) * 100 + kTileX;
    map.cells[cell] = 0x00010000u | static_cast<std::uint32_t>(2 + e);
    map.objects[e] = ObjectsOf(e, version);
  }
  return map;
}

TEST(ElevationLayoutTest, EveryLayoutOpensWalksDrawsEditsAndSavesBack) {
  LayoutGame game;
  for (std::uint32_t flags : kLayouts) {
    for (std::int32_t version : {19, 20}) {
      SCOPED_TRACE("flags " + std::to_string(flags) + ", version " + std::to_string(version));
      MapFile model = LayoutMap(flags, version);
      const std::string bytes = WriteMap(model);
      auto document = game.OpenBytes(bytes);
      ASSERT_NE(document, nullptr) << game.problem;
      EXPECT_EQ(document->Serialize(), bytes);
      const ElevationSet present = ElevationSet::FromFlags(flags);
      EXPECT_EQ(document->header->PresentElevations(), present.List());

      // Walk: each present elevation holds its own records; absent ones hold none.
      CObjSet& set = *document->objects;
      for (int e = 0; e < 3; ++e) {
        const std::vector<std::int32_t> expected =
            present.Has(e) ? std::vector<std::int32_t>{2000 + e, 3000 + e, -1, 4000 + e}
                           : std::vector<std::int32_t>{};
        EXPECT_EQ(test::Positions(set, e), expected) << "elevation " << e;
      }

      // Draw: the floor under the view's centre is the elevation's own tile.
      for (int e : present.List()) game.workspace.frames->LoadTileImage(static_cast<std::uint16_t>(2 + e));
      MapRenderer renderer(game.workspace, *document);
      const GridPoint world = CUtilites::TileToWorld(kTileX, kTileY);
      for (int e : present.List()) {
        MapView view;
        view.elevation = e;
        view.layerVisible.fill(false);
        view.layerVisible[kLayerFloor] = true;
        Surface surface(MapView::kWidth, MapView::kHeight);
        renderer.RedrawMap(view, surface, true);
        EXPECT_EQ(surface.At(world.x - view.viewX + 40, world.y - view.viewY + 18),
                  game.workspace.palette->Colours()[kFloorColour + e])
            << "elevation " << e;
      }

      // Edit every present elevation: a floor tile and a new wall after the others.
      for (int e : present.List()) {
        document->tiles->SetFloor(1, 2, e, 4);
        ASSERT_TRUE(set.AddObject(150, 190, e, 3, 2));
        model.cells[(static_cast<std::size_t>(present.Slot(e)) * 100 + 2) * 100 + 1] = 0x00010004;
        model.objects[e].push_back(MapFixture::NewRecord(3, 2, 190 * 200 + 150, e));
      }
      std::string error;
      const std::string path = game.dir.File("layout.map");
      ASSERT_TRUE(document->Save(path, error)) << error;
      const std::string saved = test::ReadFileBytes(path);
      EXPECT_EQ(saved, WriteMap(model));
      auto again = game.OpenBytes(saved);
      ASSERT_NE(again, nullptr) << game.problem;
      EXPECT_EQ(again->Serialize(), saved);
    }
  }
}

TEST(ElevationLayoutTest, AbsentElevationsMustHoldNoObjects) {
  MapFixture fixture;
  MapFile map = MapFixture::EmptyMap(0x04);
  map.objects[0] = {MapFixture::Object(3, 1, 100)};
  map.objects[1] = {MapFixture::Object(3, 1, 200, 1)};
  EXPECT_EQ(fixture.Open(map), nullptr);
  EXPECT_NE(fixture.problem.find("gives 1 objects to elevation 1, one of the elevations the map "
                                 "does not have at offset " +
                                 std::to_string(236 + 80000 + 20 + 8 + 88)),
            std::string::npos)
      << fixture.problem;

  map.objects[1].clear();
  std::string trailing = WriteMap(map) + std::string(4, '\0');
  EXPECT_EQ(fixture.OpenBytes(trailing), nullptr);
  EXPECT_NE(fixture.problem.find("4 bytes follow the block of the last elevation"), std::string::npos)
      << fixture.problem;
  EXPECT_NE(fixture.OpenBytes(WriteMap(map)), nullptr) << fixture.problem;
}

}  // namespace
}  // namespace hexlor
