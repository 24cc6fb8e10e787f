#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace hexlor {

// One frame of an FRM image: palette indices, rows from top to bottom.
struct FrmFrame {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::int16_t offsetX = 0;
  std::int16_t offsetY = 0;
  std::vector<std::uint8_t> pixels;  // width * height
};

// An FRM image: one to six directions with the same number of frames each.
struct FrmImage {
  std::uint16_t framesPerSecond = 10;
  std::array<std::int16_t, 6> shiftX{};
  std::array<std::int16_t, 6> shiftY{};
  std::vector<std::vector<FrmFrame>> directions;
};

// The image as the game stores it (big-endian header, then the frames of every direction).
std::string WriteFrm(const FrmImage& image);

}  // namespace hexlor
