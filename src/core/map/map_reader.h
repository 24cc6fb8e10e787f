#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hexlor {

// Reads a map file held in memory section by section, each reader continuing where the one
// before stopped. Every read is checked against the bytes there; a refusal records what was
// wrong and at which file offset, and every later read fails too.
class MapReader {
 public:
  MapReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return size_ - position_; }
  const std::uint8_t* At(std::size_t offset) const { return data_ + offset; }
  bool Failed() const { return !problem_.empty(); }
  const std::string& Problem() const { return problem_; }

  // The next count bytes, or nullptr (with a refusal naming what) when fewer remain.
  const std::uint8_t* Take(std::size_t count, const std::string& what);
  bool TakeBE32(std::uint32_t& value, const std::string& what);
  // Records a refusal at an offset: "<what> at offset <offset>".
  void Refuse(const std::string& what, std::size_t offset);

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
  std::string problem_;
};

}  // namespace hexlor
