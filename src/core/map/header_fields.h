#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace hexlor {

// The layout of the 236-byte map header: where its named words stand. Every number is
// big-endian and 32 bits wide; the name is text. Bytes not named here are kept as read.
namespace header {
inline constexpr std::size_t kSize = 236;
inline constexpr std::size_t kVersion = 0x00;
inline constexpr std::size_t kName = 0x04;
inline constexpr std::size_t kNameSize = 16;  // the longest name is 15 characters and its NUL
inline constexpr std::size_t kPlayerStartHex = 0x14;  // y * 200 + x
inline constexpr std::size_t kPlayerStartElevation = 0x18;
inline constexpr std::size_t kPlayerStartDirection = 0x1C;  // 0..5
inline constexpr std::size_t kLocalVarCount = 0x20;
inline constexpr std::size_t kMapScriptId = 0x24;  // scripts list entry number, -1 for none
inline constexpr std::size_t kFlags = 0x28;  // 0x01 saved game's map, 0x0E absent elevations
inline constexpr std::size_t kDarkness = 0x2C;
inline constexpr std::size_t kGlobalVarCount = 0x30;
inline constexpr std::size_t kMapNumber = 0x34;
inline constexpr std::size_t kTimeTicks = 0x38;
inline constexpr std::size_t kRestStart = 0x3C;  // no word from here to the end has a name
inline constexpr std::int32_t kDirections = 6;
inline constexpr int kHexGrid = 200;
}  // namespace header

// Where the player enters the map: a hex of the 200 x 200 grid, an elevation and a
// direction 0..5.
struct PlayerStart {
  int x = 0;
  int y = 0;
  std::int32_t elevation = 0;
  std::int32_t direction = 0;
  bool operator==(const PlayerStart&) const = default;
};

// The player start words of a header (236 bytes), read or written.
PlayerStart ReadPlayerStart(const void* headerBytes);
void WritePlayerStart(void* headerBytes, const PlayerStart& start);

// How the editor changes a named header word.
enum class HeaderWordUse {
  kFixed,    // never changed (the version)
  kCounted,  // follows the variables (their counts)
  kOwnEdit,  // has an edit of its own (player start, map script)
  kRaw,      // typed in as a number (darkness, map number, time ticks; the flags, whose
             // elevation bits follow the elevations present)
};

struct HeaderWordInfo {
  std::size_t offset;
  const char* name;  // "Darkness", as the window shows it
  const char* key;   // "darkness", as the command line prints it
  HeaderWordUse use;
};

// The named words in file order.
std::span<const HeaderWordInfo> HeaderWords();
// The named word at an offset, or null.
const HeaderWordInfo* HeaderWordAt(std::size_t offset);

// A header with the version, the name (at most 15 characters are kept), the flags and the
// variable counts; every other byte 0.
std::string MakeMapHeader(std::int32_t version, const std::string& name, std::uint32_t flags,
                          std::uint32_t globalCount, std::uint32_t localCount);

// A map name as the header stores it: a DOS file name of one to eight characters, an
// optional dot and one to three more (letters, digits and _ - ! # $ % & ' ( ) @ ^ { } ~),
// in upper case. False with the reason when text is no such name.
bool NormalizeMapName(const std::string& text, std::string& name, std::string& error);

}  // namespace hexlor
