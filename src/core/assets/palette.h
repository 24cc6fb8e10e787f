#pragma once

#include <array>
#include <cstdint>

#include "core/data/utilities.h"
#include "core/platform/surface.h"

namespace hexlor {

// The game's 256-colour palette ("color.pal": 256 entries of red, green, blue, each 0..63),
// scaled to 8 bits per channel. Index 0 is always black, the transparent colour of images.
class CPal {
 public:
  static constexpr std::size_t kRawSize = 768;

  explicit CPal(CUtilites& gameLocation);

  // The colour of an index as red * 65536 + green * 256 + blue.
  std::uint32_t ColorOf(int index) const { return colours_[index & 0xFF]; }
  // The colour table through which image pixels become surface pixels.
  const std::array<Pixel, 256>& Colours() const { return colours_; }

  bool failed = false;

 private:
  std::array<Pixel, 256> colours_{};
  std::array<std::uint8_t, kRawSize> raw_{};
};

}  // namespace hexlor
