#include "support/edit_model.h"

#include <algorithm>

namespace hexlor::test {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFF;

// The entries of an inventory tree in file order, with the list each one sits in.
struct EntryRef {
  std::vector<MapObject::Entry>* list;
  std::size_t index;
};

void CollectEntries(std::vector<MapObject::Entry>& list, std::vector<EntryRef>& out) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    out.push_back({&list, i});
    CollectEntries(list[i].object.inventory, out);
  }
}

}  // namespace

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
  for (int e = 0; e < 3; ++e) selected_[e].assign(map_.objects[e].size(), 0);
  for (int type = 0; type < 5; ++type) {
    for (const MapScript& script : map_.scripts[type]) {
      maxScriptNumber_[type] =
          std::max<std::int32_t>(maxScriptNumber_[type], static_cast<std::int32_t>(script.words[0] & 0xFFFF));
    }
  }
}

void EditModel::TakeMapFrom(const EditModel& other) {
  map_ = other.map_;
  maxScriptNumber_ = other.maxScriptNumber_;
  for (int e = 0; e < 3; ++e) selected_[e].assign(map_.objects[e].size(), 0);
}

MapFile EditModel::Map() const {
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
  const auto slot = std::find(present.begin(), present.end(), elevation) - present.begin();
  return map_.cells[static_cast<std::size_t>(slot) * kGrid * kGrid +
                    static_cast<std::size_t>(y) * kGrid + static_cast<std::size_t>(x)];
}

void EditModel::SetField16(int elevation, int x, int y, bool roof, std::uint16_t tile) {
  if (x < 0 || x >= kGrid || y < 0 || y >= kGrid) return;
  std::uint32_t& cell = Cell(elevation, x, y);
  cell = roof ? (cell & 0x0000FFFFu) | (std::uint32_t{tile} << 16) : (cell & 0xFFFF0000u) | tile;
}

void EditModel::SetFloor(int elevation, GridCell cell, std::uint16_t tile) {
  SetField16(elevation, cell.x, cell.y, false, tile);
}

void EditModel::SetRoof(int elevation, GridCell cell, std::uint16_t tile) {
  SetField16(elevation, cell.x + 2, cell.y + 3, true, tile);
}

void EditModel::SelectArea(bool roof, int elevation, GridCell a, GridCell b) {
  const int shiftX = roof ? 2 : 0;
  const int shiftY = roof ? 3 : 0;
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
  if (!facts.exists || hex.x < 0 || hex.x >= kHexes || hex.y < 0 || hex.y >= kHexes ||
      (hex.x == 0 && hex.y == 0)) {
    return false;
  }
  MapObject object;
  object.position = hex.y * kHexes + hex.x;
  object.fid = (static_cast<std::uint32_t>(type) << 24) | facts.artIndex;
  object.flags = facts.flags;
  object.elevation = elevation;
  object.pid = (static_cast<std::uint32_t>(type) << 24) | static_cast<std::uint32_t>(number);
  object.extra.assign(ExtraWords(type, number, facts.subtype, map_.version), 0);
  std::vector<MapObject>& objects = map_.objects[elevation];
  std::size_t at = 0;
  while (at < objects.size() &&
         !(objects[at].elevation == elevation && objects[at].position > object.position)) {
    ++at;
  }
  objects.insert(objects.begin() + static_cast<std::ptrdiff_t>(at), object);
  selected_[elevation].insert(selected_[elevation].begin() + static_cast<std::ptrdiff_t>(at), 0);
  return true;
}

void EditModel::DeleteSelected() {
  for (int e = 0; e < 3; ++e) {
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
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (!selected_[elevation][i]) continue;
    const int x = objects[i].position % kHexes + dx;
    const int y = objects[i].position / kHexes + dy;
    if (x < 0 || x >= kHexes || y < 0 || y >= kHexes || (x == 0 && y == 0)) return false;
  }
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (selected_[elevation][i]) objects[i].position += dy * kHexes + dx;
  }
  return true;
}

void EditModel::AddToInventory(int elevation, int owner, int number, const PrototypeFacts& facts) {
  MapObject item;
  item.position = -1;
  item.fid = facts.artIndex;
  item.flags = facts.flags;
  item.elevation = elevation;
  item.pid = static_cast<std::uint32_t>(number);
  item.extra.assign(ExtraWords(0, number, facts.subtype, map_.version), 0);
  MapObject& holder = map_.objects[elevation][static_cast<std::size_t>(owner)];
  holder.inventory.insert(holder.inventory.begin(), MapObject::Entry{1, item});
  holder.field0x4C = 10;
}

int EditModel::EntryCount(int elevation, int owner) const {
  std::vector<EntryRef> entries;
  CollectEntries(const_cast<MapObject&>(map_.objects[elevation][static_cast<std::size_t>(owner)]).inventory,
                 entries);
  return static_cast<int>(entries.size());
}

MapObject::Entry& EditModel::Entry(int elevation, int owner, int n) {
  std::vector<EntryRef> entries;
  CollectEntries(map_.objects[elevation][static_cast<std::size_t>(owner)].inventory, entries);
  const EntryRef& ref = entries.at(static_cast<std::size_t>(n));
  return (*ref.list)[ref.index];
}

void EditModel::RemoveEntry(int elevation, int owner, int n) {
  std::vector<EntryRef> entries;
  CollectEntries(map_.objects[elevation][static_cast<std::size_t>(owner)].inventory, entries);
  const EntryRef& ref = entries.at(static_cast<std::size_t>(n));
  ref.list->erase(ref.list->begin() + static_cast<std::ptrdiff_t>(ref.index));
}

void EditModel::AssignScript(MapObject& object, std::int32_t number) {
  if (object.scriptNumber == number) return;
  auto id = static_cast<std::uint32_t>(object.scriptId);
  if (id == kNone) {
    const int type = (object.pid >> 24) == 1 ? 4 : 3;
    const std::int32_t within = ++maxScriptNumber_[type];
    map_.scripts[type].push_back(MakeMapScript(type, static_cast<std::uint32_t>(within), -1));
    id = map_.scripts[type].back().words[0];
  }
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
      if (n >= 22 && static_cast<std::size_t>(n - 22) < object.extra.size()) {
        object.extra[static_cast<std::size_t>(n - 22)] = value;
        return true;
      }
      return false;
  }
}

}  // namespace hexlor::test
