/*
 * Builds prototype (PRO) files. ProFileLength picks the byte length from the type and subtype, and
 * WritePro fills a zeroed buffer of that length with the known fields at fixed offsets, so every
 * byte it does not set stays 0.
 */
#include "writers/pro_writer.h"

#include "core/platform/byte_order.h"

namespace hexlor {

std::size_t ProFileLength(int type, std::uint32_t subtype) {
  // Items: armor, container, drug, weapon, ammo, misc, key. Scenery: door, stairs, elevator,
  // ladder bottom, ladder top, generic.
  static constexpr std::size_t kItems[] = {129, 69, 125, 122, 81, 69, 61};
  static constexpr std::size_t kScenery[] = {49, 49, 49, 45, 45, 45};
  // A subtype past the end of its table falls back to one length per type: items 57, scenery 41.
  // For example, item subtype 1 gives kItems[1] = 69.
  switch (type) {
    case 0: return subtype < 7 ? kItems[subtype] : 57;
    case 1: return 416;
    case 2: return subtype < 6 ? kScenery[subtype] : 41;
    case 3: return 36;
    default: return 28;
  }
}

std::string WritePro(const ProFields& fields) {
  const int type = static_cast<int>(fields.pid >> 24);
  std::string bytes(ProFileLength(type, fields.subtype), '\0');
  auto put = [&](std::size_t offset, std::uint32_t value) {
    if (offset + 4 <= bytes.size()) WriteBE32(bytes.data() + offset, value);
  };
  put(0, fields.pid);
  put(4, fields.textId);
  put(8, fields.fid);
  put(12, fields.lightRadius);
  put(16, fields.lightIntensity);
  put(20, fields.flags);
  if (type == 0 || type == 2) {
    put(28, fields.scriptId);
    put(32, fields.subtype);
  }
  if (type == 0) put(52, fields.invenFid);
  return bytes;
}

}  // namespace hexlor
