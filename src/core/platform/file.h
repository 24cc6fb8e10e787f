#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hexlor {

// Where a seek counts from, with the values the game's file calls use.
enum class SeekOrigin { kBegin = 0, kCurrent = 1, kEnd = 2 };

// An open file of the file system, closed when the object goes. Nothing throws: every
// operation reports failure through its result. Paths are native paths; the code that
// turns a resource name into a native path lives in path_lookup.h.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens an existing regular file for reading; other readers may open it too.
  static File OpenRead(const std::string& path);
  // Creates the file, or cuts an existing one to length zero, for writing.
  static File CreateAlways(const std::string& path);
  // Creates a new file with a unique name beside path, with the mode and group of the file
  // at path when there is one; tempPath receives that name.
  static File CreateTemporaryBeside(const std::string& path, std::string& tempPath);

  bool IsOpen() const { return fd_ >= 0; }
  // The platform's handle value; -1 when not open.
  int Handle() const { return fd_; }

  // Reads up to count bytes; got tells how many arrived (fewer at the end of the file).
  bool Read(void* buffer, std::size_t count, std::size_t& got);
  // Reads exactly count bytes or fails.
  bool ReadExact(void* buffer, std::size_t count);
  bool Write(const void* data, std::size_t count);
  // Moves the file position; answers the new position or -1.
  std::int64_t Seek(std::int64_t offset, SeekOrigin origin);
  std::int64_t Tell() const;
  // The file's size in bytes, or -1.
  std::int64_t Size() const;
  // Flushes written data to the disk.
  bool Sync();
  bool Close();

 private:
  explicit File(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Writes a whole file through a temporary file in the same folder that is renamed over
// the target only when everything was written, so a failed write leaves the old file as it was.
// The new file keeps the old one's mode and group; a path that is a symbolic link stays one,
// and the file it leads to is replaced. The folder is synced so the rename is on disk.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size);

// The operating system's reason for the last file operation that failed on this thread
// ("No space left on device"), for messages about a failed write.
std::string LastFileError();

// Reads a whole file of the file system; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& contents);

}  // namespace hexlor
