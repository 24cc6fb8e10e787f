#pragma once

#include <filesystem>
#include <string>

namespace hexlor {

// std::filesystem paths from and to the program's path texts, which are UTF-8. A path made
// from a plain std::string would read it in the ANSI code page on Windows.
inline std::filesystem::path Utf8Path(const std::string& text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8Text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace hexlor
