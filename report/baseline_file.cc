/*
 * Turns differences into baseline lines and back, and matches a new check against them. Texts go
 * through Baseline_field first, so a TAB or line end inside one cannot be taken for a separator.
 * Parse_baseline leaves the fields escaped and Baseline_matcher compares whole joined lines, so
 * both sides must be escaped the same way.
 */
#include "report/baseline_file.h"

#include <algorithm>

#include "report/cp932_text.h"
#include "report/file_text.h"
#include "report/user_text.h"

const char* const kBaseline_heading =
    "# vergla-report baseline: old name, new name, line code, old record, new record "
    "(TAB-separated, UTF-8)";

namespace {

void Append_hex_byte(unsigned char byte, std::string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

// Splits a line at its TABs.
std::vector<std::string_view> Fields(std::string_view line) {
  // Empty fields are kept, also after a last TAB, so a difference without a new record still has
  // five.
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

}  // namespace

std::string Baseline_field(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size() + sjis.size() / 2);
  for (std::size_t position = 0; position < sjis.size();) {
    const Cp932_char c = Read_cp932_char(sjis, position);
    // A line feed comes out as \x0A here, while a backslash is doubled below, so that a backslash
    // and a t in a record stay distinct from an escaped TAB.
    if (!c.decoded || c.code_point < 0x20 || c.code_point == 0x7F) {
      if (c.decoded && c.code_point == U'\t') {
        out += "\\t";
      } else {
        for (int i = 0; i < c.length; ++i) {
          Append_hex_byte(static_cast<unsigned char>(sjis[position + i]), out);
        }
      }
    } else if (c.code_point == U'\\') {
      out += "\\\\";
    } else {
      Append_utf8(c.code_point, out);
    }
    position += c.length;
  }
  return out;
}

std::string Baseline_line(const Baseline_entry& entry) {
  return entry.old_name + '\t' + entry.new_name + '\t' + entry.code + '\t' + entry.old_text + '\t' +
         entry.new_text;
}

// After a bad line `out` still holds the entries before it, so use it only on success.
bool Parse_baseline(std::string_view bytes, std::vector<Baseline_entry>& out, std::string& error) {
  out.clear();
  std::string text;
  if (!Decode_user_text(bytes, text)) {
    error = "not UTF-8 text";
    return false;
  }
  const std::vector<std::string_view> lines = Split_lines(text);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string_view line = lines[k];
    // Counted from 1, with comments and empty lines included, which leaves 0 free for Take to mean
    // no match.
    const int number = static_cast<int>(k + 1);
    if (line.empty() || line.front() == '#') continue;
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() != 5 || fields[2].empty()) {
      error = "line " + std::to_string(number) +
              ": not a difference (old name, new name, line code, old record, new record, "
              "separated by TABs)";
      return false;
    }
    out.push_back({std::string(fields[0]), std::string(fields[1]), std::string(fields[2]),
                   std::string(fields[3]), std::string(fields[4]), number});
  }
  return true;
}

// Keeps a reference to `entries`, which must outlive the matcher unchanged.
Baseline_matcher::Baseline_matcher(const std::vector<Baseline_entry>& entries)
    : entries_(entries), taken_(entries.size(), 0) {
  // Going backwards puts the earliest entry at the back of its list: equal entries 2 and 5 are
  // stored as 5, 2, and Take pops 2 first.
  for (std::size_t k = entries.size(); k-- > 0;) {
    open_[Baseline_line(entries[k])].push_back(k);
  }
}

int Baseline_matcher::Take(const Baseline_entry& entry) {
  const auto found = open_.find(Baseline_line(entry));
  if (found == open_.end() || found->second.empty()) return 0;
  const std::size_t k = found->second.back();
  found->second.pop_back();
  taken_[k] = 1;
  return entries_[k].line;
}

std::vector<const Baseline_entry*> Baseline_matcher::Untaken() const {
  std::vector<const Baseline_entry*> out;
  for (std::size_t k = 0; k < entries_.size(); ++k) {
    if (taken_[k] == 0) out.push_back(&entries_[k]);
  }
  return out;
}
