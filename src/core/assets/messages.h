#pragma once

#include <array>
#include <cstdint>
#include <string>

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

  bool failed = true;

 private:
  std::array<TextList, kObjectTypes> lists_;
};

}  // namespace hexlor
