/*
 * Compares the open map with another map file. Open reads the other file once into MapParts.
 * Update serializes the document, reads it back through the same reader, diffs the other version
 * against it and builds the list lines, but only when the document's revision differs from the
 * last one it compared. DrawMarks draws the stored diff on the view's elevation as hex outlines,
 * arrows and tile rectangles. revision_ starts at the largest value, so the first Update compares
 * unless the document's revision already equals it.
 */
#include "core/view/map_comparison.h"

#include <algorithm>
#include <cmath>

#include "core/map/tile_set.h"
#include "core/platform/file.h"
#include "core/view/map_renderer.h"

namespace hexlor {
namespace {

// Hexes are numbered row by row: hex 2 * kHexGrid + 5 is (5, 2).
GridPoint HexOf(std::int32_t hex) { return {hex % header::kHexGrid, hex / header::kHexGrid}; }

void OutlineHex(const MapView& view, std::int32_t hex, Pixel colour, Surface& target) {
  const GridPoint at = HexOf(hex);
  const auto corners = view.HexOutline(at.x, at.y);
  target.PolygonOutline(corners.data(), static_cast<int>(corners.size()), colour);
}

Point HexCentre(const MapView& view, std::int32_t hex) {
  const GridPoint at = HexOf(hex);
  const auto corners = view.HexOutline(at.x, at.y);
  // The centre is the middle of the outline's bounding box, not the mean of its corners. The
  // outline must not be empty, because corners[0] is read first.
  int left = corners[0].x, right = left, top = corners[0].y, bottom = top;
  for (const Point& corner : corners) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    top = std::min(top, corner.y);
    bottom = std::max(bottom, corner.y);
  }
  return {(left + right) / 2, (top + bottom) / 2};
}

// A line from one hex's centre to another's with a head at the second.
void Arrow(const MapView& view, std::int32_t from, std::int32_t to, Pixel colour, Surface& target) {
  const Point a = HexCentre(view, from);
  const Point b = HexCentre(view, to);
  const Point shaft[2] = {a, b};
  target.Polyline(shaft, 2, colour);
  // The two head strokes run back from b at plus and minus 0.45 radians from the shaft's
  // direction.
  const double angle = std::atan2(b.y - a.y, b.x - a.x);
  // The head's length scales with view.Quarters(): 8 pixels at 4, 4 pixels at 2.
  const double length = 8.0 * view.Quarters() / 4;
  for (const double side : {-0.45, 0.45}) {
    const Point head[2] = {b, {b.x - static_cast<int>(std::lround(length * std::cos(angle + side))),
                               b.y - static_cast<int>(std::lround(length * std::sin(angle + side)))}};
    target.Polyline(head, 2, colour);
  }
}

}  // namespace

std::unique_ptr<MapComparison> MapComparison::Open(const std::string& path, Workspace& workspace,
                                                   std::string& problem) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) {
    problem = "cannot read " + path;
    return nullptr;
  }
  auto comparison = std::make_unique<MapComparison>();
  comparison->other_ = MapParts::Read(bytes, workspace, problem);
  if (!comparison->other_) return nullptr;
  comparison->path_ = path;
  return comparison;
}

bool MapComparison::Update(MapDocument& document, Workspace& workspace) {
  // Without an edit since the last comparison there is nothing to redo.
  if (document.Revision() == revision_) return false;
  std::string problem;
  // Reading the serialized document through the same reader as the other file compares both maps
  // in the same form.
  const std::unique_ptr<MapParts> now = MapParts::Read(document.Serialize(), workspace, problem);
  if (!now) return false;  // every step of the document leaves a map that opens
  // The revision is stored only after a successful read, so a failed read is tried again on the
  // next call.
  revision_ = document.Revision();
  diff_ = DiffMaps(*other_, *now);
  lines_ = DiffLines(diff_);
  return true;
}

void MapComparison::DrawMarks(const MapView& view, Surface& target) const {
  for (const TileChange& tiles : diff_.tiles) {
    if (tiles.elevation != view.elevation) continue;
    // A roof rectangle is shifted back by the roof offset so that it outlines the floor cells
    // below it.
    const int dx = tiles.roof ? CTileSet::kRoofShiftX : 0;
    const int dy = tiles.roof ? CTileSet::kRoofShiftY : 0;
    // Tile rows count across elevations, kRowsPerElevation to each one.
    const int rows = tiles.elevation * CMap::kRowsPerElevation;
    MapRenderer::DrawTileOutline(tiles.x1 - dx, rows + tiles.y1 - dy, tiles.x2 - dx, rows + tiles.y2 - dy, view,
                                 target, kTilesColour);
  }
  for (const ObjectChange& object : diff_.objects) {
    if (object.elevation != view.elevation) continue;
    switch (object.change) {
      case ChangeKind::kAdded: OutlineHex(view, object.newHex, kAddedColour, target); break;
      case ChangeKind::kRemoved: OutlineHex(view, object.oldHex, kRemovedColour, target); break;
      case ChangeKind::kChanged:
        // A moved object gets an outline at its old hex and an arrow to its new hex. The new hex
        // is drawn yellow when the object was also edited, otherwise blue.
        if (object.Moved()) {
          OutlineHex(view, object.oldHex, kMovedColour, target);
          Arrow(view, object.oldHex, object.newHex, kMovedColour, target);
        }
        OutlineHex(view, object.newHex, object.Edited() ? kChangedColour : kMovedColour, target);
        break;
    }
  }
}

}  // namespace hexlor
