// The core library must stay free of Qt so that everything it does runs headless, and only
// the platform folder may speak to the operating system, so that the rest builds anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kSource = std::filesystem::path(HEXLOR_SOURCE_DIR) / "src";

// Expects no line of the files under folder (those right inside skipped excepted) to hold
// pattern; answers how many files it read.
int ExpectNoLineHolds(const std::regex& pattern, const std::filesystem::path& folder,
                      const std::filesystem::path& skipped = {}) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().parent_path() == skipped) continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      EXPECT_FALSE(std::regex_search(line, pattern)) << entry.path() << ": " << line;
    }
  }
  return files;
}

TEST(LayeringTest, CoreIncludesNoQtHeader) {
  EXPECT_GT(ExpectNoLineHolds(std::regex(R"(#\s*include\s*[<"]Q[A-Za-z]+)"), kSource / "core"), 0);
}

// Headers of one operating system (POSIX or Windows) only in src/core/platform, where each
// concept has an implementation per system: everything else builds for Linux and Windows alike.
TEST(LayeringTest, OnlyThePlatformFolderIncludesSystemHeaders) {
  const std::regex systemInclude(
      R"(#\s*include\s*<(unistd|fcntl|dirent|strings|pwd|grp|poll|termios|dlfcn|pthread|libgen|)"
      R"(fnmatch|glob|syslog|spawn|sched|semaphore|utime|wordexp|netdb|sys/\w+|arpa/\w+|)"
      R"(netinet/\w+|windows|winbase|winreg|shlobj|shellapi|io|direct|process)\.h>)",
      std::regex::icase);
  EXPECT_GT(ExpectNoLineHolds(systemInclude, kSource, kSource / "core" / "platform"), 100);
}

// Includes go down only: platform, data, assets, app, map, rules, view. A layer that reached up
// would drag the layers above it into every test and tool of the layers below.
TEST(LayeringTest, CoreIncludesOnlyGoDown) {
  const std::vector<std::string> layers = {"platform", "data", "assets", "app", "map", "rules", "view"};
  const auto rank = [&](const std::string& layer) {
    return std::find(layers.begin(), layers.end(), layer) - layers.begin();
  };
  const std::regex coreInclude(R"(#\s*include\s*"core/([a-z]+)/)");
  const std::filesystem::path core = kSource / "core";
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
