/*
 * Paints the shown elevation of a map into a surface, layer by layer: floor tiles, grids, objects,
 * rule hexes, roof tiles, blockers, rule marks, comparison marks, the band and the paint area. Two
 * template walks turn tiles and objects into view rectangles. Drawing, picking (ObjectAt,
 * ForEachPickable) and WorldExtent all use these walks, so they agree on where things are. Zoomed
 * or lit frames come from the scaled_ cache, and critter image lookups are remembered per raw id.
 * RedrawMap does nothing unless forced or the scroll position changed since the last drawing.
 */
#include "core/view/map_renderer.h"

#include <algorithm>
#include <array>
#include <climits>

#include "core/view/rule_overlays.h"
#include "core/view/map_comparison.h"

namespace hexlor {
namespace {

constexpr int kCritterType = 1;
constexpr int kTileType = 4;
constexpr int kLastObjectType = 5;
// A tile field keeps its image id in the low 12 bits; the bits above are masked off before lookup.
constexpr std::uint16_t kTileIndexMask = 0xFFF;
constexpr int kRowsPerElevation = CMap::kRowsPerElevation;
// Blocker kinds as CUtilites::BlockerKind answers them; 0 means an ordinary object.
constexpr int kBlocker = 7;
constexpr int kScrollBlocker = 8;
// View coordinates beyond this are never drawn or picked; it keeps the sums in int range.
constexpr std::int64_t kFarAway = std::int64_t{1} << 30;

// The rect of an object too far away to draw: empty, and beyond every point and rectangle.
constexpr Rect kNowhere{INT_MIN, INT_MIN, INT_MIN, INT_MIN};

// True when a view coordinate lies beyond ±2^30 pixels.
bool FarAway(std::int64_t x, std::int64_t y) {
  return x < -kFarAway || x > kFarAway || y < -kFarAway || y > kFarAway;
}

// A placeholder, in world pixels from its hex's anchor: the box of the hex outline, and a post
// standing on the hex's middle.
constexpr int kHexLeft = -16, kHexTop = -11, kHexRight = 16, kHexBottom = 4;
// The post is 2 * 5 world pixels wide and stands 22 above the top of the hex box.
constexpr int kPostHalfWidth = 5, kPostHeight = 22;

// The placeholders' colours by image type: items, critters, scenery, walls, (tiles), misc.
constexpr std::array<Pixel, 6> kPlaceholderColours{
    MakePixel(230, 200, 60), MakePixel(235, 80, 60), MakePixel(90, 200, 90),
    MakePixel(150, 150, 230), MakePixel(200, 200, 200), MakePixel(210, 110, 220)};

// Whether an object of image type 0..5 is shown among the objects or the blockers.
bool TakesPart(const MapView& view, int type, int blockerKind, bool objects, bool blockers) {
  // Ordinary objects count only in an object pass, under their type's layer switch. Blockers count
  // only in a blocker pass, under their own layer's switch. Any other nonzero kind is shown in
  // neither pass.
  if (blockerKind == 0) return objects && view.layerVisible[type];
  return blockers && ((blockerKind == kBlocker && view.layerVisible[kLayerBlockers]) ||
                      (blockerKind == kScrollBlocker && view.layerVisible[kLayerScrollBlockers]));
}

// Whether a rectangle at (x, y) of size w x h reaches into the target's rectangle.
bool Visible(std::int64_t x, std::int64_t y, int w, int h, const Surface& target) {
  // Positions are 64-bit so that far objects cannot overflow before the comparison.
  return x + w > 0 && x < target.Width() && y + h > 0 && y < target.Height();
}

void Unite(Rect& extent, const Rect& rect) {
  // Empty rects, kNowhere among them, leave the extent alone; the first non-empty one sets it.
  if (rect.IsEmpty()) return;
  if (extent.IsEmpty()) {
    extent = rect;
    return;
  }
  extent = {std::min(extent.left, rect.left), std::min(extent.top, rect.top),
            std::max(extent.right, rect.right), std::max(extent.bottom, rect.bottom)};
}

}  // namespace

// The frame store, tile set and object set are dereferenced once here and held as references for
// the renderer's life.
MapRenderer::MapRenderer(Workspace& workspace, MapDocument& document)
    : workspace_(workspace),
      document_(document),
      frames_(*workspace.frames),
      tiles_(*document.tiles),
      objects_(*document.objects),
      rules_(workspace, document) {}

// Outside the rect the answer is 0, meaning no hit; a placeholder counts as solid everywhere.
// Otherwise the centre of the view pixel is mapped into frame 0 of the direction. Example: a frame
// 40 wide in an 80-wide rect maps x - left = 0 to 1*40/160 = 0 and 79 to 159*40/160 = 39.
std::uint8_t ObjectSprite::PixelAt(int x, int y) const {
  if (x < rect.left || x >= rect.right || y < rect.top || y >= rect.bottom) return 0;
  if (image == nullptr) return 1;
  const std::int64_t w = image->FrameWidth(direction, 0);
  const std::int64_t h = image->FrameHeight(direction, 0);
  const std::int64_t fx = (2 * std::int64_t{x - rect.left} + 1) * w / (2 * std::int64_t{rect.Width()});
  const std::int64_t fy = (2 * std::int64_t{y - rect.top} + 1) * h / (2 * std::int64_t{rect.Height()});
  return image->PixelAt(static_cast<int>(fx), static_cast<int>(fy), direction, 0);
}

bool MapRenderer::RedrawMap(MapView& view, Surface& target, bool force) {
  // An unforced call returns false when the scroll position is the one last drawn. Changes of
  // zoom, layers or content therefore need force.
  if (!force && view.viewX == view.drawnViewX && view.viewY == view.drawnViewY) return false;
  target.Fill(target.Bounds(), kBlack);
  // Without the lighting rule there is no light map, and every level is full.
  const LightMap* light = view.rules.light ? &rules_.Light(view.elevation) : nullptr;
  if (view.layerVisible[kLayerFloor]) DrawTiles(view, false, light, target);
  if (view.tileGrid) DrawTileGrid(view, target);
  if (view.hexGrid) DrawHexGrid(view, target);
  // Objects lie between floor and roof. Blockers are drawn after the roof and without light, so
  // they stay visible at full brightness.
  DrawObjects(view, Pass::kObjects, light, target);
  DrawRuleHexes(view, rules_, *document_.header, target);
  if (view.layerVisible[kLayerRoof]) DrawTiles(view, true, light, target);
  if (view.layerVisible[kLayerBlockers] || view.layerVisible[kLayerScrollBlockers]) {
    DrawObjects(view, Pass::kBlockers, nullptr, target);
  }
  DrawRuleMarks(view, rules_, *document_.header, target);
  if (comparison_ != nullptr) comparison_->DrawMarks(view, target);
  if (view.bandVisible) DrawBand(view, target);
  if (view.paintAreaVisible) {
    // DrawTileOutline reduces rows modulo the rows of an elevation, so this offset drops out again
    // there.
    const std::int32_t rows = view.elevation * kRowsPerElevation;
    const auto& a = view.paintArea;
    DrawTileOutline(a[0], a[1] + rows, a[2], a[3] + rows, view, target);
  }
  // Recording the drawn position lets the next unforced call see that nothing moved.
  view.drawnViewX = view.viewX;
  view.drawnViewY = view.viewY;
  return true;
}

void MapRenderer::BlitFrame(const CFrame& image, std::uint16_t d, std::uint16_t f, int x, int y,
                            Surface& target) {
  const Surface* sheet = image.SheetSurface();
  // Frames without a sheet surface draw nothing.
  if (sheet == nullptr) return;
  const int left = image.SheetX(d, f);
  const int top = image.SheetY(d, f);
  target.BlitKeyed(x, y, *sheet,
                   {left, top, left + image.FrameWidth(d, f), top + image.FrameHeight(d, f)});
}

void MapRenderer::DrawFrame(const MapView& view, const CFrame& image, std::uint16_t d, int x,
                            int y, int w, int h, Surface& target, int level) {
  // At 100 % and full light, frame 0 is blitted straight from the sheet; anything else goes
  // through the cache.
  if (view.Unscaled() && level == ScaledSheets::kFullLevel) {
    BlitFrame(image, d, 0, x, y, target);
    return;
  }
  // Scaled and darkened once per image, zoom step and level, then copied like a frame at 100 %.
  const Surface* copy = scaled_.Frame(image, d, view.ZoomStep(), w, h, level);
  if (copy != nullptr) target.BlitKeyed(x, y, *copy, copy->Bounds());
}

Point MapRenderer::DrawAtWorld(const MapView& view, const CFrame& image, std::uint16_t d,
                               std::int64_t wx, std::int64_t wy, Surface& target) {
  const Point at = view.WorldToScreen(wx, wy);
  DrawFrame(view, image, d, at.x, at.y, view.ScaledLength(image.FrameWidth(d, 0)),
            view.ScaledLength(image.FrameHeight(d, 0)), target);
  return at;
}

void MapRenderer::DrawTileGrid(const MapView& view, Surface& target) {
  const Rect bounds = target.Bounds();
  for (int ty = 0; ty < kRowsPerElevation; ++ty) {
    for (int tx = 0; tx < CTileSet::kWidth; ++tx) {
      // Corners top, right, bottom, left. Each tile draws its two upper edges; the lower edges
      // are the upper edges of its neighbours, except along the grid's last row and column.
      const std::array<Point, 4> c = view.TileOutline(tx, ty);
      // Tiles whose outline lies wholly outside the surface are skipped. The test compares the
      // left corner with the right edge, the right corner with 0, and so on.
      if (c[3].x >= bounds.right || c[1].x < 0 || c[0].y >= bounds.bottom || c[2].y < 0) continue;
      const Point upper[3] = {c[3], c[0], c[1]};
      target.Polyline(upper, 3, kTileGridColour);
      // The last row adds its right-to-bottom edge, and the last column its bottom-to-left edge,
      // so the grid's far border is closed.
      if (ty == kRowsPerElevation - 1) target.Polyline(&c[1], 2, kTileGridColour);
      if (tx == CTileSet::kWidth - 1) target.Polyline(&c[2], 2, kTileGridColour);
    }
  }
}

void MapRenderer::DrawHexGrid(const MapView& view, Surface& target) {
  constexpr int kHexes = 200;
  // Hexes whose anchor lies a little outside the surface still reach into it, so the cull keeps a
  // scaled 40-pixel margin plus 2.
  const int margin = view.ScaledLength(40) + 2;
  for (int hy = 0; hy < kHexes; ++hy) {
    for (int hx = 0; hx < kHexes; ++hx) {
      const Point anchor = view.HexToScreen(hx, hy);
      if (anchor.x < -margin || anchor.x >= target.Width() + margin || anchor.y < -margin ||
          anchor.y >= target.Height() + margin) {
        continue;
      }
      // The left side and the top edges: the other edges are those of the neighbours.
      const std::array<Point, ViewTransform::kHexCorners> c = view.HexOutline(hx, hy);
      const Point upper[5] = {c[6], c[7], c[0], c[1], c[2]};
      target.Polyline(upper, 5, kHexGridColour);
    }
  }
}

void MapRenderer::BlitSelectionMark(CFrame& image, int x, int y, int w, int h, Surface& target) {
  // Without a direct draw device, or with an empty size, no mark is drawn.
  if (!workspace_.directDraw || w <= 0 || h <= 0) return;
  const Surface* overlay = image.SelectionOverlay(w, h, *workspace_.directDraw);
  if (overlay != nullptr) target.BlitKeyed(x, y, *overlay, overlay->Bounds());
}

void MapRenderer::DrawTileOutline(std::int32_t x1, std::int32_t row1, std::int32_t x2,
                                  std::int32_t row2, const MapView& view, Surface& target,
                                  Pixel colour) {
  // The corners are reduced to cells of one elevation. Each corner is a corner cell's world anchor
  // plus a fixed pixel offset: top from (x1, row1), right from (x1, row2), bottom from (x2, row2),
  // left from (x2, row1).
  const std::int32_t a = x1 % CTileSet::kWidth;
  const std::int32_t b = row1 % kRowsPerElevation;
  const std::int32_t c = x2 % CTileSet::kWidth;
  const std::int32_t d = row2 % kRowsPerElevation;
  auto corner = [&](std::int32_t tx, std::int32_t ty, int dx, int dy) {
    const GridPoint world = CUtilites::TileToWorld(tx, ty);
    return view.WorldPixelToScreen(std::int64_t{world.x} + dx, std::int64_t{world.y} + dy);
  };
  const Point corners[4] = {corner(a, b, 47, 0), corner(a, d, 79, 23), corner(c, d, 35, 35),
                            corner(c, b, 0, 11)};
  target.PolygonOutline(corners, 4, colour);
}

void MapRenderer::DrawBand(const MapView& view, Surface& target) {
  // Min and max make the band independent of the drag's direction.
  target.FrameRect({std::min(view.pressX, view.cursorX), std::min(view.pressY, view.cursorY),
                    std::max(view.pressX, view.cursorX), std::max(view.pressY, view.cursorY)},
                   kAqua);
}

// Calls visit (image, world x, world y, w, h, hex) for every drawn cell of a tile layer, in row
// order, with the hex whose light it takes; roof tiles are lifted.
template <typename Visit>
void MapRenderer::VisitTiles(const MapView& view, bool roof, Visit visit) {
  // Elevations are stacked blocks of rows in the tile set; rowBase picks the shown one.
  const int rowBase = view.elevation * kRowsPerElevation;
  for (int ty = 0; ty < kRowsPerElevation; ++ty) {
    for (int tx = 0; tx < CTileSet::kWidth; ++tx) {
      const std::uint16_t field =
          roof ? tiles_.GetRoof(tx, rowBase + ty) : tiles_.GetFloor(tx, rowBase + ty);
      const std::uint16_t id = field & kTileIndexMask;
      // Empty cells and images not loaded yield no call, so both drawing and the extent pass over
      // them.
      if (id == CTileSet::kEmptyTile) continue;
      const CFrame* image = frames_.Image(kTileType, id);
      if (image == nullptr || !image->IsLoaded()) continue;
      const GridPoint world = CUtilites::TileToWorld(tx, ty);
      visit(*image, world.x, world.y - (roof ? kRoofLift : 0), image->FrameWidth(0, 0),
            image->FrameHeight(0, 0), TileHex(tx, ty, roof));
    }
  }
}

// A roof cell is shifted back onto the floor cell it covers. Tile (tx, ty) then takes the hex at
// (2tx + 1, 2ty + 1); tile (3, 5) asks HexAt(7, 11).
int MapRenderer::TileHex(int tx, int ty, bool roof) {
  if (roof) {
    tx -= CTileSet::kRoofShiftX;
    ty -= CTileSet::kRoofShiftY;
  }
  return hex_grid::HexAt(2 * tx + 1, 2 * ty + 1);
}

int MapRenderer::LevelAt(const MapView& view, const LightMap* light, int hex) {
  return light == nullptr ? ScaledSheets::kFullLevel
                          : LightMap::Level(light->Light(hex, view.rules.ambientPercent));
}

void MapRenderer::DrawTiles(const MapView& view, bool roof, const LightMap* light, Surface& target) {
  // At 100 % without light, a tile's view point is its world point minus the scroll. Otherwise
  // each tile is transformed, scaled and darkened by the level of its hex.
  if (view.Unscaled() && light == nullptr) {
    VisitTiles(view, roof, [&](const CFrame& image, int wx, int wy, int w, int h, int) {
      const std::int64_t x = std::int64_t{wx} - view.viewX;
      const std::int64_t y = std::int64_t{wy} - view.viewY;
      if (Visible(x, y, w, h, target)) {
        BlitFrame(image, 0, 0, static_cast<int>(x), static_cast<int>(y), target);
      }
    });
  } else {
    VisitTiles(view, roof, [&](const CFrame& image, int wx, int wy, int w, int h, int hex) {
      const Point at = view.WorldToScreen(wx, wy);
      const int sw = view.ScaledLength(w);
      const int sh = view.ScaledLength(h);
      if (Visible(at.x, at.y, sw, sh, target)) {
        DrawFrame(view, image, 0, at.x, at.y, sw, sh, target, LevelAt(view, light, hex));
      }
    });
  }
  const TileArea& area = roof ? tiles_.roofSelection : tiles_.floorSelection;
  const CTileSet::Selection kind = roof ? CTileSet::Selection::kRoof : CTileSet::Selection::kFloor;
  // The selection outline is drawn only in the pass of the layer the selection belongs to.
  if (tiles_.selectionKind != kind) return;
  // The roof selection is kept in roof cells; its outline goes around the floor cells marked.
  const int dx = roof ? CTileSet::kRoofShiftX : 0;
  const int dy = roof ? CTileSet::kRoofShiftY : 0;
  DrawTileOutline(area[0] - dx, area[1] - dy, area[2] - dx, area[3] - dy, view, target);
}

// Walks the view's elevation in list order and calls visit (sprite) for every object of the
// pass: objects with their direction, blockers in direction 0 without critter resolution,
// or both kinds as picking sees them. Critters are resolved before the switches are asked,
// as their warnings come for hidden critters too.
template <typename Visit>
void MapRenderer::VisitObjects(const MapView& view, Pass pass, Visit visit) {
  // The walk moves the object set's current record, and visit runs while r is current. The saved
  // record is restored at the end, so callers see their current object unchanged.
  const Record saved = objects_.Current();
  const bool withObjects = pass != Pass::kBlockers;
  const bool withBlockers = pass != Pass::kObjects;
  ObjectWalk walk;
  for (Record r = objects_.First(view.elevation, walk); r != kNoRecord;
       r = objects_.Next(walk, view.elevation)) {
    // Inventory entries are never drawn or picked.
    if (objects_.IsInventoryEntry()) continue;
    int type = 0, index = 0, pidType = 0, pidNumber = 0;
    objects_.GetFid(type, index);
    // Types outside 0..5 are skipped; this also keeps kPlaceholderColours' index in range.
    if (type < 0 || type > kLastObjectType) continue;
    // A pure blocker pass does not resolve critters.
    CFrame* image = ObjectImage(type, index, withObjects);
    objects_.GetPid(pidType, pidNumber);
    const int kind = CUtilites::BlockerKind(pidType, pidNumber);
    if (!TakesPart(view, type, kind, withObjects, withBlockers)) continue;
    const auto d =
        static_cast<std::uint16_t>(pass == Pass::kBlockers ? 0 : objects_.GetDirection());
    int hx = 0, hy = 0;
    objects_.GetHex(hx, hy);
    const GridPoint anchor = CUtilites::HexToWorld(hx, hy);
    // An object without a loaded image gets a placeholder around its hex anchor, moved by its
    // offsets.
    if (image == nullptr) {
      const std::int64_t ax = std::int64_t{anchor.x} + objects_.GetOffsetX();
      const std::int64_t ay = std::int64_t{anchor.y} + objects_.GetOffsetY();
      const bool far = FarAway(ax - view.viewX, ay - view.viewY);
      // Picking keeps far objects, with the empty kNowhere rect, so that selecting all or
      // inverting still counts them even though no point can hit them.
      if (far && pass != Pass::kPicking) continue;
      visit(ObjectSprite{r, nullptr, d, far ? kNowhere : PlaceholderRect(view, ax, ay),
                         objects_.IsSelected(), type});
      continue;
    }
    const int w = image->FrameWidth(d, 0);
    const int h = image->FrameHeight(d, 0);
    // The frame is centred on the anchor and stands on it. Example: w 41, h 60, anchor (1000,
    // 500), no shift or offset gives a top-left of (980, 440).
    const std::int64_t wx = std::int64_t{anchor.x} + image->ShiftX(d) + objects_.GetOffsetX() - (w >> 1);
    const std::int64_t wy = std::int64_t{anchor.y} + image->ShiftY(d) + objects_.GetOffsetY() - h;
    const std::int64_t x = wx - view.viewX;
    const std::int64_t y = wy - view.viewY;
    const bool far = FarAway(x, y);
    if (far && pass != Pass::kPicking) continue;
    Rect rect = kNowhere;
    if (!far) {
      const Point at = view.WorldToScreen(wx, wy);
      rect = {at.x, at.y, at.x + view.ScaledLength(w), at.y + view.ScaledLength(h)};
    }
    // The object's position is the hex whose light the sprite takes.
    visit(ObjectSprite{r, image, d, rect, objects_.IsSelected(), objects_.GetPosition(), type});
  }
  objects_.SetCurrent(saved);
}

void MapRenderer::DrawObjects(const MapView& view, Pass pass, const LightMap* light, Surface& target) {
  VisitObjects(view, pass, [&](const ObjectSprite& sprite) {
    const Rect& rect = sprite.rect;
    // Sprites wholly outside the surface are skipped, and so are the far ones with kNowhere.
    if (!Visible(rect.left, rect.top, rect.Width(), rect.Height(), target)) return;
    if (sprite.IsPlaceholder()) {
      DrawPlaceholder(view, sprite, target);
      return;
    }
    DrawFrame(view, *sprite.image, sprite.direction, rect.left, rect.top, rect.Width(),
              rect.Height(), target, LevelAt(view, light, sprite.hex));
    // Selected images get the overlay on top; placeholders show selection through aqua edges
    // instead.
    if (sprite.selected) {
      BlitSelectionMark(*sprite.image, rect.left, rect.top, rect.Width(), rect.Height(), target);
    }
  });
}

Rect MapRenderer::PlaceholderRect(const MapView& view, std::int64_t ax, std::int64_t ay) {
  // The rect spans the hex box and the post above it. The +1 makes the right and bottom edges
  // exclusive.
  const Point topLeft = view.WorldPixelToScreen(ax + kHexLeft, ay + kHexTop - kPostHeight);
  const Point bottomRight = view.WorldPixelToScreen(ax + kHexRight, ay + kHexBottom);
  return {topLeft.x, topLeft.y, bottomRight.x + 1, bottomRight.y + 1};
}

void MapRenderer::DrawPlaceholder(const MapView& view, const ObjectSprite& sprite,
                                  Surface& target) {
  const Rect& r = sprite.rect;
  const Pixel colour = kPlaceholderColours[static_cast<std::size_t>(sprite.type)];
  const Pixel edge = sprite.selected ? kAqua : colour;
  // The hex's box is the rectangle's lower part; the post stands on its middle.
  const int scale = view.Quarters();
  const int hexTop = r.bottom - 1 - (kHexBottom - kHexTop) * scale / 4;
  const int middle = (r.left + r.right) / 2;
  // The post stays at least 1 pixel half-wide when zoomed far out.
  const int halfWidth = std::max(1, kPostHalfWidth * scale / 4);
  // A flat hexagon: the left and right points sit at mid height, and the top and bottom edges span
  // 4 * halfWidth around the middle.
  const Point hex[6] = {{r.left, (hexTop + r.bottom) / 2}, {middle - halfWidth * 2, hexTop},
                        {middle + halfWidth * 2, hexTop}, {r.right - 1, (hexTop + r.bottom) / 2},
                        {middle + halfWidth * 2, r.bottom - 1}, {middle - halfWidth * 2, r.bottom - 1}};
  target.PolygonOutline(hex, 6, edge);
  const int centreY = (hexTop + r.bottom) / 2;
  // The post runs from the rect's top down to the hex's centre row.
  const Rect post{middle - halfWidth, r.top, middle + halfWidth + 1, centreY + 1};
  target.Fill(post, colour);
  target.FrameRect(post, sprite.selected ? kAqua : kBlack);
}

CFrame* MapRenderer::ObjectImage(int t, int i, bool resolveCritter) {
  // Critters are looked up by their raw id through CritterImage; the others by type and index. An
  // image that is not loaded gives null, which the walk draws as a placeholder.
  CFrame* image = t == kCritterType && resolveCritter
                      ? CritterImage(i, objects_.GetRawFid())
                      : frames_.Image(t, static_cast<std::uint32_t>(i));
  return image != nullptr && image->IsLoaded() ? image : nullptr;
}

// Resolution depends on the image id alone, so it is remembered for the map, a failed one too
// (kNoCritterImage): a redraw neither resolves an id again nor repeats its warning.
CFrame* MapRenderer::CritterImage(int index, std::uint32_t fid) {
  // An id seen before answers from the cache, failures included, without another lookup or
  // warning.
  const auto known = critterPositions_.find(fid);
  if (known != critterPositions_.end()) {
    return known->second == kNoCritterImage ? nullptr : frames_.Image(kCritterType, known->second);
  }
  const TextList& list = workspace_.lists->ArtList(kCritterType);
  auto position = static_cast<std::uint32_t>(index);
  // An index past the art list gives an empty name.
  std::string path = workspace_.gameLocation.ArtPath(
      kCritterType, position < list.size() ? list[position] : std::string());
  frames_.ResolveCritter(path, fid, position);
  // An empty path after resolution is remembered as a failure.
  if (path.empty()) position = kNoCritterImage;
  critterPositions_.emplace(fid, position);
  return position == kNoCritterImage ? nullptr : frames_.Image(kCritterType, position);
}

void MapRenderer::ForEachPickable(const MapView& view,
                                  const std::function<void(const ObjectSprite&)>& visit) {
  VisitObjects(view, Pass::kPicking, visit);
}

Record MapRenderer::ObjectAt(const MapView& view, int x, int y) {
  Record hit = kNoRecord;
  VisitObjects(view, Pass::kPicking, [&](const ObjectSprite& sprite) {
    const Rect& r = sprite.rect;
    // Transparent pixels (0) let the click through. The walk runs in list order, so the last
    // object hit, the one drawn on top, wins.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom && sprite.PixelAt(x, y) != 0) {
      hit = sprite.record;
    }
  });
  return hit;
}

Rect MapRenderer::WorldExtent(const MapView& view) {
  // A copy at the unscaled step with scroll 0 makes every rect a world-pixel rect; the caller's
  // view is left as it is.
  MapView world = view;
  world.SetZoomStep(ViewTransform::kUnscaledStep, 0, 0);
  world.viewX = 0;
  world.viewY = 0;
  Rect extent;
  auto addTile = [&](const CFrame&, int wx, int wy, int w, int h, int) {
    Unite(extent, {wx, wy, wx + w, wy + h});
  };
  auto addObject = [&](const ObjectSprite& sprite) { Unite(extent, sprite.rect); };
  // The extent covers the layers the view shows, in drawing order; it is empty when nothing is
  // drawn.
  if (view.layerVisible[kLayerFloor]) VisitTiles(world, false, addTile);
  VisitObjects(world, Pass::kObjects, addObject);
  if (view.layerVisible[kLayerRoof]) VisitTiles(world, true, addTile);
  VisitObjects(world, Pass::kBlockers, addObject);
  return extent;
}

}  // namespace hexlor
