#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/user_prompts.h"

namespace hexlor::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The native path of a file in the folder ("a/b.txt"), in UTF-8 as the program's paths are.
  std::string File(const std::string& relative) const;
  // Writes a file, creating its folders; answers its path.
  std::string Write(const std::string& relative, const std::string& bytes) const;

 private:
  std::filesystem::path path_;
};

std::string ReadFileBytes(const std::string& path);

// Sets an environment variable while the object lives; an empty value unsets it on Windows.
class ScopedEnvironment {
 public:
  ScopedEnvironment(std::string name, const std::string& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  void Set(const std::optional<std::string>& value) const;
  std::string name_;
  std::optional<std::string> old_;
};

// Records the messages core code raises.
class RecordingPrompts : public UserPrompts {
 public:
  struct Message {
    std::string text;
    std::string caption;
    PromptIcon icon;
  };
  void ShowMessage(const std::string& text, const std::string& caption, PromptIcon icon) override {
    messages.push_back({text, caption, icon});
  }
  std::vector<Message> messages;
};

// Bytes that compress well and bytes that do not, of any length.
std::string TextBytes(std::size_t size);
std::string NoiseBytes(std::size_t size, unsigned seed = 1);

}  // namespace hexlor::test
