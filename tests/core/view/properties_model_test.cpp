// What the object properties window shows of a map's selection, and the edits it makes.
#include "core/view/properties_model.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/view/object_fields.h"
#include "support/properties_fixture.h"

namespace hexlor {
namespace {

using test::PropertiesFixture;
using test::SelectAt;

// Row index of the "[0x58] Ammo count" field: each row is one 32-bit word of the record, so row 22
// sits at 22 * 4 = 88 = 0x58.
constexpr int kAmmoCountRow = 22;

class PropertiesModelTest : public ::testing::Test {
 protected:
  // The model must be given the document before any query, so every test calls this before
  // selecting anything. The returned set is the one the model reads from.
  CObjSet& Open(const MapFile& map) {
    document_ = fixture_.Open(map);
    EXPECT_NE(document_, nullptr) << fixture_.problem;
    model_.SetDocument(document_.get());
    return *document_->objects;
  }
  // The file offset of the n-th record of elevation 0 of a one-elevation map whose records
  // before it are 88 bytes long, from the saved file alone.
  std::size_t OffsetOfRecord(int n) const {
    // The saved file ends with the script section followed by the object section. Subtracting the
    // size of both from the whole file, then adding back the scripts' size, gives where the
    // objects begin. For n = 1 the result is section + 8 + 88.
    std::string scriptsAndObjects;
    document_->objects->Save(scriptsAndObjects);
    std::string scripts;
    document_->objects->Scripts().Save(scripts);
    const std::size_t section =
        document_->Serialize().size() - scriptsAndObjects.size() + scripts.size();
    return section + 8 + 88 * static_cast<std::size_t>(n);  // after the two counts
  }
  // Reads a word of any record by moving the cursor there and back again. This keeps the tests'
  // own checks of Current() valid after each read.
  std::uint32_t FieldAt(CObjSet& set, Record record, int field) {
    const Record saved = set.Current();
    set.SetCurrent(record);
    const std::uint32_t value = set.GetField(field);
    set.SetCurrent(saved);
    return value;
  }

  PropertiesFixture fixture_;
  // Built from fixture_.workspace, so it must stay declared after fixture_ for that member to be
  // initialised first.
  PropertiesModel model_{fixture_.workspace};
  std::unique_ptr<MapDocument> document_;
};

TEST_F(PropertiesModelTest, WithoutMapOrSelectionNothingIsShownAndNothingChanges) {
  // The first pass has no document at all, the second a document with nothing selected. The final
  // comparison with a freshly written map proves that no call in either pass altered the file.
  for (bool withMap : {false, true}) {
    if (withMap) Open(PropertiesFixture::TwoObjectMap());
    const ObjectSummary summary = model_.Summary();
    EXPECT_EQ(summary.name, "None selected");
    EXPECT_FALSE(summary.enabled);
    EXPECT_EQ(summary.flags, 0u);
    EXPECT_EQ(summary.scriptItem, 0);
    const FieldRows rows = model_.Fields();
    EXPECT_TRUE(rows.names.empty());
    EXPECT_EQ(rows.caption, "");
    EXPECT_TRUE(model_.Values(24).empty());
    std::string error;
    EXPECT_EQ(model_.ApplyValue(1, "10", error), PropertiesModel::Apply::kIgnored);
    EXPECT_EQ(model_.ApplyValue(1, "ten", error), PropertiesModel::Apply::kIgnored);
    EXPECT_FALSE(model_.ChangeFlags(0xFF));
    EXPECT_FALSE(model_.ChooseScript(1));
  }
  EXPECT_EQ(document_->Serialize(), WriteMap(PropertiesFixture::TwoObjectMap()));
}

TEST_F(PropertiesModelTest, OneWeaponShowsItsRowsValuesTextsAndOffset) {
  CObjSet& set = Open(PropertiesFixture::TwoObjectMap());
  // The cursor is cleared after selecting, so every answer below must come from the last selected
  // record, not from the cursor.
  const Record weapon = SelectAt(set, {1000});
  set.SetCurrent(kNoRecord);
  const FieldRows rows = model_.Fields();
  ASSERT_EQ(rows.names.size(), 24u);
  EXPECT_EQ(rows.names[22], "[0x58] Ammo count");
  EXPECT_EQ(rows.names[23], "[0x5C] Ammo proto ID");
  EXPECT_EQ(rows.kindCaption, "Type: ITEMS; SubType: Weapon");
  // The weapon is the second record of elevation 0, hence record 1.
  EXPECT_EQ(rows.caption, PropertiesCaption(OffsetOfRecord(1)));
  const std::vector<std::string> values = model_.Values(rows.names.size());
  ASSERT_EQ(values.size(), 24u);
  // 1000 = 0x3e8, the hex the weapon was selected at.
  EXPECT_EQ(values[1], "0x000003e8");   // hex 1000
  EXPECT_EQ(values[9], "0x00000020");   // flags
  EXPECT_EQ(values[11], "0x00000004");  // the weapon's prototype
  char unnamed[11];
  std::snprintf(unnamed, sizeof unnamed, "0x%08x", PropertiesFixture::TwoObjectMap().objects[0][1].field0x30);
  EXPECT_EQ(values[12], unnamed);  // a word the editor does not name, shown as it is
  EXPECT_EQ(values[22], "0x000000e0");
  const ObjectSummary summary = model_.Summary();
  EXPECT_TRUE(summary.enabled);
  EXPECT_EQ(summary.name, "Short sword");
  EXPECT_EQ(summary.description, "A plain blade.");
  EXPECT_EQ(summary.scriptItem, 0);
  EXPECT_EQ(summary.scriptDescription, "");
  EXPECT_EQ(summary.flags, 0x20u);
  EXPECT_EQ(set.Current(), kNoRecord);  // the cursor is where it was
  EXPECT_EQ(set.LastSelected(), weapon);
}

TEST_F(PropertiesModelTest, ApplyingStoresTheNumberInTheLastSelectedRecordOnly) {
  CObjSet& set = Open(PropertiesFixture::TwoObjectMap());
  const Record weapon = SelectAt(set, {1000});
  ObjectWalk walk;
  // Moving the cursor to another record shows that edits go to the last selected record, not to
  // the cursor.
  const Record wall = set.First(0, walk);  // the cursor stays on the wall
  ASSERT_NE(wall, weapon);
  // Decimal, '$', 'x' and '0X' spellings must all parse to ten. The value is reset to 0 before
  // each one, so each spelling is shown to write on its own.
  for (const char* text : {"10", "$A", "xa", "0XA"}) {
    std::string error;
    EXPECT_EQ(model_.ApplyValue(kAmmoCountRow, "0", error), PropertiesModel::Apply::kApplied);
    EXPECT_EQ(model_.ApplyValue(kAmmoCountRow, text, error), PropertiesModel::Apply::kApplied)
        << text;
    EXPECT_EQ(FieldAt(set, weapon, kAmmoCountRow), 10u) << text;
    EXPECT_EQ(error, "");
  }
  EXPECT_EQ(set.Current(), wall);
  // The wall's record ends at 0x54: its word 22 would be the weapon's 0x00 word, untouched.
  EXPECT_EQ(FieldAt(set, wall, 22), PropertiesFixture::TwoObjectMap().objects[0][1].field0x00);
  std::string error;
  EXPECT_EQ(model_.ApplyValue(kAmmoCountRow, "ten", error), PropertiesModel::Apply::kNotANumber);
  EXPECT_EQ(error, "'ten' is not a valid integer value");
  EXPECT_EQ(FieldAt(set, weapon, kAmmoCountRow), 10u);
  // Negative text is stored as its 32-bit two's complement, 0xffffffff.
  EXPECT_EQ(model_.ApplyValue(9, "-1", error), PropertiesModel::Apply::kApplied);
  EXPECT_EQ(model_.Values(24)[9], "0xffffffff");
  // A row beyond the record's rows would write into the next record.
  EXPECT_EQ(model_.ApplyValue(24, "7", error), PropertiesModel::Apply::kIgnored);
  // Negative rows are refused in the same way as rows past the end.
  EXPECT_EQ(model_.ApplyValue(-1, "7", error), PropertiesModel::Apply::kIgnored);
}

TEST_F(PropertiesModelTest, ValuesThatWouldTearTheObjectListAreTakenBack) {
  CObjSet& set = Open(PropertiesFixture::TwoObjectMap());
  const Record weapon = SelectAt(set, {1000});
  constexpr int kPidRow = 11;
  constexpr int kPositionRow = 1;
  // The prototype word is read before the edits, so the rejected edits can be shown to leave it as
  // it was.
  const std::uint32_t pid = FieldAt(set, weapon, kPidRow);
  const std::pair<int, const char*> cases[] = {
      {kPidRow, "1"},        // an armor: 88 bytes instead of the weapon's 96
      {kPositionRow, "-1"},  // a top-level object that would look like an inventory entry
  };
  for (const auto& [row, text] : cases) {
    std::string error;
    // Each value is refused with kBreaksMap and a message. The fields checked afterwards and
    // CheckWalk then show that nothing was written.
    EXPECT_EQ(model_.ApplyValue(row, text, error), PropertiesModel::Apply::kBreaksMap) << text;
    EXPECT_NE(error.find("was not stored"), std::string::npos) << error;
  }
  EXPECT_EQ(FieldAt(set, weapon, kPidRow), pid);
  EXPECT_EQ(FieldAt(set, weapon, kPositionRow), 1000u);
  std::string problem;
  EXPECT_TRUE(set.CheckWalk(problem)) << problem;
}

TEST_F(PropertiesModelTest, FlagsAndScriptsChangeTheRecordAtOnce) {
  CObjSet& set = Open(PropertiesFixture::TwoObjectMap());
  const Record weapon = SelectAt(set, {1000});
  // The flags go through the tick array and back. Setting tick 15 adds bit 0x8000, so 0x20 becomes
  // 0x8020.
  std::array<bool, kFlagCount> ticks = TicksFromFlags(model_.Summary().flags);
  ticks[15] = true;  // "Solid object"
  EXPECT_TRUE(model_.ChangeFlags(FlagsFromTicks(ticks)));
  EXPECT_EQ(FieldAt(set, weapon, 9), 0x8020u);
  EXPECT_EQ(model_.Values(24)[9], "0x00008020");
  EXPECT_FALSE(model_.ChangeFlags(0x8020)) << "the same flags change nothing";

  EXPECT_EQ(model_.ScriptItems()[1], "gate.int");
  // Choosing a script appends one entry to script list 3. That entry's Id matches word 16 of the
  // record, and word 17 becomes 0 even though the item chosen is 1. Choosing item 0 sets word 17
  // back to -1.
  const int entriesBefore = set.Scripts().Count(3);
  EXPECT_TRUE(model_.ChooseScript(1));
  EXPECT_EQ(static_cast<std::int32_t>(FieldAt(set, weapon, 17)), 0);
  ASSERT_EQ(set.Scripts().Count(3), entriesBefore + 1);
  EXPECT_EQ(set.Scripts().Entry(3, entriesBefore).ScriptNumber(), 0u);
  EXPECT_EQ(set.Scripts().Entry(3, entriesBefore).Id(), FieldAt(set, weapon, 16));
  const ObjectSummary summary = model_.Summary();
  EXPECT_EQ(summary.scriptItem, 1);
  EXPECT_EQ(summary.scriptDescription, "Town gate");
  EXPECT_FALSE(model_.ChooseScript(1)) << "the script it has changes nothing";
  EXPECT_TRUE(model_.ChooseScript(0));
  EXPECT_EQ(static_cast<std::int32_t>(FieldAt(set, weapon, 17)), -1);
  EXPECT_EQ(model_.Summary().scriptItem, 0);
}

TEST_F(PropertiesModelTest, MultipleSelectionShowsNoRowsAndDisablesTheControls) {
  CObjSet& set = Open(PropertiesFixture::TwoObjectMap());
  // Two hexes are selected, so there is more than one record and none is shown.
  SelectAt(set, {500, 1000});
  const ObjectSummary summary = model_.Summary();
  EXPECT_EQ(summary.name, "Multiple selection");
  EXPECT_FALSE(summary.enabled);
  EXPECT_EQ(summary.flags, 0u);
  EXPECT_TRUE(model_.Fields().names.empty());
  EXPECT_EQ(model_.Fields().caption, "");
}

TEST_F(PropertiesModelTest, LaddersOfTheOlderGameHoldOneKindRow) {
  // Each case pairs a map version with its row count. At version 19 the ladder keeps one extra
  // word, giving 23 rows ending at 0x58. At version 20 it keeps its extras, giving 24 rows ending
  // at 0x5C.
  const std::pair<std::int32_t, std::size_t> cases[] = {{19, 23}, {20, 24}};
  for (const auto& [version, rows] : cases) {
    MapObject ladder = PropertiesFixture::Object(2, test::proto::kLadderDown, 1500);
    if (version == 19) ladder.extra.resize(1);
    CObjSet& set = Open(PropertiesFixture::TwoObjectMap(version, {ladder}));
    SelectAt(set, {1500});
    const FieldRows fields = model_.Fields();
    EXPECT_EQ(fields.names.size(), rows) << version;
    EXPECT_EQ(fields.names.back(), rows == 23 ? "[0x58] Unknown1" : "[0x5C] Unknown2");
    EXPECT_EQ(fields.kindCaption, "Type: SCENERY; SubType: Ladder Down");
  }
}

}  // namespace
}  // namespace hexlor
