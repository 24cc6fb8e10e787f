#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/app/workspace.h"
#include "core/data/utilities.h"
#include "core/map/map_document.h"

namespace hexlor {

// One row of the object list: a top-level object of the elevation or an inventory entry.
struct ObjectListRow {
  Record record = kNoRecord;
  int parent = -1;  // the row whose inventory holds the entry; -1 for a top-level object
  int place = 0;    // its place among its parent's entries, or among the top-level rows
  ObjectKind kind = ObjectKind::kNone;
  int type = 0;
  int number = 0;
  std::string name;
  GridPoint hex{-1, -1};  // top-level objects only
  std::int32_t direction = 0;
  std::int32_t script = -1;  // the scripts list entry it runs; -1 for none
  std::string scriptName;
  std::int32_t inventory = 0;  // entries its inventory holds
  std::int32_t quantity = 0;   // inventory entries only
};

// Every object of one elevation as a table for the object list panel: kind, prototype,
// name, hex, direction, script and inventory, the entries of an inventory below their owner.
// The top-level rows can be filtered (text, object types) and sorted; the entries keep file
// order. Read it anew after every change of the map: the rows hold records.
class ObjectList {
 public:
  enum Column : int { kKind = 0, kPrototype, kName, kHex, kDirection, kScript, kInventory, kColumns };
  static const char* ColumnTitle(int column);

  explicit ObjectList(Workspace& workspace) : workspace_(workspace) {}

  void Read(MapDocument& document, int elevation);
  // No rows (no map).
  void Clear();
  // Which document, revision and elevation the rows were read from.
  bool IsReadFrom(const MapDocument& document, int elevation) const;

  // Shows the top-level rows whose name or script name holds the text (any case), or whose
  // prototype number is the text, and whose object type (0 items .. 5 misc) is shown. A row
  // whose inventory holds a matching entry is shown too.
  void SetFilterText(const std::string& text);
  void SetTypeShown(int type, bool shown);
  bool TypeShown(int type) const { return types_.at(static_cast<std::size_t>(type)); }
  // Sorts the top-level rows by a column; equal rows stay in file order.
  void SortBy(int column, bool ascending);

  std::size_t RowCount() const { return rows_.size(); }
  std::size_t TopLevelCount() const { return topLevel_.size(); }
  const ObjectListRow& Row(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
  // The top-level rows shown, in order, and the entries of a row.
  const std::vector<int>& Shown() const { return shown_; }
  const std::vector<int>& Entries(int row) const { return entries_.at(static_cast<std::size_t>(row)); }
  // Where a shown top-level row is in Shown(); -1 when it is filtered out.
  int ShownPlace(int row) const { return shownPlace_.at(static_cast<std::size_t>(row)); }
  std::string Text(int row, int column) const;

  // The top-level rows whose objects are selected on the map, shown or not.
  std::vector<int> SelectedRows(const CObjSet& objects) const;
  // The row of a top-level record; -1 when none.
  int RowOf(Record record) const;
  // The top-level object a row belongs to (itself, or the owner at the top of its entry).
  int TopLevelOf(int row) const;

 private:
  const std::string& NameOf(int type, int number);
  std::string ScriptNameOf(std::int32_t script) const;
  // Whether the row itself matches the filter text.
  bool Matches(int row) const;
  void Refilter();

  Workspace& workspace_;
  const MapDocument* document_ = nullptr;
  std::uint64_t revision_ = 0;
  int elevation_ = -1;
  std::vector<ObjectListRow> rows_;
  std::vector<int> topLevel_;  // the top-level rows in file order
  std::vector<std::vector<int>> entries_;
  std::vector<int> shown_;
  std::vector<int> shownPlace_;
  std::string filter_;  // lower case
  std::array<bool, 6> types_{true, true, true, true, true, true};
  int sortColumn_ = -1;
  bool ascending_ = true;
  // Prototype names by prototype id: reading a name searches its message file.
  std::unordered_map<std::uint32_t, std::string> names_;
};

}  // namespace hexlor
