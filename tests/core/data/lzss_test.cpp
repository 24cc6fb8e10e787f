/*
 * Tests the LZSS decoder CunLZSS and the encoder that writes its blocks. Decode feeds one whole
 * block to a fresh decoder and takes everything Pending, so each case sees the full output of that
 * block. The cases cover literals, matches into the unwritten window, self-overlapping copies,
 * truncated input and stored blocks. They also cover round trips through CompressLzss and
 * EncodeLzssBlocks.
 */
#include <gtest/gtest.h>

#include "core/data/lzss_decoder.h"
#include "support/test_support.h"
#include "writers/lzss_encoder.h"

namespace hexlor {
namespace {

std::string Decode(const std::string& block, bool compressed = true) {
  CunLZSS decoder;
  decoder.Feed(reinterpret_cast<const std::uint8_t*>(block.data()),
               static_cast<std::uint32_t>(block.size()), compressed);
  std::string out(decoder.Pending(), '\0');
  decoder.Take(reinterpret_cast<std::uint8_t*>(out.data()), static_cast<std::uint32_t>(out.size()));
  return out;
}

// Ring position 4078 (where writing starts) as the two bytes of a match of the given length.
std::string MatchAtStart(int length) {
  // The second byte's low nibble holds length - 3, so length 3 gives 0xF0 and length 18 gives
  // 0xFF.
  return std::string{'\xEE', static_cast<char>(0xF0 | (length - 3))};
}

TEST(LzssDecoderTest, DecodesLiteralsMatchesAndWindowEdgeCases) {
  struct Case {
    const char* what;
    std::string block;
    std::string expected;
  };
  const Case cases[] = {
      {"eight literals", std::string("\xFF") + "ABCDEFGH", "ABCDEFGH"},
      {"a match into the unwritten window reads spaces", std::string("\x00\x00\x00", 3), "   "},
      {"length nibble 0 copies 3 bytes, overlapping its own output",
       std::string("\x01") + "a" + MatchAtStart(3), "aaaa"},
      {"length nibble 15 copies 18 bytes", std::string("\x01") + "a" + MatchAtStart(18),
       std::string(19, 'a')},
      {"a flag byte announcing more items than remain ends cleanly",
       std::string("\xFF") + "xy", "xy"},
      {"a half-read match is dropped", std::string("\x01") + "X" + std::string("\xEE"), "X"},
      {"an empty block decodes to nothing", "", ""},
  };
  // Each case uses a fresh decoder, so window contents never carry over between cases.
  for (const Case& c : cases) EXPECT_EQ(Decode(c.block), c.expected) << c.what;
}

TEST(LzssDecoderTest, StoredBlockIsCopiedUnchangedAndTakenInPieces) {
  const std::string block = std::string("\x00\xEE\xF0", 3) + "plain";
  CunLZSS decoder;
  // Passing false marks the 8 bytes as stored, so the match-like prefix is copied as it is.
  decoder.Feed(reinterpret_cast<const std::uint8_t*>(block.data()), 8, false);
  std::uint8_t piece[5];
  // Take delivers at most the requested count, leaving 3 of the 8 bytes pending.
  EXPECT_EQ(decoder.Take(piece, 5), 5u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(piece), 5), block.substr(0, 5));
  EXPECT_EQ(decoder.Pending(), 3u);
  // Clear drops the pending bytes, so the next Take returns 0.
  decoder.Clear();
  EXPECT_EQ(decoder.Take(piece, 5), 0u);
}

TEST(LzssEncoderTest, RoundTripsAndUsesBackReferences) {
  // Inputs are compressible text, noise, a long run of one byte, and 2 bytes, fewer than the
  // 3-byte minimum match.
  for (const std::string& data : {test::TextBytes(50000), test::NoiseBytes(3000),
                                  std::string(20000, ' '), std::string("ab")}) {
    const std::string packed = CompressLzss(reinterpret_cast<const std::uint8_t*>(data.data()),
                                            data.size());
    EXPECT_EQ(Decode(packed), data) << data.size();
  }
  const std::string text = test::TextBytes(kLzssBlockInput);
  // One block of text must pack to under half its size, which only happens if back references are
  // used.
  EXPECT_LT(CompressLzss(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()).size(),
            text.size() / 2);
}

TEST(LzssEncoderTest, StoresBlocksThatDoNotShrink) {
  const std::string data = test::TextBytes(kLzssBlockInput) + test::NoiseBytes(100);
  const std::string blocks = EncodeLzssBlocks(data);
  const auto first = static_cast<unsigned char>(blocks[0]);
  EXPECT_EQ(first & 0x80, 0) << "text compresses";
  // The header's low 15 bits give the first body's length, so the second header starts at 2 +
  // firstLength.
  const std::size_t firstLength = ((first & 0x7F) << 8) | static_cast<unsigned char>(blocks[1]);
  const auto second = static_cast<unsigned char>(blocks[2 + firstLength]);
  EXPECT_NE(second & 0x80, 0) << "noise is stored";
  // The stored body starts 2 bytes after its header and must equal the input past the first block,
  // byte for byte.
  EXPECT_EQ(blocks.substr(4 + firstLength), data.substr(kLzssBlockInput));
}

}  // namespace
}  // namespace hexlor
