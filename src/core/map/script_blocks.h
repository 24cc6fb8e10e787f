#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/map/map_reader.h"

namespace hexlor {

// The blocks of one script type as a map file holds them, taken apart into the entries and
// whatever else the file holds where the editor's own blocks would differ: a stated count above
// the entries, slots holding other bytes (old entries, anything but the 0xCC filler, or the
// filler where an entry would go), trailers other than the block's entry count and 0. The JSON
// text writes and reads these parts, and a merge puts them together; both give the file's
// bytes back exactly.
struct ScriptTypeBlocks {
  using SlotPlace = std::pair<std::uint64_t, std::uint32_t>;  // block, slot 0..15

  std::uint32_t count = 0;           // as the file states it; at least the entries
  std::vector<std::string> entries;  // in file order, each of the type's entry size
  std::map<SlotPlace, std::string> keptSlots;
  std::map<std::uint64_t, std::string> keptTrailers;  // 8 bytes each: used count, check word

  // The count the file states when it is more than the entries.
  std::optional<std::uint32_t> StatedCount() const {
    return count > entries.size() ? std::optional<std::uint32_t>(count) : std::nullopt;
  }
  // The blocks the editor writes for the entries: nothing besides them.
  bool Plain() const { return !StatedCount() && keptSlots.empty() && keptTrailers.empty(); }
  // Whether what the blocks hold besides the entries is the same: the stated count, the kept
  // slots and trailers.
  bool SameLayout(const ScriptTypeBlocks& other) const {
    return StatedCount() == other.StatedCount() && keptSlots == other.keptSlots && keptTrailers == other.keptTrailers;
  }
};

// Reads one type's count and blocks at the reader's position; false (and the reader says
// why) when they run past the end of the file.
bool ReadScriptType(MapReader& reader, int type, ScriptTypeBlocks& blocks);

// Why blocks cannot be written as given.
enum class ScriptBlocksFault {
  kNone,
  kNoRoom,          // the entries find no free slot in the blocks of the count
  kReadAsEntry,     // a given slot whose first byte is the type would be read as an entry
};

// Writes the type's count and blocks: the entries fill the slots in order except where
// keptSlots puts other bytes, free slots are the filler, each block ends with its entry count
// and 0 unless keptTrailers says otherwise. The result reads back as exactly the entries, or nothing is
// written and the fault says why. Slots must lie in the count's blocks and have the size
// their first byte gives.
ScriptBlocksFault WriteScriptType(const ScriptTypeBlocks& blocks, int type, std::string& out);

}  // namespace hexlor
