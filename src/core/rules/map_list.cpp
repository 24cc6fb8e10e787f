/*
 * Turns the game's INI-style map list into a table from map number to its map_name and
 * lookup_name, and gives out a map's file name only when that name is a bare word. Parse keeps a
 * pointer to the section being filled, so key lines attach to the last recognised "[Map NNN]"
 * header. Lines under any other header, or before the first header, are dropped.
 */
#include "core/rules/map_list.h"

#include <algorithm>
#include <cctype>

namespace hexlor {
namespace {

constexpr std::int32_t kLargestNumber = 999999;

// The backward search stops at the first kept character, so an all-blank line gives "" rather than
// a reversed range.
std::string Trimmed(const std::string& text) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  const auto begin = std::find_if_not(text.begin(), text.end(), blank);
  const auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), blank).base();
  return std::string(begin, end);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The number of a "[Map NNN]" section, or -1 for any other line.
std::int32_t SectionNumber(const std::string& line) {
  // "[ map 12 ]" gives 12, while "[Maps 3]" leaves "s 3", which is not all digits, and "[Map]"
  // leaves nothing: both give -1.
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return -1;
  const std::string inside = Trimmed(line.substr(1, line.size() - 2));
  if (Lower(inside.substr(0, 3)) != "map") return -1;
  const std::string digits = Trimmed(inside.substr(3));
  // Six digits at most keeps stoi within int, so the result lies in 0..999999.
  if (digits.empty() || digits.size() > 6 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; })) {
    return -1;
  }
  return std::min(std::stoi(digits), kLargestNumber);
}

// Letters, digits and the few signs a DOS file name may hold; no separator, no dot.
bool PlainName(const std::string& name) {
  // Dots and slashes fail, so a name of "../town" or "town.map" makes FileName answer "".
  return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
  });
}

}  // namespace

MapList MapList::Parse(const std::vector<std::string>& lines) {
  MapList list;
  Entry* current = nullptr;
  for (const std::string& raw : lines) {
    const std::string line = Trimmed(raw);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const std::int32_t number = SectionNumber(line);
      // operator[] reuses a number's entry, so a repeated section adds to it, and a later key
      // overwrites an earlier one.
      current = number < 0 ? nullptr : &list.entries_[number];
      continue;
    }
    const std::size_t equals = line.find('=');
    if (current == nullptr || equals == std::string::npos) continue;
    const std::string key = Lower(Trimmed(line.substr(0, equals)));
    const std::string value = Trimmed(line.substr(equals + 1));
    if (key == "map_name") current->mapName = value;
    if (key == "lookup_name") current->lookupName = value;
  }
  return list;
}

MapList MapList::Load(CUtilites& gameLocation) {
  std::vector<std::string> lines;
  gameLocation.LoadTextList(kResource, lines);
  return Parse(lines);
}

const MapList::Entry* MapList::Find(std::int32_t number) const {
  const auto found = entries_.find(number);
  return found == entries_.end() ? nullptr : &found->second;
}

std::string MapList::FileName(std::int32_t number) const {
  const Entry* entry = Find(number);
  if (entry == nullptr || !PlainName(entry->mapName)) return {};
  return entry->mapName + ".map";
}

}  // namespace hexlor
