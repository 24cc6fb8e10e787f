/*
 * A greedy LZSS compressor: each position takes the longest earlier match found through 3-byte
 * hash chains, or else a literal. Blocks are compressed separately and kept only when that makes
 * them smaller.
 */
#include "writers/lzss_encoder.h"

#include <algorithm>
#include <vector>

#include "core/platform/byte_order.h"

namespace hexlor {
namespace {

constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 18;
constexpr std::size_t kMaxDistance = 4095;  // a match must read bytes the window still holds
constexpr std::uint32_t kRingStart = 4078;
constexpr std::size_t kHashSize = 1 << 14;
// Caps the chain steps per position, which bounds the search time on repetitive data.
constexpr int kChainLimit = 256;

std::size_t Hash3(const std::uint8_t* p) {
  return ((p[0] << 10) ^ (p[1] << 5) ^ p[2]) & (kHashSize - 1);
}

// Finds the longest earlier match for position i through the hash chains.
std::size_t LongestMatch(const std::uint8_t* data, std::size_t size, std::size_t i,
                         const std::vector<long>& head, const std::vector<long>& previous,
                         std::size_t& matchAt) {
  std::size_t best = 0;
  if (i + kMinMatch > size) return 0;
  const std::size_t limit = std::min(kMaxMatch, size - i);
  long candidate = head[Hash3(data + i)];
  for (int steps = 0; candidate >= 0 && steps < kChainLimit; ++steps) {
    const auto from = static_cast<std::size_t>(candidate);
    // Chains run from newest to oldest, so once one candidate is too far away, every later one is
    // too.
    if (i - from > kMaxDistance) break;
    std::size_t length = 0;
    while (length < limit && data[from + length] == data[i + length]) ++length;
    if (length > best) {
      best = length;
      matchAt = from;
      if (best == limit) break;
    }
    candidate = previous[from];
  }
  return best >= kMinMatch ? best : 0;
}

}  // namespace

std::string CompressLzss(const std::uint8_t* data, std::size_t size) {
  std::string out;
  // The worst case is all literals: one flag byte per eight literals, so at most size/8 + 1 extra
  // bytes.
  out.reserve(size + size / 8 + 1);
  std::vector<long> head(kHashSize, -1);
  std::vector<long> previous(size, -1);
  auto insert = [&](std::size_t at) {
    // The last two positions are never hashed, because Hash3 reads three bytes.
    if (at + kMinMatch > size) return;
    const std::size_t h = Hash3(data + at);
    previous[at] = head[h];
    head[h] = static_cast<long>(at);
  };

  std::size_t flagAt = 0;
  int itemsInGroup = 8;
  std::size_t i = 0;
  while (i < size) {
    if (itemsInGroup == 8) {
      flagAt = out.size();
      out.push_back('\0');
      itemsInGroup = 0;
    }
    std::size_t matchAt = 0;
    // The match is searched before position i is inserted, so every candidate lies strictly before
    // i.
    const std::size_t length = LongestMatch(data, size, i, head, previous, matchAt);
    if (length == 0) {
      out[flagAt] = static_cast<char>(out[flagAt] | (1 << itemsInGroup));
      out.push_back(static_cast<char>(data[i]));
      insert(i++);
    } else {
      // Input byte n sits in ring slot (4078 + n) mod 4096. matchAt 0 gives 0xFEE, written as 0xEE
      // and then 0xF0 with the length minus 3 in the low nibble; matchAt 20 gives slot 2.
      const std::uint32_t ring = (kRingStart + static_cast<std::uint32_t>(matchAt)) & 4095;
      out.push_back(static_cast<char>(ring & 0xFF));
      out.push_back(static_cast<char>(((ring >> 4) & 0xF0) | (length - kMinMatch)));
      // Every matched byte is hashed, so later matches can start inside it.
      for (std::size_t k = 0; k < length; ++k) insert(i++);
    }
    ++itemsInGroup;
  }
  return out;
}

std::string EncodeLzssBlocks(const std::string& data) {
  std::string out;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
  for (std::size_t at = 0; at < data.size(); at += kLzssBlockInput) {
    const std::size_t length = std::min(kLzssBlockInput, data.size() - at);
    const std::string packed = CompressLzss(bytes + at, length);
    // A block that does not shrink is stored raw.
    const bool store = packed.size() >= length;
    const std::string& body = store ? data.substr(at, length) : packed;
    unsigned char header[2];
    // Bodies are at most 16384 bytes, which leaves bit 15 free for the stored flag. Empty data
    // yields no blocks at all.
    WriteBE16(header, static_cast<std::uint16_t>(body.size() | (store ? 0x8000u : 0u)));
    out.append(reinterpret_cast<const char*>(header), 2);
    out += body;
  }
  return out;
}

}  // namespace hexlor
