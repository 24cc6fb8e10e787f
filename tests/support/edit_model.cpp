/*
 * Mirrors map edits on a plain MapFile so that the map writer's output of Map() can be compared
 * with an editor's bytes. The model keeps four pieces of state together: the map, a selection flag
 * vector per elevation parallel to that elevation's object list, the highest script number seen
 * per script type, and one selected tile area. Tile edits reach the cell array through Cell, which
 * finds an elevation's slot among the present ones. Object edits insert or remove selection flags
 * alongside objects so both stay the same length. New script entries are numbered on from the
 * highest number of their type, which the constructor computes and AssignScript and Paste raise.
 */
#include "support/edit_model.h"

#include <algorithm>

namespace hexlor::test {
namespace {

// The all-ones word, -1 as a signed field, marks a missing script id in object records and a
// missing script number in word 3 of a script entry.
constexpr std::uint32_t kNone = 0xFFFFFFFF;

// The entries of an inventory tree in file order, with the list each one sits in.
struct EntryRef {
  std::vector<MapObject::Entry>* list;
  std::size_t index;
};

// Depth first and pre-order: an entry is listed, then its own inventory. For [A holding [B], C]
// the refs are A, B, C. The refs point into the vectors, so they hold only until a list changes;
// each caller therefore rebuilds them.
void CollectEntries(std::vector<MapObject::Entry>& list, std::vector<EntryRef>& out) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    out.push_back({&list, i});
    CollectEntries(list[i].object.inventory, out);
  }
}

}  // namespace

// For example, scenery of subtype 3 is a ladder and takes 2 words, or 1 on map version 19.
// Critters always take 10. Types and subtypes outside the tables take none.
std::size_t ExtraWords(int type, int number, std::uint32_t subtype, std::int32_t version) {
  switch (type) {
    case 0: {
      static constexpr std::size_t kItems[7] = {0, 0, 0, 2, 1, 1, 1};
      return subtype < 7 ? kItems[subtype] : 0;
    }
    case 1: return 10;
    case 2: {
      static constexpr std::size_t kScenery[6] = {1, 2, 2, 2, 2, 0};
      if (subtype == 3 || subtype == 4) return version == 19 ? 1 : 2;  // ladders
      return subtype < 6 ? kScenery[subtype] : 0;
    }
    case 5: return number >= 16 && number <= 23 ? 4 : 0;  // exit grids
    default: return 0;
  }
}

EditModel::EditModel(MapFile map) : map_(std::move(map)) {
  // Selection starts empty, one 0 flag per top-level object.
  for (int e = 0; e < 3; ++e) selected_[e].assign(map_.objects[e].size(), 0);
  for (int type = 0; type < 5; ++type) {
    for (const MapScript& script : map_.scripts[type]) {
      // The low 16 bits of word 0 are the entry's number within its type. An entry whose words[0]
      // is 0x03000007 in list 3 makes the maximum 7, so the next new type 3 entry gets 8.
      maxScriptNumber_[type] =
          std::max<std::int32_t>(maxScriptNumber_[type], static_cast<std::int32_t>(script.words[0] & 0xFFFF));
    }
  }
}

void EditModel::TakeMapFrom(const EditModel& other) {
  map_ = other.map_;
  maxScriptNumber_ = other.maxScriptNumber_;
  // The flags are resized to the new lists. area_ is left as it is.
  for (int e = 0; e < 3; ++e) selected_[e].assign(map_.objects[e].size(), 0);
}

MapFile EditModel::Map() const {
  // The copy is filtered rather than map_, so entries without a number stay in Scripts() and can
  // still get one later through AssignScript.
  MapFile saved = map_;
  for (auto& scripts : saved.scripts) {
    scripts.erase(std::remove_if(scripts.begin(), scripts.end(),
                                 [](const MapScript& s) { return s.words[3] == kNone; }),
                  scripts.end());
  }
  return saved;
}

std::vector<int> EditModel::Elevations() const {
  std::vector<int> present;
  for (int e = 0; e < 3; ++e) {
    // A set bit 0x02 << e marks elevation e as absent. Flags 0x04 give {0, 2}.
    if ((map_.flags & (0x02u << e)) == 0) present.push_back(e);
  }
  return present;
}

void EditModel::SetSelected(int elevation, std::vector<char> selected) {
  selected_[elevation] = std::move(selected);
}

int EditModel::SelectedCount() const {
  int count = 0;
  for (const auto& flags : selected_) count += static_cast<int>(std::count(flags.begin(), flags.end(), 1));
  return count;
}

void EditModel::ClearSelection() {
  for (auto& flags : selected_) std::fill(flags.begin(), flags.end(), 0);
}

// ---- tiles ----

std::uint32_t& EditModel::Cell(int elevation, int x, int y) {
  const std::vector<int> present = Elevations();
  // Cells are stored only for present elevations, in order. With {0, 2} present, elevation 2 is
  // slot 1, and its cell (5, 3) is at 1 * 10000 + 305.
  const auto slot = std::find(present.begin(), present.end(), elevation) - present.begin();
  return map_.cells[static_cast<std::size_t>(slot) * kGrid * kGrid +
                    static_cast<std::size_t>(y) * kGrid + static_cast<std::size_t>(x)];
}

void EditModel::SetField16(int elevation, int x, int y, bool roof, std::uint16_t tile) {
  // Cells off the grid are dropped quietly. FillArea and SetRoof rely on this when a shifted roof
  // cell falls past 99.
  if (x < 0 || x >= kGrid || y < 0 || y >= kGrid) return;
  std::uint32_t& cell = Cell(elevation, x, y);
  // A cell word holds the floor tile in its low half and the roof tile in its high half.
  cell = roof ? (cell & 0x0000FFFFu) | (std::uint32_t{tile} << 16) : (cell & 0xFFFF0000u) | tile;
}

void EditModel::SetFloor(int elevation, GridCell cell, std::uint16_t tile) {
  SetField16(elevation, cell.x, cell.y, false, tile);
}

void EditModel::SetRoof(int elevation, GridCell cell, std::uint16_t tile) {
  // A roof over floor cell (98, 97) would land on (100, 100), so it is dropped.
  SetField16(elevation, cell.x + 2, cell.y + 3, true, tile);
}

void EditModel::SelectArea(bool roof, int elevation, GridCell a, GridCell b) {
  const int shiftX = roof ? 2 : 0;
  const int shiftY = roof ? 3 : 0;
  // The corners are normalised with min and max, so FillArea's loops run forward whichever corner
  // came first.
  area_ = {true, roof, elevation,
           {std::min(a.x, b.x) + shiftX, std::min(a.y, b.y) + shiftY},
           {std::max(a.x, b.x) + shiftX, std::max(a.y, b.y) + shiftY}};
}

void EditModel::FillArea(std::uint16_t tile) {
  if (!area_.active) return;
  for (int y = area_.from.y; y <= area_.to.y; ++y) {
    for (int x = area_.from.x; x <= area_.to.x; ++x) SetField16(area_.elevation, x, y, area_.roof, tile);
  }
}

// ---- objects ----

bool EditModel::Insert(int elevation, GridCell hex, int type, int number,
                       const PrototypeFacts& facts) {
  // Hex 0 is refused as well as hexes off the grid.
  if (!facts.exists || hex.x < 0 || hex.x >= kHexes || hex.y < 0 || hex.y >= kHexes ||
      (hex.x == 0 && hex.y == 0)) {
    return false;
  }
  MapObject object;
  // Hex (3, 2) gives position 2 * 200 + 3 = 403.
  object.position = hex.y * kHexes + hex.x;
  object.fid = (static_cast<std::uint32_t>(type) << 24) | facts.artIndex;
  object.flags = facts.flags;
  object.elevation = elevation;
  object.pid = (static_cast<std::uint32_t>(type) << 24) | static_cast<std::uint32_t>(number);
  object.extra.assign(ExtraWords(type, number, facts.subtype, map_.version), 0);
  std::vector<MapObject>& objects = map_.objects[elevation];
  std::size_t at = 0;
  // Objects whose elevation field differs are passed over. An equal position goes after the ones
  // already there. With positions [100, 403, 500], a new 403 lands at index 2.
  while (at < objects.size() &&
         !(objects[at].elevation == elevation && objects[at].position > object.position)) {
    ++at;
  }
  objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(at), object);
  // The flags get a matching unselected entry so they stay parallel to the objects.
  selected_[elevation].insert(selected_[elevation].begin() + static_cast<std::ptrdiff_t>(at), 0);
  return true;
}

void EditModel::DeleteSelected() {
  for (int e = 0; e < 3; ++e) {
    // Each list is rebuilt from its unselected objects. The flags are then reset to all 0 for the
    // shorter list.
    std::vector<MapObject> kept;
    for (std::size_t i = 0; i < map_.objects[e].size(); ++i) {
      if (!selected_[e][i]) kept.push_back(std::move(map_.objects[e][i]));
    }
    map_.objects[e] = std::move(kept);
    selected_[e].assign(map_.objects[e].size(), 0);
  }
}

bool EditModel::MoveSelected(int elevation, int dx, int dy) {
  std::vector<MapObject>& objects = map_.objects[elevation];
  // Every move is checked before any is applied, so one object that would leave the grid means
  // none moves. An object at x 199 with dx 1 fails, because x and y are checked apart and never
  // wrap.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (!selected_[elevation][i]) continue;
    const int x = objects[i].position % kHexes + dx;
    const int y = objects[i].position / kHexes + dy;
    if (x < 0 || x >= kHexes || y < 0 || y >= kHexes || (x == 0 && y == 0)) return false;
  }
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // dy = 1 and dx = -2 add 198 to the position.
    if (selected_[elevation][i]) objects[i].position += dy * kHexes + dx;
  }
  return true;
}

void EditModel::AddToInventory(int elevation, int owner, int number, const PrototypeFacts& facts) {
  MapObject item;
  // An inventory item has no hex. Its fid and pid carry no type byte, because the item type is 0.
  item.position = -1;
  item.fid = facts.artIndex;
  item.flags = facts.flags;
  item.elevation = elevation;
  item.pid = static_cast<std::uint32_t>(number);
  item.extra.assign(ExtraWords(0, number, facts.subtype, map_.version), 0);
  MapObject& holder = map_.objects[elevation][static_cast<std::size_t>(owner)];
  // The quantity is 1, and the item goes before any entries the owner already holds.
  holder.inventory.insert(holder.inventory.begin(), MapObject::Entry{1, item});
  holder.field0x4C = 10;
}

int EditModel::EntryCount(int elevation, int owner) const {
  std::vector<EntryRef> entries;
  // The const_cast only lets CollectEntries accept the list; nothing is written through it.
  CollectEntries(const_cast<MapObject&>(map_.objects[elevation][static_cast<std::size_t>(owner)]).inventory,
                 entries);
  return static_cast<int>(entries.size());
}

MapObject::Entry& EditModel::Entry(int elevation, int owner, int n) {
  std::vector<EntryRef> entries;
  CollectEntries(map_.objects[elevation][static_cast<std::size_t>(owner)].inventory, entries);
  // at() throws std::out_of_range when n is not below EntryCount.
  const EntryRef& ref = entries.at(static_cast<std::size_t>(n));
  return (*ref.list)[ref.index];
}

void EditModel::RemoveEntry(int elevation, int owner, int n) {
  std::vector<EntryRef> entries;
  CollectEntries(map_.objects[elevation][static_cast<std::size_t>(owner)].inventory, entries);
  const EntryRef& ref = entries.at(static_cast<std::size_t>(n));
  // The erased entry takes its own nested inventory with it.
  ref.list->erase(ref.list->begin() + static_cast<std::ptrdiff_t>(ref.index));
}

void EditModel::AssignScript(MapObject& object, std::int32_t number) {
  // Giving the same number again is a no-op, and no entry is made.
  if (object.scriptNumber == number) return;
  auto id = static_cast<std::uint32_t>(object.scriptId);
  if (id == kNone) {
    // Critters, pid type 1, get script type 4; all other objects get type 3. The new entry's id is
    // read back from the entry MakeNewMapScript built.
    const int type = (object.pid >> 24) == 1 ? 4 : 3;
    const std::int32_t within = ++maxScriptNumber_[type];
    map_.scripts[type].push_back(MakeNewMapScript(type, static_cast<std::uint32_t>(within), -1));
    id = map_.scripts[type].back().words[0];
  }
  // The id's top byte chooses the list. Ids of type 5 or more are stored on the object, but no
  // entry is updated. Every entry carrying the id gets the number, duplicates included.
  const std::uint32_t type = id >> 24;
  if (type < 5) {
    for (MapScript& script : map_.scripts[type]) {
      if (script.words[0] == id) script.words[3] = static_cast<std::uint32_t>(number);
    }
  }
  object.scriptId = static_cast<std::int32_t>(id);
  object.scriptNumber = number;
}

bool EditModel::SetField(MapObject& object, int n, std::uint32_t value) {
  // Signed fields take the bits as they are, so 0xFFFFFFFF becomes -1.
  const auto as32 = static_cast<std::int32_t>(value);
  switch (n) {
    case 1: object.position = as32; return true;
    case 2: object.offsetX = as32; return true;
    case 3: object.offsetY = as32; return true;
    case 6: object.frameNumber = as32; return true;
    case 7: object.direction = as32; return true;
    case 8: object.fid = value; return true;
    case 9: object.flags = value; return true;
    case 10: object.elevation = as32; return true;
    case 11: object.pid = value; return true;
    case 12: object.field0x30 = value; return true;
    case 16: object.scriptId = as32; return true;
    case 17: object.scriptNumber = as32; return true;
    case 19: object.field0x4C = value; return true;
    default:
      // Words 22 and up address the extra words: n = 23 sets extra[1] when there are at least two.
      // Words 0, 4, 5, 13 to 15, 18, 20 and 21 return false.
      if (n >= 22 && static_cast<std::size_t>(n - 22) < object.extra.size()) {
        object.extra[static_cast<std::size_t>(n - 22)] = value;
        return true;
      }
      return false;
  }
}

// ---- prototype replacement ----

namespace {

// The record layout a prototype gives: its type and, for items and scenery, its subtype;
// misc objects 16 to 23 are exit grids.
int KindOf(std::uint32_t pid, const PrototypeFacts& facts) {
  // Scenery of subtype 3 is kind 35. Misc exit grids are kind 81 and other misc objects kind 80.
  const int type = static_cast<int>(pid >> 24);
  const int number = static_cast<int>(pid & 0xFFFFFF);
  if (type == 0 || type == 2) return type * 16 + static_cast<int>(facts.subtype);
  if (type == 5) return type * 16 + (number >= 16 && number <= 23 ? 1 : 0);
  return type * 16;
}

// Every object of a list and of the inventories in it, in file order.
void ForEachObject(std::vector<MapObject>& objects, const std::function<void(MapObject&)>& visit) {
  // The lambda calls itself through the std::function it captures by reference, giving pre-order
  // across nested inventories.
  std::function<void(MapObject&)> walk = [&](MapObject& object) {
    visit(object);
    for (MapObject::Entry& entry : object.inventory) walk(entry.object);
  };
  for (MapObject& object : objects) walk(object);
}

}  // namespace

bool EditModel::Replace(const Replacement& replacement,
                        const std::function<PrototypeFacts(std::uint32_t)>& facts) {
  const int toType = static_cast<int>(replacement.to >> 24);
  const PrototypeFacts newFacts = facts(replacement.to);
  // Replacing by prototype needs from and to to share a type before any target is looked at.
  if (!newFacts.exists || (!replacement.selected && (replacement.from >> 24) != replacement.to >> 24)) {
    return false;
  }
  const int newKind = KindOf(replacement.to, newFacts);
  // Only critters and items of subtype 1 can keep an inventory.
  const bool holds = toType == 1 || (toType == 0 && newFacts.subtype == 1);
  std::vector<MapObject*> targets;
  for (int e : Elevations()) {
    // Only present elevations are searched. Selected mode takes top-level objects only, while
    // prototype mode also reaches objects inside inventories.
    if (replacement.elevation >= 0 && e != replacement.elevation) continue;
    if (replacement.selected) {
      for (std::size_t i = 0; i < map_.objects[e].size(); ++i) {
        if (selected_[e][i]) targets.push_back(&map_.objects[e][i]);
      }
    } else {
      ForEachObject(map_.objects[e], [&](MapObject& object) {
        if (object.pid == replacement.from) targets.push_back(&object);
      });
    }
  }
  // Every target is checked before any is changed, so a false return leaves the map untouched.
  for (MapObject* object : targets) {
    if ((object->pid >> 24) != replacement.to >> 24) return false;
    // An object that already has the new pid passes even with an inventory, because it is skipped
    // below.
    if (!object->inventory.empty() && !holds && object->pid != replacement.to) return false;
  }
  for (MapObject* object : targets) {
    if (object->pid == replacement.to) continue;
    const std::uint32_t typeBits = static_cast<std::uint32_t>(toType) << 24;
    // A critter keeps its old fid bits under 0x70FFF000 and takes the low 12 bits of the art
    // index. Old 0x01002123 with art 0x045 becomes 0x01002045. Other types get a fresh fid.
    object->fid = toType == 1 ? (object->fid & 0x70FFF000u) | typeBits | (newFacts.artIndex & 0xFFFu)
                              : typeBits | newFacts.artIndex;
    // The extra words become zeros of the new layout only when the kind changes, judged with the
    // old pid's own facts.
    if (KindOf(object->pid, facts(object->pid)) != newKind) {
      object->extra.assign(ExtraWords(toType, static_cast<int>(replacement.to & 0xFFFFFF), newFacts.subtype, map_.version), 0);
    }
    object->pid = replacement.to;
  }
  return true;
}

// ---- copy and paste ----

namespace {

// The first entry with a script id, or null.
const MapScript* FindIn(const std::vector<MapScript>& scripts, std::int32_t id) {
  for (const MapScript& script : scripts) {
    if (script.words[0] == static_cast<std::uint32_t>(id)) return &script;
  }
  return nullptr;
}

}  // namespace

// Only top-level selected objects are copied, in file order. Their inventories come along inside
// them.
EditModel::Copy EditModel::CopySelected(int elevation) const {
  Copy copy;
  for (std::size_t i = 0; i < map_.objects[elevation].size(); ++i) {
    if (selected_[elevation][i]) copy.objects.push_back(map_.objects[elevation][i]);
  }
  // A copy is walked so the const map is not touched. Each script id is collected once. An id of
  // -1, of type 5 or more, or without an entry adds nothing, and Paste later clears such ids.
  std::vector<MapObject> copied = copy.objects;
  ForEachObject(copied, [&](MapObject& object) {
    const int type = static_cast<int>(static_cast<std::uint32_t>(object.scriptId) >> 24);
    if (object.scriptId == -1 || type >= 5) return;
    const MapScript* script = FindIn(map_.scripts[type], object.scriptId);
    if (script != nullptr && FindIn(copy.scripts, object.scriptId) == nullptr) copy.scripts.push_back(*script);
  });
  // Tiles travel only when the active area is on the copied elevation.
  if (!area_.active || area_.elevation != elevation) return copy;
  // The area is clamped to the grid, and a clamp that leaves nothing copies no tiles.
  const int x1 = std::max(area_.from.x, 0), x2 = std::min(area_.to.x, kGrid - 1);
  const int y1 = std::max(area_.from.y, 0), y2 = std::min(area_.to.y, kGrid - 1);
  if (x1 > x2 || y1 > y2) return copy;
  copy.tiles = true;
  copy.roof = area_.roof;
  // A roof area from roof cell (12, 13) records first as floor cell (10, 10).
  copy.first = {x1 - (area_.roof ? 2 : 0), y1 - (area_.roof ? 3 : 0)};
  copy.width = x2 - x1 + 1;
  copy.height = y2 - y1 + 1;
  // Cell is non-const, but here it is only read.
  auto& self = const_cast<EditModel&>(*this);
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const std::uint32_t cell = self.Cell(elevation, x, y);
      // Cells are stored row-major, width * height of them, roof or floor half as the area's
      // layer.
      copy.cells.push_back(static_cast<std::uint16_t>(area_.roof ? cell >> 16 : cell & 0xFFFF));
    }
  }
  return copy;
}

void EditModel::Paste(const Copy& copy, int elevation, GridCell hex, GridCell tile, GridCell originTile,
                      const std::function<GridCell(GridCell, GridCell, GridCell)>& shift) {
  std::vector<MapObject> landing;
  // Each object's hex and the first object's hex are handed to shift with the target hex, which
  // decides where that object lands.
  const std::int32_t origin = copy.objects.empty() ? 0 : copy.objects.front().position;
  for (MapObject object : copy.objects) {
    const GridCell to = shift({object.position % kHexes, object.position / kHexes},
                              {origin % kHexes, origin / kHexes}, hex);
    // Objects that would land off the grid or on hex 0 are dropped one by one; the rest are still
    // pasted.
    if (to.x < 0 || to.x >= kHexes || to.y < 0 || to.y >= kHexes || (to.x == 0 && to.y == 0)) continue;
    object.position = to.y * kHexes + to.x;
    // A one-element list lets ForEachObject reach the object's inventory, so nested objects take
    // the elevation and new script ids too.
    std::vector<MapObject> one{object};
    ForEachObject(one, [&](MapObject& o) {
      o.elevation = elevation;
      if (o.scriptId == -1) return;
      const MapScript* script = FindIn(copy.scripts, o.scriptId);
      if (script == nullptr) {
        o.scriptId = -1;
        o.scriptNumber = -1;
        return;
      }
      const int type = static_cast<int>(static_cast<std::uint32_t>(o.scriptId) >> 24);
      MapScript own = *script;
      // Each landing record gets its own new entry. With type 3's maximum at 7 the id becomes
      // 0x03000008, and the copied entry's other words, its number included, stay.
      own.words[0] = static_cast<std::uint32_t>(type) << 24 | static_cast<std::uint32_t>(++maxScriptNumber_[type]);
      if (own.words.size() == 16) own.words[5] = o.field0x00;
      map_.scripts[type].push_back(own);
      o.scriptId = static_cast<std::int32_t>(own.words[0]);
    });
    landing.push_back(one.front());
  }
  // The old selection is cleared first, so only pasted objects end up flagged 1. The area is
  // dropped and set again below if tiles land.
  ClearSelection();
  area_.active = false;
  // A stable sort keeps copy order among equal positions, and each insert goes after the objects
  // at its position.
  std::stable_sort(landing.begin(), landing.end(),
                   [](const MapObject& a, const MapObject& b) { return a.position < b.position; });
  std::vector<MapObject>& objects = map_.objects[elevation];
  for (const MapObject& object : landing) {
    std::size_t at = 0;
    while (at < objects.size() && objects[at].position <= object.position) ++at;
    objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(at), object);
    selected_[elevation].insert(selected_[elevation].begin() + static_cast<std::ptrdiff_t>(at), 1);
  }
  if (!copy.tiles) return;
  const int shiftX = copy.roof ? 2 : 0, shiftY = copy.roof ? 3 : 0;
  GridCell from{kGrid, kGrid}, to{-1, -1};
  for (int j = 0; j < copy.height; ++j) {
    for (int i = 0; i < copy.width; ++i) {
      // Tiles move by tile minus originTile. First x 10, tile x 40 and originTile x 10 put column
      // 0 at 40.
      const int x = copy.first.x + i + tile.x - originTile.x;
      const int y = copy.first.y + j + tile.y - originTile.y;
      // Cells whose shifted layer position leaves the grid are skipped, and the bounds skip them
      // too.
      if (x + shiftX < 0 || x + shiftX >= kGrid || y + shiftY < 0 || y + shiftY >= kGrid) continue;
      SetField16(elevation, x + shiftX, y + shiftY, copy.roof, copy.cells[static_cast<std::size_t>(j * copy.width + i)]);
      from = {std::min(from.x, x), std::min(from.y, y)};
      to = {std::max(to.x, x), std::max(to.y, y)};
    }
  }
  // to.x stays -1 when no cell landed. Otherwise the bounds, in floor cells, become the new area,
  // and SelectArea reapplies the roof shift.
  if (to.x >= 0) SelectArea(copy.roof, elevation, from, to);
}

}  // namespace hexlor::test
