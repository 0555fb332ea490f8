/*
 * Reads the rules file into scopes of ignore rules and picks the rules that hold for one block.
 * Parse_rules decodes the bytes, skips blank and comment lines and hands the others to
 * Parse_rule_line, which opens a new scope at a `block` line and adds any other rule to the scope
 * opened last. The order of lines therefore decides which blocks a rule applies to. Reading stops
 * at the first malformed line.
 */
#include "report/rules_file.h"

#include "base/decimal.h"
#include "report/cp932_text.h"
#include "report/file_text.h"
#include "report/glob_match.h"
#include "report/user_text.h"

namespace {

bool Is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view Skip_blanks(std::string_view text) {
  while (!text.empty() && Is_blank(text.front())) text.remove_prefix(1);
  return text;
}

// Takes the next blank-separated word off `text`.
std::string_view Next_word(std::string_view& text) {
  // From "  3 ," this returns "3" and leaves " ," in `text`. An empty result means that no word
  // was left.
  text = Skip_blanks(text);
  std::size_t end = 0;
  while (end < text.size() && !Is_blank(text[end])) ++end;
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

// A positive decimal number of at most nine digits.
bool Read_number(std::string_view text, std::size_t& value) {
  std::uint64_t number = 0;
  // The length is limited before parsing, which keeps the value below 1000000000. Zero is parsed
  // but refused at the end, because fields and positions count from 1.
  if (text.size() > 9 || !Parse_decimal(text, number)) return false;
  value = static_cast<std::size_t>(number);
  return value > 0;
}

// The words of a line of `count` words and an optional closing comment.
bool Read_words(std::string_view rest, std::size_t count, std::vector<std::string_view>& words) {
  words.clear();
  // The words are taken before a comment is looked for, so "ignore-field 2 #" has "#" as its
  // separator. A comment must have a blank before it: in "3-5#x" the "#" belongs to the word.
  for (std::size_t k = 0; k < count; ++k) {
    const std::string_view word = Next_word(rest);
    if (word.empty()) return false;
    words.push_back(word);
  }
  rest = Skip_blanks(rest);
  return rest.empty() || rest.front() == '#';
}

bool Read_columns(std::string_view text, Ignore_rule& rule) {
  const std::size_t dash = text.find('-');
  // "5-9" gives 5 to 9 and "5-" gives 5 to kTo_end. "-5" fails for want of a start, and "9-5"
  // fails in the last comparison.
  if (dash == std::string_view::npos || !Read_number(text.substr(0, dash), rule.from)) {
    return false;
  }
  const std::string_view to = text.substr(dash + 1);
  if (to.empty()) {
    rule.to = kTo_end;
    return true;
  }
  return Read_number(to, rule.to) && rule.to >= rule.from;
}

// SEP: one character, or \t for a TAB.
bool Read_separator(std::string_view text, char32_t& separator) {
  // Words are split at blanks, so a real TAB could never arrive here as a word; the two characters
  // \t stand for it.
  if (text == "\\t") {
    separator = U'\t';
    return true;
  }
  const int length = Read_utf8(text, 0, separator);
  // The one character must fill the whole word: "ab" is refused, a character of several bytes is
  // accepted.
  return length > 0 && static_cast<std::size_t>(length) == text.size();
}

// Reads one line that is no comment. False, with `error`, when malformed.
bool Parse_rule_line(std::string_view line, int number, Rule_set& out, std::string& error) {
  std::string_view rest = line;
  const std::string_view keyword = Next_word(rest);
  std::vector<std::string_view> words;
  Ignore_rule rule;
  rule.line = number;
  if (keyword == "block") {
    if (!Read_words(rest, 1, words)) {
      error = "block needs one file-name pattern";
      return false;
    }
    Rule_scope scope;
    // A scope applies to every block by default, so this must be turned off for the glob to count.
    scope.every_block = false;
    scope.glob = words[0];
    out.scopes.push_back(std::move(scope));
    return true;
  }
  if (keyword == "ignore-columns") {
    if (!Read_words(rest, 1, words) || !Read_columns(words[0], rule)) {
      error = "ignore-columns needs FROM-TO or FROM- (positions from 1, FROM <= TO)";
      return false;
    }
    rule.kind = Rule_kind::columns;
  } else if (keyword == "ignore-field") {
    if (!Read_words(rest, 2, words) || !Read_number(words[0], rule.field) ||
        !Read_separator(words[1], rule.separator)) {
      error = "ignore-field needs a field number from 1 and one separator character (\\t: TAB)";
      return false;
    }
    rule.kind = Rule_kind::field;
  } else if (keyword == "ignore-pattern") {
    // Read_words is not used here, because an expression may hold blanks and "#". Both belong to
    // the pattern, trailing blanks included.
    const std::string_view pattern = Skip_blanks(rest);
    if (pattern.empty()) {
      error = "ignore-pattern needs a regular expression";
      return false;
    }
    // Compiling the expression here turns a bad one into an error of its line, where std::wregex
    // would throw. Copies of the rule share the one compiled object.
    try {
      rule.pattern = std::make_shared<const std::wregex>(Utf8_to_wide(pattern),
                                                         std::regex_constants::ECMAScript);
    } catch (const std::regex_error& e) {
      error = "ignore-pattern: not a regular expression (" + std::string(e.what()) + ")";
      return false;
    }
    rule.kind = Rule_kind::pattern;
  } else {
    error = "unknown rule '" + std::string(keyword) +
            "' (block, ignore-columns, ignore-field or ignore-pattern)";
    return false;
  }
  // A rule before the first `block` line finds no scope; the default one created for it applies to
  // every block.
  if (out.scopes.empty()) out.scopes.emplace_back();
  out.scopes.back().rules.push_back(std::move(rule));
  return true;
}

}  // namespace

bool Parse_rules(std::string_view bytes, Rule_set& out, std::string& error) {
  out = Rule_set{};
  std::string text;
  if (!Decode_user_text(bytes, text)) {
    error = "neither UTF-8 nor Shift-JIS text";
    return false;
  }
  // The lines view the local `text`, which ends with this function, so whatever a rule keeps must
  // be copied out of it.
  const std::vector<std::string_view> lines = Split_lines(text);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string_view line = lines[k];
    const int number = static_cast<int>(k + 1);
    const std::string_view content = Skip_blanks(line);
    if (content.empty() || content.front() == '#') continue;
    std::string line_error;
    if (!Parse_rule_line(content, number, out, line_error)) {
      error = "line " + std::to_string(number) + ": " + line_error;
      return false;
    }
  }
  return true;
}

std::vector<const Ignore_rule*> Rules_for(const Rule_set& rules, std::string_view old_name,
                                          std::string_view new_name) {
  // The pointers lead into `rules`, which must outlive the result and not be changed while it is
  // in use.
  std::vector<const Ignore_rule*> out;
  for (const Rule_scope& scope : rules.scopes) {
    if (!scope.every_block && !Glob_matches(scope.glob, old_name) &&
        !Glob_matches(scope.glob, new_name)) {
      continue;
    }
    for (const Ignore_rule& rule : scope.rules) out.push_back(&rule);
  }
  return out;
}
