/*
 * Builds the object list panel's table for one elevation of a map. Read walks the object set,
 * inventories included, into rows_ in file order, giving each inventory entry its owner row, then
 * fills entries_ and calls Refilter. Refilter decides which top-level rows are shown from the
 * filter text and type switches, sorts them and records each one's place. Read, Clear and every
 * setter end with Refilter, so shown_ follows the latest settings. Prototype names are cached in
 * names_, which is cleared when another document is read or on Clear.
 */
#include "core/view/object_list.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace hexlor {
namespace {

std::string Lower(std::string text) {
  // The cast to unsigned char keeps tolower defined for characters with the high bit set.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Empty text is not all digits.
bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// A column outside the enumeration gets an empty title.
const char* ObjectList::ColumnTitle(int column) {
  static constexpr const char* kTitles[kColumns] = {"Kind", "Prototype", "Name", "Hex",
                                                    "Direction", "Script", "Inventory"};
  return column >= 0 && column < kColumns ? kTitles[column] : "";
}

// Names are cached by prototype id type << 24 | number, so type 1, number 5 gives 0x01000005. A
// failed lookup caches the empty name too, so it is not retried until names_ is cleared.
// Prototypes are loaded only for numbers 0..0xFFFF.
const std::string& ObjectList::NameOf(int type, int number) {
  const std::uint32_t pid = (static_cast<std::uint32_t>(type) << 24) | static_cast<std::uint32_t>(number);
  const auto known = names_.find(pid);
  if (known != names_.end()) return known->second;
  std::string name;
  const CPro* pro = nullptr;
  if (workspace_.prototypes && number >= 0 && number <= 0xFFFF) {
    workspace_.prototypes->LoadPro(type, static_cast<std::uint16_t>(number), 0);
    pro = workspace_.prototypes->Slot(type, static_cast<std::uint32_t>(number));
  }
  if (pro != nullptr && pro->IsLoaded() && workspace_.messages) name = workspace_.messages->Text(type, pro->TextId());
  // An unordered_map keeps element references valid as it grows, so the returned reference
  // survives later inserts.
  return names_.emplace(pid, std::move(name)).first->second;
}

// -1, or a workspace without lists, gives empty text; a number past the end of the list shows as,
// for example, "#12".
std::string ObjectList::ScriptNameOf(std::int32_t script) const {
  if (script < 0 || !workspace_.lists) return {};
  const TextList& scripts = workspace_.lists->ScriptList();
  if (static_cast<std::size_t>(script) >= scripts.size()) return "#" + std::to_string(script);
  return CUtilites::ScriptName(scripts[static_cast<std::size_t>(script)]);
}

bool ObjectList::IsReadFrom(const MapDocument& document, int elevation) const {
  // The document is compared by address, so an equal but distinct document does not count.
  return document_ == &document && revision_ == document.Revision() && elevation_ == elevation;
}

void ObjectList::Read(MapDocument& document, int elevation) {
  // Cached names are kept across rereads of the same document and dropped for a different one.
  if (document_ != &document) names_.clear();
  document_ = &document;
  revision_ = document.Revision();
  elevation_ = elevation;
  rows_.clear();
  topLevel_.clear();
  CObjSet& objects = *document.objects;
  // The walk moves the set's current record, so it is saved here and restored afterwards, leaving
  // the caller's current object unchanged.
  const Record saved = objects.Current();
  if (document.header->HasElevation(elevation)) {
    int owner = -1;  // the row whose inventory the walk is in
    ObjectWalk walk;
    for (Record r = objects.First(elevation, walk); r != kNoRecord; r = objects.Next(walk, elevation)) {
      ObjectListRow row;
      row.record = r;
      row.kind = objects.CurrentKind();
      objects.GetPid(row.type, row.number);
      row.name = NameOf(row.type, row.number);
      row.direction = objects.GetDirection();
      row.script = objects.GetEntryScriptNumber();
      row.scriptName = ScriptNameOf(row.script);
      row.inventory = objects.GetInventoryCount();
      const int index = static_cast<int>(rows_.size());
      // An entry takes the current owner and its quantity. A top-level object takes its hex, joins
      // topLevel_ and ends any open inventory.
      if (objects.IsInventoryEntry()) {
        row.parent = owner;
        row.quantity = objects.GetQuantity();
      } else {
        objects.GetHex(row.hex.x, row.hex.y);
        topLevel_.push_back(index);
        owner = -1;
      }
      // The walk follows one inventory at a time: an entry that opens its own is the last of
      // its owner's, so what follows is in the new one.
      if (row.inventory > 0 && CObjSet::OpensInventory(row.kind, walk)) owner = index;
      rows_.push_back(std::move(row));
    }
  }
  objects.SetCurrent(saved);
  // entries_ lists each row's entries in file order, and an entry's place is its index among them.
  entries_.assign(rows_.size(), {});
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const int parent = rows_[i].parent;
    if (parent < 0) continue;
    std::vector<int>& siblings = entries_[static_cast<std::size_t>(parent)];
    rows_[i].place = static_cast<int>(siblings.size());
    siblings.push_back(static_cast<int>(i));
  }
  Refilter();
}

void ObjectList::Clear() {
  document_ = nullptr;
  rows_.clear();
  topLevel_.clear();
  entries_.clear();
  names_.clear();
  Refilter();
}

void ObjectList::SetFilterText(const std::string& text) {
  filter_ = Lower(text);
  Refilter();
}

void ObjectList::SetTypeShown(int type, bool shown) {
  // at() throws for a type outside 0..5.
  types_.at(static_cast<std::size_t>(type)) = shown;
  Refilter();
}

void ObjectList::SortBy(int column, bool ascending) {
  sortColumn_ = column;
  ascending_ = ascending;
  Refilter();
}

// Example: filter "12" matches prototype 12 but not 120 by number, yet it still matches any name
// or script name holding "12".
bool ObjectList::Matches(int index) const {
  const ObjectListRow& row = Row(index);
  if (filter_.empty()) return true;
  if (AllDigits(filter_) && std::to_string(row.number) == filter_) return true;
  return Lower(row.name).find(filter_) != std::string::npos ||
         Lower(row.scriptName).find(filter_) != std::string::npos;
}

// A top-level row of a hidden type is skipped, while a type outside 0..5 is never hidden; the
// others are kept when the row or any of its entries matches.
void ObjectList::Refilter() {
  shown_.clear();
  for (std::size_t k = 0; k < topLevel_.size(); ++k) {
    const int index = topLevel_[k];
    const int type = Row(index).type;
    if (type >= 0 && type < static_cast<int>(types_.size()) && !types_[static_cast<std::size_t>(type)]) continue;
    // The object's entries, at any depth, are the rows up to the next top-level one.
    const int end = k + 1 < topLevel_.size() ? topLevel_[k + 1] : static_cast<int>(rows_.size());
    for (int row = index; row < end; ++row) {
      if (Matches(row)) {
        shown_.push_back(index);
        break;
      }
    }
  }
  // Keys are (number, text) tuples compared lexicographically. Hex orders by row, then column: (3,
  // 2) gives 2 * 200 + 3 = 403, which stays in order while x is below 200. Prototype orders by
  // type, then number. Descending swaps the operands, so stable_sort still keeps equal keys in
  // file order.
  if (sortColumn_ >= 0) {
    auto key = [this](int index) {
      const ObjectListRow& row = Row(index);
      switch (sortColumn_) {
        case kKind: return std::make_tuple(static_cast<std::int64_t>(row.kind), std::string());
        case kPrototype: return std::make_tuple(std::int64_t{row.type} << 32 | row.number, std::string());
        case kName: return std::make_tuple(std::int64_t{0}, Lower(row.name));
        case kHex: return std::make_tuple(std::int64_t{row.hex.y} * 200 + row.hex.x, std::string());
        case kDirection: return std::make_tuple(std::int64_t{row.direction}, std::string());
        case kScript: return std::make_tuple(std::int64_t{row.script}, Lower(row.scriptName));
        default: return std::make_tuple(std::int64_t{row.inventory}, std::string());
      }
    };
    std::stable_sort(shown_.begin(), shown_.end(), [&](int a, int b) {
      return ascending_ ? key(a) < key(b) : key(b) < key(a);
    });
  }
  // Every row starts at -1; each shown top-level row then gets its position in shown_, in both
  // shownPlace_ and its place.
  shownPlace_.assign(rows_.size(), -1);
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    shownPlace_[static_cast<std::size_t>(shown_[i])] = static_cast<int>(i);
    rows_[static_cast<std::size_t>(shown_[i])].place = static_cast<int>(i);
  }
}

std::string ObjectList::Text(int index, int column) const {
  const ObjectListRow& row = Row(index);
  const bool entry = row.parent >= 0;
  switch (column) {
    case kKind: return ObjectKindName(row.kind);
    case kPrototype: return std::to_string(row.number);
    case kName: return row.name;
    case kHex:
      // An inventory entry shows "× quantity" in the hex column and no direction, since it has no
      // hex of its own.
      return entry ? "\u00d7 " + std::to_string(row.quantity)
                   : std::to_string(row.hex.x) + ", " + std::to_string(row.hex.y);
    case kDirection: return entry ? std::string() : std::to_string(row.direction);
    case kScript: return row.scriptName;
    case kInventory: return row.inventory > 0 ? std::to_string(row.inventory) : std::string();
    default: return {};
  }
}

// Only top-level rows are checked, in file order, whether or not the filter shows them.
std::vector<int> ObjectList::SelectedRows(const CObjSet& objects) const {
  std::vector<int> selected;
  for (int index : topLevel_) {
    if (objects.IsSelected(Row(index).record)) selected.push_back(index);
  }
  return selected;
}

int ObjectList::RowOf(Record record) const {
  // lower_bound needs topLevel_ to be ascending by record, which holds when the walk yields
  // top-level records in increasing order; inventory records are never found.
  const auto found = std::lower_bound(topLevel_.begin(), topLevel_.end(), record,
                                      [this](int index, Record r) { return Row(index).record < r; });
  return found != topLevel_.end() && Row(*found).record == record ? *found : -1;
}

int ObjectList::TopLevelOf(int index) const {
  while (index >= 0 && Row(index).parent >= 0) index = Row(index).parent;
  return index;
}

}  // namespace hexlor
