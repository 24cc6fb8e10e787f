/*
 * Draws the object palette: a strip of thumbnails for the tiles or for the prototypes of one tab,
 * showing either every list entry or only those the map uses, narrowed by a search. SetupPalette
 * counts the entries and sets the scroll range, FindEntries marks the search matches, and
 * FirstEntry turns the scroll position into the first entry shown. DrawPalette draws cells from
 * there while paletteCells records each cell's entry for Pick. Changing the tab, list mode, search
 * or size runs SetupPalette and then DrawPalette, while scrolling only redraws.
 */
#include "core/view/object_palette.h"

#include <algorithm>

namespace hexlor {
namespace {

// Type numbers passed to the art, prototype and frame lists.
constexpr int kItemType = 0;
constexpr int kCritterType = 1;
constexpr int kTileType = 4;
constexpr int kInventoryArtType = 6;
// An ArtIndex with this value means the prototype has no image, and item art 0 is drawn instead.
constexpr std::uint16_t kNoArt = 0xFFFF;
// At the classic size: the centre of cell 0's picture, and where the captions stand relative
// to a picture's centre.
constexpr int kFirstCentreX = 45;
constexpr int kCentreY = 35;
constexpr int kCaptionOffsetX = -40;
constexpr int kCaptionY = 66;

// Example: 45 at 150 percent gives 67, because the division truncates.
int Scaled(int length, int percent) { return length * percent / 100; }

// Lower case of ASCII letters, for the search.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

// Shrinks, never enlarges, and keeps the aspect ratio. Example: 200x100 into an 80x60 box is first
// clamped to 80x60, then the ratio max(2.5, 1.67) = 2.5 gives 80x40. A zero dimension leaves the
// clamped size unscaled.
PictureSize FitPicture(int w0, int h0, PictureSize box) {
  PictureSize size{std::min(w0, box.width), std::min(h0, box.height)};
  if (size.width != 0 && size.height != 0) {
    const double ratio =
        std::max(static_cast<double>(w0) / size.width, static_cast<double>(h0) / size.height);
    if (ratio > 0.001) {
      size.width = static_cast<int>(w0 / ratio);
      size.height = static_cast<int>(h0 / ratio);
    }
  }
  return size;
}

// Centres the fitted frame 0 on (cx, cy) and returns the rectangle it covers. The rectangle is
// empty when there is no loaded image, which lets DrawCell skip the selection mark.
Rect BlitFittedPicture(const CFrame* image, int cx, int cy, Surface& target, PictureSize box) {
  if (image == nullptr || !image->IsLoaded()) return {};
  const int w0 = image->FrameWidth(0, 0);
  const int h0 = image->FrameHeight(0, 0);
  const PictureSize size = FitPicture(w0, h0, box);
  const int left = cx - (size.width >> 1);
  const int top = cy - (size.height >> 1);
  const Rect covered{left, top, left + size.width, top + size.height};
  // Frame 0 of direction 0 lies at the sheet's top-left corner.
  target.BlitKeyedScaled(covered, *image->SheetSurface(), {0, 0, w0, h0});
  return covered;
}

// An index past the end of the art list gives null; otherwise the image is loaded into the frame
// cache under (type, index, mark) and read back.
CFrame* LoadArtImage(Workspace& workspace, int type, std::uint32_t index, std::uint8_t mark) {
  const TextList& list = workspace.lists->ArtList(type);
  if (index >= list.size()) return nullptr;
  workspace.frames->LoadImage(workspace.gameLocation.ArtPath(type, list[index]), type, index, mark);
  return workspace.frames->Image(type, index);
}

// A prototype without art shows item art 0. A critter uses the low 8 bits of its art index, and
// ResolveCritter may rewrite the path from the prototype's Fid; a path left empty gives null.
CFrame* PrototypePicture(Workspace& workspace, int type, std::int32_t number) {
  workspace.prototypes->LoadPro(type, static_cast<std::uint16_t>(number), 0);
  const CPro* pro = workspace.prototypes->Slot(type, static_cast<std::uint32_t>(number));
  if (pro == nullptr) return nullptr;
  const std::uint16_t art = pro->ArtIndex();
  if (art == kNoArt) return LoadArtImage(workspace, kItemType, 0, 0);
  if (type != kCritterType) return LoadArtImage(workspace, type, art, 0);
  std::uint32_t index = art & 0xFFu;  // a critter's image index is 8 bits wide
  const TextList& list = workspace.lists->ArtList(kCritterType);
  if (index >= list.size()) return nullptr;
  std::string path = workspace.gameLocation.ArtPath(kCritterType, list[index]);
  workspace.frames->ResolveCritter(path, pro->Fid(), index);
  if (path.empty()) return nullptr;
  workspace.frames->LoadImage(path, kCritterType, index, 0);
  return workspace.frames->Image(kCritterType, index);
}

std::string PrototypeName(Workspace& workspace, int type, std::int32_t number) {
  // Numbers outside 0..0xFFFF, a workspace without prototypes, or a prototype that does not load
  // all give empty text.
  if (!workspace.prototypes || number < 0 || number > 0xFFFF) return {};
  workspace.prototypes->LoadPro(type, static_cast<std::uint16_t>(number), 0);
  const CPro* pro = workspace.prototypes->Slot(type, static_cast<std::uint32_t>(number));
  return pro != nullptr && pro->IsLoaded() ? workspace.MessageText(type, pro->TextId()) : std::string();
}

// Empty text matches everything; otherwise the text must equal the number or be an ASCII
// case-blind substring of the name. Example: "12" matches entry 12 and any name holding "12".
bool SearchFinds(const std::string& text, std::int32_t number, const std::string& name) {
  return text.empty() || std::to_string(number) == text || Lower(name).find(Lower(text)) != std::string::npos;
}

ObjectPalette::ObjectPalette(Workspace& workspace, MapDocument& document, TextDrawer& text,
                             Surface& target)
    : workspace_(workspace), document_(document), text_(text), target_(target) {
  // -1 marks an empty cell, which Pick ignores.
  paletteCells.fill(-1);
}

// Prototype tabs list entries 1 up to the list length and tiles list 0 up to length - 1, hence the
// different scroll minimum. FindEntries must run after paletteLast is set and before the search
// count, because IsShown reads found_.
void ObjectPalette::SetupPalette(int tab) {
  if (tab < 0 || tab >= kTabCount) return;
  paletteTab = static_cast<std::uint8_t>(tab);
  scrollMinimum_ = tab == kTiles ? 0 : 1;
  if (tab == kTiles) {
    const auto lines = static_cast<std::int32_t>(workspace_.lists->ArtList(kTileType).size());
    paletteCount = globalList ? lines - 1 : workspace_.frames->UsedCount(kTileType);
    paletteLast = lines - 1;
  } else {
    const int type = PrototypeType();
    const auto lines = static_cast<std::int32_t>(workspace_.lists->ProtoList(type).size());
    paletteCount = globalList ? lines : workspace_.prototypes->UsedCount(type);
    paletteLast = lines;
  }
  FindEntries();
  if (!search_.empty()) {
    paletteCount = 0;
    for (std::int32_t entry = 0; entry <= paletteLast; ++entry) paletteCount += IsShown(entry) ? 1 : 0;
  }
  const int cells = CellCount();
  // Example on a prototype tab: 50 entries and 8 cells give a maximum of 43, where ranks 43..50
  // fill the cells. With no more entries than cells, the scroll stays at its minimum.
  scrollMaximum_ = paletteCount > cells ? paletteCount - (cells - 1) : scrollMinimum_;
  scrollPosition_ = scrollMinimum_;
  // The pick is cleared on every setup.
  paletteItem = -1;
}

bool ObjectPalette::IsUsed(std::int32_t entry) const {
  const auto index = static_cast<std::uint32_t>(entry);
  if (paletteTab == kTiles) {
    const CFrame* image = workspace_.frames->Image(kTileType, index);
    return image != nullptr && image->usedByMap != 0;
  }
  const CPro* pro = workspace_.prototypes->Slot(PrototypeType(), index);
  return pro != nullptr && pro->usedByMap != 0;
}

bool ObjectPalette::IsShown(std::int32_t entry) const {
  // During a search only found entries show; after that, the global list shows every entry and the
  // used-only list shows only entries the map uses.
  if (!search_.empty() && (entry < 0 || static_cast<std::size_t>(entry) >= found_.size() || found_[entry] == 0)) {
    return false;
  }
  return globalList || IsUsed(entry);
}

void ObjectPalette::FindEntries() {
  found_.clear();
  if (search_.empty()) return;
  // found_ covers 0..paletteLast, and entry 0 of a prototype tab stays unfound.
  found_.assign(static_cast<std::size_t>(std::max(paletteLast + 1, 0)), 0);
  for (std::int32_t entry = paletteTab == kTiles ? 0 : 1; entry <= paletteLast; ++entry) {
    found_[static_cast<std::size_t>(entry)] = SearchFinds(search_, entry, EntryName(entry));
  }
}

std::string ObjectPalette::EntryName(std::int32_t entry) {
  if (paletteTab != kTiles) return PrototypeName(workspace_, PrototypeType(), entry);
  const TextList& tiles = workspace_.lists->ArtList(kTileType);
  return static_cast<std::size_t>(entry) < tiles.size() ? workspace_.GameText(tiles[entry]) : std::string();
}

std::int32_t ObjectPalette::FirstEntry() const {
  // The global list without a search maps the position straight to the entry; otherwise the shown
  // entries are counted.
  if (globalList && search_.empty()) return scrollPosition_;
  // Position p shows the listed entry of rank p (counted from 1); the tiles' positions start
  // at 0, so theirs is rank p + 1.
  const std::int32_t rank = paletteTab == kTiles ? scrollPosition_ + 1 : scrollPosition_;
  std::int32_t seen = 0;
  for (std::int32_t entry = paletteTab == kTiles ? 0 : 1; entry <= paletteLast; ++entry) {
    if (IsShown(entry) && ++seen == rank) return entry;
  }
  // Past the end, so DrawPalette draws no cells.
  return paletteLast + 1;
}

void ObjectPalette::DrawPalette() {
  std::int32_t entry = FirstEntry();
  // Cells are reset before drawing so that cells left empty at the end cannot be picked.
  paletteCells.fill(-1);
  target_.Fill({0, 0, kWidth, Height()}, kBlack);
  for (int k = 0; entry <= paletteLast && k < CellCount(); ++entry) {
    if (!IsShown(entry)) continue;
    DrawCell(k, entry);
    ++k;
  }
}

void ObjectPalette::DrawCell(int k, std::int32_t entry) {
  const int percent = Percent();
  // The centre of cell k: the scaled first centre plus k cell widths.
  const int x = Scaled(kFirstCentreX, percent) + CellWidth() * k;
  CFrame* image = EntryImage(entry);
  const PictureSize box{Scaled(kClassicPicture.width, percent), Scaled(kClassicPicture.height, percent)};
  const Rect picture = BlitFittedPicture(image, x, Scaled(kCentreY, percent), target_, box);
  paletteCells[k] = entry;
  const bool picked = entry == paletteItem;
  // The selection overlay, sized to the drawn picture, is laid over the picked entry only when a
  // picture was drawn and the workspace has a directDraw.
  if (picked && !picture.IsEmpty() && workspace_.directDraw) {
    const Surface* mark =
        image->SelectionOverlay(picture.Width(), picture.Height(), *workspace_.directDraw);
    if (mark != nullptr) target_.BlitKeyed(picture.left, picture.top, *mark, mark->Bounds());
  }
  text_.DrawText(target_, x + Scaled(kCaptionOffsetX, percent), Scaled(kCaptionY, percent),
                 "ID: " + std::to_string(entry), picked ? kPickedCaptionColour : kCaptionColour,
                 TextDrawer::Font::kPalette);
}

CFrame* ObjectPalette::EntryImage(std::int32_t entry) {
  if (paletteTab == kTiles) return LoadArt(kTileType, static_cast<std::uint32_t>(entry));
  if (paletteTab == kInventory) return InventoryImage(entry);
  return PrototypePicture(workspace_, PrototypeType(), entry);
}

// The ground art is loaded as well, but the inventory art is returned; an inventory art of -1
// gives item art 0.
CFrame* ObjectPalette::InventoryImage(std::int32_t entry) {
  workspace_.prototypes->LoadPro(kItemType, static_cast<std::uint16_t>(entry), 0);
  const CPro* pro = workspace_.prototypes->Slot(kItemType, static_cast<std::uint32_t>(entry));
  if (pro == nullptr) return nullptr;
  const std::uint16_t art = pro->ArtIndex();
  if (art != kNoArt) LoadArt(kItemType, art);  // the ground image the draw tools put down
  const std::int16_t inventoryArt = pro->InvenArtIndex();
  if (inventoryArt == -1) return LoadArt(kItemType, 0);
  return LoadArt(kInventoryArtType, static_cast<std::uint16_t>(inventoryArt));
}

void ObjectPalette::ChangeTab(int tab) {
  // In automatic mode the global list is chosen when the map uses nothing of the tab's type, so an
  // empty used-only list is never shown; the inventory tab counts items.
  if (automaticList_ && tab >= 0 && tab < kTabCount) {
    const int type = tab == kInventory ? kItemType : tab;
    globalList = (type == kTileType ? workspace_.frames->UsedCount(kTileType)
                                    : workspace_.prototypes->UsedCount(type)) == 0;
  }
  SetupPalette(tab);
  DrawPalette();
}

void ObjectPalette::SetGlobalList(bool global) {
  // Choosing the list by hand turns automatic mode off until ShowMapsObjects.
  automaticList_ = false;
  globalList = global;
  SetupPalette(paletteTab);
  DrawPalette();
}

void ObjectPalette::ShowMapsObjects() {
  automaticList_ = true;
  ChangeTab(paletteTab);
}

void ObjectPalette::SetSearch(const std::string& text) {
  search_ = text;
  SetupPalette(paletteTab);
  DrawPalette();
}

void ObjectPalette::SetThumbnailSize(int size) {
  // Clamps the size to an index into kThumbnailPercent.
  size_ = std::clamp(size, 0, static_cast<int>(kThumbnailPercent.size()) - 1);
  SetupPalette(paletteTab);
  DrawPalette();
}

void ObjectPalette::SetScrollPosition(int position) {
  scrollPosition_ = std::clamp(position, scrollMinimum_, scrollMaximum_);
  DrawPalette();
}

// The cell is k = x / CellWidth, capped at the last cell, so with cells 90 wide x = 200 picks cell
// 2; a negative x or an empty cell picks nothing. On the tile tab the picked tile fills the map's
// selected area through document_.Change, and filled reports whether a selection existed. Other
// tabs put the prototype's message text in statusText.
ObjectPalette::PickResult ObjectPalette::Pick(int x) {
  if (x < 0) return {};
  const int k = std::min(x / CellWidth(), CellCount() - 1);
  if (paletteCells[k] == -1) return {};
  PickResult result;
  result.picked = true;
  paletteItem = paletteCells[k];
  if (paletteTab == kTiles) {
    CTileSet& tiles = *document_.tiles;
    result.filled = tiles.selectionKind != CTileSet::Selection::kNone;
    document_.Change("Fill " + tiles.SelectedAreaName(),
                     [&] { tiles.FillSelectedArea(static_cast<std::uint16_t>(paletteItem)); });
  } else {
    const int type = PrototypeType();
    const CPro* pro = workspace_.prototypes->Slot(type, static_cast<std::uint32_t>(paletteItem));
    if (pro != nullptr) result.statusText = workspace_.MessageText(type, pro->TextId());
  }
  DrawPalette();
  return result;
}

bool ObjectPalette::AddEnabled(std::int32_t selectedCount) const {
  // Adding needs the items or inventory tab, exactly one selected object and a picked entry.
  return (paletteTab == kItems || paletteTab == kInventory) && selectedCount == 1 &&
         paletteItem != -1;
}

}  // namespace hexlor
