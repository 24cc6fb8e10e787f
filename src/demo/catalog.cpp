/*
 * Defines the demo content as fixed tables and turns them into prototype lists and art recipes for
 * each object type. Prototype and art lists are built from the same tables in the same order, so
 * the art index packed into a prototype's Fid finds the image painted for it. Art entries hold
 * painting functions that run only when called. Prototypes builds all six lists once and serves
 * them by type, ProtoOf finds one by its 1-based number, and ExtraWords, CritterAnimations and
 * ScriptList answer further per-object questions from the same data.
 */
#include "demo/catalog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

#include "demo/critter_art.h"
#include "demo/item_art.h"
#include "demo/object_art.h"
#include "demo/tile_art.h"

namespace hexlor::demo {
namespace {

// Bits of a prototype's flags word; they combine with |, as for the wild flowers.
constexpr std::uint32_t kFlat = 0x00000008;
constexpr std::uint32_t kNoBlock = 0x00000010;
constexpr std::uint32_t kMultiHex = 0x00000800;

std::uint32_t Fid(int type, int index) {
  // Puts the type in the top byte and the index below it, e.g. type 3 and index 5 give 0x03000005;
  // an index has to stay under 2^24 to leave the type byte intact.
  return static_cast<std::uint32_t>(type) << 24 | index;
}

// ---- items ----

struct ItemDef {
  Item item;
  const char* file;
  const char* name;
  const char* description;
  // Item kind; ExtraWords uses it as an index into a seven-entry table, so it stays within 0..6.
  std::uint32_t subtype;
};

// Position in this table is the art index of both the world and the inventory image, because
// ItemArt paints the same table in the same order.
constexpr ItemDef kItemDefs[] = {
    {Item::kJacket, "jacket", "Leather jacket", "Stiff, patched and still warm.", 0},
    {Item::kChest, "chest", "Iron-bound chest", "A heavy wooden chest with a simple lock.", 1},
    {Item::kSatchel, "satchel", "Satchel", "A shoulder bag with a brass clasp.", 1},
    {Item::kHerbs, "herbs", "Healing herbs", "A bundle of bitter leaves that close small cuts.", 2},
    {Item::kTonic, "tonic", "Red tonic", "It smells of berries and strong spirit.", 2},
    {Item::kKnife, "knife", "Knife", "A short blade with a wrapped handle.", 3},
    {Item::kCrossbow, "xbow", "Crossbow", "A hunter's crossbow of ash and steel.", 3},
    {Item::kBolts, "bolts", "Crossbow bolts", "Fletched with red goose feathers.", 4},
    {Item::kLantern, "lantern", "Lantern", "An oil lantern with a tin hood.", 5},
    {Item::kRope, "rope", "Coil of rope", "Thirty feet of good hemp rope.", 5},
    {Item::kKey, "key", "Brass key", "It opens something in Millbrook.", 6},
    {Item::kCoins, "coins", "Silver coins", "The coin of the river towns.", 5},
};

std::vector<Prototype> ItemPrototypes() {
  std::vector<Prototype> list;
  int index = 0;
  for (const ItemDef& def : kItemDefs) {
    list.push_back({std::string(def.file) + ".pro", def.name, def.description, def.subtype,
                    Fid(kItems, index), Fid(kInven, index), 0});
    ++index;
  }
  return list;
}

// ---- critters ----

struct CritterDef {
  Critter critter;
  const char* art;
  const char* name;
  const char* description;
};

constexpr CritterDef kCritterDefs[] = {
    {Critter::kFarmer, "farmer", "Farmer", "Sunburnt and in no hurry."},
    {Critter::kGuard, "guard", "Town guard", "Red tabard, polished helmet, tired eyes."},
    {Critter::kTrader, "trader", "Trader", "Sells a bit of everything, mostly to travellers."},
    {Critter::kElder, "elder", "Village elder", "She remembers when the river changed its bed."},
};

std::vector<Prototype> CritterPrototypes() {
  std::vector<Prototype> list;
  int index = 0;
  for (const CritterDef& def : kCritterDefs) {
    // 0xFFFFFFFF stands where items carry an inventory Fid; the art index equals the position
    // CritterArt gives the same critter.
    list.push_back({std::string(def.art) + ".pro", def.name, def.description, 0,
                    Fid(kCritters, index++), 0xFFFFFFFF, 0});
  }
  return list;
}

}  // namespace

namespace {

// ---- scenery ----

enum SceneryKind : std::uint32_t {
  // ExtraWords indexes its scenery table by these values, so kGeneric at 5 is that table's last
  // entry.
  kPortal = 0,
  kStairs = 1,
  kElevator = 2,
  kLadderBottom = 3,
  kLadderTop = 4,
  kGeneric = 5
};

struct SceneryDef {
  const char* file;
  const char* name;
  const char* description;
  std::uint32_t subtype;
  // Index of the image in SceneryArt's list, whose order it follows.
  int art;
  std::uint32_t flags;
};

// Scenery art index 21 is the blocker marker: the editor shows the fixed marker image there.
constexpr int kBlockerArt = 21;

// Entry n becomes prototype number n + 1. Art indices follow SceneryArt's list and skip 21, which
// belongs to the blocker image.
constexpr SceneryDef kSceneryDefs[] = {
    {"sdoorx", "Oak door", "A heavy door in a stone wall.", kPortal, 0, 0},
    {"sdoory", "Oak door", "A heavy door in a stone wall.", kPortal, 1, 0},
    {"tdoorx", "Plank door", "A light door in a timber wall.", kPortal, 2, 0},
    {"tdoory", "Plank door", "A light door in a timber wall.", kPortal, 3, 0},
    {"stairup", "Stairs up", "Worn stone steps leading up.", kStairs, 4, 0},
    {"stairdn", "Stairs down", "Steps into the dark below.", kStairs, 5, kFlat},
    {"lift", "Hoist", "A rope hoist for goods and brave people.", kElevator, 6, 0},
    {"laddrdn", "Hatch", "A hatch with a ladder going down.", kLadderBottom, 7, kFlat},
    {"laddrup", "Ladder", "A ladder leading up.", kLadderTop, 8, 0},
    {"oak", "Oak tree", "Broad and old.", kGeneric, 9, 0},
    {"pine", "Pine tree", "It smells of resin.", kGeneric, 10, 0},
    {"birch", "Birch tree", "White bark with black marks.", kGeneric, 11, 0},
    {"boulder", "Boulder", "Too big to move.", kGeneric, 12, 0},
    {"stone", "Stone", "A mossy stone.", kGeneric, 13, kNoBlock},
    {"barrel", "Barrel", "Smells of apples.", kGeneric, 14, 0},
    {"crates", "Crates", "Nailed shut.", kGeneric, 15, 0},
    {"well", "Well", "The town well. The water is cold and clear.", kGeneric, 16, kMultiHex},
    {"lamp", "Lamp post", "Lit at dusk by the night watch.", kGeneric, 17, 0},
    {"bush", "Bush", "Dense and green.", kGeneric, 18, 0},
    {"flowers", "Wild flowers", "Poppies and daisies.", kGeneric, 19, kFlat | kNoBlock},
    {"fence", "Fence", "A split-rail fence.", kGeneric, 20, 0},
    {"sign", "Signpost", "\"Millbrook - mind the geese.\"", kGeneric, 22, 0},
    {"stump", "Stump", "Someone needed firewood.", kGeneric, 23, 0},
    {"haystack", "Haystack", "Dry and prickly.", kGeneric, 24, 0},
    {"arch", "Stone archway", "An old arch with a way through it.", kPortal, 25, 0},
};

// Picked by position in pro::kBlockers, so there has to be one name for each blocker number.
constexpr const char* kBlockerNames[] = {"Blocker", "Wall blocker", "Light blocker",
                                         "Sight blocker", "Edge blocker"};

// Decorations that fill the list between the named prototypes and the blocker numbers.
struct Decoration {
  const char* noun;
  int art;
};
// Decor cycles through these nouns and the adjectives below to name filler prototypes.
constexpr Decoration kDecorations[] = {{"oak tree", 9}, {"pine tree", 10}, {"birch tree", 11},
                                       {"boulder", 12}, {"stone", 13},     {"bush", 18},
                                       {"flowers", 19}, {"stump", 23},     {"haystack", 24}};
constexpr const char* kAdjectives[] = {"Old",   "Young",     "Mossy",    "Tall",
                                       "Small", "Weathered", "Crooked",  "Lonely",
                                       "Shady", "Sunlit",    "Windswept"};

Prototype Blocker(int number) {
  // Only called for numbers found in pro::kBlockers; the position found picks the name.
  const auto at = std::find(std::begin(pro::kBlockers), std::end(pro::kBlockers), number);
  const char* name = kBlockerNames[at - std::begin(pro::kBlockers)];
  return {"block" + std::to_string(number) + ".pro",
          name,
          "Nobody walks through here. Shown only in the editor.",
          kGeneric,
          Fid(kScenery, kBlockerArt),
          0xFFFFFFFF,
          0};  // not flat: it blocks the hex
}

Prototype Decor(int number) {
  // Noun from number mod 9, adjective from (number / 9) mod 11, e.g. number 26 gives noun 8 and
  // adjective 2: "Mossy haystack" in decor026.pro.
  const Decoration& decoration = kDecorations[number % std::size(kDecorations)];
  std::string name = kAdjectives[(number / std::size(kDecorations)) % std::size(kAdjectives)];
  name += std::string(" ") + decoration.noun;
  char file[16];
  std::snprintf(file, sizeof file, "decor%03d.pro", number);
  return {file,       name, "A piece of the landscape.", kGeneric, Fid(kScenery, decoration.art),
          0xFFFFFFFF, 0};
}

std::vector<Prototype> SceneryPrototypes() {
  std::vector<Prototype> list;
  for (const SceneryDef& def : kSceneryDefs) {
    list.push_back({std::string(def.file) + ".pro", def.name, def.description, def.subtype,
                    Fid(kScenery, def.art), 0xFFFFFFFF, def.flags});
  }
  // Lamp posts light four hexes around them at 70 % of full light.
  list[pro::kLamp - 1].lightRadius = 4;
  list[pro::kLamp - 1].lightIntensity = 45875;
  const int last = *std::max_element(std::begin(pro::kBlockers), std::end(pro::kBlockers));
  // Every number after the named scenery up to the highest blocker is filled, so each blocker
  // prototype sits at its own number and the gaps get decorations.
  for (int number = static_cast<int>(list.size()) + 1; number <= last; ++number) {
    const bool blocker = std::find(std::begin(pro::kBlockers), std::end(pro::kBlockers), number) !=
                         std::end(pro::kBlockers);
    list.push_back(blocker ? Blocker(number) : Decor(number));
  }
  return list;
}

// ---- walls, tiles, misc ----

struct SimpleDef {
  const char* file;
  const char* name;
  const char* description;
};

constexpr SimpleDef kWallDefs[] = {
    {"stonex", "Stone wall", "Fieldstone laid in lime."},
    {"stoney", "Stone wall", "Fieldstone laid in lime."},
    {"stonewx", "Stone wall with window", "Small panes of greenish glass."},
    {"stonewy", "Stone wall with window", "Small panes of greenish glass."},
    {"timberx", "Timber wall", "Oak beams and whitewashed plaster."},
    {"timbery", "Timber wall", "Oak beams and whitewashed plaster."},
    {"timbwx", "Timber wall with window", "A shuttered window."},
    {"timbwy", "Timber wall with window", "A shuttered window."},
    {"post", "Corner post", "A stone pillar at the corner of a house."},
};

// TileArt takes its file names from this table by running position, so its runs have to follow
// this order; both come to 23 entries.
constexpr SimpleDef kTileDefs[] = {
    {"blank", "Nothing", "Darkness."},           {"empty", "No tile", "An empty cell."},
    {"grass01", "Grass", "Short green grass."},  {"grass02", "Grass", "Grass with buttercups."},
    {"grass03", "Grass", "Grass with daisies."}, {"grass04", "Grass", "Grass with clover."},
    {"stone01", "Paving", "Cobblestones."},      {"stone02", "Paving", "Mossy cobblestones."},
    {"stone03", "Paving", "Worn cobblestones."}, {"dirt01", "Dirt", "A beaten path."},
    {"dirt02", "Dirt", "A stony path."},         {"dirt03", "Dirt", "A muddy path."},
    {"wood01", "Floorboards", "Oak boards."},    {"wood02", "Floorboards", "Nailed boards."},
    {"water01", "Water", "Still water."},        {"water02", "Water", "Rippling water."},
    {"water03", "Water", "Glittering water."},   {"sand01", "Sand", "Pale river sand."},
    {"roof01", "Roof tiles", "Red clay tiles."}, {"roof02", "Roof tiles", "Weathered tiles."},
    {"slate01", "Slate", "Grey slate."},         {"slate02", "Slate", "Mossy slate."},
    {"thatch01", "Thatch", "Reed thatch."},
};

std::vector<Prototype> SimplePrototypes(int type, const SimpleDef* defs, std::size_t count) {
  std::vector<Prototype> list;
  for (std::size_t i = 0; i < count; ++i) {
    // The art index is the table position; no inventory art and no flags.
    list.push_back({std::string(defs[i].file) + ".pro", defs[i].name, defs[i].description, 0,
                    Fid(type, static_cast<int>(i)), 0xFFFFFFFF, 0});
  }
  return list;
}

std::vector<Prototype> MiscPrototypes() {
  // One name for each marker number from 1 on; numbers 5 and 12 are both scroll blockers.
  constexpr const char* kMarkers[] = {
      "Light source", "Spatial marker", "Sound source",  "Spawn point",  "Scroll blocker",
      "Patrol point", "Ambush point",   "Fishing spot",  "Map note",     "Camera stop",
      "Wind source",  "Scroll blocker", "Meeting point", "Trap trigger", "Bird perch"};
  constexpr const char* kExits[] = {"Ashgrove",  "the south road", "the cellar", "the loft",
                                    "Millbrook", "the river",      "the hills",  "the mill"};
  std::vector<Prototype> list;
  // Numbers below pro::kFirstExitGrid are markers and the rest up to pro::kLastExitGrid are exit
  // grids; kMarkers and kExits need an entry for each.
  for (int number = 1; number <= pro::kLastExitGrid; ++number) {
    if (number >= pro::kFirstExitGrid) {
      const int exit = number - pro::kFirstExitGrid;
      list.push_back({"exitgrd" + std::to_string(exit) + ".pro",
                      std::string("Exit grid to ") + kExits[exit], "Walk here to leave the map.", 0,
                      Fid(kMisc, 2 + exit % 2), 0xFFFFFFFF, kFlat});
      continue;
    }
    const bool scroll = number == 5 || number == 12;
    const bool light = number == pro::kLightSource;
    // Misc art 1 is the scroll blocker image, 0 the light and 4 the plain spot, matching MiscArt's
    // order.
    const int art = scroll ? 1 : (light ? 0 : 4);
    list.push_back({"marker" + std::to_string(number) + ".pro", kMarkers[number - 1],
                    scroll ? "The view does not scroll past this." : "Shown only in the editor.", 0,
                    Fid(kMisc, art), 0xFFFFFFFF, kFlat, light ? 6u : 0u, light ? 39321u : 0u});
  }
  return list;
}

}  // namespace

namespace {

using Paint = std::function<FrmImage()>;

// Inventory images use the same names with an "i" prefix; each item is painted only when its
// entry's function is called.
std::vector<ArtEntry> ItemArt(bool inventory) {
  std::vector<ArtEntry> list;
  for (const ItemDef& def : kItemDefs) {
    const Item item = def.item;
    list.push_back({std::string(inventory ? "i" : "") + def.file + ".frm",
                    [item, inventory] { return PaintItem(item, inventory); }});
  }
  return list;
}

std::vector<ArtEntry> SceneryArt() {
  auto scenery = [](Scenery s) -> Paint { return [s] { return PaintScenery(s); }; };
  auto wallX = [](WallStyle style, WallOpening opening) -> Paint {
    return [=] { return PaintWallAlongX(style, opening); };
  };
  auto wallY = [](WallStyle style, WallOpening opening) -> Paint {
    // Door walls along Y pass 2 here, where WallArt passes 1.
    return [=] { return PaintWallAlongY(style, opening, 2); };
  };
  // Position in this list is the scenery art index, which puts block.frm at 21.
  return {
      {"sdoorx.frm", wallX(WallStyle::kStone, WallOpening::kDoor)},
      {"sdoory.frm", wallY(WallStyle::kStone, WallOpening::kDoor)},
      {"tdoorx.frm", wallX(WallStyle::kTimber, WallOpening::kDoor)},
      {"tdoory.frm", wallY(WallStyle::kTimber, WallOpening::kDoor)},
      {"stairup.frm", scenery(Scenery::kStairsUp)},
      {"stairdn.frm", scenery(Scenery::kStairsDown)},
      {"lift.frm", scenery(Scenery::kLift)},
      {"laddrdn.frm", scenery(Scenery::kLadderDown)},
      {"laddrup.frm", scenery(Scenery::kLadderUp)},
      {"oak.frm", scenery(Scenery::kOak)},
      {"pine.frm", scenery(Scenery::kPine)},
      {"birch.frm", scenery(Scenery::kBirch)},
      {"boulder.frm", scenery(Scenery::kBoulder)},
      {"stone.frm", scenery(Scenery::kStone)},
      {"barrel.frm", scenery(Scenery::kBarrel)},
      {"crates.frm", scenery(Scenery::kCrates)},
      {"well.frm", scenery(Scenery::kWell)},
      {"lamp.frm", scenery(Scenery::kLamp)},
      {"bush.frm", scenery(Scenery::kBush)},
      {"flowers.frm", scenery(Scenery::kFlowers)},
      {"fence.frm", scenery(Scenery::kFence)},
      {"block.frm", [] { return PaintMarker(Marker::kBlocker); }},
      {"sign.frm", scenery(Scenery::kSign)},
      {"stump.frm", scenery(Scenery::kStump)},
      {"haystack.frm", scenery(Scenery::kHaystack)},
      {"arch.frm", wallX(WallStyle::kStone, WallOpening::kArch)},
  };
}

std::vector<ArtEntry> WallArt() {
  auto x = [](WallStyle style, WallOpening opening) -> Paint {
    return [=] { return PaintWallAlongX(style, opening); };
  };
  auto y = [](WallStyle style, WallOpening opening) -> Paint {
    return [=] { return PaintWallAlongY(style, opening, 1); };
  };
  // Same order as kWallDefs, whose positions are the wall art indices.
  return {{"stonex.frm", x(WallStyle::kStone, WallOpening::kNone)},
          {"stoney.frm", y(WallStyle::kStone, WallOpening::kNone)},
          {"stonewx.frm", x(WallStyle::kStone, WallOpening::kWindow)},
          {"stonewy.frm", y(WallStyle::kStone, WallOpening::kWindow)},
          {"timberx.frm", x(WallStyle::kTimber, WallOpening::kNone)},
          {"timbery.frm", y(WallStyle::kTimber, WallOpening::kNone)},
          {"timbwx.frm", x(WallStyle::kTimber, WallOpening::kWindow)},
          {"timbwy.frm", y(WallStyle::kTimber, WallOpening::kWindow)},
          {"post.frm", [] { return PaintCornerPost(); }}};
}

std::vector<ArtEntry> TileArt() {
  struct Run {
    TileStyle style;
    int variants;
  };
  constexpr Run kRuns[] = {
      {TileStyle::kBlank, 1},  {TileStyle::kEmpty, 1}, {TileStyle::kGrass, 4},
      {TileStyle::kPaving, 3}, {TileStyle::kDirt, 3},  {TileStyle::kPlanks, 2},
      {TileStyle::kWater, 3},  {TileStyle::kSand, 1},  {TileStyle::kTerracotta, 2},
      {TileStyle::kSlate, 2},  {TileStyle::kThatch, 1}};
  std::vector<ArtEntry> list;
  for (const Run& run : kRuns) {
    for (int variant = 0; variant < run.variants; ++variant) {
      const TileStyle style = run.style;
      // Names come from kTileDefs by running position, so the runs' variant counts may add up to
      // no more than its length.
      list.push_back({std::string(kTileDefs[list.size()].file) + ".frm",
                      [style, variant] { return PaintTile(style, variant); }});
    }
  }
  return list;
}

std::vector<ArtEntry> MiscArt() {
  auto marker = [](Marker m) -> Paint { return [m] { return PaintMarker(m); }; };
  // Positions 0 to 4 are the art indices MiscPrototypes picks.
  return {{"light.frm", marker(Marker::kLight)},
          {"scrblk.frm", marker(Marker::kScrollBlocker)},
          {"exitgrn.frm", marker(Marker::kExitGreen)},
          {"exitblu.frm", marker(Marker::kExitBlue)},
          {"spot.frm", marker(Marker::kSpot)}};
}

std::vector<ArtEntry> CritterArt() {
  std::vector<ArtEntry> list;
  int index = 0;
  for (const CritterDef& def : kCritterDefs) {
    // Critter entries carry a name and index but no painting function; their frames come from
    // CritterAnimations.
    list.push_back({std::string(def.art) + "," + std::to_string(index++), nullptr});
  }
  return list;
}

}  // namespace

const std::vector<Prototype>& Prototypes(int type) {
  // Built on the first call and kept; each list's position is the type number callers pass.
  static const std::array<std::vector<Prototype>, 6> kAll = {
      ItemPrototypes(),
      CritterPrototypes(),
      SceneryPrototypes(),
      SimplePrototypes(kWalls, kWallDefs, std::size(kWallDefs)),
      SimplePrototypes(kTiles, kTileDefs, std::size(kTileDefs)),
      MiscPrototypes(),
  };
  // at throws std::out_of_range for a type outside the six lists.
  return kAll.at(type);
}

const Prototype& ProtoOf(int type, int number) {
  // Numbers are 1-based; 0 or one past the end throws std::out_of_range.
  return Prototypes(type).at(number - 1);
}

std::vector<ArtEntry> ArtEntries(int artType) {
  switch (artType) {
    case kItems:
      return ItemArt(false);
    case kCritters:
      return CritterArt();
    case kScenery:
      return SceneryArt();
    case kWalls:
      return WallArt();
    case kTiles:
      return TileArt();
    case kMisc:
      return MiscArt();
    case kInven:
      return ItemArt(true);
    case kIntrface:
      // The interface type holds only the blocker marker image.
      return {{"msef002.frm", [] { return PaintMarker(Marker::kBlocker); }}};
    default:
      return {};
  }
}

std::vector<std::pair<std::string, FrmImage>> CritterAnimations(int critterIndex) {
  // critterIndex is a position in kCritterDefs; each critter gets two animations, painted with the
  // flag off and on.
  const Critter critter = kCritterDefs[critterIndex].critter;
  return {{"aa.frm", PaintCritter(critter, false)}, {"ab.frm", PaintCritter(critter, true)}};
}

std::vector<std::string> ScriptList() {
  // Each entry names a script file, a description after ";" and, for some, a local variable count
  // after "#".
  return {"door.int ; Old door # local_vars=4",
          "gate.int ; Town gate # local_vars=1",
          "chest.int ; Locked chest # local_vars=1",
          "well.int ; Wishing well",
          "guard.int ; Town guard on patrol # local_vars=2",
          "trader.int ; Trader's barter talk # local_vars=3",
          "farmer.int ; Farmer small talk",
          "elder.int ; Village elder # local_vars=5",
          "millbrk.int ; Millbrook map script # local_vars=8",
          "cellar.int ; Cellar trap trigger",
          "bell.int ; Town bell every hour",
          "grove.int ; Ashgrove map script # local_vars=2",
          "hollow.int ; Hollow map script"};
}

int ExtraWords(int type, int number, int version) {
  // The prototype is looked up first, so an unknown number throws for every type, even those that
  // return 0.
  const std::uint32_t subtype = ProtoOf(type, number).subtype;
  switch (type) {
    case kItems: {
      constexpr int kWords[] = {0, 0, 0, 2, 1, 1, 1};  // armor .. key
      return kWords[subtype];
    }
    case kCritters:
      return 10;
    case kScenery: {
      // Ladders depend on the version: 1 word for version 19, 2 for any other. Other scenery goes
      // by subtype, e.g. stairs (1) get kWords[1] = 2.
      if (subtype == kLadderBottom || subtype == kLadderTop) return version == 19 ? 1 : 2;
      constexpr int kWords[] = {1, 2, 2, 0, 0, 0};  // portal, stairs, elevator, .., generic
      return kWords[subtype];
    }
    case kMisc:
      // Exit grids carry 4 words and other misc prototypes none; walls and tiles always get 0.
      return number >= pro::kFirstExitGrid && number <= pro::kLastExitGrid ? 4 : 0;
    default:
      return 0;
  }
}

}  // namespace hexlor::demo
