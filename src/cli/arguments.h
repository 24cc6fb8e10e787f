#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace hexlor::cli {

// The words of one subcommand: options with a value ("-o FILE"), flags ("--whole") and the
// remaining positional words, in order.
class Arguments {
 public:
  // False with a reason for an unknown option or an option that lacks its value.
  bool Parse(const std::vector<std::string>& words, const std::set<std::string>& valueOptions,
             const std::set<std::string>& flags, std::string& error);

  bool Has(const std::string& option) const { return values_.count(option) != 0; }
  std::string Value(const std::string& option) const;
  const std::vector<std::string>& Positionals() const { return positionals_; }

 private:
  std::map<std::string, std::string> values_;
  std::vector<std::string> positionals_;
};

}  // namespace hexlor::cli
