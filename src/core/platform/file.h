#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hexlor {

// Where a seek counts from, with the values the game's file calls use.
enum class SeekOrigin { kBegin = 0, kCurrent = 1, kEnd = 2 };

// An open file of the file system, closed when the object goes. Nothing throws: every
// operation reports failure through its result. Paths are native paths in UTF-8 (on Windows
// they cross to the system as UTF-16); the code that turns a resource name into a native path
// lives in path_lookup.h.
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
  // Opens the file for writing at its end, creating it when missing; other writers may
  // append to it too.
  static File OpenAppend(const std::string& path);
  // Creates a new file with a unique name beside path, with the mode and group (on Windows
  // the attributes) of the file at path when there is one; tempPath receives that name.
  static File CreateTemporaryBeside(const std::string& path, std::string& tempPath);

  bool IsOpen() const { return handle_ != kClosed; }
  // The platform's handle value; -1 when not open. Windows handles fit: only their low 32
  // bits count, so that 32-bit and 64-bit programs can share them.
  int Handle() const { return static_cast<int>(handle_); }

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
  // A POSIX file descriptor or a Windows handle; -1 is never a valid one of either.
  static constexpr std::intptr_t kClosed = -1;

  explicit File(std::intptr_t handle) : handle_(handle) {}
  // A name beside path that no file had a moment ago.
  static std::string TemporaryNameBeside(const std::string& path);
  // One system call: the number of bytes moved (0 at the end of the file), -1 on failure.
  std::int64_t ReadSome(void* buffer, std::size_t count);
  std::int64_t WriteSome(const void* data, std::size_t count);

  std::intptr_t handle_ = kClosed;
};

// Writes a whole file through a temporary file in the same folder that replaces the target
// in one step only when everything was written and flushed to the disk, so a failed write
// leaves the old file as it was. The new file keeps the old one's mode and group (on Windows
// its attributes; a read-only file is not replaced). On POSIX systems a path that is a
// symbolic link stays one, the file it leads to is replaced, and the folder is synced so the
// rename is on disk; on Windows the replacement is written through to the disk.
bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size);

// The operating system's reason for the last file operation that failed on this thread
// ("No space left on device"), for messages about a failed write.
std::string LastFileError();

// Reads a whole file of the file system; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& contents);

}  // namespace hexlor
