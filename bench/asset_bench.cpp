// Image decoding and message lookups.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "core/assets/frame.h"
#include "core/assets/messages.h"
#include "core/platform/file.h"
#include "core/platform/settings_store.h"
#include "writers/frm_writer.h"
#include "writers/text_writers.h"

namespace hexlor {
namespace {

// ShowMessage does nothing, so any message the utilities raise is dropped and the benchmark never
// waits on it.
class SilentPrompts : public UserPrompts {
 public:
  void ShowMessage(const std::string&, const std::string&, PromptIcon) override {}
};

// A data folder with a palette, a 6-direction, 10-frame 100 x 100 image and a message file
// of 2 000 lines.
struct BenchGame {
  BenchGame() {
    std::filesystem::create_directories(folder + "/text/english/game");
    std::array<PaletteEntry, 256> palette{};
    // Red cycles 0..63 while green and blue stay at 20 and 40; e.g. entry 70 gets red 6.
    for (int i = 0; i < 256; ++i) palette[i] = {static_cast<std::uint8_t>(i % 64), 20, 40};
    Write("color.pal", WritePalette(palette));
    FrmImage image;
    for (int d = 0; d < 6; ++d) {
      image.directions.emplace_back();
      for (int f = 0; f < 10; ++f) {
        FrmFrame frame;
        frame.width = frame.height = 100;
        frame.pixels.resize(100 * 100);
        for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
          // Offsetting by d and f makes every frame different; e.g. direction 1, frame 2, pixel 3
          // gives (21 + 1 + 2) % 256 = 24.
          frame.pixels[i] = static_cast<std::uint8_t>((i * 7 + d + f) % 256);
        }
        image.directions.back().push_back(frame);
      }
    }
    Write("critter.frm", WriteFrm(image));
    std::vector<std::pair<std::uint32_t, std::string>> messages;
    // Message numbers run from 100 to 2099, so the last one is 2099.
    for (std::uint32_t n = 0; n < 2000; ++n) messages.emplace_back(100 + n, "Message text " + std::to_string(n));
    Write("text/english/game/pro_item.msg", WriteMsg(messages));
    utilities.dataPath = folder;
    // gamePath points at a folder under the scratch folder that is never created.
    utilities.gamePath = folder + "/none";
  }
  ~BenchGame() { std::filesystem::remove_all(folder); }

  void Write(const std::string& name, const std::string& bytes) {
    WriteFileAtomically(folder + "/" + name, bytes.data(), bytes.size());
  }

  // The process id in the name keeps concurrent runs from sharing a folder.
  std::string folder = "/tmp/hexlor-bench-assets-" + std::to_string(::getpid());
  MemorySettingsStore settings;
  SilentPrompts prompts;
  // Declared after settings and prompts because members are built in declaration order and this
  // one takes both by reference.
  CUtilites utilities{settings, prompts};
};

void BM_DecodeImage6Directions10Frames100x100(benchmark::State& state) {
  BenchGame game;
  const CPal palette(game.utilities);
  DrawingDevice device;
  for (auto _ : state) {
    // A fresh CFrame and a fresh OpenResource in each iteration, so opening the resource is timed
    // along with the decode; the palette and device are built once outside the loop.
    CFrame image(palette);
    image.Decode(game.utilities, game.utilities.OpenResource("critter.frm"), "critter.frm", &device);
    if (!image.IsLoaded()) state.SkipWithError("not decoded");
  }
}
BENCHMARK(BM_DecodeImage6Directions10Frames100x100)->Unit(benchmark::kMicrosecond);

void BM_MessageTextLastOf2000Lines(benchmark::State& state) {
  BenchGame game;
  const CMsg messages(game.utilities);
  // 2099 = 100 + 1999, the last of the 2 000 messages.
  for (auto _ : state) benchmark::DoNotOptimize(messages.Text(0, 2099));
}
BENCHMARK(BM_MessageTextLastOf2000Lines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hexlor
