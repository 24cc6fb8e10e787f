#pragma once

#include <array>
#include <cstdint>

namespace hexlor {

// The bits of an object's flags word (record offset 0x24; a prototype's flags at offset 20
// use the same bits) whose meaning is known, with a short name and what the game does.
namespace object_flags {
inline constexpr std::uint32_t kHidden = 0x00000001;
inline constexpr std::uint32_t kFlat = 0x00000008;
inline constexpr std::uint32_t kNoBlock = 0x00000010;
inline constexpr std::uint32_t kMultiHex = 0x00000800;
inline constexpr std::uint32_t kNoHighlight = 0x00001000;
inline constexpr std::uint32_t kTranslucentRed = 0x00004000;
inline constexpr std::uint32_t kTranslucentNone = 0x00008000;
inline constexpr std::uint32_t kTranslucentWall = 0x00010000;
inline constexpr std::uint32_t kTranslucentGlass = 0x00020000;
inline constexpr std::uint32_t kTranslucentSteam = 0x00040000;
inline constexpr std::uint32_t kTranslucentEnergy = 0x00080000;
inline constexpr std::uint32_t kLightThrough = 0x20000000;
inline constexpr std::uint32_t kShootThrough = 0x80000000;
}  // namespace object_flags

struct ObjectFlagName {
  std::uint32_t bit;
  const char* name;     // "flat"
  const char* meaning;  // "drawn beneath others, never blocks"; "" when the name says it
};

inline constexpr std::array<ObjectFlagName, 13> kObjectFlagNames{{
    {object_flags::kHidden, "hidden", ""},
    {object_flags::kFlat, "flat", "drawn beneath others, never blocks"},
    {object_flags::kNoBlock, "no-block", "can be walked through"},
    {object_flags::kMultiHex, "multi-hex", "blocks the six neighbouring hexes too"},
    {object_flags::kNoHighlight, "no-highlight", ""},
    {object_flags::kTranslucentRed, "translucency red", ""},
    {object_flags::kTranslucentNone, "translucency none", ""},
    {object_flags::kTranslucentWall, "translucency wall", ""},
    {object_flags::kTranslucentGlass, "translucency glass", ""},
    {object_flags::kTranslucentSteam, "translucency steam", ""},
    {object_flags::kTranslucentEnergy, "translucency energy", ""},
    {object_flags::kLightThrough, "light passes through", ""},
    {object_flags::kShootThrough, "shots pass through", ""},
}};

// The known name of one flag bit; nullptr for a bit without one.
inline const ObjectFlagName* FlagNameOf(std::uint32_t bit) {
  for (const ObjectFlagName& flag : kObjectFlagNames) {
    if (flag.bit == bit) return &flag;
  }
  return nullptr;
}

}  // namespace hexlor
