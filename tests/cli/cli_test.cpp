/*
 * Exercises the dat, resolve and help commands end to end through RunCli, with in-memory settings
 * and recorded prompts, checking exit statuses, standard output and error text. Archives are built
 * either by the dat pack command itself or by DatWriter, then read back by list, extract and
 * resolve. Each test writes its own files into the fixture's temporary folder.
 */
#include "cli/cli_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/data/utilities.h"
#include "support/test_support.h"
#include "writers/dat_writer.h"

namespace hexlor::cli {
namespace {

class CliTest : public ::testing::Test {
 protected:
  Result Run(const std::vector<std::string>& words) { return RunCli(words, settings_, prompts_); }

  test::TempDir dir_;
  MemorySettingsStore settings_;
  test::RecordingPrompts prompts_;
};

TEST_F(CliTest, PackListAndExtractRoundTripBothGenerations) {
  // 70000 bytes of text, an unpacked size the listing must show as 70000.
  const std::string big = test::TextBytes(70000);
  // Mixed case in the path is kept in the archive, as the listing shows, while extract finds it by
  // lower case.
  dir_.Write("src/Art/Items/BOX.FRM", big);
  dir_.Write("src/color.pal", std::string(768, '\x07'));
  dir_.Write("src/text/english/game/pro_item.msg", "{100}{}{Box}\r\n");
  for (const std::string generation : {"1", "2"}) {
    SCOPED_TRACE(generation);
    const std::string archive = dir_.File("gen" + generation + ".dat");
    // Three files go in: one under nested folders, one at the top and one message file.
    Result packed = Run({"dat", "pack", "--generation", generation, dir_.File("src"), "-o", archive});
    ASSERT_EQ(packed.status, kExitOk) << packed.err;
    EXPECT_EQ(packed.out, "packed 3 files into " + archive + "\n");

    Result list = Run({"dat", "list", archive});
    ASSERT_EQ(list.status, kExitOk) << list.err;
    // Generation 1 packs with lzss and generation 2 with zlib, as the listing's second column
    // shows.
    const std::string packing = generation == "1" ? "lzss" : "zlib";
    // "generation N\n" is 11 + 1 + 1 = 13 characters, so the listing's first 13 characters are
    // exactly the generation line.
    EXPECT_EQ(list.out.substr(0, 13), "generation " + generation + "\n");
    EXPECT_NE(list.out.find("Art\\Items\\BOX.FRM\t" + packing + "\t70000\t"), std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("text\\english\\game\\pro_item.msg\t"), std::string::npos);

    Result toStdout = Run({"dat", "extract", archive, "art\\items\\box.frm"});
    ASSERT_EQ(toStdout.status, kExitOk) << toStdout.err;
    EXPECT_EQ(toStdout.out, big);
    // The name differs in case and has trailing spaces, yet it still matches color.pal.
    Result toFile = Run({"dat", "extract", archive, "COLOR.PAL  ", "-o", dir_.File("out.pal")});
    ASSERT_EQ(toFile.status, kExitOk) << toFile.err;
    EXPECT_EQ(test::ReadFileBytes(dir_.File("out.pal")), std::string(768, '\x07'));
  }
}

TEST_F(CliTest, AFailedWriteToStandardOutputIsExitStatus1) {
  // 10000 bytes give extract something to write, so the refusing stream is hit; list and help
  // write output too.
  dir_.Write("src/a.txt", std::string(10000, 'a'));
  const std::string archive = dir_.File("a.dat");
  ASSERT_EQ(Run({"dat", "pack", "--generation", "2", dir_.File("src"), "-o", archive}).status, kExitOk);
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"dat", "extract", archive, "a.txt"},
        std::vector<std::string>{"dat", "list", archive}, std::vector<std::string>{"help"}}) {
    // Each run gets a fresh refusing stream, because a stream that has failed stays failed.
    RefusingBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    Context context{out, err, settings_, prompts_};
    // For each of the three commands, the write failure gives kExitFailed and the single error
    // line.
    EXPECT_EQ(cli::Run(words, context), kExitFailed) << words[0];
    EXPECT_EQ(err.str(), "hexlor-cli: cannot write to standard output\n");
  }
}

TEST_F(CliTest, RefusesBrokenInputAndBadUsageWithStatus2) {
  dir_.Write("junk.dat", "not an archive at all");
  dir_.Write("src/a.txt", "a");
  // 52 folders with one file each, one more than the 51 a generation 1 archive accepts.
  for (int i = 0; i < 52; ++i) dir_.Write("many/f" + std::to_string(i) + "/x", "x");
  struct Case {
    std::vector<std::string> words;
    std::string message;
  };
  // Every case must be refused with status 2 and its message; dat alone and dat unpack both report
  // unknown command "dat".
  const Case cases[] = {
      {{"dat", "list", dir_.File("junk.dat")}, "not a readable DAT archive"},
      {{"dat", "list", dir_.File("absent.dat")}, "cannot open the archive file"},
      {{"dat", "extract", dir_.File("junk.dat"), "x"}, "not a readable DAT archive"},
      {{"dat", "pack", "--generation", "3", dir_.File("src"), "-o", dir_.File("x.dat")},
       "--generation must be 1 or 2"},
      {{"dat", "pack", "--generation", "1", dir_.File("many"), "-o", dir_.File("x.dat")},
       "at most 51 folders"},
      {{"dat", "pack", "--generation", "1", dir_.File("absent"), "-o", dir_.File("x.dat")},
       "is not a folder"},
      {{"dat", "list"}, "wrong number of arguments"},
      {{"dat", "list", "a", "b"}, "wrong number of arguments"},
      {{"dat", "list", "a", "--bogus"}, "unknown option --bogus"},
      {{"dat", "extract", "a", "b", "-o"}, "option -o needs a value"},
      {{"dat", "pack", dir_.File("src"), "-o", dir_.File("x.dat")}, "--generation 1|2 is required"},
      {{"dat", "pack", "--generation", "one", dir_.File("src"), "-o", dir_.File("x.dat")},
       "--generation = one"},
      {{"dat", "pack", "--generation", "1", dir_.File("src")}, "-o ARCHIVE is required"},
      {{"dat"}, "unknown command \"dat\""},
      {{"dat", "unpack"}, "unknown command \"dat\""},
      {{"frobnicate"}, "unknown command"},
      {{}, "usage: hexlor-cli COMMAND"},
  };
  for (const Case& c : cases) {
    Result result = Run(c.words);
    EXPECT_EQ(result.status, kExitRefused) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // No case creates x.dat, not even those refused after their arguments were read.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("x.dat")));
}

TEST_F(CliTest, ExtractRefusesMissingAndCorruptEntries) {
  DatWriter writer(2);
  writer.Add("entry.txt", test::TextBytes(5000), true);
  std::string bytes, error;
  ASSERT_TRUE(writer.Build(bytes, error));
  // XOR with 0x55 flips bits in bytes 20 to 39, which lie in the zlib data, so the archive still
  // lists its entry but that entry cannot be unpacked.
  for (std::size_t i = 20; i < 40; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x55);  // zlib data
  dir_.Write("damaged.dat", bytes);
  Result missing = Run({"dat", "extract", dir_.File("damaged.dat"), "other.txt"});
  EXPECT_EQ(missing.status, kExitRefused);
  EXPECT_NE(missing.err.find("has no entry \"other.txt\""), std::string::npos);
  Result corrupt = Run({"dat", "extract", dir_.File("damaged.dat"), "entry.txt", "-o", dir_.File("o")});
  EXPECT_EQ(corrupt.status, kExitRefused) << corrupt.err;
  EXPECT_NE(corrupt.err.find("cannot extract \"entry.txt\""), std::string::npos);
  // A failed extraction leaves no partial output file.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("o")));
}

TEST_F(CliTest, ResolveShowsThePrecedence) {
  // The patch and master archives are of different generations, so resolving reads both kinds.
  DatWriter patch(2), master(1);
  patch.Add("color.pal", "patch", true);
  master.Add("color.pal", "master!", true);
  master.Add("scripts\\scripts.lst", "a.int", true);
  std::string error;
  std::filesystem::create_directories(dir_.File("game"));
  ASSERT_TRUE(patch.WriteTo(dir_.File("game/patch000.dat"), error)) << error;
  ASSERT_TRUE(master.WriteTo(dir_.File("game/master.dat"), error)) << error;
  dir_.Write("game/data/scripts/scripts.lst", "loose.int\r\n");
  const std::string game = dir_.File("game");

  Result patched = Run({"resolve", "--game-dir", game, "color.pal"});
  EXPECT_EQ(patched.status, kExitOk) << patched.err;
  // patch000.dat wins over master.dat; its 5 bytes are "patch".
  EXPECT_EQ(patched.out, "color.pal: " + game + "/patch000.dat, 5 bytes\n");
  Result loose = Run({"resolve", "--game-dir", game, "scripts\\scripts.lst"});
  // A loose file under game/data wins over master.dat; its 11 bytes are "loose.int\r\n".
  EXPECT_EQ(loose.out, "scripts\\scripts.lst: " + game + "/data/scripts/scripts.lst, 11 bytes\n");
  // With the data folder pointed at one that does not exist, the loose file is not seen, and
  // master.dat's 5-byte "a.int" answers.
  Result fromMaster = Run({"resolve", "--game-dir", game, "--data-dir", dir_.File("none"),
                       "scripts\\scripts.lst"});
  EXPECT_EQ(fromMaster.out, "scripts\\scripts.lst: " + game + "/master.dat, 5 bytes\n");
  Result nowhere = Run({"resolve", "--game-dir", game, "art\\x.frm"});
  EXPECT_EQ(nowhere.status, kExitRefused);
  EXPECT_NE(nowhere.err.find("is found nowhere"), std::string::npos);

  // Without options the stored settings apply.
  settings_.values[{kEditorKey, "GamePath"}] = game;
  // With no --game-dir, the GamePath setting under kEditorKey supplies the game folder.
  Result stored = Run({"resolve", "color.pal"});
  EXPECT_EQ(stored.out, "color.pal: " + game + "/patch000.dat, 5 bytes\n");
}

TEST_F(CliTest, EveryCommandHasHelp) {
  // Each command's help starts with its usage line and lists its own options.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--help"}, "  render [--game-dir DIR]"},
      {{"dat", "--help"}, "  dat pack --generation 1|2 DIR -o ARCHIVE\n"},
      {{"dat", "list", "--help"}, "ARCHIVE"},
      {{"dat", "extract", "-h"}, "-o FILE"},
      {{"dat", "pack", "--help"}, "--generation 1|2"},
      {{"resolve", "--help"}, "--data-dir DIR"},
      {{"frm", "--help"}, "-o PNG"},
      {{"pro", "--help"}, "INDEX"},
      {{"lst", "--help"}, "KIND"},
      {{"workspace", "--help"}, "--game-dir DIR"},
      {{"info", "--help"}, "MAP"},
      {{"objects", "--help"}, "--elevation N"},
      {{"check", "--help"}, "MAP"},
      {{"roundtrip", "--help"}, "-o OUT"},
      {{"new", "--help"}, "--start-elevation E"},
      {{"export", "--help"}, "-o FILE.json"},
      {{"import", "--help"}, "-o MAP REQUIRED"},
      {{"render", "x.map", "--bogus", "--help"}, "--zoom PERCENT"},
  };
  // Help is answered with status ok even when an unknown option comes before it, as in the render
  // case.
  for (const auto& [words, shown] : cases) {
    Result result = Run(words);
    EXPECT_EQ(result.status, kExitOk) << words[0];
    // rfind from position 0 can only match at the start, so this checks that the output begins
    // with the usage line.
    EXPECT_EQ(result.out.rfind("usage: hexlor-cli ", 0), 0u) << result.out;
    EXPECT_NE(result.out.find(shown), std::string::npos) << result.out;
  }
}

}  // namespace
}  // namespace hexlor::cli
