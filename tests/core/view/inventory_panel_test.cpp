// The inventory panel: which object it lists, its rows and scroll range, picking a row, and
// Change, Remove and Add.
#include "core/view/inventory_panel.h"

#include <gtest/gtest.h>

#include "support/palette_fixture.h"

namespace hexlor {
namespace {

using test::PaletteGame;
using test::RecordingTextDrawer;
namespace art = test::palette_art;
namespace proto = test::palette_proto;

// Colour in which the amount captions and the frame around a picked row are expected.
constexpr Pixel kGreen = MakePixel(0, 255, 0);
constexpr int kChest = 20;  // hex x of the container, armor 21, second container 22

// Each test calls Open to build a fresh map, document and panel, then SelectOnly to make the panel
// list an object. The helpers below share the object set's current-record cursor, so each of them
// moves it for the others.
class InventoryPanelTest : public ::testing::Test {
 protected:
  // A container holding entries of prototype 5 with amounts 11, 12, ..., an armor, and an
  // empty container, on elevation 0; a container with one entry on elevation 1.
  void Open(int entries) {
    MapFile map = PaletteGame::Map(0x08);
    MapObject chest = PaletteGame::Item(proto::kContainer, kChest);
    // Amounts start at 11 and grow by one, so each caption names its entry's place: with 7 entries
    // the captions run from x11 to x17.
    for (int i = 0; i < entries; ++i) chest.inventory.push_back(PaletteGame::Entry(5, 11 + i));
    map.objects[0] = {chest, PaletteGame::Item(proto::kWide, kChest + 1),
                      PaletteGame::Item(proto::kContainer, kChest + 2)};
    // This container has the same hex x as the chest but lies on elevation 1, so At(kChest) and
    // At(kChest, 1) differ only by elevation.
    MapObject upstairs = PaletteGame::Item(proto::kContainer, kChest, 1);
    upstairs.inventory.push_back(PaletteGame::Entry(5, 1));
    map.objects[1] = {upstairs};
    document_ = game_.Open(map);
    ASSERT_NE(document_, nullptr) << game_.problem;
    // The panel is rebuilt on every Open, so a case loop that calls Open starts each case with no
    // picked row and no scroll.
    panel_ = std::make_unique<InventoryPanel>(game_.workspace, *document_, view_, text_, surface_);
  }
  CObjSet& Objects() { return *document_->objects; }
  // Selects these records alone and refreshes the panel as a change of selection does.
  void SelectOnly(std::initializer_list<Record> records) {
    Objects().DeselectAll();
    for (Record r : records) {
      // Select marks the current record, so SetCurrent must come first.
      Objects().SetCurrent(r);
      Objects().Select();
    }
    // The reset comes before the draw so that a row picked or a scroll made earlier is dropped.
    // The text record is cleared so a test sees only this draw's captions.
    panel_->ResetInventoryView();
    text_.calls.clear();
    panel_->DrawInventory();
  }
  // The record of the top-level object on hex (x, 100) of an elevation.
  Record At(int x, int elevation = 0) {
    ObjectWalk walk;
    for (Record r = Objects().First(elevation, walk); r != kNoRecord;
         r = Objects().Next(walk, elevation)) {
      // Positions are y * 200 + x with y fixed at 100, so for kChest = 20 the position searched
      // for is 20020.
      if (Objects().GetPosition() == 100 * 200 + x) return r;
    }
    return kNoRecord;
  }
  int ShownRows() const {
    int rows = 0;
    // Slots of inventoryRows past the end of the inventory hold kNoRecord, so only filled rows are
    // counted.
    for (Record r : panel_->inventoryRows) rows += r != kNoRecord ? 1 : 0;
    return rows;
  }
  std::int32_t InventoryCount(Record owner) {
    // Moves the shared cursor to the owner and leaves it there for the caller.
    Objects().SetCurrent(owner);
    return Objects().GetInventoryCount();
  }

  PaletteGame game_;
  MapView view_;
  RecordingTextDrawer text_;
  Surface surface_{InventoryPanel::kWidth, InventoryPanel::kHeight};
  std::unique_ptr<MapDocument> document_;
  std::unique_ptr<InventoryPanel> panel_;
};

TEST_F(InventoryPanelTest, ScrollRangeAndRowsFollowTheInventory) {
  struct Case {
    int entries;
    int maximum;
    bool enabled;
    int position;
    std::vector<std::string> captions;
  };
  // Three rows fit on the panel, so the range starts at 3 and ends at the entry count or 3,
  // whichever is larger; of these cases scrolling is enabled only with 7 entries. The top row is
  // position minus 3: with 7 entries at position 5 the rows start at index 2 and show x13, x14 and
  // x15.
  const Case cases[] = {
      {2, 3, false, 3, {"x11", "x12"}},       {3, 3, false, 3, {"x11", "x12", "x13"}},
      {7, 7, true, 3, {"x11", "x12", "x13"}}, {7, 7, true, 5, {"x13", "x14", "x15"}},
      {7, 7, true, 7, {"x15", "x16", "x17"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.entries << " entries at " << c.position);
    Open(c.entries);
    SelectOnly({At(kChest)});
    EXPECT_EQ(panel_->inventoryOwner, At(kChest));
    EXPECT_EQ(panel_->ScrollMinimum(), 3);
    EXPECT_EQ(panel_->ScrollMaximum(), c.maximum);
    EXPECT_EQ(panel_->ScrollEnabled(), c.enabled);
    // Clearing here means only the redraw made by SetScrollPosition is recorded.
    text_.calls.clear();
    panel_->SetScrollPosition(c.position);
    EXPECT_EQ(panel_->inventoryTop, c.position - 3);
    EXPECT_EQ(text_.Texts(), c.captions);
  }
}

TEST_F(InventoryPanelTest, RowsShowTheInventoryPictureAndTheAmountInGreen) {
  Open(2);
  SelectOnly({At(kChest)});
  // There is one caption per entry and none for the empty third row.
  ASSERT_EQ(text_.calls.size(), 2u);
  for (int row = 0; row < 2; ++row) {
    const RecordingTextDrawer::Call& call = text_.calls[static_cast<std::size_t>(row)];
    // Rows are 62 pixels tall, and the caption sits 5 pixels in from the row's top-left corner.
    EXPECT_EQ(call.x, 5);
    EXPECT_EQ(call.y, 62 * row + 5);
    EXPECT_EQ(call.colour, kGreen);
    EXPECT_EQ(call.font, TextDrawer::Font::kInventory);
    // Inventory image 0 (30 x 40) centred on (42, 62 * row + 31).
    EXPECT_EQ(surface_.At(27, 62 * row + 11), game_.Colour(art::kInventory0));
    EXPECT_EQ(surface_.At(56, 62 * row + 50), game_.Colour(art::kInventory0));
    // One pixel outside each edge is black, so in row 0 the image spans exactly x 27 to 56 and y
    // 11 to 50: 42 - 15 = 27, 42 + 15 - 1 = 56, 31 - 20 = 11 and 31 + 20 - 1 = 50.
    EXPECT_EQ(surface_.At(26, 62 * row + 11), kBlack);
    EXPECT_EQ(surface_.At(57, 62 * row + 50), kBlack);
  }
  // The third row holds no entry, so nothing is drawn at its centre.
  EXPECT_EQ(surface_.At(42, 62 * 2 + 31), kBlack);
  EXPECT_EQ(surface_.At(0, 62), kBlack);  // no row picked, no frame
}

TEST_F(InventoryPanelTest, PickingARowFramesItAndEnablesChangeAndRemoveOnlyOverAnEntry) {
  Open(2);
  SelectOnly({At(kChest)});
  // The row is found as y / 62, so 72 falls in row 1, which holds the second entry.
  panel_->PickRow(62 + 10);
  EXPECT_EQ(panel_->inventoryRow, 1);
  EXPECT_TRUE(panel_->ChangeRemoveEnabled());
  // The frame is a one-pixel outline of the row, x 0 to 84 and y 62 to 123; the pixel just inside
  // it, at (1, 63), is not framed.
  for (Point p : {Point{0, 62}, Point{84, 62}, Point{0, 123}, Point{84, 123}}) {
    EXPECT_EQ(surface_.At(p.x, p.y), kGreen) << p.x << ", " << p.y;
  }
  EXPECT_NE(surface_.At(1, 63), kGreen);

  // y 154 falls in row 2, past the two entries. The row number is kept, but Change and Remove are
  // refused and the frame of row 1 is gone.
  panel_->PickRow(2 * 62 + 30);
  EXPECT_EQ(panel_->inventoryRow, 2);
  EXPECT_FALSE(panel_->ChangeRemoveEnabled());
  EXPECT_EQ(surface_.At(0, 62), kBlack);
  bool asked = false;
  // Over an empty row, Change returns false before it asks for an amount.
  EXPECT_FALSE(panel_->Change([&](int amount) {
    asked = true;
    return amount + 1;
  }));
  EXPECT_FALSE(asked);
  EXPECT_FALSE(panel_->Remove());
  EXPECT_EQ(InventoryCount(At(kChest)), 2);
}

TEST_F(InventoryPanelTest, ChangeStoresADifferentAnswerOnly) {
  struct Case {
    int answer;
    bool modified;
    const char* caption;
  };
  // Change asks with the stored amount 11 and reports true only when the answer differs from it; 0
  // is stored like any other amount.
  const Case cases[] = {{25, true, "x25"}, {11, false, "x11"}, {0, true, "x0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Open(1);
    SelectOnly({At(kChest)});
    // y 5 lies in row 0, which holds the only entry.
    panel_->PickRow(5);
    int asked = -1;
    text_.calls.clear();
    EXPECT_EQ(panel_->Change([&](int amount) {
      asked = amount;
      return c.answer;
    }),
              c.modified);
    EXPECT_EQ(asked, 11);
    // The stored amount is read back through the row's record rather than from the caption.
    Objects().SetCurrent(panel_->inventoryRows[0]);
    EXPECT_EQ(Objects().GetQuantity(), c.answer);
    // Only a change draws the panel anew.
    const std::vector<std::string> drawn =
        c.modified ? std::vector<std::string>{c.caption} : std::vector<std::string>{};
    EXPECT_EQ(text_.Texts(), drawn);
  }
}

TEST_F(InventoryPanelTest, RemovingTheOnlyEntryEmptiesThePanel) {
  Open(1);
  SelectOnly({At(kChest)});
  panel_->PickRow(0);
  text_.calls.clear();
  // Removing the last entry leaves no rows and no captions, sets the picked row back to -1 and
  // leaves row 0's image centre black.
  EXPECT_TRUE(panel_->Remove());
  EXPECT_EQ(InventoryCount(At(kChest)), 0);
  EXPECT_EQ(ShownRows(), 0);
  EXPECT_TRUE(text_.calls.empty());
  EXPECT_EQ(panel_->inventoryRow, -1);
  EXPECT_FALSE(panel_->ChangeRemoveEnabled());
  EXPECT_EQ(surface_.At(42, 31), kBlack);
}

TEST_F(InventoryPanelTest, AddPutsThePickedItemIntoACritterOrContainerOnly) {
  struct Case {
    const char* name;
    int owner;
    int tab;
    std::int32_t item;
    bool added;
  };
  // Tabs 6 and 0 add into a container, while an armor owner, tab 1 and item -1 are refused. A new
  // entry gets amount 1, so its caption is x1, and its pid has type 0 and the item's number.
  const Case cases[] = {
      {"inventory tab into a container", kChest + 2, 6, proto::kSmall, true},
      {"items tab into a container", kChest + 2, 0, proto::kWide, true},
      {"into an armor", kChest + 1, 6, proto::kSmall, false},
      {"critters tab", kChest + 2, 1, 1, false},
      {"nothing picked", kChest + 2, 6, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Open(0) leaves both containers empty; most cases use the second, empty container at kChest +
    // 2 as the owner.
    Open(0);
    SelectOnly({At(c.owner)});
    // The whole document is serialized before the call, so a refused Add can be shown to change
    // nothing at all.
    const std::string before = document_->Serialize();
    text_.calls.clear();
    EXPECT_EQ(panel_->Add(c.tab, c.item), c.added);
    if (c.added) {
      EXPECT_EQ(InventoryCount(At(c.owner)), 1);
      EXPECT_EQ(text_.Texts(), std::vector<std::string>{"x1"});
      ASSERT_NE(panel_->inventoryRows[0], kNoRecord);
      Objects().SetCurrent(panel_->inventoryRows[0]);
      int type = -1, number = -1;
      Objects().GetPid(type, number);
      EXPECT_EQ(type, 0);
      EXPECT_EQ(number, c.item);
    } else {
      EXPECT_EQ(document_->Serialize(), before);
    }
  }
}

TEST_F(InventoryPanelTest, OnlyOneSelectedObjectOfTheShownElevationIsListed) {
  Open(2);
  SelectOnly({At(kChest)});
  panel_->PickRow(0);
  ASSERT_EQ(ShownRows(), 2);

  // With two objects selected no owner is listed, even though one of the two is the chest.
  SelectOnly({At(kChest), At(kChest + 1)});
  EXPECT_EQ(ShownRows(), 0);
  EXPECT_EQ(panel_->inventoryOwner, kNoRecord);
  EXPECT_TRUE(text_.calls.empty());
  EXPECT_FALSE(panel_->ChangeRemoveEnabled());

  SelectOnly({At(kChest)});
  EXPECT_EQ(ShownRows(), 2);
  // Reselecting the chest drops the row picked by the earlier PickRow(0).
  EXPECT_EQ(panel_->inventoryRow, -1);

  // The selected container lies on elevation 1 while the view shows elevation 0, so nothing is
  // listed. Once the view's elevation changes, DrawInventory alone finds the container and lists
  // x1.
  SelectOnly({At(kChest, 1)});
  EXPECT_EQ(ShownRows(), 0);
  view_.elevation = 1;
  panel_->DrawInventory();
  EXPECT_EQ(text_.Texts(), std::vector<std::string>{"x1"});
}

}  // namespace
}  // namespace hexlor
