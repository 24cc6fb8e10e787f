#include "fuzz_support.h"

#include <unistd.h>

#include <filesystem>

#include "core/data/dat_archive.h"
#include "core/platform/byte_order.h"
#include "core/platform/path_lookup.h"

namespace hexlor::fuzz {

std::string WriteScratchFile(const std::uint8_t* data, std::size_t size) {
  const std::string path = "/tmp/hexlor-fuzz-" + std::to_string(::getpid()) + ".bin";
  File file = File::CreateAlways(path);
  file.Write(data, size);
  return path;
}

void ExerciseArchive(const std::string& path) {
  TDatFile archive(path);
  std::uint8_t buffer[4096];
  for (const DatRecord& record : archive.Records()) {
    if (archive.OpenEntry(record.name) == TDatFile::kInvalidHandle) continue;
    std::uint32_t got = 0;
    while (archive.ReadEntry(buffer, sizeof buffer, got) && got > 0) {
    }
    archive.SeekEntry(8, 0);
    archive.ReadEntry(buffer, 64, got);
  }
  archive.OpenEntry("color.pal");
  archive.OpenEntry("art\\items\\box.frm");
}

bool PrepareStreamInput(const std::uint8_t* data, std::size_t size, StreamInput& input) {
  if (size < 4) return false;
  input.size = static_cast<std::int32_t>(ReadBE32(data) % (1u << 20));
  input.packedSize = static_cast<std::uint32_t>(size - 4);
  input.file = File::OpenRead(WriteScratchFile(data + 4, size - 4));
  return input.file.IsOpen();
}

ScratchGame::ScratchGame()
    : folder_("/tmp/hexlor-fuzz-game-" + std::to_string(::getpid())) {
  std::filesystem::create_directories(folder_);
  utilities_.dataPath = folder_;
  utilities_.gamePath = folder_ + "/no-game";
}

void ScratchGame::Put(const std::string& resource, const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = folder_ + "/" + NativePath(resource);
  std::filesystem::create_directories(path.parent_path());
  File file = File::CreateAlways(path.string());
  file.Write(data, size);
}

}  // namespace hexlor::fuzz
