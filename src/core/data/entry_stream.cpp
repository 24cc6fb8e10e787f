/*
 * Streams one archive entry's unpacked bytes over the archive's shared File, with three variants:
 * stored bytes read in place, older-generation LZSS blocks fed through CunLZSS, and
 * newer-generation zlib data fed through inflate. Each stream's constructor seeks the shared file
 * to the entry's start. The compressed readers then reckon the packed bytes left from the file
 * position, so they depend on it staying where their last read left it. Compressed streams keep
 * their own unpacked position, and Seek on them works through Rewind and Skip, which decodes into
 * a discard buffer. Every reader bounds delivery by the recorded unpacked size, and a read that
 * yields nothing shrinks that size to the position reached.
 */
#include "core/data/entry_stream.h"

#include <algorithm>
#include <new>

#include "core/platform/byte_order.h"

namespace hexlor {

namespace {
// Keeps a position inside 0..size: for an entry of size 100, a target of 130 gives 100 and -5
// gives 0.
std::int32_t ClampToSize(std::int64_t target, std::int32_t size) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(target, 0, size));
}
}  // namespace

// A negative size counts as an empty entry. The seek leaves the shared file at the entry's first
// byte, where the first Read starts.
CFile::CFile(File& archive, std::uint32_t start, std::int32_t size)
    : file_(archive), start_(start), size_(std::max<std::int32_t>(size, 0)) {
  file_.Seek(start_, SeekOrigin::kBegin);
}

// ---- stored entries ----

std::int32_t CPlainFile::Tell() {
  // The position comes from the shared file, so it is clamped: a file position before start reads
  // as 0.
  return ClampToSize(file_.Tell() - static_cast<std::int64_t>(start_), size_);
}

std::int32_t CPlainFile::Seek(std::int32_t offset, int origin) {
  std::int64_t target;
  // Unknown origins answer -1; other targets are clamped, so on an entry of size 100 Seek(-10, 2)
  // lands on 90 and Seek(50, 1) from 80 lands on 100.
  switch (origin) {
    case 0: target = offset; break;
    case 1: target = std::int64_t{Tell()} + offset; break;
    case 2: target = std::int64_t{size_} + offset; break;
    default: return -1;
  }
  const std::int32_t position = ClampToSize(target, size_);
  if (file_.Seek(std::int64_t{start_} + position, SeekOrigin::kBegin) < 0) return -1;
  return position;
}

bool CPlainFile::Read(void* buffer, std::uint32_t count, std::uint32_t& got) {
  got = 0;
  // Reads never run past the entry: with 30 bytes left, a request for 100 asks the file for 30,
  // and at the end nothing is read and the call still succeeds.
  const std::int64_t left = std::int64_t{size_} - Tell();
  const auto wanted = static_cast<std::size_t>(std::clamp<std::int64_t>(left, 0, count));
  if (wanted == 0) return true;
  std::size_t transferred = 0;
  const bool ok = file_.Read(buffer, wanted, transferred);
  got = static_cast<std::uint32_t>(transferred);
  return ok;
}

// ---- compressed entries ----

CPackedFile::CPackedFile(File& archive, std::uint32_t start, std::int32_t size,
                         std::uint32_t packedSize)
    : CFile(archive, start, size), packedSize_(packedSize) {}

bool CPackedFile::EnsureInputBuffer() {
  // Allocated once per stream on first need, with nothrow so that a failed allocation becomes a
  // false result rather than an exception.
  if (!inputBuffer_) inputBuffer_.reset(new (std::nothrow) std::uint8_t[kChunkSize]);
  return inputBuffer_ != nullptr;
}

void CPackedFile::Skip(std::int64_t count) {
  if (count <= 0) return;
  // A skip that reaches or passes the end only moves the position to size without decoding; later
  // Reads then deliver nothing.
  if (position_ + count >= size_) {
    position_ = size_;
    return;
  }
  // Without the discard buffer, which Seek allocates, the skip does nothing. Decoding stops early
  // if a read fails or yields no bytes, leaving the position short of the target.
  if (!skipBuffer_) return;
  while (count > 0) {
    std::uint32_t got = 0;
    const auto piece = static_cast<std::uint32_t>(std::min<std::int64_t>(count, kChunkSize));
    if (!Read(skipBuffer_.get(), piece, got) || got == 0) break;
    count -= got;
  }
}

std::int32_t CPackedFile::Seek(std::int32_t offset, int origin) {
  if (!skipBuffer_) skipBuffer_.reset(new (std::nothrow) std::uint8_t[kChunkSize]);
  if (origin == 1) {
    if (offset > 0) {
      Skip(offset);
    } else if (offset < 0) {
      // Backward moves restart decoding: from position 50, Seek(-20, 1) rewinds and skips 30; a
      // target below 0 leaves the stream rewound at 0.
      const std::int64_t target = std::int64_t{position_} + offset;
      Rewind();
      Skip(target);
    }
  } else if (origin == 2) {
    if (offset >= 0) {
      position_ = size_;
    } else {
      // On size 100 at position 95, Seek(-10, 2) aims at 90, rewinds because the target is behind,
      // then skips 90; from position 40 it only skips 50.
      const std::int64_t target = std::int64_t{size_} + offset;
      if (position_ > target) Rewind();
      Skip(target - position_);
    }
  } else if (offset < 0) {
    Rewind();
  } else {
    if (position_ > offset) Rewind();
    Skip(std::int64_t{offset} - position_);
  }
  return position_;
}

// ---- LZSS block entries ----

C_LZ_BlockFile::C_LZ_BlockFile(File& archive, std::uint32_t start, std::int32_t size,
                               std::uint32_t packedSize)
    : CPackedFile(archive, start, size, packedSize), decoder_(std::make_unique<CunLZSS>()) {}

bool C_LZ_BlockFile::FeedNextBlock() {
  // Blocks are read only within the entry's packed bytes: an entry whose directory record
  // claims more than its blocks hold ends there instead of decoding the next entry's data.
  const std::int64_t packedLeft = std::int64_t{start_} + packedSize_ - file_.Tell();
  std::uint8_t header[2];
  if (packedLeft < 2 || !file_.ReadExact(header, sizeof header)) return false;
  // The big-endian header's low 15 bits give the body length and a set top bit marks a stored
  // body: 0x8123 means 291 stored bytes, 0x0123 the same length LZSS-coded.
  const std::uint16_t word = ReadBE16(header);
  const auto bodyLength = static_cast<std::size_t>(std::min<std::int64_t>(word & 0x7FFFu, packedLeft - 2));
  std::size_t got = 0;
  file_.Read(inputBuffer_.get(), bodyLength, got);
  const bool compressed = (word & 0x8000u) == 0;
  return decoder_->Feed(inputBuffer_.get(), static_cast<std::uint32_t>(got), compressed);
}

bool C_LZ_BlockFile::Read(void* buffer, std::uint32_t count, std::uint32_t& got) {
  got = 0;
  if (buffer == nullptr) return false;
  if (count == 0 || position_ >= size_) return true;
  if (!EnsureInputBuffer()) return false;
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (count > 0 && position_ < size_) {
    // A new block is fed only once the decoder has handed out everything from the blocks before
    // it.
    if (decoder_->Pending() == 0 && !FeedNextBlock()) break;
    // Never deliver past the recorded size, so the position stays within 0..size.
    const auto room = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(size_ - position_));
    const std::uint32_t taken = decoder_->Take(out, room);
    if (taken == 0) break;
    out += taken;
    position_ += static_cast<std::int32_t>(taken);
    count -= taken;
    got += taken;
  }
  if (got == 0) size_ = position_;  // the entry is shorter than its directory record says
  return true;
}

void C_LZ_BlockFile::Rewind() {
  // Restarts from the first block: the file goes back to the entry's start and the decoder is
  // cleared.
  file_.Seek(start_, SeekOrigin::kBegin);
  position_ = 0;
  decoder_->Clear();
}

// ---- zlib entries ----

C_Z_PackedFile::C_Z_PackedFile(File& archive, std::uint32_t start, std::int32_t size,
                               std::uint32_t packedSize)
    : CPackedFile(archive, start, size, packedSize) {
  // stream_ is zero-initialised, so zlib uses its default allocators; a failed init makes every
  // Read fail.
  inflateReady_ = inflateInit(&stream_) == Z_OK;
}

C_Z_PackedFile::~C_Z_PackedFile() {
  if (inflateReady_) inflateEnd(&stream_);
}

bool C_Z_PackedFile::Read(void* buffer, std::uint32_t count, std::uint32_t& got) {
  got = 0;
  if (buffer == nullptr || !inflateReady_) return false;
  if (count == 0 || position_ >= size_) return true;
  if (!EnsureInputBuffer()) return false;

  const auto room = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(size_ - position_));
  stream_.next_out = static_cast<Bytef*>(buffer);
  stream_.avail_out = room;
  const uLong totalBefore = stream_.total_out;
  // Packed bytes not yet taken from the file, reckoned from the shared file position; input
  // already buffered in avail_in carries over between calls.
  std::int64_t remaining = std::int64_t{start_} + packedSize_ - file_.Tell();

  int result = Z_OK;
  while (stream_.avail_out > 0 && result == Z_OK) {
    // Refills the input only when inflate has used all of it; a read of 0 bytes ends the input.
    if (stream_.avail_in == 0 && remaining > 0) {
      std::size_t read = 0;
      file_.Read(inputBuffer_.get(), static_cast<std::size_t>(std::min<std::int64_t>(remaining, kChunkSize)),
                 read);
      stream_.next_in = inputBuffer_.get();
      stream_.avail_in = static_cast<uInt>(read);
      remaining = read == 0 ? 0 : remaining - static_cast<std::int64_t>(read);
    }
    const uLong outBefore = stream_.total_out;
    result = inflate(&stream_, Z_NO_FLUSH);
    // Stops when a call produced nothing and no packed bytes are left, so truncated data ends the
    // read instead of looping.
    if (stream_.total_out == outBefore && remaining <= 0) break;
  }

  // total_out counts across calls, so only this call's growth is taken as got.
  got = static_cast<std::uint32_t>(stream_.total_out - totalBefore);
  position_ += static_cast<std::int32_t>(got);
  if (got == 0) size_ = position_;
  // Any other zlib result, such as Z_BUF_ERROR or a data error, reports failure, though got still
  // counts the bytes produced before it.
  return result == Z_OK || result == Z_STREAM_END;
}

void C_Z_PackedFile::Rewind() {
  if (inflateReady_) inflateReset(&stream_);
  file_.Seek(start_, SeekOrigin::kBegin);
  position_ = 0;
  // Drops leftover input from the old position so that it is not fed after the reset.
  stream_.avail_in = 0;
}

}  // namespace hexlor
