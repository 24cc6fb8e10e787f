/*
 * Tests DatWriter's header choices. FolderCount builds a first-generation archive and reads its
 * first big-endian word, which the tests expect to be 1 when all entries share one folder or the
 * root and 51 otherwise; 52 folders are refused, and so is an empty generation-3 writer. A
 * second-generation archive whose data starts with either of those two words must still read back
 * as second generation, its first entry at offset 4.
 */
#include "writers/dat_writer.h"

#include <gtest/gtest.h>

#include "core/data/dat_archive.h"
#include "core/platform/byte_order.h"
#include "support/test_support.h"

namespace hexlor {
namespace {

std::uint32_t FolderCount(const std::vector<std::string>& names) {
  DatWriter writer(1);
  for (const std::string& name : names) writer.Add(name, "x", true);
  std::string bytes, error;
  // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning void.
  EXPECT_TRUE(writer.Build(bytes, error)) << error;
  return ReadBE32(bytes.data());
}

TEST(DatWriterTest, OlderGenerationFolderCountIsOneOr51) {
  EXPECT_EQ(FolderCount({"only\\a", "only\\b"}), 1u);
  EXPECT_EQ(FolderCount({"root.txt"}), 1u);
  EXPECT_EQ(FolderCount({"a\\x", "b\\x"}), 51u);
  EXPECT_EQ(FolderCount({}), 51u);
}

TEST(DatWriterTest, RefusesMoreThan51FoldersForTheOlderGeneration) {
  DatWriter writer(1);
  // Folders f0 to f51, one more than the limit.
  for (int i = 0; i < 52; ++i) writer.Add("f" + std::to_string(i) + "\\x", "x", false);
  std::string bytes, error;
  EXPECT_FALSE(writer.Build(bytes, error));
  EXPECT_EQ(error, "a first-generation archive holds at most 51 folders; these entries use 52");
  EXPECT_FALSE(DatWriter(3).Build(bytes, error));
}

TEST(DatWriterTest, NewerArchiveThatWouldLookOlderIsPadded) {
  // Big-endian 1 and 0x33 (51) are the two folder counts the older layout starts with; the
  // explicit length 4 keeps the embedded zero bytes.
  for (const std::string& start : {std::string("\0\0\0\x01", 4), std::string("\0\0\0\x33", 4)}) {
    DatWriter writer(2);
    writer.Add("a.bin", start + "rest", false);
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(writer.WriteTo(dir.File("x.dat"), error));
    TDatFile archive(dir.File("x.dat"));
    ASSERT_TRUE(archive.IsReady()) << archive.Problem();
    EXPECT_FALSE(archive.IsFirstGeneration());
    // Offset 4 rather than 0 means four bytes now come before the entry's data.
    EXPECT_EQ(archive.Records()[0].offset, 4u);
  }
}

}  // namespace
}  // namespace hexlor
