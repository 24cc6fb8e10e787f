// What the map properties window shows of a map's header and variables, and the edits it
// makes from typed text.
#include "core/view/map_properties_model.h"

#include <gtest/gtest.h>

#include "support/properties_fixture.h"

namespace hexlor {
namespace {

using test::PropertiesFixture;

class MapPropertiesModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MapFile map = PropertiesFixture::TwoObjectMap();
    // 0x0D sets bits 0, 2 and 3; the later edit test types 0 and reads back 0x0C, so a flags edit
    // keeps bits 2 and 3 and clears bit 0.
    map.flags = 0x0D;  // elevation 0 only, on a saved game's map
    // The model shows 0xFFFFFFFF back as "-1", so variables are read as signed 32-bit values.
    map.globalVars = {0xFFFFFFFF, 12};
    // Elevation 0 then holds three objects, which is the count the removal question for index 0
    // reports.
    map.objects[0].push_back(PropertiesFixture::Object(1, 1, 4000));
    document_ = fixture_.Open(map);
    // An ASSERT in SetUp ends the test before any body runs, and the fixture's problem text says
    // why opening failed.
    ASSERT_NE(document_, nullptr) << fixture_.problem;
    model_.SetDocument(document_.get());
  }

  PropertiesFixture fixture_;
  MapPropertiesModel model_{fixture_.workspace};
  std::unique_ptr<MapDocument> document_;
};

TEST_F(MapPropertiesModelTest, ShowsTheNamedWordsTheVariablesAndTheScript) {
  const std::vector<HeaderWordRow> rows = model_.HeaderRows();
  // Eleven header words in all; each name carries its byte offset in brackets, so row 6 is the
  // word at 0x28 and row 10 the one at 0x38.
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[0].name, "[0x00] Version");
  EXPECT_EQ(rows[0].value, "0x00000014");
  EXPECT_FALSE(rows[0].editable);
  EXPECT_EQ(rows[6].name, "[0x28] Flags");
  EXPECT_EQ(rows[6].value, "0x0000000d");
  EXPECT_TRUE(rows[6].editable);
  EXPECT_EQ(rows[7].name, "[0x2C] Darkness");
  EXPECT_EQ(rows[10].name, "[0x38] Time ticks");
  EXPECT_EQ(model_.VariableValues(CMap::Scope::kGlobal), (std::vector<std::string>{"-1", "12"}));
  EXPECT_TRUE(model_.VariableValues(CMap::Scope::kLocal).empty());
  // Index 0 of the script list is "None", so list index i names map script i - 1; the edit test's
  // ChooseScript(3) stores 2 and ChooseScript(0) stores -1.
  EXPECT_EQ(model_.ScriptItems(), (std::vector<std::string>{"None", "gate.int", "bell.int", "lamp.int"}));
  EXPECT_EQ(model_.ScriptItem(), 0) << "no map script";
  EXPECT_EQ(model_.ScriptDescription(1), "Town gate");
  // RemovalQuestion takes a zero-based elevation, but its text counts elevations from 1.
  EXPECT_EQ(model_.RemovalQuestion(0),
            "Elevation 1 holds 3 objects. Removing the elevation removes them as well. Remove it?");
  // An elevation the map does not hold gives an empty string instead of a question.
  EXPECT_EQ(model_.RemovalQuestion(1), "") << "absent";

  // With no document bound, every view is empty and every edit is refused.
  model_.SetDocument(nullptr);
  EXPECT_TRUE(model_.HeaderRows().empty());
  EXPECT_TRUE(model_.VariableValues(CMap::Scope::kGlobal).empty());
  std::string error;
  EXPECT_FALSE(model_.ApplyName("town.map", error));
}

TEST_F(MapPropertiesModelTest, TypedEditsGoThroughTheDocument) {
  std::string error;
  // A leading "$" marks hexadecimal, so "$10" is stored as 16.
  EXPECT_TRUE(model_.ApplyHeaderWord(header::kDarkness, "$10", error)) << error;
  EXPECT_EQ(document_->header->Word(header::kDarkness), 16u);
  EXPECT_TRUE(model_.ApplyHeaderWord(header::kFlags, "0x0", error)) << error;
  EXPECT_EQ(document_->header->Word(header::kFlags), 0x0Cu) << "the elevation bits stay";
  EXPECT_TRUE(model_.ApplyVariable(CMap::Scope::kGlobal, 1, "-7", error)) << error;
  // "-7" is stored as its 32-bit two's-complement word, 0xFFFFFFF9.
  EXPECT_EQ(document_->header->Variable(CMap::Scope::kGlobal, 1), 0xFFFFFFF9u);
  EXPECT_TRUE(model_.ChooseScript(3, error)) << error;
  EXPECT_EQ(document_->header->MapScript(), 2);
  EXPECT_TRUE(model_.ChooseScript(0, error)) << error;
  EXPECT_EQ(document_->header->MapScript(), -1);
  EXPECT_TRUE(model_.ApplyName("mill.map", error)) << error;
  // The name is stored upper-cased.
  EXPECT_EQ(document_->header->Name(), "MILL.MAP");

  // This snapshot lets the final check show that none of the refused edits below changed a byte of
  // the document.
  const std::string before = document_->Serialize();
  const std::pair<std::function<bool()>, std::string> refused[] = {
      {[&] { return model_.ApplyHeaderWord(header::kDarkness, "ten", error); },
       "'ten' is not a valid integer value"},
      {[&] { return model_.ApplyHeaderWord(header::kVersion, "19", error); }, "not changed as a number"},
      {[&] { return model_.ApplyVariable(CMap::Scope::kLocal, 0, "1", error); }, "no local variable 0"},
      {[&] { return model_.ApplyVariable(CMap::Scope::kGlobal, 0, "", error); }, "is not a valid integer"},
      {[&] { return model_.ApplyName("mill map", error); }, "is not a map name"},
  };
  // Each refused edit must return false and leave an error holding its message; clearing error
  // first keeps an earlier case's text from satisfying the check.
  for (const auto& [edit, message] : refused) {
    error.clear();
    EXPECT_FALSE(edit()) << message;
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
  EXPECT_EQ(document_->Serialize(), before);
}

}  // namespace
}  // namespace hexlor
