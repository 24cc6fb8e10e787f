// The isometric coordinates of the map view: tiles, hexes and the mini map on one world plane.
// Intermediate values are 64-bit so that far-away points cannot overflow; on the map every
// value fits 32 bits.
#include <cstdlib>

#include "core/data/utilities.h"

namespace hexlor {
namespace {

// Where tile (0, 0) and the hex cells' origin lie on the world plane.
constexpr std::int64_t kTileOriginX = 4752;
constexpr std::int64_t kTopCornerX = 4800;  // x of the top corner of tile (0, 0)'s diamond
constexpr std::int64_t kCellOriginX = 4800;
constexpr std::int64_t kCellHeight = 12;
constexpr std::int64_t kHalfCell = 16;  // cells are 32 wide; rows shift by half a cell

// Floor division by a positive divisor.
std::int64_t FloorDiv(std::int64_t dividend, std::int64_t divisor) {
  return dividend >= 0 ? dividend / divisor : (dividend + 1) / divisor - 1;
}

GridPoint Pair(std::int64_t x, std::int64_t y) {
  return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

// The hex (hx, hy) owns its 32 x 12 cell except for parts of the three top rows, which go to
// the two hexes above it. Row 1's left part is as wide as the mean of rows 0 and 2, so that
// the border to the upper-left hex runs as a straight staircase (12, 8, 4 pixels).
GridPoint OwnerInCell(std::int64_t hx, std::int64_t hy, std::int64_t rx, std::int64_t ry) {
  static constexpr std::int64_t kLeftBelow[3] = {12, 8, 4};     // rx < this: upper left
  static constexpr std::int64_t kRightAbove[3] = {18, 23, 28};  // rx > this: upper right
  if (ry < 3) {
    if (rx < kLeftBelow[ry]) return Pair(hx, hy - 1);
    if (rx > kRightAbove[ry]) {
      return std::llabs(hx) % 2 == 1 ? Pair(hx - 1, hy - 1) : Pair(hx - 1, hy);
    }
  }
  return Pair(hx, hy);
}

}  // namespace

GridPoint CUtilites::TileToWorld(std::int32_t tx, std::int32_t ty) {
  return Pair(kTileOriginX + 32 * std::int64_t{ty} - 48 * std::int64_t{tx},
              24 * std::int64_t{ty} + 12 * std::int64_t{tx});
}

GridPoint CUtilites::ScreenToTile(std::int32_t sx, std::int32_t sy, std::int32_t viewX,
                                  std::int32_t viewY) {
  const std::int64_t x = std::int64_t{sx} + viewX - kTopCornerX;
  const std::int64_t y = std::int64_t{sy} + viewY;
  const std::int64_t v = x - (4 * y) / 3;
  std::int64_t q = v / 64;
  if (v >= 0) ++q;
  const std::int64_t w = x / 4 + y;
  std::int64_t ty = w / 32;
  if (w < 0) --ty;
  return Pair(-q, ty);
}

ViewTarget CUtilites::MiniMapToView(std::int32_t mx, std::int32_t my) {
  const std::int64_t column = 99 - std::int64_t{mx};
  const std::int64_t row = my % 100;
  return {static_cast<std::int32_t>(kTileOriginX - 48 * column + 32 * row - 320),
          static_cast<std::int32_t>(12 * column + 24 * row - 240), my / 100};
}

GridPoint CUtilites::HexToWorld(std::int32_t hx, std::int32_t hy) {
  const std::int64_t x = hx;
  const std::int64_t y = hy;
  return Pair(4816 + 16 * y - 32 * ((x + 1) >> 1) - 16 * (x >> 1), 11 + 12 * y + 12 * (x >> 1));
}

GridPoint CUtilites::ScreenToHex(std::int32_t sx, std::int32_t sy, std::int32_t viewX,
                                 std::int32_t viewY) {
  const std::int64_t x = std::int64_t{sx} + viewX;
  const std::int64_t y = std::int64_t{sy} + viewY;
  std::int64_t nx = FloorDiv(x - kCellOriginX, kHalfCell);
  const std::int64_t ny = FloorDiv(y, kCellHeight);
  if (std::llabs(nx) % 2 != std::llabs(ny) % 2) --nx;
  const std::int64_t hx = (ny - nx) / 2;
  const std::int64_t hy = ny - hx / 2;
  const std::int64_t rx = x - (kCellOriginX + kHalfCell * nx);
  const std::int64_t ry = y - kCellHeight * ny;
  return OwnerInCell(hx, hy, rx, ry);
}

}  // namespace hexlor
