#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/map/elevation_set.h"
#include "core/map/map_reader.h"

namespace hexlor {

class CFrmSet;

// A tile area selection: x1, row1, x2, row2 (rows of all elevations counted together), or all
// -1 when cleared.
using TileArea = std::array<std::int32_t, 4>;

// The second section of a map file: a roof field and a floor field for every cell of every
// present elevation's 100 x 100 grid, the present elevations in order. Cells are addressed
// by (x, row) with row = elevation * 100 + y whichever elevations are present; the rows of an
// absent elevation hold no cells (they read as the empty tile and take no writes). Bits 0..11
// of a field are the tile index (1: no tile), bits 12..15 are carried unchanged. The roof of floor cell (x, y) is stored in roof cell
// (x + 2, y + 3), where the renderer's 96-pixel lift puts it on screen.
class CTileSet {
 public:
  enum class Selection { kNone, kFloor, kRoof };
  static constexpr std::uint16_t kEmptyTile = 1;
  static constexpr int kWidth = 100;
  static constexpr int kRoofShiftX = 2;
  static constexpr int kRoofShiftY = 3;

  static constexpr int kRowsPerElevation = 100;

  // Reads 10 000 cells per present elevation; failed stays set when the file is too short.
  CTileSet(MapReader& reader, ElevationSet elevations, CFrmSet* frames);

  void Save(std::string& out) const;
  // The cells as they are in the file, and putting earlier cells back with the elevations
  // they belong to.
  const std::vector<std::uint8_t>& Cells() const { return cells_; }
  void SetCells(const std::vector<std::uint8_t>& cells, ElevationSet elevations) {
    cells_ = cells;
    present_ = elevations;
    ++changes_;
  }
  // Counts the changes of the cells, for views that follow them.
  std::uint64_t Changes() const { return changes_; }

  int CellCount() const { return static_cast<int>(cells_.size() / 4); }
  ElevationSet Elevations() const { return present_; }
  // Gives an absent elevation its cells, every field holding tile; false when present.
  bool InsertElevation(int elevation, std::uint16_t floor, std::uint16_t roof);
  // Drops a present elevation's cells; false when it is absent.
  bool RemoveElevation(int elevation);
  // The fields of cell (x, row); the empty tile outside the grid.
  std::uint16_t GetRoof(int x, int row) const;
  std::uint16_t GetFloor(int x, int row) const;

  // Floor-cell coordinates within an elevation; the roof applies its shift itself.
  void SetFloor(int x, int y, int elevation, std::uint16_t id);
  void SetRoof(int x, int y, int elevation, std::uint16_t id);
  // Every cell of the elevation with x1 <= x <= x2 and row1 <= row <= row2 (roof: already
  // shifted rows). Rows outside the elevation are not touched: an area dragged past the
  // map's edge, or a roof area shifted past its elevation's last row, never reaches the
  // next elevation.
  void FillFloor(const TileArea& area, int elevation, std::uint16_t id);
  void FillRoof(const TileArea& area, int elevation, std::uint16_t id);
  // Floods from floor cell (x, y) of an elevation: the cell and every cell joined to it
  // through edge neighbours that shows the same tile (bits 0..11) get id; the elevation's
  // 100 x 100 grid bounds the flood. The roof floods the roof cells from the one that floor
  // cell (x, y) stores its roof in. Answers how many cells changed.
  int FloodFloor(int x, int y, int elevation, std::uint16_t id);
  int FloodRoof(int x, int y, int elevation, std::uint16_t id);

  // Records a selected area of an elevation, given in floor-cell coordinates (x1 <= x2,
  // row1 <= row2, rows counted with the elevation's offset).
  void SelectArea(Selection kind, const TileArea& area, int elevation);
  void ClearFloorSelection();
  void ClearRoofSelection();
  // The selected area as a user reads it: "floor 12 × 4", "roof 1 × 1"; "" when none.
  std::string SelectedAreaName() const;
  // Fills the selected floor or roof area with a tile; false when no area is selected.
  bool FillSelectedArea(std::uint16_t id);
  // The Delete command: the selected floor or roof area gets the empty tile.
  bool DeleteSelectedArea() { return FillSelectedArea(kEmptyTile); }

  Selection selectionKind = Selection::kNone;
  TileArea floorSelection{-1, -1, -1, -1};
  TileArea roofSelection{-1, -1, -1, -1};
  int selectionElevation = 0;  // the elevation the selected area belongs to
  bool failed = true;

 private:
  // The byte offset of cell (x, row) in cells_, or kNoCell when the cell is not held.
  std::size_t CellAt(int x, int row) const;
  void Store(int x, int row, std::size_t fieldOffset, std::uint16_t id);
  void Fill(const TileArea& area, int elevation, std::size_t fieldOffset, std::uint16_t id);
  int Flood(int x, int y, int elevation, std::size_t fieldOffset, std::uint16_t id);
  void LoadImage(std::uint16_t id);

  ElevationSet present_;
  std::vector<std::uint8_t> cells_;  // 4 bytes a cell, file byte order: roof, floor
  std::uint64_t changes_ = 0;
  CFrmSet* frames_;
};

}  // namespace hexlor
