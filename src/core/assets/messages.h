#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/list_files.h"
#include "core/data/utilities.h"

namespace hexlor {

// The names and descriptions of the prototypes: one message file per object type in
// "text\english\game\", lines such as {100}{}{Crate}. A prototype's text number is its name,
// the next number its description.
class CMsg {
 public:
  explicit CMsg(CUtilites& gameLocation);

  // The text of message number of the type's file, or the empty text. The lines are searched
  // in order and the first line whose number field equals the number, as text, wins.
  std::string Text(int type, std::uint32_t number) const;
  // The same message's text as the file holds it (no conversion), for texts in another code page.
  std::string RawText(int type, std::uint32_t number) const;
  // Every line of every file, for guessing their code page.
  std::vector<std::string_view> Lines() const;

  bool failed = true;

 private:
  // The message's field as the file holds it; nullptr when there is no such message.
  const std::string* Find(int type, std::uint32_t number) const;

  std::array<TextList, kObjectTypes> lists_;
};

}  // namespace hexlor
