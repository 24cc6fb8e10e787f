// The draw tools of the map view: the previews of what they put down, strokes of tiles and
// objects, and the rectangles and floods of the floor and roof tools. Each stroke, rectangle
// and flood is one step of the history.
#include <algorithm>
#include <cstdlib>

#include "core/platform/counted.h"
#include "core/view/map_controller.h"

namespace hexlor {
namespace {

constexpr int kTileType = 4;
constexpr int kInventoryTab = 6;
constexpr int kHexes = 200;
// View pixels between two points a stroke paints at: no tile or hex on the mouse's way is
// stepped over at any zoom (a hex is 8 view pixels wide at 25 %).
constexpr int kStrokeStep = 2;

// The object type the draw tools put down for a palette tab (the inventory tab lists items).
int TypeOfTab(int tab) { return tab == kInventoryTab ? 0 : tab; }

// Hexes off the grid, and hex 0 (the position that marks inventory entries), take no object.
bool TakesObjects(GridPoint hex) {
  return hex.x >= 0 && hex.x < kHexes && hex.y >= 0 && hex.y < kHexes && (hex.x != 0 || hex.y != 0);
}

bool OnTileGrid(GridPoint tile) {
  return tile.x >= 0 && tile.x < CTileSet::kWidth && tile.y >= 0 && tile.y < CTileSet::kRowsPerElevation;
}

}  // namespace

bool MapController::PaintsTiles() const {
  return (view_.toolMode == kDrawFloor || view_.toolMode == kDrawRoof) && DrawsTiles(palette_());
}

bool MapController::PaintsObjects() const {
  return view_.toolMode == kDrawObjects && DrawsObjects(palette_());
}

void MapController::BeginPaint(int x, int y) {
  const bool tiles = PaintsTiles();
  if (!tiles && !PaintsObjects()) return;
  stroke_ = Stroke{};
  stroke_.active = true;
  stroke_.lastX = x;
  stroke_.lastY = y;
  stroke_.pressTile = view_.ScreenToTile(x, y);
  // A rectangle and a flood change the map at once, at the release and the click.
  if (tiles && view_.paintShape != PaintShape::kStroke) return;
  document_.BeginGesture(StrokeName());
}

void MapController::ContinuePaint(int x, int y) {
  if (!stroke_.active || !leftDown) return;
  if (!PaintsTiles() || view_.paintShape == PaintShape::kStroke) {
    PaintAlong(x, y);
    return;
  }
  if (view_.paintShape != PaintShape::kRectangle) return;
  const std::array<std::int32_t, 4> area = AreaTo(x, y);
  if (view_.paintAreaVisible && area == view_.paintArea) return;
  view_.paintArea = area;
  view_.paintAreaVisible = true;
  host_.RedrawMap(true);
}

void MapController::PaintClick() {
  if (!stroke_.active) return;
  if (PaintsTiles() && view_.paintShape == PaintShape::kFlood) {
    FloodAt(pressX, pressY);
  } else if (!PaintsTiles() || view_.paintShape == PaintShape::kStroke) {
    // The click puts one tile or object on the press point, unless the stroke painted it.
    if (!stroke_.cells.empty()) return;
    stroke_.lastX = pressX;
    stroke_.lastY = pressY;
    PaintAlong(pressX, pressY);
  }
}

void MapController::EndPaint(int x, int y) {
  if (!stroke_.active) return;
  if (PaintsTiles() && view_.paintShape == PaintShape::kRectangle) {
    view_.paintArea = AreaTo(x, y);
    FillPaintArea();
  }
}

std::array<std::int32_t, 4> MapController::AreaTo(int x, int y) const {
  const GridPoint a = stroke_.pressTile;
  const GridPoint b = view_.ScreenToTile(x, y);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void MapController::PaintAlong(int x, int y) {
  const PaletteChoice choice = palette_();
  const bool tiles = DrawsTiles(choice);
  const int dx = x - stroke_.lastX;
  const int dy = y - stroke_.lastY;
  const int steps = std::max(std::abs(dx), std::abs(dy)) / kStrokeStep + 1;
  const std::size_t before = stroke_.cells.size();
  document_.GestureChange(StrokeName(), [&] {
    for (int k = 0; k <= steps; ++k) {
      const int px = stroke_.lastX + dx * k / steps;
      const int py = stroke_.lastY + dy * k / steps;
      if (tiles) {
        PaintTile(view_.ScreenToTile(px, py), static_cast<std::uint16_t>(choice.item));
      } else {
        PaintObject(view_.ScreenToHex(px, py), choice);
      }
    }
  });
  stroke_.lastX = x;
  stroke_.lastY = y;
  if (stroke_.cells.size() == before) return;
  if (document_.InGesture()) document_.NameStep(StrokeName());  // named for all it painted
  if (!tiles) host_.RefreshSelectionViews();  // the object list was rebuilt: records held are void
  host_.RedrawMap(true);
}

void MapController::PaintTile(GridPoint tile, std::uint16_t id) {
  const bool floor = view_.toolMode == kDrawFloor;
  // A roof is stored two cells right and three down of its floor cell: it must be on the grid.
  const GridPoint stored =
      floor ? tile : GridPoint{tile.x + CTileSet::kRoofShiftX, tile.y + CTileSet::kRoofShiftY};
  if (!OnTileGrid(stored) || !stroke_.cells.insert(tile.y * CTileSet::kWidth + tile.x).second) return;
  if (floor) {
    document_.tiles->SetFloor(tile.x, tile.y, view_.elevation, id);
  } else {
    document_.tiles->SetRoof(tile.x, tile.y, view_.elevation, id);
  }
}

void MapController::PaintObject(GridPoint hex, const PaletteChoice& choice) {
  if (!TakesObjects(hex) || !stroke_.cells.insert(hex.y * kHexes + hex.x).second) return;
  CObjSet& objects = *document_.objects;
  if (!objects.AddObject(hex.x, hex.y, view_.elevation, TypeOfTab(choice.tab), choice.item) &&
      !objects.WalkProblem().empty()) {
    ReportRefusedEdit("The object was not added.", objects.WalkProblem());
  }
}

std::string MapController::StrokeName() const {
  const auto count = static_cast<std::int64_t>(std::max<std::size_t>(stroke_.cells.size(), 1));
  if (view_.toolMode == kDrawObjects) return "Add " + Counted(count, "object", "objects");
  return "Draw " + (view_.toolMode == kDrawFloor ? Counted(count, "floor tile", "floor tiles")
                                                 : Counted(count, "roof tile", "roof tiles"));
}

void MapController::FillPaintArea() {
  view_.paintAreaVisible = false;
  const auto id = static_cast<std::uint16_t>(palette_().item);
  const bool floor = view_.toolMode == kDrawFloor;
  const auto& a = view_.paintArea;
  const int rows = view_.elevation * CTileSet::kRowsPerElevation;
  const std::string size = std::to_string(a[2] - a[0] + 1) + " \u00d7 " + std::to_string(a[3] - a[1] + 1);
  document_.Change((floor ? "Fill floor " : "Fill roof ") + size, [&] {
    CTileSet& tiles = *document_.tiles;
    if (floor) {
      tiles.FillFloor({a[0], a[1] + rows, a[2], a[3] + rows}, view_.elevation, id);
    } else {
      // The roof of floor cell (x, y) lives in roof cell (x + 2, y + 3).
      tiles.FillRoof({a[0] + CTileSet::kRoofShiftX, a[1] + rows + CTileSet::kRoofShiftY,
                      a[2] + CTileSet::kRoofShiftX, a[3] + rows + CTileSet::kRoofShiftY},
                     view_.elevation, id);
    }
  });
  host_.RedrawMap(true);
}

void MapController::FloodAt(int x, int y) {
  const GridPoint tile = view_.ScreenToTile(x, y);
  const auto id = static_cast<std::uint16_t>(palette_().item);
  const bool floor = view_.toolMode == kDrawFloor;
  CTileSet& tiles = *document_.tiles;
  document_.BeginStep("Flood fill");
  const int filled = floor ? tiles.FloodFloor(tile.x, tile.y, view_.elevation, id)
                           : tiles.FloodRoof(tile.x, tile.y, view_.elevation, id);
  document_.NameStep("Flood fill " + (floor ? Counted(filled, "floor tile", "floor tiles")
                                            : Counted(filled, "roof tile", "roof tiles")));
  if (document_.EndStep()) host_.RedrawMap(true);
}

// ---- previews ----

void MapController::PreviewTile(int x, int y) {
  const PaletteChoice choice = palette_();
  // While the button is held, what the tool paints shows instead.
  if (!DrawsTiles(choice) || stroke_.active) return;
  const GridPoint tile = view_.ScreenToTile(x, y);
  const GridPoint world = CUtilites::TileToWorld(tile.x, tile.y);
  if (world.x == previewX && world.y == previewY) return;
  host_.RedrawMap(true);
  // A preview is no use of the tile by the map: the palette's local list stays as it is.
  workspace_.frames->LoadTileImage(static_cast<std::uint32_t>(choice.item), 0);
  if (const CFrame* image = workspace_.frames->Image(kTileType, static_cast<std::uint32_t>(choice.item))) {
    renderer_.DrawAtWorld(view_, *image, 0, world.x, world.y, mapSurface_);
  }
  host_.RepaintMap();
  previewX = world.x;
  previewY = world.y;
}

void MapController::PreviewObject(int x, int y) {
  const PaletteChoice choice = palette_();
  if (!DrawsObjects(choice) || stroke_.active) return;
  CFrame* image = PaletteImage(TypeOfTab(choice.tab), choice.item);
  if (image == nullptr) return;
  const GridPoint hex = view_.ScreenToHex(x, y);
  const GridPoint anchor = CUtilites::HexToWorld(hex.x, hex.y);
  const std::int64_t wx = std::int64_t{anchor.x} - (image->FrameWidth(0, 0) >> 1) + image->ShiftX(0);
  const std::int64_t wy = std::int64_t{anchor.y} - image->FrameHeight(0, 0) + image->ShiftY(0);
  const Point at = view_.WorldToScreen(wx, wy);
  const int px = at.x;
  const int py = at.y;
  if (px == previewX && py == previewY) return;
  host_.RedrawMap(true);
  renderer_.DrawAtWorld(view_, *image, 0, wx, wy, mapSurface_);
  host_.RepaintMap();
  previewX = px;
  previewY = py;
}

CFrame* MapController::PaletteImage(int type, int number) {
  CProSet& prototypes = *workspace_.prototypes;
  prototypes.LoadPro(type, static_cast<std::uint16_t>(number), 0);
  const CPro* pro = prototypes.Slot(type, static_cast<std::uint32_t>(number));
  if (pro == nullptr || !pro->IsLoaded()) return nullptr;
  // The prototype's image id, the way the new object will carry it.
  const std::uint32_t fid = (static_cast<std::uint32_t>(type) << 24) | pro->ArtIndex();
  workspace_.frames->LoadObjectImage(fid);
  std::uint32_t index = pro->ArtIndex() & (type == 1 ? 0xFFu : 0xFFFFu);
  if (type == 1) {
    const TextList& critters = workspace_.lists->ArtList(1);
    std::string path = workspace_.gameLocation.ArtPath(1, index < critters.size() ? critters[index] : "");
    workspace_.frames->ResolveCritter(path, fid, index);
  }
  CFrame* image = workspace_.frames->Image(type, index);
  return image != nullptr && image->IsLoaded() ? image : nullptr;
}
}  // namespace hexlor
