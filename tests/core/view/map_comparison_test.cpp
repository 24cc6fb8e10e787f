// Compare With: the comparison of the open map with another version follows the map's edits,
// and the renderer draws its marks (added, removed, changed, moved with an arrow, tiles) on
// the elevation they belong to.
#include "core/view/map_comparison.h"

#include <gtest/gtest.h>

#include "core/view/map_renderer.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

using test::MapFixture;

// A hex index is y * 200 + x, so Hex(100, 98) is 19700.
constexpr std::int32_t Hex(int x, int y) { return y * 200 + x; }

// The other version holds three objects on elevation 0. The open map is made from it with one
// object moved, one removed, one changed, one added, one added on elevation 1 and one floor tile
// set, six differences in all.
class MapComparisonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapFile other = MapFixture::EmptyMap(0x08);
    other.objects[0] = {MapFixture::Object(3, 1, Hex(100, 98)), MapFixture::Object(3, 2, Hex(96, 102)),
                        MapFixture::Object(5, 1, Hex(104, 102))};
    MapFile now = other;
    now.objects[0][0].position = Hex(100, 94);                           // moved
    now.objects[0].erase(now.objects[0].begin() + 1);                    // removed
    now.objects[0].back().flags = 1;                                     // changed
    now.objects[0].push_back(MapFixture::Object(3, 1, Hex(108, 106)));  // added
    now.objects[1] = {MapFixture::Object(3, 1, Hex(100, 100), 1)};      // added elsewhere
    now.cells[50 * 100 + 50] = 0x00010005;                               // tile (50, 50)
    // The other version is read from a file by its path, so it is written out first.
    otherPath_ = game_.dir.Write("other.map", WriteMap(other));
    document_ = game_.Open(now);
    ASSERT_NE(document_, nullptr) << game_.problem;
    std::string problem;
    // On failure Open returns null and fills in problem.
    comparison_ = MapComparison::Open(otherPath_, game_.workspace, problem);
    ASSERT_NE(comparison_, nullptr) << problem;
  }

  MapFixture game_;
  std::string otherPath_;
  std::unique_ptr<MapDocument> document_;
  std::unique_ptr<MapComparison> comparison_;
};

TEST_F(MapComparisonTest, FollowsTheMapsEdits) {
  // The first Update reports a change because the comparison has not yet seen the document; the
  // second finds nothing new.
  ASSERT_TRUE(comparison_->Update(*document_, game_.workspace));
  EXPECT_FALSE(comparison_->Update(*document_, game_.workspace)) << "nothing changed since";
  EXPECT_EQ(comparison_->Lines().size(), 6u);
  // The tile difference is listed first. The moved object comes next, placed at its new hex and as
  // index 0 among its elevation's objects.
  EXPECT_EQ(comparison_->Lines().front().text, "elevation 0 floor x 50, y 50: 1 -> 5");
  const DiffLine& moved = comparison_->Lines()[1];
  EXPECT_EQ(moved.place.elevation, 0);
  EXPECT_EQ(moved.place.hex, Hex(100, 94));
  EXPECT_EQ(moved.place.objectIndex, 0);

  // Taking the move back leaves five differences; undoing it, six again.
  document_->Change("Move back", [&] {
    ObjectWalk walk;
    // First leaves the cursor on elevation 0's first object, the moved one, so SetHex puts it back
    // where the other version has it.
    document_->objects->First(0, walk);
    document_->objects->SetHex(100, 98);
  });
  ASSERT_TRUE(comparison_->Update(*document_, game_.workspace));
  EXPECT_EQ(comparison_->Lines().size(), 5u);
  // Undo counts as an edit as well: Update reports it, and the move difference comes back.
  document_->Undo();
  ASSERT_TRUE(comparison_->Update(*document_, game_.workspace));
  EXPECT_EQ(comparison_->Lines().size(), 6u);
}

TEST_F(MapComparisonTest, TheRendererDrawsTheMarksOfTheShownElevation) {
  comparison_->Update(*document_, game_.workspace);
  MapRenderer renderer(game_.workspace, *document_);
  renderer.SetComparison(comparison_.get());
  MapView view;
  const GridPoint centre = CUtilites::HexToWorld(100, 100);
  view.CentreOn(centre.x, centre.y);
  Surface surface(MapView::kWidth, MapView::kHeight);
  renderer.RedrawMap(view, surface, true);
  // corner gives the first outline point of a hex in view pixels; hex % 200 and hex / 200 turn the
  // index back into the coordinates Hex() took.
  auto corner = [&](std::int32_t hex) { return view.HexOutline(hex % 200, hex / 200)[0]; };
  auto at = [&](Point p) { return surface.At(p.x, p.y); };
  EXPECT_EQ(at(corner(Hex(108, 106))), MapComparison::kAddedColour);
  EXPECT_EQ(at(corner(Hex(96, 102))), MapComparison::kRemovedColour);
  EXPECT_EQ(at(corner(Hex(104, 102))), MapComparison::kChangedColour);
  // A move is marked at both its ends.
  EXPECT_EQ(at(corner(Hex(100, 98))), MapComparison::kMovedColour) << "where it stood";
  EXPECT_EQ(at(corner(Hex(100, 94))), MapComparison::kMovedColour) << "where it stands";
  // The whole surface is scanned, and the pixels in the tiles colour are counted.
  int tilePixels = 0;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) tilePixels += surface.At(x, y) == MapComparison::kTilesColour ? 1 : 0;
  }
  EXPECT_GT(tilePixels, 100) << "the changed tile's outline";

  // Elevation 1 shows only its own added wall; without the comparison, no marks at all.
  view.elevation = 1;
  renderer.RedrawMap(view, surface, true);
  EXPECT_EQ(at(corner(Hex(100, 100))), MapComparison::kAddedColour);
  EXPECT_NE(at(corner(Hex(108, 106))), MapComparison::kAddedColour);
  // Passing null takes the comparison away from the renderer.
  renderer.SetComparison(nullptr);
  renderer.RedrawMap(view, surface, true);
  EXPECT_NE(at(corner(Hex(100, 100))), MapComparison::kAddedColour);
}

TEST(MapComparisonOpenTest, ARefusedVersionIsNoComparison) {
  MapFixture game;
  std::string problem;
  // A path with no file behind it fails with a problem saying it cannot be read, and a file
  // holding only the text "junk" fails as well.
  EXPECT_EQ(MapComparison::Open(game.dir.File("missing.map"), game.workspace, problem), nullptr);
  EXPECT_NE(problem.find("cannot read"), std::string::npos) << problem;
  EXPECT_EQ(MapComparison::Open(game.dir.Write("junk.map", "junk"), game.workspace, problem), nullptr);
  EXPECT_FALSE(problem.empty());
}

}  // namespace
}  // namespace hexlor
