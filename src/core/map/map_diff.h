#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/map/map_parts.h"

namespace hexlor {

// A value that changed: a word (written as the JSON text writes it, ids and bit sets in hex),
// a text, or nothing (not there: added, removed, absent).
struct DiffValue {
  enum class Type { kNone, kWord, kText };
  Type type = Type::kNone;
  std::uint32_t word = 0;
  bool hex = false;
  std::string text;

  static DiffValue Word(std::uint32_t word, bool hex = false) { return {Type::kWord, word, hex, {}}; }
  static DiffValue Text(std::string text) { return {Type::kText, 0, false, std::move(text)}; }
  bool operator==(const DiffValue&) const = default;
  // "-1", "0x0000002a", the text, or "none".
  std::string ToText() const;
};

// One named part of something that changed: a header word ("darkness", "name", "0x40"), a
// record word ("flags", "hitPoints", "0x30"), an entry's "quantity", a script entry's "script".
struct FieldChange {
  std::string name;
  DiffValue before;
  DiffValue after;
};

enum class ChangeKind { kAdded, kRemoved, kChanged };

struct VariableChange {
  bool global = true;
  int index = 0;
  DiffValue before;  // none when added
  DiffValue after;   // none when removed
};

struct ElevationChange {
  int elevation = 0;
  bool added = false;  // or removed
};

// A rectangle of floor or roof cells (x1..x2, y1..y2 within the elevation) that all changed
// from one tile field to one other.
struct TileChange {
  int elevation = 0;
  bool roof = false;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::uint16_t before = 0;
  std::uint16_t after = 0;
};

struct ScriptChange {
  ChangeKind change = ChangeKind::kChanged;
  int type = 0;
  std::uint32_t id = 0;
  std::uint32_t script = 0;        // the entry's script number (the new one when changed)
  std::vector<FieldChange> fields;  // changed: each word that differs
};

// Bytes the editor does not interpret: the stated object total, what script blocks hold
// besides their entries. where: "objectTotal", "scripts[3].count", "scripts[3].slots[0][5]",
// "scripts[3].trailers[0]".
struct RawChange {
  std::string where;
  DiffValue before;
  DiffValue after;
};

// An inventory entry, by its place among its owner's entries in file order (entries of an
// inventory in the inventory come after the entry that holds them, one deeper).
struct EntryChange {
  ChangeKind change = ChangeKind::kChanged;
  int oldIndex = -1;
  int newIndex = -1;
  int depth = 1;
  ObjectKind kind = ObjectKind::kNone;  // as it was (as it is, when added)
  std::uint32_t pid = 0;
  std::uint32_t quantity = 0;
  std::vector<FieldChange> fields;  // changed: "quantity" and each record word that differs
};

// An object of an elevation, by its place among the elevation's objects in file order and
// its hex. A changed object whose hex changed has moved.
struct ObjectChange {
  ChangeKind change = ChangeKind::kChanged;
  int elevation = 0;
  int oldIndex = -1;
  int newIndex = -1;
  std::int32_t oldHex = -1;
  std::int32_t newHex = -1;
  ObjectKind kind = ObjectKind::kNone;  // as it was (as it is, when added)
  std::uint32_t pid = 0;
  std::vector<FieldChange> fields;       // changed: each record word that differs ("hex" first)
  std::vector<EntryChange> inventory;
  bool Moved() const { return change == ChangeKind::kChanged && oldHex != newHex; }
  // Changed in more than its hex.
  bool Edited() const { return change == ChangeKind::kChanged && (fields.size() > (Moved() ? 1u : 0u) || !inventory.empty()); }
};

// What differs between two versions of a map, by meaning: header words and variables by name,
// elevations, tile cells as rectangles, script entries by id, objects matched between the
// versions (object_matching.h) with their fields by the names of the JSON text, inventory
// entries under their owner, and the bytes the editor does not interpret as raw differences.
// Two maps that open differ in their bytes exactly when something is listed.
struct MapDiff {
  std::vector<FieldChange> header;
  std::vector<VariableChange> variables;
  std::vector<ElevationChange> elevations;
  std::vector<TileChange> tiles;
  std::vector<ScriptChange> scripts;
  std::vector<RawChange> raw;
  std::vector<ObjectChange> objects;

  bool Empty() const {
    return header.empty() && variables.empty() && elevations.empty() && tiles.empty() &&
           scripts.empty() && raw.empty() && objects.empty();
  }
};

MapDiff DiffMaps(const MapParts& old, const MapParts& now);

// ---- pieces the diff and the merge share ----

// The name of a record word of a kind as the JSON text names it ("hex", "flags",
// "hitPoints"), else its offset ("0x30"); and whether the text writes it in hex.
std::string RecordWordName(ObjectKind kind, std::size_t offset, bool& hex);
// The name of a header word: its key ("darkness"), else its offset ("0x40").
std::string HeaderWordName(std::size_t offset, bool& hex);
// The header words a diff and a merge compare one by one: every word but the name's and the
// variable counts', which follow the variables.
std::vector<std::size_t> ComparedHeaderWords();
// The words of two versions of a script entry (entries of one type, file byte order) that
// differ, by the names of the JSON text: "script", "radius", the spatial place as "hex",
// "elevation" and "placeBits", unnamed words by their offset ("0x10").
std::vector<FieldChange> ScriptEntryChanges(int type, const std::string& old, const std::string& now);
// "critter 0x01000001 at 20100 (100, 100)"; "ammunition 0x00000005" for an entry (hex < 1).
std::string DescribeObject(ObjectKind kind, std::uint32_t pid, std::int32_t hex);

// Rectangles of cells on a 100 x 100 grid in which value (x, y) is one and the same: value
// answers the cell's value, or nullopt where nothing changed. Each rectangle is as wide as a
// row lets it grow, then as tall.
template <typename Value>
struct CellArea {
  int x1, y1, x2, y2;
  Value value;
};
template <typename Value, typename At>
std::vector<CellArea<Value>> CellAreas(At at) {
  constexpr int kSize = 100;
  std::vector<char> taken(kSize * kSize, 0);
  std::vector<CellArea<Value>> areas;
  auto open = [&](int x, int y, const Value& value) {
    if (taken[y * kSize + x] != 0) return false;
    const std::optional<Value> here = at(x, y);
    return here && *here == value;
  };
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      if (taken[y * kSize + x] != 0) continue;
      const std::optional<Value> value = at(x, y);
      if (!value) continue;
      int x2 = x;
      while (x2 + 1 < kSize && open(x2 + 1, y, *value)) ++x2;
      int y2 = y;
      auto rowOpen = [&](int row) {
        for (int i = x; i <= x2; ++i) {
          if (!open(i, row, *value)) return false;
        }
        return true;
      };
      while (y2 + 1 < kSize && rowOpen(y2 + 1)) ++y2;
      for (int j = y; j <= y2; ++j) {
        for (int i = x; i <= x2; ++i) taken[j * kSize + i] = 1;
      }
      areas.push_back({x, y, x2, y2, *value});
    }
  }
  return areas;
}

}  // namespace hexlor
