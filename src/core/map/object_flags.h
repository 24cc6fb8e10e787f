#pragma once

#include <cstdint>

namespace hexlor {

// The bits of an object record's flags word (0x24); a prototype's flags (offset 20) use the
// same bits. What the game does with them: flat objects are drawn beneath the others and
// never block, no-block objects can be walked through, a multi-hex object blocks the six
// hexes around its own too, and light passes through objects that say so.
namespace object_flag {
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
}  // namespace object_flag

// A flag bit with the name and the meaning the editor shows for it.
struct ObjectFlagName {
  std::uint32_t bit;
  const char* name;
  const char* meaning;  // "" when the name says it all
};

// Every named flag bit, lowest bit first.
inline constexpr ObjectFlagName kObjectFlagNames[] = {
    {object_flag::kHidden, "hidden", ""},
    {object_flag::kFlat, "flat", "drawn beneath others, never blocks"},
    {object_flag::kNoBlock, "no-block", "can be walked through"},
    {object_flag::kMultiHex, "multi-hex", "blocks the six neighbouring hexes too"},
    {object_flag::kNoHighlight, "no-highlight", ""},
    {object_flag::kTranslucentRed, "translucency red", ""},
    {object_flag::kTranslucentNone, "translucency none", ""},
    {object_flag::kTranslucentWall, "translucency wall", ""},
    {object_flag::kTranslucentGlass, "translucency glass", ""},
    {object_flag::kTranslucentSteam, "translucency steam", ""},
    {object_flag::kTranslucentEnergy, "translucency energy", ""},
    {object_flag::kLightThrough, "light passes through", ""},
    {object_flag::kShootThrough, "shots pass through", ""},
};

}  // namespace hexlor
