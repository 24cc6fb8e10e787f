// The core library must stay free of Qt so that everything it does runs headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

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

}  // namespace
