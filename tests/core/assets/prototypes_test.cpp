/*
 * Tests CProSet, which loads prototype files on demand by type and list index and logs each need
 * and each failure. It keeps a usedByMap mark per slot, counted once per slot. Marks are reset
 * between maps and can be saved as a byte vector and restored, so two open maps share the loaded
 * prototypes. The fixture writes two item prototypes, one of them without inventory art, an item
 * list line whose file is absent, and a ten-byte tile prototype.
 */
#include "core/assets/prototypes.h"

#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "writers/pro_writer.h"

namespace hexlor {
namespace {

class PrototypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.PutList("proto\\items\\items.lst", {"00000001.pro", "00000002.pro", "missing.pro"});
    game_.PutList("proto\\tiles\\tiles.lst", {"00000001.pro"});
    ProFields crate;
    crate.pid = 0x00000001;
    crate.textId = 100;
    crate.fid = 0x00000007;
    crate.flags = 0x20000008;
    crate.subtype = 1;
    crate.invenFid = 0x06000033;
    game_.Put("proto\\items\\00000001.pro", WritePro(crate));
    ProFields noArt = crate;
    noArt.pid = 2;
    noArt.subtype = 5;
    noArt.invenFid = 0xFFFFFFFF;
    game_.Put("proto\\items\\00000002.pro", WritePro(noArt));
    // Ten bytes: a four-byte pid, text id 42, and only two bytes of the fid.
    game_.Put("proto\\tiles\\00000001.pro", std::string("\0\0\0\x01\0\0\0\x2A\0\0", 10));
    lists_ = std::make_unique<CListFiles>(game_.utilities, game_.progress);
    set_ = std::make_unique<CProSet>(game_.utilities, game_.log, *lists_);
  }

  test::GameFixture game_;
  std::unique_ptr<CListFiles> lists_;
  std::unique_ptr<CProSet> set_;
};

TEST_F(PrototypesTest, LoadsOnceAndReadsTheFields) {
  // LoadSubtype loads the file as needed and returns its subtype, 1. The LoadPro after it writes
  // no second log line.
  EXPECT_EQ(set_->LoadSubtype(0, 1), 1u);
  set_->LoadPro(0, 1, 1);
  EXPECT_EQ(game_.LogLines(),
            (std::vector<std::string>{"Need PRO file for ObjType = 0, ObjID = \"1\"",
                                      "Loaded PRO file \"proto\\items\\00000001.pro\" load 69 of 69 bytes."}));
  const CPro* crate = set_->Slot(0, 1);
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->TextId(), 100u);
  EXPECT_EQ(crate->Fid(), 7u);
  // ArtIndex and InvenArtIndex come from the fids: an inventory fid of 0x06000033 gives 0x33, and
  // 0xFFFFFFFF gives -1.
  EXPECT_EQ(crate->ArtIndex(), 7u);
  EXPECT_EQ(crate->Flags(), 0x20000008u);
  EXPECT_EQ(crate->InvenArtIndex(), 0x33);
  set_->LoadPro(0, 2, 0);
  EXPECT_EQ(set_->Slot(0, 2)->InvenArtIndex(), -1);
}

TEST_F(PrototypesTest, MarksCountOncePerSlotUntilReset) {
  set_->LoadPro(0, 1, 0);
  EXPECT_EQ(set_->UsedCount(0), 0) << "mark 0 loads without counting";
  set_->LoadPro(0, 1, 1);
  set_->LoadPro(0, 1, 1);
  // Repeated marks of slot 1 count once, and LoadSubtype marks its slot too, which makes 2.
  set_->LoadSubtype(0, 2);
  EXPECT_EQ(set_->UsedCount(0), 2);
  set_->ResetUsage();
  EXPECT_EQ(set_->UsedCount(0), 0);
  EXPECT_EQ(set_->Slot(0, 1)->usedByMap, 0);
}

// Two open maps share the set: the marks of one are saved while the other's are in place.
TEST_F(PrototypesTest, SavedUsageComesBackAfterAnotherMapsMarks) {
  set_->LoadPro(0, 1, 1);
  const std::vector<std::uint8_t> first = set_->SaveUsage();
  set_->ResetUsage();
  set_->LoadPro(0, 2, 1);
  set_->LoadPro(0, 3, 1);  // missing.pro: marked all the same
  const std::vector<std::uint8_t> second = set_->SaveUsage();
  ASSERT_EQ(set_->UsedCount(0), 2);
  set_->RestoreUsage(first);
  EXPECT_EQ(set_->UsedCount(0), 1);
  EXPECT_EQ(set_->Slot(0, 1)->usedByMap, 1);
  EXPECT_EQ(set_->Slot(0, 2)->usedByMap, 0);
  set_->RestoreUsage(second);
  EXPECT_EQ(set_->UsedCount(0), 2);
  EXPECT_EQ(set_->Slot(0, 1)->usedByMap, 0);
  EXPECT_EQ(set_->Slot(0, 3)->usedByMap, 1);
  // An empty saved vector clears every mark.
  set_->RestoreUsage({});
  EXPECT_EQ(set_->UsedCount(0), 0);
}

TEST_F(PrototypesTest, IndexZeroBeyondTheListAndMissingFiles) {
  set_->LoadPro(0, 0, 1);
  set_->LoadPro(0, 4, 1);  // the list has 3 lines: no slot 4
  set_->LoadPro(0, 3, 0);
  set_->LoadPro(0, 3, 0);
  // Index 0 logs the need but opens nothing. Index 4 is past the list and logs nothing. The
  // missing file is tried and logged again on each call.
  EXPECT_EQ(game_.LogLines(),
            (std::vector<std::string>{"Need PRO file for ObjType = 0, ObjID = \"0\"",
                                      "Need PRO file for ObjType = 0, ObjID = \"3\"",
                                      "Cannot open file \"proto\\items\\missing.pro\"",
                                      "Need PRO file for ObjType = 0, ObjID = \"3\"",
                                      "Cannot open file \"proto\\items\\missing.pro\""}));
  EXPECT_EQ(set_->Slot(0, 4), nullptr);
  EXPECT_FALSE(set_->Slot(0, 3)->IsLoaded());
}

TEST_F(PrototypesTest, ShortFileAnswersZeroForFieldsItDoesNotHold) {
  set_->LoadPro(4, 1, 0);
  const CPro* tile = set_->Slot(4, 1);
  EXPECT_EQ(tile->TextId(), 42u);
  EXPECT_EQ(tile->Fid(), 0u) << "only 2 of its 4 bytes are there";
  EXPECT_EQ(tile->Subtype(), 0u);
  EXPECT_EQ(tile->InvenArtIndex(), 0);
}

}  // namespace
}  // namespace hexlor
