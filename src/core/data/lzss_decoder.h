#pragma once

#include <cstdint>
#include <memory>

namespace hexlor {

// Decodes one LZSS block of an older-generation archive entry at a time and hands out the
// decoded bytes in whatever pieces the reader asks for. Every compressed block is an
// independent stream: a 4096-byte ring window filled with spaces, writing from 4078.
class CunLZSS {
 public:
  static constexpr std::uint32_t kWindowSize = 4113;
  static constexpr std::uint32_t kOutputSize = 278528;

  virtual ~CunLZSS() = default;

  // Copies a stored block, or decodes a compressed one, into the output buffer. Decoded
  // bytes beyond the output buffer's capacity are dropped. False when a buffer cannot be made.
  bool Feed(const std::uint8_t* block, std::uint32_t length, bool compressed);
  // Copies up to count pending bytes to destination; answers how many.
  std::uint32_t Take(std::uint8_t* destination, std::uint32_t count);
  std::uint32_t Pending() const { return pending_; }
  void Clear() { pending_ = 0; }

 private:
  bool EnsureBuffers();
  void Decode();

  std::unique_ptr<std::uint8_t[]> window_;
  const std::uint8_t* input_ = nullptr;
  std::uint32_t inputLength_ = 0;
  std::uint32_t inputIndex_ = 0;
  std::unique_ptr<std::uint8_t[]> output_;
  std::uint32_t outputRead_ = 0;
  std::uint32_t pending_ = 0;
};

}  // namespace hexlor
