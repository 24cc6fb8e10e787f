#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/data/entry_stream.h"
#include "core/platform/file.h"

namespace hexlor {

// One directory record, in the newer generation's layout whatever the archive's generation.
struct DatRecord {
  std::string name;       // folder path with "\" separators, then the file name
  std::uint8_t compressed = 0;
  std::uint32_t unpackedSize = 0;
  std::uint32_t packedSize = 0;
  std::uint32_t offset = 0;  // of the entry's data in the archive file
};

// A DAT archive of either generation: the older one (big-endian directory at the front,
// LZSS entries) or the newer one (little-endian directory at the end, zlib entries). The
// directory is read once; entries are opened by name, one at a time, as streams.
class TDatFile {
 public:
  static constexpr int kInvalidHandle = -1;
  static constexpr std::size_t kMaxFolderRuns = 1024;
  static constexpr std::size_t kMaxNameLength = 255;

  // Never fails as an object: a fault leaves the archive not ready, and Problem() says why.
  explicit TDatFile(std::string path);

  // Opens the named entry ("\" separators, any letter case, trailing blanks ignored) as the
  // current stream. Answers the archive's file handle, or kInvalidHandle when not found.
  int OpenEntry(const std::string& name);
  bool SeekEntry(std::int32_t offset, int origin);
  bool ReadEntry(void* buffer, std::uint32_t count, std::uint32_t& got);
  // The current entry's unpacked size as the directory records it.
  std::uint32_t EntrySize() const;
  int FileHandle() const { return file_.Handle(); }

  bool IsReady() const { return ready_; }
  bool IsFirstGeneration() const { return firstGeneration_; }
  const std::string& Path() const { return path_; }
  // Why the archive is not ready; empty when it is.
  const std::string& Problem() const { return problem_; }
  const std::vector<DatRecord>& Records() const { return records_; }
  const DatRecord& CurrentEntry() const { return current_; }

 private:
  bool ReadFirstGenerationDirectory(std::int64_t fileSize);
  bool ReadSecondGenerationDirectory(std::int64_t fileSize, std::uint32_t treeSize);
  bool Fail(std::string problem);
  void BuildFolderIndex();
  std::size_t ScanStart(const std::string& name) const;

  DatRecord current_;
  bool ready_ = false;
  bool firstGeneration_ = false;
  File file_;
  std::string path_;
  std::string problem_;
  std::uint32_t treeSize_ = 0;
  std::uint32_t dataSize_ = 0;
  std::uint32_t entryCount_ = 0;
  // Folder key -> first record of that folder's first run.
  std::unordered_map<std::string, std::size_t> folderIndex_;
  std::vector<DatRecord> records_;
  std::vector<std::string> upperNames_;  // records_' names upper-cased once at load
  std::unique_ptr<CFile> stream_;
};

}  // namespace hexlor
