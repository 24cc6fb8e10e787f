/*
 * Describes and edits the fixed 236-byte map header: a table of its named words in file order,
 * lookup by offset, reading and writing the player start, building a fresh header and checking map
 * names. Every number goes through the big-endian byte order helpers. The player start hex is one
 * word, y * 200 + x, and is split back by quotient and remainder.
 */
#include "core/map/header_fields.h"

#include <algorithm>
#include <cstring>

#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

// HeaderWords hands out this array as it stands, so its entries must keep ascending offset order.
// HeaderWordAt searches it linearly, and at most one entry should hold each offset.
constexpr HeaderWordInfo kWords[] = {
    {header::kVersion, "Version", "version", HeaderWordUse::kFixed},
    {header::kPlayerStartHex, "Player start hex", "playerStartHex", HeaderWordUse::kOwnEdit},
    {header::kPlayerStartElevation, "Player start elevation", "playerStartElevation",
     HeaderWordUse::kOwnEdit},
    {header::kPlayerStartDirection, "Player start direction", "playerStartDirection",
     HeaderWordUse::kOwnEdit},
    {header::kLocalVarCount, "Local variables", "localVariables", HeaderWordUse::kCounted},
    {header::kMapScriptId, "Map script", "mapScript", HeaderWordUse::kOwnEdit},
    {header::kFlags, "Flags", "flags", HeaderWordUse::kRaw},
    {header::kDarkness, "Darkness", "darkness", HeaderWordUse::kRaw},
    {header::kGlobalVarCount, "Global variables", "globalVariables", HeaderWordUse::kCounted},
    {header::kMapNumber, "Map number", "mapNumber", HeaderWordUse::kRaw},
    {header::kTimeTicks, "Time ticks", "timeTicks", HeaderWordUse::kRaw},
};

// Plain ASCII whatever the locale: the game compares names byte by byte.
bool NameCharacter(char c) {
  // strchr would also find the string's terminating zero, so the zero byte has to be rejected
  // before the call.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         (c != '\0' && std::strchr("_-!#$%&'()@^{}~", c) != nullptr);
}

}  // namespace

std::span<const HeaderWordInfo> HeaderWords() { return kWords; }

const HeaderWordInfo* HeaderWordAt(std::size_t offset) {
  const auto* found = std::find_if(std::begin(kWords), std::end(kWords),
                                   [&](const HeaderWordInfo& word) { return word.offset == offset; });
  return found == std::end(kWords) ? nullptr : found;
}

PlayerStart ReadPlayerStart(const void* headerBytes) {
  const auto* bytes = static_cast<const std::uint8_t*>(headerBytes);
  const auto hex = static_cast<std::int32_t>(ReadBE32(bytes + header::kPlayerStartHex));
  // Example: word 20105 gives x 105 and y 100. The elevation and direction are passed through
  // without a range check.
  return {hex % header::kHexGrid, hex / header::kHexGrid,
          static_cast<std::int32_t>(ReadBE32(bytes + header::kPlayerStartElevation)),
          static_cast<std::int32_t>(ReadBE32(bytes + header::kPlayerStartDirection))};
}

void WritePlayerStart(void* headerBytes, const PlayerStart& start) {
  auto* bytes = static_cast<std::uint8_t*>(headerBytes);
  WriteBE32(bytes + header::kPlayerStartHex,
            static_cast<std::uint32_t>(start.y * header::kHexGrid + start.x));
  WriteBE32(bytes + header::kPlayerStartElevation, static_cast<std::uint32_t>(start.elevation));
  WriteBE32(bytes + header::kPlayerStartDirection, static_cast<std::uint32_t>(start.direction));
}

std::string MakeMapHeader(std::int32_t version, const std::string& name, std::uint32_t flags,
                          std::uint32_t globalCount, std::uint32_t localCount) {
  std::string bytes(header::kSize, '\0');
  WriteBE32(bytes.data() + header::kVersion, static_cast<std::uint32_t>(version));
  // At most 15 characters are kept, so the zero fill of the 16-byte field always leaves a
  // terminating NUL.
  const std::size_t length = std::min(name.size(), header::kNameSize - 1);
  bytes.replace(header::kName, length, name.substr(0, length));
  WriteBE32(bytes.data() + header::kLocalVarCount, localCount);
  WriteBE32(bytes.data() + header::kFlags, flags);
  WriteBE32(bytes.data() + header::kGlobalVarCount, globalCount);
  return bytes;
}

bool NormalizeMapName(const std::string& text, std::string& name, std::string& error) {
  // Only the first dot splits the name. A second dot lands in the extension and fails
  // NameCharacter, because '.' is not in its set.
  const std::size_t dot = text.find('.');
  const std::string base = text.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : text.substr(dot + 1);
  const bool charactersOk = std::all_of(base.begin(), base.end(), NameCharacter) &&
                            std::all_of(extension.begin(), extension.end(), NameCharacter);
  if (base.empty() || base.size() > 8 || extension.size() > 3 || !charactersOk ||
      (dot != std::string::npos && extension.empty())) {
    error = "\"" + text +
            "\" is not a map name: one to eight letters, digits or _-!#$%&'()@^{}~, optionally "
            "a dot and one to three more (such as TOWN.MAP)";
    return false;
  }
  name = text;
  // Only ASCII a..z is raised; the other allowed characters have no case.
  for (char& c : name) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return true;
}

}  // namespace hexlor
