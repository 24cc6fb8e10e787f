#include "core/view/mini_map.h"

#include <algorithm>
#include <cstdlib>

namespace hexlor {
namespace {

constexpr int kLocatorStride = 3;

// Sets the bits of a one-pixel line of the locator from (x0, y0) to (x1, y1).
void LocatorLine(std::array<std::uint8_t, 3 * MiniMap::kLocatorSize>& bits, int x0, int y0,
                 int x1, int y1) {
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int k = 0; k <= steps; ++k) {
    const int x = x0 + ((x1 - x0) * k * 2 + steps) / (2 * steps);
    const int y = y0 + ((y1 - y0) * k * 2 + steps) / (2 * steps);
    bits[y * kLocatorStride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  }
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
  locatorX = locatorY = -100;
}

void MiniMap::DrawRow(int row) {
  Pixel* line = picture_.Row(row);
  for (int column = 0; column < kWidth; ++column) {
    const std::uint16_t tile = document_.tiles->GetFloor(column, row) & 0x0FFF;
    if (tile == CTileSet::kEmptyTile) continue;
    const CFrame* image = workspace_.frames->Image(4, tile);
    if (image == nullptr || !image->IsLoaded()) continue;
    line[kWidth - 1 - column] = workspace_.palette->ColorOf(image->CentrePixel(0, 0));
  }
}

void MiniMap::UpdateLocator() {
  const GridPoint tile = CUtilites::ScreenToTile(0, 0, view_.viewX, view_.viewY);
  const int x = 89 - tile.x;
  const int y = tile.y + view_.elevation * 100;
  if (x == locatorX && y == locatorY) return;
  picture_.XorMonochrome(locatorX, locatorY, locator_.data(), kLocatorSize, kLocatorSize,
                         kLocatorStride);
  picture_.XorMonochrome(x, y, locator_.data(), kLocatorSize, kLocatorSize, kLocatorStride);
  locatorX = x;
  locatorY = y;
  host_.RepaintMiniMap();
}

void MiniMap::MoveViewTo(int mx, int my) {
  if (!document_.header->HasElevation(my / 100)) return;
  const ViewTarget target = CUtilites::MiniMapToView(mx, my);
  const bool elevationChanged = target.elevation != view_.elevation;
  view_.viewX = target.viewX;
  view_.viewY = target.viewY;
  view_.elevation = target.elevation;
  host_.RedrawMap(elevationChanged);
}

void MiniMap::MouseDown(int mx, int my, bool left) {
  if (!document_.header->HasElevation(my / 100)) return;
  MoveViewTo(mx, my);
  if (left) miniLeftDown = true;
}

void MiniMap::MouseMove(int mx, int my) {
  mx = std::clamp(mx, 0, kWidth - 1);
  my = std::clamp(my, 0, kHeight - 1);
  host_.SetPanelText(0, "TILE: (" + std::to_string(99 - mx) + ", " + std::to_string(my % 100) + ")");
  if (miniLeftDown) MoveViewTo(mx, my);
}

void MiniMap::MouseUp(bool left) {
  if (left) miniLeftDown = false;
}

}  // namespace hexlor
