/*
 * Parses a map file's first section: a fixed-size header, then the global variable words, then the
 * local ones, keeping all of them as raw big-endian bytes. The variable counts in the header
 * decide how many bytes are taken for each scope. Derive recomputes the public fields (version,
 * counts, elevation presence, row count) from the bytes, and each change that can affect them
 * calls it, so those fields follow the bytes. failed stays true until every check in the
 * constructor has passed.
 */
#include "core/map/map_header.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

bool TakeVariables(MapReader& reader, std::int32_t count, const char* what,
                   std::vector<std::uint8_t>& into) {
  // The size is computed in 64 bits so a huge count cannot wrap; a header word of 0xFFFFFFFF reads
  // as -1 and is refused as negative.
  if (count < 0 || static_cast<std::uint64_t>(count) * 4 > reader.Remaining()) {
    reader.Refuse(std::string("the ") + what + " variable count " + std::to_string(count) +
                      (count < 0 ? " is negative" : " runs past the end of the file"),
                  reader.Position());
    return false;
  }
  const std::uint8_t* bytes = reader.Take(static_cast<std::size_t>(count) * 4, what);
  into.assign(bytes, bytes + static_cast<std::size_t>(count) * 4);
  return true;
}

}  // namespace

CMap::CMap(MapReader& reader) {
  const std::uint8_t* header = reader.Take(kHeaderSize, "the map header");
  // Take yields null when the header does not fit; the reader holds that refusal, and failed stays
  // set.
  if (header == nullptr) return;
  header_.assign(header, header + kHeaderSize);
  const auto locals = static_cast<std::int32_t>(Word(header::kLocalVarCount));
  const auto globals = static_cast<std::int32_t>(Word(header::kGlobalVarCount));
  // The globals come first in the file although the local count stands first in the header.
  if (!TakeVariables(reader, globals, "global", globalVars_) ||
      !TakeVariables(reader, locals, "local", localVars_)) {
    return;
  }
  Derive();
  // With every elevation marked absent the map has no tile rows; the refusal points at the flags
  // word's offset.
  if (elevations == 0) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", Word(header::kFlags));
    reader.Refuse(std::string("the map flags ") + text +
                      " leave the map without elevations (bits 0x02, 0x04 and 0x08 each mark "
                      "one absent; at least one must be clear)",
                  header::kFlags);
    return;
  }
  // The only place failed is cleared.
  failed = false;
}

void CMap::Derive() {
  version = static_cast<std::int32_t>(Word(header::kVersion));
  localVarCount = static_cast<std::int32_t>(localVars_.size() / 4);
  globalVarCount = static_cast<std::int32_t>(globalVars_.size() / 4);
  elevationFlags = Word(header::kFlags) & ElevationSet::kFlagMask;
  present_ = ElevationSet::FromFlags(elevationFlags);
  presentList_ = present_.List();
  // For example, two present elevations give 2 elevations and 200 rows; width is always 100.
  elevations = present_.Count();
  width = kWidth;
  rows = elevations * kRowsPerElevation;
}

void CMap::Save(std::string& out) const {
  out.append(header_.begin(), header_.end());
  out.append(globalVars_.begin(), globalVars_.end());
  out.append(localVars_.begin(), localVars_.end());
}

std::string CMap::Name() const {
  if (header_.size() < kHeaderSize) return {};
  const auto* text = reinterpret_cast<const char*>(header_.data() + header::kName);
  // strnlen is bounded by the rest of the header, so a name with no terminator stops at the
  // header's end.
  return std::string(text, strnlen(text, kHeaderSize - header::kName));
}

std::string CMap::InformationLine() const {
  // Version 19 gives the first tag; any other version gives the second.
  return std::string(version == 19 ? "[ASHVALE 1] " : "[ASHVALE 2] ") + Name() + " :: " +
         std::to_string(localVarCount) + " local var(s) :: " + std::to_string(globalVarCount) +
         " global var(s)";
}

std::uint32_t CMap::Word(std::size_t offset) const {
  // Offsets whose four bytes do not fit read as 0, as does any word before the header was read;
  // the first test keeps the subtraction from wrapping.
  if (offset > header_.size() || header_.size() - offset < 4) return 0;
  return ReadBE32(header_.data() + offset);
}

PlayerStart CMap::GetPlayerStart() const { return ReadPlayerStart(header_.data()); }

void CMap::SetPlayerStart(const PlayerStart& start) { WritePlayerStart(header_.data(), start); }

void CMap::SetWord(std::size_t offset, std::uint32_t value) {
  const HeaderWordInfo* word = HeaderWordAt(offset);
  // Fixed and counted words are ignored without a word; the counts change only through the
  // variable methods.
  if (word == nullptr || word->use == HeaderWordUse::kFixed ||
      word->use == HeaderWordUse::kCounted) {
    return;
  }
  WriteBE32(header_.data() + offset, value);
  // Derive runs because the word may be the flags, which decide the elevations.
  Derive();
}

void CMap::SetName(const std::string& name) {
  std::memset(header_.data() + header::kName, 0, header::kNameSize);
  // At most kNameSize-1 bytes are copied, so the cleared last byte always ends the name.
  std::memcpy(header_.data() + header::kName, name.data(),
              std::min(name.size(), header::kNameSize - 1));
}

void CMap::SetElevationPresent(int elevation, bool present) {
  ElevationSet set = present_;
  set.Set(elevation, present);
  const std::uint32_t flags = Word(header::kFlags);
  // Only the elevation bits are replaced; the flags' other bits stay.
  WriteBE32(header_.data() + header::kFlags, (flags & ~ElevationSet::kFlagMask) | set.AbsentFlags());
  Derive();
}

std::int32_t CMap::VariableCount(Scope scope) const {
  return scope == Scope::kGlobal ? globalVarCount : localVarCount;
}

std::uint32_t CMap::Variable(Scope scope, int index) const {
  const std::vector<std::uint8_t>& values = VariablesOf(scope);
  // Out-of-range indices read as 0.
  if (index < 0 || index >= VariableCount(scope)) return 0;
  return ReadBE32(values.data() + static_cast<std::size_t>(index) * 4);
}

void CMap::SetVariable(Scope scope, int index, std::uint32_t value) {
  if (index < 0 || index >= VariableCount(scope)) return;
  WriteBE32(VariablesOf(scope).data() + static_cast<std::size_t>(index) * 4, value);
}

void CMap::InsertVariable(Scope scope, int index, std::uint32_t value) {
  // Index may equal the count, which appends.
  if (index < 0 || index > VariableCount(scope)) return;
  std::vector<std::uint8_t>& values = VariablesOf(scope);
  std::uint8_t bytes[4];
  WriteBE32(bytes, value);
  values.insert(values.begin() + static_cast<std::ptrdiff_t>(index) * 4, bytes, bytes + 4);
  StoreCount(scope);
}

void CMap::RemoveVariable(Scope scope, int index) {
  if (index < 0 || index >= VariableCount(scope)) return;
  std::vector<std::uint8_t>& values = VariablesOf(scope);
  const auto at = values.begin() + static_cast<std::ptrdiff_t>(index) * 4;
  values.erase(at, at + 4);
  StoreCount(scope);
}

void CMap::StoreCount(Scope scope) {
  const std::size_t at = scope == Scope::kGlobal ? header::kGlobalVarCount : header::kLocalVarCount;
  // The count is written from the vector's size, so header and variables agree when saved; Derive
  // then updates the count fields.
  WriteBE32(header_.data() + at, static_cast<std::uint32_t>(VariablesOf(scope).size() / 4));
  Derive();
}

}  // namespace hexlor
