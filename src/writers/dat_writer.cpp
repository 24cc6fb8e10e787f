/*
 * Collects named entries and turns them into one of two DAT archive layouts, compressing each
 * entry that asks for it with LZSS blocks or zlib. Build picks the layout from the generation
 * given at construction. WriteTo writes only when Build succeeds. Entries are kept raw until
 * Build, so each Build compresses them again.
 */
#include "writers/dat_writer.h"

#include <map>

#include "core/platform/byte_order.h"
#include "core/platform/file.h"
#include "writers/lzss_encoder.h"
#include "writers/zlib_compress.h"

namespace hexlor {
namespace {

constexpr std::uint32_t kAttributeStored = 32;
constexpr std::uint32_t kAttributeLzss = 64;
// The first generation gives each folder or file name a one-byte length prefix, so names are
// limited to 255 bytes.
constexpr std::size_t kMaxNameLength = 255;

bool FitsIn32Bits(std::size_t size) { return size <= UINT32_MAX; }

}  // namespace

void DatWriter::Add(std::string name, std::string data, bool compress) {
  entries_.push_back({std::move(name), std::move(data), compress});
}

bool DatWriter::Build(std::string& archive, std::string& error) const {
  archive.clear();
  if (generation_ == 1) return BuildFirstGeneration(archive, error);
  if (generation_ == 2) return BuildSecondGeneration(archive, error);
  // Any other generation fails and leaves the archive empty.
  error = "unknown archive generation " + std::to_string(generation_) + " (use 1 or 2)";
  return false;
}

bool DatWriter::WriteTo(const std::string& path, std::string& error) const {
  std::string archive;
  if (!Build(archive, error)) return false;
  if (!WriteFileAtomically(path, archive.data(), archive.size())) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool DatWriter::BuildFirstGeneration(std::string& archive, std::string& error) const {
  // Group the entries by folder, folders in the order they first appear; "." is the root.
  struct Packed {
    std::string fileName;
    std::string data;
    bool compressed;
    std::size_t unpacked;
  };
  std::vector<std::string> folders;
  std::map<std::string, std::vector<Packed>> byFolder;
  for (const Entry& entry : entries_) {
    // The last backslash splits folder from file: "art\items\box.frm" gives folder "art\items" and
    // file "box.frm"; a name without a backslash goes to the root.
    const std::size_t slash = entry.name.rfind('\\');
    const std::string folder = slash == std::string::npos ? "." : entry.name.substr(0, slash);
    const std::string fileName = slash == std::string::npos ? entry.name : entry.name.substr(slash + 1);
    if (folder.size() > kMaxNameLength || fileName.size() > kMaxNameLength) {
      error = "name too long for a first-generation archive: " + entry.name;
      return false;
    }
    // The folders vector keeps the order in which folders first appear, because the map would sort
    // them.
    if (!byFolder.count(folder)) folders.push_back(folder);
    byFolder[folder].push_back({fileName, entry.compress ? EncodeLzssBlocks(entry.data) : entry.data,
                                entry.compress, entry.data.size()});
  }
  if (folders.size() > kFirstGenerationFolders) {
    error = "a first-generation archive holds at most 51 folders; these entries use " +
            std::to_string(folders.size());
    return false;
  }
  // Readers know this generation only by a folder count of 1 or 51: pad with empty folders.
  if (folders.size() != 1) {
    // Two folders get the pads "~EMPTY0" to "~EMPTY48". No entries at all gives 51 empty pad
    // folders.
    for (int pad = 0; folders.size() < kFirstGenerationFolders; ++pad) {
      folders.push_back("~EMPTY" + std::to_string(pad));
    }
  }

  std::string directory;
  // The header is the folder count and twelve zero bytes, then each folder name with its length
  // byte.
  AppendBE32(directory, static_cast<std::uint32_t>(folders.size()));
  directory.append(12, '\0');
  for (const std::string& folder : folders) {
    directory.push_back(static_cast<char>(folder.size()));
    directory += folder;
  }
  // The directory size is worked out first, so entry offsets can be absolute positions in the
  // archive. Each folder block adds 16 bytes, and each entry adds 17 bytes plus its name. One root
  // entry "a" gives 16 + 2 + 16 + 18 = 52, so its data starts at 52.
  std::size_t directorySize = directory.size();
  for (const std::string& folder : folders) {
    directorySize += 16;
    for (const Packed& p : byFolder[folder]) directorySize += 1 + p.fileName.size() + 16;
  }

  std::string data;
  for (const std::string& folder : folders) {
    const std::vector<Packed>& entries = byFolder[folder];
    AppendBE32(directory, static_cast<std::uint32_t>(entries.size()));
    directory.append(12, '\0');
    for (const Packed& p : entries) {
      const std::size_t offset = directorySize + data.size();
      // Offsets and sizes are written as 32-bit words, so anything larger fails instead of
      // wrapping.
      if (!FitsIn32Bits(offset + p.data.size()) || !FitsIn32Bits(p.unpacked)) {
        error = "archive larger than 4 GiB";
        return false;
      }
      directory.push_back(static_cast<char>(p.fileName.size()));
      directory += p.fileName;
      // Each entry record holds its name, attribute, offset, unpacked size and packed size.
      AppendBE32(directory, p.compressed ? kAttributeLzss : kAttributeStored);
      AppendBE32(directory, static_cast<std::uint32_t>(offset));
      AppendBE32(directory, static_cast<std::uint32_t>(p.unpacked));
      AppendBE32(directory, static_cast<std::uint32_t>(p.data.size()));
      data += p.data;
    }
  }
  archive = directory + data;
  return true;
}

bool DatWriter::BuildSecondGeneration(std::string& archive, std::string& error) const {
  // Readers take an archive whose first four bytes read 1 or 51 (big-endian) for the older
  // generation, so an archive that would start like that gets four bytes of padding first.
  if (!BuildSecondGenerationWithPadding(archive, error, 0)) return false;
  // A built archive has at least its three trailing words, so the head is always read. Stored data
  // beginning 00 00 00 01 forces the rebuild, after which the head reads 0.
  const std::uint32_t head = archive.size() >= 4 ? ReadBE32(archive.data()) : 0;
  if (head == 1 || head == kFirstGenerationFolders) return BuildSecondGenerationWithPadding(archive, error, 4);
  return true;
}

bool DatWriter::BuildSecondGenerationWithPadding(std::string& archive, std::string& error,
                                      std::size_t padding) const {
  // The padding is counted in data, so every entry offset already includes it.
  std::string data(padding, '\0');
  std::string entries;
  for (const Entry& entry : entries_) {
    const std::string body = entry.compress ? CompressZlib(entry.data) : entry.data;
    // An empty zlib result is treated as failure.
    if (entry.compress && body.empty()) {
      error = "zlib could not compress " + entry.name;
      return false;
    }
    if (!FitsIn32Bits(data.size() + body.size()) || !FitsIn32Bits(entry.data.size())) {
      error = "archive larger than 4 GiB";
      return false;
    }
    // Each entry record holds the name length and name, a compressed flag byte, the unpacked size,
    // the stored size, and the offset from the archive start.
    AppendLE32(entries, static_cast<std::uint32_t>(entry.name.size()));
    entries += entry.name;
    entries.push_back(entry.compress ? 1 : 0);
    AppendLE32(entries, static_cast<std::uint32_t>(entry.data.size()));
    AppendLE32(entries, static_cast<std::uint32_t>(body.size()));
    AppendLE32(entries, static_cast<std::uint32_t>(data.size()));
    data += body;
  }
  archive = data;
  AppendLE32(archive, static_cast<std::uint32_t>(entries_.size()));
  archive += entries;
  // The directory size covers the entries plus the four-byte entry count in front of them.
  AppendLE32(archive, static_cast<std::uint32_t>(entries.size() + 4));
  // The total includes the four-byte total word itself, so an archive with no entries is 12 bytes.
  const std::size_t total = archive.size() + 4;
  if (!FitsIn32Bits(total)) {
    error = "archive larger than 4 GiB";
    return false;
  }
  AppendLE32(archive, static_cast<std::uint32_t>(total));
  return true;
}

}  // namespace hexlor
