#include "core/platform/log.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace hexlor {
namespace {

TEST(LogTest, StartsEmptyAndAppendsLinesVerbatimWithCrLf) {
  test::TempDir dir;
  const std::string path = dir.Write("hexlor.log", "left by an earlier run\r\n");
  CLog log(path);
  EXPECT_EQ(test::ReadFileBytes(path), "");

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

}  // namespace
}  // namespace hexlor
