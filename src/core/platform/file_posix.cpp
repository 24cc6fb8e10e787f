// File on POSIX systems: file descriptors.
#include "core/platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace hexlor {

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

File File::OpenAppend(const std::string& path) {
  return File(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
}

File File::CreateTemporaryBeside(const std::string& path, std::string& tempPath) {
  // Created like any new file (0666 less the umask), then given the mode and group of the
  // file it will replace, so a shared map keeps who may read and write it.
  struct stat old {};
  const bool replaces = ::stat(path.c_str(), &old) == 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = TemporaryNameBeside(path);
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return File();
    if (replaces) {
      // Only the owner or root may change the group; a file we cannot give it keeps ours.
      if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) errno = 0;
      ::fchmod(fd, old.st_mode & 07777);
    }
    return File(fd);
  }
  return File();
}

std::int64_t File::ReadSome(void* buffer, std::size_t count) {
  for (;;) {
    const ssize_t n = ::read(Handle(), buffer, count);
    if (n >= 0 || errno != EINTR) return n;
  }
}

std::int64_t File::WriteSome(const void* data, std::size_t count) {
  for (;;) {
    const ssize_t n = ::write(Handle(), data, count);
    if (n >= 0 || errno != EINTR) return n;
  }
}

std::int64_t File::Seek(std::int64_t offset, SeekOrigin origin) {
  if (!IsOpen()) return -1;
  int whence = origin == SeekOrigin::kBegin ? SEEK_SET : origin == SeekOrigin::kCurrent ? SEEK_CUR
                                                                                       : SEEK_END;
  off_t result = ::lseek(Handle(), static_cast<off_t>(offset), whence);
  return result < 0 ? -1 : static_cast<std::int64_t>(result);
}

std::int64_t File::Tell() const {
  if (!IsOpen()) return -1;
  off_t result = ::lseek(Handle(), 0, SEEK_CUR);
  return result < 0 ? -1 : static_cast<std::int64_t>(result);
}

std::int64_t File::Size() const {
  struct stat info {};
  if (!IsOpen() || ::fstat(Handle(), &info) != 0) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

bool File::Sync() { return IsOpen() && ::fsync(Handle()) == 0; }

bool File::Close() {
  if (!IsOpen()) return false;
  int result = ::close(Handle());
  handle_ = kClosed;
  return result == 0;
}

namespace {

// The file a write to path really replaces: path itself, or the file at the end of the
// symbolic links path leads through (the links stay links).
std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0) return current;
    target.resize(static_cast<std::size_t>(length));
    const std::size_t slash = current.find_last_of('/');
    current = target.front() == '/' || slash == std::string::npos
                  ? target
                  : current.substr(0, slash + 1) + target;
  }
  return current;
}

// Makes a rename in the folder of path survive a power cut.
void SyncFolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
  const std::string target = FollowLinks(path);
  std::string temp;
  File file = File::CreateTemporaryBeside(target, temp);
  if (!file.IsOpen()) return false;
  bool ok = file.Write(data, size) && file.Sync();
  ok = file.Close() && ok;
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    const int reason = errno;  // the failure's, not the clean-up's
    ::unlink(temp.c_str());
    errno = reason;
    return false;
  }
  SyncFolderOf(target);
  return true;
}

std::string LastFileError() { return std::strerror(errno); }

}  // namespace hexlor
