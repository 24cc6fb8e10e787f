#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/map/map_reader.h"

namespace hexlor {

// The third section of a map file: the script entries of the map and its objects, by script
// type 0..4. Entries are kept raw in file byte order; only word 0 (the script id: type in
// the top byte, number within the type in the low 16 bits) and word 3 (the entry number in
// the scripts list, -1 for none) mean anything here. Saving re-blocks the entries in
// blocks of 16 and leaves out those without a script.
class CScriptBuf {
 public:
  static constexpr int kTypes = 5;
  static constexpr std::uint32_t kNoScript = 0xFFFFFFFF;

  // Reads the section; failed stays set (and the reader says why) when it runs past the file.
  explicit CScriptBuf(MapReader& reader);

  void Save(std::string& out) const;

  // Everything the buffer holds, also the entries Save leaves out and the highest numbers
  // handed out, as bytes; SetState puts such bytes back (false, nothing changed, for bytes
  // State did not make).
  std::string State() const;
  bool SetState(const std::string& state);

  // A new entry of the type, numbered one above the type's highest number; its script id.
  std::uint32_t NewScript(int type);
  // Sets the script number of every entry with that script id.
  void SetScriptNumber(std::uint32_t scriptId, std::uint32_t number);

  static std::size_t EntrySize(int type);
  int Count(int type) const { return counts_[type]; }
  std::int32_t MaxNumber(int type) const { return maxNumber_[type]; }
  // Word 3 of an entry (for inspection): the script number.
  std::uint32_t ScriptNumberOf(int type, int entry) const;
  std::uint32_t ScriptIdOf(int type, int entry) const;

  bool failed = true;

 private:
  bool ReadType(MapReader& reader, int type);
  void AddEntry(const std::uint8_t* slot, int type);

  std::array<std::int32_t, kTypes> counts_{};
  std::array<std::int32_t, kTypes> maxNumber_{-1, -1, -1, -1, -1};
  std::array<std::vector<std::uint8_t>, kTypes> entries_;  // counts_[t] entries back to back
};

// Writes the entries of one script type as the map file holds them: their count, then the
// entries in blocks of 16 slots, each block closed by its entry count and a zero word; the
// free slots of the last block are 64 bytes of 0xCC.
void AppendScriptBlocks(std::string& out, const std::vector<std::string>& entries);

}  // namespace hexlor
