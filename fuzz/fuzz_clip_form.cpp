// The clipboard text of a copy, read and pasted: every text is refused or pastes into a map
// (at an edge, where parts fall off) that still walks as a whole and reopens, and what is
// pasted plus what is left out is what was copied, objects and tile cells alike.
#include "core/map/map_document.h"
#include "core/map/new_map.h"
#include "core/map/object_clip.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static hexlor::fuzz::MapGame map;
  const std::string text(reinterpret_cast<const char*>(data), size);
  hexlor::CopiedGroup group;
  std::string problem;
  if (!hexlor::ReadClip(text, map.workspace, group, problem)) return 0;
  hexlor::NewMapOptions options;
  options.version = group.version;
  std::string bytes;
  if (!hexlor::NewMapBytes(options, bytes, problem)) return 0;
  auto document = hexlor::MapDocument::FromBytes(bytes, map.workspace, problem);
  if (!document) hexlor::fuzz::Fail("a new map does not open");
  const std::string before = document->Serialize();
  const hexlor::PasteOutcome outcome = hexlor::PasteGroup(*document, group, 1, {198, 3}, {97, 1});
  if (!document->objects->CheckWalk(problem)) hexlor::fuzz::Fail("a paste broke the object list");
  if (outcome.refused) {
    if (document->Serialize() != before) hexlor::fuzz::Fail("a refused paste changed the map");
    return 0;
  }
  const auto copiedObjects = static_cast<int>(group.objects.size());
  const int copiedCells = group.tiles.layer == hexlor::CTileSet::Selection::kNone
                              ? 0
                              : static_cast<int>(group.tiles.cells.size());
  if (outcome.objects + outcome.skippedObjects != copiedObjects) {
    hexlor::fuzz::Fail("pasted and left-out objects are not the objects copied");
  }
  if (outcome.tiles + outcome.skippedTiles != copiedCells) {
    hexlor::fuzz::Fail("pasted and left-out tiles are not the tiles copied");
  }
  if (document->objects->ElevationCount(1) != outcome.objects) {
    hexlor::fuzz::Fail("the elevation does not hold the objects the paste counts");
  }
  if (outcome.objects > 0 && !hexlor::MapDocument::FromBytes(document->Serialize(), map.workspace, problem)) {
    hexlor::fuzz::Fail("a map with a paste does not reopen");
  }
  return 0;
}
