// The whole map reader (header, tiles, scripts, objects, the walk of every elevation) and,
// for maps it accepts, the JSON text (which must make the same bytes again), saving and a
// few edits of its objects and of the map as a whole, each one step of the history that undo
// takes back to the bytes before it and redo makes again.
#include "core/app/workspace.h"
#include "core/map/map_document.h"
#include "core/map/prototype_census.h"
#include "fuzz_support.h"
#include "core/map/map_json.h"

using hexlor::fuzz::MapGame;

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

// Makes an edit as one step, checks the map, then that undo gives the bytes before the step
// and redo the bytes after it. An edit that changes nothing must leave the bytes as they were.
template <typename Edit>
void Step(hexlor::MapDocument& document, MapGame& map, Edit edit) {
  const std::string before = document.Serialize();
  const bool recorded = document.Change("fuzz edit", edit);
  const std::string after = document.Serialize();
  if (!recorded) {
    if (after != before) hexlor::fuzz::Fail("an edit outside any step changed the map");
    return;
  }
  CheckDocument(document, map);
  if (!document.Undo() || document.Serialize() != before) hexlor::fuzz::Fail("undo does not give the bytes before the step");
  if (!document.Redo() || document.Serialize() != after) hexlor::fuzz::Fail("redo does not give the bytes after the step");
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
  // Counting the prototypes a map uses walks what it can, also of a map the game refuses.
  hexlor::TakePrototypeCensus(std::string(reinterpret_cast<const char*>(data), size), map.workspace);
  std::string problem;
  auto document =
      hexlor::MapDocument::Open(map.game.Folder() + "/fuzz.map", map.workspace, problem);
  if (!document) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string text, back;
  if (!hexlor::ExportMapJson(bytes, map.workspace, text, problem)) {
    hexlor::fuzz::Fail("a map that opens is not exported");
  }
  if (!hexlor::ImportMapJson(text, map.workspace, back, problem) || back != bytes) {
    hexlor::fuzz::Fail("the JSON text of a map does not make the same bytes again");
  }
  CheckDocument(*document, map);
  hexlor::CObjSet& objects = *document->objects;

  const hexlor::Record owner = FindRecord(objects, [](hexlor::CObjSet& o) {
    return !o.IsInventoryEntry() && o.GetInventoryCount() > 0;
  });
  if (owner != hexlor::kNoRecord) Step(*document, map, [&] { objects.AddToInventory(owner, 0, 0, 1); });
  const hexlor::Record entry = FindRecord(objects, [](hexlor::CObjSet& o) { return o.IsInventoryEntry(); });
  if (entry != hexlor::kNoRecord) Step(*document, map, [&] { objects.RemoveInventoryEntry(entry); });
  const hexlor::Record first = FindRecord(objects, [](hexlor::CObjSet& o) { return !o.IsInventoryEntry(); });
  if (first != hexlor::kNoRecord) Step(*document, map, [&] { objects.AssignScript(first, 3); });
  Step(*document, map, [&] { objects.AddObject(10, 10, 0, 0, 1); });
  Step(*document, map, [&] {
    hexlor::ObjectWalk walk;
    for (hexlor::Record r = objects.First(0, walk); r != hexlor::kNoRecord; r = objects.Next(walk, 0)) {
      if (!objects.IsInventoryEntry()) objects.Select();
    }
    objects.DeleteSelected();
  });
  // Changes to the whole map: each elevation taken away and given back (or the other way
  // round), a variable added and one removed.
  std::string error;
  for (int e = 0; e < 3; ++e) {
    const bool had = document->header->HasElevation(e);
    Step(*document, map, [&] { document->SetElevationPresent(e, !had, error); });
    Step(*document, map, [&] { document->SetElevationPresent(e, had, error); });
  }
  Step(*document, map, [&] { document->AddVariable(hexlor::CMap::Scope::kLocal); });
  Step(*document, map, [&] { document->RemoveVariable(hexlor::CMap::Scope::kGlobal, 0, error); });
  return 0;
}
