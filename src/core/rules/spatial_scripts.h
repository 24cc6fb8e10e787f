#pragma once

#include <cstdint>
#include <vector>

#include "core/map/script_buf.h"

namespace hexlor {

// A spatial script: the game runs the script when someone comes within radius hexes of its
// hex on its elevation.
struct SpatialScript {
  int entry = 0;  // among the entries of type 1
  std::uint32_t scriptId = 0;
  int hex = -1;
  int elevation = 0;
  std::int32_t radius = 0;
  std::int32_t script = -1;  // the scripts list entry number; -1 for none
};

// The spatial entries of the script section (type 1, 72 bytes): the place (a hex in the low
// 16 bits, the elevation in bits 29 to 31) at 0x08, the radius at 0x0C, the flags at 0x10 and
// the script number at 0x14.
std::vector<SpatialScript> SpatialScripts(const CScriptBuf& scripts);

}  // namespace hexlor
