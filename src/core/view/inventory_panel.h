#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/app/workspace.h"
#include "core/map/map_document.h"
#include "core/platform/surface.h"
#include "core/platform/text_drawer.h"
#include "core/view/map_view.h"

namespace hexlor {

// The panel beside the map view that lists what the one selected object carries: three rows
// at a time, each with the item's inventory picture and its amount. A press picks a row;
// Change asks for a new amount, Remove takes the entry out, Add puts the palette's picked
// item in. The panel's scroll bar lives here too; the window's scroll bar widget mirrors
// ScrollMinimum/ScrollMaximum/ScrollPosition/ScrollEnabled after every operation (with its
// signals blocked) and reports moves through SetScrollPosition.
//
// The operations answer true when they changed the map: the window then marks it modified.
// Every operation ends with the panel drawn anew (or untouched); the window presents the
// surface afterwards.
class InventoryPanel {
 public:
  static constexpr int kWidth = 85;
  static constexpr int kHeight = 186;
  static constexpr int kRows = 3;
  static constexpr int kRowHeight = 62;
  static constexpr Pixel kColour = MakePixel(0, 255, 0);

  // Draws into target, which is kWidth x kHeight (the window's inventory surface); lists the
  // selected object of view's elevation.
  InventoryPanel(Workspace& workspace, MapDocument& document, const MapView& view, TextDrawer& text,
                 Surface& target);

  // Forgets the owner, its rows, the picked row and the scroll offset; disables Change and
  // Remove. The scroll position stays until the next draw adjusts the range.
  void ResetInventoryView();
  // Draws the inventory of the one selected object of the shown elevation; an empty panel
  // when no object, several objects or an object of another elevation is selected. Leaves
  // the object set's current record as it was.
  void DrawInventory();

  // A press at y of the panel picks that row (also one without an entry) and draws.
  void PickRow(int y);
  // Asks askCount (the item count dialog: current amount in, new amount out) for the picked
  // entry's amount and stores a different answer. False when nothing changed.
  bool Change(const std::function<int(int)>& askCount);
  // Takes the picked entry out of the inventory. False when nothing changed.
  bool Remove();
  // Puts prototype paletteItem of the palette's tab (0 items, 6 items by their inventory
  // picture) into the owner's inventory. Nothing happens (false) for any other tab, without
  // a picked entry, or when the owner is not a critter or a container, which hold no
  // inventory.
  bool Add(int paletteTab, std::int32_t paletteItem);
  // The scroll bar moved: position p skips p - 3 entries. Draws.
  void SetScrollPosition(int position);

  // What the row at y of the panel holds, as the panel's tip names it: the item's name and
  // amount ("Rope x2"); "" for a row without an entry.
  std::string NameAt(int y) const;

  // btnChange and btnRemove: a row holding an entry is picked.
  bool ChangeRemoveEnabled() const { return changeRemoveEnabled_; }
  int ScrollMinimum() const { return kRows; }
  int ScrollMaximum() const { return scrollMaximum_; }
  int ScrollPosition() const { return scrollPosition_; }
  bool ScrollEnabled() const { return scrollMaximum_ > kRows; }

  Record inventoryOwner = kNoRecord;
  std::array<Record, kRows> inventoryRows{kNoRecord, kNoRecord, kNoRecord};
  std::int32_t inventoryRow = -1;  // picked row, -1 when none
  std::int32_t inventoryTop = -1;  // entries skipped before row 0; -1 counts as 0

 private:
  // The selected record of the shown elevation, or kNoRecord; the walk stands on it.
  Record FindOwner(ObjectWalk& walk);
  void DrawRows(ObjectWalk& walk);
  CFrame* EntryImage();
  Record PickedEntry() const;

  Workspace& workspace_;
  MapDocument& document_;
  const MapView& view_;
  TextDrawer& text_;
  Surface& target_;
  std::array<std::string, kRows> rowNames_;
  int scrollMaximum_ = kRows;
  int scrollPosition_ = kRows;
  bool changeRemoveEnabled_ = false;
};

}  // namespace hexlor
