/*
 * Builds, once in the constructor, a lookup from result file and line index to the mark shown
 * there, which Of then only reads. Files are keyed by the address of the Result_file that a
 * difference points to, so Of must be given that same object; an equal copy finds nothing.
 */
#include "report/check_marks.h"

namespace {

std::string Note_of(const Difference& difference, const std::string& rules_name,
                    const std::string& baseline_name, const Check_words& words) {
  if (difference.status == Difference_status::accepted) {
    return std::string(words.accepted) + ": " + baseline_name + ":" +
           std::to_string(difference.baseline_line);
  }
  // Every status but accepted ends here; the constructor has already skipped the fresh ones.
  std::string note = std::string(words.ignored) + ": " + rules_name + ":";
  for (std::size_t k = 0; k < difference.rule_lines.size(); ++k) {
    if (k > 0) note += ", ";
    note += std::to_string(difference.rule_lines[k]);
  }
  return note;
}

}  // namespace

Check_marks::Check_marks(const Check_result& check, const std::string& rules_name,
                         const std::string& baseline_name, const Check_words& words) {
  for (const Block_check& block : check.blocks) {
    for (const Difference& difference : block.differences) {
      if (difference.status == Difference_status::fresh) continue;
      const Line_mark mark{difference.status,
                           Note_of(difference, rules_name, baseline_name, words)};
      auto& lines = marks_[&difference.result->file];
      lines[difference.line_index] = mark;
      // A paired difference occupies two body lines and both get the same mark; SIZE_MAX says
      // there is no partner.
      if (difference.partner_index != SIZE_MAX) lines[difference.partner_index] = mark;
    }
  }
  counts_ = std::string(words.check) + ": " + std::to_string(check.fresh) + " " + words.fresh +
            ", " + std::to_string(check.accepted) + " " + words.accepted + ", " +
            std::to_string(check.ignored) + " " + words.ignored;
}

const Line_mark* Check_marks::Of(const Result_file& file, std::size_t line) const {
  const auto lines = marks_.find(&file);
  if (lines == marks_.end()) return nullptr;
  const auto found = lines->second.find(line);
  // The pointer leads into marks_, so it must not be used after this object is gone.
  return found == lines->second.end() ? nullptr : &found->second;
}
