/*
 * Carries out MapReader's checked reads. Take hands out the next bytes and advances, and TakeBE32
 * decodes a big-endian word from them. Refuse keeps only the first refusal, so the earliest offset
 * is the one reported.
 */
#include "core/map/map_reader.h"

#include "core/platform/byte_order.h"

namespace hexlor {

const std::uint8_t* MapReader::Take(std::size_t count, const std::string& what) {
  // Once failed, every Take returns nullptr without adding a message.
  if (Failed()) return nullptr;
  if (count > Remaining()) {
    Refuse("the file ends inside " + what + " (" + std::to_string(count) + " bytes needed, " +
               std::to_string(Remaining()) + " left)",
           position_);
    return nullptr;
  }
  const std::uint8_t* bytes = data_ + position_;
  position_ += count;
  return bytes;
}

bool MapReader::TakeBE32(std::uint32_t& value, const std::string& what) {
  const std::uint8_t* bytes = Take(4, what);
  if (bytes == nullptr) return false;
  value = ReadBE32(bytes);
  return true;
}

void MapReader::Refuse(const std::string& what, std::size_t offset) {
  // A later refusal never replaces the first.
  if (!Failed()) problem_ = what + " at offset " + std::to_string(offset);
}

}  // namespace hexlor
