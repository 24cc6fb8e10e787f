// Copy and paste of objects and tile areas, and their clipboard text.
#include "core/map/object_clip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/map/map_json.h"
#include "core/platform/byte_order.h"
#include "core/platform/counted.h"

namespace hexlor {
namespace {

using nlohmann::json;

// A position word p stands for hex (p % 200, p / 200), so 20100 is (100, 100).
constexpr int kHexes = 200;
// These offsets are counted from the start of each record; kNone marks an unset script id or
// script number.
constexpr std::size_t kElevationOffset = 0x28;
constexpr std::size_t kScriptIdOffset = 0x40;
constexpr std::size_t kScriptNumberOffset = 0x44;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::size_t kObjectIdOffset = 0x00;
// These are the tails NewMapBytes ends with for no scripts and no objects; ScratchMap cuts both
// off to write its own.
constexpr std::size_t kEmptyScriptSection = 20;  // five counts of 0
constexpr std::size_t kEmptyObjectSection = 16;  // the total and three counts of 0

GridPoint HexOf(const CObjSet::ObjectTree& tree) {
  // Reads the position word of the tree's first record, the object itself. A negative word gives a
  // negative column, which the paste then leaves out as off the grid.
  const auto position = static_cast<std::int32_t>(ReadBE32(tree.bytes.data() + map_json::kPositionOffset));
  return {position % kHexes, position / kHexes};
}

void SetWordOfEveryRecord(CObjSet::ObjectTree& tree, std::size_t offset, std::uint32_t value) {
  // Every record, inventory entries included, gets the word, so an object's contents follow it.
  for (std::size_t record : tree.records) WriteBE32(tree.bytes.data() + record + offset, value);
}

// ---- copy ----

CopiedTiles CopyArea(const CTileSet& tiles, int elevation) {
  // The selection holds rows counted across all elevations, so it is clipped to this elevation's
  // rows and the grid's width. An empty overlap returns a copy with no layer. first is kept in
  // elevation-local rows and, for a roof, taken back by the roof shift, which PasteTiles adds
  // again before its bounds test. Cells are stored row by row. Example: with R rows per elevation,
  // a selection over rows R + 5 to R + 7 on elevation 1 gives height 3 and a local first row of 5.
  CopiedTiles copy;
  const bool roof = tiles.selectionKind == CTileSet::Selection::kRoof;
  const TileArea& area = roof ? tiles.roofSelection : tiles.floorSelection;
  const int firstRow = elevation * CTileSet::kRowsPerElevation;
  const int x1 = std::max(area[0], 0);
  const int x2 = std::min(area[2], CTileSet::kWidth - 1);
  const int row1 = std::max(area[1], firstRow);
  const int row2 = std::min(area[3], firstRow + CTileSet::kRowsPerElevation - 1);
  if (x1 > x2 || row1 > row2) return copy;
  copy.layer = tiles.selectionKind;
  copy.width = x2 - x1 + 1;
  copy.height = row2 - row1 + 1;
  copy.first = {x1 - (roof ? CTileSet::kRoofShiftX : 0), row1 - firstRow - (roof ? CTileSet::kRoofShiftY : 0)};
  for (int row = row1; row <= row2; ++row) {
    for (int x = x1; x <= x2; ++x) copy.cells.push_back(roof ? tiles.GetRoof(x, row) : tiles.GetFloor(x, row));
  }
  return copy;
}

// ---- the clipboard text ----

// The script entries the records of the trees name, as the section holds them.
std::map<std::uint32_t, std::vector<std::uint8_t>> ScriptsOf(const std::vector<CObjSet::ObjectTree>& trees,
                                                            const CScriptBuf& scripts) {
  // Keyed by script id, so records that share an id are stored once. Unset ids, and ids with no
  // entry in the buffer, are left out; the paste later clears those records' script fields.
  std::map<std::uint32_t, std::vector<std::uint8_t>> found;
  for (const CObjSet::ObjectTree& tree : trees) {
    for (std::size_t record : tree.records) {
      const std::uint32_t id = ReadBE32(tree.bytes.data() + record + kScriptIdOffset);
      const std::optional<ScriptEntry> entry = id == kNone ? std::nullopt : scripts.Find(id);
      if (entry) found[id].assign(entry->Bytes(), entry->Bytes() + entry->Size());
    }
  }
  return found;
}

// A map of version `version` with only elevation 0, holding the objects there and their
// script entries.
bool ScratchMap(const CopiedGroup& group, std::string& bytes, std::string& problem) {
  // Starts from a new map with only elevation 0 and cuts its empty script and object tails off.
  // Each type's blocks then hold the copied entries whose id is of that type, in ascending id
  // order as the std::map iterates. After them come the object total and elevation 0's count (both
  // the number of objects), the objects with their elevation words set to 0, and zero counts for
  // the two elevations after it.
  NewMapOptions options;
  options.version = group.version;
  options.elevations = ElevationSet::None();
  options.elevations.Set(0, true);
  options.name = "CLIPBRD.MAP";
  if (!NewMapBytes(options, bytes, problem)) return false;
  bytes.resize(bytes.size() - kEmptyScriptSection - kEmptyObjectSection);
  for (int type = 0; type < CScriptBuf::kTypes; ++type) {
    std::vector<std::string> entries;
    for (const auto& [id, entry] : group.scripts) {
      if (script_entry::TypeOfId(id) == type) entries.emplace_back(entry.begin(), entry.end());
    }
    AppendScriptBlocks(bytes, entries);
  }
  const auto count = static_cast<std::uint32_t>(group.objects.size());
  AppendBE32(bytes, count);
  AppendBE32(bytes, count);
  // Each tree is taken by value, so setting its elevation words leaves the group's copy as it was.
  for (CObjSet::ObjectTree tree : group.objects) {
    SetWordOfEveryRecord(tree, kElevationOffset, 0);
    bytes.append(tree.bytes.begin(), tree.bytes.end());
  }
  AppendBE32(bytes, 0);
  AppendBE32(bytes, 0);
  return true;
}

json TilesJson(const CopiedTiles& tiles) {
  // One JSON array per row of width cells, with the layer named and first given in the copy's own
  // coordinates.
  json rows = json::array();
  for (int y = 0; y < tiles.height; ++y) {
    const auto from = tiles.cells.begin() + static_cast<std::ptrdiff_t>(y) * tiles.width;
    rows.push_back(std::vector<std::uint16_t>(from, from + tiles.width));
  }
  return {{"layer", tiles.layer == CTileSet::Selection::kRoof ? "roof" : "floor"},
          {"x", tiles.first.x},
          {"y", tiles.first.y},
          {"rows", rows}};
}

// Whether a value is a whole number within [low, high] (compared as JSON numbers, so that no
// huge number wraps around on its way to an int).
bool InRange(const json& value, int low, int high) {
  return value.is_number_integer() && value >= low && value <= high;
}

// Reads the integer at key within [low, high]; false with the path in problem otherwise.
bool ReadInt(const json& object, const std::string& path, const char* key, int low, int high,
             int& value, std::string& problem) {
  const auto member = object.find(key);
  // A missing key and an out-of-range value get the same message, for example "origin.hex: wants a
  // whole number from 0 to 39999".
  if (member == object.end() || !InRange(*member, low, high)) {
    problem = path + key + ": wants a whole number from " + std::to_string(low) + " to " +
              std::to_string(high);
    return false;
  }
  value = member->get<int>();
  return true;
}

bool ReadTiles(const json& tiles, CopiedTiles& out, std::string& problem) {
  // The layer must be exactly "floor" or "roof".
  if (!tiles.is_object() || !tiles.contains("layer") || !tiles["layer"].is_string() ||
      (tiles["layer"] != "floor" && tiles["layer"] != "roof")) {
    problem = "tiles.layer: wants \"floor\" or \"roof\"";
    return false;
  }
  out.layer = tiles["layer"] == "roof" ? CTileSet::Selection::kRoof : CTileSet::Selection::kFloor;
  // x and y may go as low as minus the roof shift, since a roof copy's first was taken back by
  // that shift.
  if (!ReadInt(tiles, "tiles.", "x", -CTileSet::kRoofShiftX, CTileSet::kWidth - 1, out.first.x, problem) ||
      !ReadInt(tiles, "tiles.", "y", -CTileSet::kRoofShiftY, CTileSet::kRowsPerElevation - 1, out.first.y, problem)) {
    return false;
  }
  const auto rows = tiles.find("rows");
  if (rows == tiles.end() || !rows->is_array() || rows->empty() || rows->size() > 100) {
    problem = "tiles.rows: wants 1 to 100 rows";
    return false;
  }
  out.height = static_cast<int>(rows->size());
  // The first row fixes the width, and every row must hold that same count of 1 to 100 cells. For
  // example, rows [[1, 2], [3]] fail at tiles.rows[1]. Cells are appended row by row onto out,
  // which ReadClip hands in fresh.
  out.width = (*rows)[0].is_array() ? static_cast<int>((*rows)[0].size()) : 0;
  for (std::size_t y = 0; y < rows->size(); ++y) {
    const json& row = (*rows)[y];
    const std::string path = "tiles.rows[" + std::to_string(y) + "]";
    if (!row.is_array() || out.width < 1 || out.width > 100 || static_cast<int>(row.size()) != out.width) {
      problem = path + ": wants as many cells as the first row, 1 to 100";
      return false;
    }
    for (std::size_t x = 0; x < row.size(); ++x) {
      if (!InRange(row[x], 0, 0xFFFF)) {
        problem = path + "[" + std::to_string(x) + "]: wants a tile field from 0 to 65535";
        return false;
      }
      out.cells.push_back(row[x].get<std::uint16_t>());
    }
  }
  return true;
}

bool ReadObjects(const json& map, Workspace& workspace, CopiedGroup& group, std::string& problem) {
  std::string bytes;
  // The map text is turned back into a document as an import would. A failure's problem gets the
  // prefix "map." so its path points inside the clipboard text.
  const std::unique_ptr<MapDocument> document = ImportMapDocument(map.dump(), workspace, bytes, problem);
  if (!document) {
    problem = "map." + problem;
    return false;
  }
  // Objects of every present elevation are gathered, with the version and the script entries they
  // name taken from the imported document.
  group.version = document->header->version;
  for (int elevation : document->header->PresentElevations()) {
    for (CObjSet::ObjectTree& tree : document->objects->Trees(elevation, false)) {
      group.objects.push_back(std::move(tree));
    }
  }
  group.scripts = ScriptsOf(group.objects, document->objects->Scripts());
  return true;
}

// ---- paste ----

// Gives every scripted record of the tree a new entry made from the copied one, or clears
// its script fields when the copy holds none; answers how many were cleared.
int GiveOwnScripts(CObjSet::ObjectTree& tree, const CopiedGroup& group, CScriptBuf& scripts) {
  // Each record whose id has a copied entry gets a fresh entry of the same type, made from those
  // bytes and tied to the record's object id word; its script id becomes the new one. Two records
  // that shared an id therefore end with separate entries. A record whose id has no copied entry
  // loses both its script id and its script number.
  int cleared = 0;
  for (std::size_t record : tree.records) {
    std::uint8_t* bytes = tree.bytes.data() + record;
    const std::uint32_t id = ReadBE32(bytes + kScriptIdOffset);
    if (id == kNone) continue;
    const auto copied = group.scripts.find(id);
    if (copied == group.scripts.end()) {
      WriteBE32(bytes + kScriptIdOffset, kNone);
      WriteBE32(bytes + kScriptNumberOffset, kNone);
      ++cleared;
      continue;
    }
    const std::uint32_t own = scripts.NewScriptFrom(copied->second.data(), script_entry::TypeOfId(id),
                                                    ReadBE32(bytes + kObjectIdOffset));
    WriteBE32(bytes + kScriptIdOffset, own);
  }
  return cleared;
}

// Puts the copied cells down with the origin tile on tile; selects what landed.
void PasteTiles(CTileSet& tiles, const CopiedGroup& group, int elevation, GridPoint tile,
                PasteOutcome& outcome) {
  const CopiedTiles& copy = group.tiles;
  const bool roof = copy.layer == CTileSet::Selection::kRoof;
  // dx and dy carry the copy from the origin tile to the target tile. Example: origin (10, 10)
  // pasted at (12, 9) puts the copy's cell (10, 10) at (12, 9).
  const int dx = tile.x - group.originTile.x;
  const int dy = tile.y - group.originTile.y;
  const int shiftX = roof ? CTileSet::kRoofShiftX : 0;
  const int shiftY = roof ? CTileSet::kRoofShiftY : 0;
  // landed starts inverted, so the first cell that lands sets every side of it.
  TileArea landed{CTileSet::kWidth, CTileSet::kRowsPerElevation, -1, -1};
  for (int j = 0; j < copy.height; ++j) {
    for (int i = 0; i < copy.width; ++i) {
      const int x = copy.first.x + i + dx;
      const int y = copy.first.y + j + dy;
      // The bounds test adds the roof shift back, so a roof cell is kept only when its shifted
      // position lies within the elevation; the others count as skipped.
      const bool inside = x + shiftX >= 0 && x + shiftX < CTileSet::kWidth && y + shiftY >= 0 &&
                          y + shiftY < CTileSet::kRowsPerElevation;
      if (!inside) {
        ++outcome.skippedTiles;
        continue;
      }
      const std::uint16_t field = copy.cells[static_cast<std::size_t>(j * copy.width + i)];
      if (roof) {
        tiles.SetRoof(x, y, elevation, field);
      } else {
        tiles.SetFloor(x, y, elevation, field);
      }
      landed = {std::min(landed[0], x), std::min(landed[1], y), std::max(landed[2], x), std::max(landed[3], y)};
      ++outcome.tiles;
    }
  }
  if (outcome.tiles == 0) return;
  // The landed rows are made global again by adding the elevation's first row before selecting.
  const int rows = elevation * CTileSet::kRowsPerElevation;
  tiles.SelectArea(copy.layer, {landed[0], landed[1] + rows, landed[2], landed[3] + rows}, elevation);
}

std::string StepName(const CopiedGroup& group, int objects) {
  // The name gives the object count (when there are objects) in Counted's wording, then the tile
  // layer with its width × height, joined by ", " when both are present.
  std::string name = objects > 0 ? Counted(objects, "object", "objects") : "";
  if (group.tiles.layer != CTileSet::Selection::kNone) {
    name += std::string(name.empty() ? "" : ", ") +
            (group.tiles.layer == CTileSet::Selection::kRoof ? "roof " : "floor ") +
            std::to_string(group.tiles.width) + " \u00d7 " + std::to_string(group.tiles.height);
  }
  return "Paste " + name;
}

}  // namespace

CopiedGroup CopySelection(MapDocument& document, int elevation) {
  CopiedGroup group;
  // The origin is the first tree's hex and the tile under it. With no objects it is the tile
  // area's first cell, so a tile-only paste lines its corner up with the target tile.
  group.version = document.header->version;
  group.objects = document.objects->Trees(elevation, true);
  group.scripts = ScriptsOf(group.objects, document.objects->Scripts());
  const CTileSet& tiles = *document.tiles;
  // Tiles are copied only when the tile selection lies on the elevation being copied.
  if (tiles.selectionKind != CTileSet::Selection::kNone && tiles.selectionElevation == elevation) {
    group.tiles = CopyArea(tiles, elevation);
  }
  if (!group.objects.empty()) {
    group.originHex = HexOf(group.objects.front());
    group.originTile = TileOfHex(group.originHex);
  } else {
    group.originTile = group.tiles.first;
  }
  return group;
}

bool WriteClip(const CopiedGroup& group, Workspace& workspace, std::string& text,
               std::string& problem) {
  std::string bytes;
  std::string map;
  // The objects travel as the text form of a scratch map, so reading them back goes through the
  // same import as any map text.
  if (!ScratchMap(group, bytes, problem) || !ExportMapJson(bytes, workspace, map, problem)) {
    return false;
  }
  // origin.hex uses the position word's form, y * 200 + x.
  json head = {{"format", kClipFormat},
               {"origin", {{"hex", group.originHex.y * kHexes + group.originHex.x},
                           {"tile", {group.originTile.x, group.originTile.y}}}}};
  if (group.tiles.layer != CTileSet::Selection::kNone) head["tiles"] = TilesJson(group.tiles);
  text = head.dump();
  // Dropping the head's last character and appending the map text keeps that text exactly as
  // exported, with no parse and reprint of it.
  text.pop_back();  // the closing brace: the map's own text follows as it is
  text += ",\n\"map\": " + map + "}\n";
  return true;
}

bool ReadClip(const std::string& text, Workspace& workspace, CopiedGroup& group,
              std::string& problem) {
  // Parsed with exceptions off, so bad text gives a discarded value instead of throwing. Both the
  // current format and the first one are accepted. Everything is read into a local group first, so
  // group is left unchanged on every failure.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    problem = "the text is not a JSON object";
    return false;
  }
  if (!root.contains("format") || (root["format"] != kClipFormat && root["format"] != kClipFormatFirst)) {
    problem = std::string("format: wants \"") + kClipFormat + "\"";
    return false;
  }
  CopiedGroup read;
  const json origin = root.value("origin", json());
  int position = 0;
  const auto tile = origin.is_object() ? origin.find("tile") : origin.end();
  if (!origin.is_object() || !ReadInt(origin, "origin.", "hex", 0, kHexes * kHexes - 1, position, problem)) {
    // Without an origin object, ReadInt is not run, so problem still needs a message here.
    if (problem.empty()) problem = "origin: wants an object";
    return false;
  }
  // Each origin.tile component must lie within -1000 to 1000.
  if (tile == origin.end() || !tile->is_array() || tile->size() != 2 ||
      !InRange((*tile)[0], -1000, 1000) || !InRange((*tile)[1], -1000, 1000)) {
    problem = "origin.tile: wants two whole numbers";
    return false;
  }
  read.originHex = {position % kHexes, position / kHexes};
  read.originTile = {(*tile)[0].get<int>(), (*tile)[1].get<int>()};
  if (root.contains("tiles") && !ReadTiles(root["tiles"], read.tiles, problem)) return false;
  if (!root.contains("map") || !root["map"].is_object()) {
    problem = "map: wants the text form of a map";
    return false;
  }
  if (!ReadObjects(root["map"], workspace, read, problem)) return false;
  group = std::move(read);
  return true;
}

GridPoint ShiftHex(GridPoint hex, GridPoint from, GridPoint to) {
  // On the plane, hex (x, y) lies at x * (-32, 0) + (y + x / 2) * (16, 12) (x / 2 rounded
  // down): a shift that is the same for every hex moves x and y + x / 2 by fixed amounts.
  const std::int32_t x = hex.x + to.x - from.x;
  // Example: hex (11, 4) shifted from (10, 4) to (11, 4) gives x 12 and row 4 + 5 + 9 - 9 = 9. y
  // is then 9 - 6 = 3, so the hex lands at (12, 3), not (12, 4).
  const std::int32_t row = hex.y + (hex.x >> 1) + (to.y + (to.x >> 1)) - (from.y + (from.x >> 1));
  return {x, row - (x >> 1)};
}

GridPoint TileOfHex(GridPoint hex) {
  // The tile is the one under the hex's point on the plane.
  const GridPoint world = CUtilites::HexToWorld(hex.x, hex.y);
  return CUtilites::ScreenToTile(world.x, world.y, 0, 0);
}

std::string PasteOutcome::Message() const {
  // A refusal reports only its problem. Otherwise the message lists what landed, what was left out
  // off the map, and how many objects lost their script.
  if (refused) return "Nothing pasted: " + problem;
  std::string text = "Pasted";
  if (objects > 0) text += " " + Counted(objects, "object", "objects");
  if (tiles > 0) text += std::string(objects > 0 ? " and " : " ") + Counted(tiles, "tile", "tiles");
  if (objects == 0 && tiles == 0) text += " nothing";
  if (skippedObjects + skippedTiles > 0) {
    text += "; left out, off the map: ";
    if (skippedObjects > 0) text += Counted(skippedObjects, "object", "objects");
    if (skippedTiles > 0) text += std::string(skippedObjects > 0 ? ", " : "") + Counted(skippedTiles, "tile", "tiles");
  }
  if (clearedScripts > 0) {
    text += "; script removed from " + Counted(clearedScripts, "object", "objects") +
            " (the copy holds no script entry for them)";
  }
  return text;
}

PasteOutcome PasteGroup(MapDocument& document, const CopiedGroup& group, int elevation,
                        GridPoint hex, GridPoint tile) {
  PasteOutcome outcome;
  const CMap& map = *document.header;
  // Paste goes only onto an existing elevation. The versions must match only when objects come
  // along, so tiles alone paste into a map of either version.
  if (!map.HasElevation(elevation)) {
    outcome.refused = true;
    outcome.problem = "the map has no elevation " + std::to_string(elevation);
    return outcome;
  }
  if (!group.objects.empty() && group.version != map.version) {
    outcome.refused = true;
    outcome.problem = "the objects were copied from a map of version " + std::to_string(group.version) +
                      "; this map has version " + std::to_string(map.version);
    return outcome;
  }
  CObjSet& objects = *document.objects;
  std::vector<CObjSet::ObjectTree> trees;
  for (const CObjSet::ObjectTree& copied : group.objects) {
    const GridPoint to = ShiftHex(HexOf(copied), group.originHex, hex);
    // A target off the 200 × 200 grid, or on hex (0, 0), drops the object and counts it as
    // skipped.
    if (to.x < 0 || to.x >= kHexes || to.y < 0 || to.y >= kHexes || (to.x == 0 && to.y == 0)) {
      ++outcome.skippedObjects;
      continue;
    }
    CObjSet::ObjectTree tree = copied;
    // Only the top record's position moves; every record gets the new elevation.
    WriteBE32(tree.bytes.data() + map_json::kPositionOffset, static_cast<std::uint32_t>(to.y * kHexes + to.x));
    SetWordOfEveryRecord(tree, kElevationOffset, static_cast<std::uint32_t>(elevation));
    trees.push_back(std::move(tree));
  }
  // Selections are cleared first, so what stays selected is what this paste selects. The script
  // buffer's state is saved before new entries go in and restored if InsertTrees refuses the
  // trees, so a refused paste leaves no new entries. Tiles are pasted only after the objects went
  // in.
  document.Change(StepName(group, static_cast<int>(trees.size())), [&] {
    objects.DeselectAll();
    document.tiles->ClearFloorSelection();
    document.tiles->ClearRoofSelection();
    CScriptBuf& scripts = objects.Scripts();
    const std::string scriptsBefore = scripts.State();
    for (CObjSet::ObjectTree& tree : trees) outcome.clearedScripts += GiveOwnScripts(tree, group, scripts);
    if (!trees.empty() && !objects.InsertTrees(elevation, trees)) {
      scripts.SetState(scriptsBefore);
      outcome.refused = true;
      outcome.problem = objects.WalkProblem();
      return;
    }
    outcome.objects = static_cast<int>(trees.size());
    if (group.tiles.layer != CTileSet::Selection::kNone) {
      PasteTiles(*document.tiles, group, elevation, tile, outcome);
    }
  });
  // None of the trees went in, so none of their cleared scripts are reported.
  if (outcome.refused) outcome.clearedScripts = 0;
  return outcome;
}

}  // namespace hexlor
