#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/map/elevation_set.h"
#include "core/map/header_fields.h"
#include "core/map/map_reader.h"

namespace hexlor {

// The first section of a map file: the 236-byte header and the map's global and local
// variables, kept as read; only the words and variables the editor changes differ when it
// is written back. It decides the geometry the other sections depend on: which elevations,
// and so how many tile rows, the map has.
class CMap {
 public:
  static constexpr std::size_t kHeaderSize = header::kSize;
  static constexpr int kWidth = 100;
  static constexpr int kRowsPerElevation = 100;
  static constexpr int kHexGrid = header::kHexGrid;

  enum class Scope { kGlobal, kLocal };

  // Reads the section; failed stays set (and the reader says why) when it is refused.
  explicit CMap(MapReader& reader);

  void Save(std::string& out) const;

  // "[ASHVALE 1] " or "[ASHVALE 2] ", the name, and the variable counts.
  std::string InformationLine() const;
  std::string Name() const;

  // ---- elevations: a whole-map walk visits exactly the present ones ----
  bool HasElevation(int elevation) const { return present_.Has(elevation); }
  // The present elevations, lowest first.
  const std::vector<int>& PresentElevations() const { return presentList_; }
  ElevationSet Presence() const { return present_; }

  // ---- header words (offsets of header_fields.h) ----
  std::uint32_t Word(std::size_t offset) const;
  PlayerStart GetPlayerStart() const;
  // The scripts list entry number of the map's script, -1 for none.
  std::int32_t MapScript() const { return static_cast<std::int32_t>(Word(header::kMapScriptId)); }

  // ---- the map's variables, raw 32-bit values ----
  std::int32_t VariableCount(Scope scope) const;
  std::uint32_t Variable(Scope scope, int index) const;

  // ---- changes; the map document checks them first ----
  // Stores a word as it is; the version and the counts are not changed this way.
  void SetWord(std::size_t offset, std::uint32_t value);
  // Stores the name (at most 15 characters) and clears the rest of the name's 16 bytes.
  void SetName(const std::string& name);
  void SetPlayerStart(const PlayerStart& start);
  // Sets or clears the elevation's absent bit in the flags.
  void SetElevationPresent(int elevation, bool present);
  void SetVariable(Scope scope, int index, std::uint32_t value);
  void InsertVariable(Scope scope, int index, std::uint32_t value);
  void RemoveVariable(Scope scope, int index);

  bool failed = true;
  std::int32_t version = 0;
  std::int32_t localVarCount = 0;
  std::int32_t globalVarCount = 0;
  std::uint32_t elevationFlags = 0;
  int width = 0;
  int rows = 0;        // tile rows of the present elevations together, 100 each
  int elevations = 0;  // how many elevations are present

 private:
  std::vector<std::uint8_t>& VariablesOf(Scope scope) {
    return scope == Scope::kGlobal ? globalVars_ : localVars_;
  }
  const std::vector<std::uint8_t>& VariablesOf(Scope scope) const {
    return scope == Scope::kGlobal ? globalVars_ : localVars_;
  }
  // Writes the scope's variable count into the header.
  void StoreCount(Scope scope);
  // Brings the counts and the geometry in line with the header's words and the variables.
  void Derive();

  std::vector<std::uint8_t> header_;
  std::vector<std::uint8_t> globalVars_;
  std::vector<std::uint8_t> localVars_;
  ElevationSet present_;
  std::vector<int> presentList_;
};

}  // namespace hexlor
