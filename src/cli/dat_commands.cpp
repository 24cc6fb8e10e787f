// hexlor-cli dat list | extract | pack
#include <algorithm>
#include <filesystem>
#include <optional>

#include "cli/command_set.h"
#include "core/data/dat_archive.h"
#include "core/platform/file.h"
#include "writers/dat_writer.h"

namespace hexlor::cli {
namespace {

// Uncompressed entries are stored; otherwise the archive's generation chooses between LZSS (first)
// and zlib.
const char* PackingName(const TDatFile& archive, const DatRecord& record) {
  if (record.compressed == 0) return "stored";
  return archive.IsFirstGeneration() ? "lzss" : "zlib";
}

// archive is replaced even when the file is refused; the caller then only returns.
bool OpenArchive(const std::string& path, std::unique_ptr<TDatFile>& archive, Context& context) {
  archive = std::make_unique<TDatFile>(path);
  if (archive->IsReady()) return true;
  context.err << "hexlor-cli: " << path << ": not a readable DAT archive: " << archive->Problem()
              << '\n';
  return false;
}

// Reads the current entry whole; false with a reason when its data is broken or cut short.
bool ReadCurrentEntry(TDatFile& archive, std::string& data, std::string& error) {
  const std::uint32_t recorded = archive.EntrySize();
  // Reads in 64 KiB pieces until ReadEntry reports no more bytes; data is appended to, so callers
  // pass it empty.
  std::vector<char> piece(1 << 16);
  for (;;) {
    std::uint32_t got = 0;
    if (!archive.ReadEntry(piece.data(), static_cast<std::uint32_t>(piece.size()), got)) {
      error = "its compressed data is corrupt (" + std::to_string(data.size()) +
              " bytes unpacked before the fault)";
      return false;
    }
    if (got == 0) break;
    data.append(piece.data(), got);
  }
  // Fewer bytes than the recorded size means truncated data; more are accepted. For example, 1000
  // bytes unpacked of 4096 recorded gives "cut short: 1000 of 4096 bytes".
  if (data.size() < recorded) {
    error = "it is cut short: " + std::to_string(data.size()) + " of " +
            std::to_string(recorded) + " bytes";
    return false;
  }
  return true;
}

// Every regular file under folder, with its name relative to folder in "\" notation.
bool CollectFiles(const std::filesystem::path& folder,
                  std::vector<std::pair<std::string, std::filesystem::path>>& files,
                  std::string& error) {
  std::error_code code;
  // The error_code overloads keep a bad folder or entry from throwing; any error ends the walk and
  // is reported below.
  std::filesystem::recursive_directory_iterator it(folder, code), end;
  for (; !code && it != end; it.increment(code)) {
    if (!it->is_regular_file(code)) continue;
    std::string name = std::filesystem::relative(it->path(), folder, code).generic_string();
    // For example, DIR/maps/a.map becomes "maps\a.map".
    std::replace(name.begin(), name.end(), '/', '\\');
    files.emplace_back(name, it->path());
  }
  if (code) {
    error = "cannot read the folder " + folder.string() + ": " + code.message();
    return false;
  }
  // Sorting by name gives the same entry order however the file system lists the folder.
  std::sort(files.begin(), files.end());
  return true;
}

struct ExtractOptions {
  std::string archive;
  std::string name;
  std::optional<std::string> output;
};

struct PackOptions {
  int generation = 0;
  std::string folder;
  std::string output;
};

int DatList(const std::string& path, Context& context) {
  std::unique_ptr<TDatFile> archive;
  if (!OpenArchive(path, archive, context)) return kExitRefused;
  // Each entry line then has five tab-separated fields, so the output can be split by field.
  context.out << "generation " << (archive->IsFirstGeneration() ? 1 : 2) << '\n';
  for (const DatRecord& record : archive->Records()) {
    context.out << record.name << '\t' << PackingName(*archive, record) << '\t'
                << record.unpackedSize << '\t' << record.packedSize << '\t' << record.offset
                << '\n';
  }
  return kExitOk;
}

int DatExtract(const ExtractOptions& options, Context& context) {
  const std::string& path = options.archive;
  const std::string& name = options.name;
  std::unique_ptr<TDatFile> archive;
  if (!OpenArchive(path, archive, context)) return kExitRefused;
  // An absent name is a refusal (status 2), as is a corrupt entry below; only failing to write the
  // output file is kExitFailed.
  if (archive->OpenEntry(name) == TDatFile::kInvalidHandle) {
    context.err << "hexlor-cli: " << path << " has no entry \"" << name << "\"\n";
    return kExitRefused;
  }
  std::string data;
  std::string error;
  if (!ReadCurrentEntry(*archive, data, error)) {
    context.err << "hexlor-cli: cannot extract \"" << name << "\": " << error << '\n';
    return kExitRefused;
  }
  if (!options.output) {
    // Without -o the raw bytes go to stdout; Run's flush check turns a lost write into a failure.
    context.out.write(data.data(), static_cast<std::streamsize>(data.size()));
    return kExitOk;
  }
  if (!WriteFileAtomically(*options.output, data.data(), data.size())) {
    context.err << "hexlor-cli: cannot write " << *options.output << '\n';
    return kExitFailed;
  }
  return kExitOk;
}

int DatPack(const PackOptions& options, Context& context) {
  // Checked here because CLI11 only makes sure an integer was given.
  if (options.generation != 1 && options.generation != 2) {
    context.err << "hexlor-cli: --generation must be 1 or 2\n";
    return kExitRefused;
  }
  const std::filesystem::path folder = options.folder;
  std::error_code code;
  // With an error code, is_directory answers false instead of throwing, so a missing path and an
  // unreadable one get the same message.
  if (!std::filesystem::is_directory(folder, code)) {
    context.err << "hexlor-cli: " << folder.string() << " is not a folder\n";
    return kExitRefused;
  }
  std::vector<std::pair<std::string, std::filesystem::path>> files;
  std::string error;
  if (!CollectFiles(folder, files, error)) {
    context.err << "hexlor-cli: " << error << '\n';
    return kExitRefused;
  }
  DatWriter writer(options.generation);
  for (const auto& [name, file] : files) {
    std::string data;
    // A file that cannot be read stops with kExitFailed; the archive is only written after every
    // file is in the writer, so nothing is written.
    if (!ReadWholeFile(file.string(), data)) {
      context.err << "hexlor-cli: cannot read " << file.string() << '\n';
      return kExitFailed;
    }
    writer.Add(name, std::move(data), true);
  }
  std::string archive;
  // Build assembles the whole archive in memory; a refusal there is status 2, and no output file
  // is made.
  if (!writer.Build(archive, error)) {
    context.err << "hexlor-cli: " << error << '\n';
    return kExitRefused;
  }
  if (!WriteFileAtomically(options.output, archive.data(), archive.size())) {
    context.err << "hexlor-cli: cannot write " << options.output << '\n';
    return kExitFailed;
  }
  context.out << "packed " << files.size() << " files into " << options.output << '\n';
  return kExitOk;
}

}  // namespace

void AddDatCommands(CommandSet& commands) {
  // Option values live in shared objects captured by the run functions. CLI11 writes into them by
  // reference during parsing, so they must outlive this function.
  auto list = std::make_shared<std::string>();
  commands
      .Add("dat list", "dat list ARCHIVE",
           "Prints the archive's generation, then one line per entry: full name, packing\n"
           "(stored, lzss or zlib), unpacked size, packed size and data offset.\n",
           [list](Context& context) { return DatList(*list, context); })
      .add_option("ARCHIVE", *list, "the DAT archive")
      ->required();

  auto extract = std::make_shared<ExtractOptions>();
  CLI::App& extracting = commands.Add(
      "dat extract", "dat extract ARCHIVE NAME [-o FILE]",
      "Writes the unpacked bytes of one entry to FILE, or to stdout. NAME is found as the\n"
      "game finds it: any letter case, trailing blanks ignored.\n",
      [extract](Context& context) { return DatExtract(*extract, context); });
  extracting.add_option("ARCHIVE", extract->archive, "the DAT archive")->required();
  extracting.add_option("NAME", extract->name, "the entry's name")->required();
  // The optional target stays empty when -o is absent, which DatExtract takes to mean stdout.
  extracting.add_option("-o", extract->output, "the file to write")->type_name("FILE");

  auto pack = std::make_shared<PackOptions>();
  CLI::App& packing = commands.Add(
      "dat pack", "dat pack --generation 1|2 DIR -o ARCHIVE",
      "Packs every file under DIR, named by its path relative to DIR with \"\\\" separators.\n"
      "Generation 1 compresses with LZSS, generation 2 with zlib.\n",
      [pack](Context& context) { return DatPack(*pack, context); });
  packing.add_option("--generation", pack->generation, "1 or 2")->type_name("1|2")->required();
  packing.add_option("DIR", pack->folder, "the folder to pack")->required();
  packing.add_option("-o", pack->output, "the archive to write")->type_name("ARCHIVE")->required();
}

}  // namespace hexlor::cli
