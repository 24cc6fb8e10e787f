/*
 * Parses the numbers and lists given on the command line strictly and checks elevation options
 * against a map. ParseInt underlies ParsePair and ParseElevationList, which only return false;
 * CheckMapElevation alone writes a reason to stderr.
 */
#include "cli/number_options.h"

#include <charconv>

namespace hexlor::cli {

bool ParseInt(const std::string& text, std::int32_t& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars takes an optional leading '-' but no '+' or spaces; stop == end refuses trailing
  // text such as "12x", and a value outside int32 is an error.
  return error == std::errc() && stop == end && !text.empty();
}

bool ParsePair(const std::string& text, char separator, std::int32_t& a, std::int32_t& b) {
  // Splits at the first separator, so "1:2:3" fails because "2:3" is not an integer.
  const std::size_t at = text.find(separator);
  return at != std::string::npos && ParseInt(text.substr(0, at), a) &&
         ParseInt(text.substr(at + 1), b);
}

bool ParseElevationList(const std::string& text, ElevationSet& elevations) {
  ElevationSet set = ElevationSet::None();
  std::size_t begin = 0;
  // <= lets the piece after a trailing comma be parsed too, so "0," and "" are refused as empty
  // pieces; "0,2" parses "0", then "2", then stops.
  while (begin <= text.size()) {
    const std::size_t end = std::min(text.find(',', begin), text.size());
    std::int32_t elevation = -1;
    if (!ParseInt(text.substr(begin, end - begin), elevation) || elevation < 0 ||
        elevation >= ElevationSet::kMax || set.Has(elevation)) {
      return false;
    }
    set.Set(elevation, true);
    begin = end + 1;
  }
  elevations = set;
  return true;
}

std::string ElevationsText(const CMap& map) {
  std::string text;
  for (int elevation : map.PresentElevations()) {
    text += (text.empty() ? "" : ", ") + std::to_string(elevation);
  }
  return text;
}

bool CheckMapElevation(std::int32_t value, const CMap& map, int& elevation, Context& context) {
  if (map.HasElevation(value)) {
    elevation = value;
    return true;
  }
  context.err << "hexlor-cli: the map has elevations " << ElevationsText(map) << '\n';
  return false;
}

}  // namespace hexlor::cli
