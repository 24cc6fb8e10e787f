// Writes seed corpora for the fuzz targets, made with the project's own writers:
//   hexlor-fuzz-seeds DIR  ->  DIR/fuzz_dat_gen1, DIR/fuzz_dat_gen2, DIR/fuzz_lzss_stream, ...

#include <filesystem>
#include <iostream>
#include <string>

#include "core/map/map_json.h"
#include "core/map/object_clip.h"
#include "core/platform/byte_order.h"
#include "fuzz_support.h"
#include "core/platform/file.h"
#include "writers/dat_writer.h"
#include "writers/frm_writer.h"
#include "writers/lzss_encoder.h"
#include "writers/zlib_compress.h"
#include "writers/map_writer.h"
#include "writers/pro_writer.h"
#include "writers/text_writers.h"

namespace {

// Appends a message-style brace record plus a suffix until the text reaches at least size
// characters, then cuts it to exactly size. The suffix is the length so far, so the records
// differ. Size 0 never enters the loop and gives an empty string.
std::string SampleText(std::size_t size) {
  std::string text;
  while (text.size() < size) text += "{100}{}{A worn wooden crate.}\r\ngrass" + std::to_string(text.size());
  text.resize(size);
  return text;
}

// Creates the folder and its parents first, so a target's first seed can be written into a corpus
// folder that does not exist yet.
void Save(const std::filesystem::path& folder, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(folder);
  hexlor::WriteFileAtomically((folder / name).string(), bytes.data(), bytes.size());
}

// Builds an archive of four entries for one generation; the palette is always stored, so even
// compressed.dat mixes a stored entry with the packed ones.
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
  // Four-byte big-endian recorded size, the layout PrepareStreamInput splits off again; for size
  // 3000 the head is 00 00 0B B8.
  char head[4];
  hexlor::WriteBE32(head, static_cast<std::uint32_t>(size));
  return std::string(head, 4) + packed;
}

}  // namespace

// Exits with status 2 and a usage line unless exactly one argument, the corpus root, is given.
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
  // Each size gives one LZSS seed and one zlib seed of the same text, named by the size; the
  // recorded size equals the text's length, so a stream decodes to exactly the sample.
  for (std::size_t size : {0, 40, 3000, 40000}) {
    const std::string data = SampleText(size);
    Save(root / "fuzz_lzss_stream", std::to_string(size), StreamSeed(size, hexlor::EncodeLzssBlocks(data)));
    Save(root / "fuzz_zlib_stream", std::to_string(size), StreamSeed(size, hexlor::CompressZlib(data)));
  }
  // FRM seeds with one and six directions, two frames each; frame f of direction d is (3+f)x(2+d),
  // filled with value d+f, so direction 5, frame 1 is 4x7 filled with 6.
  for (int directions : {1, 6}) {
    hexlor::FrmImage image;
    for (int d = 0; d < directions; ++d) {
      image.directions.push_back({});
      for (int f = 0; f < 2; ++f) {
        hexlor::FrmFrame frame;
        frame.width = static_cast<std::uint16_t>(3 + f);
        frame.height = static_cast<std::uint16_t>(2 + d);
        frame.pixels.assign(std::size_t{frame.width} * frame.height, static_cast<std::uint8_t>(d + f));
        image.directions.back().push_back(frame);
      }
    }
    Save(root / "fuzz_frm", std::to_string(directions), hexlor::WriteFrm(image));
  }
  for (int type = 0; type < 6; ++type) {
    hexlor::ProFields fields;
    // Puts the type in the top byte of the pid and index 1 below it.
    fields.pid = (static_cast<std::uint32_t>(type) << 24) | 1;
    fields.textId = 100;
    fields.subtype = 1;
    // The seed is one byte holding the type, then the written prototype.
    Save(root / "fuzz_pro", std::to_string(type),
         std::string(1, static_cast<char>(type)) + hexlor::WritePro(fields));
  }
  for (const char* target : {"fuzz_map", "fuzz_map_merge"}) {
    Save(root / target, "town", hexlor::fuzz::SeedMap(0x0C, 0));
    Save(root / target, "middle", hexlor::fuzz::SeedMap(0x0A, 1));  // elevation 1 alone
  }
  // The JSON and clipboard seeds need a workspace over a game with the items and scenery the seed
  // maps use.
  hexlor::fuzz::MapGame game;
  for (const auto& [name, bytes] : {std::pair{"town", hexlor::fuzz::SeedMap(0x0C, 0)},
                                    std::pair{"middle", hexlor::fuzz::SeedMap(0x0A, 1)}}) {
    std::string text, problem;
    // A map that fails to export is reported on stderr and gets no JSON seed; the other seeds are
    // still written.
    if (hexlor::ExportMapJson(bytes, game.workspace, text, problem)) {
      Save(root / "fuzz_map_json", name, text);
    } else {
      std::cerr << "no JSON seed " << name << ": " << problem << '\n';
    }
  }
  // A copy of the town's objects with a floor area, as Copy writes it.
  std::string problem;
  // On failure town is null and problem holds the reason, which is reported below.
  auto town = hexlor::MapDocument::FromBytes(hexlor::fuzz::SeedMap(0x0C, 0), game.workspace, problem);
  if (town) {
    for (int e : town->header->PresentElevations()) {
      hexlor::ObjectWalk walk;
      // Selects every object on each present elevation except inventory entries, which travel with
      // their container.
      for (hexlor::Record r = town->objects->First(e, walk); r != hexlor::kNoRecord; r = town->objects->Next(walk, e)) {
        if (!town->objects->IsInventoryEntry()) town->objects->Select();
      }
    }
    town->tiles->SelectArea(hexlor::CTileSet::Selection::kFloor, {3, 4, 6, 5}, 0);
    std::string text;
    if (hexlor::WriteClip(hexlor::CopySelection(*town, 0), game.workspace, text, problem)) {
      Save(root / "fuzz_clip_form", "town", text);
    }
  }
  // Problem stays empty only when FromBytes and WriteClip both succeeded, so one message covers
  // either failure.
  if (!problem.empty()) std::cerr << "no clipboard seed: " << problem << '\n';
  Save(root / "fuzz_text", "msg", hexlor::WriteMsg({{100, "Crate"}, {101, "A {worn} crate"}}));
  // The "}{" line gives the text target an unbalanced brace pair to take apart.
  Save(root / "fuzz_text", "lst", hexlor::WriteLst({"door.int ; Old door # local_vars=4", "}{"}));
  return 0;
}
