// A small JSON reader for the tests of vergla-report's JSON file: parses the
// whole text strictly (objects, arrays, strings with escapes, integers,
// true, false, null) so that a test can read the file back and look at it.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Only the field that belongs to kind is filled; the others keep their defaults.
struct Json_value {
  enum class Kind { null, boolean, number, string, array, object } kind = Kind::null;
  bool boolean = false;
  long long number = 0;
  std::string text;
  std::vector<Json_value> items;
  std::map<std::string, Json_value> members;

  // An absent key gives one shared null value, so a chain of lookups through missing members ends
  // in null instead of failing.
  const Json_value& operator[](const std::string& key) const {
    static const Json_value missing;
    const auto found = members.find(key);
    return found == members.end() ? missing : found->second;
  }
  // An index past the end throws std::out_of_range, unlike a missing key.
  const Json_value& operator[](std::size_t k) const { return items.at(k); }
};

// Recursive descent over one view: the methods share at_, which only moves forward, and Value
// calls itself for members and items.
class Json_reader {
 public:
  // False when `text` is not one JSON value (with blanks around it).
  static bool Parse(std::string_view text, Json_value& out) {
    Json_reader reader(text);
    // Value stops after the first value, so the rest must be blanks only. On false, out may be
    // partly filled.
    return reader.Value(out) && (reader.Blanks(), reader.at_ == text.size());
  }

 private:
  explicit Json_reader(std::string_view text) : text_(text) {}

  void Blanks() {
    while (at_ < text_.size() && std::string_view(" \t\r\n").find(text_[at_]) != npos) ++at_;
  }
  // Blanks are skipped even when c does not follow; c itself is consumed only on a match.
  bool Take(char c) {
    Blanks();
    if (at_ < text_.size() && text_[at_] == c) return ++at_, true;
    return false;
  }
  bool Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  bool String(std::string& out) {
    if (!Take('"')) return false;
    while (at_ < text_.size() && text_[at_] != '"') {
      const char c = text_[at_++];
      // The cast keeps bytes from 0x80 up, negative where char is signed, from being refused as
      // control characters.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) return false;
      const char e = text_[at_++];
      // The two strings run in parallel: n is at index 5 of the first and the line feed at index 5
      // of the second.
      const std::string_view simple = "\"\\/bfnrt";
      const std::string_view meant = "\"\\/\b\f\n\r\t";
      if (simple.find(e) != npos) {
        out += meant[simple.find(e)];
      } else if (e == 'u' && at_ + 4 <= text_.size()) {
        const unsigned value = std::stoul(std::string(text_.substr(at_, 4)), nullptr, 16);
        at_ += 4;
        if (value >= 0x80) return false;  // the writer escapes only control characters
        out += static_cast<char>(value);
      } else {
        return false;
      }
    }
    // The loop stopped at a quote or at the end, so Take skips no blanks here.
    return Take('"');
  }
  // Expects a fresh out, since null leaves kind untouched and strings are appended to.
  bool Value(Json_value& out) {
    Blanks();
    if (at_ >= text_.size()) return false;
    const char c = text_[at_];
    if (c == '{') {
      out.kind = Json_value::Kind::object;
      ++at_;
      // The empty object is handled first because the loop demands a key, which also refuses a
      // trailing comma.
      if (Take('}')) return true;
      do {
        std::string key;
        if (!String(key) || !Take(':') || !Value(out.members[key])) return false;
      } while (Take(','));
      return Take('}');
    }
    if (c == '[') {
      out.kind = Json_value::Kind::array;
      ++at_;
      if (Take(']')) return true;
      do {
        out.items.emplace_back();
        if (!Value(out.items.back())) return false;
      } while (Take(','));
      return Take(']');
    }
    if (c == '"') {
      out.kind = Json_value::Kind::string;
      return String(out.text);
    }
    if (Word("null")) return true;
    if (Word("true") || Word("false")) {
      out.kind = Json_value::Kind::boolean;
      // The last two letters are "ue" after true and "se" after false.
      out.boolean = text_[at_ - 1] == 'e' && text_[at_ - 2] == 'u';
      return true;
    }
    const std::size_t start = at_;
    if (at_ < text_.size() && text_[at_] == '-') ++at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    // Nothing consumed means that no value starts here.
    if (at_ == start) return false;
    out.kind = Json_value::Kind::number;
    out.number = std::stoll(std::string(text_.substr(start, at_ - start)));
    return true;
  }

  static constexpr std::size_t npos = std::string_view::npos;
  std::string_view text_;
  std::size_t at_ = 0;
};
