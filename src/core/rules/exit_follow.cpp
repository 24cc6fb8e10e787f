/*
 * Resolves an exit into a hex of the open map or a map file to open. It checks in turn that the
 * destination is known, that it leaves this map, that the map list has the map with a plain file
 * name, and that the file exists. The first check that fails sets problem and ends the search.
 */
#include "core/rules/exit_follow.h"

#include <filesystem>

#include "core/platform/file.h"
#include "core/platform/path_lookup.h"

namespace hexlor {
namespace {

// The file in a folder, found without regard to letter case; "" when it is not there.
std::string FindInFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return {};
  const std::string path = FindPathIgnoringCase(folder + "\\" + name);
  // Opening the file confirms that the path found names a readable file; otherwise the result is
  // empty.
  return File::OpenRead(path).IsOpen() ? path : std::string();
}

}  // namespace

FollowTarget FollowExit(const ExitDestination& exit, MapRules& rules, const std::string& mapPath) {
  FollowTarget target;
  if (!exit.known) {
    target.problem = "where an Ashvale 1 ladder leads is not known";
    return target;
  }
  // Hex and elevation are set before the this-map test, so a target in this map, a target in
  // another map and one whose file is missing all carry them.
  target.hex = exit.destination.hex;
  target.elevation = exit.destination.elevation;
  if (exit.InThisMap(rules.ThisMapNumber())) {
    target.thisMap = true;
    return target;
  }
  const std::string number = std::to_string(exit.map);
  if (rules.Maps().Find(exit.map) == nullptr) {
    target.problem = "the game's map list has no map " + number;
    return target;
  }
  const std::string file = rules.Maps().FileName(exit.map);
  if (file.empty()) {
    target.problem = "the game's map list gives map " + number + " no plain file name";
    return target;
  }
  const std::string mapsFolder = rules.DataPath().empty() ? std::string() : rules.DataPath() + "\\maps";
  const std::string ownFolder = mapPath.empty() ? std::string() : std::filesystem::path(mapPath).parent_path().string();
  // The open map's own folder is tried before the data folder's maps, and an empty folder skips
  // that place.
  target.path = FindInFolder(ownFolder, file);
  if (target.path.empty()) target.path = FindInFolder(mapsFolder, file);
  if (target.path.empty()) target.problem = file + " (map " + number + ") is not in the maps folder";
  return target;
}

}  // namespace hexlor
