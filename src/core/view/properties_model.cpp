/*
 * Serves the object properties window by reading and editing the object set's last selected
 * record. Each query or edit first checks SelectedCount, then holds an AtLastSelected guard so
 * that record is current while it works and the earlier cursor comes back afterwards. Edits go
 * into the map document's history. ApplyValue brackets a field write in BeginStep and EndStep, and
 * writes the old value back when the record would change size or the object walk fails.
 * ChangeFlags and ChooseScript hand their write to document_->Change under a step name. Script
 * items and descriptions come from the workspace's script list, or from an empty list while the
 * workspace has none.
 */
#include "core/view/properties_model.h"

#include "core/view/object_fields.h"

#include <bit>

namespace hexlor {

// Makes the last selected record current for its lifetime, then restores the cursor.
class PropertiesModel::AtLastSelected {
 public:
  // The cursor is saved before it is moved, so the destructor can put back whatever record was
  // current, even kNoRecord.
  explicit AtLastSelected(CObjSet& objects) : objects_(objects), saved_(objects.Current()) {
    objects_.SetCurrent(objects_.LastSelected());
  }
  // Runs on every way out of the guard's scope, so callers may return early while it is alive.
  ~AtLastSelected() { objects_.SetCurrent(saved_); }
  // A copy would restore the saved record a second time, possibly after the cursor had moved
  // again.
  AtLastSelected(const AtLastSelected&) = delete;
  AtLastSelected& operator=(const AtLastSelected&) = delete;

 private:
  CObjSet& objects_;
  Record saved_;
};

std::int32_t PropertiesModel::SelectedCount() const {
  return objects_ != nullptr ? objects_->SelectedCount() : 0;
}

const TextList& PropertiesModel::Scripts() const {
  // A function-local static gives a reference that stays valid after the call while the workspace
  // has no lists.
  static const TextList kNoScripts;
  return workspace_.lists ? workspace_.lists->ScriptList() : kNoScripts;
}

std::vector<std::string> PropertiesModel::ScriptItems() const {
  return hexlor::ScriptItems(Scripts());
}

std::string PropertiesModel::ScriptDescription(int item) const {
  return ScriptItemDescription(Scripts(), item);
}

FieldRows PropertiesModel::Fields() const {
  FieldRows rows;
  // Rows exist only for exactly one selected object. ApplyValue relies on this and uses
  // names.size() as its row bound.
  if (SelectedCount() != 1) return rows;
  // SelectedCount returns 0 while no map is open, so from here on objects_ is not null.
  AtLastSelected at(*objects_);
  const ObjectKind kind = objects_->CurrentKind();
  // The row names depend on both the kind and that kind's record size in this set.
  rows.names = FieldRowNames(kind, objects_->SizeOf(kind));
  rows.kindCaption = KindCaption(kind);
  rows.caption = PropertiesCaption(objects_->FileOffset());
  return rows;
}

std::vector<std::string> PropertiesModel::Values(std::size_t rowCount) const {
  std::vector<std::string> values;
  // Unlike Fields, several selected objects still give values: those of the last selected record.
  if (SelectedCount() == 0) return values;
  AtLastSelected at(*objects_);
  for (std::size_t row = 0; row < rowCount; ++row) {
    values.push_back(HexValue(objects_->GetField(static_cast<int>(row))));
  }
  return values;
}

ObjectSummary PropertiesModel::Summary() const {
  ObjectSummary summary;
  const std::int32_t count = SelectedCount();
  if (count != 1) {
    summary.name = count == 0 ? "None selected" : "Multiple selection";
    return summary;
  }
  AtLastSelected at(*objects_);
  summary.enabled = true;
  // The value is widened before adding one, so the largest int32 cannot overflow. Script number -1
  // (none) becomes item 0, the "None" item.
  summary.scriptItem = static_cast<int>(std::int64_t{objects_->GetEntryScriptNumber()} + 1);
  summary.scriptDescription = ScriptDescription(summary.scriptItem);
  summary.flags = objects_->GetFlags();
  int type = 0;
  int number = 0;
  objects_->GetPid(type, number);
  // With no prototype set, or no slot for this pid, textId stays 0.
  const CPro* pro = workspace_.prototypes
                        ? workspace_.prototypes->Slot(type, static_cast<std::uint32_t>(number))
                        : nullptr;
  const std::uint32_t textId = pro != nullptr ? pro->TextId() : 0;
  if (workspace_.messages) {
    // The name is message textId of the pid's type and the description is textId + 1. Without
    // messages both stay empty.
    summary.name = workspace_.messages->Text(type, textId);
    summary.description = workspace_.messages->Text(type, textId + 1);
  }
  return summary;
}

PropertiesModel::Apply PropertiesModel::ApplyValue(int row, const std::string& text,
                                                   std::string& error) {
  // Fields() is empty unless one object is selected, so this bounds row by the current record's
  // own rows.
  if (SelectedCount() != 1 || row < 0 || static_cast<std::size_t>(row) >= Fields().names.size()) {
    return Apply::kIgnored;
  }
  std::int32_t number = 0;
  // When the text does not parse, nothing is written and no history step is opened.
  if (!ParseInteger(text, number)) {
    error = ConversionError(text);
    return Apply::kNotANumber;
  }
  // The step is opened before the write, so the write and any write-back land in one history step.
  document_->BeginStep("Change " + Fields().names[static_cast<std::size_t>(row)]);
  AtLastSelected at(*objects_);
  // The old value and size are read before the write, so a refused value can be written back.
  const std::uint32_t old = objects_->GetField(row);
  const std::uint32_t oldSize = objects_->SizeOf(objects_->CurrentKind());
  objects_->SetField(row, static_cast<std::uint32_t>(number));
  // A prototype of another record size would make the walk read this record's bytes with
  // another layout; even a walk that happens to get through would change what every later
  // record is. So the size must stay, and the whole section must still walk.
  const std::uint32_t newSize = objects_->SizeOf(objects_->CurrentKind());
  std::string problem;
  if (newSize != oldSize) {
    problem = "the record would change its size from " + std::to_string(oldSize) + " to " +
              std::to_string(newSize) + " bytes";
  }
  // Because of short-circuiting, CheckWalk runs only when the size stayed, and then it fills
  // problem with its own reason.
  const bool breaks = !problem.empty() || !objects_->CheckWalk(problem);
  // The old value goes back inside the same step, and EndStep below closes the step on both paths.
  if (breaks) objects_->SetField(row, old);
  document_->EndStep();
  if (breaks) {
    error = "The value " + text + " was not stored: with it, " + problem + ".";
    return Apply::kBreaksMap;
  }
  return Apply::kApplied;
}

bool PropertiesModel::ChangeFlags(std::uint32_t flags) {
  if (SelectedCount() == 0) return false;
  AtLastSelected at(*objects_);
  // XOR leaves the bits that differ. For example, current 0x14 and new 0x10 give 0x04.
  const std::uint32_t changed = objects_->GetFlags() ^ flags;
  if (changed == 0) return false;
  // One box changes one bit: the step is named for it.
  const bool oneBit = (changed & (changed - 1)) == 0;
  // countr_zero gives that bit's index, for example 2 for 0x04, which picks the caption.
  const std::string name =
      oneBit ? std::string("Change flag ") + FlagCaption(std::countr_zero(changed)) : std::string("Change flags");
  document_->Change(name, [&] { objects_->SetFlags(flags); });
  return true;
}

bool PropertiesModel::ChooseScript(int item) {
  if (SelectedCount() == 0) return false;
  // Item 0 maps to -1 (no script) and item k maps to script k - 1.
  const std::int32_t number = item - 1;
  {
    AtLastSelected at(*objects_);
    // Nothing is done only when both the entry script and the script already equal number. The
    // guard's scope ends before Change, so the cursor is restored first.
    if (objects_->GetEntryScriptNumber() == number && objects_->GetScriptNumber() == number) return false;
  }
  const std::vector<std::string> items = ScriptItems();
  // A negative number is named "Remove script". An item inside the list uses its text, and
  // anything past the list gets the generic name.
  const std::string name = number < 0 ? std::string("Remove script")
                           : static_cast<std::size_t>(item) < items.size() ? "Change script to " + items[static_cast<std::size_t>(item)]
                                                                          : std::string("Change script");
  // The record is passed explicitly as LastSelected, so the write does not depend on where the
  // cursor stands.
  document_->Change(name, [&] { objects_->AssignScript(objects_->LastSelected(), number); });
  return true;
}

}  // namespace hexlor
