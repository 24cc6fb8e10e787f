/*
 * Tests the text helpers of CUtilites: brace-delimited fields, script list lines, critter name
 * suffix positions, blocker kinds, and line lists loaded from the data folder. The static helpers
 * run without an instance. CritterSuffixIndex and LoadTextList need a CUtilites built on an
 * in-memory settings store and recorded prompts.
 */
#include <gtest/gtest.h>

#include "core/data/utilities.h"
#include "support/test_support.h"

namespace hexlor {
namespace {

TEST(TextServicesTest, BraceFieldTakesTheNthField) {
  // Fields count from 1; index 0, an index past the last field, an empty field and an unclosed
  // field all give an empty string.
  EXPECT_EQ(CUtilites::BraceField("{100}{}{Hello}", 1), "100");
  EXPECT_EQ(CUtilites::BraceField("{100}{}{Hello}", 2), "");
  EXPECT_EQ(CUtilites::BraceField("{100}{}{Hello}", 3), "Hello");
  EXPECT_EQ(CUtilites::BraceField("{100}{}{Hello}", 4), "");
  EXPECT_EQ(CUtilites::BraceField("{100}{}{Hello}", 0), "");
  // A close brace before an open one never forms a field, whatever the index.
  for (int n = 0; n < 4; ++n) EXPECT_EQ(CUtilites::BraceField("}{", n), "");
  EXPECT_EQ(CUtilites::BraceField("{1}{unclosed", 2), "");
}

TEST(TextServicesTest, ScriptNameAndDescription) {
  const std::string line = "door.int ; Old door # local_vars=4";
  EXPECT_EQ(CUtilites::ScriptName(line), "door.int");
  EXPECT_EQ(CUtilites::ScriptDescription(line), "Old door");
  // Without '#' the whole line comes back; with '#' alone, the trimmed text before it; if ';'
  // follows '#', the whole line again.
  EXPECT_EQ(CUtilites::ScriptDescription("door.int ; Old door"), "door.int ; Old door");
  EXPECT_EQ(CUtilites::ScriptName("  lone.int\t"), "lone.int");
  EXPECT_EQ(CUtilites::ScriptDescription("gate.int # vars"), "gate.int");
  EXPECT_EQ(CUtilites::ScriptDescription("odd.int # x ; y"), "odd.int # x ; y");
}

TEST(TextServicesTest, CritterSuffixIndexKeepsDuplicatesAndGaps) {
  MemorySettingsStore settings;
  test::RecordingPrompts prompts;
  CUtilites utilities(settings, prompts);
  const std::pair<const char*, int> cases[] = {
      {"aa.frm", 1}, {"RP.FRM", 215}, {"BB.FR1", 23}, {"BB.FR3", 25}, {"BB.FR2", 0},
      {"BH.FR5", 67}, {"bj.fr5", 82}, {"DF.FRM", 126}, {"DG.FRM", 128}, {"BM.FR1", 0},
      {"BC.FRM", 0}, {"BJ.FRM", 0}, {"", 0}, {"ZZ.FRM", 0},
  };
  for (const auto& [name, position] : cases) {
    // Names match in any letter case, as aa.frm and bj.fr5 show. 0 means no position: the empty
    // name, unknown names, and some suffixes of known names, such as BB.FR2 between BB.FR1 at 23
    // and BB.FR3 at 25.
    EXPECT_EQ(utilities.CritterSuffixIndex(name), position) << name;
  }
}

TEST(TextServicesTest, BlockerKindMarksBlockersAndScrollBlockers) {
  const std::tuple<int, int, int> cases[] = {
      {2, 49, 7}, {2, 67, 7}, {2, 128, 7}, {2, 141, 7}, {2, 344, 7}, {2, 345, 0},
      {5, 5, 8},  {5, 12, 8}, {5, 13, 0},  {0, 49, 0},  {5, 49, 0},  {2, 12, 0},
  };
  for (const auto& [type, number, kind] : cases) {
    // Type 2 with the listed numbers gives 7 and type 5 with 5 or 12 gives 8; the same numbers
    // under another type, and any other number, give 0.
    EXPECT_EQ(CUtilites::BlockerKind(type, number), kind) << type << "/" << number;
  }
}

TEST(TextServicesTest, LoadTextListSplitsAnyLineEndAndStopsAtZero) {
  test::TempDir data;
  MemorySettingsStore settings;
  test::RecordingPrompts prompts;
  CUtilites utilities(settings, prompts);
  utilities.dataPath = data.Path().string();
  // gamePath names a folder that is never written, so only loose files in the data folder can be
  // found.
  utilities.gamePath = data.File("no-game");

  std::vector<std::string> list = {"kept"};
  // A missing file leaves the list as it was instead of clearing it.
  utilities.LoadTextList("missing.lst", list);
  EXPECT_EQ(list, std::vector<std::string>{"kept"});

  const std::vector<std::string> expected = {"grass.frm", "", "rock.frm", "last"};
  using namespace std::string_literals;
  for (const std::string& text :
       {"grass.frm\r\n\r\nrock.frm\r\nlast"s, "grass.frm\n\nrock.frm\nlast\n"s,
        "grass.frm\r\rrock.frm\rlast\r\n"s, "grass.frm\n\nrock.frm\nlast\0junk\n"s}) {
    data.Write("list.lst", text);
    utilities.LoadTextList("list.lst", list);
    // CRLF, LF, lone CR and a NUL cut-off all give the same four lines; a trailing line end adds
    // no entry, but an empty middle line is kept.
    EXPECT_EQ(list, expected) << text;
  }
  data.Write("empty.lst", "");
  utilities.LoadTextList("empty.lst", list);
  // An existing empty file, unlike a missing one, clears the list.
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace hexlor
