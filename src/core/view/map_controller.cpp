/*
 * Turns the map window's mouse, key and menu events into view changes and document edits.
 * MouseDown records the press point and hex, MouseMove dispatches by view_.toolMode to drag,
 * selection or preview handlers, and MouseUp ends drags; Click puts tiles or objects down at the
 * press point. The handlers share the press, drag, cursor and preview coordinates and the leftDown
 * and rightDown flags. A move drag opens a gesture in MouseDown that MouseUp or CancelGesture
 * closes, so all its moves form one history step. Other edits each go through document_.Change,
 * after which the host redraws and, where records may have changed, refreshes its selection views.
 */
#include "core/view/map_controller.h"

#include <algorithm>

#include "core/platform/counted.h"

namespace hexlor {
namespace {

// These values are compared with view_.toolMode.
enum Tool : int {
  kHand = 0, kSelectRoof = 1, kSelectObjects = 2, kSelectFloor = 3, kDrawRoof = 4,
  kDrawObjects = 5, kDrawFloor = 6, kMoveObjects = 7,
};

// The image type asked of workspace_.frames for tile pictures.
constexpr int kTiles = 4;
constexpr int kInventoryTab = 6;
// Hexes per side of the grid: both coordinates must lie in [0, 200).
constexpr int kHexes = 200;

// Gives text such as "TILE: (3, 7)" for the status panel.
std::string Pair(const char* label, GridPoint point) {
  return std::string(label) + "(" + std::to_string(point.x) + ", " + std::to_string(point.y) +
         ")";
}

// The object type the draw tools put down for a palette tab (the inventory tab lists items).
int TypeOfTab(int tab) { return tab == kInventoryTab ? 0 : tab; }

}  // namespace

MapController::MapController(Workspace& workspace, MapDocument& document, MapRenderer& renderer,
                             MapView& view, Surface& mapSurface, MapWindowHost& host)
    : workspace_(workspace),
      document_(document),
      renderer_(renderer),
      view_(view),
      mapSurface_(mapSurface),
      host_(host) {}

// ---- mouse ----

void MapController::MouseDown(int x, int y, MouseButton button) {
  // The press point is the start of drags and the place Click acts on; the press hex is the start
  // of a move drag.
  pressX = x;
  pressY = y;
  const GridPoint hex = view_.ScreenToHex(x, y);
  pressHexX = hex.x;
  pressHexY = hex.y;
  if (button == MouseButton::kLeft) {
    if (view_.toolMode == kHand) host_.SetDragCursor(true);
    // A select press clears the selection first, so the band that follows selects anew.
    if (view_.toolMode == kSelectObjects) DeselectAllObjects(true);
    // A move drag, however many moves it makes, is one step of the history.
    if (view_.toolMode == kMoveObjects) document_.BeginGesture("Move objects");
    leftDown = true;
  } else if (button == MouseButton::kRight) {
    rightDown = true;
  }
}

void MapController::ShowPosition(int x, int y) {
  host_.SetPanelText(0, Pair("TILE: ", view_.ScreenToTile(x, y)));
  // DragObjects reads cursorHexX and cursorHexY; MouseMove calls this first so they hold the
  // current hex.
  const GridPoint hex = view_.ScreenToHex(x, y);
  cursorHexX = hex.x;
  cursorHexY = hex.y;
  host_.SetPanelText(1, Pair("HEX: ", hex));
}

void MapController::MouseMove(int x, int y) {
  ShowPosition(x, y);
  cursorX = x;
  cursorY = y;
  mouseInView_ = true;
  switch (view_.toolMode) {
    case kHand: DragView(x, y); break;
    case kSelectRoof:
    case kSelectFloor: DragTileArea(x, y); break;
    case kSelectObjects: DragObjectRect(x, y); break;
    case kDrawRoof:
    case kDrawFloor: PreviewTile(x, y); break;
    case kDrawObjects: PreviewObject(x, y); break;
    case kMoveObjects: DragObjects(); break;
    default: break;
  }
}

void MapController::DragView(int x, int y) {
  if (!leftDown) return;
  // After panning by the delta since the last event, the press point moves to the cursor, so the
  // next move pans only by the new delta.
  view_.PanByScreen(x - pressX, y - pressY);
  host_.RedrawMap(false);
  pressX = x;
  pressY = y;
}

void MapController::DragTileArea(int x, int y) {
  // Nothing happens while the cursor shares a row or a column with the press. Both buttons drag an
  // area.
  if (x == pressX || y == pressY || (!leftDown && !rightDown)) return;
  SelectTileArea(view_.toolMode, pressX, pressY, x, y);
  host_.RedrawMap(true);
  dragX = x;
  dragY = y;
}

void MapController::DragObjectRect(int x, int y) {
  // A move that shares a coordinate with the last processed one is also skipped.
  if (x == pressX || y == pressY || x == dragX || y == dragY || (!leftDown && !rightDown)) return;
  // The corners are ordered, so a band dragged in any direction gives the same rectangle.
  SelectObjectsInRect(std::min(pressX, x), std::min(pressY, y), std::max(pressX, x),
                      std::max(pressY, y));
  host_.RedrawMap(true);
  // Set after the redraw: the band shows from the second processed move of a drag on.
  view_.bandVisible = true;
  view_.pressX = pressX;
  view_.pressY = pressY;
  view_.cursorX = x;
  view_.cursorY = y;
  dragX = x;
  dragY = y;
}

void MapController::PreviewTile(int x, int y) {
  const PaletteChoice choice = palette_();
  if (!DrawsTiles(choice)) return;
  const GridPoint tile = view_.ScreenToTile(x, y);
  const GridPoint world = CUtilites::TileToWorld(tile.x, tile.y);
  // Redraws only when the cursor reaches another tile; world positions are compared here.
  if (world.x == previewX && world.y == previewY) return;
  // The redraw clears the old preview before the new one goes on top.
  host_.RedrawMap(true);
  // A preview is no use of the tile by the map: the palette's local list stays as it is.
  workspace_.frames->LoadTileImage(static_cast<std::uint32_t>(choice.item), 0);
  if (const CFrame* image = workspace_.frames->Image(kTiles, static_cast<std::uint32_t>(choice.item))) {
    renderer_.DrawAtWorld(view_, *image, 0, world.x, world.y, mapSurface_);
  }
  host_.RepaintMap();
  previewX = world.x;
  previewY = world.y;
}

void MapController::PreviewObject(int x, int y) {
  const PaletteChoice choice = palette_();
  if (!DrawsObjects(choice)) return;
  CFrame* image = PaletteImage(TypeOfTab(choice.tab), choice.item);
  if (image == nullptr) return;
  const GridPoint hex = view_.ScreenToHex(x, y);
  const GridPoint anchor = CUtilites::HexToWorld(hex.x, hex.y);
  // The picture stands centred on the hex anchor with its bottom on it, moved by the frame's
  // shift: anchor (100, 50) with a 40 x 60 frame and no shift gives (80, -10).
  const std::int64_t wx = std::int64_t{anchor.x} - (image->FrameWidth(0, 0) >> 1) + image->ShiftX(0);
  const std::int64_t wy = std::int64_t{anchor.y} - image->FrameHeight(0, 0) + image->ShiftY(0);
  const Point at = view_.WorldToScreen(wx, wy);
  const int px = at.x;
  const int py = at.y;
  // The object preview compares screen positions, while the tile preview compares world positions;
  // the two tools share the same fields.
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
  // Critters keep the art index's low byte as the image index; other types keep its low 16 bits.
  std::uint32_t index = pro->ArtIndex() & (type == 1 ? 0xFFu : 0xFFFFu);
  if (type == 1) {
    const TextList& critters = workspace_.lists->ArtList(1);
    // An index past the end of the critter list gives an empty name.
    std::string path = workspace_.gameLocation.ArtPath(1, index < critters.size() ? critters[index] : "");
    workspace_.frames->ResolveCritter(path, fid, index);
  }
  CFrame* image = workspace_.frames->Image(type, index);
  // Missing images and images that did not load give no preview.
  return image != nullptr && image->IsLoaded() ? image : nullptr;
}

void MapController::DragObjects() {
  const int dx = cursorHexX - pressHexX;
  const int dy = cursorHexY - pressHexY;
  // A move needs a changed hex, the left button down and at least one selected object.
  if ((dx == 0 && dy == 0) || !leftDown || document_.objects->SelectedCount() == 0) return;
  if (!MoveSelectedObjects(dx, dy)) return;
  host_.RedrawMap(true);
  // The press hex moves only after a successful move; after a refusal the offset keeps growing
  // from the old hex and the move is tried again.
  pressHexX = cursorHexX;
  pressHexY = cursorHexY;
}

void MapController::Click() {
  const PaletteChoice choice = palette_();
  const int elevation = view_.elevation;
  // Click acts on the press point, not the release point.
  if ((view_.toolMode == kDrawFloor || view_.toolMode == kDrawRoof) && DrawsTiles(choice)) {
    const GridPoint tile = view_.ScreenToTile(pressX, pressY);
    const auto id = static_cast<std::uint16_t>(choice.item);
    const bool floor = view_.toolMode == kDrawFloor;
    document_.Change(floor ? "Draw floor" : "Draw roof", [&] {
      if (floor) {
        document_.tiles->SetFloor(tile.x, tile.y, elevation, id);
      } else {
        document_.tiles->SetRoof(tile.x, tile.y, elevation, id);
      }
    });
    host_.RedrawMap(true);
  } else if (view_.toolMode == kDrawObjects && DrawsObjects(choice)) {
    const GridPoint hex = view_.ScreenToHex(pressX, pressY);
    // Hexes off the grid, and hex 0 (the position that marks inventory entries), take nothing.
    const bool onGrid = hex.x >= 0 && hex.x < kHexes && hex.y >= 0 && hex.y < kHexes &&
                        (hex.x != 0 || hex.y != 0);
    if (!onGrid) return;
    bool added = false;
    document_.Change("Add object", [&] {
      added = document_.objects->AddObject(hex.x, hex.y, elevation, TypeOfTab(choice.tab), choice.item);
    });
    if (added) {
      host_.RefreshSelectionViews();  // the object list was rebuilt: records held are void
      host_.RedrawMap(true);
    } else if (!document_.objects->WalkProblem().empty()) {
      ReportRefusedEdit("The object was not added.", document_.objects->WalkProblem());
    }
  }
}

void MapController::MouseUp(int x, int y, MouseButton button) {
  releaseX = x;
  releaseY = y;
  if (button == MouseButton::kLeft) {
    leftDown = false;
    // The gesture is closed on every left release, whatever the tool.
    document_.EndGesture();
  }
  if (button == MouseButton::kRight) rightDown = false;
  switch (view_.toolMode) {
    case kHand: host_.SetDragCursor(false); break;
    case kSelectRoof:
    case kSelectFloor:
      // When press and release share a row or a column, which is the case DragTileArea skips, the
      // single tile under the press is selected.
      if (x == pressX || y == pressY) {
        SelectTileArea(view_.toolMode, pressX, pressY, pressX, pressY);
      }
      host_.RedrawMap(true);
      break;
    case kSelectObjects:
      // A release on the press point picks the object under it; a release that moved along both
      // axes hides the band. A release that moved along one axis only leaves the band as it is.
      if (x == pressX && y == pressY) {
        PickObjectAt(pressX, pressY);
        host_.RedrawMap(true);
      } else if (x != pressX && y != pressY) {
        view_.bandVisible = false;
        host_.RedrawMap(true);
      }
      break;
    default: break;
  }
}

// ---- size, zoom and the new ways of scrolling ----

void MapController::ResizeView(int width, int height) {
  // When both the view and the surface already have this size, nothing is resized or redrawn.
  if (width == view_.Width() && height == view_.Height() && width == mapSurface_.Width() &&
      height == mapSurface_.Height()) {
    return;
  }
  view_.Resize(width, height);
  mapSurface_.Resize(view_.Width(), view_.Height());
  host_.RedrawMap(true);
}

bool MapController::ZoomTo(int step, int anchorX, int anchorY) {
  if (!view_.SetZoomStep(step, anchorX, anchorY)) return false;
  // After zooming, the view's centre is kept inside the grid's extent.
  view_.KeepCentreInside(ViewTransform::GridExtent());
  host_.RedrawMap(true);
  return true;
}

bool MapController::ZoomBy(int steps, int anchorX, int anchorY) {
  return ZoomTo(view_.ZoomStep() + steps, anchorX, anchorY);
}

void MapController::FitElevation() {
  Rect extent = renderer_.WorldExtent(view_);
  // An elevation with nothing to fit falls back to the whole grid.
  if (extent.IsEmpty()) extent = ViewTransform::GridExtent();
  view_.Fit(extent);
  host_.RedrawMap(true);
}

void MapController::PanView(int dx, int dy) {
  view_.PanByScreen(dx, dy);
  view_.KeepCentreInside(ViewTransform::GridExtent());
  host_.RedrawMap(false);
}

bool MapController::SetElevation(int elevation) {
  // Refuses an elevation the header lacks and the one already shown.
  if (!document_.header->HasElevation(elevation) || elevation == view_.elevation) return false;
  view_.elevation = elevation;
  host_.RedrawMap(true);
  return true;
}

// ---- keys and the popup menu ----

void MapController::KeyDown(MapKey key, bool alt) {
  const bool anySelected = document_.objects->SelectedCount() > 0;
  switch (key) {
    // Arrow keys move the view by kKeyStep in view coordinates without keeping the centre inside
    // the grid, unlike PanView.
    case MapKey::kLeft: view_.viewX -= kKeyStep; host_.RedrawMap(false); break;
    case MapKey::kRight: view_.viewX += kKeyStep; host_.RedrawMap(false); break;
    case MapKey::kUp: view_.viewY -= kKeyStep; host_.RedrawMap(false); break;
    case MapKey::kDown: view_.viewY += kKeyStep; host_.RedrawMap(false); break;
    case MapKey::kEnter:
      // Only Alt+Enter opens the properties.
      if (alt) host_.ShowProperties();
      break;
    case MapKey::kDelete:
      if (anySelected) DeleteSelection();
      break;
    case MapKey::kF5:
      if (anySelected) LogSelectedObjects();
      break;
    default: break;
  }
}

bool MapController::PropertiesEnabled() const { return document_.objects->SelectedCount() > 0; }

bool MapController::DeleteEnabled() const {
  return document_.objects->SelectedCount() > 0 ||
         document_.tiles->selectionKind != CTileSet::Selection::kNone;
}

std::string MapController::SelectionName() const {
  const std::int32_t selected = document_.objects->SelectedCount();
  // The text is the object count and the tile area's name, joined by a comma when both are
  // present.
  std::string name = selected == 0 ? "" : Counted(selected, "object", "objects");
  const std::string area = document_.tiles->SelectedAreaName();
  if (!area.empty()) name += (name.empty() ? "" : ", ") + area;
  return name;
}

bool MapController::DeleteSelection() {
  CObjSet& objects = *document_.objects;
  const std::int32_t selected = objects.SelectedCount();
  bool refused = false;
  // All or nothing: the area is blanked only when the objects went.
  document_.Change("Delete " + SelectionName(), [&] {
    // With no objects selected, only the tile area is deleted.
    refused = selected > 0 && !objects.DeleteSelected();
    if (!refused) document_.tiles->DeleteSelectedArea();
  });
  // The problem text is read after the change, from the refused DeleteSelected.
  if (refused) ReportRefusedEdit("The selected objects were not deleted.", objects.WalkProblem());
  host_.RefreshSelectionViews();
  host_.RedrawMap(true);
  return !refused;
}

void MapController::ReportRefusedEdit(const std::string& what, const std::string& why) {
  workspace_.warnings.Post(what + "\n" + why, "Hexlor", why);
}

bool MapController::PlayerStartEnabled(int x, int y) const {
  const GridPoint hex = CUtilites::ScreenToHex(x, y, view_.viewX, view_.viewY);
  return hex.x >= 0 && hex.x < kHexes && hex.y >= 0 && hex.y < kHexes;
}

bool MapController::SetPlayerStartAt(int x, int y) {
  const GridPoint hex = CUtilites::ScreenToHex(x, y, view_.viewX, view_.viewY);
  // The start's other fields stay; only its hex and elevation change. The document decides whether
  // the start is accepted.
  PlayerStart start = document_.header->GetPlayerStart();
  start.x = hex.x;
  start.y = hex.y;
  start.elevation = view_.elevation;
  std::string error;
  return document_.SetPlayerStart(start, error);
}

bool MapController::StepElevation(int step) {
  // A negative answer means there is no elevation in that direction.
  const int next = document_.header->Presence().Next(view_.elevation, step);
  return next >= 0 && SetElevation(next);
}

// ---- selection ----

void MapController::DeselectAllObjects(bool redraw) {
  document_.objects->DeselectAll();
  host_.RefreshSelectionViews();
  if (redraw) host_.RedrawMap(true);
}

void MapController::PickObjectAt(int x, int y) {
  // The selection is cleared first, so a click on empty ground leaves nothing selected.
  DeselectAllObjects(false);
  const Record hit = renderer_.ObjectAt(view_, x, y);
  if (hit != kNoRecord) {
    document_.objects->SetCurrent(hit);
    document_.objects->Select();
  }
  host_.RefreshSelectionViews();
}

void MapController::SelectObjectsInRect(int x1, int y1, int x2, int y2) {
  CObjSet& objects = *document_.objects;
  // Every pickable sprite is either selected or deselected, so the band replaces the selection.
  // The overlap test is strict: a sprite that only touches the band's edge is not selected.
  renderer_.ForEachPickable(view_, [&](const ObjectSprite& sprite) {
    const Rect& r = sprite.rect;
    objects.SetCurrent(sprite.record);
    if (r.left < x2 && r.right > x1 && r.top < y2 && r.bottom > y1) {
      objects.Select();
    } else {
      objects.Deselect();
    }
  });
  host_.RefreshSelectionViews();
}

void MapController::SelectTileArea(int tool, int ax, int ay, int bx, int by) {
  const GridPoint a = view_.ScreenToTile(ax, ay);
  const GridPoint b = view_.ScreenToTile(bx, by);
  // Tile rows are offset by 100 per elevation: row 5 of elevation 1 is row 105.
  const int rowOffset = view_.elevation * 100;
  const TileArea area{std::min(a.x, b.x), std::min(a.y, b.y) + rowOffset, std::max(a.x, b.x),
                      std::max(a.y, b.y) + rowOffset};
  document_.tiles->SelectArea(
      tool == kSelectFloor ? CTileSet::Selection::kFloor : CTileSet::Selection::kRoof, area,
      view_.elevation);
}

bool MapController::MoveSelectedObjects(int dx, int dy) {
  CObjSet& objects = *document_.objects;
  const int elevation = view_.elevation;
  // All or nothing: first check that every selected object lands on the grid.
  bool fits = true;
  int moving = 0;
  ObjectWalk walk;
  for (Record r = objects.First(elevation, walk); r != kNoRecord; r = objects.Next(walk, elevation)) {
    if (!objects.IsSelected()) continue;
    int x = 0, y = 0;
    objects.GetHex(x, y);
    const int nx = x + dx;
    const int ny = y + dy;
    // Hex (0, 0) is refused as a target too: an object at (0, 1) moved by (0, -1) blocks the whole
    // move.
    fits = fits && nx >= 0 && nx < kHexes && ny >= 0 && ny < kHexes && (nx != 0 || ny != 0);
    ++moving;
  }
  if (!fits) return false;
  // GestureChange adds this move to the step that MouseDown's BeginGesture opened.
  document_.GestureChange("Move " + Counted(moving, "object", "objects"), [&] {
    // The walk from the check is used again; First starts it over.
    for (Record r = objects.First(elevation, walk); r != kNoRecord; r = objects.Next(walk, elevation)) {
      if (!objects.IsSelected()) continue;
      int x = 0, y = 0;
      objects.GetHex(x, y);
      objects.SetHex(x + dx, y + dy);
    }
  });
  return true;
}

void MapController::CancelGesture() {
  document_.EndGesture();
  // The drag cursor is restored only when a hand drag was in progress.
  if (leftDown && view_.toolMode == kHand) host_.SetDragCursor(false);
  if (view_.bandVisible) {
    view_.bandVisible = false;
    host_.RedrawMap(true);
  }
  // Clearing both flags keeps later move events from continuing the cancelled drag.
  leftDown = false;
  rightDown = false;
}

void MapController::LogSelectedObjects() {
  CObjSet& objects = *document_.objects;
  // Selected objects are logged from every present elevation, not only the shown one.
  for (int elevation : document_.header->PresentElevations()) {
    ObjectWalk walk;
    for (Record r = objects.First(elevation, walk); r != kNoRecord;
         r = objects.Next(walk, elevation)) {
      if (!objects.IsSelected()) continue;
      int type = 0, number = 0, x = 0, y = 0;
      objects.GetPid(type, number);
      objects.GetHex(x, y);
      workspace_.log.Write("Object type=" + std::to_string(type) + ", ID=" +
                           std::to_string(number) + "[" + std::to_string(x) + ", " +
                           std::to_string(y) + "]");
    }
  }
}

}  // namespace hexlor
