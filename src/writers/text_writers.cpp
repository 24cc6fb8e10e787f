/*
 * Turns lists, messages and a palette into file bytes, one fixed-form piece per input element in
 * input order; an empty input gives an empty string.
 */
#include "writers/text_writers.h"

namespace hexlor {

std::string WriteLst(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string WriteMsg(const std::vector<std::pair<std::uint32_t, std::string>>& messages) {
  std::string text;
  for (const auto& [number, message] : messages) {
    text += "{" + std::to_string(number) + "}{}{" + message + "}\r\n";
  }
  return text;
}

std::string WritePalette(const std::array<PaletteEntry, 256>& entries) {
  std::string bytes;
  for (const PaletteEntry& entry : entries) {
    // Masking keeps the low six bits, so 63 stays 63 and 64 becomes 0; the 256 entries make 768
    // bytes.
    bytes.push_back(static_cast<char>(entry.red & 63));
    bytes.push_back(static_cast<char>(entry.green & 63));
    bytes.push_back(static_cast<char>(entry.blue & 63));
  }
  return bytes;
}

}  // namespace hexlor
