#include "core/view/object_palette.h"

#include <algorithm>

namespace hexlor {
namespace {

constexpr int kItemType = 0;
constexpr int kCritterType = 1;
constexpr int kTileType = 4;
constexpr int kInventoryArtType = 6;
constexpr std::uint16_t kNoArt = 0xFFFF;
constexpr int kPictureWidth = 80;
constexpr int kPictureHeight = 62;
// Centre of cell 0's picture, and where the captions stand relative to a picture's centre.
constexpr int kFirstCentreX = 45;
constexpr int kCentreY = 35;
constexpr int kCaptionOffsetX = -40;
constexpr int kCaptionY = 66;
// A list this long or shorter fits the strip: the scroll bar has nothing to do.
constexpr int kPageEntries = 8;

}  // namespace

PictureSize FitPicture(int w0, int h0) {
  PictureSize size{std::min(w0, kPictureWidth), std::min(h0, kPictureHeight)};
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

Rect BlitFittedPicture(const CFrame* image, int cx, int cy, Surface& target) {
  if (image == nullptr || !image->IsLoaded()) return {};
  const int w0 = image->FrameWidth(0, 0);
  const int h0 = image->FrameHeight(0, 0);
  const PictureSize size = FitPicture(w0, h0);
  const int left = cx - (size.width >> 1);
  const int top = cy - (size.height >> 1);
  const Rect box{left, top, left + size.width, top + size.height};
  // Frame 0 of direction 0 lies at the sheet's top-left corner.
  target.BlitKeyedScaled(box, *image->SheetSurface(), {0, 0, w0, h0});
  return box;
}

CFrame* LoadArtImage(Workspace& workspace, int type, std::uint32_t index, std::uint8_t mark) {
  const TextList& list = workspace.lists->ArtList(type);
  if (index >= list.size()) return nullptr;
  workspace.frames->LoadImage(workspace.gameLocation.ArtPath(type, list[index]), type, index, mark);
  return workspace.frames->Image(type, index);
}

ObjectPalette::ObjectPalette(Workspace& workspace, MapDocument& document, TextDrawer& text,
                             Surface& target)
    : workspace_(workspace), document_(document), text_(text), target_(target) {
  paletteCells.fill(-1);
}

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
  scrollMaximum_ = paletteCount > kPageEntries ? paletteCount - (kPageEntries - 1) : scrollMinimum_;
  scrollPosition_ = scrollMinimum_;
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

std::int32_t ObjectPalette::FirstEntry() const {
  if (globalList) return scrollPosition_;
  // Position p shows the used entry of rank p (counted from 1); the tiles' positions start
  // at 0, so theirs is rank p + 1.
  const std::int32_t rank = paletteTab == kTiles ? scrollPosition_ + 1 : scrollPosition_;
  std::int32_t seen = 0;
  for (std::int32_t entry = paletteTab == kTiles ? 0 : 1; entry <= paletteLast; ++entry) {
    if (IsUsed(entry) && ++seen == rank) return entry;
  }
  return paletteLast + 1;
}

void ObjectPalette::DrawPalette() {
  std::int32_t entry = FirstEntry();
  paletteCells.fill(-1);
  target_.Fill({0, 0, kWidth, kHeight}, kBlack);
  for (int k = 0; entry <= paletteLast && k < kCells; ++entry) {
    if (!globalList && !IsUsed(entry)) continue;
    DrawCell(k, entry);
    ++k;
  }
}

void ObjectPalette::DrawCell(int k, std::int32_t entry) {
  const int x = kFirstCentreX + kCellWidth * k;
  CFrame* image = EntryImage(entry);
  const Rect box = BlitFittedPicture(image, x, kCentreY, target_);
  paletteCells[k] = entry;
  const bool picked = entry == paletteItem;
  if (picked && !box.IsEmpty() && workspace_.directDraw) {
    const Surface* mark =
        image->SelectionOverlay(box.Width(), box.Height(), *workspace_.directDraw);
    if (mark != nullptr) target_.BlitKeyed(box.left, box.top, *mark, mark->Bounds());
  }
  text_.DrawText(target_, x + kCaptionOffsetX, kCaptionY, "ID: " + std::to_string(entry),
                 picked ? kPickedCaptionColour : kCaptionColour, TextDrawer::Font::kPalette);
}

CFrame* ObjectPalette::EntryImage(std::int32_t entry) {
  if (paletteTab == kTiles) return LoadArt(kTileType, static_cast<std::uint32_t>(entry));
  return PrototypeImage(entry);
}

CFrame* ObjectPalette::PrototypeImage(std::int32_t entry) {
  const int type = PrototypeType();
  workspace_.prototypes->LoadPro(type, static_cast<std::uint16_t>(entry), 0);
  const CPro* pro = workspace_.prototypes->Slot(type, static_cast<std::uint32_t>(entry));
  if (pro == nullptr) return nullptr;
  const std::uint16_t art = pro->ArtIndex();
  if (paletteTab == kInventory) {
    if (art != kNoArt) LoadArt(kItemType, art);  // the ground image the draw tools put down
    const std::int16_t inventoryArt = pro->InvenArtIndex();
    if (inventoryArt == -1) return LoadArt(kItemType, 0);
    return LoadArt(kInventoryArtType, static_cast<std::uint16_t>(inventoryArt));
  }
  if (art == kNoArt) return LoadArt(kItemType, 0);
  if (type == kCritterType) return CritterImage(art, pro->Fid());
  return LoadArt(type, art);
}

CFrame* ObjectPalette::CritterImage(std::uint16_t artIndex, std::uint32_t fid) {
  std::uint32_t index = artIndex & 0xFFu;  // a critter's image index is 8 bits wide
  const TextList& list = workspace_.lists->ArtList(kCritterType);
  if (index >= list.size()) return nullptr;
  std::string path = workspace_.gameLocation.ArtPath(kCritterType, list[index]);
  workspace_.frames->ResolveCritter(path, fid, index);
  if (path.empty()) return nullptr;
  workspace_.frames->LoadImage(path, kCritterType, index, 0);
  return workspace_.frames->Image(kCritterType, index);
}

void ObjectPalette::ChangeTab(int tab) {
  SetupPalette(tab);
  DrawPalette();
}

void ObjectPalette::SetGlobalList(bool global) {
  globalList = global;
  SetupPalette(paletteTab);
  DrawPalette();
}

void ObjectPalette::SetScrollPosition(int position) {
  scrollPosition_ = std::clamp(position, scrollMinimum_, scrollMaximum_);
  DrawPalette();
}

ObjectPalette::PickResult ObjectPalette::Pick(int x) {
  if (x < 0) return {};
  const int k = std::min(x / kCellWidth, kCells - 1);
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
    if (pro != nullptr) result.statusText = workspace_.messages->Text(type, pro->TextId());
  }
  DrawPalette();
  return result;
}

bool ObjectPalette::AddEnabled(std::int32_t selectedCount) const {
  return (paletteTab == kItems || paletteTab == kInventory) && selectedCount == 1 &&
         paletteItem != -1;
}

}  // namespace hexlor
