/*
 * Reads one message file per object type, in type order. It answers a message by scanning that
 * type's lines for the first whose number field matches.
 */
#include "core/assets/messages.h"

namespace hexlor {
namespace {

// Indexed by object type, in the same order as TypeName's first six names.
constexpr const char* kMessageFiles[kObjectTypes] = {"pro_item", "pro_crit", "pro_scen",
                                                     "pro_wall", "pro_tile", "pro_misc"};

}  // namespace

CMsg::CMsg(CUtilites& gameLocation) {
  failed = true;
  for (int type = 0; type < kObjectTypes; ++type) {
    gameLocation.LoadTextList(std::string("text\\english\\game\\") + kMessageFiles[type] + ".msg",
                              lists_[type]);
  }
  failed = false;
}

const std::string* CMsg::Find(int type, std::uint32_t number) const {
  if (type < 0 || type >= kObjectTypes) return nullptr;
  const std::string key = std::to_string(number);
  for (const std::string& line : lists_[type]) {
    // The number field is compared as text with the decimal digits of number, by a linear scan on
    // every call.
    if (CUtilites::BraceField(line, 1) == key) return &line;
  }
  return nullptr;
}

std::string CMsg::Text(int type, std::uint32_t number) const {
  const std::string* line = Find(type, number);
  if (line == nullptr) return {};
  // Field 3 is the message text, as in {100}{}{Crate}; field 2 is passed over.
  std::string text = CUtilites::BraceField(*line, 3);
  CUtilites::OemToAnsi(text.data());
  return text.c_str();  // the conversion ends the text at a zero byte, as the game's does
}

std::string CMsg::RawText(int type, std::uint32_t number) const {
  const std::string* line = Find(type, number);
  // Building the result from c_str cuts the raw field at its first zero byte too, only without the
  // code page conversion.
  return line == nullptr ? std::string() : CUtilites::BraceField(*line, 3).c_str();
}

std::vector<std::string_view> CMsg::Lines() const {
  // The views point into lists_, so they stay valid only while this CMsg lives.
  std::vector<std::string_view> lines;
  for (const TextList& list : lists_) lines.insert(lines.end(), list.begin(), list.end());
  return lines;
}

}  // namespace hexlor
