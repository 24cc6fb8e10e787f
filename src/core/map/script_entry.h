#pragma once

#include <cstddef>
#include <cstdint>

#include "core/platform/byte_order.h"

namespace hexlor {

// The words of a script entry, by script type. Every entry begins with its script id: the type
// in bits 24 to 31, the number within the type in bits 0 to 15. Where the rest stands depends
// on the type:
//
//   type                     size   0x08                 0x0C         0x10    0x14
//   0, 3, 4 (map, item,      64                          script               owner
//            critter)
//   1 spatial                72     place                radius       flags   script
//   2 timer                  68     time                 flags        script
//
// "script" is the entry number of the script in the scripts list; -1 (all bits set) marks an
// entry without a script, which saving leaves out. A spatial entry's place holds the hex
// (y * 200 + x) in its low 16 bits and the elevation in bits 29 to 31; its other bits are kept
// as they are. The radius is in hexes. The owner of a 64-byte entry is the 0x00 word of the
// object whose script it is. Every word not named here is carried unchanged.
namespace script_entry {

inline constexpr int kTypes = 5;
inline constexpr int kSpatial = 1;
inline constexpr int kTimer = 2;
inline constexpr int kItem = 3;
inline constexpr int kCritter = 4;
inline constexpr std::uint32_t kNoScript = 0xFFFFFFFF;

inline constexpr std::size_t kIdOffset = 0x00;
inline constexpr std::size_t kPlaceOffset = 0x08;   // spatial
inline constexpr std::size_t kRadiusOffset = 0x0C;  // spatial
inline constexpr std::size_t kTimeOffset = 0x08;    // timer
inline constexpr std::size_t kOwnerOffset = 0x14;   // 64-byte entries

// The bits of a spatial entry's place word.
inline constexpr std::uint32_t kPlaceHexMask = 0x0000FFFF;
inline constexpr int kPlaceElevationShift = 29;
inline constexpr std::uint32_t kPlaceOtherBits = 0x1FFF0000;

// The entry's size in bytes; types outside 0..4 count as 64-byte entries.
constexpr std::size_t Size(int type) { return type == kSpatial ? 72 : type == kTimer ? 68 : 64; }
// Where the type keeps the script number.
constexpr std::size_t ScriptNumberOffset(int type) {
  return type == kSpatial ? 0x14 : type == kTimer ? 0x10 : 0x0C;
}
constexpr bool HasOwner(int type) { return Size(type) == 64; }
// The type of a script id.
constexpr int TypeOfId(std::uint32_t scriptId) { return static_cast<int>(scriptId >> 24); }
constexpr std::uint32_t MakeId(int type, std::uint32_t number) {
  return (static_cast<std::uint32_t>(type) << 24) | (number & 0xFFFF);
}
// A place word of a hex and an elevation, with other bits as given (kPlaceOtherBits only).
constexpr std::uint32_t MakePlace(std::uint32_t hex, std::uint32_t elevation, std::uint32_t other = 0) {
  return (hex & kPlaceHexMask) | (elevation << kPlaceElevationShift) | (other & kPlaceOtherBits);
}

}  // namespace script_entry

// One script entry of a type, read where it lies (in file byte order). The bytes must hold
// script_entry::Size(type) bytes and outlive the view.
class ScriptEntry {
 public:
  ScriptEntry(const std::uint8_t* bytes, int type) : bytes_(bytes), type_(type) {}

  int Type() const { return type_; }
  const std::uint8_t* Bytes() const { return bytes_; }
  std::size_t Size() const { return script_entry::Size(type_); }
  std::uint32_t Word(std::size_t offset) const { return ReadBE32(bytes_ + offset); }

  std::uint32_t Id() const { return Word(script_entry::kIdOffset); }
  // The scripts list entry it runs, kNoScript for none.
  std::uint32_t ScriptNumber() const { return Word(script_entry::ScriptNumberOffset(type_)); }
  bool HasScript() const { return ScriptNumber() != script_entry::kNoScript; }

  // Spatial entries: where the trigger stands and how far it reaches.
  std::uint32_t Place() const { return Word(script_entry::kPlaceOffset); }
  std::int32_t Hex() const { return static_cast<std::int32_t>(Place() & script_entry::kPlaceHexMask); }
  int Elevation() const { return static_cast<int>(Place() >> script_entry::kPlaceElevationShift); }
  std::int32_t Radius() const { return static_cast<std::int32_t>(Word(script_entry::kRadiusOffset)); }
  // Timer entries: the time word.
  std::uint32_t Time() const { return Word(script_entry::kTimeOffset); }

 private:
  const std::uint8_t* bytes_;
  int type_;
};

// Writes the script number where the entry's type keeps it.
inline void WriteScriptNumber(std::uint8_t* entry, int type, std::uint32_t number) {
  WriteBE32(entry + script_entry::ScriptNumberOffset(type), number);
}

}  // namespace hexlor
