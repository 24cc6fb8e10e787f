/*
 * Tests the streams that read one archive entry out of a larger file: CPlainFile for stored bytes,
 * and the LZSS block and zlib streams behind CPackedFile. StreamFile writes a temporary archive
 * with filler before the entry at kStart and trailing bytes after it. Any read that ignores the
 * entry's offset or length therefore shows up as wrong bytes. ReadAll drains a stream in fixed
 * pieces, and Block builds a raw LZSS block with its two-byte header. The packed cases run once
 * per kind in kPackedKinds, so both decoders must meet the same seek and size rules.
 */
#include "core/data/entry_stream.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/test_support.h"
#include "writers/lzss_encoder.h"
#include "writers/zlib_compress.h"

namespace hexlor {
namespace {

constexpr std::uint32_t kStart = 7;  // entries start after some bytes of another entry

// An archive file holding one entry's packed bytes at kStart.
class StreamFile {
 public:
  // Members are built in declaration order, so dir_ exists before the bytes are written and file_
  // is opened only after path_ is set.
  explicit StreamFile(const std::string& packed) {
    path_ = dir_.Write("archive.dat", std::string(kStart, '#') + packed + "trailing");
    file_ = File::OpenRead(path_);
  }
  File& file() { return file_; }

 private:
  // Owns the temporary folder and lives as long as the open file_.
  test::TempDir dir_;
  std::string path_;
  File file_;
};

// Stops on a failed read or on one that delivers 0 bytes; a short last piece is still appended.
// With piece 4 on a 10-byte entry, reads deliver 4, 4, 2, then 0.
std::string ReadAll(CFile& stream, std::uint32_t piece = 1000) {
  std::string out;
  std::string buffer(piece, '\0');
  std::uint32_t got = 0;
  while (stream.Read(buffer.data(), piece, got) && got > 0) out.append(buffer.data(), got);
  return out;
}

std::string Block(const std::string& body, bool stored) {
  // The top bit of the big-endian 16-bit header marks a stored block and the low bits hold the
  // body length; a 4-byte compressed body gives 0x00 0x04, a 10-byte stored one 0x80 0x0A.
  const auto header = static_cast<std::uint16_t>(body.size() | (stored ? 0x8000 : 0));
  return std::string{static_cast<char>(header >> 8), static_cast<char>(header & 0xFF)} + body;
}

// Origin 0 counts from the start, 1 from the current position, 2 from the end; results are clamped
// to 0..10, and origin 3 is refused with -1.
TEST(PlainStreamTest, ReadsSeeksAndClampsWithinTheEntry) {
  StreamFile archive("0123456789");
  CPlainFile stream(archive.file(), kStart, 10);
  EXPECT_EQ(ReadAll(stream, 4), "0123456789");
  EXPECT_TRUE(stream.AtEnd());
  EXPECT_EQ(stream.Seek(3, 0), 3);
  EXPECT_EQ(stream.Seek(2, 1), 5);
  // From the end of a 10-byte entry, -4 gives 10 - 4 = 6.
  EXPECT_EQ(stream.Seek(-4, 2), 6);
  EXPECT_EQ(ReadAll(stream), "6789");
  // Out-of-range targets are clamped rather than refused: 6 - 50 goes to 0, and 50 goes to the
  // size 10.
  EXPECT_EQ(stream.Seek(-50, 1), 0);
  EXPECT_EQ(stream.Seek(50, 0), 10);
  EXPECT_EQ(stream.Seek(0, 3), -1);
  std::uint32_t got = 1;
  char byte;
  // A zero-count read succeeds and sets got from 1 back to 0.
  EXPECT_TRUE(stream.Read(&byte, 0, got));
  EXPECT_EQ(got, 0u);
}

TEST(PlainStreamTest, EmptyEntryReadsAsEmpty) {
  StreamFile archive("");
  CPlainFile stream(archive.file(), kStart, 0);
  EXPECT_EQ(ReadAll(stream), "");
}

// The two compressed streams share their seek rules; each case runs on both.
struct PackedKind {
  const char* name;
  std::function<std::string(const std::string&)> pack;
  std::function<std::unique_ptr<CPackedFile>(File&, std::int32_t, std::uint32_t)> make;
};

// Both factories bind kStart, so a case passes only the unpacked size and the packed length.
const PackedKind kPackedKinds[] = {
    {"lzss", EncodeLzssBlocks,
     [](File& f, std::int32_t size, std::uint32_t packed) {
       return std::make_unique<C_LZ_BlockFile>(f, kStart, size, packed);
     }},
    {"zlib", CompressZlib,
     [](File& f, std::int32_t size, std::uint32_t packed) {
       return std::make_unique<C_Z_PackedFile>(f, kStart, size, packed);
     }},
};

TEST(PackedStreamTest, SeekingForwardBackwardAndFromTheEnd) {
  const std::string data = test::TextBytes(300000);  // several LZSS blocks, several zlib chunks
  const auto size = static_cast<std::int32_t>(data.size());
  for (const PackedKind& kind : kPackedKinds) {
    SCOPED_TRACE(kind.name);
    const std::string packed = kind.pack(data);
    StreamFile archive(packed);
    auto stream = kind.make(archive.file(), size, static_cast<std::uint32_t>(packed.size()));

    std::string head(100, '\0');
    std::uint32_t got = 0;
    ASSERT_TRUE(stream->Read(head.data(), 100, got));
    EXPECT_EQ(head, data.substr(0, 100));
    EXPECT_EQ(stream->Seek(0, 0), 0) << "a seek back restarts decoding";
    ASSERT_TRUE(stream->Read(head.data(), 100, got));
    EXPECT_EQ(head, data.substr(0, 100));

    // After 100 bytes were read, a relative seek of 200000 lands at 200100.
    EXPECT_EQ(stream->Seek(200000, 1), 200100);
    ASSERT_TRUE(stream->Read(head.data(), 100, got));
    EXPECT_EQ(head, data.substr(200100, 100));
    // 200100 + 100 read - 1000 = 199200, a backward seek that stays inside the entry.
    EXPECT_EQ(stream->Seek(-1000, 1), 199200);
    ASSERT_TRUE(stream->Read(head.data(), 100, got));
    EXPECT_EQ(head, data.substr(199200, 100));

    EXPECT_EQ(stream->Seek(-100, 2), size - 100);
    EXPECT_EQ(ReadAll(*stream), data.substr(data.size() - 100));
    // size - size - 5 is -5, which is clamped to 0.
    EXPECT_EQ(stream->Seek(-size - 5, 2), 0);
    EXPECT_EQ(stream->Seek(8, 7), 8) << "an unknown origin counts from the start";
    ASSERT_TRUE(stream->Read(head.data(), 100, got));
    EXPECT_EQ(head, data.substr(8, 100));
    // A target past the end is clamped to size.
    EXPECT_EQ(stream->Seek(3, 2), size);
    ASSERT_TRUE(stream->Read(head.data(), 100, got));
    EXPECT_EQ(got, 0u) << "after a jump to the end nothing is delivered";
    EXPECT_EQ(stream->GetSize(), size);
  }
}

TEST(PackedStreamTest, EntryShorterThanItsRecordShrinksToItsRealSize) {
  const std::string data = test::TextBytes(5000);
  for (const PackedKind& kind : kPackedKinds) {
    SCOPED_TRACE(kind.name);
    const std::string packed = kind.pack(data);
    StreamFile archive(packed);
    // The declared size 9000 exceeds the 5000 bytes the data really yields; reading must stop at
    // 5000 and report that as the size.
    auto stream = kind.make(archive.file(), 9000, static_cast<std::uint32_t>(packed.size()));
    EXPECT_EQ(ReadAll(*stream, 4096), data);
    EXPECT_EQ(stream->GetSize(), 5000);
    EXPECT_TRUE(stream->AtEnd());
  }
}

TEST(LzBlockStreamTest, BlocksDoNotShareTheirWindow) {
  // Block 1 writes "ABC" at the window's start position; block 2's match there reads spaces.
  const std::string packed = Block(std::string("\x07") + "ABC", false) +
                             Block(std::string("\x00\xEE\xF0", 3), false) +
                             Block(std::string("stored \x00\xEE\xF0", 10), true);
  StreamFile archive(packed);
  C_LZ_BlockFile stream(archive.file(), kStart, 100, static_cast<std::uint32_t>(packed.size()));
  // 16 bytes: three literals, three spaces from block 2's match, then the stored body copied raw,
  // its bytes equal to block 2's yet not decoded.
  EXPECT_EQ(ReadAll(stream), std::string("ABC   stored \x00\xEE\xF0", 16));
}

TEST(ZlibStreamTest, CorruptDataFailsAfterTheBytesBeforeTheFault) {
  // A zlib header, a stored block holding "hello", then a block of the reserved type 3.
  const std::string packed("\x78\x01\x00\x05\x00\xFA\xFFhello\x07", 13);
  StreamFile archive(packed);
  C_Z_PackedFile stream(archive.file(), kStart, 100, static_cast<std::uint32_t>(packed.size()));
  std::string out(100, '\0');
  std::uint32_t got = 0;
  // The read fails, yet got still counts the 5 bytes decoded before the bad block.
  EXPECT_FALSE(stream.Read(out.data(), 100, got));
  EXPECT_EQ(out.substr(0, got), "hello");
}

TEST(PackedStreamTest, MissingBufferAndZeroCount) {
  StreamFile archive(EncodeLzssBlocks("abc"));
  C_LZ_BlockFile stream(archive.file(), kStart, 3, 5);
  std::uint32_t got = 9;
  // A null buffer is refused even with a nonzero count.
  EXPECT_FALSE(stream.Read(nullptr, 3, got));
  char byte;
  EXPECT_TRUE(stream.Read(&byte, 0, got));
  EXPECT_EQ(got, 0u);
}

}  // namespace
}  // namespace hexlor
