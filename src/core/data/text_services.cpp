// The text services of the game-location object: text resources as lines, message-file
// fields, script-list lines, code page conversion, marker objects and critter file names.

#include <algorithm>

#include "core/data/utilities.h"
#include "core/platform/ansi_text.h"

namespace hexlor {
namespace {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string Trim(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlankOrControl(text[begin])) ++begin;
  while (end > begin && IsBlankOrControl(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Lines end at CR, LF or CR LF; a final line without a line end counts; the text ends at its
// first zero byte.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  const std::size_t end = std::min(text.find('\0'), text.size());
  std::size_t begin = 0;
  while (begin < end) {
    std::size_t stop = begin;
    while (stop < end && text[stop] != '\r' && text[stop] != '\n') ++stop;
    lines.push_back(text.substr(begin, stop - begin));
    if (stop < end && text[stop] == '\r' && stop + 1 < end && text[stop + 1] == '\n') ++stop;
    begin = stop + 1;
  }
  return lines;
}

}  // namespace

void CUtilites::LoadTextList(const std::string& relativePath, std::vector<std::string>& list) {
  const ResourceHandle handle = OpenResource(relativePath);
  if (handle == kInvalidResource) return;
  // Read what is really there, piece by piece, rather than trusting the recorded size with
  // one allocation: an archive's directory may claim any size.
  const std::uint32_t size = ResourceSize(handle);
  std::string text;
  std::vector<char> piece(65536);
  while (text.size() < size) {
    std::uint32_t got = 0;
    const auto wanted = static_cast<std::uint32_t>(
        std::min<std::size_t>(piece.size(), size - text.size()));
    if (!ReadResource(handle, piece.data(), wanted, got) || got == 0) break;
    text.append(piece.data(), got);
  }
  CloseResource(handle);
  list = SplitLines(text);
}

std::string CUtilites::BraceField(std::string text, int n) {
  std::string field;
  for (int i = 0; i < n; ++i) {
    const std::size_t open = text.find('{');
    const std::size_t close = text.find('}');
    if (open == std::string::npos || close == std::string::npos || close < open) return {};
    field = text.substr(open + 1, close - open - 1);
    text.erase(0, close + 1);
  }
  return field;
}

std::string CUtilites::ScriptName(const std::string& line) {
  return Trim(line.substr(0, line.find(';')));
}

std::string CUtilites::ScriptDescription(const std::string& line) {
  // Positions from 1, 0 when absent, as the list's format is usually described.
  const std::size_t semicolon = line.find(';');
  const std::size_t hash = line.find('#');
  const long s = semicolon == std::string::npos ? 0 : static_cast<long>(semicolon) + 1;
  const long h = hash == std::string::npos ? 0 : static_cast<long>(hash) + 1;
  if (h - s > 0) return Trim(line.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(h - s - 1)));
  return Trim(line);
}

void CUtilites::OemToAnsi(char* text) { OemToAnsiInPlace(text); }

int CUtilites::BlockerKind(int type, int number) {
  if (type == 2 && (number == 49 || number == 67 || number == 128 || number == 141 ||
                    number == 344)) {
    return 7;
  }
  if (type == 5 && (number == 5 || number == 12)) return 8;
  return 0;
}

int CUtilites::CritterSuffixIndex(const std::string& name) const {
  const std::string wanted = AnsiUpper(name);
  auto less = [](const std::string& a, const std::string& b) {
    return CompareIgnoringAsciiCase(a, b) < 0;
  };
  // The first of equal names: duplicated names answer their lower position.
  auto it = std::lower_bound(critterSuffixes.begin(), critterSuffixes.end(), wanted, less);
  if (it == critterSuffixes.end() || CompareIgnoringAsciiCase(*it, wanted) != 0) return 0;
  return static_cast<int>(it - critterSuffixes.begin()) + 1;
}

}  // namespace hexlor
