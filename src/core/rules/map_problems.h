#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/workspace.h"
#include "core/map/map_document.h"
#include "core/rules/map_rules.h"

namespace hexlor {

class ExitTargetMaps;

// What makes the game misbehave on a map although the map opens, or what is likely wrong or
// worth a look.
enum class MapProblemKind {
  kMissingPrototype,        // an object's prototype does not exist
  kMissingImage,            // an object's or a tile's image cannot be loaded
  kOffGrid,                 // an object stands on a hex outside the 200 x 200 grid
  kNoScriptEntry,           // an object's script id points at no script entry
  kUnknownScript,           // a script entry's (or the map's) script number is not in the list
  kInventoryOnKind,         // an inventory count on a kind that holds no inventory
  kDuplicate,               // a second object of the same prototype on the same hex
  kSharedScriptId,          // a second object with the script id of another: they share one entry
  kExitToUnknownMap,        // an exit leads to a map number the game's map list lacks
  kExitDestinationBlocked,  // an exit's destination hex is off the grid or blocked
  kCritterOnBlockedHex,     // a critter stands on a hex another object blocks
  kSpatialScriptOffGrid,    // a spatial script's circle leaves the grid
  kExitUnreachable,         // the player start cannot reach an exit on its elevation
  kLightMismatch,           // an object's light differs from its prototype's
};
inline constexpr int kMapProblemKinds = 14;

// error: the game misbehaves; warning: likely wrong; hint: worth a look.
enum class ProblemSeverity { kError, kWarning, kHint };

// "missingPrototype", "missingImage", ...: the names tools read.
const char* MapProblemKey(MapProblemKind kind);
// The kind of a key; none for a key no kind has.
std::optional<MapProblemKind> MapProblemKindOfKey(const std::string& key);
ProblemSeverity MapProblemSeverity(MapProblemKind kind);
// "error", "warning", "hint".
const char* ProblemSeverityName(ProblemSeverity severity);

struct MapProblem {
  MapProblemKind kind;
  std::size_t offset;  // file offset of the record, cell, entry or header word concerned
  std::string text;
  // Where it stands in the open map: the object's record (kNoRecord for a tile, a script
  // entry or the header), its elevation and hex (-1 when it has none).
  Record record = kNoRecord;
  int elevation = -1;
  std::int32_t hex = -1;
  // The object it concerns besides (the first of a duplicate or of a shared script id).
  Record other = kNoRecord;

  ProblemSeverity Severity() const { return MapProblemSeverity(kind); }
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
    Record record = kNoRecord;  // the first object that uses it
    int elevation = -1;
    std::int32_t hex = -1;
  };
  std::vector<Use> objectImages;
  std::vector<Use> tileImages;
};

// What the problem finder needs besides the map and its rules.
struct ProblemSources {
  std::size_t scriptCount = 0;  // the lines of the game's scripts list
  // The maps other maps' exits lead to, opened when at hand; null to judge only this map's.
  ExitTargetMaps* otherMaps = nullptr;
  std::string mapPath;  // the map's file, whose folder holds the maps its exits lead to
  // The file offsets of the script entries, by type in buffer order (a check of a file);
  // without them a script entry's offset is 0.
  std::array<std::vector<std::size_t>, script_entry::kTypes> entryOffsets;
};

// Every problem of an open map but the images, with the images it uses.
MapCheck FindMapProblems(MapDocument& document, MapRules& rules, const ProblemSources& sources);

// Opens the map file at path with the workspace's prototype set, as the editor opens it, and
// finds every problem but the images. It uses nothing of the workspace but the prototype
// set and the game's folders, so workers on other threads may each run it with a workspace of
// their own whose set is a frozen copy (CProSet::FrozenCopy), given the map list read before.
MapCheck CheckMapFile(const std::string& path, Workspace& workspace, const MapList& maps,
                      ProblemSources sources);

// Adds a problem for each image of the map that cannot be loaded, as loads (tile or not,
// image id or tile field) answers: the image set's ObjectImageLoads and TileImageLoads, on
// the thread that owns it.
void CheckMapImages(MapCheck& check, const std::function<bool(bool, std::uint32_t)>& loads);

}  // namespace hexlor
