/*
 * These tests check how the map renderer turns an opened map document into pixels. They cover
 * which layer switches draw which tiles and objects, and in what stacking order. They also cover
 * where images land and where they clip, and how selection marks, tile-area outlines, the rubber
 * band, grids and zoom steps are drawn. Picking, pickable walks and world extents are checked
 * against what drawing shows. Each test fills in map_, calls Open to write and load it, then draws
 * into a surface and probes or counts colours. The test art uses distinct colours, so the set of
 * colours on a surface tells which images were drawn.
 */
#include "core/view/map_renderer.h"

#include <gtest/gtest.h>

#include <set>

#include "core/map/object_flags.h"
#include "core/view/rule_overlays.h"
#include "support/map_fixture.h"
#include "support/render_fixture.h"

namespace hexlor {
namespace {

using test::RenderGame;
namespace art = test::art;
namespace render_proto = test::render_proto;

// These are the start view's origin; subtracting them turns world coordinates into view pixels,
// e.g. world (3952, 1800) becomes view (312, 240).
constexpr int kStartX = MapView::kStartX;
constexpr int kStartY = MapView::kStartY;

// Builds a default view with only the listed layers on; an empty list switches every layer off.
MapView Layers(std::initializer_list<Layer> on) {
  MapView view;
  view.layerVisible.fill(false);
  for (Layer layer : on) view.layerVisible[layer] = true;
  return view;
}

// Unlike the default view, this one also switches on the blocker and scroll-blocker layers.
MapView AllLayers() {
  MapView view;
  view.layerVisible.fill(true);
  return view;
}

class MapRendererTest : public ::testing::Test {
 protected:
  // Open writes map_ out and reopens it, so changes to map_ after this call never reach the
  // document. Prototypes and images are loaded before the renderer is built on the document. Its
  // ASSERT only ends this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void Open() {
    const std::string path = game_.dir.Write("maps/render.map", WriteMap(map_));
    std::string problem;
    document_ = MapDocument::Open(path, game_.workspace, problem);
    ASSERT_TRUE(document_) << problem;
    document_->LoadPrototypes(game_.progress);
    document_->LoadImages(game_.progress);
    renderer_ = std::make_unique<MapRenderer>(game_.workspace, *document_);
  }

  // Passing true forces the redraw, so it draws even when the origin has not moved since the last
  // draw; see the unforced redraw test.
  Surface Draw(MapView view) {
    Surface surface(MapView::kWidth, MapView::kHeight);
    renderer_->RedrawMap(view, surface, true);
    return surface;
  }

  // The records of elevation 0 in list order.
  std::vector<Record> Records() {
    std::vector<Record> records;
    ObjectWalk walk;
    CObjSet& set = *document_->objects;
    // The walk keeps its own state in walk, so listing the records does not move the set's current
    // record; the order is list order, which picking and ForEachPickable are compared against.
    for (Record r = set.First(0, walk); r != kNoRecord; r = set.Next(walk, 0)) records.push_back(r);
    return records;
  }

  // Black is the background, so an empty set means nothing was drawn.
  std::set<Pixel> ColoursOf(const Surface& surface) const {
    std::set<Pixel> colours;
    for (int y = 0; y < surface.Height(); ++y) {
      for (int x = 0; x < surface.Width(); ++x) {
        if (surface.At(x, y) != kBlack) colours.insert(surface.At(x, y));
      }
    }
    return colours;
  }

  int Count(const Surface& surface, Pixel colour) const {
    int count = 0;
    for (int y = 0; y < surface.Height(); ++y) {
      for (int x = 0; x < surface.Width(); ++x) count += surface.At(x, y) == colour;
    }
    return count;
  }

  Pixel Colour(std::uint8_t index) const { return game_.Colour(index); }

  RenderGame game_;
  MapFile map_ = test::MapFixture::EmptyMap(0x08);
  std::unique_ptr<MapDocument> document_;
  std::unique_ptr<MapRenderer> renderer_;
};

TEST_F(MapRendererTest, DrawsFloorTilesByTheirLowTwelveBits) {
  // 0x1001 & 0xFFF is 1, the same as the plain empty id, so the upper bits must not make this cell
  // draw anything.
  RenderGame::SetCell(map_, 50, 49, 0x1001, 1);  // the empty tile, with upper bits set
  RenderGame::SetCell(map_, 50, 50, 0x1000 | art::kFloorTile, 1);
  ASSERT_NO_FATAL_FAILURE(Open());
  const Surface surface = Draw(MapView{});
  // Tile (50, 50) lies at world (3952, 1800), view (312, 240).
  const Pixel floor = Colour(art::kFloor);
  // One tile image is 80 x 36 pixels of floor colour, and only cell (50, 50) draws.
  EXPECT_EQ(Count(surface, floor), 80 * 36);
  EXPECT_EQ(surface.At(312, 240), floor);
  // 312 + 79 = 391 and 240 + 35 = 275 are the tile's last column and row.
  EXPECT_EQ(surface.At(391, 275), floor);
  // The pixels just left of and above (312, 240) stay black, so the image starts exactly there.
  EXPECT_EQ(surface.At(311, 240), kBlack);
  EXPECT_EQ(surface.At(312, 239), kBlack);
  // Floor id 1 draws nothing, and the roof ids set here are 1, so with the floor layer off nothing
  // appears at all.
  EXPECT_EQ(ColoursOf(Draw(Layers({kLayerItems, kLayerRoof}))), std::set<Pixel>{});
}

// One object of every kind side by side, a floor and a roof tile apart from them.
TEST_F(MapRendererTest, LayerSwitchesChooseWhatIsDrawn) {
  // One object kind to place: the pid's type and number, and the image id it is drawn with.
  struct Kind {
    int pidType;
    int pidNumber;
    std::uint32_t fid;
  };
  const Kind kinds[] = {
      {0, 1, art::kItemFid},
      {1, 1, art::kCritterFid},
      {2, 1, art::kSceneryFid},
      {3, 1, art::kWallFid},
      {5, 1, art::kMiscFid},
      {2, render_proto::kBlocker, art::kBlockerFid},
      {5, render_proto::kScrollBlocker, art::kScrollBlockerFid},
  };
  // The objects stand 40 world pixels apart on one row, 60 below the start view's top.
  int x = kStartX + 40;
  for (const Kind& kind : kinds) {
    map_.objects[0].push_back(
        RenderGame::Placed(kind.pidType, kind.pidNumber, kind.fid, x, kStartY + 60));
    x += 40;
  }
  RenderGame::SetCell(map_, 50, 50, art::kFloorTile, 1);
  // Floor id 1 leaves this cell's own floor empty, so the roof colour is the only thing this cell
  // adds.
  RenderGame::SetCell(map_, 52, 57, 1, art::kRoofTile);  // over floor cell (50, 54)
  ASSERT_NO_FATAL_FAILURE(Open());

  const Pixel floor = Colour(art::kFloor), roof = Colour(art::kRoof), item = Colour(art::kItem),
              critter = Colour(art::kCritter), scenery = Colour(art::kScenery),
              wall = Colour(art::kWall), misc = Colour(art::kMisc), blocker = Colour(art::kBlocker),
              scroll = Colour(art::kScrollBlocker);
  struct Case {
    const char* name;
    MapView view;
    std::set<Pixel> expected;
  };
  // The default view shows everything except the two blocker layers; the "all" case adds exactly
  // their two colours.
  const Case cases[] = {
      {"start", MapView{}, {floor, roof, item, critter, scenery, wall, misc}},
      {"all", AllLayers(), {floor, roof, item, critter, scenery, wall, misc, blocker, scroll}},
      {"blockers only", Layers({kLayerBlockers}), {blocker}},
      {"scroll blockers only", Layers({kLayerScrollBlockers}), {scroll}},
      {"scenery and misc", Layers({kLayerScenery, kLayerMisc}), {scenery, misc}},
      {"items, critters, walls",
       Layers({kLayerItems, kLayerCritters, kLayerWalls}),
       {item, critter, wall}},
      {"floor", Layers({kLayerFloor}), {floor}},
      {"roof", Layers({kLayerRoof}), {roof}},
      {"none", Layers({}), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ColoursOf(Draw(c.view)), c.expected) << c.name;
}

TEST_F(MapRendererTest, DrawsFloorObjectsRoofAndBlockersInThatOrder) {
  // Floor cell (50, 50) and roof cell (52, 53) cover world (3992, 1818); so do the objects.
  RenderGame::SetCell(map_, 50, 50, art::kFloorTile, 1);
  RenderGame::SetCell(map_, 52, 53, 1, art::kRoofTile);
  // All three objects share one spot, listed scenery, then wall, then blocker, so the probe point
  // shows whichever visible one is drawn last.
  map_.objects[0] = {
      RenderGame::Placed(2, 1, art::kSceneryFid, 3992, 1828),
      RenderGame::Placed(3, 1, art::kWallFid, 3992, 1828),
      RenderGame::Placed(2, render_proto::kBlocker, art::kBlockerFid, 3992, 1828),
  };
  ASSERT_NO_FATAL_FAILURE(Open());
  struct Case {
    MapView view;
    std::uint8_t expected;
  };
  // Each case expects the topmost visible image at the probe: blocker over roof, roof over
  // objects, the wall listed after the scenery over it, and scenery over floor.
  const Case cases[] = {
      {AllLayers(), art::kBlocker},
      {MapView{}, art::kRoof},
      {Layers({kLayerFloor, kLayerScenery, kLayerWalls}), art::kWall},
      {Layers({kLayerFloor, kLayerScenery}), art::kScenery},
      {Layers({kLayerFloor}), art::kFloor},
  };
  for (const Case& c : cases) {
    // The objects' bottom centre is at y 1828, so a 20-high image covers rows 1808 to 1827 and the
    // probe at row 1818 lies inside every layer's image.
    EXPECT_EQ(Draw(c.view).At(3992 - kStartX, 1818 - kStartY), Colour(c.expected))
        << int{c.expected};
  }
  // With every layer off, the probe point shows only the black background.
  EXPECT_EQ(Draw(Layers({})).At(3992 - kStartX, 1818 - kStartY), kBlack);
}

TEST_F(MapRendererTest, ObjectsUseTheirDirectionAndBlockersDirectionZero) {
  // The last argument gives both objects direction 1.
  map_.objects[0] = {
      RenderGame::Placed(2, 1, art::kSceneryFid, 3800, 1700, 1),
      RenderGame::Placed(2, render_proto::kBlocker, art::kBlockerFid, 3900, 1700, 1),
  };
  ASSERT_NO_FATAL_FAILURE(Open());
  const Surface surface = Draw(AllLayers());
  // The rock's direction 1: 16 x 24, shifted by (4, -2), bottom centre on (3800, 1700).
  const int rockLeft = 3800 + 4 - 8 - kStartX, rockTop = 1700 - 2 - 24 - kStartY;
  EXPECT_EQ(Count(surface, Colour(art::kSceneryTurned)), 16 * 24);
  EXPECT_EQ(surface.At(rockLeft, rockTop), Colour(art::kSceneryTurned));
  EXPECT_EQ(surface.At(rockLeft + 15, rockTop + 23), Colour(art::kSceneryTurned));
  // The blocker stands in direction 0: 20 x 20 without shift.
  EXPECT_EQ(Count(surface, Colour(art::kBlockerTurned)), 0);
  EXPECT_EQ(Count(surface, Colour(art::kBlocker)), 20 * 20);
  // The top-left pixel of the blocker's 20 x 20 image is at (3890, 1680) in world pixels, with no
  // shift.
  EXPECT_EQ(surface.At(3900 - 10 - kStartX, 1700 - 20 - kStartY), Colour(art::kBlocker));
}

TEST_F(MapRendererTest, DrawsWhatReachesIntoTheViewAndNothingBeyond) {
  map_.objects[0] = {RenderGame::Placed(0, 1, art::kItemFid, 4000, 2000)};
  RenderGame::SetCell(map_, 50, 50, art::kFloorTile, 1);  // world (3952, 1800)
  ASSERT_NO_FATAL_FAILURE(Open());
  struct Case {
    int left;  // where the image's left (or top) edge falls in the view
    int top;
    std::uint8_t colour;
    int pixels;
  };
  // The item is 20 x 20, so left -19 leaves one column of 20 pixels and -20 leaves none, with the
  // same at right 639 and 640. The floor is 80 x 36: left -79 leaves one 36-pixel column and top
  // 479 one 80-pixel row.
  const Case cases[] = {
      {-20, 100, art::kItem, 0},  {-19, 100, art::kItem, 20},  {639, 100, art::kItem, 20},
      {640, 100, art::kItem, 0},  {100, -20, art::kItem, 0},   {100, -19, art::kItem, 20},
      {100, 479, art::kItem, 20}, {100, 480, art::kItem, 0},   {-79, 300, art::kFloor, 36},
      {-80, 300, art::kFloor, 0}, {300, 479, art::kFloor, 80}, {300, 480, art::kFloor, 0},
  };
  for (const Case& c : cases) {
    MapView view = Layers({kLayerItems, kLayerFloor});
    const bool item = c.colour == art::kItem;
    // The origin is chosen so the image's left and top edges land at c.left and c.top. The item's
    // left edge is 4000 - 10 because it is 20 wide and centred on x 4000, and its top edge is 2000
    // - 20 because its bottom sits on y 2000.
    view.viewX = (item ? 4000 - 10 : 3952) - c.left;
    view.viewY = (item ? 2000 - 20 : 1800) - c.top;
    EXPECT_EQ(Count(Draw(view), Colour(c.colour)), c.pixels) << c.left << "," << c.top;
  }
}

TEST_F(MapRendererTest, MarksSelectedObjectsUntilDeselected) {
  map_.objects[0] = {RenderGame::Placed(5, 1, art::kMiscFid, 3800, 1700),
                     RenderGame::Placed(0, 1, art::kItemFid, 3900, 1700)};
  ASSERT_NO_FATAL_FAILURE(Open());
  CObjSet& set = *document_->objects;
  const std::vector<Record> records = Records();
  // This selects the item, then makes the other object current, so the test can show that drawing
  // leaves the current record as it was.
  set.SetCurrent(records[1]);
  set.Select();
  set.SetCurrent(records[0]);

  // This is the item's 20 x 20 box in view pixels, with right and bottom exclusive; the outer
  // frame lies on its edge pixels.
  const Rect rect{3900 - 10 - kStartX, 1700 - 20 - kStartY, 3900 + 10 - kStartX, 1700 - kStartY};
  Surface marked = Draw(MapView{});
  EXPECT_EQ(set.Current(), records[0]) << "the walk leaves the current record alone";
  for (int i = 0; i < rect.Width(); ++i) {
    EXPECT_EQ(marked.At(rect.left + i, rect.top), kAqua);
    EXPECT_EQ(marked.At(rect.left + i, rect.bottom - 1), kAqua);
  }
  for (int i = 0; i < rect.Height(); ++i) {
    EXPECT_EQ(marked.At(rect.left, rect.top + i), kAqua);
    EXPECT_EQ(marked.At(rect.right - 1, rect.top + i), kAqua);
  }
  // The outer frame has 2 * (w + h) - 4 pixels, since its corners are shared, so the rest of the
  // aqua belongs to the inner frame.
  const int inner = Count(marked, kAqua) - 2 * (rect.Width() + rect.Height()) + 4;
  EXPECT_GT(inner, 0) << "the hatched inner frame";
  // A solid 18 x 18 inner frame would have 2 * (18 + 18) - 4 = 68 pixels, which is 2 * (20 + 20) -
  // 12. Staying below that shows the inner frame is hatched and not solid.
  EXPECT_LT(inner, 2 * (rect.Width() + rect.Height()) - 12);
  // Inside both frames the item's own colour still shows.
  EXPECT_EQ(marked.At(rect.left + 2, rect.top + 2), Colour(art::kItem));
  EXPECT_EQ(Count(marked, Colour(art::kMisc)), 20 * 20) << "the unselected one has no mark";

  set.DeselectAll();
  const Surface plain = Draw(MapView{});
  EXPECT_EQ(Count(plain, kAqua), 0);
  EXPECT_EQ(Count(plain, Colour(art::kItem)), 20 * 20);
}

TEST_F(MapRendererTest, OutlinesTheTileSelectionOverFloorAndRoof) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // Area (3, 4)..(5, 6): the top corner of tile (3, 4) at world (4783, 132), the right corner
  // of (3, 6) at (4879, 203), the bottom corner of (5, 6) at (4739, 239), the left corner of
  // (5, 4) at (4640, 167); seen from (4600, 100).
  Surface outline(MapView::kWidth, MapView::kHeight);
  // These are the four world corners minus the view origin (4600, 100), e.g. 4783 - 4600 = 183 and
  // 132 - 100 = 32.
  const Point corners[4] = {{183, 32}, {279, 103}, {139, 139}, {40, 67}};
  outline.PolygonOutline(corners, 4, MapRenderer::kOutlineColour);
  const Surface empty(MapView::kWidth, MapView::kHeight);

  struct Case {
    CTileSet::Selection kind;
    int elevation;
    MapView view;
    bool outlined;
  };
  const Case cases[] = {
      {CTileSet::Selection::kFloor, 0, MapView{}, true},
      {CTileSet::Selection::kFloor, 1, MapView{}, true},
      {CTileSet::Selection::kFloor, 0, Layers({kLayerRoof, kLayerItems}), false},
      {CTileSet::Selection::kRoof, 0, MapView{}, true},
      {CTileSet::Selection::kRoof, 1, Layers({kLayerRoof}), true},
      {CTileSet::Selection::kRoof, 0, Layers({kLayerFloor, kLayerItems}), false},
  };
  CTileSet& tiles = *document_->tiles;
  for (const Case& c : cases) {
    // Each elevation has 100 rows of cells, so adding 100 * elevation picks the same area on that
    // elevation, and the expected outline is the same pixels on both.
    tiles.SelectArea(c.kind, {3, 4 + 100 * c.elevation, 5, 6 + 100 * c.elevation}, c.elevation);
    MapView view = c.view;
    view.viewX = 4600;
    view.viewY = 100;
    view.elevation = c.elevation;
    const Surface drawn = Draw(view);
    // The whole 640 x 480 surface is compared, so any stray pixel, or an outline drawn when the
    // layer is off, fails the case.
    EXPECT_TRUE(
        std::equal(drawn.Row(0), drawn.Row(0) + 640 * 480, (c.outlined ? outline : empty).Row(0)))
        << static_cast<int>(c.kind) << " on elevation " << c.elevation;
  }
}

TEST_F(MapRendererTest, FramesTheRubberBandInsideItsRectangle) {
  ASSERT_NO_FATAL_FAILURE(Open());
  MapView view;
  view.bandVisible = true;
  // The press point lies below and right of the cursor. The expected frame is the normalised
  // rectangle (5, 8)..(10, 20), drawn with its right and bottom edges exclusive, as the two probes
  // below confirm.
  view.pressX = 10;
  view.pressY = 20;
  view.cursorX = 5;
  view.cursorY = 8;
  Surface expected(MapView::kWidth, MapView::kHeight);
  expected.FrameRect({5, 8, 10, 20}, kAqua);
  const Surface drawn = Draw(view);
  EXPECT_TRUE(std::equal(drawn.Row(0), drawn.Row(0) + 640 * 480, expected.Row(0)));
  EXPECT_EQ(drawn.At(9, 19), kAqua);
  EXPECT_EQ(drawn.At(10, 20), kBlack);
}

TEST_F(MapRendererTest, AnUnforcedRedrawDrawsOnlyWhenTheOriginMoved) {
  ASSERT_NO_FATAL_FAILURE(Open());
  MapView view;
  Surface surface(MapView::kWidth, MapView::kHeight);
  // The first unforced redraw draws because the view sits at its start origin and the last drawn
  // origin differs from it; the drawn origin is then recorded.
  EXPECT_TRUE(renderer_->RedrawMap(view, surface, false)) << "(0, 0) was drawn last";
  EXPECT_EQ(view.drawnViewX, kStartX);
  EXPECT_EQ(view.drawnViewY, kStartY);
  // Marking one pixel makes a skipped draw visible, because a real draw would paint it black
  // again.
  surface.Fill({0, 0, 1, 1}, kAqua);
  EXPECT_FALSE(renderer_->RedrawMap(view, surface, false));
  EXPECT_EQ(surface.At(0, 0), kAqua) << "nothing was drawn";
  EXPECT_TRUE(renderer_->RedrawMap(view, surface, true));
  EXPECT_EQ(surface.At(0, 0), kBlack);
  surface.Fill({0, 0, 1, 1}, kAqua);
  // Moving the origin by 32 rows makes the unforced redraw draw again and record the new origin.
  view.viewY += 32;
  EXPECT_TRUE(renderer_->RedrawMap(view, surface, false));
  EXPECT_EQ(surface.At(0, 0), kBlack);
  EXPECT_EQ(view.drawnViewY, kStartY + 32);
}

// Image type 7 (interface art) and 15 have no layer switch; an item with a scenery image
// follows the scenery switch.
TEST_F(MapRendererTest, TheImageTypeChoosesTheSwitch) {
  map_.objects[0] = {RenderGame::Placed(0, 1, art::kInterfaceFid, 3800, 1700),
                     RenderGame::Placed(0, 1, 0x0F000000, 3850, 1700),
                     RenderGame::Placed(0, 1, art::kSceneryFid, 3900, 1700)};
  ASSERT_NO_FATAL_FAILURE(Open());
  // Loading the interface image shows the first object is left out because its image type has no
  // switch, not because its art is missing.
  game_.workspace.frames->LoadImage("art\\intrface\\panel.frm", 7, 0, 0);
  ASSERT_TRUE(game_.workspace.frames->Image(7, 0)->IsLoaded());
  const Pixel scenery = Colour(art::kScenery);
  EXPECT_EQ(ColoursOf(Draw(AllLayers())), std::set<Pixel>{scenery});
  EXPECT_EQ(ColoursOf(Draw(Layers({kLayerItems}))), std::set<Pixel>{});
  EXPECT_EQ(ColoursOf(Draw(Layers({kLayerScenery}))), std::set<Pixel>{scenery});
  const std::vector<Record> records = Records();
  // Objects with no layer switch cannot be picked either, while the item with a scenery image can.
  EXPECT_EQ(renderer_->ObjectAt(AllLayers(), 3800 - kStartX, 1690 - kStartY), kNoRecord);
  EXPECT_EQ(renderer_->ObjectAt(AllLayers(), 3850 - kStartX, 1690 - kStartY), kNoRecord);
  EXPECT_EQ(renderer_->ObjectAt(AllLayers(), 3900 - kStartX, 1690 - kStartY), records[2]);
}

// A critter whose image id names no file warns once, when loading meets it; the view remembers
// it for the open map, so later redraws neither log nor count it again, also while critters
// are hidden.
// It stands as a placeholder.
TEST_F(MapRendererTest, CritterWarningsAreRememberedForTheMapAndQueuedOnce) {
  map_.objects[0] = {RenderGame::Placed(1, 1, art::kCritterFid, 3800, 1700),
                     RenderGame::Placed(1, 1, art::kCritterFid | (11u << 12), 3900, 1700)};
  ASSERT_NO_FATAL_FAILURE(Open());
  // Clearing the log after Open leaves only what the redraws log.
  game_.ClearLog();
  Draw(MapView{});
  // The first warning's count after one draw is the baseline that later draws must not raise.
  const int counted = game_.workspace.warnings.Counts().at(0).count;
  // Drawing with every layer off checks that hidden critters do not trigger the warning again
  // either.
  const Surface surface = Draw(Layers({}));
  Draw(MapView{});
  EXPECT_EQ(ColoursOf(surface), std::set<Pixel>{});
  EXPECT_TRUE(game_.LogLines().empty()) << "logged once, when loading met it";
  EXPECT_EQ(game_.workspace.warnings.Counts().at(0).count, counted) << "redraws do not ask again";
  const std::vector<Warning> queued = game_.workspace.warnings.Take();
  ASSERT_EQ(queued.size(), 1u) << "weapon code 11 has no file; loading found it first";
  EXPECT_EQ(queued[0].text, "Bad FRM PID\nObject will be ignored");
  EXPECT_TRUE(game_.prompts.messages.empty());
  // Only the critter with a valid image draws in the critter colour, 20 x 20.
  EXPECT_EQ(Count(Draw(MapView{}), Colour(art::kCritter)), 20 * 20);
}

TEST_F(MapRendererTest, PicksTheLastObjectWhosePixelIsHit) {
  // The wall's top-left pixel is transparent.
  map_.objects[0] = {
      RenderGame::Placed(0, 1, art::kItemFid, 3800, 1700),
      RenderGame::Placed(3, 1, art::kWallFid, 3805, 1705),
      RenderGame::Placed(2, render_proto::kBlocker, art::kBlockerFid, 3950, 1700, 1),
  };
  ASSERT_NO_FATAL_FAILURE(Open());
  const std::vector<Record> records = Records();
  const MapView start;
  const MapView noWalls = Layers({kLayerItems});
  const MapView blockers = Layers({kLayerBlockers});
  // Item from (3790, 1680), wall from (3795, 1685), both 20 x 20; the blocker's direction 1
  // is 30 x 10 from (3950 + 5 - 15, 1700 - 3 - 10) = (3940, 1687).
  struct Case {
    const MapView* view;
    int x;
    int y;
    Record expected;
  };
  // At (3800, 1690) both images cover the point and the wall, listed later, wins. At (3795, 1685)
  // the wall's top-left pixel is transparent, so the item wins. At (3815, 1704) the point is past
  // the wall's last column, 3814, and the item's, 3809. The blocker's last column is 3940 + 29 =
  // 3969, and the start view hides blockers.
  const Case cases[] = {
      {&start, 3800, 1690, records[1]},    {&start, 3791, 1681, records[0]},
      {&start, 3795, 1685, records[0]},    {&start, 3814, 1704, records[1]},
      {&start, 3815, 1704, kNoRecord},     {&noWalls, 3800, 1690, records[0]},
      {&blockers, 3969, 1687, records[2]}, {&start, 3969, 1687, kNoRecord},
      {&blockers, 3970, 1687, kNoRecord},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(renderer_->ObjectAt(*c.view, c.x - kStartX, c.y - kStartY), c.expected)
        << c.x << "," << c.y;
  }
  std::vector<Record> order;
  std::vector<int> widths;
  // The walk visits every pickable object in list order, giving each one's on-screen rectangle;
  // the blocker's is 30 wide.
  renderer_->ForEachPickable(AllLayers(), [&](const ObjectSprite& sprite) {
    order.push_back(sprite.record);
    widths.push_back(sprite.rect.Width());
  });
  EXPECT_EQ(order, records);
  EXPECT_EQ(widths, (std::vector<int>{20, 20, 30}));
}

TEST_F(MapRendererTest, WorldExtentCoversWhatIsDrawn) {
  RenderGame::SetCell(map_, 50, 50, art::kFloorTile, 1);
  RenderGame::SetCell(map_, 52, 53, 1, art::kRoofTile);
  // The critter's inventory entry has no place on the map and is never drawn.
  MapObject critter = RenderGame::Placed(1, 1, art::kCritterFid, 3800, 1700);
  MapObject carried = RenderGame::Placed(0, 1, art::kItemFid, 0, 0);
  carried.position = -1;
  critter.inventory = {{1, carried}};
  map_.objects[0] = {RenderGame::Placed(0, 1, art::kItemFid, 3800, 1700), critter};
  ASSERT_NO_FATAL_FAILURE(Open());
  // The union starts at the item's top-left (3790, 1680) and reaches the floor tile's far corner,
  // 3952 + 80 and 1800 + 36; the critter's box matches the item's, so it adds nothing.
  const Rect all = renderer_->WorldExtent(MapView{});
  EXPECT_EQ(all.left, 3790);
  EXPECT_EQ(all.top, 1680);
  EXPECT_EQ(all.right, 3952 + 80);
  EXPECT_EQ(all.bottom, 1800 + 36);
  // With only items on, the extent shrinks to the item's own box, 3790..3810 wide and ending at y
  // 1700.
  const Rect item = renderer_->WorldExtent(Layers({kLayerItems}));
  EXPECT_EQ(item.left, 3790);
  EXPECT_EQ(item.right, 3810);
  EXPECT_EQ(item.bottom, 1700);
  // When nothing is visible, the extent is empty.
  EXPECT_TRUE(renderer_->WorldExtent(Layers({})).IsEmpty());
}

}  // namespace
}  // namespace hexlor

namespace hexlor {
namespace {

// Zoomed views: tiles scale to whole, abutting rectangles, objects are drawn and picked where
// the view transform puts them, and zoomed-out frames come from scaled copies kept per step.
TEST_F(MapRendererTest, ZoomedViewsDrawAndPickThroughTheViewTransform) {
  RenderGame::SetCell(map_, 50, 50, art::kFloorTile, 1);  // world (3952, 1800)
  RenderGame::SetCell(map_, 50, 53, art::kFloorTile, 1);  // world (4048, 1872)
  map_.objects[0] = {RenderGame::Placed(0, 1, art::kItemFid, 4200, 1900)};  // 20 x 20 item
  ASSERT_NO_FATAL_FAILURE(Open());
  const Pixel floor = Colour(art::kFloor);
  const Pixel item = Colour(art::kItem);
  const Record record = Records()[0];
  // Every zoom step is tried on an 800 x 600 view, zoomed about its centre (400, 300).
  for (int step = 0; step < ViewTransform::kZoomSteps; ++step) {
    MapView view = Layers({kLayerFloor, kLayerItems});
    view.Resize(800, 600);
    view.SetZoomStep(step, 400, 300);
    SCOPED_TRACE(view.ZoomPercent());
    Surface surface(view.Width(), view.Height());
    renderer_->RedrawMap(view, surface, true);
    // Scale is given in quarters: a length L becomes (L * q + 2) / 4, rounded to nearest, so at q
    // = 2 the 20-pixel item is 10 pixels, and at q = 4 it is unscaled.
    const int q = view.Quarters();
    // The item: 20 x 20 world pixels with its top-left at world (4190, 1880).
    const Point at = view.WorldToScreen(4190, 1880);
    const int side = view.ScaledLength(20);
    EXPECT_EQ(side, (20 * q + 2) / 4);
    // Exact counts only hold when the whole image is in view, so steps that push it past an edge
    // skip these checks.
    if (at.x >= 0 && at.y >= 0 && at.x + side <= view.Width() && at.y + side <= view.Height()) {
      EXPECT_EQ(Count(surface, item), side * side);
      EXPECT_EQ(surface.At(at.x, at.y), item);
      EXPECT_EQ(surface.At(at.x + side - 1, at.y + side - 1), item);
      EXPECT_EQ(renderer_->ObjectAt(view, at.x + side / 2, at.y + side / 2), record);
      // One pixel past the item's right edge picks nothing.
      EXPECT_EQ(renderer_->ObjectAt(view, at.x + side, at.y), kNoRecord);
    }
    // Two tiles apart from each other, each 20q x 9q pixels.
    const Point tile = view.TileToScreen(50, 50);
    const Point other = view.TileToScreen(50, 53);
    const auto inView = [&](Point p) {
      return p.x >= 0 && p.y >= 0 && p.x + 20 * q <= view.Width() && p.y + 9 * q <= view.Height();
    };
    if (inView(tile) && inView(other)) {
      EXPECT_EQ(surface.At(tile.x + 10 * q, tile.y + 4 * q), floor);
      // At q = 4 each tile is 80 x 36, the unscaled size, and the two tiles do not overlap.
      EXPECT_EQ(Count(surface, floor), 2 * 20 * q * 9 * q);
    }
    // One scaled copy per image in view (the tile image and the item), kept for this step
    // only; zoomed out both are in view, zoomed in the item may lie outside and is not scaled.
    if (step < ViewTransform::kUnscaledStep) {
      EXPECT_EQ(renderer_->ScaledCopyCount(), std::size_t{2});
    } else if (step > ViewTransform::kUnscaledStep) {
      EXPECT_GE(renderer_->ScaledCopyCount(), std::size_t{1});
      EXPECT_LE(renderer_->ScaledCopyCount(), std::size_t{2});
    }
  }
}

TEST_F(MapRendererTest, GridsLieOverTheFloorAndUnderTheObjects) {
  RenderGame::SetCell(map_, 50, 49, art::kFloorTile, 1);
  map_.objects[0] = {RenderGame::Placed(0, 1, art::kItemFid, 3960, 1800)};
  ASSERT_NO_FATAL_FAILURE(Open());
  MapView view = Layers({kLayerFloor, kLayerItems});
  view.hexGrid = true;
  view.tileGrid = true;
  Surface surface(view.Width(), view.Height());
  renderer_->RedrawMap(view, surface, true);
  // These thresholds only show that both grids are drawn across much of the view.
  EXPECT_GT(Count(surface, MapRenderer::kHexGridColour), 1000);
  EXPECT_GT(Count(surface, MapRenderer::kTileGridColour), 500);
  // The item (20 x 20, bottom centre on world (3960, 1800)) covers the grids.
  EXPECT_EQ(Count(surface, Colour(art::kItem)), 20 * 20);
  // The top corner of tile (50, 50) lies on the tile grid.
  const GridPoint corner = CUtilites::TileToWorld(50, 50);
  const Pixel onCorner = surface.At(corner.x + 47 - view.viewX, corner.y - view.viewY);
  // The two grids can meet on this pixel, and either may be drawn last, so either colour passes.
  EXPECT_TRUE(onCorner == MapRenderer::kTileGridColour || onCorner == MapRenderer::kHexGridColour);
  view.hexGrid = view.tileGrid = false;
  renderer_->RedrawMap(view, surface, true);
  // With both grids off, no hex-grid colour remains.
  EXPECT_EQ(Count(surface, MapRenderer::kHexGridColour), 0);
}

// ---- what the game will do: the rule overlays and the light preview ----

// A channel-wise mix of two pixels, half and half; black darkens a pixel to half.
Pixel Half(Pixel a, Pixel b) { return ((a >> 1) & 0x7F7F7F) + ((b >> 1) & 0x7F7F7F); }

// A pixel darkened to light level l: each channel times (l + 1) / 16, rounded down.
Pixel AtLevel(Pixel pixel, int level) {
  const auto channel = [&](int shift) {
    // At level 15 the factor is 16 / 16 and the pixel is unchanged; at level 8 a channel of 0x80
    // becomes 0x80 * 9 / 16 = 72.
    return (((pixel >> shift) & 0xFF) * static_cast<Pixel>(level + 1) / 16) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

// Hexes are numbered row by row, 200 per row.
int Hex(int x, int y) { return y * 200 + x; }

// Builds an object on a hex, with the pid's type in its top byte and its number below.
MapObject At(int type, int number, std::uint32_t fid, int hex, std::uint32_t flags = 0) {
  MapObject object;
  object.position = hex;
  object.fid = fid;
  object.flags = flags;
  object.pid = (static_cast<std::uint32_t>(type) << 24) | static_cast<std::uint32_t>(number);
  return object;
}

// Reuses the renderer fixture, adding hex-based helpers for the rule-overlay and light-preview
// tests.
class RuleOverlaysTest : public MapRendererTest {
 protected:
  // A pixel well inside a hex: four rows above its anchor.
  static Point Inside(const MapView& view, int hex) {
    const Point anchor = view.HexToScreen(hex % 200, hex / 200);
    // The four rows are world pixels, scaled to the view's zoom.
    return {anchor.x, anchor.y - view.ScaledLength(4)};
  }

  // The floor tile in every cell of every elevation of the map.
  void FloorEverywhere() {
    // The cells hold 100 per row across all elevations, so this fills every elevation.
    for (int row = 0; row < static_cast<int>(map_.cells.size()) / 100; ++row) {
      for (int x = 0; x < 100; ++x) RenderGame::SetCell(map_, x, row, art::kFloorTile, 1);
    }
  }
};

// The light of the hex under a tile's middle darkens the tile, an object's own hex's light the
// object; at full ambient light the picture is the plain one.
TEST_F(RuleOverlaysTest, TheLightPreviewDarkensTilesAndObjectsByTheirHexesLight) {
  RenderGame::SetCell(map_, 50, 50, art::kFloorTile, 1);  // view (312, 240), hex (101, 101)
  RenderGame::SetCell(map_, 52, 50, art::kFloorTile, 1);  // view (216, 264), hex (105, 101)
  MapObject lamp = At(5, 1, art::kMiscFid, Hex(101, 101), object_flag::kFlat);
  lamp.lightRadius = 1;
  // An intensity of 65536 is full light, as the lamp's own hex shows below.
  lamp.lightIntensity = 65536;
  map_.objects[0] = {lamp, RenderGame::Placed(0, 1, art::kItemFid, 3700, 1700)};  // on (100, 100)
  ASSERT_NO_FATAL_FAILURE(Open());
  MapView view = Layers({kLayerFloor});
  view.layerVisible[kLayerItems] = true;
  const Surface plain = Draw(view);
  const Pixel floor = Colour(art::kFloor), item = Colour(art::kItem);

  view.rules.light = true;
  // At 0 percent ambient, every hex the lamp does not reach is at level 0.
  view.rules.ambientPercent = 0;
  Surface lit = Draw(view);
  EXPECT_EQ(lit.At(352, 258), floor) << "the lamp's own hex is at full light";
  EXPECT_EQ(lit.At(256, 282), AtLevel(floor, 0)) << "no light: 1/16 of each colour";
  // The item stands one step from the lamp: half of full light, level 8.
  EXPECT_EQ(Count(lit, AtLevel(item, 8)), 20 * 20);

  view.rules.ambientPercent = 60;  // 39 321 of 65 536: level 9
  lit = Draw(view);
  EXPECT_EQ(lit.At(256, 282), AtLevel(floor, 9));

  // At 100 percent ambient every hex is at level 15, and the whole picture must match the plain
  // draw.
  view.rules.ambientPercent = 100;
  lit = Draw(view);
  for (int y = 0; y < plain.Height(); ++y) {
    for (int x = 0; x < plain.Width(); ++x) ASSERT_EQ(lit.At(x, y), plain.At(x, y)) << x << "," << y;
  }
}

TEST_F(RuleOverlaysTest, BlockedHexesAreTintedAtEveryZoom) {
  map_.objects[0] = {At(3, 1, art::kWallFid, Hex(100, 100), object_flag::kMultiHex)};
  ASSERT_NO_FATAL_FAILURE(Open());
  // The check covers the unscaled step and two other zoom steps.
  for (const int step : {ViewTransform::kUnscaledStep, 1, 5}) {
    SCOPED_TRACE(ViewTransform::kZoomPercent[static_cast<std::size_t>(step)]);
    MapView view;
    view.layerVisible.fill(false);
    view.SetZoomStep(step, view.Width() / 2, view.Height() / 2);
    view.rules.blocking = true;
    const Surface surface = Draw(view);
    // Blocked hexes mix the tint half and half with what is under them, here the black background.
    const Pixel tint = Half(kBlack, kBlockedTint);
    // The multi-hex wall blocks its own hex and these three listed neighbours.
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
  // These six walls enclose hex (100, 100), so walking from the start cannot leave it.
  for (int hex : {Hex(99, 100), Hex(99, 101), Hex(100, 101), Hex(101, 101), Hex(101, 100), Hex(100, 99)}) {
    map_.objects[0].push_back(At(3, 1, art::kWallFid, hex));
  }
  // This flat misc object outside the room is the exit grid that the reach overlay crosses out.
  map_.objects[0].push_back(At(5, 16, art::kMiscFid, Hex(104, 100), object_flag::kFlat));
  map_.objects[0].back().extra = {1, static_cast<std::uint32_t>(Hex(10, 10)), 0, 0};
  map_.start = {100, 100, 0, 1};
  ASSERT_NO_FATAL_FAILURE(Open());
  MapView view = Layers({kLayerFloor});
  view.rules.reach = true;
  Surface surface = Draw(view);
  const Pixel floor = Colour(art::kFloor);
  const Point start = Inside(view, Hex(100, 100));
  EXPECT_EQ(surface.At(start.x, start.y), floor);
  const Point outside = Inside(view, Hex(106, 106));
  // A hex the start cannot reach is mixed half and half with black.
  EXPECT_EQ(surface.At(outside.x, outside.y), Half(floor, kBlack));
  EXPECT_GT(Count(surface, kUnreachableColour), 20) << "the exit grid's cross";

  // With reach off, the shading and the cross go away, and the exit and start overlays show
  // instead.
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
  // On elevation 1 no hex is shaded, because the start is on elevation 0.
  EXPECT_EQ(surface.At(outside.x, outside.y), floor) << "reach holds on the start's elevation only";
}

TEST_F(RuleOverlaysTest, SpatialScriptsAreRingsOfTheirRadius) {
  MapScript spatial = MakeMapScript(1, 0, 0);
  // Word 2 holds the centre hex and word 3 the radius, here 2.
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
    // Each ring hex is tested by probing one corner of its outline.
    const std::array<Point, ViewTransform::kHexCorners> corners = view.HexOutline(hex % 200, hex / 200);
    return surface.At(corners[7].x, corners[7].y) == kScriptColour;
  };
  EXPECT_TRUE(outlined(Hex(98, 101)));
  EXPECT_TRUE(outlined(Hex(102, 99)));
  EXPECT_FALSE(outlined(Hex(101, 101))) << "one step away";
  const Point centre = Inside(view, Hex(100, 100));
  // The centre is filled with the script colour mixed half and half over the black background.
  EXPECT_EQ(surface.At(centre.x, centre.y), Half(kBlack, kScriptColour));
}

}  // namespace
}  // namespace hexlor
