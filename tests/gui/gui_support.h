#pragma once

#include "core/map/map_document.h"
#include "gui/view/map_window.h"

namespace hexlor::test {

// A real edit of the open map, as a draw tool makes it: the floor of tile (0, 0) of
// elevation 0 changes, in a step of the map's history, and the window shows the map modified.
inline void MakeAnEdit(TfrmEnv* env) {
  MapDocument& document = *env->Document();
  const std::uint16_t floor = document.tiles->GetFloor(0, 0);
  document.Change("Draw floor", [&] { document.tiles->SetFloor(0, 0, 0, floor == 2 ? 3 : 2); });
  env->SetModified(true);
}

}  // namespace hexlor::test
