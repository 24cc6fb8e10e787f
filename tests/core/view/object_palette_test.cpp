// The object palette: lists and scroll ranges per tab, local and global lists, the pictures
// and captions of the strip, and picking (names, tile area fills, Add).
#include "core/view/object_palette.h"

#include <gtest/gtest.h>

#include <numeric>

#include "support/palette_fixture.h"

namespace hexlor {
namespace {

using test::PaletteGame;
using test::RecordingTextDrawer;
namespace art = test::palette_art;

using Cells = std::vector<std::int32_t>;

// Tests the object palette strip: per tab it lists the map's own used entries or the game's whole
// list, pages them eight cells at a time within a clamped scroll range, draws centred pictures and
// "ID:" captions, and turns a press at an x position into a pick. A pick gives a status text and,
// on the tile tab, fills the selected floor or roof area. The fixture's map uses twelve item
// prototypes and twelve tiles; Show sets list, tab and position in that order, so recorded
// captions belong to the final draw.
Cells Range(std::int32_t first, std::int32_t last) {
  Cells cells(static_cast<std::size_t>(last - first + 1));
  std::iota(cells.begin(), cells.end(), first);
  return cells;
}

class ObjectPaletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapFile map = PaletteGame::Map();
    // Twelve item prototypes in use: all but 7 and 13.
    for (int n : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 14}) {
      map.objects[0].push_back(PaletteGame::Item(n, 10 + n));
    }
    // Twelve tiles in use: 1 (every untouched field) and 3, 5, ..., 23.
    for (int k = 0; k < 11; ++k) map.cells[k] = 0x00010000u | static_cast<std::uint32_t>(3 + 2 * k);
    document_ = game_.Open(map);
    ASSERT_NE(document_, nullptr) << game_.problem;
    // The palette draws on text_ and surface_, declared before palette_, so they outlive it.
    palette_ = std::make_unique<ObjectPalette>(game_.workspace, *document_, text_, surface_);
  }

  // Unused cells hold -1; trailing ones are dropped so a short page compares equal to its entries
  // alone.
  Cells ShownCells() const {
    Cells cells(palette_->paletteCells.begin(), palette_->paletteCells.end());
    while (!cells.empty() && cells.back() == -1) cells.pop_back();
    return cells;
  }
  // Shows a tab's global or local list at a scroll position; the captions of that last draw
  // are recorded.
  void Show(int tab, bool global, int position) {
    palette_->SetGlobalList(global);
    palette_->ChangeTab(tab);
    text_.calls.clear();
    palette_->SetScrollPosition(position);
  }
  // Counts non-black pixels, to show that an empty page draws nothing.
  int LitPixels() const {
    int lit = 0;
    for (int y = 0; y < surface_.Height(); ++y) {
      for (int x = 0; x < surface_.Width(); ++x) lit += surface_.At(x, y) != kBlack ? 1 : 0;
    }
    return lit;
  }

  PaletteGame game_;
  RecordingTextDrawer text_;
  Surface surface_{ObjectPalette::kWidth, ObjectPalette::kHeight};
  std::unique_ptr<MapDocument> document_;
  std::unique_ptr<ObjectPalette> palette_;
};

TEST_F(ObjectPaletteTest, ScrollRangesAndPagesFollowTheListAndItsUsedEntries) {
  struct Case {
    const char* name;
    int tab;
    bool global;
    int minimum, maximum;
    bool enabled;
    int position;
    Cells cells;
  };
  // Eight cells a page: twelve used items scroll from 1 to 5, position 5 showing the last eight;
  // fourteen global items reach 7 and the global tiles 0 to 2999 reach 2992. Local tiles start at
  // 0.
  const Case cases[] = {
      {"local items, first page", 0, false, 1, 5, true, 1, {1, 2, 3, 4, 5, 6, 8, 9}},
      {"local items, last page", 0, false, 1, 5, true, 5, {5, 6, 8, 9, 10, 11, 12, 14}},
      {"local inventory lists used items", 6, false, 1, 5, true, 5, {5, 6, 8, 9, 10, 11, 12, 14}},
      {"global items, last page", 0, true, 1, 7, true, 7, Range(7, 14)},
      {"global tiles start at 0", 4, true, 0, 2992, true, 0, Range(0, 7)},
      {"global tiles, last page", 4, true, 0, 2992, true, 2992, Range(2992, 2999)},
      {"local tiles rank from 0", 4, false, 0, 5, true, 0, {1, 3, 5, 7, 9, 11, 13, 15}},
      {"local tiles, last page", 4, false, 0, 5, true, 5, {11, 13, 15, 17, 19, 21, 23}},
      {"eight entries fit", 5, true, 1, 1, false, 1, Range(1, 8)},
      {"nine entries scroll", 2, true, 1, 2, true, 2, Range(2, 9)},
      {"one entry", 1, true, 1, 1, false, 1, {1}},
      {"nothing used", 5, false, 1, 1, false, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    palette_->SetGlobalList(c.global);
    palette_->ChangeTab(c.tab);
    EXPECT_EQ(palette_->paletteTab, c.tab);
    EXPECT_EQ(palette_->ScrollMinimum(), c.minimum);
    EXPECT_EQ(palette_->ScrollMaximum(), c.maximum);
    EXPECT_EQ(palette_->ScrollEnabled(), c.enabled);
    // Changing tab puts the position back at the range minimum.
    EXPECT_EQ(palette_->ScrollPosition(), c.minimum);
    text_.calls.clear();
    palette_->SetScrollPosition(c.position);
    EXPECT_EQ(ShownCells(), c.cells);
    // One caption is drawn per filled cell.
    EXPECT_EQ(text_.calls.size(), c.cells.size());
    if (c.cells.empty()) {
      EXPECT_EQ(LitPixels(), 0);
    }
  }
}

TEST_F(ObjectPaletteTest, ScrollPositionStaysWithinTheRange) {
  // 99 is clamped to the local items' maximum 5, and -3 to the minimum 1.
  Show(0, false, 99);
  EXPECT_EQ(palette_->ScrollPosition(), 5);
  palette_->SetScrollPosition(-3);
  EXPECT_EQ(palette_->ScrollPosition(), 1);
}

TEST(FitPictureTest, LargerPicturesShrinkKeepingTheirAspect) {
  struct Case {
    int w0, h0, width, height;
  };
  // Pictures fit an 80 × 62 box keeping their aspect: 160 × 62 halves to 80 × 31, 240 × 31 shrinks
  // by a third to 80 × 10 (31 / 3 truncated), 100 × 70 by 0.8 to 80 × 56; smaller pictures and a
  // zero width stay as they are.
  const Case cases[] = {{160, 62, 80, 31}, {40, 124, 20, 62}, {50, 30, 50, 30}, {80, 62, 80, 62},
                        {240, 31, 80, 10}, {100, 70, 80, 56}, {0, 30, 0, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w0) + " x " + std::to_string(c.h0));
    const PictureSize size = FitPicture(c.w0, c.h0);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
  }
}

TEST_F(ObjectPaletteTest, PicturesAreCentredInTheirCells) {
  struct Case {
    const char* name;
    int tab;
    Rect box;
    std::uint8_t colour;
  };
  // Cells are 85 pixels wide and each picture is centred on (45 + 85 × cell, 35): the 20-wide tall
  // picture in cell 1 spans 120 to 140 around x 130.
  const Case cases[] = {
      {"160 x 62 at 80 x 31", 0, {5, 20, 85, 51}, art::kWide},
      {"40 x 124 at 20 x 62", 0, {120, 4, 140, 66}, art::kTall},
      {"50 x 30 unchanged", 0, {190, 20, 240, 50}, art::kSmall},
      {"no art: image 0 of the items", 0, {290, 25, 310, 45}, art::kPlain},
      {"inventory picture", 6, {30, 15, 60, 55}, art::kInventory0},
      {"container's inventory picture", 6, {100, 25, 160, 45}, art::kInventory1},
      {"no inventory picture: image 0 of the items", 6, {205, 25, 225, 45}, art::kPlain},
      {"critter resolved", 1, {35, 25, 55, 45}, art::kCritter},
      {"tile", 4, {5, 17, 85, 53}, art::kTile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Tiles start at position 0, other tabs at 1, so each tab's first entries fill the cells under
    // test.
    Show(c.tab, true, c.tab == 4 ? 0 : 1);
    const Rect& b = c.box;
    // Corners inside must carry the art's colour and each pixel just outside an edge must be
    // black, pinning size and place exactly.
    EXPECT_EQ(surface_.At(b.left, b.top), game_.Colour(c.colour));
    EXPECT_EQ(surface_.At(b.right - 1, b.bottom - 1), game_.Colour(c.colour));
    EXPECT_EQ(surface_.At(b.left - 1, b.top), kBlack);
    EXPECT_EQ(surface_.At(b.left, b.top - 1), kBlack);
    EXPECT_EQ(surface_.At(b.right, b.bottom - 1), kBlack);
    EXPECT_EQ(surface_.At(b.right - 1, b.bottom), kBlack);
  }
  EXPECT_TRUE(game_.prompts.messages.empty());
}

TEST_F(ObjectPaletteTest, DrawingMarksNothingAsUsedByTheMap) {
  // Used counts before drawing; drawing every tab must not count the strip's art as used by the
  // map.
  const int items = game_.workspace.frames->UsedCount(0);
  const int tiles = game_.workspace.frames->UsedCount(4);
  for (int tab = 0; tab < ObjectPalette::kTabCount; ++tab) Show(tab, true, 0);
  EXPECT_EQ(game_.workspace.frames->UsedCount(0), items);
  EXPECT_EQ(game_.workspace.frames->UsedCount(4), tiles);
  EXPECT_EQ(game_.workspace.frames->UsedCount(6), 0);
  // The twelve item prototypes the map places are counted; critters none.
  EXPECT_EQ(game_.workspace.prototypes->UsedCount(0), 12);
  EXPECT_EQ(game_.workspace.prototypes->UsedCount(1), 0);
}

TEST_F(ObjectPaletteTest, CaptionsNameTheEntriesAndThePickedOneIsYellowAndMarked) {
  Show(0, true, 1);
  ASSERT_EQ(text_.calls.size(), 8u);
  for (int k = 0; k < 8; ++k) {
    const RecordingTextDrawer::Call& call = text_.calls[static_cast<std::size_t>(k)];
    // Captions read "ID: " and the entry number, at x = 5 + 85 × cell and y 66, white, in the
    // palette font.
    EXPECT_EQ(call.text, "ID: " + std::to_string(k + 1));
    EXPECT_EQ(call.x, 5 + 85 * k);
    EXPECT_EQ(call.y, 66);
    EXPECT_EQ(call.colour, 0xFFFFFFu);
    EXPECT_EQ(call.font, TextDrawer::Font::kPalette);
  }
  EXPECT_EQ(surface_.At(120, 4), game_.Colour(art::kTall));

  text_.calls.clear();
  // x 100 lies in cell 1 (85 to 169), so entry 2 is picked and the strip redrawn.
  const ObjectPalette::PickResult result = palette_->Pick(100);
  EXPECT_TRUE(result.picked);
  EXPECT_EQ(result.statusText, "Item 2");
  EXPECT_FALSE(result.filled);
  EXPECT_EQ(palette_->paletteItem, 2);
  ASSERT_EQ(text_.calls.size(), 8u);
  EXPECT_EQ(text_.calls[0].colour, 0xFFFFFFu);
  // Only the picked entry's caption turns yellow.
  EXPECT_EQ(text_.calls[1].colour, MakePixel(255, 255, 0));
  EXPECT_EQ(text_.calls[2].colour, 0xFFFFFFu);
  EXPECT_EQ(surface_.At(120, 4), kAqua);  // the mark's frame around the picture
  // The unpicked wide picture is drawn as before.
  EXPECT_EQ(surface_.At(5, 20), game_.Colour(art::kWide));
}

TEST_F(ObjectPaletteTest, APressPicksTheEntryOfItsCell) {
  struct Case {
    int x;
    std::int32_t entry;
  };
  // The cell is x / 85: 84 stays in cell 0 and 85 starts cell 1; 679 ends cell 7, and presses at
  // 682 and 683, past the eighth cell, still pick entry 8.
  const Case cases[] = {{0, 1}, {84, 1}, {85, 2}, {679, 8}, {682, 8}, {683, 8}};
  Show(0, true, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_TRUE(palette_->Pick(c.x).picked);
    EXPECT_EQ(palette_->paletteItem, c.entry);
  }
}

TEST_F(ObjectPaletteTest, APressRightOfTheLastFilledCellDoesNothing) {
  // The global critter tab holds one entry, so only cell 0 is filled.
  Show(1, true, 1);
  ASSERT_TRUE(palette_->Pick(10).picked);
  text_.calls.clear();
  // Presses on an empty cell or left of the strip are ignored and keep the earlier pick.
  for (int x : {85, 682, -1}) {
    SCOPED_TRACE(x);
    const ObjectPalette::PickResult result = palette_->Pick(x);
    EXPECT_FALSE(result.picked);
    EXPECT_EQ(palette_->paletteItem, 1);
  }
  EXPECT_TRUE(text_.calls.empty());  // not even redrawn
}

TEST_F(ObjectPaletteTest, StatusTextIsThePrototypesNameOrEmpty) {
  struct Case {
    int tab;
    int x;
    const char* text;
  };
  // Item 1 has a name; cell 2 at position 1 is item 3, which has none; the inventory tab names
  // item 2; the tile gives no text.
  const Case cases[] = {{0, 0, "Item 1"}, {0, 2 * 85, ""}, {6, 85, "Item 2"}, {4, 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Show(c.tab, true, 1);
    const ObjectPalette::PickResult result = palette_->Pick(c.x);
    EXPECT_TRUE(result.picked);
    EXPECT_EQ(result.statusText, c.text);
  }
}

TEST_F(ObjectPaletteTest, PickingATileFillsTheSelectedArea) {
  CTileSet& tiles = *document_->tiles;
  const TileArea area{10, 20, 12, 21};
  struct Case {
    const char* name;
    CTileSet::Selection selection;
    bool filled;
  };
  const Case cases[] = {{"no area", CTileSet::Selection::kNone, false},
                        {"floor area", CTileSet::Selection::kFloor, true},
                        {"roof area", CTileSet::Selection::kRoof, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case restarts from tile 1 on floor and roof with no selection, so no fill leaks into
    // the next case.
    tiles.FillFloor({0, 0, 99, 99}, 0, 1);
    tiles.FillRoof({0, 0, 99, 99}, 0, 1);
    tiles.ClearFloorSelection();
    tiles.ClearRoofSelection();
    tiles.selectionKind = CTileSet::Selection::kNone;
    if (c.selection != CTileSet::Selection::kNone) tiles.SelectArea(c.selection, area, 0);
    Show(4, true, 0);
    // 5 × 85 + 3 lies in cell 5, which at position 0 of the global tiles is tile 5.
    const ObjectPalette::PickResult result = palette_->Pick(5 * 85 + 3);
    EXPECT_TRUE(result.picked);
    EXPECT_EQ(palette_->paletteItem, 5);
    EXPECT_EQ(result.filled, c.filled);
    const bool floor = c.selection == CTileSet::Selection::kFloor;
    const bool roof = c.selection == CTileSet::Selection::kRoof;
    // The area's corners (10, 20) and (12, 21) are filled; the fields just past them are not.
    EXPECT_EQ(tiles.GetFloor(10, 20), floor ? 5 : 1);
    EXPECT_EQ(tiles.GetFloor(12, 21), floor ? 5 : 1);
    EXPECT_EQ(tiles.GetFloor(13, 21), 1);
    EXPECT_EQ(tiles.GetFloor(12, 22), 1);
    EXPECT_EQ(tiles.GetRoof(12, 23), roof ? 5 : 1);  // roofs lie 2 right and 3 down
    EXPECT_EQ(tiles.GetRoof(14, 24), roof ? 5 : 1);
    EXPECT_EQ(tiles.GetRoof(15, 24), 1);
  }
}

TEST_F(ObjectPaletteTest, SwitchingBetweenGlobalAndLocalKeepsTheTabAndDropsThePick) {
  // Local tiles rank 1, 3, 5, 7, ...; at position 3 cell 0 holds rank 3, tile 7.
  Show(4, false, 3);
  ASSERT_TRUE(palette_->Pick(0).picked);
  ASSERT_EQ(palette_->paletteItem, 7);
  palette_->SetGlobalList(true);
  EXPECT_EQ(palette_->paletteTab, 4);
  // Switching lists keeps the tab, resets the position to the new minimum and clears the pick to
  // -1.
  EXPECT_EQ(palette_->ScrollPosition(), 0);
  EXPECT_EQ(palette_->ScrollMaximum(), 2992);
  EXPECT_EQ(palette_->paletteItem, -1);
  EXPECT_EQ(ShownCells(), Range(0, 7));
  palette_->SetScrollPosition(4);
  palette_->SetGlobalList(false);
  EXPECT_EQ(palette_->paletteTab, 4);
  // A position chosen in the global list is not carried back to the local one.
  EXPECT_EQ(palette_->ScrollPosition(), 0);
  EXPECT_EQ(palette_->ScrollMaximum(), 5);
}

TEST_F(ObjectPaletteTest, AddNeedsTheItemsOrInventoryTabOneSelectedObjectAndAPick) {
  struct Case {
    int tab;
    bool pick;
    std::int32_t selected;
    bool enabled;
  };
  // Add needs tab 0 or 6, a pick and exactly one selected object; each failing case breaks one of
  // these.
  const Case cases[] = {{0, true, 1, true},  {6, true, 1, true},   {1, true, 1, false},
                        {4, true, 1, false}, {0, false, 1, false}, {0, true, 0, false},
                        {6, true, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "tab " << c.tab << " pick " << c.pick << " selected " << c.selected);
    Show(c.tab, true, 1);
    if (c.pick) {
      ASSERT_TRUE(palette_->Pick(0).picked);
    }
    EXPECT_EQ(palette_->AddEnabled(c.selected), c.enabled);
  }
}

// Until the user chooses a list, a tab shows the map's own entries, or all the game has when
// the map uses none of that tab's (a new map's palette is never empty); a chosen list holds.
TEST_F(ObjectPaletteTest, TheStartShowsTheWholeListOfATabTheMapUsesNothingOf) {
  palette_->ShowMapsObjects();
  EXPECT_FALSE(palette_->globalList) << "the map uses items";
  EXPECT_EQ(ShownCells(), (Cells{1, 2, 3, 4, 5, 6, 8, 9}));
  palette_->ChangeTab(1);
  EXPECT_TRUE(palette_->globalList) << "the map uses no critter";
  EXPECT_EQ(ShownCells(), (Cells{1}));
  palette_->ChangeTab(6);
  // Tab 6 stays local because the map uses items; after SetGlobalList(false) even the empty local
  // tab 5 stays local.
  EXPECT_FALSE(palette_->globalList);
  palette_->SetGlobalList(false);
  palette_->ChangeTab(5);
  EXPECT_FALSE(palette_->globalList) << "the user chose the map's own list";
  EXPECT_EQ(ShownCells(), Cells{});
}

// The search keeps the entries whose number is the text or whose name holds it.
TEST_F(ObjectPaletteTest, TheSearchFindsNamesAndNumbers) {
  struct Case {
    const char* text;
    bool global;
    int tab;
    Cells cells;
    int maximum;
  };
  const Case cases[] = {
      {"1", true, 0, {1, 10, 11, 12, 13, 14}, 1},  // the number 1, and names holding "1"
      {"item 1", true, 0, {1, 10, 11, 12, 13, 14}, 1},
      {"ITEM 1", false, 0, {1, 10, 11, 12, 14}, 1},  // only the used ones; 13 is not
      {"7", true, 0, {7}, 1},
      {"3", true, 0, {3, 13}, 1},  // item 3 has no name; its number is 3
      {"nothing like it", true, 0, {}, 1},
      {"T2999.FRM", true, 4, {2999}, 0},  // tiles by their list line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    palette_->SetGlobalList(c.global);
    palette_->ChangeTab(c.tab);
    palette_->SetSearch(c.text);
    EXPECT_EQ(ShownCells(), c.cells);
    // Matches that fit one page leave no scrolling: the maximum equals the minimum.
    EXPECT_EQ(palette_->ScrollMaximum(), c.maximum);
  }
  palette_->SetSearch("");
  EXPECT_EQ(palette_->ScrollMaximum(), 2992) << "the whole tile list again";
}

// Larger thumbnails: fewer, wider cells in a taller strip; the pictures fit their larger box.
TEST_F(ObjectPaletteTest, LargerThumbnailsMakeFewerWiderCells) {
  // HeightAt(2) sizes the surface for thumbnail size 2 before the palette is built on it.
  Surface tall(ObjectPalette::kWidth, ObjectPalette::HeightAt(2));
  ObjectPalette palette(game_.workspace, *document_, text_, tall);
  palette.SetThumbnailSize(2);
  palette.SetGlobalList(true);
  EXPECT_EQ(palette.Height(), 160);
  EXPECT_EQ(palette.CellCount(), 4);
  // Four cells a page: fourteen global items scroll to 14 − 4 + 1 = 11, the last page showing
  // items 11 to 14.
  EXPECT_EQ(palette.ScrollMaximum(), 14 - 3);
  EXPECT_EQ(Cells(palette.paletteCells.begin(), palette.paletteCells.begin() + 4), (Cells{1, 2, 3, 4}));
  // Cells past the fourth are unused and hold -1.
  EXPECT_EQ(palette.paletteCells[4], -1);
  ASSERT_TRUE(palette.Pick(170).picked);
  EXPECT_EQ(palette.paletteItem, 2) << "cells are 170 pixels wide";
  // The wide picture (160 x 62) keeps its size in a 160 x 124 box, centred on (90, 70).
  EXPECT_EQ(tall.At(90 - 80, 70), game_.Colour(art::kWide));
  // x 9 is one pixel left of the 160-wide picture, which spans 10 to 169.
  EXPECT_EQ(tall.At(90 - 81, 70), kBlack);
}

}  // namespace
}  // namespace hexlor
