#pragma once

#include "writers/frm_writer.h"

namespace hexlor::demo {

enum class Critter { kFarmer, kGuard, kTrader, kElder };

// Standing: six directions of one frame each. Walking: six directions of four frames each.
// Direction 0 faces up and to the right; the others follow clockwise.
FrmImage PaintCritter(Critter critter, bool walking);

}  // namespace hexlor::demo
