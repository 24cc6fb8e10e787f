// Writes seed corpora for the fuzz targets, made with the project's own writers:
//   hexlor-fuzz-seeds DIR  ->  DIR/fuzz_dat_gen1, DIR/fuzz_dat_gen2, DIR/fuzz_lzss_stream, ...
#include <zlib.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "core/platform/byte_order.h"
#include "core/platform/file.h"
#include "writers/dat_writer.h"
#include "writers/lzss_encoder.h"

namespace {

std::string SampleText(std::size_t size) {
  std::string text;
  while (text.size() < size) text += "{100}{}{A worn wooden crate.}\r\ngrass" + std::to_string(text.size());
  text.resize(size);
  return text;
}

void Save(const std::filesystem::path& folder, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(folder);
  hexlor::WriteFileAtomically((folder / name).string(), bytes.data(), bytes.size());
}

std::string Archive(int generation, bool compress) {
  hexlor::DatWriter writer(generation);
  writer.Add("color.pal", std::string(768, '\x20'), false);
  writer.Add("art\\items\\box.frm", SampleText(3000), compress);
  writer.Add("text\\english\\game\\pro_item.msg", SampleText(200), compress);
  writer.Add("readme.txt", "hi", compress);
  std::string bytes, error;
  writer.Build(bytes, error);
  return bytes;
}

// A stream seed: the recorded size (big-endian), then the packed bytes.
std::string StreamSeed(std::size_t size, const std::string& packed) {
  char head[4];
  hexlor::WriteBE32(head, static_cast<std::uint32_t>(size));
  return std::string(head, 4) + packed;
}

std::string Zlib(const std::string& data) {
  uLongf length = compressBound(static_cast<uLong>(data.size()));
  std::string out(length, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &length,
           reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()));
  out.resize(length);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: hexlor-fuzz-seeds DIR\n";
    return 2;
  }
  const std::filesystem::path root = argv[1];
  for (int generation : {1, 2}) {
    const auto folder = root / ("fuzz_dat_gen" + std::to_string(generation));
    Save(folder, "compressed.dat", Archive(generation, true));
    Save(folder, "stored.dat", Archive(generation, false));
  }
  for (std::size_t size : {0, 40, 3000, 40000}) {
    const std::string data = SampleText(size);
    Save(root / "fuzz_lzss_stream", std::to_string(size), StreamSeed(size, hexlor::EncodeLzssBlocks(data)));
    Save(root / "fuzz_zlib_stream", std::to_string(size), StreamSeed(size, Zlib(data)));
  }
  return 0;
}
