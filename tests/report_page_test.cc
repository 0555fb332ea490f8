#include <algorithm>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "report/html_text.h"
#include "report/page_writer.h"
#include "report/result_file.h"
#include "report/run_report.h"
#include "tests/report_files.h"

namespace {

using report_files::Changed_line;
using report_files::Equal_line;

std::string Sjis(std::string_view text) {
  std::string out;
  Append_sjis(text, out);
  return out;
}

std::string Marked(std::string_view text, const std::vector<Byte_range>& ranges) {
  std::string out;
  Append_marked_record(text, ranges, out);
  return out;
}

std::string U8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(ReportHtml, EscapesAndDecodesEveryByte) {
  EXPECT_EQ(Sjis("<script>&\"'"), "&lt;script&gt;&amp;&quot;&#39;");
  EXPECT_EQ(Sjis("大阪 ｱ"), U8(u8"大阪 ｱ"));
  // Bytes that do not decode, and controls, are shown, never dropped.
  EXPECT_EQ(Sjis("a\x85\x40z"), "a<span class=\"x\">\\x85\\x40</span>z");
  EXPECT_EQ(Sjis("\x01\x81"), "<span class=\"x\">\\x01</span><span class=\"x\">\\x81</span>");
  EXPECT_EQ(Group_digits(12345), "12,345");
  EXPECT_EQ(Group_digits(999), "999");
}

TEST(ReportHtml, MarksADoubleByteCharacterWhole) {
  const std::string text =
      "a"
      "あ"
      "b";  // a, 0x82 0xA0, b
  const std::string marked = "a<mark>" + U8(u8"あ") + "</mark>b";
  EXPECT_EQ(Marked(text, {{1, 1}}), marked);  // the lead byte only
  EXPECT_EQ(Marked(text, {{2, 1}}), marked);  // the trail byte only
  EXPECT_EQ(Marked(text, {{0, 2}}), "<mark>a" + U8(u8"あ") + "</mark>b");
  EXPECT_EQ(Marked(text, {{0, 1}, {3, 1}}), "<mark>a</mark>" + U8(u8"あ") + "<mark>b</mark>");
  EXPECT_EQ(Marked(text, {{3, 9}}), "a" + U8(u8"あ") + "<mark>b</mark>");  // clipped at the end
}

TEST(ReportHtml, PutsHexDigitsUnderTheirBytes) {
  std::string out;
  Append_hex_record(
      "A"
      "あ",
      "48A", "120", {{1, 1}}, out);
  EXPECT_EQ(out,
            "<span class=\"hx\"><span class=\"u\"><b>A</b><i>4</i><i>1</i></span>"
            "<span class=\"u m\"><b>" +
                U8(u8"あ") + "</b><i>8A</i><i>20</i></span></span>");
}

Run_report Run_with(const std::string& result_text) {
  Run_report run;
  run.summary_name = "R0.dat";
  Block_report block;
  block.number = 1;
  Range_result result;
  result.name = "R1.dat";
  result.file.text = result_text;
  std::string error;
  result.loaded = Parse_result_file(result.file, error);
  EXPECT_TRUE(result.loaded) << error;
  block.results.push_back(std::move(result));
  block.verdict = Verdict_of_results(block.results);
  run.blocks.push_back(std::move(block));
  return run;
}

// A result of `count` equal lines with a changed pair at each of `changed`
// (0-based).
std::string Result_lines(int count, const std::vector<int>& changed) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    const bool differs = std::find(changed.begin(), changed.end(), i) != changed.end();
    lines.push_back(differs ? Changed_line(i + 1, "new", "old", "{1-3}", "{1-3}")
                            : Equal_line(i + 1, "same"));
  }
  return report_files::Result(1, lines);
}

TEST(ReportPage, CollapsesEqualRunsBeyondTheContext) {
  const Run_report run = Run_with(Result_lines(20, {9}));
  std::string page;
  Write_page(run, Page_options{}, page);
  // Lines 7 to 13 are written out; 1-6 and 14-20 are collapsed, with their
  // records hidden under the button since they are few.
  EXPECT_EQ(Count(page, "<tr class=\"k10\">"), 6u);
  EXPECT_EQ(Count(page, "<tr class=\"k11 d g\">"), 1u);
  EXPECT_NE(page.find("data-n=\"6\">6 equal records (old 1&ndash;6, new 1&ndash;6)</button>"),
            std::string::npos);
  EXPECT_NE(page.find("data-n=\"7\">7 equal records (old 14&ndash;20, new 14&ndash;20)"),
            std::string::npos);
  EXPECT_EQ(Count(page, "<tr class=\"k10\" hidden>"), 13u);

  Page_options no_context;
  no_context.context = 0;
  page.clear();
  Write_page(run, no_context, page);
  EXPECT_EQ(Count(page, "<tr class=\"k10\">"), 0u);
  EXPECT_NE(page.find(">9 equal records"), std::string::npos);
}

TEST(ReportPage, LeavesOutLongCollapsedRunsUnlessAllAreAsked) {
  const int count = static_cast<int>(kAuto_collapsed_records) + 100;
  const Run_report run = Run_with(Result_lines(count, {50}));
  std::string page;
  Write_page(run, Page_options{}, page);
  EXPECT_EQ(Count(page, "<tr class=\"k10\""), 6u);
  EXPECT_NE(page.find("equal records (old 55&ndash;" + std::to_string(count)), std::string::npos);
  EXPECT_NE(page.find("not written into this page"), std::string::npos);
  Page_options all;
  all.all_records = true;
  page.clear();
  Write_page(run, all, page);
  EXPECT_EQ(Count(page, "<tr class=\"k10\""), static_cast<size_t>(count - 1));
}

TEST(ReportPage, NoRecordTextBecomesMarkup) {
  const Run_report run = Run_with(report_files::Result(
      1, {Changed_line(1, "<script>alert(1)</script>", "<b>&amp;", "{1-3}", "{2-1}")}));
  std::string page;
  Write_page(run, Page_options{}, page);
  EXPECT_EQ(page.find("<script>alert"), std::string::npos);
  EXPECT_EQ(page.find("<b>&amp;"), std::string::npos);
  EXPECT_NE(page.find("<mark>&lt;sc</mark>ript&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("&lt;<mark>b</mark>&gt;&amp;amp;"), std::string::npos);
  EXPECT_EQ(Count(page, "<script>"), 1u);  // the page's own script
}

}  // namespace
