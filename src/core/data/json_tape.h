#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hexlor {

class JsonTape;

// A value of a parsed JSON document: a view into its tape, valid while the tape lives. A
// default value stands for one that is not there (a member an object lacks).
class JsonValue {
 public:
  JsonValue() = default;

  explicit operator bool() const { return tape_ != nullptr; }
  bool IsObject() const;
  bool IsArray() const;
  bool IsString() const;
  // Integers without a sign are IsUnsigned as well.
  bool IsInteger() const;
  bool IsUnsigned() const;

  // Members of an object, elements of an array.
  std::size_t Size() const;
  // The member of that name, or a value that is not there.
  JsonValue Find(std::string_view key) const;
  std::int64_t Integer() const;
  std::uint64_t Unsigned() const;
  std::string_view Text() const;
  // The member's name, for a value that is a member of an object.
  std::string_view Key() const;
  // Scalars as written, shortened; objects and arrays by what they are ("an object").
  std::string Describe() const;

  // Walks the members or elements in document order.
  class Iterator {
   public:
    JsonValue operator*() const { return {tape_, index_}; }
    Iterator& operator++();
    bool operator!=(const Iterator& other) const { return index_ != other.index_; }

   private:
    friend class JsonValue;
    Iterator(const JsonTape* tape, std::uint32_t index) : tape_(tape), index_(index) {}
    const JsonTape* tape_;
    std::uint32_t index_;
  };
  Iterator begin() const;
  Iterator end() const;

 private:
  friend class JsonTape;
  JsonValue(const JsonTape* tape, std::uint32_t index) : tape_(tape), index_(index) {}

  const JsonTape* tape_ = nullptr;
  std::uint32_t index_ = 0;
};

// A parsed JSON document held compactly: nlohmann's parser reports each value (its SAX
// interface) and the tape keeps them in document order in one array, with every text in one
// string. Reading a large document this way costs a fraction of a tree of objects, which
// allocates for each member; values are read through JsonValue.
class JsonTape {
 public:
  // False with the parser's message (where and what) when text is not JSON.
  bool Parse(const std::string& text, std::string& error);
  JsonValue Root() const { return nodes_.empty() ? JsonValue() : JsonValue(this, 0); }

 private:
  friend class JsonValue;
  friend class JsonTapeBuilder;

  enum class Type : std::uint8_t { kNull, kBoolean, kInteger, kUnsigned, kFloat, kString, kObject, kArray };
  struct Node {
    Type type;
    std::uint16_t keyLength;  // a member's name: at keyAt in texts_
    std::uint32_t keyAt;
    std::uint32_t next;   // the index after this value and everything inside it
    std::uint32_t count;  // members or elements
    // An integer or a boolean; or where a string (a fraction's lexeme) stands in texts_.
    union {
      std::uint64_t bits;
      struct {
        std::uint32_t at;
        std::uint32_t length;
      } text;
    };
  };

  std::vector<Node> nodes_;
  std::string texts_;
};

}  // namespace hexlor
