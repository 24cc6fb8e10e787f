/*
 * Decodes one LZSS block, or copies a stored one, into a fixed output buffer that Take then drains
 * in pieces. Feed resets the pending count and read position first, so bytes of the previous block
 * not yet taken are lost.
 */
#include "core/data/lzss_decoder.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace hexlor {

namespace {
constexpr std::uint32_t kRingMask = 4095;
constexpr std::uint32_t kRingStart = 4078;
}  // namespace

bool CunLZSS::EnsureBuffers() {
  if (!window_) window_.reset(new (std::nothrow) std::uint8_t[kWindowSize]);
  if (!output_) output_.reset(new (std::nothrow) std::uint8_t[kOutputSize]);
  return window_ && output_;
}

bool CunLZSS::Feed(const std::uint8_t* block, std::uint32_t length, bool compressed) {
  pending_ = 0;
  outputRead_ = 0;
  if (!EnsureBuffers()) return false;
  if (!compressed) {
    pending_ = std::min(length, kOutputSize);
    if (pending_ > 0) std::memcpy(output_.get(), block, pending_);
    return true;
  }
  input_ = block;
  inputLength_ = length;
  inputIndex_ = 0;
  Decode();
  return true;
}

void CunLZSS::Decode() {
  std::uint8_t* window = window_.get();
  std::uint8_t* out = output_.get();
  std::memset(window, ' ', kWindowSize);
  std::uint32_t r = kRingStart;
  std::uint32_t flags = 0;
  std::uint32_t written = 0;
  const std::uint8_t* in = input_;
  const std::uint32_t end = inputLength_;
  std::uint32_t at = 0;

  auto emit = [&](std::uint8_t b) {
    window[r] = b;
    r = (r + 1) & kRingMask;
    if (written < kOutputSize) out[written++] = b;
  };

  for (;;) {
    flags >>= 1;
    // The flag word carries 0xFF00 above its eight flag bits, so a new flag byte is read once
    // eight shifts have emptied the high byte. Example: flag byte 0x05 makes 0xFF05, where bit 0
    // is 1 (a literal); one shift gives 0x7F82, where bit 0 is 0 (a reference).
    if ((flags & 0xFF00u) == 0) {
      if (at >= end) break;
      flags = in[at++] | 0xFF00u;
    }
    if (at >= end) break;
    const std::uint8_t c = in[at++];
    if (flags & 1u) {
      emit(c);
      continue;
    }
    if (at >= end) break;
    const std::uint8_t d = in[at++];
    // The 12-bit window position is c plus the high nibble of d as bits 8..11, and the length is
    // the low nibble plus 3. Example: c 0x10, d 0x25 copies 8 bytes from 0x210.
    const std::uint32_t position = c | ((d & 0xF0u) << 4);
    const std::uint32_t length = (d & 0x0Fu) + 3;
    for (std::uint32_t k = 0; k < length; ++k) emit(window[(position + k) & kRingMask]);
  }
  inputIndex_ = at;
  pending_ = written;
}

std::uint32_t CunLZSS::Take(std::uint8_t* destination, std::uint32_t count) {
  const std::uint32_t n = std::min(count, pending_);
  if (n == 0) return 0;
  std::memcpy(destination, output_.get() + outputRead_, n);
  outputRead_ += n;
  pending_ -= n;
  return n;
}

}  // namespace hexlor
