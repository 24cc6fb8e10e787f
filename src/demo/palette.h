#pragma once

#include <array>
#include <cstdint>

#include "writers/text_writers.h"

namespace hexlor::demo {

// The colour ramps of the demo palette. Each ramp holds 16 shades from dark to light.
enum class Ramp : std::uint8_t {
  kGrass,
  kLeaf,
  kStone,
  kDirt,
  kWood,
  kWater,
  kSkin,
  kRed,
  kBlue,
  kRoof,
  kSlate,
  kMetal,
  kStraw,
  kViolet,
  kSand,
};

inline constexpr int kShades = 16;

// Palette index of a shade (clamped to 0..15) of a ramp. Index 0 is never answered: it is
// the transparent colour of every image.
std::uint8_t Shade(Ramp ramp, int level);

// The whole palette: index 0 black, then the ramps, then the highlight colours below.
std::array<PaletteEntry, 256> DemoPalette();

// A few pure colours after the ramps, for markers and small highlights.
inline constexpr int kRamps = 15;
inline constexpr std::uint8_t kMarkerRed = 1 + kRamps * kShades;
inline constexpr std::uint8_t kMarkerGreen = kMarkerRed + 1;
inline constexpr std::uint8_t kMarkerCyan = kMarkerRed + 2;
inline constexpr std::uint8_t kMarkerYellow = kMarkerRed + 3;
inline constexpr std::uint8_t kWhite = kMarkerRed + 4;
inline constexpr std::uint8_t kNearBlack = kMarkerRed + 5;
inline constexpr std::uint8_t kFlame = kMarkerRed + 6;

}  // namespace hexlor::demo
