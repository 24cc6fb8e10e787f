/*
 * Helpers shared by the fuzz targets, with scratch paths keyed by the process id so parallel
 * processes do not collide. ExerciseArchive checks each archive lookup against a linear search
 * over the directory and then reads every entry it finds. PrepareStreamInput splits an input into
 * a size header and a body file. ScratchGame puts resources under its folder. MapGame fills one
 * with a palette and prototypes for two types before initialising its workspace. SeedMap writes a
 * small fixed map through the map writer.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <filesystem>

#include "core/data/dat_archive.h"
#include "core/platform/ansi_text.h"
#include "core/platform/byte_order.h"
#include "core/platform/path_lookup.h"
#include "writers/map_writer.h"
#include "writers/pro_writer.h"
#include "writers/text_writers.h"

namespace hexlor::fuzz {

// The path is the same for every call in a process, so each call overwrites the file from the
// previous one.
std::string WriteScratchFile(const std::uint8_t* data, std::size_t size) {
  const std::string path = "/tmp/hexlor-fuzz-" + std::to_string(::getpid()) + ".bin";
  File file = File::CreateAlways(path);
  file.Write(data, size);
  return path;
}

namespace {

// The record a lookup of name must find: the first one whose name equals it without regard
// to letter case, trailing blanks and control characters of the request ignored; none for
// names over 255 characters.
const DatRecord* FirstWithName(const std::vector<DatRecord>& records, std::string name) {
  while (!name.empty() && static_cast<unsigned char>(name.back()) <= 32) name.pop_back();
  if (name.size() > 255) return nullptr;
  const std::string wanted = AnsiUpper(name);
  for (const DatRecord& record : records) {
    // Records are scanned in directory order, so among duplicate names the earliest one wins.
    if (AnsiUpper(record.name) == wanted) return &record;
  }
  return nullptr;
}

}  // namespace

// The names are every record's own name plus two fixed ones that may be absent, so lookups that
// should fail are compared as well as ones that should succeed.
void ExerciseArchive(const std::string& path) {
  TDatFile archive(path);
  std::uint8_t buffer[4096];
  const std::vector<DatRecord>& records = archive.Records();
  std::vector<std::string> names;
  for (const DatRecord& record : records) names.push_back(record.name);
  names.push_back("color.pal");
  names.push_back("art\\items\\box.frm");
  for (const std::string& name : names) {
    const DatRecord* expected = FirstWithName(records, name);
    const bool found = archive.OpenEntry(name) != TDatFile::kInvalidHandle;
    if (found != (expected != nullptr)) Fail("lookup differs from a linear search");
    if (!found) continue;
    const DatRecord& current = archive.CurrentEntry();
    // Records are matched by offset, sizes and the compressed flag, not by address.
    if (current.offset != expected->offset || current.unpackedSize != expected->unpackedSize ||
        current.packedSize != expected->packedSize || current.compressed != expected->compressed) {
      Fail("lookup found another record than a linear search");
    }
    std::uint32_t got = 0;
    // Reads in 4096-byte chunks until ReadEntry fails or returns no bytes, then seeks with 8, 0
    // and reads again after reaching the end.
    while (archive.ReadEntry(buffer, sizeof buffer, got) && got > 0) {
    }
    archive.SeekEntry(8, 0);
    archive.ReadEntry(buffer, 64, got);
  }
}

bool PrepareStreamInput(const std::uint8_t* data, std::size_t size, StreamInput& input) {
  if (size < 4) return false;
  // The first four bytes, read big-endian and taken modulo 2^20, give the size: 0x00200005 gives
  // 5. The packed size is whatever follows those four bytes.
  input.size = static_cast<std::int32_t>(ReadBE32(data) % (1u << 20));
  input.packedSize = static_cast<std::uint32_t>(size - 4);
  input.file = File::OpenRead(WriteScratchFile(data + 4, size - 4));
  return input.file.IsOpen();
}

ScratchGame::ScratchGame()
    : folder_("/tmp/hexlor-fuzz-game-" + std::to_string(::getpid())) {
  // The gamePath subfolder is never created here.
  std::filesystem::create_directories(folder_);
  utilities_.dataPath = folder_;
  utilities_.gamePath = folder_ + "/no-game";
}

void ScratchGame::Put(const std::string& resource, const std::uint8_t* data, std::size_t size) {
  // Parent folders are created, so nested resource names such as proto\items\x.pro can be written.
  const std::filesystem::path path = folder_ + "/" + NativePath(resource);
  std::filesystem::create_directories(path.parent_path());
  File file = File::CreateAlways(path.string());
  file.Write(data, size);
}

MapGame::MapGame() {
  game.Put("color.pal", std::string(768, '\x10'));
  for (int type : {0, 2}) {
    std::vector<std::string> lines;
    const std::string folder = std::string("proto\\") + TypeName(type) + "\\";
    for (std::uint32_t subtype = 0; subtype < 7; ++subtype) {
      lines.push_back(std::to_string(subtype) + ".pro");
      ProFields fields;
      // The type goes in the top byte and subtype + 1 below it, so type 2, subtype 0 gives
      // 0x02000001.
      fields.pid = (static_cast<std::uint32_t>(type) << 24) | (subtype + 1);
      fields.subtype = subtype;
      game.Put(folder + lines.back(), WritePro(fields));
    }
    game.Put(folder + TypeName(type) + ".lst", WriteLst(lines));
  }
  // Called only after every file is put, so the workspace starts with the palette and lists in
  // place.
  workspace.InitWorkspace();
}

std::string SeedMap(std::uint32_t flags, int elevation) {
  MapFile map;
  map.flags = flags;
  map.globalVars = {1};
  map.cells.assign(10000, 0x00010001);
  map.scripts[3] = {MakeMapScript(3, 0, 1)};
  MapObject chest;
  chest.position = 500;
  chest.elevation = elevation;
  chest.pid = 2;  // items 2: a container
  MapObject weapon;
  weapon.pid = 4;  // items 4: a weapon
  weapon.extra = {5, 0};
  chest.inventory = {{1, weapon}};
  MapObject portal;
  portal.position = 900;
  portal.elevation = elevation;
  // This is the pid MapGame writes for type 2, subtype 0.
  portal.pid = 0x02000001;
  portal.extra = {0};
  map.objects[elevation] = {chest, portal};
  return WriteMap(map);
}


}  // namespace hexlor::fuzz
