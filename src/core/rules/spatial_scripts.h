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

// The spatial entries of the script section (type 1; see script_entry.h for their words).
std::vector<SpatialScript> SpatialScripts(const CScriptBuf& scripts);

}  // namespace hexlor
