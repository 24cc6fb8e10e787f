// A newer-generation compressed entry: one zlib stream.
#include "core/data/entry_stream.h"
#include "fuzz_support.h"

// Splits the input into a recorded size and packed bytes, opens a zlib entry stream over them and
// checks its seeks and reads against its own sequential read; the whole input, header included,
// also chooses the seeks; inputs PrepareStreamInput refuses end at once.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hexlor::fuzz::StreamInput input;
  if (!hexlor::fuzz::PrepareStreamInput(data, size, input)) return 0;
  hexlor::C_Z_PackedFile stream(input.file, 0, input.size, input.packedSize);
  hexlor::fuzz::CheckStream(stream, data, size);
  return 0;
}
