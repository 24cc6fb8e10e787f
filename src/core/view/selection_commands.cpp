// The commands that select many objects at once: all, the inverse, the same prototype or
// script, a list of records; and where Paste puts things.
#include <set>

#include "core/view/map_controller.h"

namespace hexlor {

// Only objects the renderer reports as pickable in the view can end up selected, and all others
// lose their selection. The count after the change is returned.
int MapController::SelectPickable(const std::function<bool(CObjSet&)>& keep) {
  CObjSet& objects = *document_.objects;
  // Decide for every object first: keep may look at the selection as it was.
  std::vector<Record> chosen;
  renderer_.ForEachPickable(view_, [&](const ObjectSprite& sprite) {
    objects.SetCurrent(sprite.record);
    if (keep(objects)) chosen.push_back(sprite.record);
  });
  // DeselectAll clears every object, so selected objects outside the pickable set are dropped too.
  objects.DeselectAll();
  for (Record record : chosen) {
    objects.SetCurrent(record);
    objects.Select();
  }
  host_.RefreshSelectionViews();
  host_.RedrawMap(true);
  return objects.SelectedCount();
}

int MapController::SelectAllObjects() {
  return SelectPickable([](CObjSet&) { return true; });
}

int MapController::InvertSelection() {
  // The inversion covers pickable objects only, and unpickable ones end up unselected.
  return SelectPickable([](CObjSet& objects) { return !objects.IsSelected(); });
}

int MapController::SelectSame(const std::function<std::int64_t(CObjSet&)>& key) {
  // The keys of the selected objects of every elevation; -1 is no key (no script).
  CObjSet& objects = *document_.objects;
  std::set<std::int64_t> keys;
  for (int elevation : document_.header->PresentElevations()) {
    ObjectWalk walk;
    for (Record r = objects.First(elevation, walk); r != kNoRecord; r = objects.Next(walk, elevation)) {
      // Keys come from the selected objects on every present elevation, while the selection they
      // drive is limited to pickable objects.
      if (!objects.IsInventoryEntry() && objects.IsSelected()) keys.insert(key(objects));
    }
  }
  // -1 is removed so that objects without a script never match each other.
  keys.erase(-1);
  // With no key to match, the selection stays as it is and only the count is returned.
  if (keys.empty()) return objects.SelectedCount();
  return SelectPickable([&](CObjSet& set) { return keys.count(key(set)) != 0; });
}

int MapController::SelectSamePrototype() {
  return SelectSame([](CObjSet& objects) { return std::int64_t{objects.GetField(11)}; });
}

int MapController::SelectSameScript() {
  return SelectSame([](CObjSet& objects) { return std::int64_t{objects.GetEntryScriptNumber()}; });
}

void MapController::SelectRecords(const std::vector<Record>& records, bool centre) {
  CObjSet& objects = *document_.objects;
  objects.DeselectAll();
  // Only records a walk reaches are selected: a record held from before an edit never is.
  const std::set<Record> wanted(records.begin(), records.end());
  for (int elevation : document_.header->PresentElevations()) {
    ObjectWalk walk;
    for (Record r = objects.First(elevation, walk); r != kNoRecord; r = objects.Next(walk, elevation)) {
      if (!objects.IsInventoryEntry() && wanted.count(r) != 0) objects.Select();
    }
  }
  // The view moves only when the last selected object's hex lies outside the view.
  if (centre && objects.LastSelected() != kNoRecord) {
    objects.SetCurrent(objects.LastSelected());
    int x = 0, y = 0;
    objects.GetHex(x, y);
    const Point at = view_.HexToScreen(x, y);
    if (at.x < 0 || at.y < 0 || at.x >= view_.Width() || at.y >= view_.Height()) {
      const GridPoint world = CUtilites::HexToWorld(x, y);
      view_.CentreOn(world.x, world.y);
    }
  }
  host_.RefreshSelectionViews();
  host_.RedrawMap(true);
}

bool MapController::ShowPlace(const DiffPlace& place) {
  // An elevation the map lacks changes nothing and returns false.
  if (!document_.header->HasElevation(place.elevation)) return false;
  SetElevation(place.elevation);
  CObjSet& objects = *document_.objects;
  int index = 0;
  ObjectWalk walk;
  // A negative objectIndex skips the search and falls through to centring on the hex or tiles.
  for (Record r = objects.First(place.elevation, walk); r != kNoRecord && place.objectIndex >= 0;
       r = objects.Next(walk, place.elevation)) {
    if (objects.IsInventoryEntry()) continue;
    // Only records that are not inventory entries are counted, in walk order.
    if (index++ != place.objectIndex) continue;
    SelectRecords({r}, true);
    return true;
  }
  // A hex of 0 is treated as no hex. After that, a tile rectangle is centred on its midpoint.
  if (place.hex > 0) {
    const GridPoint world = CUtilites::HexToWorld(place.hex % CObjSet::kHexGrid, place.hex / CObjSet::kHexGrid);
    view_.CentreOn(world.x, world.y);
  } else if (place.x1 >= 0) {
    const GridPoint world = CUtilites::TileToWorld((place.x1 + place.x2) / 2, (place.y1 + place.y2) / 2);
    view_.CentreOn(world.x, world.y);
  }
  // Reaching here still returns true, even when nothing was centred.
  host_.RedrawMap(true);
  return true;
}

GridPoint MapController::PasteHex() const {
  // The mouse position is used while the mouse is in the view, and the view's centre otherwise.
  return mouseInView_ ? view_.ScreenToHex(cursorX, cursorY)
                      : view_.ScreenToHex(view_.Width() / 2, view_.Height() / 2);
}

GridPoint MapController::PasteTile() const {
  return mouseInView_ ? view_.ScreenToTile(cursorX, cursorY)
                      : view_.ScreenToTile(view_.Width() / 2, view_.Height() / 2);
}

}  // namespace hexlor
