/*
 * Drives a map editor with seeded random edits and makes each edit a second time on a simple
 * EditModel, so the two can be compared byte for byte. RandomEdits turns a seed into Edit records,
 * and Make sends each one to a method. That method acts on the document through the controller,
 * palette, inventory and properties panels, and applies the expected result to model_. Follow
 * stores a copy of the model for each history step in states_, the selection each step began with
 * in starts_, and the saved position in saved_, so that Undo and Redo can restore the matching
 * model. Check and CheckUndoAndRedoOfEverything compare the document with these records, and
 * DemoMapAt builds the shared demo maps once.
 */
#include "support/edit_run.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <sstream>

#include "core/map/object_clip.h"
#include "demo/installation.h"
#include "demo/maps.h"

namespace hexlor::test {

EditCheckSettings editCheckSettings;
DemoGame* DemoGame::instance = nullptr;

// Writes the demo data afresh under the fixture's directory; a failed write stops the test and
// prints the error the writer filled in.
void DemoGame::SetUp() {
  std::string error;
  ASSERT_TRUE(demo::WriteDemoData(dir_.File("demo"), error)) << error;
}

// The Op value indexes this table directly, so the names must stay in the same order as Op's
// enumerators.
const char* OpName(Op op) {
  static constexpr const char* kNames[] = {
      "elevation", "draw tile", "select area", "fill area", "add object", "select rectangle",
      "pick", "select more", "deselect all", "delete", "move", "add item", "remove item",
      "quantity", "raw field", "script", "flags", "replace", "copy and paste", "undo", "redo",
      "save", "select many", "object list delete", "zoom", "player start", "header word",
      "variable", "elevation present", "paste into another map"};
  return kNames[static_cast<int>(op)];
}

// These four edit the map as a whole (start, header words, variables, elevations) rather than the
// tiles or objects of one elevation.
bool ChangesWholeMap(Op op) {
  return op == Op::kPlayerStart || op == Op::kHeaderWord || op == Op::kVariable ||
         op == Op::kElevationPresent;
}

// Prints the op with all five random words, which together decide everything the edit does.
std::string Edit::Describe() const {
  std::ostringstream text;
  text << OpName(op) << " (" << v[0] << ", " << v[1] << ", " << v[2] << ", " << v[3] << ", "
       << v[4] << ")";
  return text.str();
}

// std::mt19937 is deterministic, so the same seed, count and filter always give the same list. An
// op the filter rejects is drawn again from the same generator, which shifts every later value. A
// null filter accepts every op, and a filter must accept at least one op or the loop cannot end.
std::vector<Edit> RandomEdits(std::uint32_t seed, int count, const std::function<bool(Op)>& allowed) {
  std::mt19937 rng(seed);
  std::vector<Edit> edits;
  for (int i = 0; i < count; ++i) {
    Edit edit;
    do {
      // Each op draw comes first, and then its five words are drawn from the same generator.
      edit.op = static_cast<Op>(rng() % static_cast<unsigned>(Op::kCount));
    } while (allowed && !allowed(edit.op));
    for (std::uint32_t& value : edit.v) value = rng();
    edits.push_back(edit);
  }
  return edits;
}

namespace {

// The absent-elevation flags of the layouts after the three demo maps.
constexpr std::uint32_t kLayoutFlags[kLayouts - kDemoMaps] = {0x02, 0x04, 0x06, 0x08, 0x0A, 0x0C};

// A map of all three elevations with only those the flags leave present: the others' tiles
// and objects go, and the player starts on the lowest elevation left.
MapFile WithElevations(MapFile map, std::uint32_t absent) {
  // map.cells holds 100 by 100 tiles per elevation, back to back, so elevation e starts at e *
  // kCells. Bit 0x02 << e marks elevation e absent. For example, absent 0x06 drops the objects of
  // elevations 0 and 1, keeps only elevation 2's block of cells, and sets the start elevation to
  // 2, since the elevation keeps its original number.
  constexpr std::size_t kCells = 100 * 100;
  std::vector<std::uint32_t> cells;
  for (int e = 2; e >= 0; --e) {
    if ((absent & (0x02u << e)) == 0) continue;
    map.objects[static_cast<std::size_t>(e)].clear();
  }
  for (int e = 0; e < 3; ++e) {
    if ((absent & (0x02u << e)) != 0) continue;
    // cells is empty only before the first kept elevation is copied, so the lowest kept elevation
    // becomes the start.
    if (cells.empty()) map.start.elevation = e;
    const auto from = map.cells.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(e) * kCells);
    cells.insert(cells.end(), from, from + static_cast<std::ptrdiff_t>(kCells));
  }
  // The cells are now the kept elevations in ascending order, kCells each.
  map.cells = std::move(cells);
  // OR keeps any flag bits the map already had.
  map.flags |= absent;
  return map;
}

// Appends the digits of the kept elevations: absent 0x06 gives "MillbrookOnly2" and absent 0x08
// gives "MillbrookOnly01". DemoMapName turns these into test parameter names, so each must be
// distinct and contain only letters and digits.
std::string LayoutName(std::uint32_t absent) {
  std::string name = "MillbrookOnly";
  for (int e = 0; e < 3; ++e) {
    if ((absent & (0x02u << e)) == 0) name += std::to_string(e);
  }
  return name;
}

}  // namespace

// The list is built on the first call, through a function-local static. Indices 0 to 2 are the
// three demo maps, and then there is one layout per kLayoutFlags entry. The index is not checked,
// so it must be below the list's size.
const DemoMap& DemoMapAt(int which) {
  static const std::vector<DemoMap> maps = [] {
    std::vector<DemoMap> all{{"Millbrook", 2, demo::TownMap()},
                             {"Ashgrove", 2, demo::GroveMap()},
                             {"Hollow", 1, demo::HollowMap()}};
    for (std::uint32_t absent : kLayoutFlags) {
      // WithElevations takes its map by value, so each layout starts from its own copy of
      // Millbrook's map.
      all.push_back({LayoutName(absent), 2, WithElevations(all.front().map, absent)});
    }
    return all;
  }();
  return maps[static_cast<std::size_t>(which)];
}

std::string DemoMapName(const ::testing::TestParamInfo<int>& info) {
  return DemoMapAt(info.param).name;
}

namespace {

// Where two byte strings first differ, in words a reader can follow.
std::string FirstDifference(const std::string& got, const std::string& expected) {
  // Stops at the first unequal byte, or at the shorter length when one string is a prefix of the
  // other. For example, "abc" and "abd" give 2, and "ab" and "abc" give 2 as well.
  std::size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  return "the editor's bytes (" + std::to_string(got.size()) + ") differ from the model's (" +
         std::to_string(expected.size()) + ") first at offset " + std::to_string(at);
}

// A coordinate that lands near the grid's edges as often as inside it: -3 .. size + 2.
int EdgeBiased(std::uint32_t random, int size) {
  // The two low bits choose the case, and random / 4 gives the offset, so the choice does not bias
  // the offset. With size 100, case 0 gives -3 to 2, case 1 gives 97 to 102, and the other cases
  // give 0 to 99. size must not be 0.
  switch (random % 4) {
    case 0: return static_cast<int>(random / 4 % 6) - 3;
    case 1: return size - 3 + static_cast<int>(random / 4 % 6);
    default: return static_cast<int>(random / 4 % static_cast<std::uint32_t>(size));
  }
}

}  // namespace

// Loads the prototype on demand. A slot that is missing or not loaded leaves the facts as
// default-constructed.
test::PrototypeFacts EditRun::Facts(int type, int number) {
  test::PrototypeFacts facts;
  CProSet& prototypes = *game_.workspace.prototypes;
  prototypes.LoadPro(type, static_cast<std::uint16_t>(number), 0);
  const CPro* pro = prototypes.Slot(type, static_cast<std::uint32_t>(number));
  if (pro == nullptr || !pro->IsLoaded()) return facts;
  facts.subtype = pro->Subtype();
  facts.artIndex = pro->ArtIndex();
  facts.flags = pro->Flags();
  facts.lightRadius = pro->LightRadius();
  facts.lightIntensity = pro->LightIntensity();
  // Items have seven subtypes, scenery six; a record of any other has no layout.
  facts.exists = (type != 0 || facts.subtype < 7) && (type != 2 || facts.subtype < 6) &&
                 (type <= 3 || type == 5);
  return facts;
}

// The top byte of pid is the type and its low 16 bits the number. Type 1 always holds an
// inventory, and type 0 does only when the prototype's subtype is 1.
bool EditRun::HoldsInventory(const MapObject& object) {
  const int type = static_cast<int>(object.pid >> 24);
  if (type == 1) return true;
  return type == 0 && Facts(0, static_cast<int>(object.pid & 0xFFFF)).subtype == 1;
}

// index counts only top-level objects and skips inventory entries, matching the order of
// model_.Objects(elevation). IsInventoryEntry asks about the record the walk has just reached. An
// index past the end gives kNoRecord.
Record EditRun::RecordOf(int elevation, std::size_t index) {
  ObjectWalk walk;
  std::size_t seen = 0;
  for (Record r = Objects().First(elevation, walk); r != kNoRecord; r = Objects().Next(walk, elevation)) {
    if (Objects().IsInventoryEntry()) continue;
    if (seen++ == index) return r;
  }
  return kNoRecord;
}

// One entry per top-level object, in walk order, which is the same shape as model_.Selected, so
// Check can compare the two directly.
std::vector<char> EditRun::DocumentSelection(int elevation) {
  std::vector<char> selected;
  ObjectWalk walk;
  for (Record r = Objects().First(elevation, walk); r != kNoRecord; r = Objects().Next(walk, elevation)) {
    if (!Objects().IsInventoryEntry()) selected.push_back(Objects().IsSelected() ? 1 : 0);
  }
  return selected;
}

// Clears the floor and roof tile selections and the object selection in both the document and the
// model, so the two stay in step.
void EditRun::ClearSelections() {
  document_->tiles->ClearFloorSelection();
  document_->tiles->ClearRoofSelection();
  Objects().DeselectAll();
  model_.ClearArea();
  model_.ClearSelection();
}

// Tools 1 to 6 clear every selection on the switch, while other tools, such as 7 used by Move,
// keep it. The step start is noted again because the selection may have just changed.
void EditRun::UseTool(int tool) {
  view_.toolMode = tool;
  if (tool >= 1 && tool <= 6) ClearSelections();
  NoteStepStart();
}

// Returns false with index untouched when the shown elevation has no objects. For example, 5
// objects and random 12 give index 2. A random value below the count selects exactly that object,
// which EditEntry relies on. The model's selection on every other elevation is cleared too.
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
  NoteStepStart();
  return true;
}

void EditRun::CentreOn(GridPoint world) { view_.CentreOn(world.x, world.y); }

// Press, click and release at one point with the left button, in that order.
void EditRun::ClickAt(int x, int y) {
  controller_->MouseDown(x, y, MouseButton::kLeft);
  controller_->Click();
  controller_->MouseUp(x, y, MouseButton::kLeft);
}

// Finds owner in the walk, then takes the record n + 1 steps after it, so n = 0 is the record
// directly after the owner. An owner that is not found gives kNoRecord.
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
  // An odd v[0] draws on the roof with tool 4, and an even one on the floor with tool 6.
  const bool roof = edit.v[0] % 2 == 1;
  UseTool(roof ? 4 : 6);
  const int tiles = static_cast<int>(game_.workspace.lists->ArtList(4).size());
  // The art list for tiles must not be empty, or the modulo divides by zero.
  choice_ = {4, static_cast<int>(edit.v[3] % static_cast<std::uint32_t>(tiles))};
  const GridPoint corner = CUtilites::TileToWorld(EdgeBiased(edit.v[1], 100), EdgeBiased(edit.v[2], 100));
  CentreOn({corner.x + 40, corner.y + 18});
  // The tile is read at the same screen point the click goes to, so the model edits whichever tile
  // the view shows there, even for an edge-biased corner that lies off the grid.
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
  const Point release = view_.WorldToScreen(b.x + 40, b.y + 18);
  const int bx = static_cast<int>(release.x);
  const int by = static_cast<int>(release.y);
  // Press, a move to the midpoint, then a move and release at the far tile, so the editor sees a
  // drag.
  controller_->MouseDown(320, 240, MouseButton::kLeft);
  controller_->MouseMove((320 + bx) / 2, (240 + by) / 2);
  controller_->MouseMove(bx, by);
  controller_->MouseUp(bx, by, MouseButton::kLeft);
  const GridPoint from = view_.ScreenToTile(320, 240);
  // A release that shares the press's x or y selects the single tile under the press.
  const GridPoint to = bx == 320 || by == 240 ? from : view_.ScreenToTile(bx, by);
  // from is read after the drag, from the view left in place.
  model_.SelectArea(roof, Elevation(), {from.x, from.y}, {to.x, to.y});
}

// Picks a tile in the palette's TILES tab (all tiles listed), which fills the selected area.
void EditRun::FillArea(const Edit& edit) {
  palette_->SetGlobalList(true);
  palette_->ChangeTab(4);
  // The size minus one makes the chosen tile fall in 0 to size - 2.
  const int tiles = static_cast<int>(game_.workspace.lists->ArtList(4).size()) - 1;
  const int tile = static_cast<int>(edit.v[0] % static_cast<std::uint32_t>(tiles));
  palette_->SetScrollPosition(tile);
  // The palette may not scroll all the way to the tile, so the pick goes to the tile's row offset
  // from the scroll position the palette actually reached.
  const int cell = tile - palette_->ScrollPosition();
  palette_->Pick(cell * 85 + 40);
  // The model fills only when the palette really picked that tile. A pick that missed expects the
  // document to leave the area unchanged.
  if (palette_->paletteItem == tile) model_.FillArea(static_cast<std::uint16_t>(tile));
}

void EditRun::AddObject(const Edit& edit) {
  UseTool(5);
  // There is no tab 4, and tab 6 puts an object of type 0.
  static constexpr int kTabs[] = {0, 1, 2, 3, 5, 6};
  const int tab = kTabs[edit.v[0] % 6];
  const int type = tab == 6 ? 0 : tab;
  const int count = static_cast<int>(game_.workspace.lists->ProtoList(type).size());
  // The number falls in 1 to count + 1, so it is sometimes one past the list. For example, count
  // 10 gives 1 to 11, and Facts then reports whether that prototype exists.
  const int number = 1 + static_cast<int>(edit.v[1] % static_cast<std::uint32_t>(count + 1));
  choice_ = {tab, number};
  GridPoint target{EdgeBiased(edit.v[2], 200), EdgeBiased(edit.v[3], 200)};
  const auto& objects = model_.Objects(Elevation());
  // About a third of the time the target is the hex of an existing object. Positions are y * 200 +
  // x.
  if (edit.v[4] % 3 == 0 && !objects.empty()) {  // on a hex taken already
    const std::int32_t position = objects[edit.v[2] % objects.size()].position;
    target = {position % 200, position / 200};
  }
  CentreOn(CUtilites::HexToWorld(target.x, target.y));
  const GridPoint hex = view_.ScreenToHex(320, 240);
  ClickAt(320, 240);
  // The hex was read at the clicked point before the click, and the model receives the prototype's
  // facts to decide what the insert makes.
  model_.Insert(Elevation(), {hex.x, hex.y}, type, number, Facts(type, number));
}

void EditRun::SelectRect(const Edit& edit) {
  UseTool(2);
  const auto& objects = model_.Objects(Elevation());
  if (!objects.empty()) {
    const std::int32_t position = objects[edit.v[0] % objects.size()].position;
    CentreOn(CUtilites::HexToWorld(position % 200, position / 200));
  }
  // The rectangle reaches up to 149 pixels left, up and right of 320,240, but only up to 59 pixels
  // down.
  const int x1 = 320 - static_cast<int>(edit.v[1] % 150);
  const int y1 = 240 - static_cast<int>(edit.v[2] % 150);
  const int x2 = 320 + static_cast<int>(edit.v[3] % 150);
  const int y2 = 240 + static_cast<int>(edit.v[4] % 60);
  controller_->MouseDown(x1, y1, MouseButton::kLeft);
  for (int step = 1; step <= 3; ++step) {
    // Three moves at thirds of the way from corner to corner, ending on the release point.
    controller_->MouseMove(x1 + (x2 - x1) * step / 3, y1 + (y2 - y1) * step / 3);
  }
  controller_->MouseUp(x2, y2, MouseButton::kLeft);
  SyncSelection();
}

void EditRun::Move(const Edit& edit) {
  UseTool(7);
  // dx falls in -800 to 800, dy in -600 to 600, and there are 1 to 5 steps.
  const int dx = static_cast<int>(edit.v[0] % 1601) - 800;
  const int dy = static_cast<int>(edit.v[1] % 1201) - 600;
  const int steps = 1 + static_cast<int>(edit.v[2] % 5);
  GridPoint press = view_.ScreenToHex(320, 240);
  controller_->MouseDown(320, 240, MouseButton::kLeft);
  for (int step = 1; step <= steps; ++step) {
    // Integer interpolation makes the last step land exactly on 320 + dx, 240 + dy.
    const int x = 320 + dx * step / steps;
    const int y = 240 + dy * step / steps;
    controller_->MouseMove(x, y);
    const GridPoint cursor = view_.ScreenToHex(x, y);
    const int hx = cursor.x - press.x;
    const int hy = cursor.y - press.y;
    // press moves only when the model accepts a move, so a refused delta carries into the next
    // step. For example, with press at (10,10), a refused move to (12,10) followed by a cursor at
    // (14,10) tries hx = 4.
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
  // As in AddObject, the number can be one past the item list.
  const int number = 1 + static_cast<int>(edit.v[1] % static_cast<std::uint32_t>(count + 1));
  inventory_->ResetInventoryView();
  inventory_->DrawInventory();
  inventory_->Add(edit.v[2] % 2 == 0 ? 0 : 6, number);
  const test::PrototypeFacts facts = Facts(0, number);
  // The model adds the entry only for an existing prototype on an owner that holds an inventory;
  // otherwise no change is expected.
  if (facts.exists && HoldsInventory(model_.Objects(Elevation())[owner])) {
    model_.AddToInventory(Elevation(), static_cast<int>(owner), number, facts);
  }
}

// Removes an entry or changes its quantity, at any depth: through the panel's rows for the
// first three entries, through the object list for the others.
void EditRun::EditEntry(const Edit& edit) {
  // Only objects of the shown elevation that already have entries can be chosen.
  std::vector<std::size_t> owners;
  const auto& objects = model_.Objects(Elevation());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (model_.EntryCount(Elevation(), static_cast<int>(i)) > 0) owners.push_back(i);
  }
  if (owners.empty()) return;
  const std::size_t owner = owners[edit.v[0] % owners.size()];
  std::size_t selected = 0;
  // owner is below the object count, so SelectOnly selects exactly this object.
  SelectOnly(static_cast<std::uint32_t>(owner), selected);
  const int entries = model_.EntryCount(Elevation(), static_cast<int>(owner));
  // entries is at least 1 here, so n falls in 0 to entries - 1, and quantity falls in 0 to 39999.
  const int n = static_cast<int>(edit.v[1] % static_cast<std::uint32_t>(entries));
  const bool remove = edit.op == Op::kRemoveItem;
  const auto quantity = static_cast<std::int32_t>(edit.v[2] % 40000);
  if (n < InventoryPanel::kRows) {
    inventory_->ResetInventoryView();
    inventory_->DrawInventory();
    // The y offset of 5 lands inside row n.
    inventory_->PickRow(n * InventoryPanel::kRowHeight + 5);
    if (remove) {
      inventory_->Remove();
    } else {
      // The callback ignores the old amount and always returns quantity.
      inventory_->Change([quantity](int) { return quantity; });
    }
  } else {
    // Entries the panel's rows do not reach: through the document, as one step.
    const Record entry = EntryRecord(RecordOf(Elevation(), owner), n);
    // The edit is wrapped in one named document change, so it makes a single history step like the
    // panel's edits.
    document_->Change(remove ? "Remove from inventory" : "Change amount", [&] {
      if (remove) {
        Objects().RemoveInventoryEntry(entry);
      } else {
        Objects().SetCurrent(entry);
        Objects().SetQuantity(quantity);
      }
    });
  }
  // The model gets the same removal or amount on either path.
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
    // Choice 0 reaches the model as -1, and choice k as script k - 1.
    const int items = static_cast<int>(game_.workspace.lists->ScriptList().size()) + 1;
    const int item = static_cast<int>(edit.v[1] % static_cast<std::uint32_t>(items));
    properties_.ChooseScript(item);
    model_.AssignScript(object, item - 1);
    return;
  }
  if (edit.op == Op::kFlags) {
    properties_.ChangeFlags(edit.v[1]);
    // The whole word given to the panel replaces the model's flags.
    object.flags = edit.v[1];
    return;
  }
  // Raw fields the model holds, with values that keep or break the object list.
  static constexpr int kRows[] = {1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 16, 17, 19, 22, 23, 24, 25};
  const int row = kRows[edit.v[1] % std::size(kRows)];
  std::uint32_t value = edit.v[2];
  // v[3] chooses 0, all ones, a prototype-shaped value (type 0 to 5 in the top byte, number 0 to
  // 11), a hex 0 to 39999, or the raw word.
  switch (edit.v[3] % 5) {
    case 0: value = 0; break;
    case 1: value = 0xFFFFFFFF; break;
    case 2: value = (edit.v[2] % 6) << 24 | (edit.v[2] >> 8) % 12; break;  // another prototype
    case 3: value = edit.v[2] % 40000; break;                                // a hex
    default: break;
  }
  char text[16];
  // "0x" and eight hex digits plus the terminator fit in 16 bytes.
  std::snprintf(text, sizeof text, "0x%08x", value);
  std::string error;
  // The model takes the value only when the panel reports it applied, so a refused value leaves
  // both unchanged.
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
  // An even v[1] replaces the selected object only. Otherwise, v[1] % 4 == 1 covers every
  // elevation and v[1] % 4 == 3 covers the shown one. For example, v[1] = 5 covers all elevations
  // and v[1] = 7 only the shown one.
  replacement.selected = edit.v[1] % 2 == 0;
  replacement.from = pid;
  replacement.elevation = replacement.selected || edit.v[1] % 4 == 1 ? -1 : Elevation();
  int type = static_cast<int>(pid >> 24);
  // One time in six the new type is v[4] / 6 % 6, which may differ from the old one.
  if (edit.v[4] % 6 == 0) type = static_cast<int>(edit.v[4] / 6 % 6);
  // Type 4, or any type above 5, has no list read here, so the number is 1 or 2.
  const int count = type == 4 || type > 5 ? 1 : static_cast<int>(game_.workspace.lists->ProtoList(type).size());
  const int number = 1 + static_cast<int>(edit.v[2] % static_cast<std::uint32_t>(count + 1));
  replacement.to = (static_cast<std::uint32_t>(type) << 24) | static_cast<std::uint32_t>(number);
  ReplaceTargets targets{replacement.selected, static_cast<int>(pid >> 24),
                         static_cast<int>(pid & 0xFFFFFF), replacement.elevation};
  std::string problem;
  controller_->ReplacePrototype(targets, type, number, problem);
  // The model looks up facts for each new pid it writes.
  model_.Replace(replacement, [this](std::uint32_t p) {
    return Facts(static_cast<int>(p >> 24), static_cast<int>(p & 0xFFFFFF));
  });
}

// Copies (or cuts) the selection of the shown elevation, through the clipboard text, and
// pastes it near an edge as often as inside, on this elevation or another.
void EditRun::CopyPaste(const Edit& edit) {
  // v[0] % 3 of 1 cuts, 2 pastes on a present elevation chosen by v[3], and 0 copies and pastes on
  // the shown elevation.
  const bool cut = edit.v[0] % 3 == 1;
  const EditModel::Copy copied = model_.CopySelected(Elevation());
  // The position before the cut lets Follow record the cut as its own step.
  const std::size_t before = Position();
  const CopiedGroup group = controller_->CopySelection();
  const bool empty = copied.objects.empty() && !copied.tiles;
  // If the document and the model disagree on whether anything was copied, the edit is reported
  // and stops.
  if (group.Empty() != empty) {
    failure = std::string("the copy is ") + (group.Empty() ? "empty" : "not empty") +
              " where the model's is " + (empty ? "empty" : "not");
    return;
  }
  if (empty) return;
  if (cut) controller_->CutSelection();
  if (cut) {  // a step of its own, as in the window; it takes only what it copied
    for (int e : model_.Elevations()) {
      // The cut takes only the shown elevation, so the model drops the selection of every other
      // elevation before deleting.
      if (e != Elevation()) model_.SetSelected(e, std::vector<char>(model_.Objects(e).size(), 0));
    }
    if (copied.tiles) {
      model_.FillArea(CTileSet::kEmptyTile);
    } else {
      model_.ClearArea();
    }
    model_.DeleteSelected();
    Follow(Op::kCopyPaste, before);
    // The paste's step starts from the selection the cut left.
    NoteStepStart();
  }
  std::string text, problem;
  CopiedGroup read;
  // What gets pasted is the group read back from the clipboard text, so every paste also tests the
  // text format.
  if (!WriteClip(group, game_.workspace, text, problem) || !ReadClip(text, game_.workspace, read, problem)) {
    failure = "the copy does not pass through its clipboard text: " + problem;
    return;
  }
  if (edit.v[0] % 3 == 2) {
    const std::vector<int> present = model_.Elevations();
    view_.elevation = present[edit.v[3] % present.size()];
  }
  CentreOn(CUtilites::HexToWorld(EdgeBiased(edit.v[1], 200), EdgeBiased(edit.v[2], 200)));
  // The paste hex and tile are read before Paste, from the freshly centred view.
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

// ---- selecting many, the object list, the whole map ----

bool EditRun::Pickable(const MapObject& object) const {
  // A critter's image id keeps a direction in bits 28 to 30: the type is bits 24 to 27.
  const int imageType = static_cast<int>(object.fid >> 24 & 0x0F);
  // Image types above 5 are never picked.
  if (imageType > 5) return false;
  // Blockers and scroll blockers show (and are picked) with their own layers.
  const int kind = CUtilites::BlockerKind(static_cast<int>(object.pid >> 24),
                                          static_cast<int>(object.pid & 0xFFFFFF));
  // A blocker kind other than the two blocker layers is never picked. Those two are picked only
  // while their layer is visible.
  if (kind != 0) {
    return (kind == kLayerBlockers || kind == kLayerScrollBlockers) &&
           view_.layerVisible[static_cast<std::size_t>(kind)];
  }
  return view_.layerVisible[static_cast<std::size_t>(imageType)];
}

// Select All, Invert Selection, Select Same Prototype or Select Same Script, as the Edit menu
// gives them: each makes the chosen objects of the shown elevation the whole selection.
void EditRun::SelectMany(const Edit& edit) {
  const auto& objects = model_.Objects(Elevation());
  const std::vector<char>& selected = model_.Selected(Elevation());
  // The keys of the selected objects of every elevation: prototypes, or entry script numbers.
  const bool byScript = edit.v[0] % 4 == 3;
  // The key is the prototype, or for the same-script choice the script number: the entry whose
  // first word equals scriptId gives its number word, at a byte offset divided by 4.
  auto key = [&](const MapObject& o) -> std::int64_t {
    if (!byScript) return o.pid;
    const int type = static_cast<int>(static_cast<std::uint32_t>(o.scriptId) >> 24);
    if (o.scriptId == -1 || type >= script_entry::kTypes) return -1;
    for (const MapScript& script : model_.Scripts()[static_cast<std::size_t>(type)]) {
      if (script.words[0] != static_cast<std::uint32_t>(o.scriptId)) continue;
      return static_cast<std::int32_t>(script.words[script_entry::ScriptNumberOffset(type) / 4]);
    }
    return -1;
  };
  // Keys come from the selected objects of every elevation, but only the shown elevation's objects
  // are chosen.
  std::set<std::int64_t> keys;
  for (int e : model_.Elevations()) {
    for (std::size_t i = 0; i < model_.Objects(e).size(); ++i) {
      if (model_.Selected(e)[i]) keys.insert(key(model_.Objects(e)[i]));
    }
  }
  // Dropping -1 keeps objects without a script from matching each other.
  keys.erase(-1);
  std::vector<char> chosen(objects.size(), 0);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // An unpickable object is never chosen, even by Select All, and Invert leaves it unselected.
    if (!Pickable(objects[i])) continue;
    switch (edit.v[0] % 4) {
      case 0: chosen[i] = 1; break;
      case 1: chosen[i] = selected[i] ? 0 : 1; break;
      default: chosen[i] = keys.count(key(objects[i])) != 0; break;
    }
  }
  switch (edit.v[0] % 4) {
    case 0: controller_->SelectAllObjects(); break;
    case 1: controller_->InvertSelection(); break;
    case 2: controller_->SelectSamePrototype(); break;
    default: controller_->SelectSameScript(); break;
  }
  // Otherwise every other elevation's selection goes and the shown one becomes chosen.
  if (edit.v[0] % 4 >= 2 && keys.empty()) return;  // no key: the selection stays
  model_.ClearSelection();
  model_.SetSelected(Elevation(), chosen);
}

// Selects rows of the object list (objects of the shown elevation) and presses its Delete:
// the listed objects go, and nothing else.
void EditRun::ListDelete(const Edit& edit) {
  const std::size_t count = model_.Objects(Elevation()).size();
  std::vector<char> chosen(count, 0);
  std::vector<Record> records;
  for (std::size_t i = 0; i < count; ++i) {
    // Object i is a candidate only when i % 8 equals v[4] % 8, and it is chosen when bit i / 4 %
    // 32 of v[i % 4] is set. For example, with v[4] % 8 == 3, object 11 reads bit 2 of v[3].
    if ((edit.v[i % 4] >> (i / 4 % 32) & 1) == 0 || edit.v[4] % 8 != i % 8) continue;
    chosen[i] = 1;
    records.push_back(RecordOf(Elevation(), i));
  }
  controller_->SelectRecords(records, edit.v[4] % 2 == 0);
  model_.ClearSelection();
  model_.SetSelected(Elevation(), chosen);
  // The delete's step starts with the rows just selected.
  NoteStepStart();
  controller_->DeleteSelectedObjects();
  // With no row chosen, no change is expected.
  if (model_.SelectedCount() > 0) model_.DeleteSelected();
}

// "Set player start here" under a point of the view, or the map properties' start fields:
// only the fields that change are checked (hex on the grid, elevation present, direction 0..5).
void EditRun::PlayerStartEdit(const Edit& edit) {
  const PlayerStart was = model_.Header().start;
  PlayerStart start = was;
  std::string error;
  if (edit.v[0] % 2 == 0) {
    // The screen point falls in 640 by 480, and the start keeps its direction.
    const int x = static_cast<int>(edit.v[1] % 640), y = static_cast<int>(edit.v[2] % 480);
    const GridPoint hex = view_.ScreenToHex(x, y);
    start = {hex.x, hex.y, Elevation(), start.direction};
    controller_->SetPlayerStartAt(x, y);
  } else {
    start.x = EdgeBiased(edit.v[1], 200);
    start.y = EdgeBiased(edit.v[2], 200);
    start.elevation = static_cast<std::int32_t>(edit.v[3] % 4);
    start.direction = static_cast<std::int32_t>(edit.v[4] % 7);
    // A third of the time the elevation is kept, and a fifth of the time the direction.
    if (edit.v[4] % 3 == 0) start.elevation = was.elevation;
    if (edit.v[4] % 5 == 0) start.direction = was.direction;
    document_->SetPlayerStart(start, error);
  }
  const std::vector<int> present = model_.Elevations();
  // A field that did not change passes even when it is out of range. One changed field that fails
  // rejects the whole start, so the model keeps the old one. For example, x = -2 with a new value
  // keeps the previous start.
  const bool hexOk = (start.x == was.x && start.y == was.y) ||
                     (start.x >= 0 && start.x < 200 && start.y >= 0 && start.y < 200);
  const bool elevationOk = start.elevation == was.elevation ||
                           std::find(present.begin(), present.end(), start.elevation) != present.end();
  const bool directionOk = start.direction == was.direction || (start.direction >= 0 && start.direction < 6);
  if (hexOk && elevationOk && directionOk) model_.Header().start = start;
}

// A header word typed in as a number (darkness, map number, time ticks, the flags whose
// elevation bits follow the elevations present), or the map script.
void EditRun::HeaderWordEdit(const Edit& edit) {
  static constexpr std::size_t kWords[] = {header::kDarkness, header::kMapNumber, header::kTimeTicks,
                                           header::kFlags};
  MapFile& map = model_.Header();
  std::string error;
  if (edit.v[0] % 5 == 4) {
    // Script numbers fall in -2 to 9.
    const std::int32_t number = static_cast<std::int32_t>(edit.v[1] % 12) - 2;
    document_->SetMapScript(number, error);
    if (number >= -1) map.mapScript = number;  // below -1 is neither a script nor none
    return;
  }
  const std::size_t offset = kWords[edit.v[0] % 5];
  // A third of the time the value is small, 0 to 3.
  const std::uint32_t value = edit.v[1] % 3 == 0 ? edit.v[2] % 4 : edit.v[2];
  document_->SetHeaderWord(offset, value, error);
  switch (offset) {
    case header::kDarkness: map.darkness = value; break;
    case header::kMapNumber: map.mapNumber = static_cast<std::int32_t>(value); break;
    case header::kTimeTicks: map.timeTicks = value; break;
    // Bits 0x0E follow the elevations present, so the model keeps its own. For example, value 0xFF
    // with flags 0x04 gives 0xF5.
    default: map.flags = (value & ~0x0Eu) | (map.flags & 0x0Eu); break;
  }
}

// Adds, removes or sets a global or local variable.
void EditRun::VariableEdit(const Edit& edit) {
  const CMap::Scope scope = edit.v[0] % 2 == 0 ? CMap::Scope::kGlobal : CMap::Scope::kLocal;
  std::vector<std::uint32_t>& vars =
      scope == CMap::Scope::kGlobal ? model_.Header().globalVars : model_.Header().localVars;
  // index can be up to two past the end. The model changes only for a known index, expecting the
  // document to refuse the others.
  const int index = static_cast<int>(edit.v[2] % (vars.size() + 2));
  const bool known = index < static_cast<int>(vars.size());
  std::string error;
  switch (edit.v[1] % 3) {
    case 0:
      document_->AddVariable(scope);
      vars.push_back(0);
      break;
    case 1:
      document_->RemoveVariable(scope, index, error);
      if (known) vars.erase(vars.begin() + index);
      break;
    default:
      document_->SetVariable(scope, index, edit.v[3], error);
      if (known) vars[static_cast<std::size_t>(index)] = edit.v[3];
      break;
  }
}

// Adds a missing elevation (empty floor and roof tiles) or removes a present one with its
// objects; the last elevation and the player's start elevation stay. Every selection goes.
void EditRun::ElevationPresent(const Edit& edit) {
  const int elevation = static_cast<int>(edit.v[0] % 3);
  const std::vector<int> present = model_.Elevations();
  const bool adding = std::find(present.begin(), present.end(), elevation) == present.end();
  std::string error;
  document_->SetElevationPresent(elevation, adding, error);
  // Removing the only elevation, or the start's elevation, leaves the model untouched.
  if (!adding && (present.size() == 1 || model_.Header().start.elevation == elevation)) return;
  model_.ClearSelection();
  model_.ClearArea();
  model_.SetElevationPresent(elevation, adding);
  // A removed shown elevation moves the view to the first elevation the model still lists.
  if (!adding && Elevation() == elevation) {
    view_.elevation = model_.Elevations().front();
  }
}

// Copies the shown elevation's selection, with a scripted object selected alone when there is one,
// and passes it through the clipboard text. It pastes the result into a fresh document opened from
// otherBytes_, at a random hex on one of its elevations. It compares that document with a copy of
// other_ pasted the same way, then checks undo and redo of the paste. other_ itself is never
// changed.
void EditRun::PasteElsewhere(const Edit& edit) {
  // A scripted object of the shown elevation, selected alone, when there is one.
  const auto& objects = model_.Objects(Elevation());
  std::vector<std::size_t> scripted;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (objects[i].scriptId != -1) scripted.push_back(i);
  }
  std::size_t index = 0;
  // With no scripted object, the current selection is copied as it stands.
  if (!scripted.empty() && !SelectOnly(static_cast<std::uint32_t>(scripted[edit.v[0] % scripted.size()]), index)) return;
  const EditModel::Copy copied = model_.CopySelected(Elevation());
  const CopiedGroup group = controller_->CopySelection();
  if (group.Empty() != (copied.objects.empty() && !copied.tiles)) {
    failure = "the copy for another map is empty where the model's is not, or the other way round";
    return;
  }
  if (group.Empty()) return;
  std::string text, problem;
  CopiedGroup read;
  if (!WriteClip(group, game_.workspace, text, problem) || !ReadClip(text, game_.workspace, read, problem)) {
    failure = "the copy does not pass through its clipboard text: " + problem;
    return;
  }
  auto other = MapDocument::FromBytes(otherBytes_, game_.workspace, problem);
  if (!other) {
    failure = "the other map does not open: " + problem;
    return;
  }
  const int elevation = other_.Elevations()[edit.v[1] % other_.Elevations().size()];
  const GridPoint hex{EdgeBiased(edit.v[2], 200), EdgeBiased(edit.v[3], 200)};
  const GridPoint tile = TileOfHex(hex);
  const std::string before = other->Serialize();
  PasteGroup(*other, read, elevation, hex, tile);
  EditModel expected = other_;
  GridPoint origin{copied.first.x, copied.first.y};
  if (!copied.objects.empty()) {
    const std::int32_t position = copied.objects.front().position;
    origin = TileOfHex({position % 200, position / 200});
  }
  expected.Paste(copied, elevation, {hex.x, hex.y}, {tile.x, tile.y}, {origin.x, origin.y},
                 [](GridCell h, GridCell from, GridCell to) {
                   const GridPoint moved = ShiftHex({h.x, h.y}, {from.x, from.y}, {to.x, to.y});
                   return GridCell{moved.x, moved.y};
                 });
  const std::string after = other->Serialize();
  if (after != WriteMap(expected.Map())) {
    failure = "pasted into another map: " + FirstDifference(after, WriteMap(expected.Map()));
  } else if (other->Undo() && other->Serialize() != before) {
    failure = "pasted into another map: undo does not give the map as it was";
  } else if (other->Redo() && other->Serialize() != after) {
    failure = "pasted into another map: redo does not give the map as pasted";
  }
}

void EditRun::Make(const Edit& edit) {
  // The step start is noted first, so it is the selection before the edit.
  NoteStepStart();
  switch (edit.op) {
    case Op::kElevation: {
      const std::vector<int> present = model_.Elevations();
      // Only the view changes elevation.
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
      // With nothing selected, the delete key is not sent.
      if (model_.SelectedCount() == 0) break;
      controller_->KeyDown(MapKey::kDelete, false);
      // The selected area's tiles become empty before the selected objects go.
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
      // Saving clears both selections in the model, and saved_ becomes the current position.
      model_.ClearSelection();
      model_.ClearArea();
      saved_ = static_cast<long>(Position());
      break;
    }
    case Op::kSelectMany: SelectMany(edit); break;
    case Op::kListDelete: ListDelete(edit); break;
    case Op::kZoom:
      controller_->ZoomTo(static_cast<int>(edit.v[0] % ViewTransform::kZoomSteps),
                          static_cast<int>(edit.v[1] % 640), static_cast<int>(edit.v[2] % 480));
      break;
    case Op::kPlayerStart: PlayerStartEdit(edit); break;
    case Op::kHeaderWord: HeaderWordEdit(edit); break;
    case Op::kVariable: VariableEdit(edit); break;
    case Op::kElevationPresent: ElevationPresent(edit); break;
    case Op::kPasteElsewhere: PasteElsewhere(edit); break;
    case Op::kCount: break;
  }
}

void EditRun::Follow(Op op, std::size_t before) {
  const std::size_t position = Position();
  // Undo and redo restore stored states instead of storing new ones.
  if (position == before) return;  // no step made, taken back or made again
  if (op == Op::kUndo || op == Op::kRedo) {
    // states_[position] is the model after step position. For example, undoing from 3 to 2
    // restores states_[2] with starts_[3], the selection step 3 began with, while redoing to 3
    // restores states_[3]'s own selection.
    model_.TakeMapFrom(states_[position]);
    // The selection the undone step started with, or the one the step made again ended with.
    for (int e : model_.Elevations()) {
      model_.SetSelected(e, op == Op::kUndo ? starts_[position + 1][static_cast<std::size_t>(e)]
                                            : states_[position].Selected(e));
    }
    return;
  }
  // states_ holds positions 0 to size - 1, so a single new step is at most at position size.
  if (position > states_.size()) {
    failure = "one edit made more than one step of the history";
    return;
  }
  // The new step follows step position - 1: a save in the steps it ended cannot come back.
  if (saved_ > static_cast<long>(position) - 1) saved_ = -1;
  // Drops the redo tail, then stores the model so that states_[position] and starts_[position]
  // describe the new step.
  states_.erase(states_.begin() + static_cast<std::ptrdiff_t>(position), states_.end());
  states_.push_back(model_);
  starts_.resize(position);
  starts_.push_back(stepStart_);
}

void EditRun::NoteStepStart() {
  // All three elevations are noted, present or not.
  for (int e = 0; e < 3; ++e) stepStart_[static_cast<std::size_t>(e)] = model_.Selected(e);
}

// ---- the checks after every step ----

std::string EditRun::Check() {
  // The checks run in a fixed order: history, modified mark, object walk, bytes, selection, then a
  // save and reopen.
  if (document_->HasUnrecordedChanges()) return "a change is in no step of the history";
  // The map must be modified exactly when the position differs from saved_. A saved_ of -1 means
  // it can never be unmodified again.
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
  // Each check overwrites the same file and reopens it.
  const std::string saved = game_.dir.Write("maps/saved.map", bytes);
  auto reopened = MapDocument::Open(saved, game_.workspace, problem);
  if (!reopened) return "the saved map does not open: " + problem;
  if (reopened->Serialize() != bytes) return "the reopened map saves other bytes";
  return {};
}

std::string EditRun::CheckUndoAndRedoOfEverything() {
  const std::string end = document_->Serialize();
  const std::size_t endPosition = Position();
  // Undoes until the document refuses, which is expected to be position 0.
  while (document_->Undo()) {
  }
  if (document_->Serialize() != WriteMap(states_.front().Map())) {
    return "undoing every step does not give the map as opened";
  }
  // The opened map counts as unmodified only when the save position is 0.
  if (document_->IsModified() != (saved_ != 0)) return "undone to the start, the modified mark is wrong";
  // The redos go from position 0 back to the end, and their results are compared only at the end.
  for (std::size_t step = 0; step < endPosition; ++step) document_->Redo();
  if (document_->Serialize() != end) return "redoing every step does not give the end's map";
  return {};
}

}  // namespace hexlor::test
