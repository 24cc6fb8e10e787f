/*
 * Sorts a subcommand's words into options with values, flags and positional words, and answers an
 * option's value afterwards.
 */
#include "cli/arguments.h"

namespace hexlor::cli {

// A word is positional unless it starts with '-' and has two or more characters, so a lone "-" is
// positional. A value option takes the next word whatever it looks like. A repeated option keeps
// its last value.
bool Arguments::Parse(const std::vector<std::string>& words,
                      const std::set<std::string>& valueOptions,
                      const std::set<std::string>& flags, std::string& error) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word.size() < 2 || word[0] != '-') {
      positionals_.push_back(word);
    } else if (flags.count(word)) {
      values_[word] = "";
    } else if (valueOptions.count(word)) {
      if (i + 1 >= words.size()) {
        error = "option " + word + " needs a value";
        return false;
      }
      values_[word] = words[++i];
    } else {
      error = "unknown option " + word;
      return false;
    }
  }
  return true;
}

// Empty both for an absent option and for a flag, which is stored with an empty value; Has tells
// them apart.
std::string Arguments::Value(const std::string& option) const {
  auto it = values_.find(option);
  return it == values_.end() ? std::string() : it->second;
}

}  // namespace hexlor::cli
