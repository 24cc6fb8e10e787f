/*
 * Renders a MapDiff as readable lines, each tied to a place in the map, as those lines joined into
 * text, or as a JSON document, and renders merge conflicts as text or JSON. DiffLines walks the
 * diff's lists in a fixed order: header, variables, elevations, tiles, scripts, raw bytes, then
 * objects, each followed by its inventory entries; DiffText only joins those lines. DiffJson
 * builds one array per list under the same section names, using ordered_json so keys stay in the
 * order they are inserted. Text output goes through DiffValue::ToText and JSON output through
 * ValueJson.
 */
#include "core/map/map_diff_text.h"

#include <nlohmann/json.hpp>

#include "core/map/tile_set.h"

namespace hexlor {
namespace {

using Json = nlohmann::ordered_json;

// kChanged, and any value outside the three enumerators, falls out of the switch and gets
// "changed".
const char* ChangeName(ChangeKind change) {
  switch (change) {
    case ChangeKind::kAdded: return "added";
    case ChangeKind::kRemoved: return "removed";
    case ChangeKind::kChanged: break;
  }
  return "changed";
}

// "flags 0x00000000 -> 0x00000008; hitPoints 10 -> 12"
std::string FieldsText(const std::vector<FieldChange>& fields, const char* separator) {
  // The separator goes only between fields, so one field has none and an empty list gives an empty
  // string.
  std::string text;
  for (const FieldChange& field : fields) {
    if (!text.empty()) text += separator;
    text += field.name + " " + field.before.ToText() + " -> " + field.after.ToText();
  }
  return text;
}

// Equal ends give one number ("7"); otherwise both ends are joined ("3..7").
std::string Range(int from, int to) {
  return from == to ? std::to_string(from) : std::to_string(from) + ".." + std::to_string(to);
}

// Splits a hex index into column (remainder) and row (quotient) by the grid width, column first.
std::string HexPlace(std::int32_t hex) {
  return std::to_string(hex) + " (" + std::to_string(hex % header::kHexGrid) + ", " +
         std::to_string(hex / header::kHexGrid) + ")";
}

// An added object has no old hex (-1), so it is described at its new hex; removed and changed
// objects are described where they were.
std::string ObjectText(const ObjectChange& change) {
  std::string text = "elevation " + std::to_string(change.elevation) + ": " +
                     DescribeObject(change.kind, change.pid,
                                    change.change == ChangeKind::kAdded ? change.newHex : change.oldHex) +
                     ": ";
  if (change.change != ChangeKind::kChanged) return text + ChangeName(change.change);
  // A copy, so the "hex" field can be dropped without touching the change.
  std::vector<FieldChange> rest = change.fields;
  if (change.Moved()) {
    text += "moved to " + HexPlace(change.newHex);
    // Drops the first field because a moved object lists "hex" first and "moved to" has already
    // said it.
    rest.erase(rest.begin());
    if (!rest.empty()) text += "; ";
  }
  text += FieldsText(rest, "; ");
  // Changed, not moved, with no field differences: only its inventory differs, and those entries
  // follow as lines of their own.
  if (rest.empty() && !change.Moved()) text += "inventory";
  return text;
}

std::string EntryText(const EntryChange& entry) {
  // An added entry has oldIndex -1, so its new index is shown; other entries show their old one.
  const int index = entry.change == ChangeKind::kAdded ? entry.newIndex : entry.oldIndex;
  std::string text = "  inventory[" + std::to_string(index) + "] " +
                     DescribeObject(entry.kind, entry.pid, -1) + ": ";
  if (entry.change != ChangeKind::kChanged) {
    return text + ChangeName(entry.change) + ", quantity " + std::to_string(entry.quantity);
  }
  // A changed entry with no differing field is reported by its new depth alone.
  if (entry.fields.empty()) return text + "now " + std::to_string(entry.depth) + " deep";
  return text + FieldsText(entry.fields, "; ");
}

// Absent values become JSON null; words the text writes in hex become strings such as
// "0x0000002a".
Json ValueJson(const DiffValue& value) {
  switch (value.type) {
    case DiffValue::Type::kNone: return nullptr;
    case DiffValue::Type::kText: return value.text;
    case DiffValue::Type::kWord: break;
  }
  if (value.hex) return value.ToText();
  // Other words are read as signed, so 0xFFFFFFFF is written as -1, as ToText writes it.
  return static_cast<std::int32_t>(value.word);
}

Json FieldsJson(const std::vector<FieldChange>& fields) {
  // Starts as an array so that no fields gives [] rather than null.
  Json list = Json::array();
  for (const FieldChange& field : fields) {
    list.push_back({{"field", field.name}, {"old", ValueJson(field.before)}, {"new", ValueJson(field.after)}});
  }
  return list;
}

Json PlaceJson(int index, std::int32_t hex) {
  // A negative index marks the side on which the object does not exist (old for added, new for
  // removed); that side is null.
  if (index < 0) return nullptr;
  return Json{{"index", index}, {"hex", hex}};
}

Json ObjectJson(const ObjectChange& change) {
  Json object = {{"elevation", change.elevation},
                 {"change", ChangeName(change.change)},
                 {"moved", change.Moved()},
                 {"kind", ObjectKindName(change.kind)},
                 {"pid", DiffValue::Word(change.pid, true).ToText()},
                 {"old", PlaceJson(change.oldIndex, change.oldHex)},
                 {"new", PlaceJson(change.newIndex, change.newHex)},
                 {"fields", FieldsJson(change.fields)}};
  Json inventory = Json::array();
  for (const EntryChange& entry : change.inventory) {
    // Negative entry indices become null, the same rule PlaceJson applies to objects.
    inventory.push_back({{"change", ChangeName(entry.change)},
                         {"oldIndex", entry.oldIndex < 0 ? Json(nullptr) : Json(entry.oldIndex)},
                         {"newIndex", entry.newIndex < 0 ? Json(nullptr) : Json(entry.newIndex)},
                         {"depth", entry.depth},
                         {"kind", ObjectKindName(entry.kind)},
                         {"pid", DiffValue::Word(entry.pid, true).ToText()},
                         {"quantity", entry.quantity},
                         {"fields", FieldsJson(entry.fields)}});
  }
  object["inventory"] = std::move(inventory);
  return object;
}

}  // namespace

// Lines come out section by section in the order of MapDiff's fields; within a section they keep
// the diff's order.
std::vector<DiffLine> DiffLines(const MapDiff& diff) {
  std::vector<DiffLine> lines;
  for (const FieldChange& field : diff.header) {
    // A one-field list, so FieldsText's separator is never used.
    lines.push_back({"header: " + FieldsText({field}, ""), {}});
  }
  for (const VariableChange& variable : diff.variables) {
    std::string text = std::string(variable.global ? "globals[" : "locals[") +
                       std::to_string(variable.index) + "]: ";
    // A missing before value means the variable was added and a missing after value means it was
    // removed; only with both present is an arrow shown.
    if (variable.before.type == DiffValue::Type::kNone) {
      text += "added " + variable.after.ToText();
    } else if (variable.after.type == DiffValue::Type::kNone) {
      text += "removed " + variable.before.ToText();
    } else {
      text += variable.before.ToText() + " -> " + variable.after.ToText();
    }
    lines.push_back({text, {}});
  }
  for (const ElevationChange& elevation : diff.elevations) {
    DiffPlace place;
    // Only an added elevation gets an elevation in its place; a removed one keeps the default
    // place.
    if (elevation.added) place.elevation = elevation.elevation;
    lines.push_back({"elevation " + std::to_string(elevation.elevation) + ": " +
                         (elevation.added ? "added" : "removed"),
                     place});
  }
  for (const TileChange& tiles : diff.tiles) {
    DiffPlace place;
    place.elevation = tiles.elevation;
    // Roof cells are subtracted by the roof shift to give the place, while the text keeps the cell
    // numbers as stored.
    const int shiftX = tiles.roof ? CTileSet::kRoofShiftX : 0;
    const int shiftY = tiles.roof ? CTileSet::kRoofShiftY : 0;
    place.x1 = tiles.x1 - shiftX;
    place.y1 = tiles.y1 - shiftY;
    place.x2 = tiles.x2 - shiftX;
    place.y2 = tiles.y2 - shiftY;
    lines.push_back({"elevation " + std::to_string(tiles.elevation) + (tiles.roof ? " roof" : " floor") +
                         " x " + Range(tiles.x1, tiles.x2) + ", y " + Range(tiles.y1, tiles.y2) + ": " +
                         std::to_string(tiles.before) + " -> " + std::to_string(tiles.after),
                     place});
  }
  for (const ScriptChange& script : diff.scripts) {
    std::string text = "scripts[" + std::to_string(script.type) + "] " +
                       DiffValue::Word(script.id, true).ToText() + ": ";
    // Changed entries list their differing words separated by commas; added and removed ones give
    // the script number in decimal.
    if (script.change == ChangeKind::kChanged) {
      text += FieldsText(script.fields, ", ");
    } else {
      text += std::string(ChangeName(script.change)) + " (script " +
              DiffValue::Word(script.script).ToText() + ")";
    }
    lines.push_back({text, {}});
  }
  for (const RawChange& raw : diff.raw) {
    lines.push_back({raw.where + ": " + raw.before.ToText() + " -> " + raw.after.ToText(), {}});
  }
  for (const ObjectChange& object : diff.objects) {
    DiffPlace place;
    place.elevation = object.elevation;
    // A removed object has newHex -1, so its old hex locates it; all others use the new hex.
    place.hex = object.change == ChangeKind::kRemoved ? object.oldHex : object.newHex;
    // Uses newIndex, which is -1 for a removed object.
    place.objectIndex = object.newIndex;
    lines.push_back({ObjectText(object), place});
    // Inventory lines reuse the owner's place, so they point at the same object.
    for (const EntryChange& entry : object.inventory) lines.push_back({EntryText(entry), place});
  }
  return lines;
}

std::string DiffText(const MapDiff& diff) {
  std::string text;
  // Each line ends in a newline, and an empty diff gives an empty string.
  for (const DiffLine& line : DiffLines(diff)) text += line.text + '\n';
  return text;
}

std::string DiffJson(const MapDiff& diff) {
  Json header = Json::array();
  // Reuses FieldsJson's per-field object by wrapping the field in a one-element list and taking
  // its only element.
  for (const FieldChange& field : diff.header) header.push_back(FieldsJson({field})[0]);
  Json variables = Json::array();
  for (const VariableChange& variable : diff.variables) {
    variables.push_back({{"scope", variable.global ? "globals" : "locals"},
                         {"index", variable.index},
                         {"old", ValueJson(variable.before)},
                         {"new", ValueJson(variable.after)}});
  }
  Json elevations = Json::array();
  for (const ElevationChange& elevation : diff.elevations) {
    elevations.push_back({{"elevation", elevation.elevation}, {"change", elevation.added ? "added" : "removed"}});
  }
  Json tiles = Json::array();
  for (const TileChange& change : diff.tiles) {
    tiles.push_back({{"elevation", change.elevation},
                     {"layer", change.roof ? "roof" : "floor"},
                     {"x", {change.x1, change.x2}},
                     {"y", {change.y1, change.y2}},
                     {"old", change.before},
                     {"new", change.after}});
  }
  Json scripts = Json::array();
  for (const ScriptChange& script : diff.scripts) {
    // The id is a hex string but the script number is a signed number.
    scripts.push_back({{"type", script.type},
                       {"id", DiffValue::Word(script.id, true).ToText()},
                       {"change", ChangeName(script.change)},
                       {"script", static_cast<std::int32_t>(script.script)},
                       {"fields", FieldsJson(script.fields)}});
  }
  Json raw = Json::array();
  for (const RawChange& change : diff.raw) {
    raw.push_back({{"where", change.where}, {"old", ValueJson(change.before)}, {"new", ValueJson(change.after)}});
  }
  Json objects = Json::array();
  for (const ObjectChange& object : diff.objects) objects.push_back(ObjectJson(object));
  // All seven sections are written even when empty, in this order.
  const Json document = {{"header", header},   {"variables", variables}, {"elevations", elevations},
                         {"tiles", tiles},     {"scripts", scripts},     {"raw", raw},
                         {"objects", objects}};
  // Indented by two spaces and ended with a newline.
  return document.dump(2) + '\n';
}

std::string ConflictText(const std::vector<MergeConflict>& conflicts) {
  std::string text;
  for (const MergeConflict& conflict : conflicts) {
    // One line per conflict giving the base, ours and theirs values as ToText writes them.
    text += conflict.where + ": base " + conflict.base.ToText() + ", ours " + conflict.ours.ToText() +
            ", theirs " + conflict.theirs.ToText() + '\n';
  }
  return text;
}

std::string ConflictJson(const std::vector<MergeConflict>& conflicts) {
  Json list = Json::array();
  for (const MergeConflict& conflict : conflicts) {
    list.push_back({{"where", conflict.where},
                    {"base", ValueJson(conflict.base)},
                    {"ours", ValueJson(conflict.ours)},
                    {"theirs", ValueJson(conflict.theirs)}});
  }
  // The list is wrapped in an object under "conflicts"; no conflicts give an empty array.
  return Json{{"conflicts", list}}.dump(2) + '\n';
}

}  // namespace hexlor
