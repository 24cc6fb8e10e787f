#pragma once

#include "writers/frm_writer.h"

namespace hexlor::demo {

// Walls stand in lines of hexes. A wall "along x" covers two hexes of a row (placed on even
// hex columns, reaching to the next even column); a wall "along y" covers one hex of a
// column. Doors take the place of wall segments: the x door one segment, the y door two.
enum class WallStyle { kStone, kTimber };
enum class WallOpening { kNone, kWindow, kDoor, kArch };
FrmImage PaintWallAlongX(WallStyle style, WallOpening opening);
FrmImage PaintWallAlongY(WallStyle style, WallOpening opening, int hexes);
FrmImage PaintCornerPost();

// Scenery that stands on one hex.
enum class Scenery {
  kStairsUp,
  kStairsDown,
  kLift,
  kLadderDown,
  kLadderUp,
  kOak,
  kPine,
  kBirch,
  kBoulder,
  kStone,
  kBarrel,
  kCrates,
  kWell,
  kLamp,
  kBush,
  kFlowers,
  kFence,
  kSign,
  kStump,
  kHaystack,
};
FrmImage PaintScenery(Scenery scenery);

// Flat hex markers the editor shows on their own layers, and exit grids.
enum class Marker { kBlocker, kScrollBlocker, kExitGreen, kExitBlue, kLight, kSpot };
FrmImage PaintMarker(Marker marker);

}  // namespace hexlor::demo
