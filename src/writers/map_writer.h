#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/map/header_fields.h"

namespace hexlor {

// One object record of a map: the 22 common fields, then the kind's own 32-bit fields
// (none, one, two, four or ten words: the record is 88 + 4 * extra.size() bytes), then its
// inventory when it is a critter or a container.
struct MapObject {
  std::int32_t position = -1;  // y * 200 + x on the 200 x 200 hex grid; -1 in an inventory
  std::int32_t offsetX = 0;
  std::int32_t offsetY = 0;
  std::int32_t frameNumber = 0;
  std::int32_t direction = 0;
  std::uint32_t fid = 0;
  std::uint32_t flags = 0;
  std::int32_t elevation = 0;
  std::uint32_t pid = 0;
  std::int32_t scriptId = -1;
  std::int32_t scriptNumber = -1;
  std::uint32_t field0x30 = 0xFFFFFFFF;
  std::uint32_t lightRadius = 0;     // 0x34: hexes, 0..8
  std::uint32_t lightIntensity = 0;  // 0x38: 65 536 is full light
  std::uint32_t field0x4C = 0;
  // The words the editor does not name (0x00 is the object's own number in real maps, the
  // owner word of its script entry).
  std::uint32_t field0x00 = 0;
  std::uint32_t field0x10 = 0;
  std::uint32_t field0x14 = 0;
  std::uint32_t field0x3C = 0;
  std::uint32_t field0x50 = 0;
  std::uint32_t field0x54 = 0;
  std::vector<std::uint32_t> extra;  // the kind's fields from offset 0x58
  struct Entry;
  std::vector<Entry> inventory;      // written after the record; its count goes to 0x48
};

struct MapObject::Entry {
  std::int32_t quantity = 1;
  MapObject object;
};

// One script entry: 16, 18 or 17 words for types 0 and 3 to 4, 1, and 2. Word 0 is the
// script id (type in the top byte); core/map/script_entry.h tells where each type keeps the
// entry number in the scripts list (-1: none) and its other named words.
struct MapScript {
  std::vector<std::uint32_t> words;
};

// A whole map file.
struct MapFile {
  std::int32_t version = 20;  // 19 for the older game
  std::string name;           // at most 15 characters are kept
  std::uint32_t flags = 0;    // bits 0x02, 0x04, 0x08: elevation 0, 1, 2 absent
  std::int32_t mapScript = -1;  // the scripts list entry of the map's script; -1 for none
  std::int32_t mapNumber = 0;   // the number exit grids of other maps name it by
  std::uint32_t darkness = 0;
  std::uint32_t timeTicks = 0;
  // The header's words from 0x3C to its end, which the editor does not name; all 0 when empty.
  std::vector<std::uint32_t> headerRest;
  PlayerStart start;
  std::vector<std::uint32_t> globalVars;
  std::vector<std::uint32_t> localVars;
  // Per cell, present elevation by present elevation, row by row: roof field << 16 | floor.
  std::vector<std::uint32_t> cells;
  std::array<std::vector<MapScript>, 5> scripts;
  std::array<std::vector<MapObject>, 3> objects;  // top-level objects of each elevation
};

// The number of words in MapFile::headerRest.
inline constexpr std::size_t kHeaderRestWords = (header::kSize - header::kRestStart) / 4;

// Gives every record word the editor does not name (0x00, 0x10, 0x14, 0x30, 0x3C, 0x4C, 0x50,
// 0x54) a distinct non-zero value made from seed, as real records hold, and so do the objects
// of its inventory. The light words keep their meaning and stay as they are.
void FillUnnamedWords(MapObject& object, std::uint32_t seed);
// The same for the header's unnamed words and darkness and time ticks.
void FillUnnamedWords(MapFile& map, std::uint32_t seed);

// How many elevations the flags leave present: 0 to 3.
int MapElevations(std::uint32_t flags);

// A script entry of a type with its id and script number; every other word a distinct
// non-zero value (the owner word of a 64-byte entry included), as the entries of real maps hold.
MapScript MakeMapScript(int type, std::uint32_t numberWithinType, std::int32_t scriptNumber);
// A script entry as the editor makes a new one: its id and script number, every other word 0.
MapScript MakeNewMapScript(int type, std::uint32_t numberWithinType, std::int32_t scriptNumber);
// A spatial entry (type 1): a trigger of a radius in hexes around a hex of an elevation.
MapScript MakeSpatialScript(std::uint32_t numberWithinType, std::int32_t hex, int elevation,
                            std::int32_t radius, std::int32_t scriptNumber);
// A timer entry (type 2) with its time word.
MapScript MakeTimerScript(std::uint32_t numberWithinType, std::uint32_t time, std::int32_t scriptNumber);

// The file's bytes. Script entries are written in blocks of 16 with 0xCC filler slots, as the
// editor writes them, so a map written here saves back byte for byte.
std::string WriteMap(const MapFile& map);

}  // namespace hexlor
