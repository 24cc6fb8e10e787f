#pragma once

#include <cstdint>

#include "writers/frm_writer.h"

namespace hexlor::demo {

// Floor and roof tiles: 80 x 36 images whose painted pixels are exactly the diamond the
// editor gives to one tile cell, so that neighbouring tiles meet without gaps or overlaps.
enum class TileStyle {
  kBlank,  // a dark placeholder
  kEmpty,  // the "no tile" entry: only an outline
  kGrass,
  kPaving,
  kDirt,
  kPlanks,
  kWater,
  kSand,
  kTerracotta,  // roof
  kSlate,       // roof
  kThatch,      // roof
};

inline constexpr int kTileWidth = 80;
inline constexpr int kTileHeight = 36;

// The tile of a style; variants of one style join seamlessly and differ in their details.
FrmImage PaintTile(TileStyle style, int variant);

// True for the pixels of an 80 x 36 tile image that belong to the tile's diamond.
bool InTileDiamond(int x, int y);

}  // namespace hexlor::demo
