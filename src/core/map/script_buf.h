#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/map/map_reader.h"
#include "core/map/script_entry.h"

namespace hexlor {

// The third section of a map file: the script entries of the map and its objects, by script
// type 0..4. Entries are kept raw in file byte order; script_entry.h tells where each type
// keeps its script id and its script number (the entry number in the scripts list, -1 for
// none). Saving re-blocks the entries in blocks of 16 and leaves out those without a script.
class CScriptBuf {
 public:
  static constexpr int kTypes = script_entry::kTypes;
  static constexpr std::uint32_t kNoScript = script_entry::kNoScript;
  // A block: 16 slots, then its trailer (the entries it holds, and a check word 0).
  static constexpr std::uint32_t kSlotsPerBlock = 16;
  static constexpr std::size_t kBlockTrailer = 8;
  // A free slot as the editor writes it: 64 bytes of 0xCC.
  static constexpr std::size_t kEmptySlotSize = 64;
  static constexpr char kFiller = '\xCC';

  // Reads the section; failed stays set (and the reader says why) when it runs past the file.
  explicit CScriptBuf(MapReader& reader);

  void Save(std::string& out) const;

  // Everything the buffer holds, also the entries Save leaves out and the highest numbers
  // handed out, as bytes; SetState puts such bytes back (false, nothing changed, for bytes
  // State did not make).
  std::string State() const;
  bool SetState(const std::string& state);

  // A new entry of the type, numbered one above the type's highest number, without a script;
  // its script id.
  std::uint32_t NewScript(int type);
  // A new entry with the words of a copied one (entry: EntrySize(type) bytes), numbered as
  // NewScript numbers; a 64-byte entry is owned by the object whose 0x00 word is owner. Its
  // script id.
  std::uint32_t NewScriptFrom(const std::uint8_t* entry, int type, std::uint32_t owner);
  // Sets the script number of every entry with that script id, in the word its type keeps
  // it in.
  void SetScriptNumber(std::uint32_t scriptId, std::uint32_t number);

  static std::size_t EntrySize(int type) { return script_entry::Size(type); }
  // A slot's size follows from its own first byte, the type byte of its script id.
  static std::size_t SlotSize(std::uint8_t typeByte) { return script_entry::Size(typeByte); }
  int Count(int type) const { return counts_[type]; }
  std::int32_t MaxNumber(int type) const { return maxNumber_[type]; }
  // Entry number `entry` (0 .. Count(type) - 1) of a type, in the order read and made; the
  // view is valid until the next change of the buffer.
  ScriptEntry Entry(int type, int entry) const;
  // The first entry with that script id, if the buffer has one.
  std::optional<ScriptEntry> Find(std::uint32_t scriptId) const;

  bool failed = true;

 private:
  bool ReadType(MapReader& reader, int type);
  void AddEntry(const std::uint8_t* slot, int type);

  std::array<std::int32_t, kTypes> counts_{};
  std::array<std::int32_t, kTypes> maxNumber_{-1, -1, -1, -1, -1};
  std::array<std::vector<std::uint8_t>, kTypes> entries_;  // counts_[t] entries back to back
};

// One slot of a script block as the file holds it: an entry of the block's type, or whatever
// else the file has there (the editor's 0xCC filler, leftovers of old entries).
struct ScriptSlotView {
  std::uint64_t block;
  std::uint32_t slot;  // 0..15
  const std::uint8_t* bytes;
  std::size_t size;  // SlotSize of its first byte
  bool entry;        // its first byte is the type, and the type's count is not reached yet
};

// Reads the count and the blocks of one script type at the reader's position, calling slot
// for each slot and trailer for each block's 8-byte trailer (either may be empty). False
// (and the reader says why) when they run past the end of the file.
bool ReadScriptBlocks(MapReader& reader, int type, std::uint32_t& count,
                      const std::function<void(const ScriptSlotView&)>& slot,
                      const std::function<void(std::uint64_t block, const std::uint8_t*)>& trailer);

// Writes the entries of one script type as the map file holds them: their count, then the
// entries in blocks of 16 slots, each block closed by its entry count and a zero word; the
// free slots of the last block are 64 bytes of 0xCC.
void AppendScriptBlocks(std::string& out, const std::vector<std::string>& entries);

}  // namespace hexlor
