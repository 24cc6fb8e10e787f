#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/app/workspace.h"
#include "core/map/map_document.h"
#include "core/map/object_set.h"

namespace hexlor {

// The field list of the properties window for the current selection.
struct FieldRows {
  std::vector<std::string> names;  // empty unless exactly one object is selected
  std::string kindCaption;         // the status panel; "" unless one is selected
  std::string caption;             // the window caption; "" keeps the caption shown last
};

// The descriptive side of the properties window for the current selection.
struct ObjectSummary {
  std::string name;         // the object's name, "None selected" or "Multiple selection"
  std::string description;  // the object's description
  bool enabled = false;     // script choice and flag boxes usable: exactly one selected
  int scriptItem = 0;       // script number + 1; may lie outside the script items
  std::string scriptDescription;
  std::uint32_t flags = 0;  // the object's flags when one is selected, else 0
};

// What the object properties window shows of the open map's selection, and the edits it
// makes. It always works on the object set's last selected record and keeps no copy of it:
// every answer reads the record anew and every edit writes it at once. Each use of the last
// selected record leaves the object set's cursor where it was.
class PropertiesModel {
 public:
  // kBreaksMap: the value was taken back because the object list would no longer hold
  // together with it (a prototype, position or inventory count that changes the records'
  // sizes or places).
  enum class Apply { kApplied, kNotANumber, kBreaksMap, kIgnored };

  // The workspace supplies the scripts list, the prototypes (text numbers) and the message
  // texts; it is read on each use, so parts it builds later are found.
  explicit PropertiesModel(const Workspace& workspace) : workspace_(workspace) {}

  // The open map; null when no map is open. Every edit is one step of its history.
  void SetDocument(MapDocument* document) {
    document_ = document;
    objects_ = document != nullptr ? document->objects.get() : nullptr;
  }
  CObjSet* Objects() const { return objects_; }
  std::int32_t SelectedCount() const;

  // "None", then the name of every script of the scripts list.
  std::vector<std::string> ScriptItems() const;
  std::string ScriptDescription(int item) const;

  FieldRows Fields() const;
  // The first rowCount raw fields of the last selected record ("0x%.8x", or signed decimal
  // numbers); empty while nothing is selected.
  std::vector<std::string> Values(std::size_t rowCount, bool decimal = false) const;
  // What each of those fields is known to be, for its value (see WordMeaning); "" for most.
  std::vector<std::string> Meanings(std::size_t rowCount) const;
  ObjectSummary Summary() const;

  // Stores the number in text into field row of the one selected record. kApplied asks the
  // caller to redraw the map and mark it modified; kNotANumber fills error with the message.
  Apply ApplyValue(int row, const std::string& text, std::string& error);
  // Stores new flags in the last selected record; true when that changed the record (the
  // caller marks the map as modified), false while none is selected.
  bool ChangeFlags(std::uint32_t flags);
  // Assigns script item's script (item 0: none) to the last selected record; true when that
  // changed the map (the caller marks it as modified).
  bool ChooseScript(int item);

 private:
  class AtLastSelected;

  const Workspace& workspace_;
  MapDocument* document_ = nullptr;
  CObjSet* objects_ = nullptr;
};

}  // namespace hexlor
