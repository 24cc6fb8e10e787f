#pragma once

#include "writers/frm_writer.h"

namespace hexlor::demo {

enum class Item {
  kJacket,
  kChest,
  kSatchel,
  kHerbs,
  kTonic,
  kKnife,
  kCrossbow,
  kBolts,
  kLantern,
  kRope,
  kKey,
  kCoins,
};

// The item as it lies on the ground (small, standing on its hex) or as its inventory
// picture (twice the size).
FrmImage PaintItem(Item item, bool inventory);

}  // namespace hexlor::demo
