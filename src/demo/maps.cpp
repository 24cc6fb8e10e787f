/*
 * Builds the demo game's maps (Millbrook, Ashgrove, Hollow and a map with planted problems) on top
 * of MapBuilder. Each public map function sets the header, start and variables, then paints
 * elevation 0's floor from a tile function. Section helpers then add houses, people, items,
 * scenery and markers, and Finish comes last. Helpers share the one builder and reach its MapFile
 * through File() to append script entries. Attach needs the object already placed, because it
 * copies the object's 0x00 word into the script entry. Hexes are packed as y * 200 + x, and tiles
 * are addressed on a 100 by 100 grid.
 */
#include "demo/maps.h"

#include <cmath>

#include "core/map/script_entry.h"
#include "core/platform/byte_order.h"
#include "demo/catalog.h"
#include "demo/map_builder.h"

namespace hexlor::demo {
namespace {

// The numbers of the maps in the game's map list; exit grids lead by them. The roads out of
// Millbrook to the south, the river and the hills lead to maps 2 to 4, which the demo game
// does not have.
constexpr std::uint32_t kMillbrook = 0, kAshgrove = 1;
// The object flag that PondBlockers ORs in, so a blocker also covers the hexes around its own;
// PlantFaults assigns the same value as a literal.
constexpr std::uint32_t kMultiHex = 0x00000800;

// ---- shared pieces ----

Hex HexOfTile(int tx, int ty) {
  // Tile coordinates double into hex coordinates plus one, so tile (10, 20) gives hex (21, 41).
  return {2 * tx + 1, 2 * ty + 1};
}

// The variant depends only on the tile and the seed, so a tile keeps the same look on every run.
// Each ground kind passes its own seed so their patterns do not line up. count must be positive,
// since it is the divisor.
int Variant(int first, int count, int tx, int ty, std::uint32_t seed) {
  return first + static_cast<int>(Hash(tx, ty, seed) % static_cast<std::uint32_t>(count));
}

int GrassAt(int tx, int ty) {
  // Buckets of hash % 100: 0–57 give plain grass, 58–69 the first variant, 70–79 the second and
  // 80–99 the third. For example, h = 65 gives kGrass + 1. The seed is fixed at 1, so every map
  // shares one grass pattern.
  const std::uint32_t h = Hash(tx, ty, 1) % 100;
  return tile::kGrass + (h < 58 ? 0 : h < 70 ? 1 : h < 80 ? 2 : 3);
}

// Within an ellipse of world pixels around a tile's centre: 0 at the middle, 1 on the rim.
double EllipseDistance(int tx, int ty, int cx, int cy, double rx, double ry) {
  // Both points are tile image centres in world pixels, so rx and ry are pixel radii and not tile
  // counts. A tile whose centre lies rx pixels straight across from the middle gives exactly 1.
  const Point p = TileCentre(tx, ty), c = TileCentre(cx, cy);
  return std::hypot((p.x - c.x) / rx, (p.y - c.y) / ry);
}

int PondAt(int tx, int ty, int cx, int cy, double rx, double ry) {
  // Three bands: d ≤ 1 is water, with its own variant seed; 1 < d ≤ 1.3 is a sand shore; beyond
  // that PondAt answers 0, so callers fall through to their other ground. For example, d = 1.2
  // gives sand.
  const double d = EllipseDistance(tx, ty, cx, cy, rx, ry);
  if (d <= 1.0) return Variant(tile::kWater, tile::kWaterVariants, tx, ty, 2);
  if (d <= 1.3) return tile::kSand;
  return 0;
}

void Attach(MapFile& map, MapObject& object, int type, int scriptNumber) {
  // The entry's number is its index in that type's list, so entries must only ever be appended.
  // The script id puts the type in the top byte and the index below it: type 4, index 2 gives
  // 0x04000002. The owner slot gets the object's 0x00 word, which Place must have already set.
  const auto number = static_cast<std::uint32_t>(map.scripts[type].size());
  map.scripts[type].push_back(MakeMapScript(type, number, scriptNumber));
  map.scripts[type].back().words[script_entry::kOwnerOffset / 4] = object.field0x00;
  object.scriptId = static_cast<std::int32_t>(static_cast<std::uint32_t>(type) << 24 | number);
  object.scriptNumber = scriptNumber;
}

// Entries keep the order of the Give calls, which is how a satchel ends up as the last entry.
void Give(MapObject& owner, int quantity, MapObject item) {
  owner.inventory.push_back({quantity, std::move(item)});
}

MapObject& Person(MapBuilder& b, int elevation, int number, Hex hex, int direction, int hp) {
  // Extra words 4, 5 and 7 are overwritten in the record Place built. The team is the prototype
  // number, so all critters of one prototype share a team.
  MapObject& critter = b.Place(elevation, kCritters, number, hex, direction);
  critter.extra[4] = 1;                                   // AI packet
  critter.extra[5] = static_cast<std::uint32_t>(number);  // team
  critter.extra[7] = static_cast<std::uint32_t>(hp);
  return critter;
}

MapObject Weapon(MapBuilder& b, int number, int loaded) {
  MapObject weapon = b.Carried(kItems, number);
  // Two words: rounds loaded, then the ammunition prototype. A crossbow names bolts; any other
  // weapon gets all ones. Weapon(b, kCrossbow, 6) gives {6, kBolts}.
  weapon.extra = {static_cast<std::uint32_t>(loaded),
                  number == pro::kCrossbow ? static_cast<std::uint32_t>(pro::kBolts) : 0xFFFFFFFFu};
  return weapon;
}

MapObject Ammo(MapBuilder& b, int amount) {
  MapObject bolts = b.Carried(kItems, pro::kBolts);
  // The single word is the amount, and callers pass the same number again as the inventory
  // quantity.
  bolts.extra = {static_cast<std::uint32_t>(amount)};
  return bolts;
}

MapObject Key(MapBuilder& b, std::uint32_t code) {
  MapObject key = b.Carried(kItems, pro::kKey);
  // The key's one word is its code. Each key on these maps gets a different code (1001–1004,
  // 2001).
  key.extra = {code};
  return key;
}

// A satchel holding a few things; it must be the last entry of the inventory it sits in.
MapObject Satchel(MapBuilder& b, std::vector<MapObject::Entry> contents) {
  MapObject satchel = b.Carried(kItems, pro::kSatchel);
  satchel.inventory = std::move(contents);
  return satchel;
}

// A way to another elevation of the same map, in the kind's words: stairs hold the place, then
// the map (-1: this one); ladders of the newer game the map, then the place; a ladder of the
// older game has one word, the place; the hoist keeps the hex and the elevation apart.
void Leads(MapObject& object, Hex to, int elevation) {
  // The pid holds the type in its top byte and the prototype number in its low 16 bits, and the
  // subtype is looked up from these. The size test comes first, so a one-word record keeps one
  // word whatever its subtype. For example, stairs to hex (86, 116) on elevation 1 get
  // {MakePlace(23286, 1), all ones}. A lift to (117, 114) on elevation 1 gets {22917, 1}.
  constexpr std::uint32_t kThisMap = 0xFFFFFFFF;
  constexpr std::uint32_t kStairs = 1, kElevator = 2;
  const std::uint32_t subtype =
      ProtoOf(static_cast<int>(object.pid >> 24), static_cast<int>(object.pid & 0xFFFF)).subtype;
  const std::uint32_t place = script_entry::MakePlace(static_cast<std::uint32_t>(to.y * 200 + to.x),
                                                     static_cast<std::uint32_t>(elevation));
  if (object.extra.size() == 1) {
    object.extra[0] = place;
  } else if (subtype == kStairs) {
    object.extra = {place, kThisMap};
  } else if (subtype == kElevator) {
    object.extra = {static_cast<std::uint32_t>(to.y * 200 + to.x), static_cast<std::uint32_t>(elevation)};
  } else {
    object.extra = {kThisMap, place};
  }
}

void ExitGrids(MapBuilder& b, int number, std::vector<Hex> hexes, std::uint32_t mapId,
               Hex arrival) {
  // Every grid goes on elevation 0 with four words: target map number, arrival hex packed as y *
  // 200 + x, 0 and 2. Arrival (124, 100) packs to 20124.
  for (const Hex hex : hexes) {
    MapObject& grid = b.Place(0, kMisc, number, hex);
    grid.extra = {mapId, static_cast<std::uint32_t>(arrival.y * 200 + arrival.x), 0, 2};
  }
}

// Scroll blockers every second hex around a rectangle of hexes.
void ScrollFrame(MapBuilder& b, int elevation, int x0, int y0, int x1, int y1) {
  int n = 0;
  // n alternates between the two scroll-blocker prototypes. The top and bottom rows take the
  // corners, so the side loops start at y0 + 2 and stop before y1 to avoid placing a corner twice.
  auto put = [&](Hex hex) { b.Place(elevation, kMisc, pro::kScrollBlockers[n++ % 2], hex); };
  for (int x = x0; x <= x1; x += 2) put({x, y0}), put({x, y1});
  for (int y = y0 + 2; y < y1; y += 2) put({x0, y}), put({x1, y});
}

// Blockers on the hexes of every water tile at the edge of a pond, each blocking the hexes
// around its own too (multi-hex), so that no one wades in.
void PondBlockers(MapBuilder& b, int elevation) {
  auto water = [&](int tx, int ty) {
    const int t = b.Floor(tx, ty, elevation);
    // A tile counts as water when its floor number falls in the water variant range.
    return t >= tile::kWater && t < tile::kWater + tile::kWaterVariants;
  };
  int n = 0;
  for (int ty = 0; ty < 100; ++ty) {
    for (int tx = 0; tx < 100; ++tx) {
      if (!water(tx, ty)) continue;
      // A water tile with water on all four sides is inside the pond and gets no blocker, so only
      // the edge ring is blocked. The five blocker prototypes are used in turn.
      if (water(tx - 1, ty) && water(tx + 1, ty) && water(tx, ty - 1) && water(tx, ty + 1))
        continue;
      b.Place(elevation, kScenery, pro::kBlockers[n++ % 5], HexOfTile(tx, ty)).flags |= kMultiHex;
    }
  }
}

// Trees, bushes, stones and flowers on free grass tiles between two distances from a centre.
void Vegetation(MapBuilder& b, int count, int cx, int cy, double inner, double outer,
                const std::vector<HouseOutline>& houses, std::uint64_t seed) {
  constexpr int kKinds[] = {pro::kOak,   pro::kOak,     pro::kPine, pro::kPine,
                            pro::kBirch, pro::kBush,    pro::kBush, pro::kBoulder,
                            pro::kStone, pro::kFlowers, pro::kStump};
  // Uses rejection sampling: a candidate is dropped if it lies outside the inner–outer ring, is
  // already used, is not grass, or is near a house. Distances here are in tiles, not pixels.
  // Attempts stop at 20 × count, so a crowded area can end with fewer than count objects. The
  // fixed seed keeps the same layout on every build.
  Rng rng(seed);
  std::vector<bool> used(100 * 100, false);
  for (int placed = 0, tries = 0; placed < count && tries < count * 20; ++tries) {
    const int tx = rng.Between(1, 98), ty = rng.Between(1, 98);
    const double d = std::hypot(tx - cx, ty - cy);
    const int floor = b.Floor(tx, ty, 0);
    if (d < inner || d > outer || used[ty * 100 + tx] || floor < tile::kGrass ||
        floor >= tile::kGrass + tile::kGrassVariants) {
      continue;
    }
    bool nearHouse = false;
    for (const HouseOutline& h : houses) {
      // Each outline is widened by 4 on every side, which keeps plants clear of the house and a
      // margin around it.
      nearHouse |= MapBuilder::Inside({h.x0 - 4, h.y0 - 4, h.x1 + 4, h.y1 + 4}, tx, ty);
    }
    if (nearHouse) continue;
    used[ty * 100 + tx] = true;
    // Oak, pine and bush appear twice in the list, so each has a 2 in 11 chance; the other kinds
    // have 1 in 11.
    b.Place(0, kScenery, kKinds[rng.Between(0, static_cast<int>(std::size(kKinds)) - 1)],
            HexOfTile(tx, ty));
    ++placed;
  }
}

}  // namespace

namespace {

// ---- Millbrook ----

constexpr HouseOutline kInn{80, 82, 90, 92};
constexpr HouseOutline kFarmhouse{110, 82, 118, 90};
constexpr HouseOutline kWatchHouse{80, 110, 90, 120};
constexpr HouseOutline kStoreHouse{110, 110, 120, 118};
// The cellar's outline is the watch house's widened by 4 on each side, and it sits one elevation
// below it.
constexpr HouseOutline kCellar{76, 106, 94, 124};

int TownGround(int tx, int ty) {
  // Checks are made in priority order: the 8 × 8 paved square (tiles 46–53), then the
  // two-tile-wide crossroads from 28 to 72, then the pond around tile (61, 38), then grass. The
  // square comes first, so it covers the middle of the crossing.
  if (tx >= 46 && tx <= 53 && ty >= 46 && ty <= 53) {
    return Variant(tile::kPaving, tile::kPavingVariants, tx, ty, 3);
  }
  const bool road = (ty >= 49 && ty <= 50 && tx >= 28 && tx <= 72) ||
                    (tx >= 49 && tx <= 50 && ty >= 28 && ty <= 72);
  if (road) return Variant(tile::kDirt, tile::kDirtVariants, tx, ty, 4);
  if (const int pond = PondAt(tx, ty, 61, 38, 190, 95); pond != 0) return pond;
  return GrassAt(tx, ty);
}

void Plaza(MapBuilder& b) {
  MapFile& map = b.File();
  Attach(map, b.Place(0, kScenery, pro::kWell, {101, 101}), 3, script::kWell);
  for (const Hex lamp : {Hex{93, 93}, Hex{107, 93}, Hex{93, 107}, Hex{107, 107}}) {
    b.Place(0, kScenery, pro::kLamp, lamp);
    // Each lamp post is paired with a light source one hex right and one hex down.
    b.Place(0, kMisc, pro::kLightSource, {lamp.x + 1, lamp.y + 1});
  }
  b.Place(0, kScenery, pro::kSign, {95, 97});
  b.Place(0, kScenery, pro::kCrates, {95, 104});
  b.Place(0, kScenery, pro::kBarrel, {96, 106});
  b.Place(0, kItems, pro::kTonic, {104, 104});
  // The gate's trigger reaches three hexes around its marker.
  const MapObject& gate = b.Place(0, kMisc, pro::kSpatialMarker, {100, 96});
  // The spatial script is added after its marker, so it can take the position Place gave the
  // marker.
  map.scripts[1].push_back(MakeSpatialScript(0, gate.position, 0, 3, script::kGate));
  MapObject key = Key(b, 1001);
  // Carried objects have no position, so this key gets one by hand: 102 * 200 + 99 = 20499, which
  // is hex (99, 102). It is pushed straight into elevation 0 rather than through Place.
  key.position = 102 * 200 + 99;
  map.objects[0].push_back(key);

  MapObject& trader = Person(b, 0, pro::kTrader, {98, 104}, 2, 24);
  Give(trader, 25, b.Carried(kItems, pro::kCoins));
  Give(trader, 2, b.Carried(kItems, pro::kTonic));
  Give(trader, 3, b.Carried(kItems, pro::kHerbs));
  // The satchel goes in last, after the coins, tonics and herbs, keeping Satchel's rule.
  Give(trader, 1, Satchel(b, {{1, Key(b, 1002)}, {1, b.Carried(kItems, pro::kRope)}}));
  Attach(map, trader, 4, script::kTrader);
  Attach(map, Person(b, 0, pro::kElder, {103, 99}, 4, 18), 4, script::kElder);
}

void Houses(MapBuilder& b) {
  MapFile& map = b.File();
  // House answers an index rather than a reference; an index stays usable however many objects are
  // added later.
  const std::size_t innDoor =
      b.House(0, kInn, HouseStyle::kStone, tile::kPlanks, tile::kTerracotta);
  Attach(map, map.objects[0][innDoor], 3, script::kDoor);
  b.House(0, kFarmhouse, HouseStyle::kTimber, tile::kPlanks, tile::kThatch);
  b.House(0, kWatchHouse, HouseStyle::kTimber, tile::kPlanks, tile::kSlate);
  b.House(0, kStoreHouse, HouseStyle::kStone, tile::kPaving, tile::kSlate);

  MapObject& chest = b.Place(0, kItems, pro::kChest, {84, 86});
  Give(chest, 1, b.Carried(kItems, pro::kJacket));
  Give(chest, 1, b.Carried(kItems, pro::kRope));
  Give(chest, 1, b.Carried(kItems, pro::kLantern));
  Give(chest, 40, b.Carried(kItems, pro::kCoins));
  Give(chest, 1, Satchel(b, {{2, b.Carried(kItems, pro::kTonic)}, {1, Key(b, 1003)}}));
  Attach(map, chest, 3, script::kChest);
  b.Place(0, kScenery, pro::kBarrel, {88, 84});
  b.Place(0, kScenery, pro::kCrates, {82, 84});
  b.Place(0, kItems, pro::kLantern, {86, 90}).extra = {100};
  b.Place(0, kItems, pro::kKnife, {114, 86}).extra = {0, 0xFFFFFFFF};
  b.Place(0, kItems, pro::kHerbs, {116, 88});
  b.Place(0, kScenery, pro::kBarrel, {112, 84});
  b.Place(0, kItems, pro::kBolts, {114, 114}).extra = {20};
  // Each link between elevations names its partner object's hex. The lift at (117, 114) pairs with
  // the cellar lift, and the stairs (87, 116) pair with (86, 116) below. The ladder (84, 113)
  // pairs with (84, 114) in the loft.
  Leads(b.Place(0, kScenery, pro::kLift, {117, 114}), {117, 114}, 1);
  b.Place(0, kScenery, pro::kBarrel, {112, 112});
  b.Place(0, kScenery, pro::kBarrel, {113, 113});
  Leads(b.Place(0, kScenery, pro::kLadderUp, {84, 113}), {84, 114}, 2);
  Leads(b.Place(0, kScenery, pro::kStairsDown, {87, 116}), {86, 116}, 1);
}

void Outskirts(MapBuilder& b) {
  MapFile& map = b.File();
  for (const Hex post : {Hex{62, 99}, Hex{99, 138}}) {
    // The post at x 62 faces direction 4 and the post at x 99 faces direction 2.
    MapObject& guard = Person(b, 0, pro::kGuard, post, post.x < 80 ? 4 : 2, 40);
    Give(guard, 1, Weapon(b, pro::kCrossbow, 6));
    Give(guard, 12, Ammo(b, 12));
    Give(guard, 1, Weapon(b, pro::kKnife, 0));
    Attach(map, guard, 4, script::kGuard);
  }
  MapObject& farmer = Person(b, 0, pro::kFarmer, {128, 126}, 3, 20);
  Give(farmer, 2, b.Carried(kItems, pro::kHerbs));
  Attach(map, farmer, 4, script::kFarmer);
  for (const Hex hay : {Hex{124, 124}, Hex{132, 122}, Hex{126, 131}, Hex{134, 129}}) {
    b.Place(0, kScenery, pro::kHaystack, hay);
  }
  for (int x = 120; x <= 136; x += 2) b.Place(0, kScenery, pro::kFence, {x, 118});
  b.Place(0, kMisc, pro::kSoundSource, {121, 77});
  PondBlockers(b, 0);
  // The four grid lines lie just inside the scroll frame (52 to 150). The west grids lead to
  // Ashgrove's arrival (124, 100), and Ashgrove's grid leads back to (59, 100), next to these
  // grids.
  ExitGrids(b, 16, {{57, 98}, {57, 99}, {57, 100}, {57, 101}}, kAshgrove, {124, 100});
  ExitGrids(b, 17, {{145, 98}, {145, 99}, {145, 100}, {145, 101}}, 2, {100, 60});
  ExitGrids(b, 21, {{98, 57}, {99, 57}, {100, 57}, {101, 57}}, 3, {100, 140});
  ExitGrids(b, 22, {{98, 145}, {99, 145}, {100, 145}, {101, 145}}, 4, {100, 60});
  // The ring runs 7 to 30 tiles around tile (50, 50), the paved square. The fifth outline covers
  // the haystacks and fence of the farm.
  Vegetation(b, 170, 50, 50, 7, 30,
             {kInn, kFarmhouse, kWatchHouse, kStoreHouse, {118, 114, 140, 134}}, 77);
  ScrollFrame(b, 0, 52, 52, 150, 150);
}

void Cellar(MapBuilder& b) {
  MapFile& map = b.File();
  b.House(1, kCellar, HouseStyle::kStone, tile::kPaving, 0);
  Leads(b.Place(1, kScenery, pro::kStairsUp, {86, 116}), {87, 116}, 0);
  Leads(b.Place(1, kScenery, pro::kLift, {90, 110}), {117, 114}, 0);
  for (const Hex barrel : {Hex{80, 110}, Hex{82, 109}, Hex{80, 113}}) {
    b.Place(1, kScenery, pro::kBarrel, barrel);
  }
  b.Place(1, kScenery, pro::kCrates, {90, 114});
  MapObject& chest = b.Place(1, kItems, pro::kChest, {88, 120});
  Give(chest, 60, b.Carried(kItems, pro::kCoins));
  Give(chest, 1, Key(b, 1004));
  Give(chest, 1,
       Satchel(b, {{2, b.Carried(kItems, pro::kTonic)}, {1, b.Carried(kItems, pro::kHerbs)}}));
  Attach(map, chest, 3, script::kChest);
  MapObject& smuggler = Person(b, 1, pro::kGuard, {84, 118}, 1, 30);
  Give(smuggler, 1, Weapon(b, pro::kKnife, 0));
  Give(smuggler, 1, b.Carried(kItems, pro::kTonic));
  Attach(map, smuggler, 4, script::kGuard);
  b.Place(1, kMisc, pro::kLightSource, {85, 112});
  // The trap springs within two hexes of its marker.
  const MapObject& trap = b.Place(1, kMisc, pro::kSpatialMarker, {82, 116});
  map.scripts[1].push_back(MakeSpatialScript(1, trap.position, 1, 2, script::kCellarTrap));
  // One of each of the five blocker prototypes, in a row along y 122 from x 78 to 82.
  for (int n = 0; n < 5; ++n) b.Place(1, kScenery, pro::kBlockers[n], {78 + n, 122});
  ScrollFrame(b, 1, 70, 100, 100, 130);
}

void Loft(MapBuilder& b) {
  MapFile& map = b.File();
  b.House(2, kWatchHouse, HouseStyle::kTimber, tile::kPlanks, tile::kSlate);
  Leads(b.Place(2, kScenery, pro::kLadderDown, {84, 114}), {84, 113}, 0);
  MapObject& lookout = Person(b, 2, pro::kGuard, {86, 115}, 2, 40);
  Give(lookout, 1, Weapon(b, pro::kCrossbow, 6));
  Give(lookout, 20, Ammo(b, 20));
  Attach(map, lookout, 4, script::kGuard);
  b.Place(2, kItems, pro::kRope, {82, 118}).extra = {0};
  b.Place(2, kItems, pro::kLantern, {88, 112}).extra = {80};
  b.Place(2, kScenery, pro::kCrates, {88, 117});
  ScrollFrame(b, 2, 72, 104, 98, 126);
}

}  // namespace

MapFile TownMap() {
  MapBuilder b(20, 0x00, "MILLBRK.MAP");
  MapFile& map = b.File();
  map.mapNumber = kMillbrook;
  map.start = {96, 100, 0, 2};  // on the plaza, looking south-east
  map.globalVars = {1, 0, 250, 7, 3};
  map.localVars = {0, 0, 1, 0, 12, 0, 0, 5};
  map.scripts[0].push_back(MakeMapScript(0, 0, script::kTown));
  map.scripts[2].push_back(MakeTimerScript(0, 600, script::kBell));
  // Order matters. The floor is painted first, because House later overwrites the tiles inside
  // each outline. PondBlockers and Vegetation read the finished floor, so they must come after
  // both. Finish must be last, since it sorts each elevation's objects.
  b.PaintFloor(0, TownGround);
  Plaza(b);
  Houses(b);
  Outskirts(b);
  Cellar(b);
  Loft(b);
  return b.Finish();
}

namespace {

// ---- Ashgrove ----

int GroveGround(int tx, int ty) {
  // A two-tile-wide road from tx 44 to 62, then a pond around tile (44, 57) with pixel radii 150
  // and 80, then grass.
  if (ty >= 49 && ty <= 50 && tx >= 44 && tx <= 62) {
    return Variant(tile::kDirt, tile::kDirtVariants, tx, ty, 5);
  }
  if (const int pond = PondAt(tx, ty, 44, 57, 150, 80); pond != 0) return pond;
  return GrassAt(tx, ty);
}

void Camp(MapBuilder& b) {
  MapFile& map = b.File();
  MapObject& woodcutter = Person(b, 0, pro::kFarmer, {98, 96}, 2, 22);
  Give(woodcutter, 1, Weapon(b, pro::kKnife, 0));
  Give(woodcutter, 2, b.Carried(kItems, pro::kHerbs));
  Attach(map, woodcutter, 4, script::kFarmer);
  MapObject& chest = b.Place(0, kItems, pro::kChest, {94, 94});
  Give(chest, 1, b.Carried(kItems, pro::kRope));
  Give(chest, 12, b.Carried(kItems, pro::kCoins));
  Give(chest, 1, Satchel(b, {{1, b.Carried(kItems, pro::kLantern)}}));
  for (const Hex stump : {Hex{92, 100}, Hex{95, 103}, Hex{101, 92}}) {
    b.Place(0, kScenery, pro::kStump, stump);
  }
  b.Place(0, kScenery, pro::kCrates, {91, 96});
  b.Place(0, kScenery, pro::kBarrel, {92, 93});
  b.Place(0, kScenery, pro::kArchway, {112, 98}).extra = {0};
  b.Place(0, kMisc, pro::kSoundSource, {89, 113});
  // Returns to Millbrook at (59, 100), beside Millbrook's west exit grids.
  ExitGrids(b, 20, {{125, 98}, {125, 99}, {125, 100}, {125, 101}}, kMillbrook, {59, 100});
}

// ---- Hollow ----

constexpr HouseOutline kHollowHouse{90, 92, 100, 102};
// The root cellar's outline is the hamlet house's widened by 4 on each side, one elevation below
// it.
constexpr HouseOutline kRootCellar{86, 88, 104, 106};

void Hamlet(MapBuilder& b) {
  MapFile& map = b.File();
  b.House(0, kHollowHouse, HouseStyle::kTimber, tile::kPlanks, tile::kThatch);
  // This ladder and the root cellar's ladder up name each other's hexes, (94, 96) and (94, 97).
  Leads(b.Place(0, kScenery, pro::kLadderDown, {94, 96}), {94, 97}, 1);
  MapObject& chest = b.Place(0, kItems, pro::kChest, {97, 99});
  Give(chest, 1, b.Carried(kItems, pro::kJacket));
  Give(chest, 5, b.Carried(kItems, pro::kCoins));
  Attach(map, chest, 3, script::kChest);
  Attach(map, Person(b, 0, pro::kFarmer, {104, 106}, 2, 20), 4, script::kFarmer);
  MapObject& elder = Person(b, 0, pro::kElder, {88, 104}, 1, 16);
  Give(elder, 1, Satchel(b, {{3, b.Carried(kItems, pro::kHerbs)}}));
  Attach(map, elder, 4, script::kElder);
  b.Place(0, kScenery, pro::kWell, {106, 98});
  // The ring runs 5 to 22 tiles around tile (48, 49), on the hamlet's road.
  Vegetation(b, 90, 48, 49, 5, 22, {kHollowHouse}, 99);
  ScrollFrame(b, 0, 70, 70, 130, 130);
}

void RootCellar(MapBuilder& b) {
  b.House(1, kRootCellar, HouseStyle::kStone, tile::kPaving, 0);
  Leads(b.Place(1, kScenery, pro::kLadderUp, {94, 97}), {94, 96}, 0);
  for (const Hex barrel : {Hex{90, 92}, Hex{92, 91}, Hex{100, 92}}) {
    b.Place(1, kScenery, pro::kBarrel, barrel);
  }
  b.Place(1, kScenery, pro::kCrates, {100, 100});
  MapObject& chest = b.Place(1, kItems, pro::kChest, {90, 100});
  Give(chest, 1, Weapon(b, pro::kCrossbow, 0));
  Give(chest, 10, Ammo(b, 10));
  Give(chest, 1, Satchel(b, {{1, Key(b, 2001)}, {1, b.Carried(kItems, pro::kTonic)}}));
  b.Place(1, kMisc, pro::kLightSource, {95, 93});
  b.Place(1, kScenery, pro::kBlockers[0], {102, 104});
  b.Place(1, kMisc, pro::kScrollBlockers[1], {84, 86});
}

}  // namespace

// The five values in TownMap's globalVars ({1, 0, 250, 7, 3}) follow these names in order, so a
// change to one needs the same change to the other. Lines end in CRLF.
std::string TownVariableNames() {
  return "// Millbrook: the map's own variables\r\n"
         "\r\n"
         "MAP_GLOBAL_VARS:\r\n"
         "\r\n"
         "MVAR_GATE_OPEN      := 1;    // the mill gate\r\n"
         "MVAR_BELL_RUNG      := 0;\r\n"
         "MVAR_GRAIN_SACKS    := 250;\r\n"
         "MVAR_MILLER_MOOD    := 7;\r\n"
         "MVAR_TRAP_CHARGES   := 3;    // the cellar trap\r\n";
}

MapFile GroveMap() {
  MapBuilder b(20, 0x0C, "ASHGROVE.MAP");
  MapFile& map = b.File();
  map.mapNumber = kAshgrove;
  map.start = {120, 100, 0, 4};  // on the road from Millbrook, looking west
  map.globalVars = {0, 0};
  map.localVars = {3};
  map.scripts[0].push_back(MakeMapScript(0, 0, script::kGrove));
  b.PaintFloor(0, GroveGround);
  Camp(b);
  PondBlockers(b, 0);
  Vegetation(b, 260, 50, 50, 6, 28, {{88, 88, 114, 108}}, 55);
  ScrollFrame(b, 0, 62, 62, 138, 138);
  return b.Finish();
}

MapFile HollowMap() {
  MapBuilder b(19, 0x08, "HOLLOW.MAP");
  MapFile& map = b.File();
  map.start = {104, 100, 0, 2};  // beside the house
  map.globalVars = {5};
  map.localVars = {0, 1};
  map.scripts[0].push_back(MakeMapScript(0, 0, script::kHollow));
  b.PaintFloor(0, [](int tx, int ty) {
    // The road here uses only the first three dirt variants.
    if (ty >= 49 && ty <= 50 && tx >= 38 && tx <= 60) return Variant(tile::kDirt, 3, tx, ty, 6);
    return GrassAt(tx, ty);
  });
  Hamlet(b);
  RootCellar(b);
  return b.Finish();
}

namespace {

// ---- Faultline ----

constexpr std::uint32_t kFaultsMapNumber = 7;  // not in the map list
// A map number that MapListLines has no section for.
constexpr std::uint32_t kUnknownMap = 9;
constexpr std::uint32_t kWallMark = 0x5EA1ED01;  // the 0x00 word of the wall given an inventory
constexpr std::uint32_t kLostMark = 0x5EA1ED02;  // the 0x00 word of the wall given a lost prototype

// One of each problem, each at a hex of its own around the player start on (100, 100).
void PlantFaults(MapBuilder& b) {
  MapFile& map = b.File();
  // Each placement's trailing comment names the problem it plants. Most sit along row 92, two
  // hexes apart, and the rest along row 108. The two marked walls are found again after Finish by
  // their 0x00 word.
  b.Place(0, kWalls, pro::kStoneX, {92, 92}).field0x00 = kLostMark;  // missingPrototype
  b.Place(0, kScenery, pro::kBoulder, {94, 92}).fid = kScenery << 24 | 0xFFF;  // missingImage
  // 200 * 200 + 96 unpacks to row 200, column 96.
  b.Place(0, kScenery, pro::kStone, {96, 92}).position = 200 * 200 + 96;  // offGrid
  MapObject& lost = b.Place(0, kScenery, pro::kBarrel, {98, 92});  // noScriptEntry
  // The id names type 3, entry 0x63, and no entry was added at that index.
  lost.scriptId = 0x03000063;
  lost.scriptNumber = script::kWell;
  Attach(map, b.Place(0, kScenery, pro::kWell, {100, 92}), 3, 999);  // unknownScript
  b.Place(0, kWalls, pro::kStoneY, {102, 92}).field0x00 = kWallMark;  // inventoryOnKind
  // A copy is taken, so the pushed record repeats the placed one exactly.
  const MapObject crates = b.Place(0, kScenery, pro::kCrates, {104, 92});  // duplicate
  map.objects[0].push_back(crates);  // the same record word for word
  MapObject& sign = b.Place(0, kScenery, pro::kSign, {106, 92});  // sharedScriptId
  Attach(map, sign, 3, script::kWell);
  // The second sign takes the first sign's script id and gets no entry of its own.
  b.Place(0, kScenery, pro::kSign, {108, 92}).scriptId = sign.scriptId;
  ExitGrids(b, pro::kFirstExitGrid, {{92, 108}}, kUnknownMap, {100, 100});  // exitToUnknownMap
  b.Place(0, kScenery, pro::kBoulder, {110, 110});
  // The stairs lead to hex (110, 110), where the boulder above stands.
  Leads(b.Place(0, kScenery, pro::kStairsDown, {96, 108}), {110, 110}, 0);  // exitDestinationBlocked
  b.Place(0, kScenery, pro::kBoulder, {100, 108});
  // The guard is placed on the same hex as the boulder before it.
  Person(b, 0, pro::kGuard, {100, 108}, 3, 20);  // critterOnBlockedHex
  // Hex (3, 100), packed as 20003; a radius of 6 reaches past x 0.
  map.scripts[1].push_back(MakeSpatialScript(0, 100 * 200 + 3, 0, 6, script::kCellarTrap));  // spatialScriptOffGrid
  // Assigning 0x800 replaces the flags, making the blocker cover its neighbours. The exit grid
  // placed next goes on this same hex.
  b.Place(0, kScenery, pro::kBlockers[0], {104, 108}).flags = 0x800;  // exitUnreachable: walled in
  ExitGrids(b, pro::kFirstExitGrid, {{104, 108}}, kAshgrove, {59, 100});
  MapObject& lamp = b.Place(0, kScenery, pro::kLamp, {108, 108});  // lightMismatch
  // A radius of 2 paired with an intensity of 20000.
  lamp.lightRadius = 2;
  lamp.lightIntensity = 20000;
}

}  // namespace

std::string FaultsMapBytes() {
  MapBuilder b(20, 0x0C, "FAULTS.MAP");
  MapFile& map = b.File();
  map.mapNumber = kFaultsMapNumber;
  map.start = {100, 100, 0, 2};
  b.PaintFloor(0, GrassAt);
  PlantFaults(b);
  // Finish runs while the wall still has a real prototype; the pid is swapped only afterwards.
  MapFile faults = b.Finish();  // which reads the prototypes: the lost one is given after
  for (MapObject& object : faults.objects[0]) {
    // The pid becomes walls type 24 bits up with prototype 999.
    if (object.field0x00 == kLostMark) object.pid = kWalls << 24 | 999;
  }
  std::string bytes = WriteMap(faults);
  // The wall's inventory count, which the writer takes from the inventory a wall cannot hold.
  const std::string mark = {static_cast<char>(kWallMark >> 24), static_cast<char>(kWallMark >> 16 & 0xFF),
                            static_cast<char>(kWallMark >> 8 & 0xFF), static_cast<char>(kWallMark & 0xFF)};
  const std::size_t wall = bytes.find(mark);
  if (wall != std::string::npos) WriteBE32(bytes.data() + wall + 0x48, 2);
  return bytes;
}

std::vector<std::string> MapListLines() {
  // Section numbers match kMillbrook, kAshgrove and the map ids 2 to 4 that ExitGrids uses.
  // kFaultsMapNumber and kUnknownMap have no section.
  return {"; The maps of the demo game, by the numbers their exit grids name.",
          "[Map 000]",
          "lookup_name=Millbrook",
          "map_name=millbrk",
          "",
          "[Map 001]",
          "lookup_name=Ashgrove",
          "map_name=ashgrove",
          "",
          "; The town's other roads lead to maps the demo does not draw.",
          "[Map 002]",
          "lookup_name=South Road",
          "map_name=southrd",
          "",
          "[Map 003]",
          "lookup_name=River",
          "map_name=river",
          "",
          "[Map 004]",
          "lookup_name=Hills",
          "map_name=hills"};
}

}  // namespace hexlor::demo
