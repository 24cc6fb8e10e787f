#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/platform/ansi_text.h"
#include "core/platform/byte_order.h"
#include "core/platform/file.h"
#include "core/platform/path_lookup.h"
#include "support/test_support.h"

namespace hexlor {
namespace {

TEST(ByteOrderTest, ReadsAndSwapsBothOrders) {
  const unsigned char bytes[] = {0x12, 0x34, 0x56, 0x78};
  EXPECT_EQ(ReadBE32(bytes), 0x12345678u);
  EXPECT_EQ(ReadLE32(bytes), 0x78563412u);
  EXPECT_EQ(ReadBE16(bytes), 0x1234u);
  std::uint32_t value = 0x12345678u;
  Swap32(value);
  EXPECT_EQ(value, 0x78563412u);
}

TEST(FileTest, OpenReadRefusesMissingFilesAndFolders) {
  test::TempDir dir;
  EXPECT_FALSE(File::OpenRead(dir.File("absent")).IsOpen());
  EXPECT_FALSE(File::OpenRead(dir.Path().string()).IsOpen());
  EXPECT_TRUE(File::OpenRead(dir.Write("present", "x")).IsOpen());
}

TEST(FileTest, AtomicWriteReplacesWholeOrLeavesOldFile) {
  test::TempDir dir;
  const std::string path = dir.Write("map.map", "old contents");
  ASSERT_TRUE(WriteFileAtomically(path, "new", 3));
  EXPECT_EQ(test::ReadFileBytes(path), "new");
  // A folder that does not exist cannot take the temporary file: nothing is written.
  EXPECT_FALSE(WriteFileAtomically(dir.File("no/such/folder/map.map"), "x", 1));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// A map in a team's shared folder stays group-writable, a map opened through a link stays a
// link, and a new map gets the mode any new file of the user gets.
TEST(FileTest, AtomicWriteKeepsModeAndLinks) {
  test::TempDir dir;
  const std::string shared = dir.Write("shared.map", "old");
  ASSERT_EQ(::chmod(shared.c_str(), 0664), 0);
  ASSERT_TRUE(WriteFileAtomically(shared, "new", 3));
  EXPECT_EQ(ModeOf(shared), 0664u);

  const std::string target = dir.Write("maps/real.map", "old");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  const std::string link = dir.File("link.map");
  ASSERT_EQ(::symlink("maps/real.map", link.c_str()), 0);
  ASSERT_TRUE(WriteFileAtomically(link, "through the link", 16));
  struct stat info {};
  ASSERT_EQ(::lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link is still a link";
  EXPECT_EQ(test::ReadFileBytes(target), "through the link");
  EXPECT_EQ(ModeOf(target), 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.File("maps")), {}), 1)
      << "no temporary file is left beside the target";

  const mode_t mask = ::umask(022);
  ::umask(mask);
  const std::string fresh = dir.File("fresh.map");
  ASSERT_TRUE(WriteFileAtomically(fresh, "x", 1));
  EXPECT_EQ(ModeOf(fresh), 0666u & ~mask);
}

TEST(PathLookupTest, FindsFilesWithWindowsSeparatorsInAnyLetterCase) {
  test::TempDir dir;
  const std::string file = dir.Write("Art/Critters/HMJMPSAA.FRM", "frame");
  const std::string root = dir.Path().string();
  EXPECT_EQ(FindPathIgnoringCase(root + "\\Art\\Critters\\HMJMPSAA.FRM"), file);
  EXPECT_EQ(FindPathIgnoringCase(root + "\\art\\critters\\hmjmpsaa.frm"), file);
  EXPECT_EQ(NativePath("art\\items\\x.frm"), "art/items/x.frm");
  // Nothing matches: the exact native path comes back.
  EXPECT_EQ(FindPathIgnoringCase(root + "\\art\\missing.frm"), root + "/art/missing.frm");
}

TEST(AnsiTextTest, UpperCasesWindows1252LettersOnly) {
  EXPECT_EQ(AnsiUpper(std::string("art\\items\\\xE9p\xE9\xFF\xF7.frm")),
            "ART\\ITEMS\\\xC9P\xC9\x9F\xF7.FRM");
}

TEST(AnsiTextTest, ConvertsCodePage437ToWindows1252) {
  char text[] = "Caf\x82 \x9C" "5 \xC4\xB3";
  OemToAnsiInPlace(text);
  EXPECT_STREQ(text, "Caf\xE9 \xA3" "5 -|");
}

}  // namespace
}  // namespace hexlor
