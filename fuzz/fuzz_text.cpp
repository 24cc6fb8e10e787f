// Text resources: one input read as a list (LST), as a message file (MSG), as a map's variable
// names (.gam) and as the game's map list, every line taken apart by the brace and script-list
// services, and the whole decoded in every code page and guessed.
#include "core/assets/map_variable_names.h"
#include "core/assets/messages.h"
#include "core/platform/code_pages.h"
#include "core/rules/map_list.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static hexlor::fuzz::ScratchGame game;
  game.Put("text\\english\\game\\pro_item.msg", data, size);
  std::vector<std::string> lines;
  game.utilities().LoadTextList("text\\english\\game\\pro_item.msg", lines);
  for (const std::string& line : lines) {
    hexlor::CUtilites::BraceField(line, 3);
    hexlor::CUtilites::ScriptName(line);
    hexlor::CUtilites::ScriptDescription(line);
  }
  const hexlor::MapList maps = hexlor::MapList::Parse(lines);
  for (std::int32_t number : {0, 1, 999999, -1}) maps.FileName(number);
  const hexlor::CMsg messages(game.utilities());
  for (std::uint32_t number : {0u, 1u, 100u, 101u, 4294967295u}) {
    messages.Text(0, number);
    messages.RawText(0, number);
  }
  hexlor::ParseMapVariableNames(lines);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (hexlor::CodePage page : hexlor::CodePageChoices()) hexlor::DecodeText(text, page);
  hexlor::GuessCodePage(messages.Lines());
  return 0;
}
