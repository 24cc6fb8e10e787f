#pragma once

#include <cstdint>

#include "core/platform/surface.h"
#include "support/game_fixture.h"
#include "writers/map_writer.h"

namespace hexlor::test {

// What the render game draws: every image is a solid rectangle of one palette index.
namespace art {
// Palette indices.
inline constexpr std::uint8_t kFloor = 20, kRoof = 30, kItem = 40, kCritter = 50, kScenery = 60,
                              kSceneryTurned = 61, kWall = 70, kMisc = 80, kBlocker = 90,
                              kBlockerTurned = 91, kScrollBlocker = 100, kInterface = 110,
                              kEmptyTile = 120;
// Tile indices of the floor and the roof tile (80 x 36 each); 1 is the empty tile, whose
// image (kEmptyTile) loads once and is never drawn.
inline constexpr std::uint16_t kFloorTile = 2, kRoofTile = 3;
// Image ids. Objects are 20 x 20. The rock (kSceneryFid) and the blocker marker have a
// second direction: 16 x 24 shifted by (4, -2), and 30 x 10 shifted by (5, -3). The wall's
// top-left pixel is transparent.
inline constexpr std::uint32_t kItemFid = 0x00000000, kCritterFid = 0x01000000,
                               kSceneryFid = 0x02000000, kBlockerFid = 0x02000001,
                               kWallFid = 0x03000000, kMiscFid = 0x05000000,
                               kScrollBlockerFid = 0x05000001, kInterfaceFid = 0x07000000;
inline constexpr int kObjectSize = 20;
}  // namespace art

// Prototype numbers: items 1 (armor), critters 1, scenery 1 to 49 (generic; 49 is a blocker),
// walls 1, misc 1 to 12 (12 is a scroll blocker).
namespace render_proto {
inline constexpr int kBlocker = 49, kScrollBlocker = 12;
}  // namespace render_proto

// A game installation (loose files) with a workspace over it whose images are the solid
// rectangles of namespace art.
class RenderGame : public WorkspaceFixture {
 public:
  RenderGame();

  // A record of prototype (pidType, pidNumber) with image fid, standing on hex (100, 100)
  // with the pixel offsets that put the bottom centre of its unshifted image on world point
  // (x, y).
  static MapObject Placed(int pidType, int pidNumber, std::uint32_t fid, int x, int y,
                          int direction = 0);
  // Sets the floor and roof fields of cell (x, row) of the map.
  static void SetCell(MapFile& map, int x, int row, std::uint16_t floor, std::uint16_t roof);
  Pixel Colour(std::uint8_t index) const;
};

}  // namespace hexlor::test
