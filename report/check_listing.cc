/*
 * Turns a finished check into the text the report program prints, built up in one string.
 * Check_listing hands that string down through the append helpers, so the order of the calls is
 * the order of the text: blocks, stale entries, totals. File names and record texts are decoded
 * from code page 932 as they are appended, while block errors and baseline lines go in unchanged.
 * The counts come ready-made from the check result and are not recounted here.
 */
#include "report/check_listing.h"

#include "report/cp932_text.h"

namespace {

void Append_side(const char* label, std::size_t number, std::string_view text, std::string& out) {
  out += label;
  // Number 0 means that this side has no record, so a dash stands for both number and text.
  if (number == 0) {
    out += " -";
    return;
  }
  out += " " + std::to_string(number) + " \"" + Cp932_to_utf8(text) + "\"";
}

void Append_counts(std::size_t fresh, std::size_t accepted, std::size_t ignored, std::string& out) {
  out += "new " + std::to_string(fresh) + "  accepted " + std::to_string(accepted) + "  ignored " +
         std::to_string(ignored);
}

void Append_block(const Block_check& block, std::string& out) {
  out += "block " + std::to_string(block.block->number) + "  " + Check_verdict_word(block.verdict) +
         "  ";
  if (block.verdict == Check_verdict::error) {
    out += block.error;
  } else {
    Append_counts(block.fresh, block.accepted, block.ignored, out);
  }
  out += "  " + Cp932_to_utf8(block.old_name) + " -> " + Cp932_to_utf8(block.new_name) + "\n";
  std::size_t named = 0;
  for (const Difference& difference : block.differences) {
    if (difference.status != Difference_status::fresh) continue;
    // The limit is tested before a line is written, so exactly five new differences give no
    // remainder line, and eight give five lines and "... 3 more new". The subtraction needs
    // block.fresh to count the fresh entries of this list.
    if (named == kNamed_differences) {
      out += "  ... " + std::to_string(block.fresh - named) + " more new\n";
      break;
    }
    out += "  new: " + Describe_difference(difference) + "\n";
    ++named;
  }
}

}  // namespace

const char* Check_verdict_word(Check_verdict verdict) {
  switch (verdict) {
    case Check_verdict::pass:
      return "pass";
    case Check_verdict::fail:
      return "fail";
    default:
      return "error";
  }
}

std::string Describe_difference(const Difference& difference) {
  std::string out = difference.code + " ";
  Append_side("old", difference.old_number, difference.old_text, out);
  out += " | ";
  Append_side("new", difference.new_number, difference.new_text, out);
  return out;
}

std::string Describe_stale(const Baseline_entry& entry, const std::string& baseline_name) {
  return "stale: " + baseline_name + " line " + std::to_string(entry.line) + ": " +
         Baseline_line(entry);
}

std::string Check_listing(const Check_result& check, const std::string& baseline_name) {
  std::string out;
  for (const Block_check& block : check.blocks) Append_block(block, out);
  for (const Baseline_entry& entry : check.stale) {
    out += Describe_stale(entry, baseline_name) + "\n";
  }
  out += "total  " + std::to_string(check.blocks.size()) +
         " blocks: " + std::to_string(check.passed) + " pass, " + std::to_string(check.failed) +
         " fail, " + std::to_string(check.errors) + " error;  ";
  Append_counts(check.fresh, check.accepted, check.ignored, out);
  out += "  stale " + std::to_string(check.stale.size()) + "\n";
  return out;
}
