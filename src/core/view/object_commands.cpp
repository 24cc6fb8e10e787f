// Copy, cut, paste and prototype replacement as the map window makes them: the change as one
// step, the images it needs, and the views afterwards.
#include "core/view/map_controller.h"

namespace hexlor {

CopiedGroup MapController::CopySelection() {
  // Copies only from the shown elevation.
  return hexlor::CopySelection(document_, view_.elevation);
}

bool MapController::CutSelection() {
  const CopiedGroup group = CopySelection();
  // Nothing copied: no undo step is opened and nothing is deleted.
  if (group.Empty()) return false;
  // Cut takes away only what it copied: what is selected on other elevations stays.
  CObjSet& objects = *document_.objects;
  for (int elevation : document_.header->PresentElevations()) {
    if (elevation == view_.elevation) continue;
    ObjectWalk walk;
    for (Record r = objects.First(elevation, walk); r != kNoRecord; r = objects.Next(walk, elevation)) {
      // Inventory entries are skipped; only the map objects' selection is cleared.
      if (!objects.IsInventoryEntry()) objects.Deselect();
    }
  }
  // A group without tiles must not take the selected tiles away with it.
  if (group.tiles.layer == CTileSet::Selection::kNone) {
    document_.tiles->ClearFloorSelection();
    document_.tiles->ClearRoofSelection();
  }
  const std::string name = "Cut " + SelectionName();
  document_.BeginStep(name);
  const bool cut = DeleteSelection();
  // The name is set again after the delete, so that the step is labelled as the cut.
  document_.NameStep(name);
  document_.EndStep();
  return cut;
}

PasteOutcome MapController::Paste(const CopiedGroup& group) {
  const PasteOutcome outcome = PasteGroup(document_, group, view_.elevation, PasteHex(), PasteTile());
  LoadSelectedImages();
  ObjectsEdited();
  return outcome;
}

int MapController::ReplacePrototype(const ReplaceTargets& targets, int toType, int toNumber,
                                    std::string& problem) {
  const int changed = hexlor::ReplacePrototype(document_, targets, toType, toNumber, problem);
  // The prototype is looked up only when something changed; its image id is the type in the top
  // byte and the art index below it.
  const CPro* pro = changed > 0 ? document_.Prototypes().Slot(toType, static_cast<std::uint32_t>(toNumber)) : nullptr;
  if (pro != nullptr && workspace_.frames) {
    workspace_.frames->LoadObjectImage((static_cast<std::uint32_t>(toType) << 24) | pro->ArtIndex());
  }
  ObjectsEdited();
  return changed;
}

void MapController::LoadSelectedImages() {
  if (!workspace_.frames) return;
  CObjSet& objects = *document_.objects;
  for (int elevation : document_.header->PresentElevations()) {
    bool inSelected = false;
    ObjectWalk walk;
    for (Record r = objects.First(elevation, walk); r != kNoRecord; r = objects.Next(walk, elevation)) {
      // Inventory entries take the selection of the map object before them, so the contents of a
      // selected container get their images loaded too.
      if (!objects.IsInventoryEntry()) inSelected = objects.IsSelected();
      if (inSelected) workspace_.frames->LoadObjectImage(objects.GetRawFid());
    }
  }
}

void MapController::ObjectsEdited() {
  host_.RefreshSelectionViews();
  // Forced, since the view origin has not moved.
  host_.RedrawMap(true);
}

}  // namespace hexlor
