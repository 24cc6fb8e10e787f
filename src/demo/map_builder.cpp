/*
 * Assembles a MapFile: floor and roof tile words for each elevation, plus objects stamped from
 * prototypes. A MapBuilder is constructed with a version, flags and a name. Callers then paint
 * floors, place objects or whole houses, and call Finish, which sorts each elevation's objects and
 * returns a copy of the map. HexAnchor and TileCentre map hex and tile coordinates into the same
 * screen space, which lets Inside test which tiles fall within a house's hex outline. Unnamed
 * fields are filled by FillUnnamedWords, seeded from the version and name, or from a running
 * object count.
 */
#include "demo/map_builder.h"

#include <algorithm>
#include <tuple>

#include "demo/catalog.h"

namespace hexlor::demo {
namespace {

constexpr int kGrid = 100;
constexpr std::uint32_t kFlatFlag = 0x00000008;

// The first call, with sign 0, records the sign of the cross product; later calls accept points on
// that side or on the edge. If the first cross product is 0, sign stays 0 and the next edge sets
// it.
bool SameSide(Point a, Point b, Point p, double& sign) {
  const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  if (sign == 0) sign = cross;
  return cross * sign >= 0;
}

}  // namespace

Point HexAnchor(Hex hex) {
  // Hex (0,0) maps to (4816, 11). Hex (1,0) maps to (4784, 11), and hex (2,0) maps to (4768, 23),
  // because odd and even columns shift by different amounts.
  return {4816.0 + 16 * hex.y - 32 * ((hex.x + 1) >> 1) - 16 * (hex.x >> 1),
          11.0 + 12 * hex.y + 12 * (hex.x >> 1)};
}

Point TileCentre(int tx, int ty) {
  // Tile (0,0) maps to (4792, 18).
  return {4752.0 + 32 * ty - 48 * tx + 40, 24.0 * ty + 12 * tx + 18};
}

MapBuilder::MapBuilder(int version, std::uint32_t flags, std::string name) {
  map_.version = version;
  map_.flags = flags;
  map_.name = std::move(name);
  // Each cell word holds the roof in its high 16 bits and the floor in its low 16, and both start
  // as tile::kEmpty.
  const std::uint32_t empty = static_cast<std::uint32_t>(tile::kEmpty) << 16 | tile::kEmpty;
  map_.cells.assign(static_cast<std::size_t>(Elevations()) * kGrid * kGrid, empty);
  // The seed hashes the version and then each name character with factor 31, so equal version and
  // name give equal seeds.
  std::uint32_t seed = static_cast<std::uint32_t>(version);
  for (const char c : map_.name) seed = seed * 31 + static_cast<unsigned char>(c);
  FillUnnamedWords(map_, seed);
}

int MapBuilder::Elevations() const {
  return MapElevations(map_.flags);
}

void MapBuilder::SetFloor(int tx, int ty, int elevation, int tile) {
  if (tx < 0 || ty < 0 || tx >= kGrid || ty >= kGrid) return;
  // Cells are laid out by elevation, then row, then column: index (elevation*100 + ty)*100 + tx.
  // Tiles off the grid are ignored, but elevation is not checked.
  std::uint32_t& cell = map_.cells[(elevation * kGrid + ty) * kGrid + tx];
  cell = (cell & 0xFFFF0000u) | static_cast<std::uint32_t>(tile);
}

int MapBuilder::Floor(int tx, int ty, int elevation) const {
  if (tx < 0 || ty < 0 || tx >= kGrid || ty >= kGrid) return 0;
  // Returns the low 12 bits of the floor half, or 0 for a tile off the grid.
  return static_cast<int>(map_.cells[(elevation * kGrid + ty) * kGrid + tx] & 0xFFF);
}

void MapBuilder::SetRoof(int tx, int ty, int elevation, int tile) {
  // A roof tile is stored two columns and three rows further on than the tile coordinates given;
  // positions that move off the grid are dropped.
  tx += 2, ty += 3;
  if (tx < 0 || ty < 0 || tx >= kGrid || ty >= kGrid) return;
  std::uint32_t& cell = map_.cells[(elevation * kGrid + ty) * kGrid + tx];
  cell = (cell & 0xFFFFu) | static_cast<std::uint32_t>(tile) << 16;
}

void MapBuilder::PaintFloor(int elevation, const std::function<int(int, int)>& tileAt) {
  for (int ty = 0; ty < kGrid; ++ty) {
    for (int tx = 0; tx < kGrid; ++tx) {
      const int tile = tileAt(tx, ty);
      // A return of 0 leaves the cell as it was.
      if (tile != 0) SetFloor(tx, ty, elevation, tile);
    }
  }
}

MapObject MapBuilder::Object(int type, int number) {
  const Prototype& proto = ProtoOf(type, number);
  MapObject object;
  object.pid = static_cast<std::uint32_t>(type) << 24 | static_cast<std::uint32_t>(number);
  object.fid = proto.fid;
  object.flags = proto.flags;
  object.lightRadius = proto.lightRadius;
  object.lightIntensity = proto.lightIntensity;
  // extra gets ExtraWords zero words for this map's version. The running counter seeds each
  // object's unnamed words.
  object.extra.assign(static_cast<std::size_t>(ExtraWords(type, number, map_.version)), 0);
  FillUnnamedWords(object, ++objectsMade_);
  return object;
}

MapObject& MapBuilder::Place(int elevation, int type, int number, Hex hex, int direction) {
  MapObject object = Object(type, number);
  // A hex is packed as y*200 + x; Finish unpacks it the same way.
  object.position = hex.y * 200 + hex.x;
  object.elevation = elevation;
  object.direction = direction;
  // at throws for an elevation without an object list. The returned reference can dangle after the
  // next Place on the same elevation, because push_back may reallocate.
  map_.objects.at(elevation).push_back(std::move(object));
  return map_.objects[elevation].back();
}

MapObject MapBuilder::Carried(int type, int number) {
  return Object(type, number);
}

bool MapBuilder::Inside(const HouseOutline& o, int tx, int ty) {
  const Point corners[] = {HexAnchor({o.x0, o.y0}), HexAnchor({o.x0, o.y1}),
                           HexAnchor({o.x1, o.y1}), HexAnchor({o.x1, o.y0})};
  Point centre = TileCentre(tx, ty);
  centre.y += 4;  // hex anchors lie at the bottom of their cells
  double sign = 0;
  // The centre is inside only if it lies on the same side of all four edges joining the outline's
  // corner hexes.
  for (int i = 0; i < 4; ++i) {
    if (!SameSide(corners[i], corners[(i + 1) % 4], centre, sign)) return false;
  }
  return true;
}

std::size_t MapBuilder::Walls(int elevation, const HouseOutline& o, HouseStyle style) {
  const bool stone = style == HouseStyle::kStone;
  const int plainX = stone ? pro::kStoneX : pro::kTimberX;
  const int windowX = stone ? pro::kStoneWindowX : pro::kTimberWindowX;
  const int plainY = stone ? pro::kStoneY : pro::kTimberY;
  const int windowY = stone ? pro::kStoneWindowY : pro::kTimberWindowY;
  // The door column sits an even number of hexes from x0, close to the middle: x0 10 and x1 20
  // give 14.
  const int doorAt = o.x0 + 2 * ((o.x1 - o.x0) / 4);
  std::size_t door = 0;
  // Walls step every 2 hexes from x0 up to, but not including, x1; those at offset 2 mod 4 are
  // windows.
  for (int x = o.x0; x < o.x1; x += 2) {
    Place(elevation, kWalls, (x - o.x0) % 4 == 2 ? windowX : plainX, {x, o.y0});
    if (x == doorAt) {
      // The index the door gets in this elevation's list. It stays 0 if the loop never reaches
      // doorAt, and Finish's sort makes it stale.
      door = map_.objects[elevation].size();
      Place(elevation, kScenery, stone ? pro::kStoneDoorX : pro::kTimberDoorX, {x, o.y1});
    } else {
      Place(elevation, kWalls, (x - o.x0) % 4 == 2 ? windowX : plainX, {x, o.y1});
    }
  }
  for (int y = o.y0; y <= o.y1; ++y) {
    // Side windows sit at offsets 2 mod 4, but none within the last two rows before y1.
    const bool window = (y - o.y0) % 4 == 2 && y < o.y1 - 1;
    Place(elevation, kWalls, window ? windowY : plainY, {o.x0, y});
    Place(elevation, kWalls, window ? windowY : plainY, {o.x1, y});
  }
  for (const Hex corner : {Hex{o.x0, o.y0}, Hex{o.x1, o.y0}, Hex{o.x0, o.y1}, Hex{o.x1, o.y1}}) {
    Place(elevation, kWalls, pro::kCornerPost, corner);
  }
  return door;
}

std::size_t MapBuilder::House(int elevation, const HouseOutline& outline, HouseStyle style,
                              int floorTile, int roofTile) {
  const std::size_t door = Walls(elevation, outline, style);
  for (int ty = 0; ty < kGrid; ++ty) {
    for (int tx = 0; tx < kGrid; ++tx) {
      if (!Inside(outline, tx, ty)) continue;
      // The floor alternates floorTile and floorTile + 1 in a checker pattern.
      SetFloor(tx, ty, elevation, floorTile + (tx + ty) % 2);
      if (roofTile == 0) continue;
      const int variants = roofTile == tile::kThatch ? 1 : tile::kRoofVariants;
      // Tiles where (tx*7 + ty*3) % 5 is 0 take the last roof variant; thatch has a single
      // variant, so it never changes.
      SetRoof(tx, ty, elevation, roofTile + ((tx * 7 + ty * 3) % 5 == 0 ? variants - 1 : 0));
    }
  }
  return door;
}

MapFile MapBuilder::Finish() {
  for (std::vector<MapObject>& objects : map_.objects) {
    // Flat objects sort first, then objects by anchor row and column; stable_sort keeps the
    // placement order among ties.
    auto key = [](const MapObject& o) {
      const int type = static_cast<int>(o.pid >> 24);
      const bool flat = (ProtoOf(type, static_cast<int>(o.pid & 0xFFFF)).flags & kFlatFlag) != 0;
      const Point anchor = HexAnchor({o.position % 200, o.position / 200});
      return std::make_tuple(!flat, anchor.y, anchor.x);
    };
    std::stable_sort(objects.begin(), objects.end(),
                     [&](const MapObject& a, const MapObject& b) { return key(a) < key(b); });
  }
  // Returns a copy, so the builder keeps its own map.
  return map_;
}

}  // namespace hexlor::demo
