// The platform layer's behaviour that every system shares; platform_posix_test.cpp and
// platform_windows_test.cpp hold what only one of them has.
#include <gtest/gtest.h>

#include "core/platform/ansi_text.h"
#include "core/platform/byte_order.h"
#include "core/platform/file.h"
#include "core/platform/path_lookup.h"
#include "core/platform/utf8_path.h"
#include "support/test_support.h"

namespace hexlor {
namespace {

TEST(ByteOrderTest, ReadsAndSwapsBothOrders) {
  const unsigned char bytes[] = {0x12, 0x34, 0x56, 0x78};
  // Big-endian reads the first byte as the highest: 12 34 56 78 gives 0x12345678. Little-endian
  // gives 0x78563412, and the 16-bit read takes only the first two bytes.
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
  // A folder exists but is still refused, so OpenRead opens regular files only.
  EXPECT_FALSE(File::OpenRead(Utf8Text(dir.Path())).IsOpen());
  EXPECT_TRUE(File::OpenRead(dir.Write("present", "x")).IsOpen());
}

TEST(FileTest, AtomicWriteReplacesWholeOrLeavesOldFile) {
  test::TempDir dir;
  const std::string path = dir.Write("map.map", "old contents");
  // The length counts bytes, so three bytes replace all twelve old ones rather than overwriting a
  // prefix.
  ASSERT_TRUE(WriteFileAtomically(path, "new", 3));
  EXPECT_EQ(test::ReadFileBytes(path), "new");
  // A folder that does not exist cannot take the temporary file: nothing is written.
  EXPECT_FALSE(WriteFileAtomically(dir.File("no/such/folder/map.map"), "x", 1));
  // A folder in the target's place is not replaced.
  std::filesystem::create_directory(dir.Path() / "folder.map");
  EXPECT_FALSE(WriteFileAtomically(dir.File("folder.map"), "x", 1));
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "folder.map"));
  // Only map.map and folder.map may remain; a third entry would be a temporary file left by one of
  // the failed writes.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2)
      << "no temporary file is left beside the target";
}

// Names outside the ANSI code page (Windows) and outside ASCII: folders, saves, reads, seeks
// and appends, with the name on disk as it was given.
TEST(FileTest, NamesInAnyScriptWork) {
  test::TempDir dir;
  const std::string folder = dir.File("Kart\xC3\xA4n \xE5\x9C\xB0\xE5\x9B\xBE");
  // Paths travel as UTF-8 text and Utf8Path turns them into the native path form before
  // std::filesystem sees them.
  std::filesystem::create_directory(Utf8Path(folder));
  const std::string map = JoinNativePath(folder, "\xCE\xA7\xCF\x8E\xCF\x81\xCE\xB1.map");
  ASSERT_TRUE(WriteFileAtomically(map, "0123456789", 10));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(map, bytes));
  EXPECT_EQ(bytes, "0123456789");
  const auto entry = *std::filesystem::directory_iterator(Utf8Path(folder));
  EXPECT_EQ(Utf8Text(entry.path().filename()), "\xCE\xA7\xCF\x8E\xCF\x81\xCE\xB1.map");

  {
    File file = File::OpenRead(map);
    EXPECT_EQ(file.Size(), 10);
    // Seeking 3 back from the end of 10 bytes answers the new offset, 7.
    EXPECT_EQ(file.Seek(-3, SeekOrigin::kEnd), 7);
    char tail[4] = {};
    std::size_t got = 0;
    // Asking for 4 bytes with 3 left still succeeds: got reports the 3 actually read, and Tell
    // then stands at the end, 10.
    EXPECT_TRUE(file.Read(tail, sizeof tail, got));
    EXPECT_EQ(std::string(tail, got), "789");
    EXPECT_EQ(file.Tell(), 10);
  }
  // Each OpenAppend starts at the current end, so the two separate writes land in order as abc.
  ASSERT_TRUE(File::OpenAppend(map).Write("ab", 2));
  ASSERT_TRUE(File::OpenAppend(map).Write("c", 1));
  EXPECT_EQ(test::ReadFileBytes(map), "0123456789abc");
}

TEST(PathLookupTest, FindsFilesWithWindowsSeparatorsInAnyLetterCase) {
  test::TempDir dir;
  dir.Write("Art/Critters/HMJMPSAA.FRM", "frame");
  const std::string root = Utf8Text(dir.Path());
  for (const char* name : {"\\Art\\Critters\\HMJMPSAA.FRM", "\\art\\critters\\hmjmpsaa.frm",
                           "\\ART\\critters\\HmJmPsAa.FrM"}) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(FindPathIgnoringCase(root + name), bytes)) << name;
    EXPECT_EQ(bytes, "frame") << name;
    PathIndex index;
    std::string found;
    // This Find takes the root and the relative name separately; name + 1 drops the leading
    // backslash. Its answer must equal the one-string lookup.
    EXPECT_TRUE(index.Find(root, name + 1, found)) << name;
    EXPECT_EQ(found, FindPathIgnoringCase(root + name));
  }
  // Nothing matches: the exact native path comes back.
  EXPECT_EQ(FindPathIgnoringCase(root + "\\art\\missing.frm"), NativePath(root + "\\art\\missing.frm"));
  PathIndex index;
  std::string found;
  // On a miss Find returns false but still fills found with the native form of the requested path.
  EXPECT_FALSE(index.Find(root, "art\\missing.frm", found));
  EXPECT_EQ(found, NativePath(root + "\\art\\missing.frm"));
}

TEST(AnsiTextTest, UpperCasesWindows1252LettersOnly) {
  // Only letters are raised: 0xE9 becomes 0xC9 and 0xFF becomes 0x9F. 0xF7 stays as it is, as do
  // the separators and ASCII punctuation.
  EXPECT_EQ(AnsiUpper(std::string("art\\items\\\xE9p\xE9\xFF\xF7.frm")),
            "ART\\ITEMS\\\xC9P\xC9\x9F\xF7.FRM");
}

TEST(AnsiTextTest, ComparesIgnoringAsciiLetterCaseOnly) {
  const struct {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"HMJMPSAA.FRM", "hmjmpsaa.frm", 0}, {"AA.FRM", "AB.FRM", -1}, {"ab", "AB_", -1},
      {"B", "a", 1},                       {"_", "a", -1},          {"\xE9", "\xC9", 1},
      {"", "", 0},                         {"[", "Z", -1},
  };
  for (const auto& c : cases) {
    const int result = CompareIgnoringAsciiCase(c.a, c.b);
    // The sign expression folds any result to -1, 0 or 1. The cases pin the fold to lower case:
    // '[' sorts before 'Z' and '_' before 'a' only when capitals are lowered first. 0xE9 and 0xC9
    // stay distinct bytes, and a shorter prefix sorts first.
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " " << c.b;
  }
}

TEST(AnsiTextTest, ConvertsCodePage437ToWindows1252) {
  // The literal is split so that 5 is not swallowed into the \x9C escape, since hex escapes take
  // every following hex digit.
  char text[] = "Caf\x82 \x9C" "5 \xC4\xB3";
  OemToAnsiInPlace(text);
  // 0x82 and 0x9C become their 1252 bytes, while 0xC4 and 0xB3 come out as the ASCII '-' and '|'.
  EXPECT_STREQ(text, "Caf\xE9 \xA3" "5 -|");
}

}  // namespace
}  // namespace hexlor
