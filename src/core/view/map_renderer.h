#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "core/app/workspace.h"
#include "core/assets/frame.h"
#include "core/map/map_document.h"
#include "core/platform/surface.h"
#include "core/view/map_view.h"
#include "core/view/scaled_sheets.h"

namespace hexlor {

// One object as it stands in the view: its record, the image and direction whose frame 0 is
// drawn, and that frame's rectangle in view coordinates (scaled by the view's zoom).
struct ObjectSprite {
  Record record = kNoRecord;
  CFrame* image = nullptr;
  std::uint16_t direction = 0;
  Rect rect;
  bool selected = false;

  // The palette index of the frame's pixel shown at view point (x, y) of rect; each view pixel
  // shows the frame pixel under its centre, as the scaled drawing does. 0 outside the frame.
  std::uint8_t PixelAt(int x, int y) const;
};

// Paints one elevation of the open map into a surface, in this order: floor tiles, objects,
// roof tiles, blockers, the tile selection outlines and the rubber band, each switched by the
// view's layer switches; the hex and tile grids, when switched on, lie over the floor and under
// the objects. The target may have any size; the view shows the world rectangle of that size
// at (viewX, viewY) (the map window's is 640 x 480 at least), scaled by the view's zoom. Zoomed
// out, frames are drawn from scaled copies built once per image and zoom step. Objects whose image type is not
// 0 to 5 are never drawn nor picked. Walking the objects leaves the object set's current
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
  // (x, y) of target, scaled for the view's zoom (a plain BlitFrame at 100 %).
  void DrawFrame(const MapView& view, const CFrame& image, std::uint16_t d, int x, int y, int w,
                 int h, Surface& target);
  // The view pixel at which the image of a tile or an object whose world top-left is (wx, wy)
  // is drawn, after drawing frame 0 of direction d there.
  Point DrawAtWorld(const MapView& view, const CFrame& image, std::uint16_t d, std::int64_t wx,
                    std::int64_t wy, Surface& target);
  // The hex and tile grids of the view's elevation.
  static void DrawHexGrid(const MapView& view, Surface& target);
  static void DrawTileGrid(const MapView& view, Surface& target);
  // Drops the scaled copies (the benchmark of a zoom switch).
  void DropScaledCopies() { scaled_.Clear(); }
  std::size_t ScaledCopyCount() const { return scaled_.Count(); }

  // The white outline of the tile area (x1, row1) .. (x2, row2), rows of any elevation, through
  // the top corner of (x1, row1), the right corner of (x1, row2), the bottom corner of
  // (x2, row2) and the left corner of (x2, row1), for the view's origin.
  static void DrawTileOutline(std::int32_t x1, std::int32_t row1, std::int32_t x2,
                              std::int32_t row2, const MapView& view, Surface& target);

  // ---- for the mouse tools ----
  // Calls visit for every object of the view's elevation that picking and rectangle selection
  // consider, in list order: those drawn among the objects and the blockers whose switch is on,
  // each with its own direction (blockers too) and critters resolved. rect is in view
  // coordinates; nothing is culled.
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
  void DrawTiles(const MapView& view, bool roof, Surface& target);
  void DrawObjects(const MapView& view, Pass pass, Surface& target);
  static void DrawBand(const MapView& view, Surface& target);
  // The image of the current record for image type t and index i; critters are resolved.
  CFrame* ObjectImage(int t, int i, bool resolveCritter);
  CFrame* CritterImage(int index, std::uint32_t fid);

  Workspace& workspace_;
  CFrmSet& frames_;
  CTileSet& tiles_;
  CObjSet& objects_;
  // Critter table positions by image id, for the open map; kNoCritterImage for bad data.
  static constexpr std::uint32_t kNoCritterImage = 0xFFFFFFFFu;
  std::unordered_map<std::uint32_t, std::uint32_t> critterPositions_;
  ScaledSheets scaled_;
};

}  // namespace hexlor
