#pragma once

#include <cstdint>

namespace hexlor {

// A place word of stairs, ladders and spatial scripts: a hex in its low 16 bits and an
// elevation in bits 29 to 31; the other bits are the game's and stay as they are.
struct Place {
  int hex = -1;
  int elevation = 0;
  static Place Of(std::uint32_t word) {
    return {static_cast<int>(word & 0xFFFF), static_cast<int>((word >> 29) & 7)};
  }
};

}  // namespace hexlor
