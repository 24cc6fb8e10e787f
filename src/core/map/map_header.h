#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/map/map_reader.h"

namespace hexlor {

// The first section of a map file: the 236-byte header and the map's global and local
// variables, kept exactly as read and written back unchanged. It decides the geometry the
// other sections depend on: how many elevations, and so how many tile rows, the map has.
class CMap {
 public:
  static constexpr std::size_t kHeaderSize = 236;
  static constexpr int kWidth = 100;
  static constexpr int kRowsPerElevation = 100;

  // Reads the section; failed stays set (and the reader says why) when it is refused.
  explicit CMap(MapReader& reader);

  void Save(std::string& out) const;

  // "[ASHVALE 1] " or "[ASHVALE 2] ", the name, and the variable counts.
  std::string InformationLine() const;
  std::string Name() const;

  bool failed = true;
  std::int32_t version = 0;
  std::int32_t localVarCount = 0;
  std::int32_t globalVarCount = 0;
  std::uint32_t elevationFlags = 0;
  int width = 0;
  int rows = 0;
  int elevations = 0;

 private:
  std::vector<std::uint8_t> header_;
  std::vector<std::uint8_t> globalVars_;
  std::vector<std::uint8_t> localVars_;
};

}  // namespace hexlor
