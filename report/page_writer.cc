/*
 * Turns the report of a comparison run into HTML: one run page, and continuation pages for results
 * with more rows than fit inline. Write_pages first makes the rows of all result files, decides
 * from their total whether collapsed records are written out, and then has one Page append the run
 * page to `out`, block by block. Each result draws on a page-wide row budget; what exceeds it goes
 * to pages built on several threads and handed in order to `write_part`. A false from `write_part`
 * ends the work and is passed up to the caller.
 */
#include "report/page_writer.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "common/result_format.h"
#include "report/body_rows.h"
#include "report/cp932_text.h"
#include "report/html_text.h"
#include "report/page_style.h"
#include "report/path_text.h"
#include "report/sjis_trim.h"

namespace {

// Codes are compared as plain ints because a line's code can also be kUnreadable, which
// Write_record_row tests on the same value.
constexpr int kEqual = static_cast<int>(Line_code::equal);
// What a summary entry shows for a count of a block with several line ranges.
constexpr std::string_view kStars = result_format::kStars;

// The verdict as the page's script and tests read it, whatever the language.
const char* Verdict_key(Verdict verdict) {
  // These strings land in the data-verdict attributes, so they stay English in both page
  // languages, and a reworded one must be changed wherever it is read. A value outside the three
  // cases reads as not compared.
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

// The word comes from the line's own code. Write_record_row does not ask here for a changed pair,
// which has no code in the file. A value outside the five named codes gets the word for an
// unreadable line.
const char* Code_word(const Page_words& words, int code) {
  switch (code) {
    case static_cast<int>(Line_code::equal):
      return words.code_equal;
    case static_cast<int>(Line_code::key_match):
      return words.code_key_match;
    case static_cast<int>(Line_code::positional):
      return words.code_positional;
    case static_cast<int>(Line_code::old_only):
      return words.code_old_only;
    case static_cast<int>(Line_code::new_only):
      return words.code_new_only;
    default:
      return words.code_unreadable;
  }
}

// Block 3 gives "b3" and its line range 2 gives "b3-2"; a null result or a range of 0 means the
// block as a whole. The id serves as section anchor, as link target and as the stem of
// continuation file names, so they agree only as long as all are built here.
std::string Section_id(const Block_report& block, const Range_result* result) {
  std::string id = "b" + std::to_string(block.number);
  if (result != nullptr && result->range != 0) id += "-" + std::to_string(result->range);
  return id;
}

// The value of a count as a header gives it: decimal digits. False for any
// other text ("*****", a missing value).
bool Read_count(std::string_view text, long long& value) {
  // Fifteen digits fit easily in a long long, so std::stoll cannot overflow and throw. The empty
  // text needs its own test because find_first_not_of finds nothing wrong with it. On false,
  // `value` is left untouched.
  if (text.empty() || text.size() > 15 || text.find_first_not_of("0123456789") != text.npos) {
    return false;
  }
  value = std::stoll(std::string(text));
  return true;
}

// Appends a count as the file gives it, its digits grouped by three.
void Append_count(std::string_view text, std::string& out) {
  // Text that is not a plain number, such as the stars of a block with several ranges, is shown as
  // it stands instead of being dropped or turned into 0.
  long long value = 0;
  if (Read_count(text, value)) {
    out += Group_digits(value);
  } else {
    Append_sjis(text, out);
  }
}

// Tells a line range that holds numbers from one that is blank or just a label; Write_header
// leaves the row out when neither side has a digit.
bool Has_digit(std::string_view text) {
  return text.find_first_of("0123456789") != std::string_view::npos;
}

// The date of the run: that of its first readable header.
std::string Run_date(const Run_report& run) {
  // Blocks are tried in order, and within a block the result files come before the summary entry,
  // so a block whose files did not load can still supply a date. Empty dates are passed over; if
  // none is found, Title leaves the date out.
  for (const Block_report& block : run.blocks) {
    for (const Range_result& result : block.results) {
      if (result.loaded && !result.file.header.date.empty()) return result.file.header.date;
    }
    if (block.in_summary && !block.entry.date.empty()) return block.entry.date;
  }
  return "";
}

// The threads that make continuation pages: the hardware's, at most 8.
std::size_t Page_threads() {
  // hardware_concurrency may return 0 when the number is unknown. The lower bound of 1 matters:
  // Write_records steps its batch loop by this value and would never advance with 0.
  const unsigned hardware = std::thread::hardware_concurrency();
  return std::clamp<std::size_t>(hardware, 1, 8);
}

// The run's folder as the page names it: absolute, without "." steps or a
// closing separator.
std::filesystem::path Run_folder(const Run_report& run) {
  // The error_code form keeps a failing lookup from throwing. A normalized path can end in a
  // separator, which leaves its filename empty; the parent path is then the same folder without
  // it, as "/data/run/" becomes "/data/run".
  std::error_code ignored;
  std::filesystem::path folder = std::filesystem::absolute(run.folder, ignored).lexically_normal();
  if (folder.filename().empty() && folder.has_parent_path()) folder = folder.parent_path();
  return folder;
}

// What a compact header shows: a block's header all of it; the header of
// one line range of a block only what differs from range to range.
enum class Header_form { block, range };

// Writes one page: the run's or a continuation page.
class Page {
 public:
  // Keeps references to the run, the options, the links, the bodies and the callback, so all of
  // them must outlive the page. `bodies` is not const because Write_result cuts each body into
  // parts while the page is being written.
  Page(const Run_report& run, const Page_options& options, const Page_links& links,
       const Part_writer& write_part, std::vector<std::vector<Body_rows>>& bodies,
       bool with_records)
      : run_(run),
        bodies_(bodies),
        options_(options),
        words_(Words_for(options.language)),
        links_(links),
        write_part_(write_part),
        with_records_(with_records),
        page_rows_left_(options.page_rows) {}

  bool Write_run_page(std::string& out);

 private:
  void Write_head(const std::string& title, std::string& out) const;
  void Write_tail(std::string& out) const;
  std::string Title() const;
  void Append_verdict(Verdict verdict, std::string& out) const;
  void Write_problems(std::string& out) const;
  void Write_ended_early(std::string& out) const;
  void Write_lines_box(const char* heading, const std::vector<std::string>& lines,
                       std::string& out) const;
  void Write_verdict_counts(std::string& out) const;
  void Write_summary_table(std::string& out) const;
  void Write_unmatch_list(const char* side, std::string_view list, std::string& out) const;
  void Write_file_row(const char* side, const std::string& name, const std::string& count,
                      const std::string& window, std::string& out) const;
  void Write_counts_row(const Result_header& h, const Row_counts* counts, std::string& out) const;
  void Write_header(const Result_header& h, Header_form form, const Row_counts* counts,
                    std::string& out) const;
  bool Write_block(const Block_report& block, std::string& out);
  bool Write_result(const Block_report& block, const Range_result& result, Body_rows& body,
                    bool own_header, std::string& out);
  bool Write_records(const Block_report& block, const Range_result& result, const Body_rows& body,
                     std::string& out);
  void Write_rows(const Result_file& file, const Body_rows& body, std::size_t from, std::size_t to,
                  const Char_options& chars, std::string& out) const;
  void Write_record_row(const Result_file& file, const Page_row& row, bool group,
                        const Char_options& chars, std::string& out) const;
  void Write_fold_row(const Result_file& file, const Page_row& row, std::string& out) const;
  // The const is needed: several threads run this at once on the same Page, so neither it nor what
  // it calls may change a member.
  void Write_part_page(const Block_report& block, const Range_result& result, const Body_rows& body,
                       std::size_t part, const Char_options& chars, std::string& page) const;
  void Write_part_nav(const Block_report& block, const std::string& id, std::size_t part,
                      std::size_t parts, std::string& out) const;
  // `part` counts from 0 and the file name from 1: part 1 of "b3" is "b3-2.html". Part 0 has no
  // file, since its rows stand in the run page.
  std::string Part_name(const std::string& id, std::size_t part) const {
    return id + "-" + std::to_string(part + 1) + ".html";
  }

  const Run_report& run_;
  std::vector<std::vector<Body_rows>>& bodies_;  // per block, per result file
  const Page_options& options_;
  const Page_words& words_;
  const Page_links& links_;
  const Part_writer& write_part_;
  // Settled once for all pages of the run. True: the records of a collapsed run are written,
  // hidden, after its fold row. False: the fold row only gives their count.
  bool with_records_;
  // Rows the run page may still take inline. Write_records lowers it after each result, so results
  // late in a long run may show fewer rows before their continuation link.
  std::size_t page_rows_left_;
};

// Returns finished HTML, with entities in it and the outside text already converted; callers must
// not escape it again.
std::string Page::Title() const {
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::absolute(run_.folder, ignored);
  std::string title;
  // A folder given with a closing separator has an empty filename, so the name is then taken from
  // its parent path.
  Append_escaped(
      Path_text(folder.filename().empty() ? folder.parent_path().filename() : folder.filename()),
      title);
  title += " &middot; ";
  Append_sjis(run_.base_name.empty() ? run_.summary_name : run_.base_name, title);
  const std::string date = Run_date(run_);
  if (!date.empty()) {
    title += " &middot; ";
    Append_sjis(Trim_blanks(date), title);
  }
  title += " &middot; ";
  title += words_.report;
  return title;
}

// `title` has to be HTML already, as Title returns it. The body element is left open for
// Write_tail to close, so a page needs both calls, this one first.
void Page::Write_head(const std::string& title, std::string& out) const {
  out += "<!DOCTYPE html>\n<html lang=\"";
  out += words_.lang;
  out += "\"><head><meta charset=\"utf-8\"><title>";
  out += title;
  out += "</title><style>";
  out += kPage_style;
  out += "</style></head><body>\n<div class=\"bar\"><span class=\"keys\">";
  out += words_.keys;
  out += "</span> <label class=\"filter\"><input type=\"checkbox\" id=\"donly\"> ";
  out += words_.differences_only;
  out += "</label> <span id=\"counter\" class=\"counter\"></span></div>\n";
}

void Page::Write_tail(std::string& out) const {
  out += "<script>";
  out += kPage_script;
  out += "</script>\n</body></html>\n";
}

void Page::Append_verdict(Verdict verdict, std::string& out) const {
  out += "<span class=\"v ";
  out += Verdict_class(verdict);
  out += "\">";
  out += Verdict_word(words_, verdict);
  out += "</span>";
}

// ---- the page head and the summary table ----

void Page::Write_problems(std::string& out) const {
  if (run_.problems.empty()) return;
  out += "<ul class=\"problems\">";
  for (const std::string& problem : run_.problems) {
    out += "<li>";
    Append_escaped(problem, out);
    out += "</li>";
  }
  out += "</ul>\n";
}

// Serves the warnings of the whole run and those of one block; both come from the same file, whose
// name is shown beside the heading. With no lines there is no box at all.
void Page::Write_lines_box(const char* heading, const std::vector<std::string>& lines,
                           std::string& out) const {
  if (lines.empty()) return;
  out += "<div class=\"why\"><b>";
  out += heading;
  out += "</b> <span class=\"src\">";
  Append_sjis(run_.warnings.file_name, out);
  out += "</span><pre>";
  for (const std::string& line : lines) {
    // The TABs of a warning line separate its label from the input record.
    std::size_t start = 0;
    // Each piece between TABs goes through Append_sjis on its own and the TABs are put back as
    // they were. For a line of "a", TAB, "b" the loop writes "a" and the TAB, and the call after
    // it writes "b". Searching by byte is sound in Shift-JIS, where a second byte is 0x40 or
    // higher and so never a TAB.
    for (std::size_t tab = line.find('\t'); tab != std::string::npos;
         start = tab + 1, tab = line.find('\t', start)) {
      Append_sjis(std::string_view(line).substr(start, tab - start), out);
      out += "\t";
    }
    Append_sjis(std::string_view(line).substr(start), out);
    out += "\n";
  }
  out += "</pre></div>\n";
}

void Page::Write_ended_early(std::string& out) const {
  if (!run_.ended_early) return;
  out += "<div class=\"early\" id=\"ended-early\"><p><b>";
  out += words_.ended_early;
  out += "</b></p><p>";
  out += words_.finished_blocks;
  out += ": ";
  // The block being compared is worked out, not read from a file: it is the highest finished
  // number plus one. With blocks 1 and 2 finished the text names block 3; with none finished it
  // names block 1.
  int last = 0;
  bool any = false;
  for (const Block_report& block : run_.blocks) {
    for (const Range_result& result : block.results) {
      if (!result.loaded) continue;
      out += any ? ", " : "";
      out += "<a href=\"#" + Section_id(block, nullptr) + "\">" + std::to_string(block.number) +
             "</a>";
      any = true;
      last = std::max(last, block.number);
      // One loaded result file is enough to list the block. Without the break a block with several
      // line ranges would be listed once for each.
      break;
    }
  }
  if (!any) out += words_.none;
  out += "<br>";
  out += words_.was_comparing;
  out += ": " + std::string(words_.block) + " " + std::to_string(last + 1);
  if (!run_.warnings.last_line.empty()) {
    out += "<br>";
    out += words_.last_message;
    out += ": <span class=\"src\">";
    Append_sjis(Trim_blanks(run_.warnings.last_line), out);
    out += "</span>";
  }
  out += "</p></div>\n";
}

void Page::Write_verdict_counts(std::string& out) const {
  // The array fixes the order on the page. A verdict that no block has is still written, with a
  // count of 0, so the line has the same four entries for every run.
  const Verdict order[] = {Verdict::all_match, Verdict::differ, Verdict::parameter_error,
                           Verdict::not_compared};
  out += "<p class=\"meta\" id=\"verdicts\">";
  out += Group_digits(static_cast<long long>(run_.blocks.size()));
  out += " ";
  out += words_.blocks_count;
  for (const Verdict verdict : order) {
    const auto count = std::count_if(run_.blocks.begin(), run_.blocks.end(),
                                     [&](const Block_report& b) { return b.verdict == verdict; });
    out += " <span class=\"v ";
    out += Verdict_class(verdict);
    out += "\" data-verdict=\"";
    out += Verdict_key(verdict);
    out += "\">";
    out += Verdict_word(words_, verdict);
    out += " ";
    out += Group_digits(count);
    out += "</span>";
  }
  // Marks are optional; without them the line ends after the verdict counts.
  if (options_.marks != nullptr) {
    out += " <span class=\"chk\">";
    Append_escaped(options_.marks->Counts(), out);
    out += "</span>";
  }
  out += "</p>\n";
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
  // `field` selects the header member, so one function serves the four count columns. A value
  // other than the stars is returned unchanged, as is one for a block without result files, where
  // there is nothing to add up.
  const std::string& value = header.*field;
  if (value != kStars || block.results.empty()) return value;
  long long sum = 0;
  for (const Range_result& result : block.results) {
    long long count = 0;
    // All ranges must contribute or none does: counts of 120 and 35 give "155", but if one file is
    // not loaded or its count is not plain digits, the stars are returned rather than a partial
    // sum.
    if (!result.loaded || !Read_count(result.file.header.*field, count)) return value;
    sum += count;
  }
  return std::to_string(sum);
}

void Page::Write_summary_table(std::string& out) const {
  out += "<table class=\"sum\" id=\"summary\"><thead><tr>";
  for (const char* head :
       {words_.block, words_.verdict, words_.old_file, words_.new_file, words_.old_records,
        words_.new_records, words_.equal, words_.paired_different, words_.old_only, words_.new_only,
        words_.seconds}) {
    out += "<th>";
    out += head;
    out += "</th>";
  }
  out += "</tr></thead><tbody>\n";
  for (const Block_report& block : run_.blocks) {
    // The summary's own entry comes first; a block that the summary does not list takes the header
    // that Block_header finds, which may be null.
    const Result_header* header = block.in_summary ? &block.entry : Block_header(block);
    const std::string id = Section_id(block, nullptr);
    out += "<tr data-block=\"";
    out += std::to_string(block.number);
    out += "\"><td class=\"r\"><a href=\"#" + id + "\">" + std::to_string(block.number) +
           "</a></td><td>";
    Append_verdict(block.verdict, out);
    out += "</td>";
    // Stands in for a missing header, so that the row still has all its cells and the columns stay
    // aligned. It is declared here, not inside the expression below, because `h` may refer to it
    // until the row is done.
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

void Page::Write_unmatch_list(const char* side, std::string_view list, std::string& out) const {
  out += side;
  out += " ";
  if (list.empty()) {
    out += words_.none;
    return;
  }
  // A list such as "1-3 / 8" becomes the chips "1-3" and "8". The slash cannot be half of a
  // Shift-JIS character, as second bytes start at 0x40. Items left empty by a doubled or closing
  // slash are skipped. The last item ends at the end of the list, which moves `start` past it and
  // stops the loop.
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

void Page::Write_file_row(const char* side, const std::string& name, const std::string& count,
                          const std::string& window, std::string& out) const {
  out += "<tr><th>";
  out += side;
  out += "</th><td><span class=\"src\">";
  if (name.empty()) {
    out += words_.no_name;
  } else {
    Append_sjis(name, out);
  }
  out += "</span> &middot; ";
  Append_count(count, out);
  out += " ";
  out += words_.records_unit;
  // The second figure, the records inside the line range, appears only when the header gives one;
  // otherwise the total stands alone.
  if (!window.empty()) {
    out += ", ";
    Append_count(window, out);
    out += " ";
    out += words_.in_line_range;
  }
  out += "</td></tr>";
}

void Append_count_item(const char* word, long long value, bool first, std::string& out) {
  if (!first) out += " &middot; ";
  out += word;
  out += " ";
  out += Group_digits(value);
}

// The counts of a header; with the rows the page made of the body, what
// changed, was removed and was added as the page pairs them.
void Page::Write_counts_row(const Result_header& h, const Row_counts* counts,
                            std::string& out) const {
  // A block with several line ranges has stars here. The row is left out because Write_block then
  // has each loaded range write a header with its own counts.
  if (h.record_match_count == kStars) return;
  out += "<tr><th>";
  out += words_.records;
  out += "</th><td class=\"counts\">";
  // The page pairs some old-only lines with new-only lines, so its figures differ from the
  // header's by design: 5 old-only and 4 new-only lines with 3 pairs among them count as 3
  // changed, 2 removed and 1 added. Without the page's counts the header's four figures are shown
  // as they are.
  if (counts != nullptr) {
    Append_count_item(words_.code_equal, counts->equal, true, out);
    Append_count_item(words_.different, counts->paired_different, false, out);
    Append_count_item(words_.changed, counts->changed, false, out);
    Append_count_item(words_.removed, counts->removed, false, out);
    Append_count_item(words_.added, counts->added, false, out);
  } else {
    out += words_.code_equal;
    out += " ";
    Append_count(h.record_match_count, out);
    out += " &middot; ";
    out += words_.different;
    out += " ";
    Append_count(h.key_match_count, out);
    out += " &middot; ";
    out += words_.code_old_only;
    out += " ";
    Append_count(h.old_unmatch_count, out);
    out += " &middot; ";
    out += words_.code_new_only;
    out += " ";
    Append_count(h.new_unmatch_count, out);
  }
  out += "</td></tr>";
}

void Page::Write_header(const Result_header& h, Header_form form, const Row_counts* counts,
                        std::string& out) const {
  out += "<table class=\"hd\">";
  Write_file_row(words_.old_side, h.old_name, h.old_count, h.old_window, out);
  Write_file_row(words_.new_side, h.new_name, h.new_count, h.new_window, out);
  Write_counts_row(h, counts, out);
  // The row is dropped only when both sides are stars; one real list is enough to show it.
  if (h.old_unmatch_list != kStars || h.new_unmatch_list != kStars) {
    out += "<tr><th>";
    out += words_.unmatched_ranges;
    out += "</th><td class=\"ul\">";
    Write_unmatch_list(words_.old_side, h.old_unmatch_list, out);
    out += "<br>";
    Write_unmatch_list(words_.new_side, h.new_unmatch_list, out);
    out += "</td></tr>";
  }
  if (Has_digit(h.new_range) || Has_digit(h.old_range)) {
    out += "<tr><th>";
    out += words_.line_range;
    out += "</th><td>";
    Append_sjis(h.new_range, out);
    out += "<br>";
    Append_sjis(h.old_range, out);
    out += "</td></tr>";
  }
  // The rows below hold for the block as a whole and stand in its own header, so a range's table
  // is closed here. A new row that differs from range to range belongs above this test.
  if (form == Header_form::range) {
    out += "</table>\n";
    return;
  }
  if (!h.binary_size.empty()) {
    out += "<tr><th>";
    out += words_.binary_size;
    out += "</th><td>";
    Append_sjis(h.binary_size, out);
    out += " ";
    out += words_.bytes;
    out += "</td></tr>";
  }
  out += "<tr><th>";
  out += words_.options;
  out += "</th><td>";
  for (std::size_t k = 0; k < h.options.size(); ++k) {
    if (k > 0) out += " &middot; ";
    Append_sjis(h.options[k].first, out);
    const std::string& value = h.options[k].second;
    // Only the text after the last colon is shown, trimmed: a value of "mode : fast" appears as
    // "fast". A value without a colon is shown whole.
    const std::size_t colon = value.rfind(':');
    out += ": ";
    Append_sjis(colon == std::string::npos ? value : Trim_blanks(value.substr(colon + 1)), out);
  }
  out += "</td></tr><tr><th>";
  out += words_.run;
  out += "</th><td>";
  Append_sjis(h.date, out);
  out += " &middot; ";
  Append_sjis(h.seconds, out);
  out += " ";
  out += words_.seconds_unit;
  out += "</td></tr>";
  if (!h.key_lines.empty()) {
    out += "<tr><th>";
    out += words_.key;
    out += "</th><td><details><summary>";
    out += words_.key_definition;
    out += "</summary><pre>";
    for (const std::string& line : h.key_lines) {
      Append_sjis(line, out);
      out += "\n";
    }
    out += "</pre></details></td></tr>";
  }
  out += "</table>\n";
}

// ---- the record table ----

void Write_data_cell(const char* side, std::string_view data, const std::vector<Byte_range>& ranges,
                     std::string_view upper, std::string_view lower, bool hex, std::string& out) {
  // `side` is "o" for the old record and "w" for the new one and becomes a class of the cell.
  // `upper` and `lower` are used only for a hex record; otherwise they are ignored.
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

std::vector<Byte_range> Ranges_of(std::string_view unmatched) {
  std::vector<Byte_range> ranges;
  Parse_unmatched_ranges(unmatched, ranges);
  return ranges;
}

void Page::Write_record_row(const Result_file& file, const Page_row& row, bool group,
                            const Char_options& chars, std::string& out) const {
  // `codes` runs parallel to `lines`, so one index serves both. A row with a partner stands for
  // two lines of the file: `line` supplies the old record and `partner` the new one.
  const int code = file.codes[row.line];
  const bool changed = row.partner != kNo_line;
  out += "<tr class=\"";
  // The pair is tested first because `code` describes only the line that supplies its old record.
  // Class "d" goes on every row that is a difference, unreadable lines included; an equal row is
  // the one kind without it.
  if (changed) {
    out += "kc d";
  } else if (code == kUnreadable) {
    out += "bad d";
  } else {
    out += "k" + std::to_string(code);
    if (code != kEqual) out += " d";
  }
  if (group) out += " g";
  // The mark is looked up by `line` alone, so a changed pair is found under the line of its old
  // record. Without a mark the row gets neither the extra class nor the note.
  const Line_mark* mark = options_.marks ? options_.marks->Of(file, row.line) : nullptr;
  if (mark != nullptr) out += mark->status == Difference_status::accepted ? " acc" : " ign";
  out += "\"><td class=\"c\">";
  out += changed ? words_.code_changed : Code_word(words_, code);
  if (mark != nullptr) {
    out += "<small class=\"why\">";
    Append_escaped(mark->note, out);
    out += "</small>";
  }
  out += "</td>";
  Record_line record;
  // A line that cannot be split into fields is shown raw rather than lost. Its cell spans four
  // columns, which with the code cell makes the five that the table declares.
  if (code == kUnreadable || !Parse_record_line(file.lines[row.line], record)) {
    out += "<td colspan=\"4\" class=\"t\">";
    Append_sjis(file.lines[row.line], out);
    out += "</td></tr>\n";
    return;
  }
  Record_line partner;
  const bool hex = file.hex_columns;
  if (changed && Parse_record_line(file.lines[row.partner], partner)) {
    // The file did not pair these two lines, so it has no unmatched ranges for them against each
    // other; they are computed here, at the cost of an alignment per row. If the partner's line
    // cannot be parsed, the row goes on below as a single record.
    const Pair_marks marks = Compare_changed_pair(record, partner, chars);
    out += "<td class=\"n\">";
    out += record.old_number;
    out += "</td>";
    Write_data_cell("o", record.old_data, marks.old_unmatched, record.old_upper_hex,
                    record.old_lower_hex, hex, out);
    out += "<td class=\"n\">";
    out += partner.new_number;
    out += "</td>";
    Write_data_cell("w", partner.new_data, marks.new_unmatched, partner.new_upper_hex,
                    partner.new_lower_hex, hex, out);
    out += "</tr>\n";
    return;
  }
  out += "<td class=\"n\">";
  out += record.old_number;
  out += "</td>";
  // The side without a record still gets a cell, with its class, so that the columns of the row do
  // not shift.
  if (code == static_cast<int>(Line_code::new_only)) {
    out += "<td class=\"t o\"></td>";
  } else {
    Write_data_cell("o", record.old_data, Ranges_of(record.old_unmatched), record.old_upper_hex,
                    record.old_lower_hex, hex, out);
  }
  out += "<td class=\"n\">";
  out += record.new_number;
  out += "</td>";
  if (code == static_cast<int>(Line_code::old_only)) {
    out += "<td class=\"t w\"></td>";
  } else {
    Write_data_cell("w", record.new_data, Ranges_of(record.new_unmatched), record.new_upper_hex,
                    record.new_lower_hex, hex, out);
  }
  out += "</tr>\n";
}

// The row that stands for a collapsed run of equal records.
void Page::Write_fold_row(const Result_file& file, const Page_row& row, std::string& out) const {
  Record_line a;
  Record_line b;
  // The first line of the run gives where the numbers start on both sides and the last line where
  // they end. If either cannot be parsed, the row shows the count without numbers.
  const bool numbered =
      Parse_record_line(file.lines[row.line], a) && Parse_record_line(file.lines[row.last], b);
  const std::size_t count = row.last - row.line + 1;
  std::string text = Group_digits(static_cast<long long>(count));
  text += " ";
  text += words_.equal_record;
  if (numbered) {
    text += " (" + std::string(words_.old_side) + " " + std::string(a.old_number) + "&ndash;" +
            std::string(b.old_number) + ", " + words_.new_side + " " + std::string(a.new_number) +
            "&ndash;" + std::string(b.new_number) + ")";
  }
  out += "<tr class=\"fold\"><td colspan=\"5\">";
  if (with_records_) {
    out += "<button type=\"button\" class=\"fold\" aria-expanded=\"false\" data-n=\"";
    // The attribute holds the bare number, while the visible text has its digits grouped.
    out += std::to_string(count);
    out += "\">" + text + "</button>";
  } else {
    out += text + " &middot; " + words_.not_written;
  }
  out += "</td></tr>\n";
}

// The record table is written as a run of tables of about kChunk_rows rows,
// all with the same fixed column widths: a browser then lays out and paints
// only the chunks in view (one table of many thousand rows is laid out anew
// as it loads, which takes a minute for a large result). One more table of
// the same widths holds the column heads and sticks to the top of the view.
constexpr std::size_t kChunk_rows = 256;
// The same columns are spelled out again in kOpen_chunk. The heads stand over their columns only
// while the two agree, so change them together.
constexpr const char* kColumns =
    "<colgroup><col class=\"c\"><col class=\"n\"><col><col class=\"n\"><col></colgroup>";
constexpr const char* kOpen_chunk =
    "<table class=\"rec\"><colgroup><col class=\"c\"><col "
    "class=\"n\"><col><col class=\"n\"><col></colgroup><tbody>\n";
constexpr const char* kClose_chunk = "</tbody></table>\n";

void Page::Write_rows(const Result_file& file, const Body_rows& body, std::size_t from,
                      std::size_t to, const Char_options& chars, std::string& out) const {
  // Writes the rows from `from` up to but not including `to`. At the start of each turn of the
  // loop exactly one chunk table is open, which is why one is opened before the loop and one
  // closed after it; a new branch has to keep this.
  out += "<div class=\"recs\"><table class=\"rec rh\">";
  out += kColumns;
  out += "<thead><tr>";
  for (const char* head : {words_.line_code, words_.old_number, words_.old_record,
                           words_.new_number, words_.new_record}) {
    out += "<th>";
    out += head;
    out += "</th>";
  }
  out += "</tr></thead></table>\n";
  out += kOpen_chunk;
  std::size_t rows = 0;  // in the current chunk
  for (std::size_t k = from; k < to; ++k) {
    if (rows >= kChunk_rows) {
      out += kClose_chunk;
      out += kOpen_chunk;
      rows = 0;
    }
    const Page_row& row = body.rows[k];
    ++rows;
    if (!row.fold) {
      // Class "g" marks the first row of a run of differences. The first row written starts a
      // group even if the run began on the page before, and testing `k == from` first also keeps
      // `k - 1` from wrapping when `from` is 0.
      const bool group = row.difference && (k == from || !body.rows[k - 1].difference);
      Write_record_row(file, row, group, chars, out);
      continue;
    }
    Write_fold_row(file, row, out);
    if (!with_records_) continue;
    // The records of a collapsed run, hidden until the button shows them or
    // the browser's search finds text in them.
    out += kClose_chunk;
    // A div may not stand among the rows of a table, so the open chunk was closed just before, the
    // hidden records get a table of their own, and a new chunk is opened afterwards.
    out += "<div class=\"fr\" hidden=\"until-found\">";
    out += kOpen_chunk;
    for (std::size_t line = row.line; line <= row.last; ++line) {
      Page_row equal;
      // Write_record_row reads just `line` and `partner` of a row. The partner keeps its default,
      // which has to be kNo_line; otherwise the equal record would be drawn as half of a changed
      // pair.
      equal.line = line;
      Write_record_row(file, equal, false, chars, out);
    }
    out += kClose_chunk;
    out += "</div>\n";
    out += kOpen_chunk;
    // The chunk just opened is empty, so its row count starts again.
    rows = 0;
  }
  out += kClose_chunk;
  out += "</div>\n";
}

void Page::Write_part_nav(const Block_report& block, const std::string& id, std::size_t part,
                          std::size_t parts, std::string& out) const {
  // Continuation pages lie one folder below the run page, hence the "../". They link to one
  // another by bare file name, which works because they share that folder.
  const std::string back = "../" + links_.run_page + "#" + id;
  out += "<p class=\"nav\">";
  out += words_.block;
  out += " " + std::to_string(block.number) + " &middot; " + words_.part + " " +
         std::to_string(part + 1) + " " + words_.part_of + " " + std::to_string(parts);
  out += " &middot; <a rel=\"prev\" href=\"";
  // The first part is in the run page, so the page for part 1 leads back there, to the section's
  // anchor, and later pages lead to the file before them. `part` is at least 1 here.
  out += part == 1 ? back : Part_name(id, part - 1);
  out += "\">";
  out += words_.previous_part;
  out += "</a>";
  if (part + 1 < parts) {
    out += " &middot; <a rel=\"next\" href=\"" + Part_name(id, part + 1) + "\">";
    out += words_.next_part;
    out += "</a>";
  }
  out += " &middot; <a href=\"" + back + "\">";
  out += words_.back_to_run;
  out += "</a></p>\n";
}

bool Page::Write_records(const Block_report& block, const Range_result& result,
                         const Body_rows& body, std::string& out) {
  const Result_file& file = result.file;
  const Char_options chars = Char_options_of(file.header);
  const std::string id = Section_id(block, &result);
  const std::size_t parts = body.part_starts.size();
  // `part_starts` holds indexes into `rows`; a part ends where the next one starts, and the last
  // ends with the rows. With starts 0, 300 and 800 and 1000 rows, part 1 covers rows 300 to 799.
  const auto end_of = [&](std::size_t part) {
    return part + 1 < parts ? body.part_starts[part + 1] : body.rows.size();
  };
  if (parts == 0) return true;
  Write_rows(file, body, 0, end_of(0), chars, out);
  // The budget is unsigned, so the subtraction is capped: with 200 left and 300 rows written it
  // becomes 0 instead of wrapping to a huge value. Rows on continuation pages do not count against
  // it.
  page_rows_left_ -= std::min(page_rows_left_, end_of(0));
  if (parts == 1) return true;
  out += "<p class=\"more\">";
  out += Group_digits(static_cast<long long>(body.rows.size() - end_of(0)));
  out += " ";
  out += words_.more_rows;
  out += " &middot; <a href=\"" + links_.parts_folder + "/" + Part_name(id, 1) + "\">";
  out += words_.continued_in;
  out += " (";
  out += words_.part;
  out += " 2 " + std::string(words_.part_of) + " " + std::to_string(parts) + ")</a></p>\n";
  // The continuation pages are made on several threads, a batch at a time,
  // and written in order: pairing a long run of changed lines costs a
  // character alignment per row.
  const std::size_t threads = Page_threads();
  // One buffer for each page of a batch, used again by the next batch, so no more than `threads`
  // finished pages are held in memory at a time.
  std::vector<std::string> pages(threads);
  // Starts at 1 because part 0 is already in the run page. With 10 parts and 4 threads the batches
  // begin at 1, 5 and 9 and hold 4, 4 and 1 pages.
  for (std::size_t first = 1; first < parts; first += threads) {
    const std::size_t count = std::min(threads, parts - first);
    const auto make = [&](std::size_t k) {
      pages[k].clear();
      Write_part_page(block, result, body, first + k, chars, pages[k]);
    };
    std::vector<std::thread> workers;
    // The calling thread makes page 0 of the batch itself. Each thread writes only its own element
    // of `pages`, so no lock is needed, and all are joined before any page is handed on;
    // `write_part_` is therefore called from this thread alone, in part order.
    for (std::size_t k = 1; k < count; ++k) workers.emplace_back(make, k);
    make(0);
    for (std::thread& worker : workers) worker.join();
    for (std::size_t k = 0; k < count; ++k) {
      // The first failure ends the result and, through the callers, the whole run page; the rest
      // of the batch is dropped and later batches are not made.
      if (!write_part_(Part_name(id, first + k), pages[k])) return false;
    }
  }
  return true;
}

void Page::Write_part_page(const Block_report& block, const Range_result& result,
                           const Body_rows& body, std::size_t part, const Char_options& chars,
                           std::string& page) const {
  const std::string id = Section_id(block, &result);
  const std::size_t parts = body.part_starts.size();
  // Has to give the same bounds as `end_of` in Write_records, or rows would be repeated or missing
  // between two pages.
  const std::size_t end = part + 1 < parts ? body.part_starts[part + 1] : body.rows.size();
  std::string title = words_.block;
  title += " " + std::to_string(block.number);
  // For part 1 of 3 in range 2 of block 4 the title begins with the word for a block, then "4-2
  // (2/3)", followed by the run's own title.
  if (result.range != 0) title += "-" + std::to_string(result.range);
  title += " (" + std::to_string(part + 1) + "/" + std::to_string(parts) + ") &middot; " + Title();
  Write_head(title, page);
  page += "<section class=\"blk part\" id=\"" + id + "\" data-verdict=\"";
  page += Verdict_key(block.verdict);
  page += "\"><h2>";
  page += words_.block;
  page += " " + std::to_string(block.number) + " ";
  Append_verdict(block.verdict, page);
  page += " <span class=\"src\">";
  Append_sjis(result.name, page);
  page += "</span></h2>\n";
  Write_part_nav(block, id, part, parts, page);
  Write_rows(result.file, body, body.part_starts[part], end, chars, page);
  Write_part_nav(block, id, part, parts, page);
  page += "</section>\n";
  Write_tail(page);
}

bool Page::Write_result(const Block_report& block, const Range_result& result, Body_rows& body,
                        bool own_header, std::string& out) {
  // A result for the whole block has range 0 and would get the same id as the block's section, so
  // it is written as a plain paragraph; only a real line range opens a section of its own.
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
  // Closing is put off because the problem of a file that did not load still belongs on the
  // heading line.
  const char* const close = range ? "</h3>\n" : "</p>\n";
  bool written = true;
  if (!result.loaded) {
    out += " <span class=\"missing\">";
    Append_escaped(result.problem, out);
    out += "</span>";
    out += close;
  } else {
    out += close;
    const Result_file& file = result.file;
    // Cutting waits until now because the space left inline depends on the results already
    // written. It must come before Write_records, which takes its parts from this body, and
    // results must be written in page order for the budget to be shared that way.
    Cut_parts(body, std::min(options_.inline_rows, page_rows_left_), options_.part_rows);
    if (own_header) Write_header(file.header, Header_form::range, &body.counts, out);
    switch (file.body) {
      case Body_kind::none:
        out += "<p class=\"meta\">";
        out += words_.no_records;
        out += "</p>\n";
        break;
      case Body_kind::all_match:
        out += "<p class=\"box\">";
        Append_sjis(file.box_text, out);
        out += "</p>\n";
        break;
      case Body_kind::records:
        written = Write_records(block, result, body, out);
        break;
    }
  }
  if (range) out += "</section>\n";
  return written;
}

bool Page::Write_block(const Block_report& block, std::string& out) {
  const std::string id = Section_id(block, nullptr);
  out += "<section class=\"blk\" id=\"" + id + "\" data-verdict=\"";
  out += Verdict_key(block.verdict);
  out += "\"><h2><a href=\"#" + id + "\">" + std::string(words_.block) + " " +
         std::to_string(block.number) + "</a> ";
  Append_verdict(block.verdict, out);
  out += "</h2>\n";
  const Result_header* header = Block_header(block);
  // The block's index is worked out from its address, so `block` must be the element of
  // `run_.blocks` itself; a copy would give a meaningless index.
  std::vector<Body_rows>& bodies = bodies_[static_cast<std::size_t>(&block - run_.blocks.data())];
  // The counts of the page's reading when the block has one result file.
  const bool counted = block.results.size() == 1 && block.results.front().loaded &&
                       block.results.front().file.body == Body_kind::records;
  // The page's own counts are passed only when a single loaded result with records stands for the
  // whole block. With several ranges they would describe just the first, so each range shows its
  // counts in its own header.
  if (header != nullptr) {
    Write_header(*header, Header_form::block, counted ? &bodies.front().counts : nullptr, out);
  }
  // The lookup uses find because most callers of a map's operator would add an entry, and the run
  // is const; a block without warnings simply gets no box.
  const auto reasons = run_.warnings.block_lines.find(block.number);
  if (reasons != run_.warnings.block_lines.end()) {
    Write_lines_box(words_.warnings, reasons->second, out);
  }
  if (block.results.empty()) {
    out += "<p class=\"missing\">";
    out += words_.no_result;
    out += "</p>\n";
  }
  const bool own_headers = block.results.size() > 1;
  // `bodies` has one element for each result file in the same order, so `k` indexes both. A false
  // return leaves the section open, which does not matter as the page is given up.
  for (std::size_t k = 0; k < block.results.size(); ++k) {
    if (!Write_result(block, block.results[k], bodies[k], own_headers, out)) return false;
  }
  out += "</section>\n";
  return true;
}

// Appends to `out` without clearing it. On false, `out` holds an unfinished page that stops inside
// a block and must not be used.
bool Page::Write_run_page(std::string& out) {
  Write_head(Title(), out);
  out += "<h1>";
  out += words_.report;
  out += "</h1>\n<p class=\"meta\">";
  out += words_.folder;
  out += " <span class=\"src\">";
  Append_escaped(Path_text(Run_folder(run_)), out);
  out += "</span> &middot; ";
  out += words_.summary;
  out += " <span class=\"src\">";
  Append_sjis(run_.summary_name, out);
  out += "</span></p>\n";
  if (!run_.environment.empty()) {
    out += "<p class=\"meta\">";
    Append_sjis(run_.environment, out);
    out += "<br>";
    Append_sjis(run_.counts, out);
    out += "</p>\n";
  }
  Write_ended_early(out);
  Write_verdict_counts(out);
  Write_problems(out);
  Write_lines_box(words_.run_warnings, run_.warnings.run_lines, out);
  Write_summary_table(out);
  out += "<details class=\"legend\"><summary>";
  out += words_.legend;
  out += "</summary><p>";
  out += words_.legend_text;
  out += "</p></details>\n";
  for (const Block_report& block : run_.blocks) {
    if (!Write_block(block, out)) return false;
  }
  Write_tail(out);
  return true;
}

}  // namespace

bool Write_pages(const Run_report& run, const Page_options& options, const Page_links& links,
                 std::string& out, const Part_writer& write_part) {
  // The rows of every result file, read once.
  long long collapsed = 0;
  std::vector<std::vector<Body_rows>> bodies;
  for (const Block_report& block : run.blocks) {
    // The reference holds only until the next emplace_back, which may move the outer vector's
    // elements, so it is confined to one turn of the loop. Rows are made for results that did not
    // load as well; skipping them would shift the indexes that Write_block relies on.
    std::vector<Body_rows>& rows = bodies.emplace_back();
    for (const Range_result& result : block.results) {
      rows.push_back(
          Make_body_rows(result.file, Aligned_by_script(result.file.header), options.context));
      collapsed += rows.back().counts.collapsed;
    }
  }
  // The total over all files decides, so either every collapsed run of the report can be opened or
  // none can. It has to be known before the first row is written, which is why all bodies are made
  // beforehand.
  const bool with_records = options.all_records || collapsed <= kAuto_collapsed_records;
  Page page(run, options, links, write_part, bodies, with_records);
  return page.Write_run_page(out);
}

// Works byte by byte, so a UTF-8 character becomes several escapes: a space gives "%20" and the
// two bytes C3 A9 give "%C3%A9". A slash is escaped too, so pass one name at a time, not a path.
std::string Url_escaped(const std::string& name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : name) {
    // A char may be signed; without the cast, bytes from 0x80 up could be negative and index
    // outside kHex.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || byte == '.' || byte == '_' || byte == '-') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}
