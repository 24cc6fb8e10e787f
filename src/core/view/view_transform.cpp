/*
 * Converts between world pixels and view pixels at the current zoom, and moves the view. Zoom is
 * Quarters() in quarters of 100 %, so kQuartersAt100 = 4 is unscaled and 2 is 50 %. Grid
 * conversions go through CUtilites, given the view origin when unscaled and world coordinates
 * otherwise. Intermediates are int64, and results are clamped to ±2^30 on screen and to the int32
 * range in the world. SetZoomStep, CentreOn, PanByScreen, Fit and KeepCentreInside all move viewX
 * and viewY. Zooming and fitting also clear the pan remainders.
 */
#include "core/view/view_transform.h"

#include <algorithm>

namespace hexlor {
namespace {

// View coordinates beyond this are never drawn; it keeps later sums in int range.
constexpr std::int64_t kFarAway = std::int64_t{1} << 30;
constexpr std::int64_t kQuartersAt100 = 4;

// Floor division by a positive divisor.
std::int64_t FloorDiv(std::int64_t dividend, std::int64_t divisor) {
  // This floors for negatives too. For example, -5 / 4 gives (-4) / 4 - 1 = -2.
  return dividend >= 0 ? dividend / divisor : (dividend + 1) / divisor - 1;
}

int Clamped(std::int64_t value) { return static_cast<int>(std::clamp(value, -kFarAway, kFarAway)); }

std::int32_t ToWorld(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// The hex outline relative to the top-left of the hex's cell (see CUtilites::ScreenToHex): the
// top edge between the upper neighbours' corners, the sloped top corners, the cell's sides and
// the top corners of the two cells below, which belong to this hex.
constexpr Point kHexOutline[ViewTransform::kHexCorners] = {
    {12, 0}, {18, 0}, {31, 3}, {31, 11}, {19, 14}, {13, 14}, {0, 11}, {0, 3}};
constexpr int kAnchorInCellX = 16;
constexpr int kAnchorInCellY = 11;

// Top, right, bottom and left corner of the floor diamond in a tile image.
constexpr Point kTileCorners[4] = {{47, 0}, {79, 23}, {35, 35}, {0, 11}};

}  // namespace

GridPoint ViewTransform::ScreenToWorld(int sx, int sy) const {
  if (Unscaled()) return {ToWorld(std::int64_t{viewX} + sx), ToWorld(std::int64_t{viewY} + sy)};
  const int q = Quarters();
  // The screen pixel's centre (sx + 0.5) times 4 / q becomes 2(2sx + 1) / q. For example, at q = 2
  // pixel 3 maps to world offset 7, the middle of world pixels 6 to 8.
  return {ToWorld(viewX + FloorDiv(2 * (2 * std::int64_t{sx} + 1), q)),
          ToWorld(viewY + FloorDiv(2 * (2 * std::int64_t{sy} + 1), q))};
}

Point ViewTransform::WorldToScreen(std::int64_t wx, std::int64_t wy) const {
  const std::int64_t dx = wx - viewX;
  const std::int64_t dy = wy - viewY;
  if (Unscaled()) return {Clamped(dx), Clamped(dy)};
  const int q = Quarters();
  // This is floor((d * q + 1) / 4). For example, q = 8 and d = 3 give 25 / 4 = 6.
  return {Clamped(FloorDiv(Clamped(dx) * std::int64_t{q} + 1, kQuartersAt100)),
          Clamped(FloorDiv(Clamped(dy) * std::int64_t{q} + 1, kQuartersAt100))};
}

Point ViewTransform::WorldPixelToScreen(std::int64_t wx, std::int64_t wy) const {
  const std::int64_t dx = wx - viewX;
  const std::int64_t dy = wy - viewY;
  if (Unscaled()) return {Clamped(dx), Clamped(dy)};
  const int q = Quarters();
  // A world pixel's centre is (d + 0.5) * q / 4. For example, q = 2 and d = 7 give 30 / 8 = 3,
  // which ScreenToWorld maps back to 7.
  return {Clamped(FloorDiv((2 * std::int64_t{Clamped(dx)} + 1) * q, 2 * kQuartersAt100)),
          Clamped(FloorDiv((2 * std::int64_t{Clamped(dy)} + 1) * q, 2 * kQuartersAt100))};
}

int ViewTransform::ScaledLength(int worldLength) const {
  if (worldLength <= 0) return 0;
  if (Unscaled()) return worldLength;
  // The + 2 rounds to the nearest pixel, and the result is at least 1, so a thin positive length
  // stays visible. For example, q = 2 and length 5 give 12 / 4 = 3.
  const std::int64_t scaled = (std::int64_t{worldLength} * Quarters() + 2) / kQuartersAt100;
  return static_cast<int>(std::max<std::int64_t>(scaled, 1));
}

std::int64_t ViewTransform::WorldLength(std::int64_t screenLength) const {
  return screenLength * kQuartersAt100 / Quarters();
}

GridPoint ViewTransform::ScreenToTile(int sx, int sy) const {
  if (Unscaled()) return CUtilites::ScreenToTile(sx, sy, viewX, viewY);
  const GridPoint world = ScreenToWorld(sx, sy);
  return CUtilites::ScreenToTile(world.x, world.y, 0, 0);
}

GridPoint ViewTransform::ScreenToHex(int sx, int sy) const {
  if (Unscaled()) return CUtilites::ScreenToHex(sx, sy, viewX, viewY);
  const GridPoint world = ScreenToWorld(sx, sy);
  return CUtilites::ScreenToHex(world.x, world.y, 0, 0);
}

Point ViewTransform::TileToScreen(std::int32_t tx, std::int32_t ty) const {
  const GridPoint world = CUtilites::TileToWorld(tx, ty);
  return WorldToScreen(world.x, world.y);
}

Point ViewTransform::HexToScreen(std::int32_t hx, std::int32_t hy) const {
  const GridPoint anchor = CUtilites::HexToWorld(hx, hy);
  return WorldPixelToScreen(anchor.x, anchor.y);
}

std::array<Point, ViewTransform::kHexCorners> ViewTransform::HexOutline(std::int32_t hx,
                                                                      std::int32_t hy) const {
  const GridPoint anchor = CUtilites::HexToWorld(hx, hy);
  // The anchor sits (16, 11) inside the hex's cell, so subtracting it gives the cell's top-left.
  const std::int64_t left = std::int64_t{anchor.x} - kAnchorInCellX;
  const std::int64_t top = std::int64_t{anchor.y} - kAnchorInCellY;
  std::array<Point, kHexCorners> corners{};
  for (int i = 0; i < kHexCorners; ++i) {
    corners[static_cast<std::size_t>(i)] =
        WorldPixelToScreen(left + kHexOutline[i].x, top + kHexOutline[i].y);
  }
  return corners;
}

std::array<Point, 4> ViewTransform::TileOutline(std::int32_t tx, std::int32_t ty) const {
  const GridPoint world = CUtilites::TileToWorld(tx, ty);
  std::array<Point, 4> corners{};
  for (int i = 0; i < 4; ++i) {
    corners[static_cast<std::size_t>(i)] = WorldPixelToScreen(
        std::int64_t{world.x} + kTileCorners[i].x, std::int64_t{world.y} + kTileCorners[i].y);
  }
  return corners;
}

void ViewTransform::Resize(int width, int height) {
  const GridPoint centre = Centre();
  // The view is kept at least 1 x 1 pixel and stays centred on the same world point.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  CentreOn(centre.x, centre.y);
}

bool ViewTransform::SetZoomStep(int step, int anchorX, int anchorY) {
  step = std::clamp(step, 0, kZoomSteps - 1);
  if (step == zoomStep_) return false;
  // The world point under the anchor is taken before and after the change, and the view shifts by
  // the difference so that point stays under the anchor.
  const GridPoint world = ScreenToWorld(anchorX, anchorY);
  zoomStep_ = step;
  const GridPoint shifted = ScreenToWorld(anchorX, anchorY);
  viewX = ToWorld(std::int64_t{viewX} + world.x - shifted.x);
  viewY = ToWorld(std::int64_t{viewY} + world.y - shifted.y);
  panRestX_ = panRestY_ = 0;
  return true;
}

void ViewTransform::CentreOn(std::int64_t wx, std::int64_t wy) {
  const GridPoint centre = Centre();
  viewX = ToWorld(std::int64_t{viewX} + wx - centre.x);
  viewY = ToWorld(std::int64_t{viewY} + wy - centre.y);
}

void ViewTransform::PanByScreen(int dx, int dy) {
  const int q = Quarters();
  // Screen pixels times 4 / q give world pixels, and the remainder carries into the next drag. For
  // example, at q = 8 a drag of 3 moves 1 world pixel and leaves 4, and a further drag of 1 makes
  // 8, which is one more.
  const std::int64_t restX = panRestX_ + std::int64_t{dx} * kQuartersAt100;
  const std::int64_t restY = panRestY_ + std::int64_t{dy} * kQuartersAt100;
  const std::int64_t worldX = restX / q;  // toward zero: the rest keeps the sign of the drag
  const std::int64_t worldY = restY / q;
  panRestX_ = static_cast<int>(restX - worldX * q);
  panRestY_ = static_cast<int>(restY - worldY * q);
  viewX = ToWorld(viewX - worldX);
  viewY = ToWorld(viewY - worldY);
}

void ViewTransform::Fit(const Rect& world) {
  if (world.IsEmpty()) return;
  int step = kUnscaledStep;
  // This tries kUnscaledStep first and then ever smaller steps, keeping the first that fits. It
  // never zooms in past unscaled, and step 0 is used when nothing fits.
  for (; step > 0; --step) {
    zoomStep_ = step;
    if (ScaledLength(world.Width()) <= width_ && ScaledLength(world.Height()) <= height_) break;
  }
  zoomStep_ = step;
  panRestX_ = panRestY_ = 0;
  CentreOn((std::int64_t{world.left} + world.right) / 2, (std::int64_t{world.top} + world.bottom) / 2);
}

void ViewTransform::KeepCentreInside(const Rect& world) {
  const GridPoint centre = Centre();
  // Right and bottom are exclusive, hence the - 1.
  const std::int64_t x = std::clamp<std::int64_t>(centre.x, world.left, world.right - 1);
  const std::int64_t y = std::clamp<std::int64_t>(centre.y, world.top, world.bottom - 1);
  if (x != centre.x || y != centre.y) CentreOn(x, y);
}

Rect ViewTransform::GridExtent() {
  // Tile (99, 0) is the left end, (0, 99) the right end; roofs lie 96 above their floor.
  const GridPoint left = CUtilites::TileToWorld(99, 0);
  const GridPoint right = CUtilites::TileToWorld(0, 99);
  const GridPoint bottom = CUtilites::TileToWorld(99, 99);
  // The + 80 and + 36 cover the tile image's extent, whose corners reach x 79 and y 35. The -96
  // leaves room for roofs above the top row.
  return {left.x, -96, right.x + 80, bottom.y + 36};
}

ViewTarget ViewTransform::MiniMapToView(int mx, int my) const {
  // CUtilites answers for the 640 x 480 view at 100 %, whose centre is (320, 240).
  ViewTarget target = CUtilites::MiniMapToView(mx, my);
  // A copy lets this view's size and zoom be applied without moving this view. The default
  // half-size turns the answer into a world centre, and CentreOn then recentres it for this view.
  ViewTransform moved = *this;
  moved.viewX = target.viewX + kDefaultWidth / 2;
  moved.viewY = target.viewY + kDefaultHeight / 2;
  moved.CentreOn(moved.viewX, moved.viewY);
  target.viewX = moved.viewX;
  target.viewY = moved.viewY;
  return target;
}

}  // namespace hexlor
