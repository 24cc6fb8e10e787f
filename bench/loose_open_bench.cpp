// Opening the densest demo map from loose files only, every folder and file name in another
// letter case than the game's lists use (a game folder copied from Windows), next to a plain
// read of the same files: the case-insensitive lookup should cost little beside the reads.
#include <benchmark/benchmark.h>

#include <map>
#include <regex>

#include "core/map/map_document.h"
#include "core/platform/file.h"
#include "core/platform/path_lookup.h"
#include "demo/installation.h"
#include "demo/maps.h"
#include "support/game_fixture.h"

namespace hexlor {
namespace {

// "art\items\box.frm" -> "ArT\iTeMs\BoX.FrM".
std::string MixedCase(std::string name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    name[i] = static_cast<char>(i % 2 == 0 ? std::toupper(name[i]) : std::tolower(name[i]));
  }
  return name;
}

// The demo game's resources as loose files of a data folder, each archive's entries replaced
// by the patch's and the loose overrides as the game would read them, and the town map.
struct LooseDemo {
  LooseDemo() {
    const demo::GameResources resources = demo::BuildResources();
    std::map<std::string, std::string> files;
    for (const demo::Resources* group :
         {&resources.critter, &resources.master, &resources.patch, &resources.loose}) {
      for (const auto& [name, bytes] : *group) files[name] = bytes;
    }
    for (const auto& [name, bytes] : files) dir.Write("data/" + NativePath(MixedCase(name)), bytes);
    town = dir.Write("data/maps/millbrk.map", WriteMap(demo::TownMap()));
    ListFilesTheOpenReads(files);
  }

  // The files the open reads: the palette, every list and message file, and the prototypes
  // and images its log names.
  void ListFilesTheOpenReads(const std::map<std::string, std::string>& files) {
    test::WorkspaceFixture game;
    game.utilities.dataPath = dir.File("data");
    game.workspace.InitWorkspace();
    std::string problem;
    auto document = MapDocument::Open(town, game.workspace, problem);
    NoProgress progress;
    document->LoadPrototypes(progress);
    document->LoadImages(progress);
    const std::regex loaded("^(Loaded PRO|Load FRM) file \"([^\"]+)\".*");
    std::smatch match;
    for (const std::string& line : game.LogLines()) {
      if (std::regex_match(line, match, loaded)) resources.push_back(match[2]);
    }
    for (const auto& [name, bytes] : files) {
      const std::string extension = name.substr(name.size() - 4);
      if (extension == ".lst" || extension == ".pal" || extension == ".msg") {
        resources.push_back(name);
      }
    }
    for (const std::string& name : resources) {
      read.push_back(dir.File("data/" + NativePath(MixedCase(name))));
    }
    read.push_back(town);
  }

  test::TempDir dir;
  std::string town;
  std::vector<std::string> resources;  // the names the open asks for
  std::vector<std::string> read;       // their files' native paths, and the map's
};

LooseDemo& Demo() {
  static LooseDemo demo;
  return demo;
}

// A fresh program: its game location (with no folder listed yet) and workspace, the town
// opened with its prototypes and images.
void BM_OpenDemoTownFromLooseMixedCaseFiles(benchmark::State& state) {
  LooseDemo& demo = Demo();
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<test::WorkspaceFixture>();
    game->utilities.dataPath = demo.dir.File("data");
    state.ResumeTiming();
    game->workspace.InitWorkspace();
    std::string problem;
    auto document = MapDocument::Open(demo.town, game->workspace, problem);
    NoProgress progress;
    document->LoadPrototypes(progress);
    document->LoadImages(progress);
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
  state.counters["files"] = static_cast<double>(demo.read.size());
}
BENCHMARK(BM_OpenDemoTownFromLooseMixedCaseFiles)->Unit(benchmark::kMillisecond);


// The same files read whole by their exact paths.
void BM_ReadTheSameFilesPlainly(benchmark::State& state) {
  LooseDemo& demo = Demo();
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const std::string& path : demo.read) {
      std::string contents;
      ReadWholeFile(path, contents);
      bytes += contents.size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["files"] = static_cast<double>(demo.read.size());
}
BENCHMARK(BM_ReadTheSameFilesPlainly)->Unit(benchmark::kMillisecond);

// The same files read whole through a fresh game location, by the names the open asks for:
// the case-insensitive lookup's share of the open.
void BM_ReadTheSameFilesThroughTheGameLocation(benchmark::State& state) {
  LooseDemo& demo = Demo();
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<test::GameFixture>();
    game->utilities.dataPath = demo.dir.File("data");
    state.ResumeTiming();
    std::size_t bytes = 0;
    std::vector<char> contents;
    for (const std::string& name : demo.resources) {
      const ResourceHandle handle = game->utilities.OpenResource(name);
      contents.resize(game->utilities.ResourceSize(handle));
      std::uint32_t got = 0;
      game->utilities.ReadResource(handle, contents.data(),
                                   static_cast<std::uint32_t>(contents.size()), got);
      game->utilities.CloseResource(handle);
      bytes += got;
    }
    std::string map;
    ReadWholeFile(demo.town, map);
    benchmark::DoNotOptimize(bytes + map.size());
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReadTheSameFilesThroughTheGameLocation)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hexlor
