#pragma once

#include <string>
#include <vector>

namespace hexlor {

// Builds DAT archives of either generation from named byte strings.
// Generation 1: big-endian directory at the front; compressed entries are LZSS blocks.
// Generation 2: little-endian directory at the end; compressed entries are zlib streams.
class DatWriter {
 public:
  explicit DatWriter(int generation) : generation_(generation) {}

  // name: folder path with "\" separators, then the file name ("art\items\box.frm").
  void Add(std::string name, std::string data, bool compress);

  // The archive's bytes; false with a reason when the entries cannot be written.
  bool Build(std::string& archive, std::string& error) const;
  // Builds and writes the archive through a temporary file renamed over path.
  bool WriteTo(const std::string& path, std::string& error) const;

  // The older generation is recognised by its folder count alone, which must be 1 or 51.
  static constexpr std::size_t kFirstGenerationFolders = 51;

 private:
  struct Entry {
    std::string name;
    std::string data;
    bool compress;
  };

  bool BuildFirstGeneration(std::string& archive, std::string& error) const;
  bool BuildSecondGeneration(std::string& archive, std::string& error) const;
  bool BuildSecondGenerationWithPadding(std::string& archive, std::string& error,
                                        std::size_t padding) const;

  int generation_;
  std::vector<Entry> entries_;
};

}  // namespace hexlor
