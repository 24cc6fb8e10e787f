/*
 * Draws the inventory of the one selected object and edits it. DrawInventory clears the surface,
 * FindOwner walks the shown elevation to the selected record, and DrawRows skips inventoryTop
 * records and draws up to three of the ones that follow, keeping each row's record and tip name.
 * PickRow, SetScrollPosition, Change, Remove and Add change the picked row, the offset or the map
 * through document changes, and each of them redraws. The object set's current record is shared
 * state: the walk moves it, and DrawInventory puts back the record that was current when it began.
 */
#include "core/view/inventory_panel.h"

#include <algorithm>

#include "core/view/object_palette.h"

namespace hexlor {
namespace {

// Object type passed for every entry's prototype and picture, whatever type the entry itself has.
constexpr int kItemType = 0;
constexpr int kInventoryArtType = 6;
// The palette tabs that Add accepts.
constexpr int kItemsTab = 0;
constexpr int kInventoryTab = 6;
// Centre of a row's picture, relative to the row's top-left corner, and where its amount
// stands.
constexpr int kPictureCentreX = 42;
constexpr int kPictureCentreY = 31;
// Offset of the amount text from the row's top-left corner.
constexpr int kAmountX = 5;
constexpr int kAmountY = 5;

}  // namespace

InventoryPanel::InventoryPanel(Workspace& workspace, MapDocument& document, const MapView& view,
                               TextDrawer& text, Surface& target)
    : workspace_(workspace), document_(document), view_(view), text_(text), target_(target) {}

void InventoryPanel::ResetInventoryView() {
  inventoryOwner = kNoRecord;
  inventoryRows.fill(kNoRecord);
  inventoryRow = -1;
  inventoryTop = -1;
  changeRemoveEnabled_ = false;
}

// The owner and the rows always name what the last draw showed, so no record held from
// before an edit outlives the next draw.
void InventoryPanel::DrawInventory() {
  // The whole surface is cleared first, so rows from an earlier owner do not stay behind when the
  // selection changes.
  target_.Fill({0, 0, kWidth, kHeight}, kBlack);
  inventoryOwner = kNoRecord;
  inventoryRows.fill(kNoRecord);
  rowNames_.fill({});
  CObjSet& objects = *document_.objects;
  // With no selection or several selected objects this returns before anything moves the current
  // record, and it leaves the scroll range as it was.
  if (objects.SelectedCount() != 1) return;
  // FindOwner and DrawRows move the current record; it is restored at the end so callers keep
  // theirs.
  const Record saved = objects.Current();
  ObjectWalk walk;
  inventoryOwner = FindOwner(walk);
  // The count is read while the walk stands on the owner, which is then the current record.
  const std::int32_t count = inventoryOwner == kNoRecord ? 0 : objects.GetInventoryCount();
  if (count > 0) {
    // The range is never below kRows: 5 entries give positions 3 to 5, that is offsets 0 to 2. A
    // shrinking inventory pulls the position back into the range.
    scrollMaximum_ = std::max(count, kRows);
    scrollPosition_ = std::clamp(scrollPosition_, kRows, scrollMaximum_);
    DrawRows(walk);
  }
  objects.SetCurrent(saved);
}

Record InventoryPanel::FindOwner(ObjectWalk& walk) {
  CObjSet& objects = *document_.objects;
  for (Record r = objects.First(view_.elevation, walk); r != kNoRecord;
       r = objects.Next(walk, view_.elevation)) {
    // The caller has already checked that exactly one object is selected, so this is that object;
    // when it lies on another elevation the walk ends and kNoRecord is returned.
    if (objects.IsSelected()) return r;
  }
  return kNoRecord;
}

// The walk stands on the owner; its entries follow it.
void InventoryPanel::DrawRows(ObjectWalk& walk) {
  CObjSet& objects = *document_.objects;
  const int elevation = view_.elevation;
  // This first step moves past the owner onto the first record after it.
  Record r = objects.Next(walk, elevation);
  // Skips inventoryTop records, so 2 skips two entries; 0 and -1 skip none.
  for (std::int32_t skipped = 0; skipped < inventoryTop && r != kNoRecord; ++skipped) {
    r = objects.Next(walk, elevation);
  }
  // Stops after three rows, at the end of the walk, or at the first record that is not an
  // inventory entry.
  for (int row = 0; row < kRows && r != kNoRecord && objects.IsInventoryEntry(); ++row) {
    const int rowTop = row * kRowHeight;
    BlitFittedPicture(EntryImage(), kPictureCentreX, rowTop + kPictureCentreY, target_);
    if (inventoryRow == row) target_.FrameRect({0, rowTop, kWidth, rowTop + kRowHeight}, kColour);
    // PickedEntry, Change and Remove read these records; rows without an entry keep kNoRecord.
    inventoryRows[row] = r;
    const std::string amount = "x" + std::to_string(objects.GetQuantity());
    text_.DrawText(target_, kAmountX, rowTop + kAmountY, amount, kColour, TextDrawer::Font::kInventory);
    int type = 0, number = 0;
    objects.GetPid(type, number);
    // The name comes from the item prototype of the entry's number, the same one its picture comes
    // from.
    rowNames_[row] = PrototypeName(workspace_, kItemType, number) + " " + amount;
    r = objects.Next(walk, elevation);
  }
}

// Every entry is shown as an item: the inventory picture of the item prototype of its number,
// or image 0 of the items when the prototype has none.
CFrame* InventoryPanel::EntryImage() {
  int type = 0;
  int number = 0;
  document_.objects->GetPid(type, number);
  CProSet& prototypes = *workspace_.prototypes;
  // The number is narrowed to 16 bits for loading. A missing slot gives no picture.
  prototypes.LoadPro(kItemType, static_cast<std::uint16_t>(number), 0);
  const CPro* pro = prototypes.Slot(kItemType, static_cast<std::uint32_t>(number));
  if (pro == nullptr) return nullptr;
  const std::int16_t art = pro->InvenArtIndex();
  if (art == -1) return LoadArtImage(workspace_, kItemType, 0, 0);
  return LoadArtImage(workspace_, kInventoryArtType, static_cast<std::uint16_t>(art), 1);
}

std::string InventoryPanel::NameAt(int y) const {
  // Rows are 62 pixels tall: y 130 falls in row 2, and y 186 or more falls outside every row.
  if (y < 0 || y >= kRows * kRowHeight) return {};
  return rowNames_[static_cast<std::size_t>(y / kRowHeight)];
}

Record InventoryPanel::PickedEntry() const {
  // -1, or any out-of-range row, yields no entry.
  return inventoryRow >= 0 && inventoryRow < kRows ? inventoryRows[inventoryRow] : kNoRecord;
}

void InventoryPanel::PickRow(int y) {
  if (y < 0 || y >= kRows * kRowHeight) return;
  // y 70 picks row 1. A row without an entry can still be picked; it only leaves the buttons
  // disabled.
  inventoryRow = y / kRowHeight;
  // The redraw moves the frame and refreshes the row records before the buttons are enabled from
  // them.
  DrawInventory();
  changeRemoveEnabled_ = PickedEntry() != kNoRecord;
}

bool InventoryPanel::Change(const std::function<int(int)>& askCount) {
  const Record entry = PickedEntry();
  if (entry == kNoRecord) return false;
  CObjSet& objects = *document_.objects;
  // The current record must be the entry for its quantity to be read.
  objects.SetCurrent(entry);
  const std::int32_t amount = objects.GetQuantity();
  const std::int32_t answer = askCount(amount);
  // Returning the same amount makes no history step.
  if (answer == amount) return false;
  document_.Change("Change amount to " + std::to_string(answer), [&] {
    // The edit sets the entry as current itself rather than depending on what is current when the
    // change runs.
    objects.SetCurrent(entry);
    objects.SetQuantity(answer);
  });
  DrawInventory();
  return true;
}

bool InventoryPanel::Remove() {
  const Record entry = PickedEntry();
  if (entry == kNoRecord) return false;
  bool removed = false;
  document_.Change("Remove from inventory",
                   [&] { removed = document_.objects->RemoveInventoryEntry(entry); });
  // The removed record may still be held as the picked row; the reset clears it, and the offset,
  // before the redraw.
  ResetInventoryView();
  DrawInventory();
  return removed;
}

bool InventoryPanel::Add(int paletteTab, std::int32_t paletteItem) {
  // -1 means no palette item is picked.
  if ((paletteTab != kItemsTab && paletteTab != kInventoryTab) || paletteItem == -1) return false;
  // The object set refuses owners other than critters and containers.
  bool added = false;
  document_.Change("Add to inventory", [&] {
    added = document_.objects->AddToInventory(inventoryOwner, view_.elevation, kItemType, paletteItem);
  });
  // A refused add leaves the panel as it was, without a redraw.
  if (!added) return false;
  ResetInventoryView();
  DrawInventory();
  return true;
}

void InventoryPanel::SetScrollPosition(int position) {
  // With a maximum of 5, position 9 becomes 5, which gives inventoryTop 2.
  scrollPosition_ = std::clamp(position, kRows, scrollMaximum_);
  inventoryTop = scrollPosition_ - kRows;
  DrawInventory();
}

}  // namespace hexlor
