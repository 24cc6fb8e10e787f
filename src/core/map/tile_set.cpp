/*
 * Keeps the tile section as raw big-endian bytes, 4 bytes per cell (the roof word, then the floor
 * word), for each present elevation in order. Every read and write goes through CellAt, which
 * turns (x, row) into a byte offset using the position of the row's elevation among the present
 * ones, so an absent elevation simply has no bytes. Single-cell sets, rectangle fills, flood fills
 * and selection fills all end in Store, which bumps changes_ so views can notice edits. Inserting
 * or removing an elevation splices one whole elevation block at that position.
 */
#include "core/map/tile_set.h"

#include <algorithm>

#include "core/assets/frame_set.h"
#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

constexpr std::size_t kRoofField = 0;
constexpr std::size_t kFloorField = 2;
// 100 x 100 cells of 4 bytes each: 40 000 bytes per elevation.
constexpr std::size_t kElevationBytes = std::size_t{CTileSet::kWidth} * CTileSet::kRowsPerElevation * 4;
// The largest size_t, which is never a real offset into cells_.
constexpr std::size_t kNoCell = static_cast<std::size_t>(-1);
// Flood compares only the tile index, so cells whose bits 12..15 differ still count as the same
// tile.
constexpr std::uint16_t kTileIndexMask = 0x0FFF;

}  // namespace

// With three present elevations, size is 3 * 40 000 = 120 000 bytes. If Take returns null, cells_
// stays empty and failed stays true.
CTileSet::CTileSet(MapReader& reader, ElevationSet elevations, CFrmSet* frames)
    : present_(elevations), frames_(frames) {
  const std::size_t size = static_cast<std::size_t>(elevations.Count()) * kElevationBytes;
  const std::uint8_t* bytes = reader.Take(size, "the tile section");
  if (bytes == nullptr) return;
  cells_.assign(bytes, bytes + size);
  failed = false;
}

void CTileSet::Save(std::string& out) const { out.append(cells_.begin(), cells_.end()); }

// Row 250 with elevations 0 and 2 present gives elevation 2, which is in slot 1. Cell (1 * 100 +
// 50) * 100 + 7 = 15 007 for x 7, at byte 60 028.
std::size_t CTileSet::CellAt(int x, int row) const {
  if (x < 0 || x >= kWidth || row < 0) return kNoCell;
  const int slot = present_.Slot(row / kRowsPerElevation);
  if (slot < 0) return kNoCell;
  const std::size_t cell =
      (static_cast<std::size_t>(slot) * kRowsPerElevation + row % kRowsPerElevation) * kWidth + x;
  return cell * 4;
}

// The elevation is marked present first, so that Slot can answer its position among the present
// elevations. The new block is inserted there, and the cells of higher elevations move up by 40
// 000 bytes.
bool CTileSet::InsertElevation(int elevation, std::uint16_t floor, std::uint16_t roof) {
  if (elevation < 0 || elevation >= ElevationSet::kMax || present_.Has(elevation)) return false;
  present_.Set(elevation, true);
  std::vector<std::uint8_t> block(kElevationBytes);
  for (std::size_t at = 0; at < block.size(); at += 4) {
    WriteBE16(block.data() + at + kRoofField, roof);
    WriteBE16(block.data() + at + kFloorField, floor);
  }
  const auto place = cells_.begin() + static_cast<std::ptrdiff_t>(present_.Slot(elevation) * kElevationBytes);
  cells_.insert(place, block.begin(), block.end());
  ++changes_;
  return true;
}

bool CTileSet::RemoveElevation(int elevation) {
  if (!present_.Has(elevation)) return false;
  // The slot is taken while the elevation is still marked present; after Set(false) it would have
  // none.
  const auto first = cells_.begin() + static_cast<std::ptrdiff_t>(present_.Slot(elevation) * kElevationBytes);
  cells_.erase(first, first + static_cast<std::ptrdiff_t>(kElevationBytes));
  present_.Set(elevation, false);
  ++changes_;
  return true;
}

std::uint16_t CTileSet::GetRoof(int x, int row) const {
  const std::size_t at = CellAt(x, row);
  // Cells that are off the grid or on an absent elevation read as kEmptyTile (1).
  return at == kNoCell ? kEmptyTile : ReadBE16(cells_.data() + at + kRoofField);
}

std::uint16_t CTileSet::GetFloor(int x, int row) const {
  const std::size_t at = CellAt(x, row);
  return at == kNoCell ? kEmptyTile : ReadBE16(cells_.data() + at + kFloorField);
}

// Writes to cells that are not held are dropped without a count. Any write that is made counts as
// a change, even if it stores the same value.
void CTileSet::Store(int x, int row, std::size_t fieldOffset, std::uint16_t id) {
  const std::size_t at = CellAt(x, row);
  if (at == kNoCell) return;
  WriteBE16(cells_.data() + at + fieldOffset, id);
  ++changes_;
}

void CTileSet::LoadImage(std::uint16_t id) {
  if (frames_ != nullptr) frames_->LoadTileImage(id);
}

void CTileSet::SetFloor(int x, int y, int elevation, std::uint16_t id) {
  // The image is requested even when the coordinates are then rejected.
  LoadImage(id);
  // Checking y here keeps y >= 100 from landing in the next elevation's rows. CellAt checks x.
  if (y < 0 || y >= kRowsPerElevation) return;
  Store(x, elevation * kRowsPerElevation + y, kFloorField, id);
}

void CTileSet::SetRoof(int x, int y, int elevation, std::uint16_t id) {
  LoadImage(id);
  const int roofX = x + kRoofShiftX;
  const int roofY = y + kRoofShiftY;
  // Floor (98, 50) maps to roof (100, 53), which is off the grid, so nothing is written rather
  // than wrapping.
  if (roofX < 0 || roofX >= kWidth || roofY < 0 || roofY >= kRowsPerElevation) return;
  Store(roofX, elevation * kRowsPerElevation + roofY, kRoofField, id);
}

void CTileSet::Fill(const TileArea& area, int elevation, std::size_t fieldOffset,
                    std::uint16_t id) {
  LoadImage(id);
  // The area's rows are clamped to this elevation's rows. For elevation 1, an area over rows
  // 180..215 fills rows 180..199. A cleared area (all -1) gives x2 < x1, so nothing is filled.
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

int CTileSet::Flood(int x, int y, int elevation, std::size_t fieldOffset, std::uint16_t id) {
  const int firstRow = elevation * kRowsPerElevation;
  // The start cell must be held. After this check, tileAt may read without testing CellAt, because
  // every cell it reads is bounds-checked and lies on this present elevation.
  if (x < 0 || x >= kWidth || y < 0 || y >= kRowsPerElevation || CellAt(x, firstRow + y) == kNoCell) {
    return 0;
  }
  auto tileAt = [&](int cx, int cy) {
    return ReadBE16(cells_.data() + CellAt(cx, firstRow + cy) + fieldOffset) & kTileIndexMask;
  };
  const std::uint16_t from = tileAt(x, y);
  // If the start already shows id's index, return here. Otherwise stored cells would still match
  // from and be pushed again without end.
  if (from == (id & kTileIndexMask)) return 0;
  LoadImage(id);
  int changed = 0;
  // An explicit stack instead of recursion: a flood over all 10 000 cells only grows the vector,
  // not the call stack.
  std::vector<std::pair<int, int>> pending{{x, y}};
  while (!pending.empty()) {
    const auto [cx, cy] = pending.back();
    pending.pop_back();
    if (cx < 0 || cx >= kWidth || cy < 0 || cy >= kRowsPerElevation || tileAt(cx, cy) != from) continue;
    Store(cx, firstRow + cy, fieldOffset, id);
    ++changed;
    // Neighbours are pushed unchecked and tested when popped. A cell that changed no longer
    // matches from, so each cell is stored at most once.
    pending.insert(pending.end(), {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}});
  }
  return changed;
}

int CTileSet::FloodFloor(int x, int y, int elevation, std::uint16_t id) {
  return Flood(x, y, elevation, kFloorField, id);
}

int CTileSet::FloodRoof(int x, int y, int elevation, std::uint16_t id) {
  // Floor (10, 20) starts the flood at roof cell (12, 23).
  return Flood(x + kRoofShiftX, y + kRoofShiftY, elevation, kRoofField, id);
}

bool CTileSet::FillSelectedArea(std::uint16_t id) {
  // Both fills use selectionElevation, the elevation recorded by SelectArea.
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
    // The roof area is stored already shifted, so FillSelectedArea can hand it to FillRoof as it
    // is.
    roofSelection = {area[0] + kRoofShiftX, area[1] + kRoofShiftY, area[2] + kRoofShiftX,
                     area[3] + kRoofShiftY};
  }
  // With kNone, the stored areas are kept and only the kind is cleared. The elevation is still
  // recorded.
  selectionKind = kind;
}

void CTileSet::ClearFloorSelection() {
  floorSelection = {-1, -1, -1, -1};
  // The kind becomes kNone whichever kind was selected; the roof area itself is kept.
  selectionKind = Selection::kNone;
}

void CTileSet::ClearRoofSelection() {
  roofSelection = {-1, -1, -1, -1};
  selectionKind = Selection::kNone;
}

}  // namespace hexlor
