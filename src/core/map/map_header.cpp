#include "core/map/map_header.h"

#include <cstdio>
#include <cstring>

#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

// Elevation bits of the map flags: which elevations the map has.
bool Geometry(std::uint32_t flags, int& elevations) {
  switch (flags) {
    case 0x00: elevations = 3; return true;
    case 0x08: elevations = 2; return true;
    case 0x0C: elevations = 1; return true;
    default: return false;
  }
}

bool TakeVariables(MapReader& reader, std::int32_t count, const char* what,
                   std::vector<std::uint8_t>& into) {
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
  if (header == nullptr) return;
  header_.assign(header, header + kHeaderSize);
  version = static_cast<std::int32_t>(ReadBE32(header));
  localVarCount = static_cast<std::int32_t>(ReadBE32(header + 0x20));
  globalVarCount = static_cast<std::int32_t>(ReadBE32(header + 0x30));
  // The globals come first in the file although the local count stands first in the header.
  if (!TakeVariables(reader, globalVarCount, "global", globalVars_) ||
      !TakeVariables(reader, localVarCount, "local", localVars_)) {
    return;
  }
  const std::uint32_t flags = ReadBE32(header + 0x28);
  elevationFlags = flags & 0x0E;
  if (!Geometry(elevationFlags, elevations)) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", flags);
    reader.Refuse(std::string("the map flags ") + text +
                      " declare elevations the game does not know (elevation bits must be 0x00, "
                      "0x08 or 0x0C)",
                  0x28);
    return;
  }
  width = kWidth;
  rows = elevations * kRowsPerElevation;
  failed = false;
}

void CMap::Save(std::string& out) const {
  out.append(header_.begin(), header_.end());
  out.append(globalVars_.begin(), globalVars_.end());
  out.append(localVars_.begin(), localVars_.end());
}

std::string CMap::Name() const {
  if (header_.size() < kHeaderSize) return {};
  const auto* text = reinterpret_cast<const char*>(header_.data() + 4);
  return std::string(text, strnlen(text, kHeaderSize - 4));
}

std::string CMap::InformationLine() const {
  return std::string(version == 19 ? "[ASHVALE 1] " : "[ASHVALE 2] ") + Name() + " :: " +
         std::to_string(localVarCount) + " local var(s) :: " + std::to_string(globalVarCount) +
         " global var(s)";
}

}  // namespace hexlor
