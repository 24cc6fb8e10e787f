/*
 * Keeps the mini map picture and its locator in step with the map and the view. BuildMiniMap
 * paints each present elevation's floor at one pixel per tile, mirrored left to right, in a band
 * of 100 rows per elevation, and records the tiles' change count so that FollowTiles repaints only
 * after an edit. UpdateLocator works out the locator for the current view and toggles it by
 * exclusive or, so shown_ must always describe what is really in the picture. Presses and drags
 * turn a mini map point into a view origin and elevation and ask the host to redraw.
 */
#include "core/view/mini_map.h"

#include <algorithm>
#include <cstdlib>

namespace hexlor {
namespace {

// 21 pixels a row need 3 bytes (24 bits).
constexpr int kLocatorStride = 3;

// Sets the bits of a one-pixel line of a bitmap from (x0, y0) to (x1, y1); points outside the
// width x height bitmap are left out.
void LocatorLine(std::uint8_t* bits, int stride, int width, int height, int x0, int y0, int x1,
                 int y1) {
  // The step count is the longer axis distance, at least 1 so that a single point does not divide
  // by zero. Adding steps before dividing by 2 * steps rounds to the nearest pixel: from (9, 0) to
  // (20, 6), steps is 11, and at k = 1 x = 9 + 33 / 22 = 10 and y = 0 + 23 / 22 = 1.
  const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
  for (int k = 0; k <= steps; ++k) {
    const int x = x0 + ((x1 - x0) * k * 2 + steps) / (2 * steps);
    const int y = y0 + ((y1 - y0) * k * 2 + steps) / (2 * steps);
    if (x < 0 || y < 0 || x >= width || y >= height) continue;
    // The most significant bit is the leftmost pixel of each byte.
    bits[y * stride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  }
}

void LocatorLine(std::array<std::uint8_t, 3 * MiniMap::kLocatorSize>& bits, int x0, int y0,
                 int x1, int y1) {
  LocatorLine(bits.data(), kLocatorStride, MiniMap::kLocatorSize, MiniMap::kLocatorSize, x0, y0,
              x1, y1);
}

}  // namespace

MiniMap::MiniMap(Workspace& workspace, MapDocument& document, MapView& view, Surface& picture,
                 MapWindowHost& host)
    : workspace_(workspace), document_(document), view_(view), picture_(picture), host_(host) {
  // The locator: the outline of a diamond through (9, 0), (20, 6), (12, 20) and (0, 13).
  LocatorLine(locator_, 9, 0, 20, 6);
  LocatorLine(locator_, 20, 6, 12, 20);
  LocatorLine(locator_, 12, 20, 0, 13);
  LocatorLine(locator_, 0, 13, 9, 0);
}

void MiniMap::BuildMiniMap() {
  picture_.Fill(picture_.Bounds(), kBlack);
  for (int elevation : document_.header->PresentElevations()) {
    for (int y = 0; y < CMap::kRowsPerElevation; ++y) {
      DrawRow(elevation * CMap::kRowsPerElevation + y);
    }
  }
  // A full repaint wipes out the locator, so the shown shape is reset to the empty one; otherwise
  // the next UpdateLocator would exclusive-or away a locator that is no longer there.
  locatorX = locatorY = -100;
  shown_ = LocatorShape{};
  paintedChanges_ = document_.tiles->Changes();
}

void MiniMap::FollowTiles() {
  if (document_.tiles->Changes() != paintedChanges_) BuildMiniMap();
}

MiniMap::LocatorShape MiniMap::ShapeForView() const {
  LocatorShape shape;
  const int band = view_.elevation * 100;
  if (view_.IsDefault()) {
    const GridPoint tile = view_.ScreenToTile(0, 0);
    // Column 10, the diamond's middle, lands on pixel 99 - tile.x, the mirrored column of the tile
    // under the view's top-left pixel.
    shape.x = 89 - tile.x;
    shape.y = tile.y + band;
    shape.width = shape.height = kLocatorSize;
    shape.stride = kLocatorStride;
    shape.bits.assign(locator_.begin(), locator_.end());
    return shape;
  }
  // The tiles under the view's corners, as mini map pixels, joined by lines clipped to the
  // elevation's band.
  const int right = view_.Width() - 1;
  const int bottom = view_.Height() - 1;
  Point corners[4];
  const Point screen[4] = {{0, 0}, {right, 0}, {right, bottom}, {0, bottom}};
  for (int i = 0; i < 4; ++i) {
    const GridPoint tile = view_.ScreenToTile(screen[i].x, screen[i].y);
    // Bounds far-off corners before the line arithmetic; the lines are clipped to the box anyway.
    corners[i] = {std::clamp(kWidth - 1 - tile.x, -1000, 1000), std::clamp(tile.y, -1000, 1000) + band};
  }
  int left = corners[0].x, top = corners[0].y, maxX = left, maxY = top;
  for (const Point& c : corners) {
    left = std::min(left, c.x);
    top = std::min(top, c.y);
    maxX = std::max(maxX, c.x);
    maxY = std::max(maxY, c.y);
  }
  // The box is clipped to the picture's width and to the 100 rows of the view's elevation.
  left = std::max(left, 0);
  top = std::max(top, band);
  maxX = std::min(maxX, kWidth - 1);
  maxY = std::min(maxY, band + 99);
  if (left > maxX || top > maxY) return shape;  // the view is off the map: no locator
  shape.x = left;
  shape.y = top;
  shape.width = maxX - left + 1;
  shape.height = maxY - top + 1;
  // Rounds up to whole bytes: a width of 21 gives 3.
  shape.stride = (shape.width + 7) / 8;
  shape.bits.assign(static_cast<std::size_t>(shape.stride) * shape.height, 0);
  for (int i = 0; i < 4; ++i) {
    const Point& a = corners[i];
    const Point& b = corners[(i + 1) % 4];
    LocatorLine(shape.bits.data(), shape.stride, shape.width, shape.height, a.x - left, a.y - top,
                b.x - left, b.y - top);
  }
  return shape;
}

void MiniMap::Xor(const LocatorShape& shape) {
  // A width of 0 is the empty shape, with no locator to draw or erase.
  if (shape.width == 0) return;
  picture_.XorMonochrome(shape.x, shape.y, shape.bits.data(), shape.width, shape.height,
                         shape.stride);
}

void MiniMap::DrawRow(int row) {
  Pixel* line = picture_.Row(row);
  for (int column = 0; column < kWidth; ++column) {
    // Only the low 12 bits are the tile index; empty cells stay black.
    const std::uint16_t tile = document_.tiles->GetFloor(column, row) & 0x0FFF;
    if (tile == CTileSet::kEmptyTile) continue;
    const CFrame* image = workspace_.frames->Image(4, tile);
    if (image == nullptr || !image->IsLoaded()) continue;
    // Mirrored: tile column 0 lands at the picture's right edge.
    line[kWidth - 1 - column] = workspace_.palette->ColorOf(image->CentrePixel(0, 0));
  }
}

void MiniMap::UpdateLocator() {
  LocatorShape shape = ShapeForView();
  // An unchanged locator needs no toggling and no repaint.
  if (shape == shown_) return;
  // The old shape goes first: exclusive-or-ing it again restores those pixels, then the new shape
  // is drawn.
  Xor(shown_);
  Xor(shape);
  shown_ = std::move(shape);
  locatorX = shown_.x;
  locatorY = shown_.y;
  host_.RepaintMiniMap();
}

void MiniMap::MoveViewTo(int mx, int my) {
  // Each elevation owns 100 rows; presses on the band of an elevation the map lacks are ignored.
  if (!document_.header->HasElevation(my / 100)) return;
  const ViewTarget target = view_.MiniMapToView(mx, my);
  const bool elevationChanged = target.elevation != view_.elevation;
  view_.viewX = target.viewX;
  view_.viewY = target.viewY;
  view_.elevation = target.elevation;
  // Forces the redraw only when the elevation changed; otherwise RedrawMap skips it when the
  // origin is unchanged.
  host_.RedrawMap(elevationChanged);
}

void MiniMap::MouseDown(int mx, int my, bool left) {
  if (!document_.header->HasElevation(my / 100)) return;
  MoveViewTo(mx, my);
  // Only the left button makes later moves drag the view.
  if (left) miniLeftDown = true;
}

void MiniMap::MouseMove(int mx, int my) {
  mx = std::clamp(mx, 0, kWidth - 1);
  my = std::clamp(my, 0, kHeight - 1);
  // 99 - mx undoes the mirroring; my % 100 is the row within its elevation.
  host_.SetPanelText(0, "TILE: (" + std::to_string(99 - mx) + ", " + std::to_string(my % 100) + ")");
  if (miniLeftDown) MoveViewTo(mx, my);
}

void MiniMap::MouseUp(bool left) {
  if (left) miniLeftDown = false;
}

}  // namespace hexlor
