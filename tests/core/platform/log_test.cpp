/*
 * Tests the log file. Making a CLog empties whatever file is already at its path. Each Write then
 * appends its text unchanged, followed by CR LF. A path whose folder is missing makes writes do
 * nothing. ChooseLogPath picks the given program folder, or else a Hexlor folder it makes under
 * the user data folder.
 */
#include "core/platform/log.h"

#include <gtest/gtest.h>

#include "core/platform/utf8_path.h"
#include "support/test_support.h"

namespace hexlor {
namespace {

TEST(LogTest, StartsEmptyAndAppendsLinesVerbatimWithCrLf) {
  test::TempDir dir;
  const std::string path = dir.Write("hexlor.log", "left by an earlier run\r\n");
  // Nothing has been written yet, so the empty file shows the constructor itself cut away the
  // earlier run's line.
  CLog log(path);
  EXPECT_EQ(test::ReadFileBytes(path), "");

  // The percent sign and backslashes come out exactly as given, and the empty Write still produces
  // its own CR LF.
  log.Write("Load map \"C:\\maps\\100%s.map\".");
  log.Write("");
  log.Write("Palette init ... OK.");
  EXPECT_EQ(test::ReadFileBytes(path),
            "Load map \"C:\\maps\\100%s.map\".\r\n\r\nPalette init ... OK.\r\n");
}

TEST(LogTest, UnwritableLogIsSilentlySkipped) {
  test::TempDir dir;
  CLog log(dir.File("missing-folder/hexlor.log"));
  log.Write("nothing happens");
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing-folder/hexlor.log")));
}

// The log goes beside the program when that folder takes a file, otherwise into the user's
// data folder for the program, which is made.
TEST(LogTest, GoesBesideTheProgramOrElseIntoTheUserDataFolder) {
  test::TempDir dir;
  EXPECT_EQ(Utf8Path(ChooseLogPath(Utf8Text(dir.Path()))), dir.Path() / "hexlor.log");

  const std::string data = dir.File("user data");
  const test::ScopedEnvironment xdg("XDG_DATA_HOME", data);
  const test::ScopedEnvironment local("LOCALAPPDATA", data);
  // This folder does not exist, so the log falls back under the data folder. Both variables point
  // there so the same expectation holds on POSIX and on Windows.
  const std::string fallback = ChooseLogPath(dir.File("no such folder"));
  EXPECT_EQ(Utf8Path(fallback), dir.Path() / "user data" / "Hexlor" / "hexlor.log");
  CLog log(fallback);
  log.Write("written");
  EXPECT_EQ(test::ReadFileBytes(fallback), "written\r\n");
}

}  // namespace
}  // namespace hexlor
