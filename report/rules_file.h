// The rules of a check (vergla-report --rules FILE): which parts of the
// records are expected to differ and are left out of the verdict. One rule a
// line; `#` opens a comment line (and ends a `block`, `ignore-columns` or
// `ignore-field` line); `block GLOB` scopes the rules below it to the blocks
// whose old or new file name matches GLOB (before the first `block` line
// they apply to every block). The rules:
//   ignore-columns FROM-TO   character positions FROM to TO, 1-based (FROM- : to the end)
//   ignore-field N SEP       the N-th field of the record split at the character SEP (\t: TAB)
//   ignore-pattern REGEX     every match of REGEX (ECMAScript) in the decoded record; the
//                            rest of the line after the keyword and its blanks
// The check (report/run_check) reads them; report/ignored_text applies them.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

enum class Rule_kind { columns, field, pattern };

inline constexpr std::size_t kTo_end = std::numeric_limits<std::size_t>::max();

struct Ignore_rule {
  Rule_kind kind = Rule_kind::columns;
  int line = 0;           // its line in the rules file
  std::size_t from = 0;   // columns: first position, 1-based
  std::size_t to = 0;     // columns: last position, kTo_end for the rest of the record
  std::size_t field = 0;  // field: 1-based number
  char32_t separator = 0;
  std::shared_ptr<const std::wregex> pattern;
};

struct Rule_scope {
  bool every_block = true;  // the rules before the first `block` line
  std::string glob;         // UTF-8
  std::vector<Ignore_rule> rules;
};

struct Rule_set {
  std::vector<Rule_scope> scopes;
};

// Reads the rules file's bytes (UTF-8 or Shift-JIS). False, with `error`
// naming the line ("line 3: ..."), at the first malformed rule.
bool Parse_rules(std::string_view bytes, Rule_set& out, std::string& error);

// The rules that apply to a block with these old and new file names (UTF-8),
// in file order.
std::vector<const Ignore_rule*> Rules_for(const Rule_set& rules, std::string_view old_name,
                                          std::string_view new_name);
