// The core library must stay free of Qt so that everything it does runs headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

TEST(LayeringTest, CoreIncludesNoQtHeader) {
  const std::regex qtInclude(R"(#\s*include\s*[<"]Q[A-Za-z]+)");
  const std::filesystem::path core = std::filesystem::path(HEXLOR_SOURCE_DIR) / "src" / "core";
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(core)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      EXPECT_FALSE(std::regex_search(line, qtInclude)) << entry.path() << ": " << line;
    }
  }
  EXPECT_GT(files, 0);
}

// Includes go down only: platform, data, assets, app, map, rules, view. A layer that reached up
// would drag the layers above it into every test and tool of the layers below.
TEST(LayeringTest, CoreIncludesOnlyGoDown) {
  const std::vector<std::string> layers = {"platform", "data", "assets", "app", "map", "rules", "view"};
  const auto rank = [&](const std::string& layer) {
    return std::find(layers.begin(), layers.end(), layer) - layers.begin();
  };
  const std::regex coreInclude(R"(#\s*include\s*"core/([a-z]+)/)");
  const std::filesystem::path core = std::filesystem::path(HEXLOR_SOURCE_DIR) / "src" / "core";
  for (const std::string& layer : layers) {
    for (const auto& entry : std::filesystem::directory_iterator(core / layer)) {
      std::ifstream in(entry.path());
      std::string line;
      std::smatch match;
      while (std::getline(in, line)) {
        if (!std::regex_search(line, match, coreInclude)) continue;
        EXPECT_LE(rank(match[1]), rank(layer)) << entry.path() << ": " << line;
      }
    }
  }
}

}  // namespace
