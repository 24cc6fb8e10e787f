#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/data/utilities.h"
#include "core/platform/file.h"
#include "core/platform/settings_store.h"

namespace hexlor::fuzz {

// Writes the input to this process's scratch file and answers its path.
std::string WriteScratchFile(const std::uint8_t* data, std::size_t size);

// Opens the archive and reads every entry its directory lists, whole, plus a few seeks.
void ExerciseArchive(const std::string& path);

// Reads an entry stream with the reads and seeks the editor's readers make.
template <typename Stream>
void ExerciseStream(Stream& stream) {
  std::uint8_t buffer[4096];
  std::uint32_t got = 0;
  while (stream.Read(buffer, sizeof buffer, got) && got > 0) {
  }
  stream.Seek(8, 0);
  stream.Read(buffer, 100, got);
  stream.Seek(-16, 2);
  stream.Read(buffer, sizeof buffer, got);
  stream.Seek(-5, 1);
  stream.Read(buffer, 7, got);
}

// Splits a stream input: the first four bytes are the entry's recorded size (at most 1 MiB),
// the rest its packed bytes, written to the scratch file.
struct StreamInput {
  std::int32_t size = 0;
  std::uint32_t packedSize = 0;
  File file;
};
bool PrepareStreamInput(const std::uint8_t* data, std::size_t size, StreamInput& input);

// Prompts nobody sees.
class SilentUserPrompts : public UserPrompts {
 public:
  void ShowMessage(const std::string&, const std::string&, PromptIcon) override {}
};

// A game data folder of this process, for readers that take resources by name.
class ScratchGame {
 public:
  ScratchGame();
  // Writes a loose resource ("\"-separated name).
  void Put(const std::string& resource, const std::uint8_t* data, std::size_t size);
  void Put(const std::string& resource, const std::string& bytes) {
    Put(resource, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }

  CUtilites& utilities() { return utilities_; }
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  MemorySettingsStore settings_;
  SilentUserPrompts prompts_;
  CUtilites utilities_{settings_, prompts_};
};

}  // namespace hexlor::fuzz
