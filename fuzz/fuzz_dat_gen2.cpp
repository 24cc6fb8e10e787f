// The newer-generation archive directory and its entries.
#include <vector>

#include "core/platform/byte_order.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  if (bytes.size() >= 4) {
    const std::uint32_t folders = hexlor::ReadBE32(bytes.data());
    // Keep away from the folder counts that mark the older generation.
    if (folders == 1 || folders == 51) bytes[0] ^= 0x80;
  }
  hexlor::fuzz::ExerciseArchive(hexlor::fuzz::WriteScratchFile(bytes.data(), bytes.size()));
  return 0;
}
