/*
 * Copies each spatial entry of the script section, in entry order, into a SpatialScript.
 */
#include "core/rules/spatial_scripts.h"

namespace hexlor {

std::vector<SpatialScript> SpatialScripts(const CScriptBuf& scripts) {
  std::vector<SpatialScript> spatial;
  for (int entry = 0; entry < scripts.Count(script_entry::kSpatial); ++entry) {
    const ScriptEntry trigger = scripts.Entry(script_entry::kSpatial, entry);
    // entry is the loop index among the spatial entries only; the script number is converted to a
    // signed 32-bit value.
    spatial.push_back({entry, trigger.Id(), trigger.Hex(), trigger.Elevation(), trigger.Radius(),
                       static_cast<std::int32_t>(trigger.ScriptNumber())});
  }
  return spatial;
}

}  // namespace hexlor
