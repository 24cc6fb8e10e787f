/*
 * Opens a game archive, reads its directory into records in one of two layouts, and then serves
 * one entry at a time by name. The first generation lists folder names and then per-folder blocks
 * of big-endian entries. The second keeps a little-endian directory just before an 8-byte trailer.
 * Upper-cased names and an index of each folder's first run speed up lookups. OpenEntry must
 * succeed before SeekEntry and ReadEntry, which work through the stream it made, and each
 * OpenEntry replaces the stream of the one before.
 */
#include "core/data/dat_archive.h"

#include <algorithm>
#include <limits>

#include "core/platform/ansi_text.h"
#include "core/platform/byte_order.h"
#include "core/platform/path_lookup.h"

namespace hexlor {
namespace {

// Only this exact attribute value marks a first generation entry as compressed; any other value
// reads the entry as stored.
constexpr std::uint32_t kFirstGenerationAttributeLzss = 64;
constexpr std::size_t kFirstGenerationHeader = 16;   // folder count and three unused words
constexpr std::size_t kFolderBlockHeader = 16;       // entry count and three unused words
// Four 32-bit words follow each name: attributes, offset, unpacked size and packed size, in the
// order the second pass reads them.
constexpr std::size_t kFirstGenerationNumbers = 16;  // attributes, offset, sizes
// One compression byte, then three little-endian words (unpacked size, packed size, offset), read
// in that order below.
constexpr std::size_t kSecondGenerationNumbers = 13; // compressed byte, sizes, offset

// Sequential reads through a buffer, so that walking a directory of many small fields costs
// few system calls.
class BufferedReader {
 public:
  explicit BufferedReader(File& file) : file_(file), buffer_(65536) {}

  // Empties the buffer so the next read refills from position; false when the seek lands anywhere
  // else.
  bool SeekTo(std::int64_t position) {
    begin_ = end_ = 0;
    bufferStart_ = position;
    return file_.Seek(position, SeekOrigin::kBegin) == position;
  }

  // The file offset of the next byte to be read.
  std::int64_t Position() const { return bufferStart_ + static_cast<std::int64_t>(begin_); }

  bool Read(void* destination, std::size_t count) {
    auto* out = static_cast<char*>(destination);
    while (count > 0) {
      // The buffer is refilled whenever it runs dry; a false return may leave the first bytes
      // already copied.
      if (begin_ == end_ && !Refill()) return false;
      const std::size_t n = std::min(count, end_ - begin_);
      std::copy_n(buffer_.data() + begin_, n, out);
      begin_ += n;
      out += n;
      count -= n;
    }
    return true;
  }

  // Skips by reading through the buffer rather than seeking, so skipping past the end fails; the
  // first directory pass relies on this to detect a cut-short directory.
  bool Skip(std::size_t count) {
    while (count > 0) {
      if (begin_ == end_ && !Refill()) return false;
      const std::size_t n = std::min(count, end_ - begin_);
      begin_ += n;
      count -= n;
    }
    return true;
  }

  bool ReadByte(std::uint8_t& value) { return Read(&value, 1); }

  bool ReadBE32(std::uint32_t& value) {
    unsigned char bytes[4];
    if (!Read(bytes, 4)) return false;
    value = hexlor::ReadBE32(bytes);
    return true;
  }

  bool ReadText(std::size_t length, std::string& text) {
    text.resize(length);
    return Read(text.data(), length);
  }

 private:
  bool Refill() {
    std::size_t got = 0;
    if (!file_.Read(buffer_.data(), buffer_.size(), got) || got == 0) return false;
    // Refill runs only when the buffer is used up, so the new buffer starts end_ bytes after the
    // old one. Example: after SeekTo(100), end_ is 0 and a first refill of 65536 bytes starts at
    // 100; the next starts at 65636.
    bufferStart_ += static_cast<std::int64_t>(end_);
    begin_ = 0;
    end_ = got;
    return true;
  }

  File& file_;
  std::vector<char> buffer_;
  std::int64_t bufferStart_ = 0;  // file offset of buffer_[0]
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

// The part of a name up to and including its last "\" or ":", upper-cased; empty without one.
std::string FolderKey(const std::string& name) {
  // Example: "art\items\a.frm" gives "ART\ITEMS\"; a name without a separator gives the empty key
  // and is never indexed.
  const std::size_t last = name.find_last_of("\\:");
  if (last == std::string::npos) return {};
  return AnsiUpper(name.substr(0, last + 1));
}

std::string WithoutTrailingControls(std::string name) {
  while (!name.empty() && static_cast<unsigned char>(name.back()) <= 32) name.pop_back();
  return name;
}

}  // namespace

TDatFile::TDatFile(std::string path) : path_(std::move(path)) {
  file_ = File::OpenRead(FindPathIgnoringCase(path_));
  if (!file_.IsOpen()) {
    Fail("cannot open the archive file");
    return;
  }
  const std::int64_t fileSize = file_.Size();
  unsigned char trailer[8];
  if (fileSize < 8 || file_.Seek(-8, SeekOrigin::kEnd) < 0 || !file_.ReadExact(trailer, 8)) {
    Fail("the file is shorter than 8 bytes");
    return;
  }
  // The trailer, the file's last 8 bytes, holds the little-endian directory size and data size;
  // the first generation's reader uses neither.
  treeSize_ = ReadLE32(trailer);
  dataSize_ = ReadLE32(trailer + 4);

  unsigned char head[4];
  if (file_.Seek(0, SeekOrigin::kBegin) != 0 || !file_.ReadExact(head, 4)) {
    Fail("cannot read the start of the file");
    return;
  }
  const std::uint32_t folderCount = ReadBE32(head);
  // Only a big-endian folder count of 1 or 51 selects the first generation; any other value reads
  // the file as the second.
  firstGeneration_ = folderCount == 1 || folderCount == 51;

  const bool read = firstGeneration_ ? ReadFirstGenerationDirectory(fileSize)
                                     : ReadSecondGenerationDirectory(fileSize, treeSize_);
  if (!read) return;
  // upperNames_[i] is the upper-cased name of records_[i], so lookups compare without re-casing
  // each record.
  upperNames_.reserve(records_.size());
  for (const DatRecord& record : records_) upperNames_.push_back(AnsiUpper(record.name));
  BuildFolderIndex();
  // Set only after the directory is read and indexed; OpenEntry opens nothing without it.
  ready_ = true;
}

bool TDatFile::Fail(std::string problem) {
  problem_ = std::move(problem);
  records_.clear();
  return false;
}

bool TDatFile::ReadFirstGenerationDirectory(std::int64_t fileSize) {
  // The trailer's data size is replaced by the file size, capped at UINT32_MAX.
  dataSize_ = static_cast<std::uint32_t>(std::min<std::int64_t>(fileSize, UINT32_MAX));
  BufferedReader reader(file_);
  std::uint32_t folderCount = 0;
  if (!reader.SeekTo(0) || !reader.ReadBE32(folderCount) ||
      !reader.Skip(kFirstGenerationHeader - 4)) {
    return Fail("the archive header is cut short");
  }
  std::vector<std::string> prefixes(folderCount);
  for (std::string& prefix : prefixes) {
    std::uint8_t length = 0;
    if (!reader.ReadByte(length) || !reader.ReadText(length, prefix)) {
      return Fail("the folder names run past the end of the file");
    }
    // A one-byte folder name gives an empty prefix, so its entries keep bare names; any other name
    // gains a "\" separator, as "ART" becomes "ART\".
    prefix = length == 1 ? std::string() : prefix + "\\";
  }

  // First pass: count the entries, so the records are allocated once at their exact number.
  const std::int64_t blocksStart = reader.Position();
  std::size_t total = 0;
  for (std::size_t folder = 0; folder < prefixes.size(); ++folder) {
    std::uint32_t entries = 0;
    if (!reader.ReadBE32(entries) || !reader.Skip(kFolderBlockHeader - 4)) {
      return Fail("folder block " + std::to_string(folder) + " runs past the end of the file");
    }
    for (std::uint32_t i = 0; i < entries; ++i) {
      std::uint8_t length = 0;
      // Skipping each name and its 16 number bytes checks that every entry lies within the file
      // before any record is built.
      if (!reader.ReadByte(length) || !reader.Skip(length + kFirstGenerationNumbers)) {
        return Fail("the entries of folder " + std::to_string(folder) +
                    " run past the end of the file");
      }
    }
    total += entries;
  }

  // Second pass: build the records.
  records_.reserve(total);
  // The second pass rereads bytes the first pass already read in full, so its block header reads
  // go unchecked.
  reader.SeekTo(blocksStart);
  for (const std::string& prefix : prefixes) {
    std::uint32_t entries = 0;
    reader.ReadBE32(entries);
    reader.Skip(kFolderBlockHeader - 4);
    for (std::uint32_t i = 0; i < entries; ++i) {
      std::uint8_t length = 0;
      std::string fileName;
      std::uint32_t attributes = 0;
      DatRecord record;
      if (!reader.ReadByte(length) || !reader.ReadText(length, fileName) ||
          !reader.ReadBE32(attributes) || !reader.ReadBE32(record.offset) ||
          !reader.ReadBE32(record.unpackedSize) || !reader.ReadBE32(record.packedSize)) {
        return Fail("the directory changed while it was read");
      }
      record.name = prefix + fileName;
      record.compressed = attributes == kFirstGenerationAttributeLzss ? 1 : 0;
      records_.push_back(std::move(record));
    }
  }
  // The count of records actually built, not a field of the file.
  entryCount_ = static_cast<std::uint32_t>(records_.size());
  return true;
}

bool TDatFile::ReadSecondGenerationDirectory(std::int64_t fileSize, std::uint32_t treeSize) {
  // The second layout requires the trailer's data size to equal the file size exactly.
  if (fileSize != dataSize_) {
    return Fail("the data size in the trailer (" + std::to_string(dataSize_) +
                ") differs from the file size (" + std::to_string(fileSize) + ")");
  }
  // The directory must hold at least the 4-byte entry count, and it plus the trailer must fit in
  // the file. Example: a 1000-byte file allows a directory of at most 992 bytes, starting at
  // offset 0; 993 fails.
  if (treeSize < 4 || std::int64_t{treeSize} + 8 > fileSize) {
    return Fail("the directory size in the trailer (" + std::to_string(treeSize) +
                ") does not fit in the file");
  }
  std::vector<unsigned char> block(treeSize);
  if (file_.Seek(fileSize - 8 - treeSize, SeekOrigin::kBegin) < 0 ||
      !file_.ReadExact(block.data(), block.size())) {
    return Fail("cannot read the directory");
  }
  // The stored count, which can differ from the number of records the loop below builds.
  entryCount_ = ReadLE32(block.data());
  const std::size_t end = block.size();
  std::size_t at = 4;
  while (end - at >= 4) {
    const std::uint32_t length = ReadLE32(block.data() + at);
    // The length is checked against what remains before it is subtracted, so neither test wraps.
    // An entry that overruns the block ends the walk without failing and keeps the records before
    // it.
    if (length > end - at - 4 || end - at - 4 - length < kSecondGenerationNumbers) break;
    const unsigned char* p = block.data() + at + 4;
    DatRecord record;
    record.name.assign(reinterpret_cast<const char*>(p), length);
    p += length;
    // Any non-zero byte counts as compressed when OpenEntry picks the stream.
    record.compressed = p[0];
    record.unpackedSize = ReadLE32(p + 1);
    record.packedSize = ReadLE32(p + 5);
    record.offset = ReadLE32(p + 9);
    records_.push_back(std::move(record));
    // Example: in a 30-byte block, one entry with a 9-byte name moves at from 4 to 4 + 4 + 9 + 13
    // = 30, and the loop ends.
    at += 4 + length + kSecondGenerationNumbers;
  }
  return true;
}

void TDatFile::BuildFolderIndex() {
  std::string previous;
  std::size_t runs = 0;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    std::string key = FolderKey(records_[i].name);
    // A run is a stretch of consecutive records with the same folder key. Every change of key
    // counts toward kMaxFolderRuns, even when emplace keeps an earlier run, so once the cap is
    // reached later folders go unindexed.
    if (key != previous && !key.empty() && runs < kMaxFolderRuns) {
      folderIndex_.emplace(key, i);  // a folder's later runs keep its first run as the start
      ++runs;
    }
    previous = std::move(key);
  }
}

std::size_t TDatFile::ScanStart(const std::string& name) const {
  auto it = folderIndex_.find(FolderKey(name));
  // An unindexed folder is scanned from the first record, so the index only shortens searches and
  // never hides an entry.
  return it == folderIndex_.end() ? 0 : it->second;
}

int TDatFile::OpenEntry(const std::string& name) {
  // Dropped first, so a failed open leaves no stream, and SeekEntry and ReadEntry then fail.
  stream_.reset();
  if (!ready_ || !file_.IsOpen()) return kInvalidHandle;
  // Normalised the same way as upperNames_; the folder lookup upper-cases the raw name by itself.
  const std::string wanted = AnsiUpper(WithoutTrailingControls(name));
  // A longer name is refused without scanning.
  if (wanted.size() > kMaxNameLength) return kInvalidHandle;

  // The scan runs from the folder's first run to the end of the directory, so entries of a
  // folder's later runs are found too.
  for (std::size_t i = ScanStart(name); i < records_.size(); ++i) {
    // When a name appears more than once, the first matching record wins.
    if (upperNames_[i] != wanted) continue;
    current_ = records_[i];
    // Capped at the largest int32 because the streams take a signed 32-bit size.
    const auto size = static_cast<std::int32_t>(
        std::min<std::uint32_t>(current_.unpackedSize, std::numeric_limits<std::int32_t>::max()));
    // Stored entries are read directly. Compressed ones use C_LZ_BlockFile in the first layout and
    // C_Z_PackedFile in the second, each given the packed size.
    if (current_.compressed == 0) {
      stream_ = std::make_unique<CPlainFile>(file_, current_.offset, size);
    } else if (firstGeneration_) {
      stream_ = std::make_unique<C_LZ_BlockFile>(file_, current_.offset, size, current_.packedSize);
    } else {
      stream_ = std::make_unique<C_Z_PackedFile>(file_, current_.offset, size, current_.packedSize);
    }
    // The archive's own file handle stands for the entry; a later OpenEntry replaces the stream
    // behind it.
    return file_.Handle();
  }
  return kInvalidHandle;
}

bool TDatFile::SeekEntry(std::int32_t offset, int origin) {
  if (!file_.IsOpen() || !stream_) return false;
  // The stream's seek result is not passed on; true only means an entry is open.
  stream_->Seek(offset, origin);
  return true;
}

bool TDatFile::ReadEntry(void* buffer, std::uint32_t count, std::uint32_t& got) {
  got = 0;
  if (!file_.IsOpen() || buffer == nullptr || !stream_) return false;
  // A zero count succeeds without touching the stream, with got left at 0.
  if (count == 0) return true;
  return stream_->Read(buffer, count, got);
}

// The unpacked size of the record OpenEntry last matched.
std::uint32_t TDatFile::EntrySize() const { return file_.IsOpen() ? current_.unpackedSize : 0; }

}  // namespace hexlor
