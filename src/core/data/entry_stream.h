#pragma once

#include <zlib.h>

#include <cstdint>
#include <memory>

#include "core/data/lzss_decoder.h"
#include "core/platform/file.h"

namespace hexlor {

// One archive entry, read as its unpacked bytes. The stream shares the archive's file (and
// its file position) and starts at the entry's data offset.
class CFile {
 public:
  CFile(File& archive, std::uint32_t start, std::int32_t size);
  virtual ~CFile() = default;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  virtual std::int32_t GetSize() const { return size_; }
  virtual bool AtEnd() { return Tell() >= size_; }
  // origin: 0 from the start, 1 from the current position, 2 from the end.
  virtual std::int32_t Seek(std::int32_t offset, int origin) = 0;
  virtual std::int32_t Tell() = 0;
  // got receives the bytes transferred; fewer than count at the end of the entry.
  virtual bool Read(void* buffer, std::uint32_t count, std::uint32_t& got) = 0;

 protected:
  File& file_;
  std::uint32_t start_;
  std::int32_t size_;
};

// A stored entry, read straight from the archive file.
class CPlainFile : public CFile {
 public:
  using CFile::CFile;
  std::int32_t Seek(std::int32_t offset, int origin) override;
  std::int32_t Tell() override;
  bool Read(void* buffer, std::uint32_t count, std::uint32_t& got) override;
};

// A compressed entry. Its position counts the unpacked bytes delivered so far; seeking
// forward decodes and discards, seeking backward restarts from the entry's first byte.
class CPackedFile : public CFile {
 public:
  static constexpr std::uint32_t kChunkSize = 262144;

  CPackedFile(File& archive, std::uint32_t start, std::int32_t size, std::uint32_t packedSize);

  std::int32_t Seek(std::int32_t offset, int origin) override;
  std::int32_t Tell() override { return position_; }
  virtual void Skip(std::int64_t count);
  virtual void Rewind() = 0;

 protected:
  bool EnsureInputBuffer();

  std::unique_ptr<std::uint8_t[]> skipBuffer_;
  std::unique_ptr<std::uint8_t[]> inputBuffer_;
  std::uint32_t packedSize_;
  std::int32_t position_ = 0;
};

// An older-generation compressed entry: a run of LZSS blocks, each with a 2-byte header.
class C_LZ_BlockFile : public CPackedFile {
 public:
  C_LZ_BlockFile(File& archive, std::uint32_t start, std::int32_t size, std::uint32_t packedSize);
  bool Read(void* buffer, std::uint32_t count, std::uint32_t& got) override;
  void Rewind() override;

 private:
  // Reads the next block from the archive into the decoder; false at the end of the data.
  bool FeedNextBlock();

  std::unique_ptr<CunLZSS> decoder_;
};

// A newer-generation compressed entry: one zlib stream.
class C_Z_PackedFile : public CPackedFile {
 public:
  C_Z_PackedFile(File& archive, std::uint32_t start, std::int32_t size, std::uint32_t packedSize);
  ~C_Z_PackedFile() override;
  bool Read(void* buffer, std::uint32_t count, std::uint32_t& got) override;
  void Rewind() override;

 private:
  z_stream stream_{};
  bool inflateReady_ = false;
};

}  // namespace hexlor
