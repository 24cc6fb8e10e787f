#include "demo/catalog.h"

#include <algorithm>
#include <array>

#include "demo/critter_art.h"
#include "demo/item_art.h"
#include "demo/object_art.h"
#include "demo/tile_art.h"

namespace hexlor::demo {
namespace {

constexpr std::uint32_t kFlat = 0x00000008;
constexpr std::uint32_t kNoBlock = 0x00000010;

std::uint32_t Fid(int type, int index) { return static_cast<std::uint32_t>(type) << 24 | index; }

// ---- items ----

struct ItemDef {
  Item item;
  const char* file;
  const char* name;
  const char* description;
  std::uint32_t subtype;
};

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
    list.push_back({std::string(def.art) + ".pro", def.name, def.description, 0,
                    Fid(kCritters, index++), 0xFFFFFFFF, 0});
  }
  return list;
}

}  // namespace
