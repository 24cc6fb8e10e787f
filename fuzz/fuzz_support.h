#pragma once

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <string>

#include "core/app/workspace.h"
#include "core/data/utilities.h"
#include "core/platform/file.h"
#include "core/platform/settings_store.h"

namespace hexlor::fuzz {

// Writes the input to this process's scratch file and answers its path.
std::string WriteScratchFile(const std::uint8_t* data, std::size_t size);

// Stops the run: the fuzzer reports what led here as a crash, after the reason.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "oracle failed: %s\n", what);
  __builtin_trap();
}

// Opens the archive and looks up every name its directory lists, checking each lookup
// against a plain linear search of the records; reads every entry found whole.
void ExerciseArchive(const std::string& path);

// Reads an entry stream sequentially to its end, then makes seeks and reads chosen by the
// input's bytes: every read must deliver exactly the bytes the sequential read delivered at
// that position.
template <typename Stream>
void CheckStream(Stream& stream, const std::uint8_t* choices, std::size_t count) {
  std::string whole;
  std::uint8_t buffer[4096];
  std::uint32_t got = 0;
  for (bool more = true; more;) {
    // A read that meets broken data still delivers what it decoded before it.
    more = stream.Read(buffer, sizeof buffer, got) && got > 0;
    whole.append(reinterpret_cast<const char*>(buffer), got);
  }
  if (whole.size() > static_cast<std::size_t>(stream.GetSize())) Fail("read past the size");
  const std::int32_t size = stream.GetSize();
  for (std::size_t i = 0; i + 2 < count && i < 96; i += 3) {
    const int origin = choices[i] % 3;
    const std::int32_t offset = (static_cast<std::int32_t>(choices[i + 1]) - 96) * (size / 64 + 1);
    stream.Seek(origin == 2 ? -offset : offset, origin);
    const std::int32_t at = stream.Tell();
    if (at < 0 || at > size) Fail("position outside 0..size");
    const std::uint32_t wanted = std::min<std::uint32_t>(choices[i + 2] * 37u, sizeof buffer);
    stream.Read(buffer, wanted, got);
    const auto from = static_cast<std::size_t>(at);
    if (got > 0 && (from + got > whole.size() || whole.compare(from, got, reinterpret_cast<const char*>(buffer), got) != 0)) {
      Fail("a read after a seek differs from the sequential read");
    }
  }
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

// A game with items of subtypes 0..6 and scenery of subtypes 0..6, and a workspace over it:
// the maps of the map targets are read against it.
struct MapGame {
  MapGame();

  ScratchGame game;
  CLog log{"/dev/null"};
  NoProgress progress;
  DrawingDeviceFactory factory;
  SilentUserPrompts prompts;
  Workspace workspace{game.utilities(), log, prompts, progress, factory};
};

// A one-elevation map (flags 0x0C or 0x0A, the elevation given) with scripts, a container
// holding a weapon, and a portal, for the map targets' seeds.
std::string SeedMap(std::uint32_t flags, int elevation);

}  // namespace hexlor::fuzz
