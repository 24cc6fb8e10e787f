/*
 * Keeps one slot table per object type, sized from the prototype lists, and fills a slot from
 * "proto\TYPE\name" on its first LoadPro. Usage marks are set apart from loading, so an unreadable
 * prototype can still be counted as used. Fields are big-endian reads from the kept bytes. A
 * frozen copy keeps the bytes and marks loaded so far but never opens a file or logs.
 */
#include "core/assets/prototypes.h"

#include <algorithm>

#include "core/platform/byte_order.h"

namespace hexlor {

std::uint32_t CPro::Field32(std::size_t offset) const {
  // Example: a 20-byte file answers Field32(20) with 0, since 20 + 4 exceeds 20, while Field32(16)
  // reads bytes 16..19.
  return bytes_.size() >= offset + 4 ? ReadBE32(bytes_.data() + offset) : 0;
}

std::uint16_t CPro::Field16(std::size_t offset) const {
  return bytes_.size() >= offset + 2 ? ReadBE16(bytes_.data() + offset) : 0;
}

CProSet::CProSet(CUtilites& gameLocation, const CLog& log, const CListFiles& lists)
    : gameLocation_(gameLocation), log_(log), lists_(lists) {
  failed = true;
  for (int type = 0; type < kObjectTypes; ++type) {
    // One slot more than list lines: slot n is named by line n - 1, and slot 0 has no line.
    slots_[type].resize(lists_.ProtoList(type).size() + 1);
  }
  failed = false;
}

void CProSet::ResetUsage() {
  for (auto& table : slots_) {
    for (CPro& slot : table) slot.usedByMap = 0;
  }
  usage_.fill(0);
}

std::vector<std::uint8_t> CProSet::SaveUsage() const {
  std::vector<std::uint8_t> marks;
  for (const auto& table : slots_) {
    for (const CPro& slot : table) marks.push_back(slot.usedByMap);
  }
  return marks;
}

void CProSet::RestoreUsage(const std::vector<std::uint8_t>& marks) {
  // Reset first, so slots beyond a short marks vector end unmarked; the walk follows SaveUsage's
  // order and recounts usage_ from the marks.
  ResetUsage();
  std::size_t next = 0;
  for (int type = 0; type < kObjectTypes; ++type) {
    for (CPro& slot : slots_[type]) {
      slot.usedByMap = next < marks.size() ? marks[next] : 0;
      if (slot.usedByMap != 0) ++usage_[type];
      ++next;
    }
  }
}

void CProSet::LoadPro(int type, std::uint16_t index, std::uint8_t mark) {
  if (type < 0 || type >= kObjectTypes || index >= slots_[type].size()) return;
  CPro& slot = slots_[type][index];
  // Marking comes before the loaded and frozen checks, so a frozen copy still marks, and a slot is
  // counted once however often it is asked for.
  if (mark != 0 && slot.usedByMap == 0) {
    ++usage_[type];
    slot.usedByMap = mark;
  }
  if (slot.loaded_ || frozen_) return;
  log_.Write("Need PRO file for ObjType = " + std::to_string(type) + ", ObjID = \"" +
             std::to_string(index) + "\"");
  // Index 0 is logged as needed but has no list line to read.
  if (index == 0) return;

  const std::string path =
      std::string("proto\\") + TypeName(type) + "\\" + lists_.ProtoList(type)[index - 1];
  const ResourceHandle handle = gameLocation_.OpenResource(path);
  if (handle == kInvalidResource) {
    log_.Write("Cannot open file \"" + path + "\"");
    return;
  }
  // Read what is really there, piece by piece: a directory may claim any size.
  const std::uint32_t size = gameLocation_.ResourceSize(handle);
  std::vector<std::uint8_t> piece(4096);
  // Stops at the claimed size or at the first failing or empty read; a short file keeps what
  // arrived.
  while (slot.bytes_.size() < size) {
    std::uint32_t got = 0;
    const auto wanted = static_cast<std::uint32_t>(
        std::min<std::size_t>(piece.size(), size - slot.bytes_.size()));
    if (!gameLocation_.ReadResource(handle, piece.data(), wanted, got) || got == 0) break;
    slot.bytes_.insert(slot.bytes_.end(), piece.begin(), piece.begin() + got);
  }
  // Set even after a short or empty read, so the file is not read again and fields it lacks answer
  // 0.
  slot.loaded_ = true;
  log_.Write("Loaded PRO file \"" + path + "\" load " + std::to_string(slot.bytes_.size()) +
             " of " + std::to_string(size) + " bytes.");
  gameLocation_.CloseResource(handle);
}

void CProSet::LoadAll() {
  for (int type = 0; type < kObjectTypes; ++type) {
    // Prototype numbers are 16 bits wide: no record reaches a slot beyond.
    const std::size_t slots = std::min<std::size_t>(slots_[type].size(), 0x10000);
    for (std::size_t index = 1; index < slots; ++index) {
      // Mark 0 leaves usage untouched; slot 0 is skipped because it has no file.
      LoadPro(type, static_cast<std::uint16_t>(index), 0);
    }
  }
}

CProSet CProSet::FrozenCopy() const {
  // The copy shares gameLocation_, log_ and lists_ with this set; frozen_ keeps its LoadPro from
  // reading or logging through them.
  CProSet copy = *this;
  copy.frozen_ = true;
  return copy;
}

std::uint32_t CProSet::LoadSubtype(int type, std::uint16_t index) {
  LoadPro(type, index, 1);
  const CPro* slot = Slot(type, index);
  // Also 0 when the type or index has no slot, or when the file is shorter than 36 bytes.
  return slot != nullptr ? slot->Subtype() : 0;
}

const CPro* CProSet::Slot(int type, std::uint32_t index) const {
  // Same bounds as LoadPro, but for a 32-bit index.
  if (type < 0 || type >= kObjectTypes || index >= slots_[type].size()) return nullptr;
  return &slots_[type][index];
}

}  // namespace hexlor
