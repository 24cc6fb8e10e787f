#include "demo/palette.h"

#include <algorithm>

namespace hexlor::demo {
namespace {

struct Rgb {
  int r, g, b;
};

// Dark, middle and light key colours of each ramp, in the order of Ramp.
constexpr Rgb kKeys[kRamps][3] = {
    {{18, 40, 14}, {68, 122, 40}, {176, 210, 104}},     // grass
    {{10, 32, 18}, {42, 92, 44}, {136, 180, 86}},       // leaf
    {{38, 36, 36}, {118, 112, 104}, {222, 216, 204}},   // stone
    {{46, 32, 20}, {124, 94, 60}, {206, 180, 136}},     // dirt
    {{40, 22, 12}, {124, 78, 40}, {214, 166, 104}},     // wood
    {{10, 24, 56}, {38, 88, 140}, {160, 212, 236}},     // water
    {{76, 42, 28}, {190, 128, 94}, {252, 214, 184}},    // skin
    {{48, 10, 12}, {150, 40, 36}, {238, 134, 112}},     // red cloth
    {{14, 20, 50}, {50, 72, 142}, {156, 180, 228}},     // blue cloth
    {{58, 20, 12}, {166, 70, 40}, {238, 154, 102}},     // roof tiles
    {{24, 28, 40}, {74, 84, 106}, {164, 174, 194}},     // slate
    {{28, 30, 34}, {118, 124, 134}, {238, 242, 246}},   // metal
    {{68, 48, 10}, {190, 150, 42}, {252, 238, 156}},    // straw and gold
    {{40, 12, 46}, {140, 52, 152}, {242, 174, 246}},    // violet
    {{104, 90, 58}, {196, 176, 122}, {248, 238, 194}},  // sand
};

constexpr Rgb kHighlights[] = {
    {232, 40, 36},   {60, 220, 80}, {40, 220, 232}, {250, 220, 40},
    {252, 252, 252}, {12, 12, 14},  {255, 160, 40},
};

// The game keeps 6-bit intensities and scales them by 5 when it loads the palette.
PaletteEntry ToEntry(const Rgb& c) {
  auto six = [](int v) { return static_cast<std::uint8_t>(std::clamp((v + 2) / 5, 1, 51)); };
  return {six(c.r), six(c.g), six(c.b)};
}

Rgb Mix(const Rgb& a, const Rgb& b, int step, int steps) {
  return {a.r + (b.r - a.r) * step / steps, a.g + (b.g - a.g) * step / steps,
          a.b + (b.b - a.b) * step / steps};
}

}  // namespace

std::uint8_t Shade(Ramp ramp, int level) {
  return static_cast<std::uint8_t>(1 + static_cast<int>(ramp) * kShades +
                                   std::clamp(level, 0, kShades - 1));
}

std::array<PaletteEntry, 256> DemoPalette() {
  std::array<PaletteEntry, 256> entries{};
  for (int ramp = 0; ramp < kRamps; ++ramp) {
    const auto& keys = kKeys[ramp];
    for (int level = 0; level < kShades; ++level) {
      const Rgb colour = level < 8 ? Mix(keys[0], keys[1], level, 8)
                                   : Mix(keys[1], keys[2], level - 8, kShades - 1 - 8);
      entries[Shade(static_cast<Ramp>(ramp), level)] = ToEntry(colour);
    }
  }
  int index = kMarkerRed;
  for (const Rgb& colour : kHighlights) entries[index++] = ToEntry(colour);
  for (; index < 256; ++index) entries[index] = ToEntry({128, 128, 128});
  return entries;
}

}  // namespace hexlor::demo
