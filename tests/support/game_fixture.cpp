/*
 * Sets up a throwaway game installation for tests: a temporary folder with data and game
 * subfolders that the utilities point at, plus a log file in the same folder. Put is the one
 * writer for loose data files, and PutPalette and PutList go through it, so every resource name
 * passes through NativePath. LogLines and ClearLog work on that same log file. PatternImage builds
 * images whose pixel values encode their direction and frame.
 */
#include "support/game_fixture.h"

#include <filesystem>
#include <sstream>

#include "core/platform/path_lookup.h"

namespace hexlor::test {

// The log is built over a file inside dir, which works because dir is declared before log.
GameFixture::GameFixture() : log(dir.File("hexlor.log")) {
  std::filesystem::create_directories(dir.Path() / "data");
  std::filesystem::create_directories(dir.Path() / "game");
  utilities.dataPath = dir.File("data");
  utilities.gamePath = dir.File("game");
}

void GameFixture::Put(const std::string& resource, const std::string& bytes) const {
  dir.Write("data/" + NativePath(resource), bytes);
}

void GameFixture::PutPalette() const {
  std::array<PaletteEntry, 256> entries{};
  for (int i = 0; i < 256; ++i) {
    // Worked example for i = 70: (70 mod 64, 210 mod 64, 63 - 6) = (6, 18, 57).
    entries[i] = {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>((i * 3) % 64),
                  static_cast<std::uint8_t>(63 - i % 64)};
  }
  // Set after the loop, so it replaces the (0, 0, 63) the loop gave entry 0.
  entries[0] = {10, 20, 30};
  Put("color.pal", WritePalette(entries));
}

void GameFixture::PutList(const std::string& resource, const std::vector<std::string>& lines) const {
  Put(resource, WriteLst(lines));
}

std::vector<std::string> GameFixture::LogLines() const {
  std::vector<std::string> lines;
  std::istringstream in(ReadFileBytes(log.Path()));
  std::string line;
  while (std::getline(in, line)) {
    // Drops a trailing carriage return so lines match whether the log was written with CRLF or LF
    // endings; an empty log gives no lines.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Empties the log by overwriting it with nothing, so the file stays at the path the log writes to.
void GameFixture::ClearLog() const { dir.Write("hexlor.log", ""); }

FrmImage PatternImage(int directions, int frames, int width, int height) {
  FrmImage image;
  for (int d = 0; d < directions; ++d) {
    image.shiftX[d] = static_cast<std::int16_t>(d);
    image.shiftY[d] = static_cast<std::int16_t>(-d);
    std::vector<FrmFrame> band;
    for (int f = 0; f < frames; ++f) {
      FrmFrame frame;
      frame.width = static_cast<std::uint16_t>(width + f);
      frame.height = static_cast<std::uint16_t>(height + d);
      // Worked example for d = 1, f = 2, width 10, height 5: a 12 by 6 frame filled with 13, and
      // shift (1, -1) for direction 1.
      frame.pixels.assign(std::size_t{frame.width} * frame.height,
                          static_cast<std::uint8_t>(1 + d * 10 + f));
      frame.pixels[0] = 0;
      band.push_back(frame);
    }
    image.directions.push_back(band);
  }
  return image;
}

}  // namespace hexlor::test
