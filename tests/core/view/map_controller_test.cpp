// The mouse tools, keys and popup actions of the map view, and the mini map.
#include "core/view/map_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/view/mini_map.h"
#include "support/map_fixture.h"

namespace hexlor {
namespace {

using test::MapFixture;
namespace proto = test::proto;

// Stands in for the map window. Each callback is recorded, so tests can count redraws and
// repaints, read the status panel texts and see the cursor state. onRedraw runs inside each
// redraw, so a test can look at the view at that very moment.
class RecordingHost : public MapWindowHost {
 public:
  void RedrawMap(bool force) override {
    // Each redraw's force flag is kept in call order; the mini map test reads the last one.
    redraws.push_back(force);
    if (onRedraw) onRedraw();
  }
  void RepaintMap() override { ++repaints; }
  void RepaintMiniMap() override { ++miniRepaints; }
  void RefreshSelectionViews() override { ++refreshes; }
  void SetDragCursor(bool dragging) override { dragCursor = dragging; }
  void ShowProperties() override { ++propertiesShown; }
  // Panel 0 gets the tile text and panel 1 the hex text, as the hover and mini map tests read
  // them.
  void SetPanelText(int panel, const std::string& text) override { panels[panel] = text; }

  std::vector<bool> redraws;
  int repaints = 0, miniRepaints = 0, refreshes = 0, propertiesShown = 0;
  bool dragCursor = false;
  std::map<int, std::string> panels;
  std::function<void()> onRedraw;
};

// A game with tile and item images, a three-elevation map and a controller over it. The
// view stays at its start origin; hex kHex lies under the view's centre.
class MapControllerTest : public ::testing::Test {
 protected:
  // The files are put in place first and the workspace reloaded afterwards, so the workspace reads
  // the tile list, the five tile images of 80 x 36 and the eight item images of 20 x 30.
  void SetUp() override {
    fixture_.PutList("art\\tiles\\tiles.lst", {"blank.frm", "empty.frm", "grass.frm", "stone.frm",
                                               "sand.frm", "moss.frm"});
    for (const char* tile : {"empty", "grass", "stone", "sand", "moss"}) {
      fixture_.Put(std::string("art\\tiles\\") + tile + ".frm", WriteFrm(test::PatternImage(1, 1, 80, 36)));
    }
    std::vector<std::string> items;
    for (int i = 0; i < 8; ++i) {
      items.push_back("item" + std::to_string(i) + ".frm");
      fixture_.Put("art\\items\\" + items.back(), WriteFrm(test::PatternImage(1, 1, 20, 30)));
    }
    fixture_.PutList("art\\items\\items.lst", items);
    ASSERT_TRUE(fixture_.ReloadWorkspace());

    // hex_ is the hex under the view point (320, 240) at the start origin.
    hex_ = CUtilites::ScreenToHex(320, 240, view_.viewX, view_.viewY);
    MapFile map = MapFixture::EmptyMap(0x00);
    // The drug stands one hex row below the armor, and the key shares the armor's position on
    // elevation 1.
    map.objects[0] = {MapFixture::Object(0, proto::kArmor, Position(hex_)),
                      MapFixture::Object(0, proto::kDrug, Position({hex_.x, hex_.y + 1}))};
    map.objects[1] = {MapFixture::Object(0, proto::kKey, Position(hex_), 1)};
    document_ = fixture_.Open(map);
    ASSERT_NE(document_, nullptr) << fixture_.problem;
    test::CountingProgress progress;
    // Prototypes and images are loaded before the renderer and the controller are built over the
    // document.
    document_->LoadPrototypes(progress);
    document_->LoadImages(progress);
    renderer_ = std::make_unique<MapRenderer>(fixture_.workspace, *document_);
    controller_ = std::make_unique<MapController>(fixture_.workspace, *document_, *renderer_,
                                                  view_, surface_, host_);
    // The palette is read through a function each time it is used, so a test just assigns palette_
    // before a click.
    controller_->SetPalette([this] { return palette_; });
  }

  static std::int32_t Position(GridPoint hex) { return hex.y * 200 + hex.x; }

  // The view point in the middle of an object's 20 x 30 image standing on a hex.
  GridPoint ObjectPoint(GridPoint hex) const {
    const GridPoint anchor = CUtilites::HexToWorld(hex.x, hex.y);
    // 15 is half the 30-pixel image height, which lifts the point from the hex's anchor to the
    // middle of the image.
    return {anchor.x - view_.viewX, anchor.y - view_.viewY - 15};
  }

  void ClickAt(GridPoint point) {
    // Press, click and release are sent in the order the window delivers them.
    controller_->MouseDown(point.x, point.y, MouseButton::kLeft);
    controller_->Click();
    controller_->MouseUp(point.x, point.y, MouseButton::kLeft);
  }

  std::vector<std::int32_t> SelectedPositions(int elevation) {
    std::vector<std::int32_t> positions;
    CObjSet& objects = *document_->objects;
    ObjectWalk walk;
    for (Record r = objects.First(elevation, walk); r != kNoRecord; r = objects.Next(walk, elevation)) {
      // Positions come out in walk order, one for each selected object of that elevation.
      if (objects.IsSelected()) positions.push_back(objects.GetPosition());
    }
    return positions;
  }

  MapFixture fixture_;
  MapView view_;
  Surface surface_{MapView::kWidth, MapView::kHeight};
  RecordingHost host_;
  PaletteChoice palette_;
  GridPoint hex_;
  std::unique_ptr<MapDocument> document_;
  std::unique_ptr<MapRenderer> renderer_;
  std::unique_ptr<MapController> controller_;
};

TEST_F(MapControllerTest, SelectFloorDragsNeedBothCoordinatesToChange) {
  // Tool 3 selects floor. On elevation 2 the floor rows are offset by 2 * 100, hence the + 200
  // below.
  view_.toolMode = 3;
  view_.elevation = 2;
  controller_->MouseDown(300, 200, MouseButton::kLeft);
  controller_->MouseMove(360, 200);  // same y: ignored
  EXPECT_EQ(document_->tiles->selectionKind, CTileSet::Selection::kNone);
  controller_->MouseUp(360, 200, MouseButton::kLeft);  // counts as a click at the press point
  // The release after the ignored move selects the single tile under the press point, not the one
  // under the release.
  const GridPoint tile = CUtilites::ScreenToTile(300, 200, view_.viewX, view_.viewY);
  EXPECT_EQ(document_->tiles->floorSelection,
            (TileArea{tile.x, tile.y + 200, tile.x, tile.y + 200}));
  controller_->MouseDown(100, 100, MouseButton::kLeft);
  controller_->MouseMove(300, 260);
  // The area is ordered with min and max, whichever way the drag went.
  const GridPoint a = CUtilites::ScreenToTile(100, 100, view_.viewX, view_.viewY);
  const GridPoint b = CUtilites::ScreenToTile(300, 260, view_.viewX, view_.viewY);
  EXPECT_EQ(document_->tiles->floorSelection,
            (TileArea{std::min(a.x, b.x), std::min(a.y, b.y) + 200, std::max(a.x, b.x),
                      std::max(a.y, b.y) + 200}));
}

TEST_F(MapControllerTest, ClicksPickTheLastObjectHitOnAnOpaquePixel) {
  view_.toolMode = 2;
  const GridPoint upper = ObjectPoint(hex_);
  const GridPoint lower = ObjectPoint({hex_.x, hex_.y + 1});  // 16 right, 12 down: overlapping
  // Measured from the middle of the lower image, this point is at (-6, -2), inside its 20 x 30
  // image. Both images are hit, and the object walked later is picked.
  ClickAt({upper.x + 10, upper.y + 10});  // inside both images: the later one wins
  EXPECT_EQ(SelectedPositions(0), std::vector<std::int32_t>{Position({hex_.x, hex_.y + 1})});
  // Measured from the lower image's middle this point is at (-22, -20), beyond its 10-pixel half
  // width, so only the armor is hit.
  ClickAt({upper.x - 6, upper.y - 8});  // only the first one
  EXPECT_EQ(SelectedPositions(0), std::vector<std::int32_t>{Position(hex_)});
  // The later object's transparent top-left pixel lets the click through to the earlier one.
  ClickAt({lower.x - 10, lower.y - 15});
  EXPECT_EQ(SelectedPositions(0), std::vector<std::int32_t>{Position(hex_)});
  ClickAt({20, 20});  // empty ground clears the selection
  EXPECT_TRUE(SelectedPositions(0).empty());
}

TEST_F(MapControllerTest, RectangleSelectsAndShowsTheBandFromTheSecondMove) {
  view_.toolMode = 2;
  std::vector<bool> bandAtRedraw;
  // Records whether the band is visible at each redraw.
  host_.onRedraw = [&] { bandAtRedraw.push_back(view_.bandVisible); };
  const GridPoint point = ObjectPoint(hex_);
  controller_->MouseDown(point.x - 60, point.y - 60, MouseButton::kLeft);
  controller_->MouseMove(point.x + 40, point.y + 60);
  // The first move already selects both objects, although the band is not drawn yet.
  EXPECT_EQ(SelectedPositions(0).size(), 2u);
  // The rectangle now spans x from point.x - 60 to point.x - 5. The armor's image starts at
  // point.x - 10 and overlaps it, while the drug's starts at point.x + 6 and does not, so only the
  // armor stays selected.
  controller_->MouseMove(point.x - 5, point.y + 61);
  // Press (deselect), first move, second move: the band shows from the second move's redraw.
  EXPECT_EQ(bandAtRedraw, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(SelectedPositions(0), std::vector<std::int32_t>{Position(hex_)});
  controller_->MouseUp(point.x - 4, point.y + 61, MouseButton::kLeft);
  EXPECT_FALSE(view_.bandVisible);
  EXPECT_EQ(SelectedPositions(0).size(), 1u) << "a release keeps what the drag selected";
}

TEST_F(MapControllerTest, DrawToolsPutDownThePalettesEntry) {
  palette_ = {4, 5};
  view_.elevation = 1;
  const GridPoint anchor = CUtilites::TileToWorld(10, 20);
  // 40 and 18 are half of an 80 x 36 tile image, so this point is the middle of tile (10, 20).
  const GridPoint point{anchor.x + 40 - view_.viewX, anchor.y + 18 - view_.viewY};
  view_.toolMode = 6;
  const int used = fixture_.workspace.frames->UsedCount(4);
  // Moves made with no button held only preview: repaints happen, but the tile's use count stays
  // the same.
  for (int x = 0; x < 640; x += 40) controller_->MouseMove(x, 200);
  EXPECT_EQ(fixture_.workspace.frames->UsedCount(4), used) << "a preview does not use the tile";
  EXPECT_GT(host_.repaints, 0);
  ClickAt(point);
  // On elevation 1 the floor rows are offset by 100, so tile (10, 20) is stored at row 120.
  EXPECT_EQ(document_->tiles->GetFloor(10, 120), 5);
  EXPECT_EQ(fixture_.workspace.frames->UsedCount(4), used + 1);
  view_.toolMode = 4;
  ClickAt(point);
  // Tool 4 draws roof, which sits two right of and three down from the floor under the point. Tile
  // (10, 20) therefore becomes (12, 23), stored at row 123 on elevation 1.
  EXPECT_EQ(document_->tiles->GetRoof(12, 123), 5);
  EXPECT_TRUE(document_->IsModified());

  palette_ = {6, proto::kWeapon};  // the inventory tab puts down items
  view_.toolMode = 5;
  view_.elevation = 0;
  // Tool 5 puts an object down on elevation 0 at the clicked point.
  const std::int32_t total = document_->objects->TotalCount();
  ClickAt({320, 300});
  EXPECT_EQ(document_->objects->TotalCount(), total + 1);
  palette_ = {4, proto::kWeapon};  // the tiles tab draws no objects
  ClickAt({320, 350});
  EXPECT_EQ(document_->objects->TotalCount(), total + 1);
}

// The view point over the middle of a tile of the shown elevation.
GridPoint TileCentre(const MapView& view, int tx, int ty) {
  // The same 40 and 18 offsets lead from a tile's corner to its middle.
  const GridPoint corner = CUtilites::TileToWorld(tx, ty);
  return {corner.x + 40 - view.viewX, corner.y + 18 - view.viewY};
}

// The cells of the floor (or roof) fields of an elevation that differ from the tile given.
std::vector<GridPoint> CellsOtherThan(const CTileSet& tiles, int elevation, bool roof, std::uint16_t tile) {
  std::vector<GridPoint> cells;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) {
      // Each elevation's 100 rows follow those of the elevations before it, so elevation e uses
      // rows e * 100 to e * 100 + 99. The cells come out row by row.
      const int row = elevation * 100 + y;
      if ((roof ? tiles.GetRoof(x, row) : tiles.GetFloor(x, row)) != tile) cells.push_back({x, y});
    }
  }
  return cells;
}

// Holding the button paints on: every tile the mouse passes, one step a stroke. A click alone
// is the classic single tile; the rectangle and the flood are one step each too.
TEST_F(MapControllerTest, StrokesRectanglesAndFloodsAreOneStepEach) {
  // The map's fields hold tile 1 everywhere, so any cell other than 1 is exactly what was drawn.
  palette_ = {4, 2};
  view_.toolMode = 6;
  int told = 0;
  document_->SetHistoryListener([&] { ++told; });
  const GridPoint start = TileCentre(view_, 40, 50);
  controller_->MouseDown(start.x, start.y, MouseButton::kLeft);
  for (int tx = 41; tx <= 43; ++tx) {
    const GridPoint at = TileCentre(view_, tx, 50);
    controller_->MouseMove(at.x, at.y);
  }
  EXPECT_EQ(told, 0) << "the step ends with the stroke";
  EXPECT_FALSE(document_->IsModified());
  const GridPoint end = TileCentre(view_, 43, 50);
  // Only the release closes the stroke, and the four tiles passed then form one step.
  controller_->Click();
  controller_->MouseUp(end.x, end.y, MouseButton::kLeft);
  EXPECT_EQ(CellsOtherThan(*document_->tiles, 0, false, 1),
            (std::vector<GridPoint>{{40, 50}, {41, 50}, {42, 50}, {43, 50}}));
  EXPECT_EQ(document_->UndoName(), "Draw 4 floor tiles");
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(document_->IsModified());
  // A click on its own makes a step of its own.
  ClickAt(TileCentre(view_, 7, 8));
  EXPECT_EQ(document_->UndoName(), "Draw 1 floor tile");
  ASSERT_TRUE(document_->Undo());
  // Two undos take back the click and then the whole four-tile stroke.
  ASSERT_TRUE(document_->Undo());
  EXPECT_TRUE(CellsOtherThan(*document_->tiles, 0, false, 1).empty()) << "a stroke is one step";

  view_.paintShape = PaintShape::kRectangle;
  view_.toolMode = 4;  // the roof
  const GridPoint a = TileCentre(view_, 10, 10);
  // Tiles 10 to 12 across and 10 to 13 down make 3 columns by 4 rows, 12 cells.
  const GridPoint b = TileCentre(view_, 12, 13);
  controller_->MouseDown(a.x, a.y, MouseButton::kLeft);
  controller_->MouseMove(b.x, b.y);
  EXPECT_TRUE(view_.paintAreaVisible);
  EXPECT_TRUE(CellsOtherThan(*document_->tiles, 0, true, 1).empty()) << "the release fills";
  controller_->Click();
  controller_->MouseUp(b.x, b.y, MouseButton::kLeft);
  // The area outline shows only while the button is held.
  EXPECT_FALSE(view_.paintAreaVisible);
  const std::vector<GridPoint> roofs = CellsOtherThan(*document_->tiles, 0, true, 1);
  ASSERT_EQ(roofs.size(), 12u);
  EXPECT_EQ(roofs.front(), (GridPoint{12, 13})) << "roofs lie two right and three down";
  // With the +2, +3 roof offset, the filled cells run from (12, 13) to (14, 16).
  EXPECT_EQ(roofs.back(), (GridPoint{14, 16}));
  EXPECT_EQ(document_->UndoName(), "Fill roof 3 \u00d7 4");
  view_.toolMode = 6;
  ClickAt(TileCentre(view_, 70, 70));  // a click is a rectangle of one tile
  EXPECT_EQ(document_->tiles->GetFloor(70, 70), 2);
  EXPECT_EQ(document_->UndoName(), "Fill floor 1 \u00d7 1");
  // The one-tile fill is undone, so the flood starts from plain fields.
  ASSERT_TRUE(document_->Undo());

  // A flood stays within the tiles joined to the one clicked, and within its elevation.
  view_.paintShape = PaintShape::kFlood;
  view_.toolMode = 6;
  // Draws a ring of tile 3 along the border of the square 20..24. The ring takes 16 cells and
  // encloses the 3 x 3 cells from 21 to 23.
  for (int i = 20; i <= 24; ++i) {
    for (const GridPoint cell : {GridPoint{i, 20}, GridPoint{i, 24}, GridPoint{20, i}, GridPoint{24, i}}) {
      document_->tiles->SetFloor(cell.x, cell.y, 0, 3);
    }
  }
  palette_ = {4, 4};
  ClickAt(TileCentre(view_, 22, 22));
  // The flood from (22, 22) stops at the ring: 16 ring cells plus 9 filled cells make 25 cells
  // other than 1.
  EXPECT_EQ(CellsOtherThan(*document_->tiles, 0, false, 1).size(), 16u + 9u);
  EXPECT_EQ(document_->tiles->GetFloor(21, 23), 4);
  EXPECT_EQ(document_->UndoName(), "Flood fill 9 floor tiles");
  ClickAt(TileCentre(view_, 60, 60));
  // Outside the ring the flood covers the rest of the 100 x 100 field: 10000 - 25 = 9975.
  EXPECT_EQ(document_->UndoName(), "Flood fill 9975 floor tiles");
  EXPECT_TRUE(CellsOtherThan(*document_->tiles, 1, false, 1).empty()) << "elevation 1 untouched";
}

TEST_F(MapControllerTest, AnObjectStrokePutsOneObjectOnEachHexPassed) {
  palette_ = {0, proto::kArmor};
  view_.toolMode = 5;
  const std::int32_t total = document_->objects->TotalCount();
  // The stroke starts four hexes right of and below hex_, clear of the two objects already there.
  const GridPoint first{hex_.x + 4, hex_.y + 4};
  const auto hexPoint = [&](int dx) {
    const GridPoint anchor = CUtilites::HexToWorld(first.x + dx, first.y);
    // Four pixels above the anchor keeps the point inside that hex.
    return GridPoint{anchor.x - view_.viewX, anchor.y - view_.viewY - 4};
  };
  controller_->MouseDown(hexPoint(0).x, hexPoint(0).y, MouseButton::kLeft);
  // The path visits hexes 0, 1, 2, 1 and 0. A hex passed twice gets only its first object, so
  // three objects are added.
  for (int dx : {1, 2, 1, 0}) controller_->MouseMove(hexPoint(dx).x, hexPoint(dx).y);  // and back
  controller_->Click();
  controller_->MouseUp(hexPoint(0).x, hexPoint(0).y, MouseButton::kLeft);
  EXPECT_EQ(document_->objects->TotalCount(), total + 3);
  EXPECT_EQ(document_->UndoName(), "Add 3 objects");
  std::vector<std::int32_t> added = test::Positions(*document_->objects, 0);
  std::sort(added.begin(), added.end());
  for (int dx : {0, 1, 2}) {
    EXPECT_EQ(std::count(added.begin(), added.end(), Position({first.x + dx, first.y})), 1) << dx;
  }
  // One undo removes all three, because the stroke was one step.
  ASSERT_TRUE(document_->Undo());
  EXPECT_EQ(document_->objects->TotalCount(), total);
}

// The mini map shows every edit at once, strokes and undos alike.
TEST_F(MapControllerTest, MiniMapFollowsEveryStep) {
  Surface picture(MiniMap::kWidth, MiniMap::kHeight);
  MiniMap mini(fixture_.workspace, *document_, view_, picture, host_);
  mini.BuildMiniMap();
  // Tile (x, y) of elevation 0 is pixel (99 - x, y), so tile (30, 40) is pixel (69, 40), which
  // starts out black.
  ASSERT_EQ(picture.At(99 - 30, 40), kBlack);
  palette_ = {4, 2};
  view_.toolMode = 6;
  ClickAt(TileCentre(view_, 30, 40));
  // The mini map catches up only when FollowTiles is called, once after the edit and again after
  // the undo.
  mini.FollowTiles();
  EXPECT_NE(picture.At(99 - 30, 40), kBlack);
  ASSERT_TRUE(document_->Undo());
  mini.FollowTiles();
  EXPECT_EQ(picture.At(99 - 30, 40), kBlack);
}

// An object whose image cannot be loaded stands as a placeholder on its hex: drawn, picked,
// moved and deleted like any object.
TEST_F(MapControllerTest, AnObjectWithoutItsImageIsAPlaceholderThatSelectsMovesAndDeletes) {
  MapFile map = MapFixture::EmptyMap(0x0C);
  MapObject lost = MapFixture::Object(0, proto::kArmor, Position(hex_));
  lost.fid = 0x00000050;  // no such line in the items' art list
  map.objects[0] = {lost};
  document_ = fixture_.Open(map);
  ASSERT_NE(document_, nullptr) << fixture_.problem;
  renderer_ = std::make_unique<MapRenderer>(fixture_.workspace, *document_);
  controller_ = std::make_unique<MapController>(fixture_.workspace, *document_, *renderer_, view_,
                                                surface_, host_);
  // With the floor hidden, any non-black pixel near the hex comes from the placeholder.
  view_.layerVisible[kLayerFloor] = false;
  renderer_->RedrawMap(view_, surface_, true);
  const Point anchor = view_.HexToScreen(hex_.x, hex_.y);
  int lit = 0;
  // Scans a 40 x 50 window around the hex's screen anchor, mostly above it, where a standing
  // object is drawn.
  for (int y = anchor.y - 40; y < anchor.y + 10; ++y) {
    for (int x = anchor.x - 20; x < anchor.x + 20; ++x) lit += surface_.At(x, y) != kBlack ? 1 : 0;
  }
  EXPECT_GT(lit, 20) << "the placeholder is drawn";
  view_.toolMode = 2;
  // Two pixels above the anchor lies inside the placeholder.
  ClickAt({anchor.x, anchor.y - 2});
  EXPECT_EQ(SelectedPositions(0), std::vector<std::int32_t>{Position(hex_)});
  // A move of (2, 1) shifts the object two hexes right and one row down.
  EXPECT_TRUE(controller_->MoveSelectedObjects(2, 1));
  EXPECT_EQ(SelectedPositions(0), std::vector<std::int32_t>{Position({hex_.x + 2, hex_.y + 1})});
  controller_->DeleteSelection();
  EXPECT_EQ(document_->objects->TotalCount(), 0);
}

TEST_F(MapControllerTest, MovingSelectedObjectsIsAllOrNothing) {
  view_.toolMode = 2;
  // ObjectPoint(hex_) hits only the armor, so the click selects it alone on elevation 0.
  ClickAt(ObjectPoint(hex_));
  // The elevation-1 object is selected too: a move of elevation 0 must leave it alone.
  CObjSet& objects = *document_->objects;
  ObjectWalk walk;
  objects.First(1, walk);
  objects.Select();
  // Only elevation 0's selection moves, three hexes right, while the key keeps hex_.
  EXPECT_TRUE(controller_->MoveSelectedObjects(3, 0));
  EXPECT_EQ(SelectedPositions(0), std::vector<std::int32_t>{Position({hex_.x + 3, hex_.y})});
  EXPECT_EQ(SelectedPositions(1), std::vector<std::int32_t>{Position(hex_)});
  // Moving 300 rows down would leave the 200-row grid, so nothing moves and false is returned.
  EXPECT_FALSE(controller_->MoveSelectedObjects(0, 300));
  EXPECT_EQ(SelectedPositions(0), std::vector<std::int32_t>{Position({hex_.x + 3, hex_.y})});
}

// Moves and draws at the grid's edges: nothing may land off the grid or on hex 0, which
// marks inventory entries; a group move where one object would leave moves none of them.
TEST_F(MapControllerTest, GridEdgesStopMovesAndDraws) {
  MapFile map = MapFixture::EmptyMap(0x0C);
  map.objects[0] = {MapFixture::Object(0, proto::kArmor, Position({1, 0})),
                    MapFixture::Object(0, proto::kDrug, Position({5, 199})),
                    MapFixture::Object(0, proto::kKey, Position({199, 50}))};
  document_ = fixture_.Open(map);
  ASSERT_NE(document_, nullptr) << fixture_.problem;
  renderer_ = std::make_unique<MapRenderer>(fixture_.workspace, *document_);
  controller_ = std::make_unique<MapController>(fixture_.workspace, *document_, *renderer_, view_,
                                                surface_, host_);
  controller_->SetPalette([this] { return palette_; });
  CObjSet& objects = *document_->objects;
  const auto select = [&](GridPoint hex) {
    ObjectWalk walk;
    for (Record r = objects.First(0, walk); r != kNoRecord; r = objects.Next(walk, 0)) {
      if (objects.GetPosition() == Position(hex)) objects.Select();
    }
  };
  select({1, 0});
  // From (1, 0), a step of -1 reaches hex 0, -2 leaves the grid on the left, and one row up leaves
  // it at the top.
  EXPECT_FALSE(controller_->MoveSelectedObjects(-1, 0)) << "onto hex 0";
  EXPECT_FALSE(controller_->MoveSelectedObjects(-2, 0)) << "off the left edge";
  EXPECT_FALSE(controller_->MoveSelectedObjects(0, -1)) << "off the top edge";
  select({5, 199});
  // The drug on row 199 would reach row 200, so the armor stays put too, even though it could have
  // moved.
  EXPECT_FALSE(controller_->MoveSelectedObjects(0, 1)) << "the drug would leave at the bottom";
  EXPECT_EQ(SelectedPositions(0), (std::vector<std::int32_t>{Position({1, 0}), Position({5, 199})}));
  // Moving two right keeps both on the grid, at (3, 0) and (7, 199).
  EXPECT_TRUE(controller_->MoveSelectedObjects(2, 0));
  EXPECT_EQ(SelectedPositions(0), (std::vector<std::int32_t>{Position({3, 0}), Position({7, 199})}));

  // Drawing an object: hexes off the grid and hex 0 take nothing.
  objects.DeselectAll();
  palette_ = {0, proto::kArmor};
  view_.toolMode = 5;
  const std::int32_t total = objects.TotalCount();
  for (GridPoint hex : {GridPoint{-1, 10}, GridPoint{10, -1}, GridPoint{200, 10}, GridPoint{0, 0}}) {
    const GridPoint anchor = CUtilites::HexToWorld(hex.x, hex.y);
    // The view is scrolled so that each target hex lies under the point (320, 240); the assert
    // checks that the hex x really maps there.
    view_.viewX = anchor.x - 320;
    view_.viewY = anchor.y - 240;
    ASSERT_EQ(CUtilites::ScreenToHex(320, 240, view_.viewX, view_.viewY).x, hex.x);
    ClickAt({320, 240});
    EXPECT_EQ(objects.TotalCount(), total) << hex.x << ", " << hex.y;
  }
}

// Drags are many moves: each one acts from where the last one left off.
TEST_F(MapControllerTest, DragsFollowEveryMove) {
  view_.toolMode = 0;  // the hand
  controller_->MouseMove(50, 50);
  // Without a press, the hand does not scroll.
  EXPECT_EQ(view_.viewX, MapView::kStartX) << "no drag without the button";
  controller_->MouseDown(100, 100, MouseButton::kLeft);
  EXPECT_TRUE(host_.dragCursor);
  controller_->MouseMove(110, 105);
  controller_->MouseMove(130, 95);
  controller_->MouseMove(131, 95);
  // The moves add up to 31 right and 5 up from the press, so the view moves the other way: x back
  // by 31 and y down by 5.
  EXPECT_EQ(view_.viewX, MapView::kStartX - 31);
  EXPECT_EQ(view_.viewY, MapView::kStartY + 5);
  controller_->MouseUp(131, 95, MouseButton::kLeft);
  EXPECT_FALSE(host_.dragCursor);
  // After the release, moves no longer scroll.
  controller_->MouseMove(200, 200);
  EXPECT_EQ(view_.viewX, MapView::kStartX - 31);

  view_.toolMode = 2;
  ClickAt(ObjectPoint(hex_));
  ASSERT_EQ(SelectedPositions(0), std::vector<std::int32_t>{Position(hex_)});
  view_.toolMode = 7;
  const GridPoint start = ObjectPoint(hex_);
  controller_->MouseDown(start.x, start.y, MouseButton::kLeft);
  // Five steps of 16 right and 12 down, each taken from where the last one left off.
  for (int step = 1; step <= 5; ++step) controller_->MouseMove(start.x + 16 * step, start.y + 12 * step);
  controller_->MouseUp(start.x + 80, start.y + 60, MouseButton::kLeft);
  const GridPoint from = CUtilites::ScreenToHex(start.x, start.y, view_.viewX, view_.viewY);
  const GridPoint to = CUtilites::ScreenToHex(start.x + 80, start.y + 60, view_.viewX, view_.viewY);
  // The drag has to cross hex rows so that the vertical part of the move is tested.
  ASSERT_NE(to.y, from.y);
  EXPECT_EQ(SelectedPositions(0),
            std::vector<std::int32_t>{Position({hex_.x + to.x - from.x, hex_.y + to.y - from.y})});
  controller_->MouseMove(start.x + 200, start.y + 200);
  EXPECT_EQ(SelectedPositions(0),
            std::vector<std::int32_t>{Position({hex_.x + to.x - from.x, hex_.y + to.y - from.y})})
      << "the release ends the move";

  view_.toolMode = 1;  // select roof, dragged out and back
  controller_->MouseDown(300, 300, MouseButton::kLeft);
  controller_->MouseMove(500, 400);
  // The second move comes back past the press point, so the area spans from the press to the last
  // point, with the +2, +3 roof offset applied.
  controller_->MouseMove(250, 250);
  const GridPoint a = CUtilites::ScreenToTile(300, 300, view_.viewX, view_.viewY);
  const GridPoint b = CUtilites::ScreenToTile(250, 250, view_.viewX, view_.viewY);
  EXPECT_EQ(document_->tiles->roofSelection,
            (TileArea{std::min(a.x, b.x) + 2, std::min(a.y, b.y) + 3, std::max(a.x, b.x) + 2,
                      std::max(a.y, b.y) + 3}));
}

TEST_F(MapControllerTest, KeysPopupAndTheLogDump) {
  controller_->KeyDown(MapKey::kLeft, false);
  controller_->KeyDown(MapKey::kDown, false);
  // Each arrow key scrolls the view by 32 pixels.
  EXPECT_EQ(view_.viewX, MapView::kStartX - 32);
  EXPECT_EQ(view_.viewY, MapView::kStartY + 32);
  EXPECT_FALSE(controller_->DeleteEnabled());
  // Enter with the second argument true opens the properties. Delete was refused just before,
  // because nothing was selected.
  controller_->KeyDown(MapKey::kEnter, true);
  EXPECT_EQ(host_.propertiesShown, 1);

  // Selects the roof area from 3 to 5 across and 4 to 6 down, on elevation 0.
  document_->tiles->SelectArea(CTileSet::Selection::kRoof, {3, 4, 5, 6}, 0);
  EXPECT_TRUE(controller_->DeleteEnabled());
  // Properties are refused for a tile area.
  EXPECT_FALSE(controller_->PropertiesEnabled());
  const std::int32_t total = document_->objects->TotalCount();
  controller_->DeleteSelection();
  // Deleting the area resets its roofs to 1. With the +2, +3 offset, its corners lie at (5, 7) and
  // (7, 9), and no object is deleted.
  EXPECT_EQ(document_->tiles->GetRoof(5, 7), 1);
  EXPECT_EQ(document_->tiles->GetRoof(7, 9), 1);
  EXPECT_EQ(document_->objects->TotalCount(), total);

  fixture_.ClearLog();
  view_.toolMode = 2;
  ClickAt(ObjectPoint(hex_));
  // F5 writes the selected object's type, ID and hex to the log.
  controller_->KeyDown(MapKey::kF5, false);
  EXPECT_EQ(fixture_.LogLines(),
            std::vector<std::string>{"Object type=0, ID=1[" + std::to_string(hex_.x) + ", " +
                                     std::to_string(hex_.y) + "]"});
  // Hovering writes the hex under the pointer to panel 1 and the tile under it to panel 0.
  controller_->MouseMove(320, 240);
  const GridPoint under = CUtilites::ScreenToHex(320, 240, view_.viewX, view_.viewY);
  EXPECT_EQ(host_.panels[1], "HEX: (" + std::to_string(under.x) + ", " + std::to_string(under.y) + ")");
  EXPECT_EQ(host_.panels[0].rfind("TILE: (", 0), 0u);
}

TEST_F(MapControllerTest, MiniMapShowsTheFloorAndMovesTheView) {
  // Puts floor tile 2 at (0, 0) of elevation 0.
  document_->tiles->SetFloor(0, 0, 0, 2);
  Surface picture(MiniMap::kWidth, MiniMap::kHeight);
  MiniMap mini(fixture_.workspace, *document_, view_, picture, host_);
  mini.BuildMiniMap();
  EXPECT_NE(picture.At(99, 0), kBlack) << "tile (0, 0) of elevation 0 is the top-right pixel";
  EXPECT_EQ(picture.At(98, 0), kBlack) << "empty cells stay black";
  mini.UpdateLocator();
  EXPECT_EQ(mini.locatorX, 39);
  EXPECT_EQ(mini.locatorY, 39);
  // The locator inverts the pixels it covers, so this pixel holds an inverted colour while the
  // locator is drawn there.
  const Pixel before = picture.At(48, 39);  // on the locator's top corner
  // y 150 lies in the band of elevation 1, so the press switches to that elevation and moves the
  // view to the point pressed.
  mini.MouseDown(49, 150, true);
  EXPECT_EQ(view_.elevation, 1);
  EXPECT_EQ(view_.viewX, 3632);
  EXPECT_EQ(view_.viewY, 1560);
  EXPECT_TRUE(host_.redraws.back()) << "a new elevation forces the redraw";
  mini.UpdateLocator();
  EXPECT_NE(mini.locatorY, 39);
  // Erasing the locator flips the pixel's colour bits back.
  EXPECT_EQ(picture.At(48, 39), before ^ 0x00FFFFFF) << "the old mark is gone";
  // x -20 is taken as x 0, which is tile x 99, and y 150 is row 50 of elevation 1's band.
  mini.MouseMove(-20, 150);
  EXPECT_EQ(host_.panels[0], "TILE: (99, 50)");
  // The view follows the drag to the clamped point.
  EXPECT_EQ(view_.viewX, CUtilites::MiniMapToView(0, 150).viewX);
  mini.MouseUp(true);
  mini.MouseMove(10, 10);
  EXPECT_EQ(view_.elevation, 1) << "moves without the button only show the tile";
}

TEST_F(MapControllerTest, AbsentElevationsAreSkippedAndThePlayerStartComesFromTheView) {
  // The controller and renderer were built over the old document, so they are dropped before that
  // document is replaced.
  controller_.reset();
  renderer_.reset();
  MapFile map = MapFixture::EmptyMap(0x04);  // elevations 0 and 2
  map.cells[10000] = 0x00010002;             // tile (0, 0) of elevation 2
  document_ = fixture_.Open(map);
  ASSERT_NE(document_, nullptr) << fixture_.problem;
  test::CountingProgress progress;
  document_->LoadImages(progress);
  renderer_ = std::make_unique<MapRenderer>(fixture_.workspace, *document_);
  controller_ = std::make_unique<MapController>(fixture_.workspace, *document_, *renderer_,
                                                view_, surface_, host_);

  Surface picture(MiniMap::kWidth, MiniMap::kHeight);
  MiniMap mini(fixture_.workspace, *document_, view_, picture, host_);
  mini.BuildMiniMap();
  // Elevation 2's band starts at row 200 of the picture.
  EXPECT_NE(picture.At(99, 200), kBlack) << "elevation 2 is the bottom band";
  mini.MouseDown(49, 150, true);
  EXPECT_EQ(view_.elevation, 0) << "the band of elevation 1 takes no presses";
  // The refused press makes no redraw either.
  EXPECT_TRUE(host_.redraws.empty());
  mini.MouseDown(49, 250, true);
  EXPECT_EQ(view_.elevation, 2);

  // From elevation 2 a step down skips the absent elevation 1 and lands on 0, and a further step
  // down has nowhere to go and returns false. Stepping up behaves the same way back to 2.
  const std::pair<int, int> steps[] = {{-1, 0}, {-1, 0}, {1, 2}, {1, 2}};
  for (const auto& [step, elevation] : steps) {
    EXPECT_EQ(controller_->StepElevation(step), view_.elevation != elevation);
    EXPECT_EQ(view_.elevation, elevation);
  }
  EXPECT_FALSE(controller_->SetElevation(1)) << "absent";
  EXPECT_EQ(view_.elevation, 2);

  EXPECT_FALSE(controller_->PlayerStartEnabled(-4000, 240)) << "off the hex grid";
  ASSERT_TRUE(controller_->PlayerStartEnabled(320, 240));
  const GridPoint hex = CUtilites::ScreenToHex(320, 240, view_.viewX, view_.viewY);
  // The start takes the hex under the point, the shown elevation 2 and 0 as its last field.
  EXPECT_TRUE(controller_->SetPlayerStartAt(320, 240));
  EXPECT_EQ(document_->header->GetPlayerStart(), (PlayerStart{hex.x, hex.y, 2, 0}));
  EXPECT_TRUE(document_->IsModified());
  EXPECT_FALSE(controller_->SetPlayerStartAt(320, 240)) << "already there";
}

// The Edit menu's selection commands take the shown elevation's objects of the visible layers.
TEST_F(MapControllerTest, SelectAllSameAndInvertTakeTheShownElevationsVisibleObjects) {
  CObjSet& objects = *document_->objects;
  const GridPoint below{hex_.x, hex_.y + 2};
  // Adds a second armor two rows below hex_, on elevation 0.
  ASSERT_TRUE(objects.AddObject(below.x, below.y, 0, 0, proto::kArmor));
  auto recordAt = [&](GridPoint hex) {
    ObjectWalk walk;
    for (Record r = objects.First(0, walk); r != kNoRecord; r = objects.Next(walk, 0)) {
      if (objects.GetPosition() == Position(hex)) return r;
    }
    return kNoRecord;
  };
  const GridPoint drug{hex_.x, hex_.y + 1};
  // Script 5 goes to the drug and to the new armor, but not to the armor on hex_.
  objects.AssignScript(recordAt(drug), 5);
  objects.AssignScript(recordAt(below), 5);

  // Three objects are selected on elevation 0, and the key on elevation 1 is left alone.
  EXPECT_EQ(controller_->SelectAllObjects(), 3);
  EXPECT_TRUE(SelectedPositions(1).empty());
  controller_->SelectRecords({recordAt(hex_)}, false);
  // Both armors share the prototype of the armor on hex_.
  EXPECT_EQ(controller_->SelectSamePrototype(), 2);
  EXPECT_EQ(SelectedPositions(0), (std::vector<std::int32_t>{Position(hex_), Position(below)}));
  // Inverting the selection leaves only the drug selected.
  EXPECT_EQ(controller_->InvertSelection(), 1);
  EXPECT_EQ(SelectedPositions(0), std::vector<std::int32_t>{Position(drug)});
  // The drug's script 5 also belongs to the armor below.
  EXPECT_EQ(controller_->SelectSameScript(), 2);
  EXPECT_EQ(SelectedPositions(0), (std::vector<std::int32_t>{Position(drug), Position(below)}));
  controller_->SelectRecords({recordAt(hex_)}, false);
  EXPECT_EQ(controller_->SelectSameScript(), 1) << "no script: the selection stays";
  // An object whose offset puts it out of any drawing's reach is still the elevation's.
  objects.SetCurrent(recordAt(below));
  objects.SetField(3, 0x4C4B5435);
  EXPECT_EQ(controller_->SelectAllObjects(), 3);
  // Even a rectangle spanning ±100000 misses that object.
  controller_->SelectObjectsInRect(-100000, -100000, 100000, 100000);
  EXPECT_EQ(objects.SelectedCount(), 2) << "no rectangle takes it";
  view_.layerVisible[kLayerItems] = false;
  // With the items layer hidden, there is nothing left to select.
  EXPECT_EQ(controller_->SelectAllObjects(), 0);
}

// Cut takes away what it copied from the shown elevation and nothing selected elsewhere.
TEST_F(MapControllerTest, CutLeavesWhatIsSelectedOnOtherElevations) {
  CObjSet& objects = *document_->objects;
  for (int elevation : {0, 1}) {
    // Selects every object on both elevations.
    ObjectWalk walk;
    for (Record r = objects.First(elevation, walk); r != kNoRecord; r = objects.Next(walk, elevation)) objects.Select();
  }
  // The floor area lies on elevation 1, in rows 103 and 104.
  document_->tiles->SelectArea(CTileSet::Selection::kFloor, {3, 103, 4, 104}, 1);
  const std::uint16_t floor = document_->tiles->GetFloor(3, 103);
  // Copy and cut take only elevation 0's two objects, and the tile area is not taken.
  const CopiedGroup cut = controller_->CopySelection();
  ASSERT_TRUE(controller_->CutSelection());
  EXPECT_EQ(cut.objects.size(), 2u);
  EXPECT_EQ(cut.tiles.layer, CTileSet::Selection::kNone) << "the area lies on elevation 1";
  EXPECT_EQ(objects.ElevationCount(0), 0);
  EXPECT_EQ(objects.ElevationCount(1), 1);
  // The floor under the area is kept.
  EXPECT_EQ(document_->tiles->GetFloor(3, 103), floor);
  EXPECT_EQ(document_->UndoName(), "Cut 2 objects");
  // One undo brings both objects back.
  ASSERT_TRUE(document_->Undo());
  EXPECT_EQ(objects.ElevationCount(0), 2);
}

// "Set player start here" takes the hex under the point through the view, at every zoom: a
// point in the middle of a hex's outline starts the player on that hex.
TEST_F(MapControllerTest, SetPlayerStartHereFollowsTheZoom) {
  // The target is two hexes right of hex_ and one row down.
  const GridPoint target{hex_.x + 2, hex_.y + 1};
  for (int step : {1, 0, 5, 3}) {
    // Each step zooms about the view point (320, 240).
    view_.SetZoomStep(step, 320, 240);
    Point middle{0, 0};
    for (const Point corner : view_.HexOutline(target.x, target.y)) {
      middle.x += corner.x;
      middle.y += corner.y;
    }
    // The average of the outline's corners is the middle of the hex at this zoom.
    middle = {middle.x / ViewTransform::kHexCorners, middle.y / ViewTransform::kHexCorners};
    ASSERT_TRUE(controller_->PlayerStartEnabled(middle.x, middle.y));
    controller_->SetPlayerStartAt(middle.x, middle.y);
    const PlayerStart start = document_->header->GetPlayerStart();
    EXPECT_EQ((GridPoint{start.x, start.y}), target) << "zoom step " << step;
  }
}

// Delete in the object list deletes the listed objects and leaves a selected tile area alone.
TEST_F(MapControllerTest, DeletingTheSelectedObjectsLeavesTheTileArea) {
  // Selects only the armor on hex_.
  test::SelectAt(*document_->objects, 0, {Position(hex_)});
  document_->tiles->SetFloor(3, 3, 0, 4);
  document_->tiles->SelectArea(CTileSet::Selection::kFloor, {3, 3, 4, 4}, 0);
  ASSERT_TRUE(controller_->DeleteSelectedObjects());
  // The drug remains.
  EXPECT_EQ(document_->objects->ElevationCount(0), 1);
  EXPECT_EQ(document_->tiles->GetFloor(3, 3), 4);
  EXPECT_EQ(document_->tiles->selectionKind, CTileSet::Selection::kFloor);
  EXPECT_EQ(document_->UndoName(), "Delete 1 object");
  EXPECT_FALSE(controller_->DeleteSelectedObjects()) << "nothing selected any more";
}

// A cut whose deletion is refused cuts nothing, the tile area neither.
TEST_F(MapControllerTest, ARefusedCutChangesNothing) {
  CObjSet& objects = *document_->objects;
  ObjectWalk walk;
  objects.First(0, walk);
  objects.Select();
  // The armor is selected, and Next moves the cursor to the drug, whose field is then broken
  // inside a step named "Break".
  objects.Next(walk, 0);
  // Item 50, which does not exist: no rebuild walks any more.
  document_->Change("Break", [&] { objects.SetField(0x2C / 4, 0x00000032); });
  document_->tiles->SelectArea(CTileSet::Selection::kFloor, {3, 3, 4, 4}, 0);
  // A snapshot taken to show that the refused cut changes nothing.
  const std::string before = document_->Serialize();
  EXPECT_FALSE(controller_->CutSelection());
  EXPECT_EQ(document_->Serialize() == before, true);
  // No step was added, so the last step is still the breaking one, and a warning is waiting to be
  // shown.
  EXPECT_EQ(document_->UndoName(), "Break");
  EXPECT_TRUE(fixture_.workspace.warnings.HasPending());
}

// Every ended step, undo, redo and save tells whoever shows the history, once; a move drag's
// step ends with the release, or with whatever cuts the drag off (a popup menu, a lost focus),
// and no later change falls into it.
TEST_F(MapControllerTest, NoStepOutlivesTheGestureThatOpenedIt) {
  int told = 0;
  // Counts the history notifications.
  document_->SetHistoryListener([&] { ++told; });
  CObjSet& objects = *document_->objects;
  const Point at = view_.HexToScreen(hex_.x, hex_.y);
  test::SelectAt(objects, 0, {Position(hex_)});
  view_.toolMode = 7;
  controller_->MouseDown(at.x, at.y, MouseButton::kLeft);
  // The drag opens a step that holds the move but has not ended, so nothing is notified yet,
  // IsModified stays false and HasUnsavedChanges is true.
  controller_->MouseMove(at.x - 64, at.y);
  EXPECT_EQ(told, 0);
  EXPECT_TRUE(document_->HasUnsavedChanges()) << "the open step holds a change";
  EXPECT_FALSE(document_->IsModified());
  controller_->CancelGesture();  // a popup menu took the release
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(document_->InStep());
  EXPECT_EQ(document_->UndoName(), "Move 1 object");
  // With no button held, the move no longer acts.
  controller_->MouseMove(at.x - 128, at.y);
  EXPECT_EQ(document_->UndoName(), "Move 1 object") << "no button is held any more";
  // Delete ends a step of its own.
  controller_->DeleteSelection();
  EXPECT_EQ(told, 2);
  EXPECT_EQ(document_->UndoName(), "Delete 1 object");

  // Any other change ends a gesture's step first, whoever makes it.
  test::SelectAt(objects, 0, {Position({hex_.x, hex_.y + 1})});
  const Point drug = view_.HexToScreen(hex_.x, hex_.y + 1);
  // A new move drag opens a step on the drug.
  controller_->MouseDown(drug.x, drug.y, MouseButton::kLeft);
  controller_->MouseMove(drug.x + 64, drug.y);
  std::string error;
  // Renaming first ends the drag's open step and then makes a step of its own, so undoing the
  // rename uncovers the move.
  ASSERT_TRUE(document_->SetName("OTHER.MAP", error));
  EXPECT_EQ(document_->UndoName(), "Rename map");
  ASSERT_TRUE(document_->Undo());
  EXPECT_EQ(document_->UndoName(), "Move 1 object");
  // The release finds its step already ended and adds none.
  controller_->MouseUp(drug.x + 64, drug.y, MouseButton::kLeft);
  EXPECT_EQ(document_->UndoName(), "Move 1 object") << "the release ends no step of another";
  const int beforeRedo = told;
  // Redo and Save each notify once.
  ASSERT_TRUE(document_->Redo());
  EXPECT_EQ(told, beforeRedo + 1);
  ASSERT_TRUE(document_->Save(fixture_.dir.File("saved.map"), error));
  EXPECT_EQ(told, beforeRedo + 2);
}

}  // namespace
}  // namespace hexlor
