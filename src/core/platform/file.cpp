#include "core/platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace hexlor {

File::~File() { Close(); }

File::File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

File File::OpenRead(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return File();
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return File();
  }
  return File(fd);
}

File File::CreateAlways(const std::string& path) {
  return File(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
}

File File::CreateTemporaryBeside(const std::string& path, std::string& tempPath) {
  tempPath = path + ".tmp-XXXXXX";
  int fd = ::mkstemp(tempPath.data());
  if (fd < 0) return File();
  ::fchmod(fd, 0644);
  return File(fd);
}

bool File::Read(void* buffer, std::size_t count, std::size_t& got) {
  got = 0;
  if (!IsOpen()) return false;
  auto* out = static_cast<char*>(buffer);
  while (got < count) {
    ssize_t n = ::read(fd_, out + got, count - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

bool File::ReadExact(void* buffer, std::size_t count) {
  std::size_t got = 0;
  return Read(buffer, count, got) && got == count;
}

bool File::Write(const void* data, std::size_t count) {
  if (!IsOpen()) return false;
  const auto* in = static_cast<const char*>(data);
  while (count > 0) {
    ssize_t n = ::write(fd_, in, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    in += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

std::int64_t File::Seek(std::int64_t offset, SeekOrigin origin) {
  if (!IsOpen()) return -1;
  int whence = origin == SeekOrigin::kBegin ? SEEK_SET : origin == SeekOrigin::kCurrent ? SEEK_CUR
                                                                                       : SEEK_END;
  off_t result = ::lseek(fd_, static_cast<off_t>(offset), whence);
  return result < 0 ? -1 : static_cast<std::int64_t>(result);
}

std::int64_t File::Tell() const {
  if (!IsOpen()) return -1;
  off_t result = ::lseek(fd_, 0, SEEK_CUR);
  return result < 0 ? -1 : static_cast<std::int64_t>(result);
}

std::int64_t File::Size() const {
  struct stat info {};
  if (!IsOpen() || ::fstat(fd_, &info) != 0) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

bool File::Sync() { return IsOpen() && ::fsync(fd_) == 0; }

bool File::Close() {
  if (!IsOpen()) return false;
  int result = ::close(fd_);
  fd_ = -1;
  return result == 0;
}

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
  std::string temp;
  File file = File::CreateTemporaryBeside(path, temp);
  if (!file.IsOpen()) return false;
  bool ok = file.Write(data, size) && file.Sync();
  ok = file.Close() && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

bool ReadWholeFile(const std::string& path, std::string& contents) {
  File file = File::OpenRead(path);
  std::int64_t size = file.Size();
  if (size < 0) return false;
  contents.resize(static_cast<std::size_t>(size));
  return file.ReadExact(contents.data(), contents.size());
}

}  // namespace hexlor
