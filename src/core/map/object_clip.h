#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/app/workspace.h"
#include "core/data/utilities.h"
#include "core/map/map_document.h"

namespace hexlor {

// What Copy takes from a map and Paste puts into one: whole objects with their inventories
// and a floor or roof tile area of one elevation. On the clipboard it is JSON text under its
// own MIME type (docs/map-json.md): the objects as the text form of a small map holding them,
// so that another editor reads them back with every check an imported map gets.
inline constexpr char kClipMimeType[] = "application/x-hexlor-copy+json";
inline constexpr char kClipFormat[] = "hexlor-copy/2";
// The first version carried no script entries; its texts are still read.
inline constexpr char kClipFormatFirst[] = "hexlor-copy/1";

struct CopiedTiles {
  CTileSet::Selection layer = CTileSet::Selection::kNone;
  GridPoint first;  // the floor cell of the area's first cell (a roof area's unshifted)
  int width = 0;
  int height = 0;
  std::vector<std::uint16_t> cells;  // row by row, the fields as stored
};

struct CopiedGroup {
  std::int32_t version = 20;
  std::vector<CObjSet::ObjectTree> objects;  // in file order
  // The script entries of the copied records (inventory entries too), by script id, as the
  // map held them: a paste gives each scripted record a new entry made from its own.
  std::map<std::uint32_t, std::vector<std::uint8_t>> scripts;
  // Paste puts these on the hex and the tile under the mouse: the first object's hex and the
  // tile under it, or (tiles alone) the area's first cell.
  GridPoint originHex;
  GridPoint originTile;
  CopiedTiles tiles;

  bool Empty() const { return objects.empty() && tiles.layer == CTileSet::Selection::kNone; }
};

// The selected objects of an elevation and its selected tile area.
CopiedGroup CopySelection(MapDocument& document, int elevation);

// The clipboard text of a copy; false with the reason when its objects do not make a map.
bool WriteClip(const CopiedGroup& group, Workspace& workspace, std::string& text,
               std::string& problem);
// A copy from clipboard text, every value checked; false with the reason (and the JSON
// path of the first bad value) otherwise.
bool ReadClip(const std::string& text, Workspace& workspace, CopiedGroup& group,
              std::string& problem);

// Where a hex goes when the group's origin moves from one hex to another: every hex keeps its
// place relative to the origin on screen, whichever column parity the two hexes have.
GridPoint ShiftHex(GridPoint hex, GridPoint from, GridPoint to);
// The tile under a hex.
GridPoint TileOfHex(GridPoint hex);

struct PasteOutcome {
  bool refused = false;
  std::string problem;  // why it was refused
  int objects = 0;
  int skippedObjects = 0;  // would have left the grid
  int clearedScripts = 0;  // records whose script entry the copy does not hold
  int tiles = 0;
  int skippedTiles = 0;
  // What the status bar says: "Pasted 3 objects; 1 left out (off the map); ...".
  std::string Message() const;
};

// Pastes a copy onto an elevation with its origin on hex and tile, as one step of the
// history; what is pasted becomes the selection. Every pasted record (inventory entries too)
// with a script gets a new script entry of its own, of the same type, with the copied entry's
// words (owned by the record); a record whose entry the copy does not hold loses its script.
// What was copied keeps its entries. A copy of a map of another version is refused.
PasteOutcome PasteGroup(MapDocument& document, const CopiedGroup& group, int elevation,
                        GridPoint hex, GridPoint tile);

}  // namespace hexlor
