/*
 * Holds each script type's entries as one packed byte array, together with a count and the highest
 * script number seen for that type. The constructor reads every type in order through
 * ReadScriptBlocks and keeps only the slots marked as entries; failed is cleared only after every
 * type reads. Save writes only the entries that have a script, through AppendScriptBlocks. State
 * and SetState turn the three per-type arrays into one byte string and back. NewScript numbers
 * each new entry one above the type's highest number.
 */
#include "core/map/script_buf.h"

#include <algorithm>

#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

constexpr std::uint32_t kSlotsPerBlock = CScriptBuf::kSlotsPerBlock;
constexpr std::size_t kBlockTrailer = CScriptBuf::kBlockTrailer;
constexpr std::size_t kEmptySlotSize = CScriptBuf::kEmptySlotSize;

}  // namespace

CScriptBuf::CScriptBuf(MapReader& reader) {
  for (int type = 0; type < kTypes; ++type) {
    // Reading stops at the first type that fails; later types stay empty.
    if (!ReadType(reader, type)) return;
  }
  failed = false;
}

bool ReadScriptBlocks(MapReader& reader, int type, std::uint32_t& count,
                      const std::function<void(const ScriptSlotView&)>& slot,
                      const std::function<void(std::uint64_t, const std::uint8_t*)>& trailer) {
  const std::size_t countAt = reader.Position();
  count = 0;
  if (!reader.TakeBE32(count, "the script section")) return false;
  // Round up to whole blocks. For example, a count of 17 gives 2 blocks.
  const std::uint64_t blocks = (std::uint64_t{count} + kSlotsPerBlock - 1) / kSlotsPerBlock;
  // Every block takes at least 16 slots of 64 bytes and its trailer.
  if (blocks * (kSlotsPerBlock * kEmptySlotSize + kBlockTrailer) > reader.Remaining()) {
    reader.Refuse("the script count " + std::to_string(count) + " of type " +
                      std::to_string(type) + " runs past the end of the file",
                  countAt);
    return false;
  }
  std::uint32_t entries = 0;
  for (std::uint64_t block = 0; block < blocks; ++block) {
    for (std::uint32_t index = 0; index < kSlotsPerBlock; ++index) {
      // The slot's size depends on its first byte, so that byte must exist before the slot is
      // taken.
      if (reader.Remaining() == 0) {
        reader.Refuse("the file ends inside the script section", reader.Position());
        return false;
      }
      const std::uint8_t typeByte = *reader.At(reader.Position());
      const std::size_t size = CScriptBuf::SlotSize(typeByte);
      const std::uint8_t* bytes = reader.Take(size, "a script slot");
      if (bytes == nullptr) return false;
      // Only slots with the type's byte count as entries, and only until count entries are found.
      // Matching slots after that are reported as non-entries.
      const bool entry = typeByte == type && entries < count;
      entries += entry ? 1 : 0;
      if (slot) slot({block, index, bytes, size, entry});
    }
    const std::uint8_t* bytes = reader.Take(kBlockTrailer, "a script block trailer");
    if (bytes == nullptr) return false;
    if (trailer) trailer(block, bytes);
  }
  return true;
}

bool CScriptBuf::ReadType(MapReader& reader, int type) {
  std::uint32_t count = 0;
  return ReadScriptBlocks(
      reader, type, count,
      [&](const ScriptSlotView& slot) {
        if (slot.entry) AddEntry(slot.bytes, type);
      },
      {});
}

void CScriptBuf::AddEntry(const std::uint8_t* slot, int type) {
  entries_[type].insert(entries_[type].end(), slot, slot + EntrySize(type));
  // The low 16 bits of the entry's first word are tracked so that NewScript numbers new entries
  // above every entry read.
  maxNumber_[type] = std::max<std::int32_t>(maxNumber_[type], ReadBE32(slot) & 0xFFFF);
  ++counts_[type];
}

void CScriptBuf::Save(std::string& out) const {
  for (int type = 0; type < kTypes; ++type) {
    const std::size_t size = EntrySize(type);
    std::vector<std::string> live;
    for (int entry = 0; entry < counts_[type]; ++entry) {
      // Entries without a script are dropped, so the saved count can be below counts_.
      if (Entry(type, entry).HasScript()) {
        live.emplace_back(reinterpret_cast<const char*>(entries_[type].data() + entry * size), size);
      }
    }
    AppendScriptBlocks(out, live);
  }
}

std::string CScriptBuf::State() const {
  std::string state;
  for (int type = 0; type < kTypes; ++type) {
    // Layout per type: highest number, count, then the packed entries. SetState parses exactly
    // this.
    AppendBE32(state, static_cast<std::uint32_t>(maxNumber_[type]));
    AppendBE32(state, static_cast<std::uint32_t>(counts_[type]));
    state.append(entries_[type].begin(), entries_[type].end());
  }
  return state;
}

bool CScriptBuf::SetState(const std::string& state) {
  std::array<std::int32_t, kTypes> counts{};
  std::array<std::int32_t, kTypes> maxNumber{};
  std::array<std::vector<std::uint8_t>, kTypes> entries;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(state.data());
  std::size_t at = 0;
  for (int type = 0; type < kTypes; ++type) {
    // at never passes state.size(), so this subtraction cannot wrap.
    if (state.size() - at < 8) return false;
    maxNumber[type] = static_cast<std::int32_t>(ReadBE32(bytes + at));
    counts[type] = static_cast<std::int32_t>(ReadBE32(bytes + at + 4));
    at += 8;
    const std::size_t size = static_cast<std::size_t>(counts[type]) * EntrySize(type);
    // A negative count is refused. A short string is refused too.
    if (counts[type] < 0 || state.size() - at < size) return false;
    entries[type].assign(bytes + at, bytes + at + size);
    at += size;
  }
  if (at != state.size()) return false;
  // The members are replaced only after the whole string parsed and was used up, so a refused
  // state leaves the buffer unchanged.
  counts_ = counts;
  maxNumber_ = maxNumber;
  entries_ = std::move(entries);
  return true;
}

void AppendScriptBlocks(std::string& out, const std::vector<std::string>& entries) {
  AppendBE32(out, static_cast<std::uint32_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    out += entries[i];
    // After each full block of 16 entries comes its trailer: 16, then 0.
    if (i % kSlotsPerBlock == kSlotsPerBlock - 1) {
      AppendBE32(out, kSlotsPerBlock);
      AppendBE32(out, 0);
    }
  }
  // A partial last block is padded with filler slots and ends with the number it uses. For
  // example, 18 entries give one full block, then 2 entries, 14 filler slots and a trailer of 2
  // and 0. With no entries only the zero count is written.
  const std::size_t last = entries.size() % kSlotsPerBlock;
  if (last != 0) {
    out.append((kSlotsPerBlock - last) * kEmptySlotSize, '\xCC');
    AppendBE32(out, static_cast<std::uint32_t>(last));
    AppendBE32(out, 0);
  }
}

std::uint32_t CScriptBuf::NewScript(int type) {
  const std::size_t size = EntrySize(type);
  // The id is the type in the top byte and the number below it. For example, type 1 with a highest
  // number of 7 gives 0x01000008.
  const std::int32_t number = ++maxNumber_[type];
  std::vector<std::uint8_t>& entries = entries_[type];
  // The new entry starts zeroed. The resize may reallocate, so ScriptEntry views taken earlier no
  // longer point into the buffer.
  entries.resize(entries.size() + size, 0);
  std::uint8_t* entry = entries.data() + entries.size() - size;
  const std::uint32_t scriptId = (static_cast<std::uint32_t>(type) << 24) |
                                 static_cast<std::uint32_t>(number);
  WriteBE32(entry, scriptId);
  WriteScriptNumber(entry, type, kNoScript);
  ++counts_[type];
  return scriptId;
}

std::uint32_t CScriptBuf::NewScriptFrom(const std::uint8_t* words, int type, std::uint32_t owner) {
  const std::uint32_t scriptId = NewScript(type);
  std::vector<std::uint8_t>& entries = entries_[type];
  std::uint8_t* entry = entries.data() + entries.size() - EntrySize(type);
  // Everything after the id word is copied from words, so the fresh id stays. Types with an owner
  // then take the given owner.
  std::copy(words + 4, words + EntrySize(type), entry + 4);
  if (script_entry::HasOwner(type)) WriteBE32(entry + script_entry::kOwnerOffset, owner);
  return scriptId;
}

void CScriptBuf::SetScriptNumber(std::uint32_t scriptId, std::uint32_t number) {
  const std::uint32_t type = scriptId >> 24;
  if (type >= kTypes) return;
  const std::size_t size = EntrySize(static_cast<int>(type));
  // Every entry carrying this id gets the number, not just the first.
  for (int entry = 0; entry < counts_[type]; ++entry) {
    std::uint8_t* bytes = entries_[type].data() + entry * size;
    if (ReadBE32(bytes) == scriptId) WriteScriptNumber(bytes, static_cast<int>(type), number);
  }
}

ScriptEntry CScriptBuf::Entry(int type, int entry) const {
  // entry must be below the type's count; the view points straight into the packed array.
  return {entries_[type].data() + static_cast<std::size_t>(entry) * EntrySize(type), type};
}

std::optional<ScriptEntry> CScriptBuf::Find(std::uint32_t scriptId) const {
  const int type = script_entry::TypeOfId(scriptId);
  // An id whose type byte is out of range finds nothing.
  if (type >= kTypes) return std::nullopt;
  for (int entry = 0; entry < counts_[type]; ++entry) {
    if (Entry(type, entry).Id() == scriptId) return Entry(type, entry);
  }
  return std::nullopt;
}

}  // namespace hexlor
