#include "report/page_writer.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "report/cp932_text.h"
#include "report/html_text.h"
#include "report/page_style.h"
#include "report/path_text.h"
#include "report/sjis_trim.h"

namespace {

constexpr int kEqual = static_cast<int>(Line_code::equal);
// What a summary entry shows for a count of a block with several line ranges.
constexpr std::string_view kStars = "*****";

const char* Verdict_word(Verdict verdict) {
  switch (verdict) {
    case Verdict::all_match:
      return "all match";
    case Verdict::differ:
      return "differ";
    case Verdict::parameter_error:
      return "parameter error";
    default:
      return "not compared";
  }
}

const char* Verdict_class(Verdict verdict) {
  switch (verdict) {
    case Verdict::all_match:
      return "v-all";
    case Verdict::differ:
      return "v-diff";
    case Verdict::parameter_error:
      return "v-perr";
    default:
      return "v-none";
  }
}

const char* Code_word(int code) {
  switch (code) {
    case static_cast<int>(Line_code::equal):
      return "equal";
    case static_cast<int>(Line_code::key_match):
      return "key match";
    case static_cast<int>(Line_code::positional):
      return "positional";
    case static_cast<int>(Line_code::old_only):
      return "old only";
    case static_cast<int>(Line_code::new_only):
      return "new only";
    default:
      return "unreadable";
  }
}

void Append_verdict(Verdict verdict, std::string& out) {
  out += "<span class=\"v ";
  out += Verdict_class(verdict);
  out += "\">";
  out += Verdict_word(verdict);
  out += "</span>";
}

std::string Section_id(const Block_report& block, const Range_result* result) {
  std::string id = "b" + std::to_string(block.number);
  if (result != nullptr && result->range != 0) id += "-" + std::to_string(result->range);
  return id;
}

// ---- the page head and the summary table ----

void Write_problems(const Run_report& run, std::string& out) {
  if (run.problems.empty()) return;
  out += "<ul class=\"problems\">";
  for (const std::string& problem : run.problems) {
    out += "<li>";
    Append_escaped(problem, out);
    out += "</li>";
  }
  out += "</ul>\n";
}

void Write_verdict_counts(const Run_report& run, std::string& out) {
  const Verdict order[] = {Verdict::all_match, Verdict::differ, Verdict::parameter_error,
                           Verdict::not_compared};
  out += "<p class=\"meta\" id=\"verdicts\">";
  out += Group_digits(static_cast<long long>(run.blocks.size()));
  out += run.blocks.size() == 1 ? " block:" : " blocks:";
  for (const Verdict verdict : order) {
    const auto count = std::count_if(run.blocks.begin(), run.blocks.end(),
                                     [&](const Block_report& b) { return b.verdict == verdict; });
    out += " <span class=\"v ";
    out += Verdict_class(verdict);
    out += "\" data-verdict=\"";
    out += Verdict_word(verdict);
    out += "\">";
    out += Group_digits(count);
    out += " ";
    out += Verdict_word(verdict);
    out += "</span>";
  }
  out += "</p>\n";
}

// The value of a count as a header gives it: decimal digits. False for any
// other text ("*****", a missing value).
bool Read_count(std::string_view text, long long& value) {
  if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != text.npos) {
    return false;
  }
  value = std::stoll(std::string(text));
  return true;
}

// Appends a count as the file gives it, its digits grouped by three.
void Append_count(std::string_view text, std::string& out) {
  long long value = 0;
  if (Read_count(text, value)) {
    out += Group_digits(value);
  } else {
    Append_sjis(text, out);
  }
}

// Appends a cell of the summary table; a count right-aligned.
void Append_cell(std::string_view sjis, bool count, std::string& out) {
  out += count ? "<td class=\"r\">" : "<td>";
  if (count) {
    Append_count(sjis, out);
  } else {
    Append_sjis(sjis, out);
  }
  out += "</td>";
}

// A count of the summary table: the header's, or for a block with several
// line ranges (whose summary entry shows "*****") the sum over its ranges.
std::string Block_count(const Block_report& block, const Result_header& header,
                        std::string Result_header::*field) {
  const std::string& value = header.*field;
  if (value != kStars || block.results.empty()) return value;
  long long sum = 0;
  for (const Range_result& result : block.results) {
    long long count = 0;
    if (!result.loaded || !Read_count(result.file.header.*field, count)) return value;
    sum += count;
  }
  return std::to_string(sum);
}

void Write_summary_table(const Run_report& run, std::string& out) {
  out +=
      "<table class=\"sum\" id=\"summary\"><thead><tr><th>Block</th><th>Verdict</th>"
      "<th>Old file</th><th>New file</th><th>Old records</th><th>New records</th>"
      "<th>Equal</th><th>Paired, different</th><th>Old only</th><th>New only</th>"
      "<th>Seconds</th></tr></thead><tbody>\n";
  for (const Block_report& block : run.blocks) {
    const Result_header* header = block.in_summary ? &block.entry : Block_header(block);
    const std::string id = Section_id(block, nullptr);
    out += "<tr data-block=\"";
    out += std::to_string(block.number);
    out += "\"><td class=\"r\"><a href=\"#" + id + "\">" + std::to_string(block.number) +
           "</a></td><td>";
    Append_verdict(block.verdict, out);
    out += "</td>";
    const Result_header empty;
    const Result_header& h = header != nullptr ? *header : empty;
    Append_cell(h.old_name, false, out);
    Append_cell(h.new_name, false, out);
    Append_cell(h.old_count, true, out);
    Append_cell(h.new_count, true, out);
    Append_cell(Block_count(block, h, &Result_header::record_match_count), true, out);
    Append_cell(Block_count(block, h, &Result_header::key_match_count), true, out);
    Append_cell(Block_count(block, h, &Result_header::old_unmatch_count), true, out);
    Append_cell(Block_count(block, h, &Result_header::new_unmatch_count), true, out);
    Append_cell(h.seconds, true, out);
    out += "</tr>\n";
  }
  out += "</tbody></table>\n";
}

// ---- a header in compact form ----

void Write_unmatch_list(const char* side, std::string_view list, std::string& out) {
  out += side;
  out += " ";
  if (list.empty()) {
    out += "none";
    return;
  }
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t slash = list.find('/', start);
    if (slash == std::string_view::npos) slash = list.size();
    const std::string_view item = Trim_blanks(list.substr(start, slash - start));
    if (!item.empty()) {
      out += "<span class=\"chip\">";
      Append_sjis(item, out);
      out += "</span>";
    }
    start = slash + 1;
  }
}

void Write_file_row(const char* side, const std::string& name, const std::string& count,
                    const std::string& window, std::string& out) {
  out += "<tr><th>";
  out += side;
  out += "</th><td><span class=\"src\">";
  if (name.empty()) {
    out += "(no name)";
  } else {
    Append_sjis(name, out);
  }
  out += "</span> &middot; ";
  Append_count(count, out);
  out += " records";
  if (!window.empty()) {
    out += ", ";
    Append_count(window, out);
    out += " in the line range";
  }
  out += "</td></tr>";
}

bool Has_digit(std::string_view text) {
  return text.find_first_of("0123456789") != std::string_view::npos;
}

// What a compact header shows: a block's header all of it; the header of
// one line range of a block only what differs from range to range.
enum class Header_form { block, range };

void Write_header(const Result_header& h, Header_form form, std::string& out) {
  out += "<table class=\"hd\">";
  Write_file_row("Old", h.old_name, h.old_count, h.old_window, out);
  Write_file_row("New", h.new_name, h.new_count, h.new_window, out);
  if (h.record_match_count != kStars) {
    out += "<tr><th>Records</th><td>";
    Append_count(h.record_match_count, out);
    out += " equal &middot; ";
    Append_count(h.key_match_count, out);
    out += " paired but different &middot; ";
    Append_count(h.old_unmatch_count, out);
    out += " old only &middot; ";
    Append_count(h.new_unmatch_count, out);
    out += " new only</td></tr>";
  }
  if (h.old_unmatch_list != kStars || h.new_unmatch_list != kStars) {
    out += "<tr><th>Unmatched ranges</th><td class=\"ul\">";
    Write_unmatch_list("old", h.old_unmatch_list, out);
    out += "<br>";
    Write_unmatch_list("new", h.new_unmatch_list, out);
    out += "</td></tr>";
  }
  if (Has_digit(h.new_range) || Has_digit(h.old_range)) {
    out += "<tr><th>Line range</th><td>";
    Append_sjis(h.new_range, out);
    out += "<br>";
    Append_sjis(h.old_range, out);
    out += "</td></tr>";
  }
  if (form == Header_form::range) {
    out += "</table>\n";
    return;
  }
  if (!h.binary_size.empty()) {
    out += "<tr><th>Binary record size</th><td>";
    Append_sjis(h.binary_size, out);
    out += " bytes</td></tr>";
  }
  out += "<tr><th>Options</th><td>";
  for (std::size_t k = 0; k < h.options.size(); ++k) {
    if (k > 0) out += " &middot; ";
    Append_sjis(h.options[k].first, out);
    const std::string& value = h.options[k].second;
    const std::size_t colon = value.rfind(':');
    out += ": ";
    Append_sjis(colon == std::string::npos ? value : Trim_blanks(value.substr(colon + 1)), out);
  }
  out += "</td></tr><tr><th>Run</th><td>";
  Append_sjis(h.date, out);
  out += " &middot; ";
  Append_sjis(h.seconds, out);
  out += " s</td></tr>";
  if (!h.key_lines.empty()) {
    out += "<tr><th>Key</th><td><details><summary>key definition</summary><pre>";
    for (const std::string& line : h.key_lines) {
      Append_sjis(line, out);
      out += "\n";
    }
    out += "</pre></details></td></tr>";
  }
  out += "</table>\n";
}

// ---- the record table ----

// Which body lines are written out: those within `context` lines of a line
// that is not an equal pair.
std::vector<char> Written_lines(const std::vector<int>& codes, int context) {
  const long long n = static_cast<long long>(codes.size());
  std::vector<char> written(codes.size(), 0);
  long long last = std::numeric_limits<int>::min();
  for (long long i = 0; i < n; ++i) {
    if (codes[i] != kEqual) last = i;
    if (i - last <= context) written[i] = 1;
  }
  long long next = std::numeric_limits<long long>::max() / 2;
  for (long long i = n - 1; i >= 0; --i) {
    if (codes[i] != kEqual) next = i;
    if (next - i <= context) written[i] = 1;
  }
  return written;
}

long long Collapsed_count(const Result_file& file, int context) {
  if (file.body != Body_kind::records) return 0;
  const std::vector<char> written = Written_lines(file.codes, context);
  return std::count(written.begin(), written.end(), 0);
}

void Write_data_cell(const char* side, std::string_view data, std::string_view unmatched,
                     std::string_view upper, std::string_view lower, bool hex, std::string& out) {
  std::vector<Byte_range> ranges;
  Parse_unmatched_ranges(unmatched, ranges);
  out += "<td class=\"t ";
  out += side;
  out += "\">";
  if (hex) {
    Append_hex_record(data, upper, lower, ranges, out);
  } else {
    Append_marked_record(data, ranges, out);
  }
  out += "</td>";
}

struct Row_flags {
  bool hidden = false;  // inside a collapsed run
  bool group = false;   // the first of a run of differences
};

void Write_record_row(std::string_view line, int code, bool hex, Row_flags flags,
                      std::string& out) {
  out += "<tr class=\"";
  if (code == kUnreadable) {
    out += "bad d";
  } else {
    out += "k" + std::to_string(code);
    if (code != kEqual) out += " d";
  }
  if (flags.group) out += " g";
  out += flags.hidden ? "\" hidden>" : "\">";
  out += "<td class=\"c\">";
  out += Code_word(code);
  out += "</td>";
  Record_line record;
  if (code == kUnreadable || !Parse_record_line(line, record)) {
    out += "<td colspan=\"4\" class=\"t\">";
    Append_sjis(line, out);
    out += "</td></tr>\n";
    return;
  }
  out += "<td class=\"n\">";
  out += record.old_number;
  out += "</td>";
  if (code == static_cast<int>(Line_code::new_only)) {
    out += "<td class=\"t o\"></td>";
  } else {
    Write_data_cell("o", record.old_data, record.old_unmatched, record.old_upper_hex,
                    record.old_lower_hex, hex, out);
  }
  out += "<td class=\"n\">";
  out += record.new_number;
  out += "</td>";
  if (code == static_cast<int>(Line_code::old_only)) {
    out += "<td class=\"t w\"></td>";
  } else {
    Write_data_cell("w", record.new_data, record.new_unmatched, record.new_upper_hex,
                    record.new_lower_hex, hex, out);
  }
  out += "</tr>\n";
}

// The row that stands for lines [first, last] of a collapsed run.
void Write_fold_row(const Result_file& file, std::size_t first, std::size_t last, bool with_records,
                    std::string& out) {
  Record_line a;
  Record_line b;
  const bool numbered =
      Parse_record_line(file.lines[first], a) && Parse_record_line(file.lines[last], b);
  std::string text = Group_digits(static_cast<long long>(last - first + 1));
  text += last == first ? " equal record" : " equal records";
  if (numbered) {
    text += " (old " + std::string(a.old_number) + "&ndash;" + std::string(b.old_number) +
            ", new " + std::string(a.new_number) + "&ndash;" + std::string(b.new_number) + ")";
  }
  out += "<tr class=\"fold\"><td colspan=\"5\">";
  if (with_records) {
    out += "<button type=\"button\" class=\"fold\" aria-expanded=\"false\" data-n=\"";
    out += std::to_string(last - first + 1);
    out += "\">" + text + "</button>";
  } else {
    out += text + " &middot; not written into this page (vergla-report --all writes them)";
  }
  out += "</td></tr>\n";
}

// The record table is written as a run of tables of about kChunk_rows rows,
// all with the same fixed column widths: a browser then lays out and paints
// only the chunks in view (one table of many thousand rows is laid out anew
// as it loads, which takes a minute for a large result).
constexpr std::size_t kChunk_rows = 256;
constexpr const char* kColumns =
    "<colgroup><col class=\"c\"><col class=\"n\"><col><col class=\"n\"><col></colgroup>";

void Write_records(const Result_file& file, const Page_options& options, bool with_records,
                   std::string& out) {
  out += "<table class=\"rec\">";
  out += kColumns;
  out +=
      "<thead><tr><th>Line code</th><th>Old #</th><th>Old record</th><th>New #</th><th>New "
      "record</th></tr></thead><tbody>\n";
  const std::vector<char> written = Written_lines(file.codes, options.context);
  const std::size_t n = file.lines.size();
  std::size_t rows = 0;  // in the current chunk
  for (std::size_t i = 0; i < n;) {
    // A chunk ends only before a written row or a collapsed run, so that a
    // collapsed row and the records it hides stay in one table.
    if (rows >= kChunk_rows) {
      out += "</tbody></table>\n<table class=\"rec\">";
      out += kColumns;
      out += "<tbody>\n";
      rows = 0;
    }
    if (written[i]) {
      const bool group = file.codes[i] != kEqual && (i == 0 || file.codes[i - 1] == kEqual);
      Write_record_row(file.lines[i], file.codes[i], file.hex_columns, {false, group}, out);
      ++i;
      ++rows;
      continue;
    }
    std::size_t end = i;
    while (end + 1 < n && !written[end + 1]) ++end;
    Write_fold_row(file, i, end, with_records, out);
    ++rows;
    if (with_records) {
      for (std::size_t k = i; k <= end; ++k) {
        Write_record_row(file.lines[k], file.codes[k], file.hex_columns, {true, false}, out);
      }
    }
    i = end + 1;
  }
  out += "</tbody></table>\n";
}

void Write_body(const Result_file& file, const Page_options& options, bool with_records,
                std::string& out) {
  switch (file.body) {
    case Body_kind::none:
      out += "<p class=\"meta\">No records: the comparison was not made.</p>\n";
      break;
    case Body_kind::all_match:
      out += "<p class=\"box\">";
      Append_sjis(file.box_text, out);
      out += "</p>\n";
      break;
    case Body_kind::records:
      Write_records(file, options, with_records, out);
      break;
  }
}

void Write_result(const Block_report& block, const Range_result& result, bool own_header,
                  const Page_options& options, bool with_records, std::string& out) {
  const bool range = result.range != 0;
  if (range) {
    out += "<section class=\"rng\" id=\"" + Section_id(block, &result) + "\"><h3>B" +
           std::to_string(block.number) + "-" + std::to_string(result.range) + " &middot; ";
  } else {
    out += "<p>";
  }
  out += "<span class=\"src\">";
  Append_sjis(result.name, out);
  out += "</span>";
  const char* const close = range ? "</h3>\n" : "</p>\n";
  if (!result.loaded) {
    out += " <span class=\"missing\">";
    Append_escaped(result.problem, out);
    out += "</span>";
    out += close;
  } else {
    out += close;
    if (own_header) Write_header(result.file.header, Header_form::range, out);
    Write_body(result.file, options, with_records, out);
  }
  if (range) out += "</section>\n";
}

void Write_block(const Block_report& block, const Page_options& options, bool with_records,
                 std::string& out) {
  const std::string id = Section_id(block, nullptr);
  out += "<section class=\"blk\" id=\"" + id + "\" data-verdict=\"";
  out += Verdict_word(block.verdict);
  out += "\"><h2><a href=\"#" + id + "\">Block " + std::to_string(block.number) + "</a> ";
  Append_verdict(block.verdict, out);
  out += "</h2>\n";
  const Result_header* header = Block_header(block);
  if (header != nullptr) Write_header(*header, Header_form::block, out);
  if (block.results.empty()) {
    out += "<p class=\"missing\">The pass file names no result file of this block.</p>\n";
  }
  const bool own_headers = block.results.size() > 1;
  for (const Range_result& result : block.results) {
    Write_result(block, result, own_headers, options, with_records, out);
  }
  out += "</section>\n";
}

}  // namespace

void Write_page(const Run_report& run, const Page_options& options, std::string& out) {
  long long collapsed = 0;
  for (const Block_report& block : run.blocks) {
    for (const Range_result& result : block.results) {
      collapsed += Collapsed_count(result.file, options.context);
    }
  }
  const bool with_records = options.all_records || collapsed <= kAuto_collapsed_records;

  out += "<!DOCTYPE html>\n<html lang=\"ja\"><head><meta charset=\"utf-8\"><title>";
  Append_sjis(run.summary_name, out);
  out += " &middot; comparison report</title><style>";
  out += kPage_style;
  out +=
      "</style></head><body>\n<h1>Comparison report</h1>\n<p class=\"meta\">Folder <span "
      "class=\"src\">";
  std::error_code ignored;
  Append_escaped(Path_text(std::filesystem::absolute(run.folder, ignored)), out);
  out += "</span> &middot; summary <span class=\"src\">";
  Append_sjis(run.summary_name, out);
  out += "</span></p>\n";
  if (!run.environment.empty()) {
    out += "<p class=\"meta\">";
    Append_sjis(run.environment, out);
    out += "<br>";
    Append_sjis(run.counts, out);
    out += "</p>\n";
  }
  Write_verdict_counts(run, out);
  Write_problems(run, out);
  out +=
      "<p class=\"meta keys\">Keys: <kbd>n</kbd> next difference, <kbd>p</kbd> previous "
      "difference.</p>\n";
  Write_summary_table(run, out);
  for (const Block_report& block : run.blocks) Write_block(block, options, with_records, out);
  out += "<script>";
  out += kPage_script;
  out += "</script>\n</body></html>\n";
}
