#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hexlor {

// Compresses one LZSS stream as the older archives' decoder reads it: flag bytes with eight
// items each (1 = literal byte, 0 = two-byte match of 3 to 18 bytes from the 4096-byte
// ring window, which starts at position 4078).
std::string CompressLzss(const std::uint8_t* data, std::size_t size);

// Encodes an entry as a run of blocks, each with a 2-byte big-endian header: an LZSS block,
// or a stored block (bit 15 set) where compression would not make the block smaller.
std::string EncodeLzssBlocks(const std::string& data);

// Input bytes per block; small enough that any block body stays under 32768 bytes.
inline constexpr std::size_t kLzssBlockInput = 16384;

}  // namespace hexlor
