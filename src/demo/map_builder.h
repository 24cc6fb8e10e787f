#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "demo/canvas.h"
#include "writers/map_writer.h"

namespace hexlor::demo {

struct Hex {
  int x;
  int y;
};

// The world point on which an object standing on the hex is drawn (its anchor).
Point HexAnchor(Hex hex);
// The world point of the middle of a floor tile's image.
Point TileCentre(int tx, int ty);

// A house outline on the hex grid: x0 and x1 even, x0 < x1, y0 < y1.
struct HouseOutline {
  int x0, y0, x1, y1;
};

enum class HouseStyle { kStone, kTimber };

// Builds one map: floor and roof tiles by elevation, objects with their prototypes' images
// and record sizes, houses of walls, and inventories.
class MapBuilder {
 public:
  MapBuilder(int version, std::uint32_t flags, std::string name);

  int Elevations() const;
  void SetFloor(int tx, int ty, int elevation, int tile);
  int Floor(int tx, int ty, int elevation) const;
  // A roof over floor cell (tx, ty): stored two columns right and three rows down, where
  // the editor draws roof cells over the floor cells they belong to.
  void SetRoof(int tx, int ty, int elevation, int tile);
  // Fills every cell of an elevation whose tile the function answers (0 leaves it).
  void PaintFloor(int elevation, const std::function<int(int tx, int ty)>& tileAt);

  // A top-level object of a prototype on a hex.
  MapObject& Place(int elevation, int type, int number, Hex hex, int direction = 0);
  // An object for an inventory (no position); its own inventory stays empty.
  MapObject Carried(int type, int number);
  // Walls, corner posts, a door on the front and windows; floor and roof tiles inside.
  // Answers the position of the door among the elevation's objects.
  std::size_t House(int elevation, const HouseOutline& outline, HouseStyle style, int floorTile,
                    int roofTile);
  // True when a floor tile lies inside the house outline.
  static bool Inside(const HouseOutline& outline, int tx, int ty);

  MapFile& File() { return map_; }
  // The map with each elevation's objects in drawing order (back to front).
  MapFile Finish();

 private:
  // A new object of a prototype, whose unnamed words hold values of its own.
  MapObject Object(int type, int number);
  std::size_t Walls(int elevation, const HouseOutline& outline, HouseStyle style);

  MapFile map_;
  std::uint32_t objectsMade_ = 0;
};

}  // namespace hexlor::demo
