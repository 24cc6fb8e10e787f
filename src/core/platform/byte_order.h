#pragma once

#include <cstdint>
#include <cstring>

// The game's files are big-endian (the newer archive directory excepted); these read and
// write numbers in a given byte order regardless of the host's.
namespace hexlor {

inline std::uint32_t ReadBE32(const void* p) {
  const auto* b = static_cast<const unsigned char*>(p);
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
         std::uint32_t{b[3]};
}

inline std::uint16_t ReadBE16(const void* p) {
  const auto* b = static_cast<const unsigned char*>(p);
  return static_cast<std::uint16_t>((b[0] << 8) | b[1]);
}

inline std::uint32_t ReadLE32(const void* p) {
  const auto* b = static_cast<const unsigned char*>(p);
  return (std::uint32_t{b[3]} << 24) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[1]} << 8) |
         std::uint32_t{b[0]};
}

inline void WriteBE32(void* p, std::uint32_t v) {
  auto* b = static_cast<unsigned char*>(p);
  b[0] = static_cast<unsigned char>(v >> 24);
  b[1] = static_cast<unsigned char>(v >> 16);
  b[2] = static_cast<unsigned char>(v >> 8);
  b[3] = static_cast<unsigned char>(v);
}

inline void WriteBE16(void* p, std::uint16_t v) {
  auto* b = static_cast<unsigned char*>(p);
  b[0] = static_cast<unsigned char>(v >> 8);
  b[1] = static_cast<unsigned char>(v);
}

inline void WriteLE32(void* p, std::uint32_t v) {
  auto* b = static_cast<unsigned char*>(p);
  b[0] = static_cast<unsigned char>(v);
  b[1] = static_cast<unsigned char>(v >> 8);
  b[2] = static_cast<unsigned char>(v >> 16);
  b[3] = static_cast<unsigned char>(v >> 24);
}

// Appends a number in the given byte order to a byte string or vector.
template <typename Bytes>
void AppendBE32(Bytes& out, std::uint32_t v) {
  unsigned char bytes[4];
  WriteBE32(bytes, v);
  out.insert(out.end(), bytes, bytes + 4);
}

template <typename Bytes>
void AppendBE16(Bytes& out, std::uint16_t v) {
  unsigned char bytes[2];
  WriteBE16(bytes, v);
  out.insert(out.end(), bytes, bytes + 2);
}

template <typename Bytes>
void AppendLE32(Bytes& out, std::uint32_t v) {
  unsigned char bytes[4];
  WriteLE32(bytes, v);
  out.insert(out.end(), bytes, bytes + 4);
}

// Exchanges byte 0 with byte 3 and byte 1 with byte 2 of a value held in memory.
inline void Swap32(std::uint32_t& v) {
  v = (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

}  // namespace hexlor
