/*
 * Builds a JsonTape from JSON text through nlohmann's SAX parse and reads it back through
 * JsonValue views. Values sit in nodes_ in document order, each container before its contents.
 * Each node's next skips its whole subtree and count holds a container's direct members, so
 * iterating hops from child to child without visiting nested values. Member names, strings and
 * fraction lexemes are appended to one texts_ string and referred to by offset and length. For
 * {"a":[1,2],"b":3} the tape is object (count 2, next 5), array "a" (count 2, next 4), 1, 2, then
 * 3 "b" (next 5).
 */
#include "core/data/json_tape.h"

#include <nlohmann/json.hpp>


namespace hexlor {

// Receives the parser's values one by one (nlohmann's SAX interface) and writes them to the
// tape: a value's node first, then the nodes inside it.
class JsonTapeBuilder {
 public:
  using number_integer_t = std::int64_t;
  using number_unsigned_t = std::uint64_t;
  using number_float_t = double;
  using string_t = std::string;
  using binary_t = nlohmann::json::binary_t;

  explicit JsonTapeBuilder(JsonTape& tape) : tape_(tape) {}

  bool null() { return Add(JsonTape::Type::kNull, 0); }
  bool boolean(bool value) { return Add(JsonTape::Type::kBoolean, value ? 1 : 0); }
  bool number_integer(std::int64_t value) {
    // Negative integers are kept as their two's-complement bits; Integer casts them back.
    return Add(JsonTape::Type::kInteger, static_cast<std::uint64_t>(value));
  }
  bool number_unsigned(std::uint64_t value) { return Add(JsonTape::Type::kUnsigned, value); }
  // The parsed double is dropped and the lexeme kept as written, so Describe shows the number
  // exactly as in the text.
  bool number_float(double, const std::string& lexeme) {
    return Add(JsonTape::Type::kFloat, 0) && Text(lexeme);
  }
  bool string(std::string& value) { return Add(JsonTape::Type::kString, 0) && Text(value); }
  bool binary(binary_t&) { return false; }  // not in JSON text
  bool key(std::string& name) {
    // Names are limited by the node's 16-bit keyLength.
    if (name.size() > 0xFFFF) {
      error_ = "a member's name is longer than 65535 characters";
      return false;
    }
    // The name waits in keyAt_ and keyLength_ until the next Add attaches it to the member's value
    // node.
    keyAt_ = static_cast<std::uint32_t>(tape_.texts_.size());
    keyLength_ = static_cast<std::uint16_t>(name.size());
    tape_.texts_ += name;
    return true;
  }
  bool start_object(std::size_t) { return Open(JsonTape::Type::kObject); }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(JsonTape::Type::kArray); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    // Keeps the first message; returning false stops the parse.
    if (error_.empty()) error_ = error.what();
    return false;
  }

  const std::string& Error() const { return error_; }

 private:
  bool Add(JsonTape::Type type, std::uint64_t bits) {
    // Counts the new value as a direct member of the innermost open container only.
    if (!open_.empty()) ++tape_.nodes_[open_.back()].count;
    const auto index = static_cast<std::uint32_t>(tape_.nodes_.size());
    JsonTape::Node& node = tape_.nodes_.emplace_back();
    node.type = type;
    node.keyLength = keyLength_;
    node.keyAt = keyAt_;
    // A scalar's subtree ends right after itself; Close overwrites next for containers.
    node.next = index + 1;
    node.count = 0;
    node.bits = bits;
    // Clears the pending name so array elements and the root get an empty Key.
    keyAt_ = 0;
    keyLength_ = 0;
    return true;
  }
  bool Text(const std::string& text) {
    // Attaches to the node Add just created, overwriting its bits with the text's offset and
    // length.
    JsonTape::Node& node = tape_.nodes_.back();
    node.text.at = static_cast<std::uint32_t>(tape_.texts_.size());
    node.text.length = static_cast<std::uint32_t>(text.size());
    tape_.texts_ += text;
    return true;
  }
  bool Open(JsonTape::Type type) {
    Add(type, 0);
    open_.push_back(static_cast<std::uint32_t>(tape_.nodes_.size() - 1));
    return true;
  }
  bool Close() {
    // Now that all contents are on the tape, next points one past the last of them.
    tape_.nodes_[open_.back()].next = static_cast<std::uint32_t>(tape_.nodes_.size());
    open_.pop_back();
    return true;
  }

  JsonTape& tape_;
  std::vector<std::uint32_t> open_;
  std::uint32_t keyAt_ = 0;
  std::uint16_t keyLength_ = 0;
  std::string error_;
};

bool JsonTape::Parse(const std::string& text, std::string& error) {
  nodes_.clear();
  texts_.clear();
  // Offsets are 32 bits wide; no map's text comes near.
  if (text.size() >= 0xFFFFFFFFu) {
    error = "the text is too large";
    return false;
  }
  // Room for a value every few characters and most of the text, so that the tape seldom
  // grows (and copies itself) while it is built.
  nodes_.reserve(text.size() / 10);
  texts_.reserve(text.size() / 2);
  JsonTapeBuilder builder(*this);
  // On failure the nodes are dropped so that Root answers a value that is not there.
  if (!nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder)) {
    error = builder.Error();
    nodes_.clear();
    return false;
  }
  return true;
}

bool JsonValue::IsObject() const {
  return tape_ != nullptr && tape_->nodes_[index_].type == JsonTape::Type::kObject;
}
bool JsonValue::IsArray() const {
  return tape_ != nullptr && tape_->nodes_[index_].type == JsonTape::Type::kArray;
}
bool JsonValue::IsString() const {
  return tape_ != nullptr && tape_->nodes_[index_].type == JsonTape::Type::kString;
}
bool JsonValue::IsInteger() const {
  if (tape_ == nullptr) return false;
  const JsonTape::Type type = tape_->nodes_[index_].type;
  // nlohmann reports integers without a minus sign through number_unsigned, so non-negative
  // integers are stored as kUnsigned and must count here too.
  return type == JsonTape::Type::kInteger || type == JsonTape::Type::kUnsigned;
}
bool JsonValue::IsUnsigned() const {
  return tape_ != nullptr && tape_->nodes_[index_].type == JsonTape::Type::kUnsigned;
}

std::size_t JsonValue::Size() const { return tape_ == nullptr ? 0 : tape_->nodes_[index_].count; }

// Only for a value that is there; a kUnsigned value above the int64 range comes out negative.
std::int64_t JsonValue::Integer() const {
  return static_cast<std::int64_t>(tape_->nodes_[index_].bits);
}

std::uint64_t JsonValue::Unsigned() const { return tape_->nodes_[index_].bits; }

std::string_view JsonValue::Text() const {
  const JsonTape::Node& node = tape_->nodes_[index_];
  return std::string_view(tape_->texts_).substr(node.text.at, node.text.length);
}

std::string_view JsonValue::Key() const {
  const JsonTape::Node& node = tape_->nodes_[index_];
  // A value that is not a member has keyAt and keyLength 0, giving an empty name.
  return std::string_view(tape_->texts_).substr(node.keyAt, node.keyLength);
}

JsonValue JsonValue::Find(std::string_view key) const {
  if (!IsObject()) return {};
  // Linear scan in document order; with duplicate names the first member wins.
  for (JsonValue member : *this) {
    if (member.Key() == key) return member;
  }
  return {};
}

std::string JsonValue::Describe() const {
  if (tape_ == nullptr) return "nothing";
  const JsonTape::Node& node = tape_->nodes_[index_];
  switch (node.type) {
    case JsonTape::Type::kNull: return "null";
    case JsonTape::Type::kBoolean: return node.bits != 0 ? "true" : "false";
    case JsonTape::Type::kInteger: return std::to_string(Integer());
    case JsonTape::Type::kUnsigned: return std::to_string(Unsigned());
    case JsonTape::Type::kFloat: return std::string(Text());
    case JsonTape::Type::kObject: return "an object";
    case JsonTape::Type::kArray: return "an array";
    case JsonTape::Type::kString: {
      const std::string_view text = Text();
      // Strings over 40 characters are cut to 40 and closed with an ellipsis.
      return "\"" + std::string(text.substr(0, 40)) + (text.size() > 40 ? "...\"" : "\"");
    }
  }
  return "";
}

JsonValue::Iterator& JsonValue::Iterator::operator++() {
  // Jumps past the child's whole subtree to its next sibling; after the last child this equals the
  // parent's next, which is end().
  index_ = tape_->nodes_[index_].next;
  return *this;
}

JsonValue::Iterator JsonValue::begin() const {
  const bool container = IsObject() || IsArray();
  // Scalars answer begin equal to end, so loops over them do nothing; a default value gets index 0
  // for both.
  return {tape_, container ? index_ + 1 : end().index_};
}

JsonValue::Iterator JsonValue::end() const {
  return {tape_, tape_ == nullptr ? 0 : tape_->nodes_[index_].next};
}

}  // namespace hexlor
