#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "core/app/workspace.h"
#include "core/assets/frame.h"
#include "core/map/map_document.h"
#include "core/platform/surface.h"
#include "core/rules/map_rules.h"
#include "core/view/map_view.h"
#include "core/view/scaled_sheets.h"

namespace hexlor {

class MapComparison;

// One object as it stands in the view: its record, the image and direction whose frame 0 is
// drawn, and that frame's rectangle in view coordinates (scaled by the view's zoom). An
// object whose image cannot be loaded stands as a placeholder: no image, and rect is the box
// of its hex outline with a post of its type's colour on the hex.
struct ObjectSprite {
  Record record = kNoRecord;
  CFrame* image = nullptr;
  std::uint16_t direction = 0;
  Rect rect;
  bool selected = false;
  std::int32_t hex = -1;  // the object's position
  int type = 0;  // the image type (0 items .. 5 misc)

  bool IsPlaceholder() const { return image == nullptr; }
  // The palette index of the frame's pixel shown at view point (x, y) of rect; each view pixel
  // shows the frame pixel under its centre, as the scaled drawing does. 0 outside the frame;
  // a placeholder is solid (1) over all of its rect.
  std::uint8_t PixelAt(int x, int y) const;
};

// Paints one elevation of the open map into a surface, in this order: floor tiles, objects,
// the hexes the game's rules shade or tint, roof tiles, blockers, the tile selection outlines,
// the rules' marks and labels, the marks of a comparison and the rubber band, each switched by
// the view's layer switches and overlays; the hex and tile grids, when switched on, lie over
// the floor and under the objects. With the light preview on, tiles and objects are drawn
// darkened by the light of their hex (a tile by that of the hex under its middle, a roof tile
// by that of the floor tile it covers) in 16 levels. The target may have any size; the view
// shows the world rectangle of that size
// at (viewX, viewY) (the map window's is 640 x 480 at least), scaled by the view's zoom. Zoomed
// out, frames are drawn from scaled copies built once per image and zoom step. Objects whose image type is not
// 0 to 5 are never drawn nor picked; those whose image cannot be loaded are drawn and picked as
// placeholders (their hex outlined, a post of their type's colour on it). The rectangle a draw
// tool drags is outlined last. Walking the objects leaves the object set's current
// record as it was.
class MapRenderer {
 public:
  // Height by which roof tiles are drawn above the floor tiles of the same cell.
  static constexpr int kRoofLift = 96;
  static constexpr Pixel kOutlineColour = 0xFFFFFF;
  static constexpr Pixel kHexGridColour = MakePixel(150, 140, 110);
  static constexpr Pixel kTileGridColour = MakePixel(70, 150, 170);

  MapRenderer(Workspace& workspace, MapDocument& document);

  // Redraws the view into target. Unless force is set, does nothing (and answers false) while
  // the view origin is the one last drawn; otherwise draws, records the origin as drawn and
  // answers true. Presenting the surface is the caller's business.
  bool RedrawMap(MapView& view, Surface& target, bool force);

  // Frame f of direction d of image with its top-left at (x, y) of target, keyed on black.
  static void BlitFrame(const CFrame& image, std::uint16_t d, std::uint16_t f, int x, int y,
                        Surface& target);
  // The image's w x h selection overlay (the aqua double frame) keyed at (x, y).
  void BlitSelectionMark(CFrame& image, int x, int y, int w, int h, Surface& target);
  // Frame 0 of direction d of image, w x h view pixels (its scaled size) with its top-left at
  // (x, y) of target, scaled for the view's zoom and darkened to a light level (a plain
  // BlitFrame at 100 % and full light).
  void DrawFrame(const MapView& view, const CFrame& image, std::uint16_t d, int x, int y, int w,
                 int h, Surface& target, int level = ScaledSheets::kFullLevel);
  // The view pixel at which the image of a tile or an object whose world top-left is (wx, wy)
  // is drawn, after drawing frame 0 of direction d there.
  Point DrawAtWorld(const MapView& view, const CFrame& image, std::uint16_t d, std::int64_t wx,
                    std::int64_t wy, Surface& target);
  // The hex and tile grids of the view's elevation.
  static void DrawHexGrid(const MapView& view, Surface& target);
  static void DrawTileGrid(const MapView& view, Surface& target);
  // What the game will do with the map: the rules the overlays draw.
  MapRules& Rules() { return rules_; }
  // A comparison with another version of the map whose marks are drawn over everything but
  // the rubber band; null for none.
  void SetComparison(const MapComparison* comparison) { comparison_ = comparison; }
  // Drops the scaled copies (the benchmark of a zoom switch).
  void DropScaledCopies() { scaled_.Clear(); }
  std::size_t ScaledCopyCount() const { return scaled_.Count(); }

  // The white outline of the tile area (x1, row1) .. (x2, row2), rows of any elevation, through
  // the top corner of (x1, row1), the right corner of (x1, row2), the bottom corner of
  // (x2, row2) and the left corner of (x2, row1), for the view's origin.
  static void DrawTileOutline(std::int32_t x1, std::int32_t row1, std::int32_t x2,
                              std::int32_t row2, const MapView& view, Surface& target,
                              Pixel colour = kOutlineColour);

  // ---- for the mouse tools ----
  // Calls visit for every object of the view's elevation that picking and rectangle selection
  // consider, in list order: those drawn among the objects and the blockers whose switch is on,
  // each with its own direction (blockers too) and critters resolved. rect is in view
  // coordinates; nothing is culled: an object whose offsets put it too far away to draw has
  // an empty rect, so that no point or rectangle takes it while Select All still does.
  void ForEachPickable(const MapView& view, const std::function<void(const ObjectSprite&)>& visit);
  // The object hit at view point (x, y): the last one in list order whose rectangle holds the
  // point and whose image pixel there is not transparent (palette index 0); kNoRecord if none.
  Record ObjectAt(const MapView& view, int x, int y);

  // The world rectangle covering everything RedrawMap would draw on the view's elevation with
  // its layer switches (tiles, objects, blockers; not the outlines); empty when nothing.
  Rect WorldExtent(const MapView& view);

 private:
  enum class Pass { kObjects, kBlockers, kPicking };

  template <typename Visit>
  void VisitTiles(const MapView& view, bool roof, Visit visit);
  template <typename Visit>
  void VisitObjects(const MapView& view, Pass pass, Visit visit);
  void DrawTiles(const MapView& view, bool roof, const LightMap* light, Surface& target);
  void DrawObjects(const MapView& view, Pass pass, const LightMap* light, Surface& target);
  // The hex whose light a tile of the floor (roof false) or the roof at cell (tx, ty) of an
  // elevation takes: the hex under the middle of the floor tile (the one a roof tile covers).
  static int TileHex(int tx, int ty, bool roof);
  // The light level of a hex: full without the light preview.
  static int LevelAt(const MapView& view, const LightMap* light, int hex);
  static void DrawBand(const MapView& view, Surface& target);
  static void DrawPlaceholder(const MapView& view, const ObjectSprite& sprite, Surface& target);
  // The view rectangle of a placeholder on a hex whose anchor is world point (ax, ay).
  static Rect PlaceholderRect(const MapView& view, std::int64_t ax, std::int64_t ay);
  // The image of the current record for image type t and index i; critters are resolved.
  CFrame* ObjectImage(int t, int i, bool resolveCritter);
  CFrame* CritterImage(int index, std::uint32_t fid);

  Workspace& workspace_;
  MapDocument& document_;
  CFrmSet& frames_;
  CTileSet& tiles_;
  CObjSet& objects_;
  // Critter table positions by image id, for the open map; kNoCritterImage for bad data.
  static constexpr std::uint32_t kNoCritterImage = 0xFFFFFFFFu;
  std::unordered_map<std::uint32_t, std::uint32_t> critterPositions_;
  ScaledSheets scaled_;
  MapRules rules_;
  const MapComparison* comparison_ = nullptr;
};

}  // namespace hexlor
