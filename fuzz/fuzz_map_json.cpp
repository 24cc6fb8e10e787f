// The JSON text of a map, read: every text is refused or makes a map that opens, and that
// map's own text makes the same bytes again.
#include "core/map/map_document.h"
#include "core/map/map_json.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static hexlor::fuzz::MapGame map;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string bytes, problem;
  if (!hexlor::ImportMapJson(text, map.workspace, bytes, problem)) return 0;
  if (!hexlor::MapDocument::FromBytes(bytes, map.workspace, problem)) {
    hexlor::fuzz::Fail("an imported map does not open");
  }
  std::string again, back;
  if (!hexlor::ExportMapJson(bytes, map.workspace, again, problem) ||
      !hexlor::ImportMapJson(again, map.workspace, back, problem) || back != bytes) {
    hexlor::fuzz::Fail("an imported map's own text does not make it again");
  }
  return 0;
}
