// The object list panel's table: rows, nested inventories, filters, sorting and the map's
// selection.
#include "core/view/object_list.h"

#include <gtest/gtest.h>

#include "support/map_fixture.h"

namespace hexlor {
namespace {

using test::MapFixture;
namespace proto = test::proto;

// Tests the object list panel's table for one map elevation: a top-level row per object with
// nested rows for inventory entries, the text of each column, filters by text and object type,
// sorting by column, and which rows match the map's selection. SetUp loads names and a script list
// into the fixture's workspace, opens a small map and reads elevation 0; each test then drives the
// list and compares the names of the shown rows. Item builds inventory entries such as the guard's
// 20 arrows.
constexpr auto Item = &MapFixture::Item;

class ObjectListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_.PutList("text\\english\\game\\pro_item.msg",
                     {"{100}{}{Leather Armor}", "{200}{}{Travel Bag}", "{300}{}{Healing Powder}",
                      "{400}{}{Short Bow}", "{500}{}{Arrows}", "{700}{}{Gate Key}"});
    fixture_.PutList("text\\english\\game\\pro_crit.msg", {"{100}{}{Miller}", "{200}{}{Guard}"});
    fixture_.PutList("scripts\\scripts.lst", {"mill.int ; the mill", "gate.int ; the gate"});
    ASSERT_TRUE(fixture_.ReloadWorkspace());
    // Elevation 0: a guard carrying a bag with a key in it (the bag last: its inventory is
    // followed), a gate key on the gate script, a bow, and a miller on the mill script.
    MapObject bag = MapFixture::Object(0, proto::kContainer, -1);
    bag.inventory = {Item(proto::kKey, 1)};
    MapObject guard = MapFixture::Object(1, 2, 2050);
    guard.direction = 4;
    guard.inventory = {Item(proto::kAmmo, 20), {1, bag}};
    MapObject key = MapFixture::Object(0, proto::kKey, 1010);
    key.scriptId = 0x03000000;
    key.scriptNumber = -1;  // a stale mirror: the list shows the script its entry runs
    MapObject miller = MapFixture::Object(1, 1, 3030);
    miller.scriptId = 0x04000000;
    miller.scriptNumber = 0;
    MapFile map = MapFixture::EmptyMap(0x0C);
    map.scripts[3] = {MakeMapScript(3, 0, 1)};
    map.scripts[4] = {MakeMapScript(4, 0, 0)};
    map.objects[0] = {key, guard, MapFixture::Object(0, proto::kWeapon, 2500), miller};
    document_ = fixture_.Open(map);
    ASSERT_NE(document_, nullptr) << fixture_.problem;
    // The read is a snapshot of elevation 0; IsReadFrom later tells whether it is still current.
    list_.Read(*document_, 0);
  }

  // Names of the shown rows in their current order, after filters and sorting.
  std::vector<std::string> ShownNames() const {
    std::vector<std::string> names;
    for (int row : list_.Shown()) names.push_back(list_.Row(row).name);
    return names;
  }

  MapFixture fixture_;
  std::unique_ptr<MapDocument> document_;
  // Built on the fixture's workspace, so it must be declared after fixture_ to be constructed
  // after it.
  ObjectList list_{fixture_.workspace};
};

TEST_F(ObjectListTest, RowsShowEveryColumnAndEntriesSitBelowTheirOwner) {
  // Four top-level objects plus the guard's arrows and bag and the key inside the bag.
  ASSERT_EQ(list_.RowCount(), 7u);
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Gate Key", "Guard", "Short Bow", "Miller"}));
  const int guard = list_.Shown()[1];
  // Columns in order: kind, prototype number, name, hex 2050 as "50, 10", direction, script (none)
  // and inventory entry count.
  const std::vector<std::string> texts = {"critter", "2", "Guard", "50, 10", "4", "", "2"};
  for (int column = 0; column < ObjectList::kColumns; ++column) {
    EXPECT_EQ(list_.Text(guard, column), texts[static_cast<std::size_t>(column)]) << column;
  }
  // The key's script follows its map entry to gate.int although its own scriptNumber is -1.
  EXPECT_EQ(list_.Text(list_.Shown()[0], ObjectList::kScript), "gate.int");
  ASSERT_EQ(list_.Entries(guard).size(), 2u);
  const int arrows = list_.Entries(guard)[0];
  const int bag = list_.Entries(guard)[1];
  // An entry row shows its count in the hex column after a multiplication sign.
  EXPECT_EQ(list_.Text(arrows, ObjectList::kHex), "\u00d7 20");
  EXPECT_EQ(list_.Row(bag).name, "Travel Bag");
  ASSERT_EQ(list_.Entries(bag).size(), 1u) << "the bag's own entry is its child";
  const int key = list_.Entries(bag)[0];
  EXPECT_EQ(list_.Row(key).place, 0);
  // TopLevelOf climbs from the nested key through the bag to the guard.
  EXPECT_EQ(list_.TopLevelOf(key), guard);
  EXPECT_EQ(list_.RowOf(list_.Row(guard).record), guard);
  EXPECT_EQ(list_.RowOf(list_.Row(key).record), -1) << "entries are no top-level rows";
}

TEST_F(ObjectListTest, FiltersMatchNamesNumbersScriptsAndEntriesAndSortingKeepsFileOrderForTies) {
  struct Case {
    std::string text;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"KEY", {"Gate Key", "Guard"}},  // the guard carries a key in its bag
      {"7", {"Gate Key", "Guard"}},    // prototype number 7, exactly
      {"1", {"Miller"}},               // not 11, 12, ...: numbers match whole
      {"mill.int", {"Miller"}},
      {"nothing", {}},
  };
  for (const Case& c : cases) {
    list_.SetFilterText(c.text);
    EXPECT_EQ(ShownNames(), c.names) << c.text;
  }
  list_.SetFilterText("");
  // Hiding type 1 drops both critters; ShownPlace gives 1 for the bow, the second shown row though
  // third in the file.
  list_.SetTypeShown(1, false);
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Gate Key", "Short Bow"}));
  EXPECT_EQ(list_.ShownPlace(list_.Shown()[1]), 1);
  list_.SetTypeShown(1, true);

  list_.SortBy(ObjectList::kKind, true);  // key (6) and bow (3) are items; critters (7) last
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Short Bow", "Gate Key", "Guard", "Miller"}));
  // Descending hex: 3030, 2500, 2050, 1010.
  list_.SortBy(ObjectList::kHex, false);
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Miller", "Short Bow", "Guard", "Gate Key"}));
  list_.SortBy(ObjectList::kName, true);
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Gate Key", "Guard", "Miller", "Short Bow"}));
  // The guard's two entries come first; the other three have none and keep file order.
  list_.SortBy(ObjectList::kInventory, false);
  EXPECT_EQ(list_.Row(list_.Shown()[0]).name, "Guard");
  EXPECT_EQ(ShownNames()[1], "Gate Key") << "ties stay in file order";
}

TEST_F(ObjectListTest, SelectionFollowsTheMapAndAReadAfterAnEditSeesTheNewObjects) {
  CObjSet& objects = *document_->objects;
  // Selects the miller, the fourth shown row, through the map's object set, not through the list.
  objects.SetCurrent(list_.Row(list_.Shown()[3]).record);
  objects.Select();
  EXPECT_EQ(list_.SelectedRows(objects), std::vector<int>{list_.Shown()[3]});
  EXPECT_TRUE(list_.IsReadFrom(*document_, 0));
  EXPECT_FALSE(list_.IsReadFrom(*document_, 1));
  // Changing through the document makes the edit undoable and marks the list's snapshot stale.
  document_->Change("Add object", [&] { objects.AddObject(5, 0, 0, 0, proto::kArmor); });
  EXPECT_FALSE(list_.IsReadFrom(*document_, 0)) << "the map changed since";
  list_.Read(*document_, 0);
  // The added armor comes first, moving the miller from the fourth shown row to the fifth.
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"Leather Armor", "Gate Key", "Guard", "Short Bow", "Miller"}));
  EXPECT_EQ(list_.SelectedRows(objects), std::vector<int>{list_.Shown()[4]}) << "the miller stays selected";
  // Undoing is also a change, so the re-read list is stale again.
  ASSERT_TRUE(document_->Undo());
  EXPECT_FALSE(list_.IsReadFrom(*document_, 0));
}

}  // namespace
}  // namespace hexlor
