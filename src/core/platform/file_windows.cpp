// File on Windows: file handles, with UTF-16 paths.
#include "core/platform/file.h"

#include <windows.h>

#include <algorithm>

#include "core/platform/system_message_windows.h"
#include "core/platform/utf16.h"

namespace hexlor {
namespace {

// INVALID_HANDLE_VALUE is -1, the value of a closed File.
HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }
std::intptr_t Value(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

// ReadFile and WriteFile move at most this much at once.
constexpr std::size_t kChunk = 1u << 30;

}  // namespace

File File::OpenRead(const std::string& path) {
  // Others may read the file, and replace or rename it, while it is open.
  HANDLE handle = ::CreateFileW(Utf16(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  // Folders do not open without FILE_FLAG_BACKUP_SEMANTICS; devices such as "NUL" are refused.
  if (handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    return File();
  }
  return File(Value(handle));
}

File File::CreateAlways(const std::string& path) {
  return File(Value(::CreateFileW(Utf16(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
}

File File::OpenAppend(const std::string& path) {
  return File(Value(::CreateFileW(Utf16(path).c_str(), FILE_APPEND_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr)));
}

File File::CreateTemporaryBeside(const std::string& path, std::string& tempPath) {
  // The new file carries the attributes of the file it will replace (hidden, system, archive,
  // not indexed); read-only is left out, so that the file can be written.
  const DWORD old = ::GetFileAttributesW(Utf16(path).c_str());
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    const DWORD kept = old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                              FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (kept != 0) attributes = kept;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = TemporaryNameBeside(path);
    HANDLE handle = ::CreateFileW(Utf16(tempPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  attributes, nullptr);
    if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_FILE_EXISTS) continue;
    return File(Value(handle));
  }
  return File();
}

std::int64_t File::ReadSome(void* buffer, std::size_t count) {
  DWORD n = 0;
  const auto ask = static_cast<DWORD>(std::min(count, kChunk));
  return ::ReadFile(Native(handle_), buffer, ask, &n, nullptr) ? n : -1;
}

std::int64_t File::WriteSome(const void* data, std::size_t count) {
  DWORD n = 0;
  const auto ask = static_cast<DWORD>(std::min(count, kChunk));
  return ::WriteFile(Native(handle_), data, ask, &n, nullptr) ? n : -1;
}

std::int64_t File::Seek(std::int64_t offset, SeekOrigin origin) {
  if (!IsOpen()) return -1;
  const DWORD method = origin == SeekOrigin::kBegin     ? FILE_BEGIN
                       : origin == SeekOrigin::kCurrent ? FILE_CURRENT
                                                        : FILE_END;
  LARGE_INTEGER distance{}, result{};
  distance.QuadPart = offset;
  if (!::SetFilePointerEx(Native(handle_), distance, &result, method)) return -1;
  return result.QuadPart;
}

std::int64_t File::Tell() const {
  LARGE_INTEGER result{};
  if (!IsOpen() || !::SetFilePointerEx(Native(handle_), LARGE_INTEGER{}, &result, FILE_CURRENT)) {
    return -1;
  }
  return result.QuadPart;
}

std::int64_t File::Size() const {
  LARGE_INTEGER size{};
  if (!IsOpen() || !::GetFileSizeEx(Native(handle_), &size)) return -1;
  return size.QuadPart;
}

bool File::Sync() { return IsOpen() && ::FlushFileBuffers(Native(handle_)) != 0; }

bool File::Close() {
  if (!IsOpen()) return false;
  const BOOL closed = ::CloseHandle(Native(handle_));
  handle_ = kClosed;
  return closed != 0;
}

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
  // Windows refuses to replace a read-only file; asked first, so that every file system
  // (and Wine) answers alike.
  const DWORD old = ::GetFileAttributesW(Utf16(path).c_str());
  if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY) != 0) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  std::string temp;
  File file = File::CreateTemporaryBeside(path, temp);
  if (!file.IsOpen()) return false;
  bool ok = file.Write(data, size) && file.Sync();
  ok = file.Close() && ok;
  const std::wstring wideTemp = Utf16(temp);
  ok = ok && ::MoveFileExW(wideTemp.c_str(), Utf16(path).c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (!ok) {
    const DWORD reason = ::GetLastError();  // the failure's, not the clean-up's
    ::DeleteFileW(wideTemp.c_str());
    ::SetLastError(reason);
  }
  return ok;
}

std::string LastFileError() { return SystemMessage(::GetLastError()); }

}  // namespace hexlor
