// Two versions of a map compared and merged: for every map X that opens and a fixed base B,
// merge(B, B, X), merge(B, X, B) and merge(B, X, X) are X byte for byte without conflicts, and
// the diff of B and X lists something exactly when their bytes differ.
#include "core/map/map_diff.h"
#include "core/map/map_merge.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static hexlor::fuzz::MapGame map;
  static const std::string baseBytes = hexlor::fuzz::SeedMap(0x0C, 0);
  std::string problem;
  static const auto base = hexlor::MapParts::Read(baseBytes, map.workspace, problem);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto version = hexlor::MapParts::Read(bytes, map.workspace, problem);
  if (!base || !version) return 0;
  if (hexlor::DiffMaps(*base, *version).Empty() != (bytes == baseBytes)) {
    hexlor::fuzz::Fail("the diff does not tell whether the maps differ");
  }
  const hexlor::MapParts* sides[3][2] = {{base.get(), version.get()}, {version.get(), base.get()},
                                          {version.get(), version.get()}};
  for (const auto& [ours, theirs] : sides) {
    hexlor::MergeResult merged;
    if (!hexlor::MergeMaps(*base, *ours, *theirs, map.workspace, merged, problem) ||
        merged.bytes != bytes || !merged.conflicts.empty()) {
      hexlor::fuzz::Fail("a merge where one side kept the base is not the other side");
    }
  }
  return 0;
}
