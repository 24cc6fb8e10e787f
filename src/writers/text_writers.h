#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace hexlor {

// A list file (LST): one line each, Windows line ends.
std::string WriteLst(const std::vector<std::string>& lines);

// A message file (MSG): one {number}{}{text} line per message.
std::string WriteMsg(const std::vector<std::pair<std::uint32_t, std::string>>& messages);

// "color.pal": 256 entries of red, green, blue, each 0..63.
struct PaletteEntry {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};
std::string WritePalette(const std::array<PaletteEntry, 256>& entries);

}  // namespace hexlor
