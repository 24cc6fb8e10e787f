#pragma once

#include <array>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/workspace.h"
#include "core/assets/frame.h"
#include "core/map/map_document.h"
#include "core/platform/surface.h"
#include "core/platform/text_drawer.h"

namespace hexlor {

// The size a picture of w0 x h0 pixels is shown at in an 80 x 62 palette or inventory cell:
// larger pictures shrink, keeping their aspect; smaller ones keep their size.
struct PictureSize {
  int width = 0;
  int height = 0;
};
inline constexpr PictureSize kClassicPicture{80, 62};
// For a box of another size (the palette's larger thumbnails), the same with its bounds.
PictureSize FitPicture(int w0, int h0, PictureSize box = kClassicPicture);

// Draws frame 0 of direction 0 of image scaled by FitPicture into box, keyed, centred on
// (cx, cy) of target (the left and top edges are cx - w / 2 and cy - h / 2, halves rounded
// down). Answers the rectangle it covers; empty when the image is missing or not loaded.
Rect BlitFittedPicture(const CFrame* image, int cx, int cy, Surface& target,
                       PictureSize box = kClassicPicture);

// Loads image index of an art type by its art list line (a non-zero mark marks it used by the
// map) and answers it; nullptr for an index beyond the list.
CFrame* LoadArtImage(Workspace& workspace, int type, std::uint32_t index, std::uint8_t mark);

// The picture of prototype number of a type (loaded without marking anything used): its
// image, image 0 of the items for a prototype without one, critters resolved; nullptr when
// there is no such prototype.
CFrame* PrototypePicture(Workspace& workspace, int type, std::int32_t number);
// The name of prototype number of a type as UTF-8; "" when there is no such prototype.
std::string PrototypeName(Workspace& workspace, int type, std::int32_t number);
// What a search box finds: entries whose number is the text, or whose name holds it in any
// letter case. An empty text finds everything.
bool SearchFinds(const std::string& text, std::int32_t number, const std::string& name);

// The strip of up to eight pictures below the map view: the prototypes of one object type,
// the tiles, or the items with their inventory pictures, either all the game has (global) or
// only those the open map uses (local). A press picks an entry, which the draw tools put
// down and Add puts into an inventory. The strip's scroll bar lives here too; the window's
// scroll bar widget mirrors ScrollMinimum/ScrollMaximum/ScrollPosition/ScrollEnabled after
// every operation and reports moves through SetScrollPosition. After each operation the
// window also presents the surface and sets its Add button by AddEnabled. A new palette
// shows nothing: the window runs ShowMapsObjects() once the map is loaded.
//
// Beyond the classic strip: thumbnails of 150 % and 200 % (fewer, larger cells in a taller
// strip), a search that keeps the entries whose number is the text or whose name holds it,
// and an automatic choice of the list until the user chooses one: the map's own entries of a
// tab, or all the game has when the map uses none of them.
class ObjectPalette {
 public:
  enum Tab : int { kItems = 0, kCritters, kScenery, kWalls, kTiles, kMisc, kInventory, kTabCount };
  static constexpr int kCells = 8;  // at most
  static constexpr int kCellWidth = 85;
  static constexpr int kWidth = 684;
  static constexpr int kHeight = 80;  // at the classic size
  static constexpr std::array<int, 3> kThumbnailPercent{100, 150, 200};
  static constexpr Pixel kCaptionColour = 0xFFFFFF;
  static constexpr Pixel kPickedCaptionColour = MakePixel(255, 255, 0);

  // What a press on the strip asks of the window.
  struct PickResult {
    bool picked = false;     // an entry was picked: show statusText in status panel 4
    std::string statusText;  // the prototype's name; empty for a tile or a missing message
    bool filled = false;     // a selected tile area was filled: redraw the map, mark modified
  };

  // Draws into target, which is kWidth x kHeight (the window's navigator surface).
  ObjectPalette(Workspace& workspace, MapDocument& document, TextDrawer& text, Surface& target);

  // Sets the list, the scroll range and position for a tab and drops the picked entry.
  void SetupPalette(int tab);
  // Draws the strip for the current scroll position; the window presents the surface.
  void DrawPalette();

  // The tab control changed: SetupPalette, DrawPalette. While the list is chosen
  // automatically, the tab shows the map's own entries, or all when the map uses none.
  void ChangeTab(int tab);
  // The global (true) or local (false) button: the current tab's list anew, drawn. The
  // user's choice holds from then on.
  void SetGlobalList(bool global);
  // The start: the list is chosen automatically (see ChangeTab) for the current tab.
  void ShowMapsObjects();
  // Keeps the entries whose number is the text, or whose name (a prototype's name, a tile's
  // list line) holds it, in any letter case; "" keeps all. The list starts anew, drawn.
  void SetSearch(const std::string& text);
  const std::string& Search() const { return search_; }
  // Thumbnails of kThumbnailPercent[size]: larger cells, fewer of them, a taller strip (the
  // window resizes the surface to Height() first). Drawn anew.
  void SetThumbnailSize(int size);
  int ThumbnailSize() const { return size_; }
  int Height() const { return HeightAt(size_); }
  static int HeightAt(int size) {
    return kHeight * kThumbnailPercent[static_cast<std::size_t>(std::clamp(size, 0, 2))] / 100;
  }
  int CellCount() const { return std::min(kCells, kWidth / CellWidth()); }
  // The scroll bar moved; the position is kept within the range. Draws.
  void SetScrollPosition(int position);
  // A press (any button) at x of the strip. Nothing happens right of the last filled cell.
  PickResult Pick(int x);
  // Whether Add may put the picked entry into the inventory of the selected object.
  bool AddEnabled(std::int32_t selectedCount) const;

  int ScrollMinimum() const { return scrollMinimum_; }
  int ScrollMaximum() const { return scrollMaximum_; }
  int ScrollPosition() const { return scrollPosition_; }
  bool ScrollEnabled() const { return scrollMinimum_ != scrollMaximum_; }

  // The state the draw tools and the inventory's Add read; change it only through the
  // operations above.
  std::uint8_t paletteTab = kItems;
  std::int32_t paletteItem = -1;                  // entry picked, -1 when none
  std::array<std::int32_t, kCells> paletteCells;  // entry shown in each cell, -1 when empty
  bool globalList = false;
  std::int32_t paletteCount = 0;  // size of the list, for the scroll range
  std::int32_t paletteLast = 0;   // highest entry index the strip may reach

 private:
  // The object type of the prototypes a tab lists (the inventory tab lists items).
  int PrototypeType() const { return paletteTab == kInventory ? 0 : paletteTab; }
  int Percent() const { return kThumbnailPercent[static_cast<std::size_t>(size_)]; }
  int CellWidth() const { return kCellWidth * Percent() / 100; }
  bool IsUsed(std::int32_t entry) const;
  // Whether an entry is in the list shown: used (or the global list) and found.
  bool IsShown(std::int32_t entry) const;
  // The entries the search finds, for the tab's whole range.
  void FindEntries();
  std::string EntryName(std::int32_t entry);
  // The entry of the first cell for the scroll position; beyond paletteLast when the local
  // list has not that many used entries.
  std::int32_t FirstEntry() const;
  // The entry's picture, loaded without marking it used; nullptr when there is none.
  CFrame* EntryImage(std::int32_t entry);
  CFrame* InventoryImage(std::int32_t entry);
  // The palette never marks what it loads as used by the map.
  CFrame* LoadArt(int type, std::uint32_t index) {
    return LoadArtImage(workspace_, type, index, 0);
  }
  void DrawCell(int k, std::int32_t entry);

  Workspace& workspace_;
  MapDocument& document_;
  TextDrawer& text_;
  Surface& target_;
  int scrollMinimum_ = 0;
  int scrollMaximum_ = 0;
  int scrollPosition_ = 0;
  int size_ = 0;
  bool automaticList_ = false;
  std::string search_;
  std::vector<char> found_;  // by entry, while searching
};

}  // namespace hexlor
