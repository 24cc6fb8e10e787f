/*
 * Runs the asset commands (workspace, frm, pro, lst) through the command line on a fixture game
 * and checks their exact output and refusals. SetUp writes the palette and lists as loose files in
 * the data folder and packs prototypes, images and messages into master.dat, so each command must
 * find files in both places. Every test runs against this same game, with its own changes made
 * first.
 */
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli_runner.h"
#include "support/game_fixture.h"
#include "writers/dat_writer.h"
#include "writers/pro_writer.h"

namespace hexlor::cli {
namespace {

// A small game: loose palette and lists in the data folder, prototypes, images and messages
// in a newer-generation master.dat.
class AssetCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.PutPalette();
    // broken.frm is listed but holds only four bytes that are not a readable FRM, which the
    // refusal test relies on.
    game_.PutList("art\\items\\items.lst", {"box.frm", "broken.frm"});
    game_.PutList("proto\\items\\items.lst", {"00000001.pro"});
    // The critters list names 00000001.pro but no critter prototype is packed, so "pro critters 1"
    // is refused as one that cannot be loaded.
    game_.PutList("proto\\critters\\critters.lst", {"00000001.pro", ""});
    game_.Put("scripts\\scripts.lst", "door.int ; Old door\r\ngate.int\r\n");
    ProFields box;
    box.pid = 1;
    box.textId = 100;
    box.fid = 0x00000000;
    box.flags = 0x20;
    box.subtype = 1;
    // The pro command shows this inventory image id 0x06000004 as InvenArtIndex 4, and fid 0 as
    // ArtIndex 0.
    box.invenFid = 0x06000004;
    DatWriter master(2);
    // Type 0 with subtype 1 makes ProFileLength give 69 bytes, the size the pro test expects.
    master.Add("proto\\items\\00000001.pro", WritePro(box), true);
    master.Add("art\\items\\box.frm", WriteFrm(test::PatternImage(6, 2, 8, 6)), true);
    master.Add("art\\items\\broken.frm", "FRM?", false);
    master.Add("text\\english\\game\\pro_item.msg",
               WriteMsg({{100, "Crate"}, {101, "A worn wooden crate."}}), true);
    std::string error;
    ASSERT_TRUE(master.WriteTo(game_.dir.File("game/master.dat"), error)) << error;
  }

  Result Run(std::vector<std::string> words) { return RunOnGame(std::move(words), game_); }

  test::GameFixture game_;
};

TEST_F(AssetCommandsTest, WorkspacePrintsTheChainsLogLines) {
  const Result result = Run({"workspace"});
  EXPECT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(result.out,
            "Palette init ... OK.\nLoad LST files ... OK.\nCreate PRO structure ... OK.\n"
            "Create FRM structure ... OK.\nLoad MSG files ... OK.\nDDraw create ... OK.\n"
            "Set DirectX cooperative level ... OK.\n");
  // Without the loose palette the chain's first step fails, and only its failure line is printed.
  std::filesystem::remove(game_.dir.File("data/color.pal"));
  const Result failed = Run({"workspace"});
  EXPECT_EQ(failed.status, kExitRefused);
  EXPECT_EQ(failed.out, "Failed to init palette.\n");
}

TEST_F(AssetCommandsTest, FrmWritesTheSheetAsPngAndDescribesTheFrames) {
  const std::string png = game_.dir.File("box.png");
  // The name is in upper case while the archive holds it in lower case, so the lookup ignores
  // case.
  const Result result = Run({"frm", "ART\\ITEMS\\BOX.FRM", "-o", png});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  EXPECT_NE(result.out.find("directions: 6\nframes per direction: 2\nsheet: 17x51\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("direction 5: shift 5,-5\n  frame 0: 8x11 at 0,40\n"),
            std::string::npos);
  QImage image(QString::fromStdString(png));
  ASSERT_EQ(image.width(), 17);
  ASSERT_EQ(image.height(), 51);
  // Pixel 0,0 holds palette index 0, which must come out black; the next pixel holds a non-zero
  // colour.
  EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0u) << "index 0 is black";
  EXPECT_NE(image.pixel(1, 0) & 0xFFFFFF, 0u);

  // A file path works too.
  game_.dir.Write("loose.frm", WriteFrm(test::PatternImage(1, 1, 4, 4)));
  const Result file = Run({"frm", game_.dir.File("loose.frm"), "-o", png});
  EXPECT_EQ(file.status, kExitOk) << file.err;
  EXPECT_NE(file.out.find("directions: 1\n"), std::string::npos);
}

TEST_F(AssetCommandsTest, FrmRefusesWhatItCannotDecode) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"frm", "art\\items\\broken.frm", "-o", game_.dir.File("x.png")}, "not a readable FRM"},
      {{"frm", "art\\items\\none.frm", "-o", game_.dir.File("x.png")}, "is found nowhere"},
      {{"frm", "art\\items\\box.frm"}, "-o PNG is required"},
  };
  for (const auto& [words, message] : cases) {
    const Result result = Run(words);
    EXPECT_EQ(result.status, kExitRefused);
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
  }
}

TEST_F(AssetCommandsTest, ProShowsFieldsNameAndDescription) {
  const Result result = Run({"pro", "items", "1"});
  ASSERT_EQ(result.status, kExitOk) << result.err;
  EXPECT_EQ(result.out,
            "path: proto\\items\\00000001.pro\nsize: 69\nTextId: 100\nFid: 0x00000000\n"
            "ArtIndex: 0\nFlags: 0x00000020\nSubtype: 1\nInvenArtIndex: 4\nname: Crate\n"
            "description: A worn wooden crate.\n");
  const std::pair<std::vector<std::string>, std::string> refusals[] = {
      {{"pro", "critters", "1"}, "cannot be loaded"},
      {{"pro", "items", "0"}, "INDEX is 1..65535"},
      {{"pro", "inven", "1"}, "TYPE is 0..5"},
  };
  for (const auto& [words, message] : refusals) {
    const Result refused = Run(words);
    EXPECT_EQ(refused.status, kExitRefused);
    EXPECT_NE(refused.err.find(message), std::string::npos) << refused.err;
  }
}

TEST_F(AssetCommandsTest, LstNumbersLinesAsTheEditorDoes) {
  EXPECT_EQ(Run({"lst", "items"}).out, "0\tbox.frm\n1\tbroken.frm\n");
  // Proto lists are numbered from 1 and art lists from 0; script lines keep their trailing comment
  // text.
  EXPECT_EQ(Run({"lst", "0", "proto"}).out, "1\t00000001.pro\n");
  EXPECT_EQ(Run({"lst", "scripts"}).out, "0\tdoor.int ; Old door\n1\tgate.int\n");
  // inven has no proto list and dragons is no kind at all, so both are refused.
  EXPECT_EQ(Run({"lst", "inven", "proto"}).status, kExitRefused);
  EXPECT_EQ(Run({"lst", "dragons"}).status, kExitRefused);
}

}  // namespace
}  // namespace hexlor::cli
