#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/workspace.h"

namespace hexlor {

// What makes the game misbehave on a map although the map opens.
enum class MapProblemKind {
  kMissingPrototype,  // an object's prototype does not exist
  kMissingImage,      // an object's or a tile's image cannot be loaded
  kOffGrid,           // an object stands on a hex outside the 200 x 200 grid
  kNoScriptEntry,     // an object's script id points at no script entry
  kUnknownScript,     // a script entry's (or the map's) script number is not in the list
  kInventoryOnKind,   // an inventory count on a kind that holds no inventory
  kDuplicate,         // a second object of the same prototype on the same hex
  kSharedScriptId,    // a second object with the script id of another: they share one entry
};

// "missingPrototype", "missingImage", ...: the names tools read.
const char* MapProblemKey(MapProblemKind kind);

struct MapProblem {
  MapProblemKind kind;
  std::size_t offset;  // file offset of the record, cell, entry or header word concerned
  std::string text;
};

// One map's check: whether it opens, and its problems.
struct MapCheck {
  std::string path;
  bool opened = false;
  std::string refusal;  // why it is refused, with the file offset
  std::vector<MapProblem> problems;
  // The images the map shows, each with the file offset of its first use and how many use
  // it: object image ids and tile fields; CheckMapImages turns those that fail into problems.
  struct Use {
    std::uint32_t image;
    std::size_t offset;
    std::size_t count;
    std::string user;  // "the critter", "the floor of x 12, y 40 on elevation 0"
  };
  std::vector<Use> objectImages;
  std::vector<Use> tileImages;
};

// Opens the map file at path with the workspace's prototype set, as the editor opens it, and
// finds every problem but the images. It uses nothing of the workspace but the prototype
// set, so workers on other threads may each run it with a workspace of their own whose set
// is a frozen copy (CProSet::FrozenCopy). scriptCount: the lines of the game's scripts list.
MapCheck CheckMapFile(const std::string& path, Workspace& workspace, std::size_t scriptCount);

// Adds a problem for each image of the map that cannot be loaded, as loads (tile or not,
// image id or tile field) answers: the image set's ObjectImageLoads and TileImageLoads, on
// the thread that owns it.
void CheckMapImages(MapCheck& check, const std::function<bool(bool, std::uint32_t)>& loads);

}  // namespace hexlor
