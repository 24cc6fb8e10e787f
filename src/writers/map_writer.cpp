/*
 * Turns a map into bytes, all big-endian. Named fields are patched into a fresh header, followed
 * by the variables, tile cells, five script types, and each elevation's objects with their nested
 * inventories. It also fills words with no named meaning using repeatable mixed values from a
 * seed, and builds script entries whose size and field offsets come from script_entry.
 */
#include "writers/map_writer.h"

#include "core/map/elevation_set.h"
#include "core/map/header_fields.h"
#include "core/map/script_buf.h"
#include "core/map/script_entry.h"
#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

void AppendScripts(std::string& out, const std::array<std::vector<MapScript>, 5>& scripts) {
  // Each script type gets its own block sequence, and each entry is its words in big-endian.
  for (const std::vector<MapScript>& type : scripts) {
    std::vector<std::string> entries;
    for (const MapScript& script : type) {
      std::string entry;
      for (std::uint32_t word : script.words) AppendBE32(entry, word);
      entries.push_back(std::move(entry));
    }
    AppendScriptBlocks(out, entries);
  }
}

void AppendObject(std::string& out, const MapObject& object) {
  // Every object starts with 22 fixed words (88 bytes). The inventory count is taken from the
  // vector, so it always matches the entries written after it.
  const std::uint32_t words[22] = {
      object.field0x00,
      static_cast<std::uint32_t>(object.position),
      static_cast<std::uint32_t>(object.offsetX),
      static_cast<std::uint32_t>(object.offsetY),
      object.field0x10,
      object.field0x14,
      static_cast<std::uint32_t>(object.frameNumber),
      static_cast<std::uint32_t>(object.direction),
      object.fid,
      object.flags,
      static_cast<std::uint32_t>(object.elevation),
      object.pid,
      object.field0x30,
      object.lightRadius,
      object.lightIntensity,
      object.field0x3C,
      static_cast<std::uint32_t>(object.scriptId),
      static_cast<std::uint32_t>(object.scriptNumber),
      static_cast<std::uint32_t>(object.inventory.size()),
      object.field0x4C,
      object.field0x50,
      object.field0x54,
  };
  for (std::uint32_t word : words) AppendBE32(out, word);
  // Extra words follow the fixed ones. Then each inventory entry is written as its quantity and a
  // full nested object, recursing to any depth.
  for (std::uint32_t word : object.extra) AppendBE32(out, word);
  for (const MapObject::Entry& entry : object.inventory) {
    AppendBE32(out, static_cast<std::uint32_t>(entry.quantity));
    AppendObject(out, entry.object);
  }
}

// A well-mixed non-zero word for the n-th unnamed word of a seed.
std::uint32_t FillWord(std::uint32_t seed, std::uint32_t n) {
  // The same seed and n always give the same word, so refilling is repeatable.
  std::uint32_t x = seed * 0x9E3779B9u + n * 0x85EBCA6Bu + 0x27D4EB2Fu;
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  // A result of zero or kNoScript is replaced by n + 1.
  return x == 0 || x == script_entry::kNoScript ? n + 1 : x;
}

}  // namespace

void FillUnnamedWords(MapObject& object, std::uint32_t seed) {
  std::uint32_t* const words[] = {&object.field0x00, &object.field0x10, &object.field0x14,
                                  &object.field0x30, &object.field0x3C, &object.field0x4C,
                                  &object.field0x50, &object.field0x54};
  std::uint32_t n = 0;
  // The eight fields take words 0 to 7 of the seed. Each inventory object gets a seed of its own,
  // the first being FillWord(seed, 8), and is filled recursively.
  for (std::uint32_t* word : words) *word = FillWord(seed, n++);
  for (MapObject::Entry& entry : object.inventory) FillUnnamedWords(entry.object, FillWord(seed, n++));
}

void FillUnnamedWords(MapFile& map, std::uint32_t seed) {
  map.darkness = FillWord(seed, 0);
  map.timeTicks = FillWord(seed, 1);
  // headerRest is resized to exactly kHeaderRestWords and filled from word 2 onward, after
  // darkness (0) and time (1).
  map.headerRest.resize(kHeaderRestWords);
  for (std::size_t i = 0; i < kHeaderRestWords; ++i) {
    map.headerRest[i] = FillWord(seed, static_cast<std::uint32_t>(i + 2));
  }
}

int MapElevations(std::uint32_t flags) { return ElevationSet::FromFlags(flags).Count(); }

MapScript MakeMapScript(int type, std::uint32_t numberWithinType, std::int32_t scriptNumber) {
  MapScript script;
  script.words.resize(script_entry::Size(type) / 4);
  const std::uint32_t seed = script_entry::MakeId(type, numberWithinType);
  // The fill is seeded with the script's own id and skips word 0. The id and script number are
  // written afterwards, overwriting their filled words.
  for (std::size_t i = 1; i < script.words.size(); ++i) {
    script.words[i] = FillWord(seed, static_cast<std::uint32_t>(i));
  }
  script.words[0] = script_entry::MakeId(type, numberWithinType);
  script.words[script_entry::ScriptNumberOffset(type) / 4] = static_cast<std::uint32_t>(scriptNumber);
  return script;
}

MapScript MakeNewMapScript(int type, std::uint32_t numberWithinType, std::int32_t scriptNumber) {
  MapScript script;
  // Unlike MakeMapScript, this leaves the unnamed words at zero.
  script.words.assign(script_entry::Size(type) / 4, 0);
  script.words[0] = script_entry::MakeId(type, numberWithinType);
  script.words[script_entry::ScriptNumberOffset(type) / 4] = static_cast<std::uint32_t>(scriptNumber);
  return script;
}

MapScript MakeSpatialScript(std::uint32_t numberWithinType, std::int32_t hex, int elevation,
                            std::int32_t radius, std::int32_t scriptNumber) {
  MapScript script = MakeMapScript(script_entry::kSpatial, numberWithinType, scriptNumber);
  // The place and radius overwrite the words that MakeMapScript filled.
  script.words[script_entry::kPlaceOffset / 4] =
      script_entry::MakePlace(static_cast<std::uint32_t>(hex), static_cast<std::uint32_t>(elevation));
  script.words[script_entry::kRadiusOffset / 4] = static_cast<std::uint32_t>(radius);
  return script;
}

MapScript MakeTimerScript(std::uint32_t numberWithinType, std::uint32_t time, std::int32_t scriptNumber) {
  MapScript script = MakeMapScript(script_entry::kTimer, numberWithinType, scriptNumber);
  script.words[script_entry::kTimeOffset / 4] = time;
  return script;
}

std::string WriteMap(const MapFile& map) {
  std::string out = MakeMapHeader(map.version, map.name, map.flags,
                                  static_cast<std::uint32_t>(map.globalVars.size()),
                                  static_cast<std::uint32_t>(map.localVars.size()));
  // The header comes back complete, and its named fields are overwritten at their offsets.
  WriteBE32(out.data() + header::kMapScriptId, static_cast<std::uint32_t>(map.mapScript));
  WriteBE32(out.data() + header::kMapNumber, static_cast<std::uint32_t>(map.mapNumber));
  WriteBE32(out.data() + header::kDarkness, map.darkness);
  WriteBE32(out.data() + header::kTimeTicks, map.timeTicks);
  // A shorter headerRest leaves the remaining words as MakeMapHeader wrote them; extra entries are
  // ignored.
  for (std::size_t i = 0; i < map.headerRest.size() && i < kHeaderRestWords; ++i) {
    WriteBE32(out.data() + header::kRestStart + 4 * i, map.headerRest[i]);
  }
  WritePlayerStart(out.data(), map.start);
  // The variables follow in the counts already given to the header, so header and body agree.
  for (std::uint32_t value : map.globalVars) AppendBE32(out, value);
  for (std::uint32_t value : map.localVars) AppendBE32(out, value);
  for (std::uint32_t cell : map.cells) AppendBE32(out, cell);
  AppendScripts(out, map.scripts);
  // The total object count over all elevations comes before each elevation's own count.
  std::uint32_t total = 0;
  for (const auto& elevation : map.objects) total += static_cast<std::uint32_t>(elevation.size());
  AppendBE32(out, total);
  for (const auto& elevation : map.objects) {
    AppendBE32(out, static_cast<std::uint32_t>(elevation.size()));
    for (const MapObject& object : elevation) AppendObject(out, object);
  }
  return out;
}

}  // namespace hexlor
