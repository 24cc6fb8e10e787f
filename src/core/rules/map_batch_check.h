#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/app/workspace.h"
#include "core/rules/map_problems.h"

namespace hexlor {

// The map files of the paths given: a file as it is, and under a folder (and its subfolders)
// every file whose name ends in ".map" in any letter case; each folder's maps sorted by path.
// False with the reason for a path that is neither a file nor a folder, or a folder that
// cannot be read.
bool FindMapFiles(const std::vector<std::string>& paths, std::vector<std::string>& maps,
                  std::string& problem);

// Checks many maps, one map per worker thread on `workers` threads, and answers their checks
// in the order of maps, each map's problems sorted by offset. The game data is loaded once
// and shared read-only; see the source for how. progress(done, total) is called on the
// calling thread after each map.
std::vector<MapCheck> CheckMaps(const std::vector<std::string>& maps, Workspace& workspace,
                                unsigned workers,
                                const std::function<void(std::size_t, std::size_t)>& progress);

}  // namespace hexlor
