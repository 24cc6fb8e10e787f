// The workspace's simple assets: name lists, the palette and the message files.
#include <gtest/gtest.h>

#include "core/app/workspace.h"
#include "core/assets/list_files.h"
#include "core/assets/map_variable_names.h"
#include "core/assets/messages.h"
#include "core/assets/palette.h"
#include "support/game_fixture.h"

namespace hexlor {
namespace {

// The test name counts one step for each list, so the whole load makes 14 steps after one reset.
TEST(ListFilesTest, LoadsEveryListInOrderWithOneStepEach) {
  test::GameFixture game;
  game.PutList("art\\items\\items.lst", {"box.frm", "", "barrel.frm ; a comment "});
  game.PutList("proto\\critters\\critters.lst", {"00000001.pro"});
  game.PutList("art\\intrface\\intrface.lst", {"msef002.frm"});
  game.Put("scripts\\scripts.lst", "door.int ; Old door\nlast.int");
  CListFiles lists(game.utilities, game.progress);
  EXPECT_FALSE(lists.failed);
  EXPECT_EQ(game.progress.resets, 1);
  EXPECT_EQ(game.progress.steps, 14);
  // Blank lines and the text after ";" are kept here, so these lists are not stripped of comments.
  EXPECT_EQ(lists.ArtList(0), (TextList{"box.frm", "", "barrel.frm ; a comment "}));
  EXPECT_EQ(lists.ProtoList(1), TextList{"00000001.pro"});
  EXPECT_EQ(lists.ArtList(7), TextList{"msef002.frm"});
  // Type 3 has no list in this tree, so it comes back empty.
  EXPECT_TRUE(lists.ArtList(3).empty()) << "a missing list is empty";
  // The scripts list is split at newlines, with nothing else removed.
  EXPECT_EQ(lists.ScriptList(), (TextList{"door.int ; Old door", "last.int"}));
}

TEST(ListFilesTest, RepairsOnlyALongLine187OfTheSceneryList) {
  const std::string longLine = "fence01.frm" + std::string(40, ' ') + "x";
  struct Case {
    std::size_t lines;
    std::string line187;
    std::string expected;
  };
  const Case cases[] = {
      {187, "", ""},                                  // no line 187 at all
      {188, longLine, longLine.substr(0, 13)},        // longer than 42: cut to 13
      {188, std::string(42, 'a'), std::string(42, 'a')},  // exactly 42: kept
  };
  for (const Case& c : cases) {
    test::GameFixture game;
    std::vector<std::string> lines(c.lines, "rock.frm");
    if (c.lines > 187) lines[187] = c.line187;
    game.PutList("art\\scenery\\scenery.lst", lines);
    CListFiles lists(game.utilities, game.progress);
    ASSERT_EQ(lists.ArtList(2).size(), c.lines);
    if (c.lines > 187) {
      EXPECT_EQ(lists.ArtList(2)[187], c.expected);
    }
  }
}

// Six-bit values are multiplied by 5 and capped: 63 * 5 = 315 becomes 255, 32 gives 160, 51 gives
// 255 and 50 gives 250. Colours are packed as red << 16 | green << 8 | blue.
TEST(PaletteTest, ScalesByFiveCapsAt255AndKeepsIndexZeroBlack) {
  test::GameFixture game;
  std::array<PaletteEntry, 256> entries{};
  entries[0] = {63, 63, 63};
  entries[1] = {63, 0, 32};
  entries[2] = {2, 4, 6};
  entries[3] = {51, 50, 0};
  // Bytes past the 256 entries are ignored.
  game.Put("color.pal", WritePalette(entries) + "ignored tail");
  CPal palette(game.utilities);
  EXPECT_FALSE(palette.failed);
  // Entry 0 reads black even though the file gives it 63, 63, 63.
  EXPECT_EQ(palette.ColorOf(0), 0u);
  EXPECT_EQ(palette.ColorOf(1), (255u << 16) | 160u);
  EXPECT_EQ(palette.ColorOf(2), 10u * 65536 + 20u * 256 + 30u);
  EXPECT_EQ(palette.ColorOf(3), (255u << 16) | (250u << 8));
}

TEST(PaletteTest, MissingFileFailsAndShortFileLeavesTheRestBlack) {
  test::GameFixture game;
  // Without color.pal, failed is set.
  EXPECT_TRUE(CPal(game.utilities).failed);
  // Seven bytes: entry 0, then entry 1 as 1, 2, 3, which scales to 5, 10, 15, then only the red of
  // entry 2.
  game.Put("color.pal", std::string("\0\0\0\x01\x02\x03\x3F", 7));
  CPal palette(game.utilities);
  EXPECT_FALSE(palette.failed);
  EXPECT_EQ(palette.ColorOf(1), 5u * 65536 + 10u * 256 + 15u);
  EXPECT_EQ(palette.ColorOf(2), 255u << 16) << "the red of entry 2 is there";
  EXPECT_EQ(palette.ColorOf(3), 0u);
}

TEST(MessagesTest, FindsTheFirstLineWhoseNumberMatchesAsText) {
  test::GameFixture game;
  game.Put("text\\english\\game\\pro_item.msg",
           "# items\r\n{0100}{}{Padded}\r\n{100}{}{Crate}\r\n{100}{}{Second crate}\r\n"
           "{102}{}{Lid } of a {box}\r\n{103}{}{Unclosed\r\n{104}{snd}{Caf\x82}\r\n");
  game.Put("text\\english\\game\\pro_misc.msg", "{1}{}{Exit grid}");
  CMsg messages(game.utilities);
  EXPECT_FALSE(messages.failed);
  // Numbers match as text, so "{0100}" is not 100 and the first "{100}" wins. A text ends at its
  // first "}", so 102 gives "Lid ", and the unclosed 103 gives "". Types 1 and 6 have no file and
  // give "". In 104 the byte 0x82 comes back as 0xE9.
  const std::tuple<int, std::uint32_t, std::string> cases[] = {
      {0, 100, "Crate"}, {0, 101, ""},   {0, 102, "Lid "}, {0, 103, ""},
      {0, 104, "Caf\xE9"}, {5, 1, "Exit grid"}, {1, 100, ""}, {6, 100, ""},
  };
  for (const auto& [type, number, text] : cases) {
    EXPECT_EQ(messages.Text(type, number), text) << type << "/" << number;
  }
}

// The names and descriptions as the window shows them: the game's own reading (code page 437)
// while nothing speaks for another code page; the texts as written in the one guessed or chosen.
TEST(MessagesTest, TheWorkspaceReadsTheTextsInTheirCodePage) {
  test::WorkspaceFixture game;
  game.PutPalette();
  game.Put("text\\english\\game\\pro_item.msg", "{100}{}{Caf\x82}\r\n");
  // ReloadWorkspace reads the messages again, and MessageText answers UTF-8 decoded from the code
  // page in use.
  ASSERT_TRUE(game.ReloadWorkspace());
  EXPECT_EQ(game.workspace.MessageText(0, 100), "Caf\xC3\xA9") << "437's e acute, as UTF-8";
  game.workspace.ChooseCodePage(CodePage::kWestern);
  EXPECT_EQ(game.workspace.MessageText(0, 100), "Caf\xE2\x80\x9A") << "1252 as written: a low quote";

  // "Ржавый нож" and "Острый" in 1251: the automatic choice finds Cyrillic.
  game.Put("text\\english\\game\\pro_item.msg",
           "{100}{}{\xD0\xE6\xE0\xE2\xFB\xE9 \xED\xEE\xE6}\r\n{101}{}{\xCE\xF1\xF2\xF0\xFB\xE9}\r\n");
  // With kAuto, the workspace guesses the code page from the texts on the next reload.
  game.workspace.ChooseCodePage(CodePage::kAuto);
  ASSERT_TRUE(game.ReloadWorkspace());
  EXPECT_EQ(game.workspace.textCodec.InUse(), CodePage::kCyrillic);
  EXPECT_EQ(game.workspace.MessageText(0, 101), "\xD0\x9E\xD1\x81\xD1\x82\xD1\x80\xD1\x8B\xD0\xB9");
}

TEST(MapVariableNamesTest, TheMapsSectionNamesItsVariablesInOrder) {
  const TextList lines = {"// the town", "GAME_GLOBAL_VARS:", "GVAR_OTHER := 1;", "MAP_GLOBAL_VARS:",
                          "", "MVAR_GATE   :=0;  // the gate", "// MVAR_COMMENTED := 3;",
                          "MVAR_BELL := 5 ;", "not a variable", "MVAR_Last_One:=7;",
                          "MAP_LOCAL_VARS:", "LVAR_X := 1;"};
  // Only lines between "MAP_GLOBAL_VARS:" and the next section header name variables. Commented,
  // blank and malformed lines are skipped, and spacing around ":=" may vary.
  EXPECT_EQ(ParseMapVariableNames(lines),
            (std::vector<std::string>{"MVAR_GATE", "MVAR_BELL", "MVAR_Last_One"}));
  EXPECT_TRUE(ParseMapVariableNames({"MVAR_A := 1;"}).empty()) << "outside the section";

  test::GameFixture game;
  game.Put("maps\\town.gam", "MAP_GLOBAL_VARS:\r\nMVAR_A := 1;\r\nMVAR_B := 2;\r\n");
  // The .gam name comes from the map's file name without its folder, and letter case does not
  // matter: TOWN.MAP finds maps\town.gam.
  EXPECT_EQ(LoadMapVariableNames(game.utilities, "/somewhere/else/TOWN.MAP"),
            (std::vector<std::string>{"MVAR_A", "MVAR_B"}));
  // No village.gam and an empty path both give no names.
  EXPECT_TRUE(LoadMapVariableNames(game.utilities, "/somewhere/village.map").empty());
  EXPECT_TRUE(LoadMapVariableNames(game.utilities, "").empty());
}

}  // namespace
}  // namespace hexlor
