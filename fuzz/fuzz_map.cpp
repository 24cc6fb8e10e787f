// The whole map reader (header, tiles, scripts, objects, the walk of every elevation) and,
// for maps it accepts, saving and a few edits of its objects and of the map as a whole.
#include "core/app/workspace.h"
#include "core/map/map_document.h"
#include "fuzz_support.h"
#include "writers/pro_writer.h"
#include "writers/text_writers.h"

namespace {

// A game with items of subtypes 0..6, scenery of subtypes 0..5, and a workspace over it.
struct MapGame {
  MapGame() {
    game.Put("color.pal", std::string(768, '\x10'));
    for (int type : {0, 2}) {
      std::vector<std::string> lines;
      const std::string folder = std::string("proto\\") + hexlor::TypeName(type) + "\\";
      for (std::uint32_t subtype = 0; subtype < 7; ++subtype) {
        lines.push_back(std::to_string(subtype) + ".pro");
        hexlor::ProFields fields;
        fields.pid = (static_cast<std::uint32_t>(type) << 24) | (subtype + 1);
        fields.subtype = subtype;
        game.Put(folder + lines.back(), hexlor::WritePro(fields));
      }
      game.Put(folder + hexlor::TypeName(type) + ".lst", hexlor::WriteLst(lines));
    }
    workspace.InitWorkspace();
  }

  hexlor::fuzz::ScratchGame game;
  hexlor::CLog log{"/dev/null"};
  hexlor::NoProgress progress;
  hexlor::DrawingDeviceFactory factory;
  hexlor::fuzz::SilentUserPrompts prompts;
  hexlor::Workspace workspace{game.utilities(), log, prompts, progress, factory};
};

}  // namespace

namespace {

// After every edit the section must still walk as a whole, and the saved bytes must open
// again and save back to the same bytes.
void CheckDocument(hexlor::MapDocument& document, MapGame& map) {
  if (!document.objects->WalkAll()) hexlor::fuzz::Fail("an edited map does not walk");
  const std::string bytes = document.Serialize();
  map.game.Put("saved.map", bytes);
  std::string problem;
  auto reopened =
      hexlor::MapDocument::Open(map.game.Folder() + "/saved.map", map.workspace, problem);
  if (!reopened || reopened->Serialize() != bytes) hexlor::fuzz::Fail("a saved map does not reopen to the same bytes");
}

// The first record of elevation 0 that passes the test; kNoRecord when none does.
template <typename Test>
hexlor::Record FindRecord(hexlor::CObjSet& objects, Test test) {
  hexlor::ObjectWalk walk;
  for (hexlor::Record r = objects.First(0, walk); r != hexlor::kNoRecord; r = objects.Next(walk, 0)) {
    if (test(objects)) return r;
  }
  return hexlor::kNoRecord;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MapGame map;
  map.game.Put("fuzz.map", data, size);
  std::string problem;
  auto document =
      hexlor::MapDocument::Open(map.game.Folder() + "/fuzz.map", map.workspace, problem);
  if (!document) return 0;
  CheckDocument(*document, map);
  hexlor::CObjSet& objects = *document->objects;

  const hexlor::Record owner = FindRecord(objects, [](hexlor::CObjSet& o) {
    return !o.IsInventoryEntry() && o.GetInventoryCount() > 0;
  });
  if (owner != hexlor::kNoRecord && objects.AddToInventory(owner, 0, 0, 1)) {
    CheckDocument(*document, map);
  }
  const hexlor::Record entry = FindRecord(objects, [](hexlor::CObjSet& o) { return o.IsInventoryEntry(); });
  if (entry != hexlor::kNoRecord && objects.RemoveInventoryEntry(entry)) CheckDocument(*document, map);
  const hexlor::Record first = FindRecord(objects, [](hexlor::CObjSet& o) { return !o.IsInventoryEntry(); });
  if (first != hexlor::kNoRecord) {
    objects.AssignScript(first, 3);
    CheckDocument(*document, map);
  }
  if (objects.AddObject(10, 10, 0, 0, 1)) CheckDocument(*document, map);
  hexlor::ObjectWalk walk;
  for (hexlor::Record r = objects.First(0, walk); r != hexlor::kNoRecord; r = objects.Next(walk, 0)) {
    if (!objects.IsInventoryEntry()) objects.Select();
  }
  if (objects.DeleteSelected()) CheckDocument(*document, map);
  // Changes to the whole map: each elevation taken away and given back (or the other way
  // round), a variable added and one removed.
  std::string error;
  for (int e = 0; e < 3; ++e) {
    const bool had = document->header->HasElevation(e);
    if (document->SetElevationPresent(e, !had, error)) CheckDocument(*document, map);
    if (document->SetElevationPresent(e, had, error)) CheckDocument(*document, map);
  }
  document->AddVariable(hexlor::CMap::Scope::kLocal);
  if (document->RemoveVariable(hexlor::CMap::Scope::kGlobal, 0, error)) CheckDocument(*document, map);
  return 0;
}
