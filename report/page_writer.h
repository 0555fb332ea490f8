// The report page of a run: one self-contained HTML file (UTF-8, its style
// and script inline) with the summary table and a section per comparison
// block, and beside it the pages that continue blocks too long for it; used
// by the vergla-report program.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "report/page_words.h"
#include "report/run_report.h"

// Rows of one result written into the run's page; the rest continue in pages
// of kPart_rows rows each. Once the run's page holds kPage_rows rows, further
// blocks start in pages of their own.
inline constexpr std::size_t kInline_rows = 2000;
inline constexpr std::size_t kPart_rows = 5000;
inline constexpr std::size_t kPage_rows = 20000;

struct Page_options {
  // Records written out around each difference; longer runs of equal
  // records are collapsed into one row.
  int context = 3;
  // Collapsed runs carry their records (hidden until expanded or found) when
  // true, or when the run carries at most kAuto_collapsed_records of them.
  bool all_records = false;
  Page_language language = Page_language::ja;
  std::size_t inline_rows = kInline_rows;
  std::size_t part_rows = kPart_rows;
  std::size_t page_rows = kPage_rows;
  // The marks of a check: its ignored and accepted differences are dimmed,
  // with what covers them, and the summary counts them. None without a check.
  const Check_marks* marks = nullptr;
};

inline constexpr long long kAuto_collapsed_records = 20000;

// Receives a continuation page: its file name inside the parts folder and its
// text. Returns false when it could not be written.
using Part_writer = std::function<bool(const std::string& name, const std::string& text)>;

// How the pages link to each other: the run page's file name and the folder
// of the continuation pages beside it, as URL paths (escaped).
struct Page_links {
  std::string run_page;
  std::string parts_folder;
};

// Appends the run's page to `out`, and gives each continuation page to
// `write_part`. False when a continuation page could not be written.
bool Write_pages(const Run_report& run, const Page_options& options, const Page_links& links,
                 std::string& out, const Part_writer& write_part);

// The URL path of a file name: every byte but letters, digits and . _ - as
// %XX.
std::string Url_escaped(const std::string& name);
