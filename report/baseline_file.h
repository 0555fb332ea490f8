// The baseline of a check: differences accepted earlier (vergla-report
// --accept FILE writes one, --baseline FILE reads one). A UTF-8 text file,
// one difference a line, five TAB-separated fields: the block's old and new
// file names, the line code, the old and the new record text (empty for the
// side a record lacks). Record texts and not line numbers, so that a record
// that moved is still known. In the fields a backslash is written \\, a TAB
// \t, and a byte that does not decode or a control character \xNN. Lines
// that open with `#` and empty lines are comments.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A difference in the baseline's terms (its fields, already escaped).
struct Baseline_entry {
  std::string old_name;
  std::string new_name;
  std::string code;
  std::string old_text;
  std::string new_text;
  int line = 0;  // in the baseline file that held it; 0 for one not read from a file
};

// The baseline field of a Shift-JIS text (a name or a record).
std::string Baseline_field(std::string_view sjis);

// The entry's line without its line end.
std::string Baseline_line(const Baseline_entry& entry);

// The file's opening comment.
extern const char* const kBaseline_heading;

// Reads a baseline file's bytes. False, with `error` naming the line, when
// a line is not five fields or the text is not UTF-8.
bool Parse_baseline(std::string_view bytes, std::vector<Baseline_entry>& out, std::string& error);

// The entries of a baseline, each to be taken once by an equal difference
// (a difference that occurs twice needs two entries).
class Baseline_matcher {
 public:
  explicit Baseline_matcher(const std::vector<Baseline_entry>& entries);
  // Takes an entry equal to `entry`: its line, or 0 when none is left.
  int Take(const Baseline_entry& entry);
  // The entries no difference took, in file order.
  std::vector<const Baseline_entry*> Untaken() const;

 private:
  const std::vector<Baseline_entry>& entries_;
  std::vector<char> taken_;
  std::unordered_map<std::string, std::vector<std::size_t>> open_;  // line -> entries, last first
};
