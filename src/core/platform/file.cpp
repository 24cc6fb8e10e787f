// The parts of File that every platform shares; the system calls are in file_posix.cpp and
// file_windows.cpp.
#include "core/platform/file.h"

#include <random>

namespace hexlor {

File::~File() { Close(); }

// The moved-from object is marked closed, so its destructor's Close does nothing.
File::File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = kClosed; }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    // This object's own handle is released first, or it would leak when overwritten.
    Close();
    handle_ = other.handle_;
    other.handle_ = kClosed;
  }
  return *this;
}

std::string File::TemporaryNameBeside(const std::string& path) {
  static std::mt19937 names(std::random_device{}());
  // Up to nine digits are added, for example "save.dat.tmp-482913007". Clashes are possible, so
  // the creators retry with exclusive opens.
  return path + ".tmp-" + std::to_string(names() % 1000000000u);
}

bool File::Read(void* buffer, std::size_t count, std::size_t& got) {
  got = 0;
  if (!IsOpen()) return false;
  auto* out = static_cast<char*>(buffer);
  // One system call may move fewer bytes than asked, so the loop repeats. A zero means end of file
  // and ends with success and a short got.
  while (got < count) {
    const std::int64_t n = ReadSome(out + got, count - got);
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool File::Write(const void* data, std::size_t count) {
  if (!IsOpen()) return false;
  const auto* in = static_cast<const char*>(data);
  while (count > 0) {
    const std::int64_t n = WriteSome(in, count);
    // A write of zero bytes counts as failure, so the loop cannot spin forever.
    if (n <= 0) return false;
    in += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

bool File::ReadExact(void* buffer, std::size_t count) {
  std::size_t got = 0;
  // A short read at the end of the file is turned into failure here.
  return Read(buffer, count, got) && got == count;
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
  File file = File::OpenRead(path);
  // A file that failed to open (or is not a regular file) is closed, so Size answers -1 and the
  // read fails.
  std::int64_t size = file.Size();
  if (size < 0) return false;
  contents.resize(static_cast<std::size_t>(size));
  return file.ReadExact(contents.data(), contents.size());
}

}  // namespace hexlor
