/*
 * Helpers for tests that touch files and the environment. TempDir makes a uniquely named folder
 * under the system temp folder and removes its tree when destroyed; File and Write resolve
 * relative UTF-8 paths inside it. ScopedEnvironment saves a variable's old value and restores or
 * unsets it on destruction. TextBytes and NoiseBytes make repeatable filler of any length.
 */
#include "support/test_support.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "core/platform/utf8_path.h"

namespace hexlor::test {

TempDir::TempDir() {
  // One generator for all TempDirs, seeded once, so folders of one run get different names.
  static std::mt19937 names(std::random_device{}());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    path_ = base / ("hexlor-test-" + std::to_string(names()));
    // create_directory answers false when the name exists, so a clash tries another name; after
    // 100 clashes the process aborts.
    if (std::filesystem::create_directory(path_)) return;
  }
  std::abort();
}

TempDir::~TempDir() {
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(const std::string& relative) const {
  // make_preferred turns "/" into the native separator, so "a/b.txt" becomes a\b.txt on Windows.
  return Utf8Text((path_ / Utf8Path(relative)).make_preferred());
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
  const std::filesystem::path target = (path_ / Utf8Path(relative)).make_preferred();
  std::filesystem::create_directories(target.parent_path());
  // The stream is a temporary, closed at the end of this statement, before the path is returned.
  std::ofstream(target, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return Utf8Text(target);
}

ScopedEnvironment::ScopedEnvironment(std::string name, const std::string& value)
    : name_(std::move(name)) {
  // old_ stays empty when the variable was unset, so the destructor unsets it instead of setting
  // it to an empty value.
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  Set(value);
}

ScopedEnvironment::~ScopedEnvironment() { Set(old_); }

void ScopedEnvironment::Set(const std::optional<std::string>& value) const {
#ifdef _WIN32
  _putenv_s(name_.c_str(), value ? value->c_str() : "");
#else
  if (value) {
    setenv(name_.c_str(), value->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
#endif
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string TextBytes(std::size_t size) {
  static const std::string words =
      "the moss-grown gate of Ashvale creaks; a lantern swings over the well. ";
  std::string text;
  text.reserve(size);
  for (std::size_t i = 0; text.size() < size; ++i) {
    // Each piece is the sentence without its first i % 7 characters, then the number i; the final
    // resize cuts the text to exactly size.
    text += words.substr(i % 7, words.size() - i % 7);
    text += std::to_string(i);
  }
  text.resize(size);
  return text;
}

std::string NoiseBytes(std::size_t size, unsigned seed) {
  // The same seed always gives the same bytes, one byte per generator output.
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

}  // namespace hexlor::test
