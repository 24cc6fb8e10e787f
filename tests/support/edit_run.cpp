#include "support/edit_run.h"

#include <cstdio>
#include <random>
#include <sstream>

#include "core/map/object_clip.h"
#include "demo/installation.h"
#include "demo/maps.h"

namespace hexlor::test {

EditCheckSettings editCheckSettings;
DemoGame* DemoGame::instance = nullptr;

void DemoGame::SetUp() {
  std::string error;
  ASSERT_TRUE(demo::WriteDemoData(dir_.File("demo"), error)) << error;
}

const char* OpName(Op op) {
  static constexpr const char* kNames[] = {
      "elevation", "draw tile", "select area", "fill area", "add object", "select rectangle",
      "pick", "select more", "deselect all", "delete", "move", "add item", "remove item",
      "quantity", "raw field", "script", "flags", "replace", "copy and paste", "undo", "redo",
      "save"};
  return kNames[static_cast<int>(op)];
}

std::string Edit::Describe() const {
  std::ostringstream text;
  text << OpName(op) << " (" << v[0] << ", " << v[1] << ", " << v[2] << ", " << v[3] << ", "
       << v[4] << ")";
  return text.str();
}

std::vector<Edit> RandomEdits(std::uint32_t seed, int count, const std::function<bool(Op)>& allowed) {
  std::mt19937 rng(seed);
  std::vector<Edit> edits;
  for (int i = 0; i < count; ++i) {
    Edit edit;
    do {
      edit.op = static_cast<Op>(rng() % static_cast<unsigned>(Op::kCount));
    } while (allowed && !allowed(edit.op));
    for (std::uint32_t& value : edit.v) value = rng();
    edits.push_back(edit);
  }
  return edits;
}

const DemoMap& DemoMapAt(int which) {
  static const DemoMap maps[] = {{"millbrk", 2, demo::TownMap()},
                                 {"ashgrove", 2, demo::GroveMap()},
                                 {"hollow", 1, demo::HollowMap()}};
  return maps[which];
}

std::string DemoMapName(const ::testing::TestParamInfo<int>& info) {
  static const char* const kNames[] = {"Millbrook", "Ashgrove", "Hollow"};
  return kNames[info.param];
}

namespace {

// A coordinate that lands near the grid's edges as often as inside it: -3 .. size + 2.
int EdgeBiased(std::uint32_t random, int size) {
  switch (random % 4) {
    case 0: return static_cast<int>(random / 4 % 6) - 3;
    case 1: return size - 3 + static_cast<int>(random / 4 % 6);
    default: return static_cast<int>(random / 4 % static_cast<std::uint32_t>(size));
  }
}

}  // namespace

test::PrototypeFacts EditRun::Facts(int type, int number) {
  test::PrototypeFacts facts;
  CProSet& prototypes = *game_.workspace.prototypes;
  prototypes.LoadPro(type, static_cast<std::uint16_t>(number), 0);
  const CPro* pro = prototypes.Slot(type, static_cast<std::uint32_t>(number));
  if (pro == nullptr || !pro->IsLoaded()) return facts;
  facts.subtype = pro->Subtype();
  facts.artIndex = pro->ArtIndex();
  facts.flags = pro->Flags();
  // Items have seven subtypes, scenery six; a record of any other has no layout.
  facts.exists = (type != 0 || facts.subtype < 7) && (type != 2 || facts.subtype < 6) &&
                 (type <= 3 || type == 5);
  return facts;
}

bool EditRun::HoldsInventory(const MapObject& object) {
  const int type = static_cast<int>(object.pid >> 24);
  if (type == 1) return true;
  return type == 0 && Facts(0, static_cast<int>(object.pid & 0xFFFF)).subtype == 1;
}

Record EditRun::RecordOf(int elevation, std::size_t index) {
  ObjectWalk walk;
  std::size_t seen = 0;
  for (Record r = Objects().First(elevation, walk); r != kNoRecord; r = Objects().Next(walk, elevation)) {
    if (Objects().IsInventoryEntry()) continue;
    if (seen++ == index) return r;
  }
  return kNoRecord;
}

std::vector<char> EditRun::DocumentSelection(int elevation) {
  std::vector<char> selected;
  ObjectWalk walk;
  for (Record r = Objects().First(elevation, walk); r != kNoRecord; r = Objects().Next(walk, elevation)) {
    if (!Objects().IsInventoryEntry()) selected.push_back(Objects().IsSelected() ? 1 : 0);
  }
  return selected;
}

void EditRun::ClearSelections() {
  document_->tiles->ClearFloorSelection();
  document_->tiles->ClearRoofSelection();
  Objects().DeselectAll();
  model_.ClearArea();
  model_.ClearSelection();
}

void EditRun::UseTool(int tool) {
  view_.toolMode = tool;
  if (tool >= 1 && tool <= 6) ClearSelections();
}

bool EditRun::SelectOnly(std::uint32_t random, std::size_t& index) {
  const std::size_t count = model_.Objects(Elevation()).size();
  if (count == 0) return false;
  index = random % count;
  controller_->DeselectAllObjects(false);
  Objects().SetCurrent(RecordOf(Elevation(), index));
  Objects().Select();
  model_.ClearSelection();
  std::vector<char> selected(count, 0);
  selected[index] = 1;
  model_.SetSelected(Elevation(), selected);
  return true;
}

void EditRun::CentreOn(GridPoint world) {
  view_.viewX = world.x - view_.Width() / 2;
  view_.viewY = world.y - view_.Height() / 2;
}

void EditRun::ClickAt(int x, int y) {
  controller_->MouseDown(x, y, MouseButton::kLeft);
  controller_->Click();
  controller_->MouseUp(x, y, MouseButton::kLeft);
}

Record EditRun::EntryRecord(Record owner, int n) {
  ObjectWalk walk;
  for (Record r = Objects().First(Elevation(), walk); r != kNoRecord; r = Objects().Next(walk, Elevation())) {
    if (r != owner) continue;
    for (int i = 0; i <= n; ++i) r = Objects().Next(walk, Elevation());
    return r;
  }
  return kNoRecord;
}

// ---- the edits, made on the document and on the model ----

void EditRun::DrawTile(const Edit& edit) {
  const bool roof = edit.v[0] % 2 == 1;
  UseTool(roof ? 4 : 6);
  const int tiles = static_cast<int>(game_.workspace.lists->ArtList(4).size());
  choice_ = {4, static_cast<int>(edit.v[3] % static_cast<std::uint32_t>(tiles))};
  const GridPoint corner = CUtilites::TileToWorld(EdgeBiased(edit.v[1], 100), EdgeBiased(edit.v[2], 100));
  CentreOn({corner.x + 40, corner.y + 18});
  const GridPoint tile = view_.ScreenToTile(320, 240);
  ClickAt(320, 240);
  const auto id = static_cast<std::uint16_t>(choice_.item);
  if (roof) {
    model_.SetRoof(Elevation(), {tile.x, tile.y}, id);
  } else {
    model_.SetFloor(Elevation(), {tile.x, tile.y}, id);
  }
}

void EditRun::SelectArea(const Edit& edit) {
  const bool roof = edit.v[0] % 2 == 1;
  UseTool(roof ? 1 : 3);
  const GridPoint a = CUtilites::TileToWorld(EdgeBiased(edit.v[1], 100), EdgeBiased(edit.v[2], 100));
  const GridPoint b = CUtilites::TileToWorld(EdgeBiased(edit.v[3], 100), EdgeBiased(edit.v[4], 100));
  CentreOn({a.x + 40, a.y + 18});
  const int bx = 320 + b.x - a.x;
  const int by = 240 + b.y - a.y;
  controller_->MouseDown(320, 240, MouseButton::kLeft);
  controller_->MouseMove((320 + bx) / 2, (240 + by) / 2);
  controller_->MouseMove(bx, by);
  controller_->MouseUp(bx, by, MouseButton::kLeft);
  const GridPoint from = view_.ScreenToTile(320, 240);
  // A release that shares the press's x or y selects the single tile under the press.
  const GridPoint to = bx == 320 || by == 240 ? from : view_.ScreenToTile(bx, by);
  model_.SelectArea(roof, Elevation(), {from.x, from.y}, {to.x, to.y});
}

// Picks a tile in the palette's TILES tab (all tiles listed), which fills the selected area.
void EditRun::FillArea(const Edit& edit) {
  palette_->SetGlobalList(true);
  palette_->ChangeTab(4);
  const int tiles = static_cast<int>(game_.workspace.lists->ArtList(4).size()) - 1;
  const int tile = static_cast<int>(edit.v[0] % static_cast<std::uint32_t>(tiles));
  palette_->SetScrollPosition(tile);
  const int cell = tile - palette_->ScrollPosition();
  palette_->Pick(cell * 85 + 40);
  if (palette_->paletteItem == tile) model_.FillArea(static_cast<std::uint16_t>(tile));
}

void EditRun::AddObject(const Edit& edit) {
  UseTool(5);
  static constexpr int kTabs[] = {0, 1, 2, 3, 5, 6};
  const int tab = kTabs[edit.v[0] % 6];
  const int type = tab == 6 ? 0 : tab;
  const int count = static_cast<int>(game_.workspace.lists->ProtoList(type).size());
  const int number = 1 + static_cast<int>(edit.v[1] % static_cast<std::uint32_t>(count + 1));
  choice_ = {tab, number};
  GridPoint target{EdgeBiased(edit.v[2], 200), EdgeBiased(edit.v[3], 200)};
  const auto& objects = model_.Objects(Elevation());
  if (edit.v[4] % 3 == 0 && !objects.empty()) {  // on a hex taken already
    const std::int32_t position = objects[edit.v[2] % objects.size()].position;
    target = {position % 200, position / 200};
  }
  CentreOn(CUtilites::HexToWorld(target.x, target.y));
  const GridPoint hex = view_.ScreenToHex(320, 240);
  ClickAt(320, 240);
  model_.Insert(Elevation(), {hex.x, hex.y}, type, number, Facts(type, number));
}

void EditRun::SelectRect(const Edit& edit) {
  UseTool(2);
  const auto& objects = model_.Objects(Elevation());
  if (!objects.empty()) {
    const std::int32_t position = objects[edit.v[0] % objects.size()].position;
    CentreOn(CUtilites::HexToWorld(position % 200, position / 200));
  }
  const int x1 = 320 - static_cast<int>(edit.v[1] % 150);
  const int y1 = 240 - static_cast<int>(edit.v[2] % 150);
  const int x2 = 320 + static_cast<int>(edit.v[3] % 150);
  const int y2 = 240 + static_cast<int>(edit.v[4] % 60);
  controller_->MouseDown(x1, y1, MouseButton::kLeft);
  for (int step = 1; step <= 3; ++step) {
    controller_->MouseMove(x1 + (x2 - x1) * step / 3, y1 + (y2 - y1) * step / 3);
  }
  controller_->MouseUp(x2, y2, MouseButton::kLeft);
  SyncSelection();
}

void EditRun::Move(const Edit& edit) {
  UseTool(7);
  const int dx = static_cast<int>(edit.v[0] % 1601) - 800;
  const int dy = static_cast<int>(edit.v[1] % 1201) - 600;
  const int steps = 1 + static_cast<int>(edit.v[2] % 5);
  GridPoint press = view_.ScreenToHex(320, 240);
  controller_->MouseDown(320, 240, MouseButton::kLeft);
  for (int step = 1; step <= steps; ++step) {
    const int x = 320 + dx * step / steps;
    const int y = 240 + dy * step / steps;
    controller_->MouseMove(x, y);
    const GridPoint cursor = view_.ScreenToHex(x, y);
    const int hx = cursor.x - press.x;
    const int hy = cursor.y - press.y;
    if ((hx != 0 || hy != 0) && model_.SelectedCount() > 0 && model_.MoveSelected(Elevation(), hx, hy)) {
      press = cursor;
    }
  }
  controller_->MouseUp(320 + dx, 240 + dy, MouseButton::kLeft);
}

void EditRun::AddItem(const Edit& edit) {
  std::size_t owner = 0;
  if (!SelectOnly(edit.v[0], owner)) return;
  const int count = static_cast<int>(game_.workspace.lists->ProtoList(0).size());
  const int number = 1 + static_cast<int>(edit.v[1] % static_cast<std::uint32_t>(count + 1));
  inventory_->ResetInventoryView();
  inventory_->DrawInventory();
  inventory_->Add(edit.v[2] % 2 == 0 ? 0 : 6, number);
  const test::PrototypeFacts facts = Facts(0, number);
  if (facts.exists && HoldsInventory(model_.Objects(Elevation())[owner])) {
    model_.AddToInventory(Elevation(), static_cast<int>(owner), number, facts);
  }
}

// Removes an entry or changes its quantity, at any depth: through the panel's rows for the
// first three entries, through the object list for the others.
void EditRun::EditEntry(const Edit& edit) {
  std::vector<std::size_t> owners;
  const auto& objects = model_.Objects(Elevation());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (model_.EntryCount(Elevation(), static_cast<int>(i)) > 0) owners.push_back(i);
  }
  if (owners.empty()) return;
  const std::size_t owner = owners[edit.v[0] % owners.size()];
  std::size_t selected = 0;
  SelectOnly(static_cast<std::uint32_t>(owner), selected);
  const int entries = model_.EntryCount(Elevation(), static_cast<int>(owner));
  const int n = static_cast<int>(edit.v[1] % static_cast<std::uint32_t>(entries));
  const bool remove = edit.op == Op::kRemoveItem;
  const auto quantity = static_cast<std::int32_t>(edit.v[2] % 40000);
  if (n < InventoryPanel::kRows) {
    inventory_->ResetInventoryView();
    inventory_->DrawInventory();
    inventory_->PickRow(n * InventoryPanel::kRowHeight + 5);
    if (remove) {
      inventory_->Remove();
    } else {
      inventory_->Change([quantity](int) { return quantity; });
    }
  } else {
    // Entries the panel's rows do not reach: through the document, as one step.
    const Record entry = EntryRecord(RecordOf(Elevation(), owner), n);
    document_->Change(remove ? "Remove from inventory" : "Change amount", [&] {
      if (remove) {
        Objects().RemoveInventoryEntry(entry);
      } else {
        Objects().SetCurrent(entry);
        Objects().SetQuantity(quantity);
      }
    });
  }
  if (remove) {
    model_.RemoveEntry(Elevation(), static_cast<int>(owner), n);
  } else {
    model_.Entry(Elevation(), static_cast<int>(owner), n).quantity = quantity;
  }
}

void EditRun::PropertyEdit(const Edit& edit) {
  std::size_t index = 0;
  if (!SelectOnly(edit.v[0], index)) return;
  MapObject& object = model_.Objects(Elevation())[index];
  if (edit.op == Op::kScript) {
    const int items = static_cast<int>(game_.workspace.lists->ScriptList().size()) + 1;
    const int item = static_cast<int>(edit.v[1] % static_cast<std::uint32_t>(items));
    properties_.ChooseScript(item);
    model_.AssignScript(object, item - 1);
    return;
  }
  if (edit.op == Op::kFlags) {
    properties_.ChangeFlags(edit.v[1]);
    object.flags = edit.v[1];
    return;
  }
  // Raw fields the model holds, with values that keep or break the object list.
  static constexpr int kRows[] = {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 16, 17, 19, 22, 23, 24, 25};
  const int row = kRows[edit.v[1] % std::size(kRows)];
  std::uint32_t value = edit.v[2];
  switch (edit.v[3] % 5) {
    case 0: value = 0; break;
    case 1: value = 0xFFFFFFFF; break;
    case 2: value = (edit.v[2] % 6) << 24 | (edit.v[2] >> 8) % 12; break;  // another prototype
    case 3: value = edit.v[2] % 40000; break;                                // a hex
    default: break;
  }
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", value);
  std::string error;
  if (properties_.ApplyValue(row, text, error) == PropertiesModel::Apply::kApplied) {
    EditModel::SetField(object, row, value);
  }
}

// Replaces the prototype of the selected object, or of every object of one prototype on the
// shown elevation or on all, now and then by one of another type or one that does not exist.
void EditRun::Replace(const Edit& edit) {
  std::size_t index = 0;
  if (!SelectOnly(edit.v[0], index)) return;
  const std::uint32_t pid = model_.Objects(Elevation())[index].pid;
  EditModel::Replacement replacement;
  replacement.selected = edit.v[1] % 2 == 0;
  replacement.from = pid;
  replacement.elevation = replacement.selected || edit.v[1] % 4 == 1 ? -1 : Elevation();
  int type = static_cast<int>(pid >> 24);
  if (edit.v[4] % 6 == 0) type = static_cast<int>(edit.v[4] / 6 % 6);
  const int count = type == 4 || type > 5 ? 1 : static_cast<int>(game_.workspace.lists->ProtoList(type).size());
  const int number = 1 + static_cast<int>(edit.v[2] % static_cast<std::uint32_t>(count + 1));
  replacement.to = (static_cast<std::uint32_t>(type) << 24) | static_cast<std::uint32_t>(number);
  ReplaceTargets targets{replacement.selected, static_cast<int>(pid >> 24),
                         static_cast<int>(pid & 0xFFFFFF), replacement.elevation};
  std::string problem;
  controller_->ReplacePrototype(targets, type, number, problem);
  model_.Replace(replacement, [this](std::uint32_t p) {
    return Facts(static_cast<int>(p >> 24), static_cast<int>(p & 0xFFFFFF));
  });
}

// Copies (or cuts) the selection of the shown elevation, through the clipboard text, and
// pastes it near an edge as often as inside, on this elevation or another.
void EditRun::CopyPaste(const Edit& edit) {
  const bool cut = edit.v[0] % 3 == 1;
  const EditModel::Copy copied = model_.CopySelected(Elevation());
  const std::size_t before = Position();
  const CopiedGroup group = controller_->CopySelection();
  if (group.Empty()) return;
  if (cut) controller_->CutSelection();
  if (cut) {  // a step of its own, as in the window; it takes only what it copied
    for (int e : model_.Elevations()) {
      if (e != Elevation()) model_.SetSelected(e, std::vector<char>(model_.Objects(e).size(), 0));
    }
    if (copied.tiles) {
      model_.FillArea(CTileSet::kEmptyTile);
    } else {
      model_.ClearArea();
    }
    model_.DeleteSelected();
    Follow(Op::kCopyPaste, before);
  }
  std::string text, problem;
  CopiedGroup read;
  if (!WriteClip(group, game_.workspace, text, problem) || !ReadClip(text, game_.workspace, read, problem)) {
    failure = "the copy does not pass through its clipboard text: " + problem;
    return;
  }
  if (edit.v[0] % 3 == 2) {
    const std::vector<int> present = model_.Elevations();
    view_.elevation = present[edit.v[3] % present.size()];
  }
  CentreOn(CUtilites::HexToWorld(EdgeBiased(edit.v[1], 200), EdgeBiased(edit.v[2], 200)));
  const GridPoint hex = controller_->PasteHex();
  const GridPoint tile = controller_->PasteTile();
  controller_->Paste(read);
  // The tile under the first object's hex, or the area's first cell, goes under the mouse.
  GridPoint origin{copied.first.x, copied.first.y};
  if (!copied.objects.empty()) {
    const std::int32_t position = copied.objects.front().position;
    origin = TileOfHex({position % 200, position / 200});
  }
  model_.Paste(copied, Elevation(), {hex.x, hex.y}, {tile.x, tile.y}, {origin.x, origin.y},
               [](GridCell h, GridCell from, GridCell to) {
                 const GridPoint moved = ShiftHex({h.x, h.y}, {from.x, from.y}, {to.x, to.y});
                 return GridCell{moved.x, moved.y};
               });
}

void EditRun::Make(const Edit& edit) {
  switch (edit.op) {
    case Op::kElevation: {
      const std::vector<int> present = model_.Elevations();
      view_.elevation = present[edit.v[0] % present.size()];
      break;
    }
    case Op::kDrawTile: DrawTile(edit); break;
    case Op::kSelectArea: SelectArea(edit); break;
    case Op::kFillArea: FillArea(edit); break;
    case Op::kAddObject: AddObject(edit); break;
    case Op::kSelectRect: SelectRect(edit); break;
    case Op::kPick: {
      UseTool(2);
      const auto& objects = model_.Objects(Elevation());
      if (!objects.empty()) {
        const std::int32_t position = objects[edit.v[0] % objects.size()].position;
        CentreOn(CUtilites::HexToWorld(position % 200, position / 200));
      }
      ClickAt(320 + static_cast<int>(edit.v[1] % 9) - 4, 240 - static_cast<int>(edit.v[2] % 30));
      SyncSelection();
      break;
    }
    case Op::kSelectMore: {
      // Objects of several elevations selected at once, as the mini map's elevation switch
      // leaves them.
      const auto& objects = model_.Objects(Elevation());
      if (objects.empty()) break;
      const std::size_t index = edit.v[0] % objects.size();
      Objects().SetCurrent(RecordOf(Elevation(), index));
      Objects().Select();
      std::vector<char> selected = model_.Selected(Elevation());
      selected[index] = 1;
      model_.SetSelected(Elevation(), selected);
      break;
    }
    case Op::kDeselectAll:
      controller_->DeselectAllObjects(true);
      model_.ClearSelection();
      break;
    case Op::kDelete:
      if (model_.SelectedCount() == 0) break;
      controller_->KeyDown(MapKey::kDelete, false);
      model_.FillArea(CTileSet::kEmptyTile);
      model_.DeleteSelected();
      break;
    case Op::kMove: Move(edit); break;
    case Op::kAddItem: AddItem(edit); break;
    case Op::kRemoveItem:
    case Op::kQuantity: EditEntry(edit); break;
    case Op::kRawField:
    case Op::kScript:
    case Op::kFlags: PropertyEdit(edit); break;
    case Op::kReplace: Replace(edit); break;
    case Op::kCopyPaste: CopyPaste(edit); break;
    case Op::kUndo: document_->Undo(); break;
    case Op::kRedo: document_->Redo(); break;
    case Op::kSave: {
      std::string error;
      document_->Save(path_, error);
      model_.ClearSelection();
      model_.ClearArea();
      saved_ = static_cast<long>(Position());
      break;
    }
    case Op::kCount: break;
  }
}

void EditRun::Follow(Op op, std::size_t before) {
  const std::size_t position = Position();
  if (position == before) return;  // no step made, taken back or made again
  if (op == Op::kUndo || op == Op::kRedo) {
    model_.TakeMapFrom(states_[position]);
    SyncSelection();  // the step's own selection comes back with it
    return;
  }
  if (position > states_.size()) {
    failure = "one edit made more than one step of the history";
    return;
  }
  // The new step follows step position - 1: a save in the steps it ended cannot come back.
  if (saved_ > static_cast<long>(position) - 1) saved_ = -1;
  states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(position), states_.end());
  states_.push_back(model_);
}

// ---- the checks after every step ----

// Where two byte strings first differ, in words a reader can follow.
std::string FirstDifference(const std::string& got, const std::string& expected) {
  std::size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  return "the editor's bytes (" + std::to_string(got.size()) + ") differ from the model's (" +
         std::to_string(expected.size()) + ") first at offset " + std::to_string(at);
}

std::string EditRun::Check() {
  if (document_->HasUnrecordedChanges()) return "a change is in no step of the history";
  if (document_->IsModified() != (static_cast<long>(Position()) != saved_)) {
    return std::string("the map is ") + (document_->IsModified() ? "" : "not ") +
           "modified at step " + std::to_string(Position()) + ", saved at " + std::to_string(saved_);
  }
  std::string problem;
  if (!Objects().CheckWalk(problem)) return "the object list does not walk: " + problem;
  const std::string bytes = document_->Serialize();
  const std::string expected = WriteMap(model_.Map());
  if (bytes != expected) return FirstDifference(bytes, expected);
  for (int e : model_.Elevations()) {
    if (DocumentSelection(e) != model_.Selected(e)) {
      return "the selection of elevation " + std::to_string(e) + " differs from the model's";
    }
  }
  const std::string saved = game_.dir.Write("maps/saved.map", bytes);
  auto reopened = MapDocument::Open(saved, game_.workspace, problem);
  if (!reopened) return "the saved map does not open: " + problem;
  if (reopened->Serialize() != bytes) return "the reopened map saves other bytes";
  return {};
}

std::string EditRun::CheckUndoAndRedoOfEverything() {
  const std::string end = document_->Serialize();
  const std::size_t endPosition = Position();
  while (document_->Undo()) {
  }
  if (document_->Serialize() != WriteMap(states_.front().Map())) {
    return "undoing every step does not give the map as opened";
  }
  if (document_->IsModified() != (saved_ != 0)) return "undone to the start, the modified mark is wrong";
  for (std::size_t step = 0; step < endPosition; ++step) document_->Redo();
  if (document_->Serialize() != end) return "redoing every step does not give the end's map";
  return {};
}

}  // namespace hexlor::test
