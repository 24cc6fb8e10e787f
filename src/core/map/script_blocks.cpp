/*
 * Takes one script type's blocks apart into its entries and the layout extras the editor's own
 * writer would not produce, and puts them back together. Reading collects every slot and trailer
 * view from ReadScriptBlocks and then sorts them into entries, kept slots and kept trailers.
 * Writing lays the entries into slots around the kept ones, with filler and trailers. It then
 * re-reads its own bytes through ReadScriptBlocks and only appends them when exactly the same
 * entries come back.
 */
#include "core/map/script_blocks.h"

#include <algorithm>

#include "core/map/script_buf.h"
#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

// A slot counts as filler only when it has the empty-slot size and every one of its bytes is the
// filler value.
bool IsFiller(const ScriptSlotView& slot) {
  return slot.size == CScriptBuf::kEmptySlotSize &&
         std::all_of(slot.bytes, slot.bytes + slot.size, [](std::uint8_t byte) {
           return byte == static_cast<std::uint8_t>(CScriptBuf::kFiller);
         });
}

}  // namespace

bool ReadScriptType(MapReader& reader, int type, ScriptTypeBlocks& blocks) {
  std::vector<ScriptSlotView> slots;
  std::vector<std::pair<std::uint64_t, const std::uint8_t*>> trailers;
  blocks = {};
  if (!ReadScriptBlocks(
          reader, type, blocks.count, [&](const ScriptSlotView& slot) { slots.push_back(slot); },
          [&](std::uint64_t block, const std::uint8_t* trailer) {
            trailers.emplace_back(block, trailer);
          })) {
    return false;
  }
  // One trailer arrives after each block's slots, so every slot's block number indexes this
  // vector.
  std::vector<std::uint32_t> perBlock(trailers.size());
  for (const ScriptSlotView& slot : slots) {
    if (!slot.entry) continue;
    blocks.entries.emplace_back(reinterpret_cast<const char*>(slot.bytes), slot.size);
    ++perBlock[slot.block];
  }
  // Where the editor would put the filler: after the last entry. Anything else there, and
  // the filler before it, is kept.
  std::size_t placed = 0;
  for (const ScriptSlotView& slot : slots) {
    if (slot.entry) {
      ++placed;
    } else if (!IsFiller(slot) || placed < blocks.entries.size()) {
      blocks.keptSlots.emplace(ScriptTypeBlocks::SlotPlace{slot.block, slot.slot},
                           std::string(reinterpret_cast<const char*>(slot.bytes), slot.size));
    }
  }
  for (const auto& [block, trailer] : trailers) {
    // The trailer the writer would make anyway, the block's entry count followed by 0, is dropped.
    // Any other trailer is kept verbatim.
    if (ReadBE32(trailer) == perBlock[block] && ReadBE32(trailer + 4) == 0) continue;
    blocks.keptTrailers.emplace(block, std::string(reinterpret_cast<const char*>(trailer), 8));
  }
  return true;
}

ScriptBlocksFault WriteScriptType(const ScriptTypeBlocks& blocks, int type, std::string& out) {
  // A stated count below the entries cannot hold them all, so the larger of the two is used.
  const std::uint64_t count = std::max<std::uint64_t>(blocks.count, blocks.entries.size());
  // Round up to whole blocks. For example, a count of 17 gives 2 blocks of 16 slots.
  const std::uint64_t blockCount = (count + CScriptBuf::kSlotsPerBlock - 1) / CScriptBuf::kSlotsPerBlock;
  std::string bytes;
  AppendBE32(bytes, static_cast<std::uint32_t>(count));
  std::size_t placed = 0;
  for (std::uint64_t block = 0; block < blockCount; ++block) {
    std::uint32_t inBlock = 0;
    for (std::uint32_t slot = 0; slot < CScriptBuf::kSlotsPerBlock; ++slot) {
      // Kept slots take their place first; entries fill the slots left over, in order.
      const auto given = blocks.keptSlots.find({block, slot});
      if (given != blocks.keptSlots.end()) {
        bytes += given->second;
      } else if (placed < blocks.entries.size()) {
        bytes += blocks.entries[placed++];
        ++inBlock;
      } else {
        bytes.append(CScriptBuf::kEmptySlotSize, CScriptBuf::kFiller);
      }
    }
    const auto trailer = blocks.keptTrailers.find(block);
    if (trailer != blocks.keptTrailers.end()) {
      bytes += trailer->second;
    } else {
      AppendBE32(bytes, inBlock);
      AppendBE32(bytes, 0);
    }
  }
  // Entries left over find no slot. Nothing has been appended to out.
  if (placed < blocks.entries.size()) return ScriptBlocksFault::kNoRoom;
  // Read back as the editor reads: a given slot whose first byte is the type would be taken
  // for an entry while the count is not reached.
  MapReader reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  std::uint32_t readCount = 0;
  std::size_t read = 0;
  bool same = true;
  // ReadScriptBlocks treats any slot whose first byte is the type as an entry while the count is
  // not reached, so a kept slot like that would shift or add entries.
  ReadScriptBlocks(
      reader, type, readCount,
      [&](const ScriptSlotView& slot) {
        if (!slot.entry) return;
        same = same && read < blocks.entries.size() &&
               blocks.entries[read].compare(0, std::string::npos,
                                            reinterpret_cast<const char*>(slot.bytes), slot.size) == 0;
        ++read;
      },
      {});
  // out is only extended after the bytes read back as exactly the entries.
  if (!same || read != blocks.entries.size()) return ScriptBlocksFault::kReadAsEntry;
  out += bytes;
  return ScriptBlocksFault::kNone;
}

}  // namespace hexlor
