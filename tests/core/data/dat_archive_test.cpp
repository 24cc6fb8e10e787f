/*
 * Tests TDatFile, which reads both generations of DAT archive. It parses the directory at
 * construction and reports IsReady and a Problem text, then serves one entry at a time through
 * OpenEntry, ReadEntry, SeekEntry and EntrySize. Names match regardless of letter case, with
 * trailing whitespace dropped and only "\" as separator, and lookup starts from an index of folder
 * runs. Archives are built with DatWriter or by hand, and broken or fuzzed archives must fail or
 * read short without crashing.
 */
#include "core/data/dat_archive.h"

#include <gtest/gtest.h>

#include "core/platform/byte_order.h"
#include "support/test_support.h"
#include "writers/dat_writer.h"

namespace hexlor {
namespace {

struct Entry {
  std::string name;
  std::string data;
  bool compress;
};

const std::vector<Entry> kEntries = {
    {"color.pal", std::string(768, '\x11'), false},
    {"art\\items\\Box.FRM", test::TextBytes(40000), true},
    {"art\\items\\barrel.frm", "barrel", false},
    {"text\\english\\game\\pro_item.msg", "{100}{}{Box}\r\n", true},
};

// Builds an archive of the given generation through DatWriter, and fails the test if the writer
// reports an error.
std::string BuildArchive(int generation, const std::vector<Entry>& entries) {
  DatWriter writer(generation);
  for (const Entry& e : entries) writer.Add(e.name, e.data, e.compress);
  std::string bytes, error;
  EXPECT_TRUE(writer.Build(bytes, error)) << error;
  return bytes;
}

// Reads the opened entry in 4096-byte chunks until ReadEntry fails or returns nothing. "<missing>"
// marks a failed open, so an empty entry and a missing one differ.
std::string ReadEntry(TDatFile& archive, const std::string& name) {
  if (archive.OpenEntry(name) == TDatFile::kInvalidHandle) return "<missing>";
  std::string out;
  char buffer[4096];
  std::uint32_t got = 0;
  while (archive.ReadEntry(buffer, sizeof buffer, got) && got > 0) out.append(buffer, got);
  return out;
}

TEST(DatArchiveTest, BothGenerationsFindEntriesInAnyLetterCase) {
  for (int generation : {1, 2}) {
    SCOPED_TRACE(generation);
    test::TempDir dir;
    TDatFile archive(dir.Write("master.dat", BuildArchive(generation, kEntries)));
    ASSERT_TRUE(archive.IsReady()) << archive.Problem();
    EXPECT_EQ(archive.IsFirstGeneration(), generation == 1);
    EXPECT_EQ(archive.Records().size(), kEntries.size());
    for (const Entry& e : kEntries) {
      EXPECT_EQ(ReadEntry(archive, e.name), e.data) << e.name;
      EXPECT_EQ(archive.EntrySize(), e.data.size());
    }
    // Letter case is ignored, and a trailing space, tab and line breaks are dropped.
    EXPECT_EQ(ReadEntry(archive, "ART\\ITEMS\\box.frm \t\r\n"), kEntries[1].data);
    EXPECT_EQ(ReadEntry(archive, "COLOR.PAL"), kEntries[0].data);
    EXPECT_EQ(archive.OpenEntry("art/items/box.frm"), TDatFile::kInvalidHandle)
        << "\"/\" is not a separator inside archives";
    EXPECT_EQ(archive.OpenEntry("\\color.pal"), TDatFile::kInvalidHandle);
    std::uint32_t got = 0;
    char byte;
    // With no entry open, reading and seeking both fail.
    EXPECT_FALSE(archive.ReadEntry(&byte, 1, got)) << "a failed open leaves no stream";
    EXPECT_FALSE(archive.SeekEntry(0, 0));
  }
}

// Both directory layouts written out by hand: one stored entry holding "hi".
TEST(DatArchiveTest, ReadsDirectoriesWrittenOutByHand) {
  // The older layout is big-endian. It holds the folder count, three words, and the
  // length-prefixed folder names; then, for each folder, its entry count, three words, and entries
  // of name, flags, offset, unpacked size and packed size. The header 16, folder name 3, folder
  // block 16, entry name 6 and four fields of 16 put the data at 57, for 59 bytes in all.
  const std::string older =
      std::string("\0\0\0\x01", 4) + std::string(12, '\0') +          // 1 folder; 3 words
      "\x02" "ab" +                                                       // folder name "ab"
      std::string("\0\0\0\x01", 4) + std::string(12, '\0') +          // 1 entry; 3 words
      "\x05" "x.txt" + std::string("\0\0\0\x20" "\0\0\0\x39", 8) +  // stored, at 57
      std::string("\0\0\0\x02" "\0\0\0\x02", 8) + "hi";            // unpacked, packed
  // The newer layout is little-endian with the data first. The directory of count 4, name length
  // 4, name 7, flag 1 and three fields 12 makes 28 bytes, and the file is 2 + 28 + 8 = 38.
  const std::string newer =
      std::string("hi") + std::string("\x01\0\0\0", 4) +               // data; 1 entry
      std::string("\x07\0\0\0", 4) + "a\\b.txt" + std::string(1, '\0') +  // name; stored
      std::string("\x02\0\0\0" "\x02\0\0\0" "\0\0\0\0", 12) +   // unpacked, packed, at 0
      std::string("\x1C\0\0\0" "\x26\0\0\0", 8);                   // tree 28, file 38
  ASSERT_EQ(older.size(), 59u);
  ASSERT_EQ(newer.size(), 38u);
  const std::pair<std::string, std::string> cases[] = {{older, "ab\\x.txt"}, {newer, "a\\b.txt"}};
  for (const auto& [bytes, name] : cases) {
    test::TempDir dir;
    TDatFile archive(dir.Write("x.dat", bytes));
    ASSERT_TRUE(archive.IsReady()) << name << ": " << archive.Problem();
    ASSERT_EQ(archive.Records().size(), 1u);
    EXPECT_EQ(archive.Records()[0].name, name);
    EXPECT_EQ(ReadEntry(archive, name), "hi");
  }
}

TEST(DatArchiveTest, HandleIsTheArchiveTokenForEveryEntry) {
  test::TempDir dir;
  TDatFile archive(dir.Write("master.dat", BuildArchive(2, kEntries)));
  // Every entry answers the archive's one file handle, so the handle names the archive, not the
  // entry.
  const int first = archive.OpenEntry("color.pal");
  EXPECT_NE(first, TDatFile::kInvalidHandle);
  EXPECT_EQ(archive.OpenEntry("art\\items\\barrel.frm"), first);
  EXPECT_EQ(first, archive.FileHandle());
}

TEST(DatArchiveTest, FirstFourBytesOf1Or51MeanTheOlderGenerationWhateverTheTrailer) {
  test::TempDir dir;
  std::string bytes = BuildArchive(1, kEntries);
  // Append a trailer that would also describe a valid newer-generation directory.
  char trailer[8];
  // A tree size of 4 and a data size equal to the lengthened file.
  WriteLE32(trailer, 4);
  WriteLE32(trailer + 4, static_cast<std::uint32_t>(bytes.size() + 8));
  bytes.append(trailer, 8);
  TDatFile archive(dir.Write("master.dat", bytes));
  ASSERT_TRUE(archive.IsReady());
  // The older generation wins, even though the trailer alone would also be valid.
  EXPECT_TRUE(archive.IsFirstGeneration());
  EXPECT_EQ(ReadEntry(archive, "art\\items\\box.frm"), kEntries[1].data);
}

TEST(DatArchiveTest, RootFolderEntriesOfTheOlderGenerationHaveNoPrefix) {
  test::TempDir dir;
  TDatFile archive(dir.Write("master.dat", BuildArchive(1, {{"readme.txt", "root", false}})));
  ASSERT_TRUE(archive.IsReady());
  // Entries in the older format's root folder get no "\" prefix.
  EXPECT_EQ(archive.Records()[0].name, "readme.txt");
  EXPECT_EQ(ReadEntry(archive, "README.TXT"), "root");
}

TEST(DatArchiveTest, ScanStartsAtAFoldersFirstRunAndRunsToTheEnd) {
  test::TempDir dir;
  std::vector<Entry> entries = {{"a\\one", "1", false},
                                {"b\\two", "2", false},
                                {"a\\three", "3", false},
                                {"no-folder", "4", false}};
  TDatFile archive(dir.Write("patch000.dat", BuildArchive(2, entries)));
  EXPECT_EQ(ReadEntry(archive, "a\\one"), "1") << "the scan starts at folder a's first run";
  EXPECT_EQ(ReadEntry(archive, "A\\THREE"), "3") << "second run of folder a";
  EXPECT_EQ(ReadEntry(archive, "no-folder"), "4") << "a name without folder scans from the start";
  EXPECT_EQ(ReadEntry(archive, "c\\one"), "<missing>");
}

TEST(DatArchiveTest, MoreThan1024FolderRunsAndOverlongNamesStaySafe) {
  std::vector<Entry> entries;
  // 1100 one-entry folders make more runs than the index holds, and the 300-character name tests
  // the name limit.
  for (int i = 0; i < 1100; ++i) entries.push_back({"f" + std::to_string(i) + "\\x", std::to_string(i), false});
  entries.push_back({"long\\" + std::string(300, 'n'), "long", false});
  entries.push_back({"f1099\\y", "last", false});
  test::TempDir dir;
  TDatFile archive(dir.Write("master.dat", BuildArchive(2, entries)));
  ASSERT_TRUE(archive.IsReady());
  EXPECT_EQ(ReadEntry(archive, "f1099\\x"), "1099") << "a folder beyond the index scans from the start";
  // Folder f1099 has a second run after the long entry, which is also found past the index.
  EXPECT_EQ(ReadEntry(archive, "F1099\\Y"), "last");
  EXPECT_EQ(ReadEntry(archive, "long\\" + std::string(300, 'n')), "<missing>")
      << "names over 255 characters are never found";
}

TEST(DatArchiveTest, BrokenArchivesAreNotReadyAndSayWhy) {
  const std::string good = BuildArchive(2, kEntries);
  auto withTrailer = [&](std::uint32_t treeSize, std::uint32_t dataSize) {
    // Replaces the last eight bytes, the newer trailer of tree size and data size, with the given
    // values.
    std::string bytes = good.substr(0, good.size() - 8);
    char trailer[8];
    WriteLE32(trailer, treeSize);
    WriteLE32(trailer + 4, dataSize);
    return bytes + std::string(trailer, 8);
  };
  std::string firstGeneration = BuildArchive(1, kEntries);
  std::size_t firstBlock = 16;  // skip the folder names to the first folder block
  // The first four bytes hold the folder count, big-endian, and each folder name is one length
  // byte plus its characters.
  for (std::uint32_t i = 0; i < ReadBE32(firstGeneration.data()); ++i) {
    firstBlock += 1 + static_cast<unsigned char>(firstGeneration[firstBlock]);
  }
  WriteBE32(firstGeneration.data() + firstBlock, 0x7FFFFFFF);  // hostile entry count
  struct Case {
    const char* what;
    std::string bytes;
    const char* problem;
  };
  // The cases are a data size one byte more than the file, a tree larger than the file, a 2-byte
  // tree smaller than its own count field, and the hostile entry count.
  const Case cases[] = {
      {"shorter than 8 bytes", "1234567", "shorter than 8 bytes"},
      {"data size differs from the file size",
       withTrailer(4, static_cast<std::uint32_t>(good.size() + 1)), "differs from the file size"},
      {"directory larger than the file",
       withTrailer(0x7FFFFFF0, static_cast<std::uint32_t>(good.size())), "does not fit"},
      {"directory size below its count", withTrailer(2, static_cast<std::uint32_t>(good.size())),
       "does not fit"},
      {"older-generation entry count beyond the file", firstGeneration, "run past the end"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    TDatFile archive(dir.Write("x.dat", c.bytes));
    EXPECT_FALSE(archive.IsReady()) << c.what;
    EXPECT_NE(archive.Problem().find(c.problem), std::string::npos) << c.what << ": " << archive.Problem();
    // A broken archive opens no entry.
    EXPECT_EQ(archive.OpenEntry("color.pal"), TDatFile::kInvalidHandle) << c.what;
  }
  TDatFile missing("/nonexistent/master.dat");
  EXPECT_FALSE(missing.IsReady());
  // A file that does not exist answers the invalid handle and an entry size of 0.
  EXPECT_EQ(missing.FileHandle(), TDatFile::kInvalidHandle);
  EXPECT_EQ(missing.EntrySize(), 0u);
}

TEST(DatArchiveTest, EntryDataBeyondTheFileReadsShort) {
  test::TempDir dir;
  std::string bytes = BuildArchive(2, {{"a.txt", "hello", false}});
  // The directory's offset field of the one entry is the 4 bytes before the trailer.
  WriteLE32(bytes.data() + bytes.size() - 12, 1u << 30);
  TDatFile archive(dir.Write("x.dat", bytes));
  ASSERT_TRUE(archive.IsReady());
  // The offset 1 << 30 lies past the end of the file, so the read gives no bytes while the archive
  // stays ready.
  EXPECT_EQ(ReadEntry(archive, "a.txt"), "");
}

// Every single-byte change and every truncation of small archives must be survived.
TEST(DatArchiveTest, SurvivesEveryFlippedByteAndEveryTruncation) {
  const std::vector<Entry> entries = {{"a\\x.txt", "plain text entry", false},
                                      {"a\\y.bin", test::TextBytes(300), true},
                                      {"z.txt", "zz", true}};
  for (int generation : {1, 2}) {
    const std::string good = BuildArchive(generation, entries);
    test::TempDir dir;
    auto exercise = [&](const std::string& bytes) {
      TDatFile archive(dir.Write("fuzz.dat", bytes));
      // Reads every expected entry and every record the damaged directory lists. Success here
      // means not crashing.
      for (const Entry& e : entries) ReadEntry(archive, e.name);
      for (const DatRecord& record : archive.Records()) ReadEntry(archive, record.name);
    };
    for (std::size_t i = 0; i < good.size(); ++i) {
      std::string bytes = good;
      // Each byte is inverted in turn, and each prefix from empty to one byte short is tried.
      bytes[i] = static_cast<char>(bytes[i] ^ 0xFF);
      exercise(bytes);
      exercise(good.substr(0, i));
    }
  }
}

}  // namespace
}  // namespace hexlor
