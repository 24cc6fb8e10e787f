#include "core/map/tile_set.h"

#include <algorithm>

#include "core/assets/frame_set.h"
#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

constexpr std::size_t kRoofField = 0;
constexpr std::size_t kFloorField = 2;
constexpr int kRowsPerElevation = 100;

}  // namespace

CTileSet::CTileSet(MapReader& reader, int rows, CFrmSet* frames) : rows_(rows), frames_(frames) {
  const std::size_t size = static_cast<std::size_t>(rows) * kWidth * 4;
  const std::uint8_t* bytes = reader.Take(size, "the tile section");
  if (bytes == nullptr) return;
  cells_.assign(bytes, bytes + size);
  failed = false;
}

void CTileSet::Save(std::string& out) const { out.append(cells_.begin(), cells_.end()); }

std::uint16_t CTileSet::GetRoof(int x, int row) const {
  if (!Inside(x, row)) return kEmptyTile;
  return ReadBE16(cells_.data() + (static_cast<std::size_t>(row) * kWidth + x) * 4 + kRoofField);
}

std::uint16_t CTileSet::GetFloor(int x, int row) const {
  if (!Inside(x, row)) return kEmptyTile;
  return ReadBE16(cells_.data() + (static_cast<std::size_t>(row) * kWidth + x) * 4 + kFloorField);
}

void CTileSet::Store(int x, int row, std::size_t fieldOffset, std::uint16_t id) {
  if (!Inside(x, row)) return;
  WriteBE16(cells_.data() + (static_cast<std::size_t>(row) * kWidth + x) * 4 + fieldOffset, id);
}

void CTileSet::LoadImage(std::uint16_t id) {
  if (frames_ != nullptr) frames_->LoadTileImage(id);
}

void CTileSet::SetFloor(int x, int y, int elevation, std::uint16_t id) {
  LoadImage(id);
  if (y < 0 || y >= kRowsPerElevation) return;
  Store(x, elevation * kRowsPerElevation + y, kFloorField, id);
}

void CTileSet::SetRoof(int x, int y, int elevation, std::uint16_t id) {
  LoadImage(id);
  const int roofX = x + kRoofShiftX;
  const int roofY = y + kRoofShiftY;
  if (roofX < 0 || roofX >= kWidth || roofY < 0 || roofY >= kRowsPerElevation) return;
  Store(roofX, elevation * kRowsPerElevation + roofY, kRoofField, id);
}

void CTileSet::Fill(const TileArea& area, int elevation, std::size_t fieldOffset,
                    std::uint16_t id) {
  LoadImage(id);
  const int firstRow = elevation * kRowsPerElevation;
  const int x1 = std::max(area[0], 0);
  const int x2 = std::min(area[2], kWidth - 1);
  const int row1 = std::max(area[1], firstRow);
  const int row2 = std::min(area[3], firstRow + kRowsPerElevation - 1);
  for (int row = row1; row <= row2; ++row) {
    for (int x = x1; x <= x2; ++x) Store(x, row, fieldOffset, id);
  }
}

void CTileSet::FillFloor(const TileArea& area, int elevation, std::uint16_t id) {
  Fill(area, elevation, kFloorField, id);
}

void CTileSet::FillRoof(const TileArea& area, int elevation, std::uint16_t id) {
  Fill(area, elevation, kRoofField, id);
}

bool CTileSet::FillSelectedArea(std::uint16_t id) {
  if (selectionKind == Selection::kFloor) {
    FillFloor(floorSelection, selectionElevation, id);
  } else if (selectionKind == Selection::kRoof) {
    FillRoof(roofSelection, selectionElevation, id);
  } else {
    return false;
  }
  return true;
}

std::string CTileSet::SelectedAreaName() const {
  if (selectionKind == Selection::kNone) return {};
  const TileArea& area = selectionKind == Selection::kFloor ? floorSelection : roofSelection;
  return std::string(selectionKind == Selection::kFloor ? "floor " : "roof ") +
         std::to_string(area[2] - area[0] + 1) + " \u00d7 " + std::to_string(area[3] - area[1] + 1);
}

void CTileSet::SelectArea(Selection kind, const TileArea& area, int elevation) {
  selectionElevation = elevation;
  if (kind == Selection::kFloor) {
    floorSelection = area;
  } else if (kind == Selection::kRoof) {
    roofSelection = {area[0] + kRoofShiftX, area[1] + kRoofShiftY, area[2] + kRoofShiftX,
                     area[3] + kRoofShiftY};
  }
  selectionKind = kind;
}

void CTileSet::ClearFloorSelection() {
  floorSelection = {-1, -1, -1, -1};
  selectionKind = Selection::kNone;
}

void CTileSet::ClearRoofSelection() {
  roofSelection = {-1, -1, -1, -1};
  selectionKind = Selection::kNone;
}

}  // namespace hexlor
