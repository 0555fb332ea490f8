// What the page shows of a check: the body lines whose differences the
// rules ignore or the baseline accepts, each with a note that names the rule
// or baseline line that covers it as FILE:LINE (the page dims them), and the
// counts of the check for the page's summary. The words come from the page.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "report/result_file.h"
#include "report/run_check.h"

// The page's words for a check, UTF-8.
struct Check_words {
  const char* check;
  const char* fresh;  // new differences
  const char* accepted;
  const char* ignored;
};

struct Line_mark {
  Difference_status status = Difference_status::ignored;  // ignored or accepted
  std::string note;                                       // e.g. "ignored: rules.txt:2, 5"
};

class Check_marks {
 public:
  // `rules_name` and `baseline_name` name the files in the notes.
  Check_marks(const Check_result& check, const std::string& rules_name,
              const std::string& baseline_name, const Check_words& words);

  // The mark of body line `line` of `file`, or nullptr for a line whose
  // difference is new or that shows none.
  const Line_mark* Of(const Result_file& file, std::size_t line) const;

  // e.g. "check: 2 new, 1 accepted, 5 ignored"
  const std::string& Counts() const { return counts_; }

 private:
  std::unordered_map<const Result_file*, std::unordered_map<std::size_t, Line_mark>> marks_;
  std::string counts_;
};
