/*
 * Tables of the record and script-entry words that the map's text form writes under names, and
 * lookups over them. Every object record shares the common table. Weapons, ammunition, critters
 * and exit grids add their own table of words from 0x58 on. Script entries get named words by type
 * only from format version 2 on; otherwise only the script word at 0x0C is named. IsNamed checks
 * the common and kind tables together, so the writer can put each word either under its name or
 * among the raw words.
 */
#include "core/map/map_json.h"

#include <algorithm>

#include "core/map/script_entry.h"

namespace hexlor::map_json {
namespace {

constexpr NamedWord kCommon[] = {
    {0x04, "hex", false},         {0x08, "offsetX", false},       {0x0C, "offsetY", false},
    {0x18, "frame", false},       {0x1C, "direction", false},     {0x20, "fid", true},
    {0x24, "flags", true},        {0x28, "elevation", false},     {0x2C, "pid", true},
    {0x40, "scriptId", true},     {0x44, "scriptNumber", false},  {0x48, "inventoryCount", false},
};
constexpr NamedWord kWeapon[] = {{0x58, "ammoCount", false}, {0x5C, "ammoPid", true}};
constexpr NamedWord kAmmunition[] = {{0x58, "ammoAmount", false}};
constexpr NamedWord kCritter[] = {
    {0x68, "aiPacket", false}, {0x6C, "groupId", false}, {0x74, "hitPoints", false}};
constexpr NamedWord kExitGrid[] = {{0x58, "mapId", false},
                                   {0x5C, "playerPosition", false},
                                   {0x60, "mapElevation", false},
                                   {0x64, "playerDirection", false}};

constexpr ScriptWord kScriptOnly[] = {{0x0C, "script"}};
constexpr ScriptWord kSpatialWords[] = {{script_entry::ScriptNumberOffset(script_entry::kSpatial), "script"},
                                        {script_entry::kPlaceOffset, nullptr},
                                        {script_entry::kRadiusOffset, "radius"}};
constexpr ScriptWord kTimerWords[] = {{script_entry::ScriptNumberOffset(script_entry::kTimer), "script"},
                                      {script_entry::kTimeOffset, "time"}};

}  // namespace

// Before version 2, every type falls through to the single script word, so a version 1 text keeps
// the other words of spatial and timer entries in its unnamed list.
std::span<const ScriptWord> ScriptWords(int type, int formatVersion) {
  if (formatVersion >= 2 && type == script_entry::kSpatial) return kSpatialWords;
  if (formatVersion >= 2 && type == script_entry::kTimer) return kTimerWords;
  return kScriptOnly;
}

std::span<const NamedWord> CommonWords() { return kCommon; }

std::span<const NamedWord> KindWords(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::kWeapon: return kWeapon;
    case ObjectKind::kAmmunition: return kAmmunition;
    case ObjectKind::kCritter: return kCritter;
    case ObjectKind::kExitGrid: return kExitGrid;
    default: return {};
  }
}

// A kind outside the four is matched against the common words only. For example, offset 0x58 is
// named for a weapon ("ammoCount") but not for a critter, whose own words start at 0x68.
bool IsNamed(ObjectKind kind, std::uint32_t offset) {
  auto at = [offset](const NamedWord& word) { return word.offset == offset; };
  const std::span<const NamedWord> common = CommonWords();
  const std::span<const NamedWord> own = KindWords(kind);
  return std::any_of(common.begin(), common.end(), at) || std::any_of(own.begin(), own.end(), at);
}

}  // namespace hexlor::map_json
