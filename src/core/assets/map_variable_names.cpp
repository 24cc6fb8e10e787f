/*
 * Finds a map's global variable names in the game's ".gam" file for that map. The map path gives
 * the file name. Each line is cut at "//", trimmed, and read either as a section header or as a
 * "NAME := value" line.
 */
#include "core/assets/map_variable_names.h"

#include <cctype>

namespace hexlor {
namespace {

// Strips spaces, tabs and CR from both ends; an all-blank text gives the empty text.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool IsName(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    // Only letters, digits and '_' pass; the cast keeps bytes above 127 from reaching isalnum as
    // negative values.
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_') return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> ParseMapVariableNames(const TextList& lines) {
  std::vector<std::string> names;
  bool inSection = false;
  for (const std::string& raw : lines) {
    // Without "//", find gives npos and the whole line is kept.
    const std::string line = Trimmed(raw.substr(0, raw.find("//")));
    const std::size_t assign = line.find(":=");
    if (assign == std::string::npos) {
      // A section header: the map's own variables begin, or they have ended.
      const std::string section = line.empty() || line.back() != ':' ? std::string()
                                                                      : Trimmed(line.substr(0, line.size() - 1));
      if (IsName(section)) {
        // Example: "GAME_GLOBAL_VARS:" leaves the section off, "MAP_GLOBAL_VARS:" turns it on, and
        // the next named header, such as "END:", stops the scan.
        if (inSection) break;
        inSection = section == "MAP_GLOBAL_VARS";
      }
      continue;
    }
    const std::string name = Trimmed(line.substr(0, assign));
    // Assignments outside the section, or whose left side is not a plain name, add nothing.
    if (inSection && IsName(name)) names.push_back(name);
  }
  return names;
}

std::vector<std::string> LoadMapVariableNames(CUtilites& game, const std::string& mapPath) {
  const std::size_t slash = mapPath.find_last_of("/\\");
  std::string name = mapPath.substr(slash == std::string::npos ? 0 : slash + 1);
  // Without a dot, rfind gives npos and the whole name stays; "maps/town.map" gives "town", read
  // as "maps\town.gam".
  name = name.substr(0, name.rfind('.'));
  if (name.empty()) return {};
  TextList lines;
  game.LoadTextList("maps\\" + name + ".gam", lines);
  return ParseMapVariableNames(lines);
}

}  // namespace hexlor
