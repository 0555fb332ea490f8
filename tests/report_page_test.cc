/*
 * Checks the HTML report in memory: no run folder is read and no page file is written. For the
 * page tests, record lines are joined into a result text, Run_with parses each text into a block
 * of a Run_report, and Write turns the run into its page and its continuation pages, which are
 * then searched as plain strings. Many checks count exact markup, such as the class of a table
 * row, so a change of the page's tags or classes must be carried over here. The first tests call
 * the escaping and marking functions directly, and one calls the functions that build and cut
 * rows.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "report/body_rows.h"
#include "report/html_text.h"
#include "report/page_writer.h"
#include "report/result_file.h"
#include "report/run_report.h"
#include "report/run_warnings.h"
#include "tests/report_files.h"

namespace {

using report_files::Changed_line;
using report_files::Equal_line;

// Append_sjis adds to the end of its second argument, so a fresh string gives the conversion of
// this text alone.
std::string Sjis(std::string_view text) {
  std::string out;
  Append_sjis(text, out);
  return out;
}

// Ranges are {start, length} in bytes of the Shift-JIS text, counted from 0: in "aあb", {1, 1} is
// the first byte of あ.
std::string Marked(std::string_view text, const std::vector<Byte_range>& ranges) {
  std::string out;
  Append_marked_record(text, ranges, out);
  return out;
}

// Copies the bytes unchanged. Expected page text goes through here because the pages are UTF-8
// while a plain narrow literal is Shift-JIS.
std::string U8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

// The search resumes one byte after the start of a match, so overlapping matches count too: "aa"
// is found twice in "aaa".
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
  // 0x81 is a lead byte with nothing after it. It gets a span of its own beside the control
  // character, while the undecodable pair above shares one span.
  EXPECT_EQ(Sjis("\x01\x81"), "<span class=\"x\">\\x01</span><span class=\"x\">\\x81</span>");
  EXPECT_EQ(Group_digits(12345), "12,345");
  EXPECT_EQ(Group_digits(999), "999");
}

TEST(ReportHtml, MarksADoubleByteCharacterWhole) {
  const std::string text =
      "a"
      "あ"
      "b";  // a, 0x82 0xA0, b
  // A tag between the two bytes would split the character, so a range that touches either byte has
  // to mark both.
  const std::string marked = "a<mark>" + U8(u8"あ") + "</mark>b";
  EXPECT_EQ(Marked(text, {{1, 1}}), marked);  // the lead byte only
  EXPECT_EQ(Marked(text, {{2, 1}}), marked);  // the trail byte only
  // The range ends after the lead byte; the mark is widened to take in the trail byte as well.
  EXPECT_EQ(Marked(text, {{0, 2}}), "<mark>a" + U8(u8"あ") + "</mark>b");
  EXPECT_EQ(Marked(text, {{0, 1}, {3, 1}}), "<mark>a</mark>" + U8(u8"あ") + "<mark>b</mark>");
  EXPECT_EQ(Marked(text, {{3, 9}}), "a" + U8(u8"あ") + "<mark>b</mark>");  // clipped at the end
}

TEST(ReportHtml, PutsHexDigitsUnderTheirBytesOutsideTheText) {
  // The first digit string holds the high half of each byte and the second the low half, one
  // column per byte. "A" is 0x41, so it gets 4 and 1; あ is 0x82 0xA0, so its two columns give 8A
  // above 20. The range {1, 1} touches only the lead byte, yet the whole character gets the class
  // m.
  std::string out;
  Append_hex_record(
      "A"
      "あ",
      "48A", "120", {{1, 1}}, out);
  // The digits and the byte position are attributes: the text is "Aあ".
  EXPECT_EQ(out,
            "<span class=\"hx\"><span class=\"u\" data-o=\"1\"><b>A</b><i data-h=\"4\"></i>"
            "<i data-h=\"1\"></i></span><span class=\"u m\"><b>" +
                U8(u8"あ") + "</b><i data-h=\"8A\"></i><i data-h=\"20\"></i></span></span>");
  // Every eighth byte carries its position, also inside a double-byte character.
  out.clear();
  // The digits 1 to 7 are bytes 1 to 7, あ is bytes 8 and 9, and the last digit is byte 10.
  // Positions are therefore written at bytes 1 and 8 only, the second one on the double-byte
  // character.
  Append_hex_record(
      "1234567"
      "あ"
      "9",
      "", "", {}, out);
  EXPECT_EQ(Count(out, "data-o="), 2u);
  EXPECT_NE(out.find("data-o=\"8\"><b>" + U8(u8"あ")), std::string::npos);
}

// Gives each text a block of its own with a single result, numbered from 1 like its file name
// R1.dat, R2.dat and so on. A text that does not parse fails the test but is still added, with
// loaded false.
Run_report Run_with(const std::vector<std::string>& result_texts) {
  Run_report run;
  run.summary_name = "R0.dat";
  run.base_name = "R";
  for (std::size_t k = 0; k < result_texts.size(); ++k) {
    Block_report block;
    block.number = static_cast<int>(k) + 1;
    Range_result result;
    result.name = "R" + std::to_string(k + 1) + ".dat";
    result.file.text = result_texts[k];
    std::string error;
    result.loaded = Parse_result_file(result.file, error);
    EXPECT_TRUE(result.loaded) << error;
    block.results.push_back(std::move(result));
    // The verdict is worked out from the block's results, so the result has to be in the list
    // first. It was moved there and must not be read afterwards.
    block.verdict = Verdict_of_results(block.results);
    run.blocks.push_back(std::move(block));
  }
  return run;
}

Run_report Run_with(const std::string& result_text) {
  return Run_with(std::vector<std::string>{result_text});
}

// The pages of a run: the run's page, and each continuation page by name.
struct Pages {
  std::string page;
  // Name and text of each page, in the order the writer hands them over. The names carry no
  // folder, as in "b1-2.html".
  std::vector<std::pair<std::string, std::string>> parts;
};

// The callback stores a page where the program would write a file, and returns true so that
// writing goes on. The two names passed along appear in links: the page points to
// R-blocks/b1-2.html, and that page back to ../R.html#b1.
Pages Write(const Run_report& run, Page_options options = {}) {
  Pages pages;
  const Part_writer keep = [&](const std::string& name, const std::string& text) {
    pages.parts.emplace_back(name, text);
    return true;
  };
  EXPECT_TRUE(Write_pages(run, options, {"R.html", "R-blocks"}, pages.page, keep));
  return pages;
}

Page_options English() {
  Page_options options;
  options.language = Page_language::en;
  return options;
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
  std::string page = Write(run, English()).page;
  // Lines 7 to 13 are written out; 1-6 and 14-20 are collapsed, with their
  // records (13 more equal rows) under the button, found by a search too.
  EXPECT_EQ(Count(page, "<tr class=\"k10\">"), 6u + 13u);
  EXPECT_EQ(Count(page, "<div class=\"fr\" hidden=\"until-found\">"), 2u);
  EXPECT_EQ(Count(page, "<tr class=\"k11 d g\">"), 1u);
  EXPECT_NE(page.find("data-n=\"6\">6 equal records (Old 1&ndash;6, New 1&ndash;6)</button>"),
            std::string::npos);
  EXPECT_NE(page.find("data-n=\"7\">7 equal records (Old 14&ndash;20, New 14&ndash;20)"),
            std::string::npos);

  Page_options no_context = English();
  no_context.context = 0;
  page = Write(run, no_context).page;
  EXPECT_EQ(Count(page, "<div class=\"fr\""), 2u);
  EXPECT_NE(page.find(">9 equal records"), std::string::npos);
}

TEST(ReportPage, LeavesOutLongCollapsedRunsUnlessAllAreAsked) {
  const int count = static_cast<int>(kAuto_collapsed_records) + 100;
  const Run_report run = Run_with(Result_lines(count, {50}));
  Pages pages = Write(run, English());
  EXPECT_EQ(Count(pages.page, "<tr class=\"k10\""), 6u);
  EXPECT_NE(pages.page.find("equal records (Old 55&ndash;" + std::to_string(count)),
            std::string::npos);
  EXPECT_NE(pages.page.find("not written into this page"), std::string::npos);
  Page_options all = English();
  all.all_records = true;
  pages = Write(run, all);
  EXPECT_EQ(Count(pages.page, "<tr class=\"k10\""), static_cast<size_t>(count - 1));
  EXPECT_TRUE(pages.parts.empty());  // fold rows carry their records on their page
}

TEST(ReportPage, NoRecordTextBecomesMarkup) {
  // The ranges count bytes of the record, not of its escaped form: {1-3} is "<sc" in the new text
  // and {2-1} is the b of the old one. Escaping lengthens the text, so marks placed by offsets
  // into the escaped text would land wrongly.
  const Run_report run = Run_with(report_files::Result(
      1, {Changed_line(1, "<script>alert(1)</script>", "<b>&amp;", "{1-3}", "{2-1}")}));
  const std::string page = Write(run).page;
  EXPECT_EQ(page.find("<script>alert"), std::string::npos);
  EXPECT_EQ(page.find("<b>&amp;"), std::string::npos);
  EXPECT_NE(page.find("<mark>&lt;sc</mark>ript&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  // The old record itself contains "&amp;", so its ampersand is escaped once more and the reader
  // sees the record as it is.
  EXPECT_NE(page.find("&lt;<mark>b</mark>&gt;&amp;amp;"), std::string::npos);
  EXPECT_EQ(Count(page, "<script>"), 1u);  // the page's own script
}

// Five tabs skip the new file's number and text, so both values land in the old file's fields.
std::string Old_only_line(int number, const std::string& text) {
  return "20\t\t\t\t\t" + std::to_string(number) + "\t" + text + "\t\t\t\t\t\t\t\t\t\t\t ";
}

// Number and text stand in the new file's fields; the longer row of tabs behind them leaves the
// old file's fields empty as well.
std::string New_only_line(int number, const std::string& text) {
  return "0\t\t\t" + std::to_string(number) + "\t" + text + "\t\t\t\t\t\t\t\t\t\t\t\t\t ";
}

TEST(ReportPage, PairsChangedLinesOfAnEditScriptBlockAndMarksWhatDiffers) {
  // The fixture's header names the edit-script alignment.
  const Run_report run = Run_with(report_files::Result(
      1, {Equal_line(1, "head"), Old_only_line(2, "427626"), Old_only_line(3, "gone"),
          New_only_line(2, "427627"), Equal_line(4, "tail")}));
  const std::string page = Write(run, English()).page;
  EXPECT_EQ(Count(page, "<tr class=\"kc d g\">"), 1u);
  EXPECT_NE(page.find("<td class=\"n\">2</td><td class=\"t o\">42762<mark>6</mark></td>"
                      "<td class=\"n\">2</td><td class=\"t w\">42762<mark>7</mark></td>"),
            std::string::npos);
  EXPECT_NE(page.find("<tr class=\"k20 d\"><td class=\"c\">old only</td><td "
                      "class=\"n\">3</td><td class=\"t o\">gone</td>"),
            std::string::npos);
  EXPECT_NE(page.find("equal 2 &middot; paired, different 0 &middot; changed 1 &middot; "
                      "removed 1 &middot; added 0"),
            std::string::npos);
}

TEST(ReportPage, SpeaksJapaneseUnlessEnglishIsAsked) {
  Run_report run = Run_with(Result_lines(3, {1}));
  // Only the last part of the folder's path goes into the title, followed by the base name and the
  // time from the result's header.
  run.folder = "some/run7";
  const std::string page = Write(run).page;
  EXPECT_NE(page.find("<html lang=\"ja\">"), std::string::npos);
  EXPECT_NE(page.find("<title>run7 &middot; R &middot; Thu Dec 24 20:32:23 2026 &middot; " +
                      U8(u8"比較結果") + "</title>"),
            std::string::npos);
  EXPECT_NE(page.find(U8(u8"不一致")), std::string::npos);
  EXPECT_NE(page.find(U8(u8"<td class=\"c\">キー一致</td>")), std::string::npos);
  EXPECT_EQ(page.find(">differ<"), std::string::npos);
  const std::string english = Write(run, English()).page;
  EXPECT_NE(english.find("<html lang=\"en\">"), std::string::npos);
  EXPECT_NE(english.find(">key match</td>"), std::string::npos);
}

// A result of `count` changed pairs, every record different.
std::string All_changed(int count) {
  // No record is equal, so nothing is folded and the number of difference rows is exactly `count`.
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(Changed_line(i + 1, "n", "o", "{1-1}", "{1-1}"));
  return report_files::Result(1, lines);
}

TEST(ReportPage, WritesAtMostTheBudgetOfRowsInlineAndTheRestInBoundedPages) {
  Page_options options = English();
  options.inline_rows = 10;
  options.part_rows = 4;
  // At the budget: everything inline.
  Pages pages = Write(Run_with(All_changed(10)), options);
  EXPECT_EQ(Count(pages.page, "<tr class=\"k11 d"), 10u);
  EXPECT_TRUE(pages.parts.empty());
  EXPECT_EQ(pages.page.find("class=\"more\""), std::string::npos);

  // One past: the tenth row ends the page, the eleventh is on the next.
  pages = Write(Run_with(All_changed(11)), options);
  EXPECT_EQ(Count(pages.page, "<tr class=\"k11 d"), 10u);
  EXPECT_NE(pages.page.find("1 more differences follow this page &middot; <a "
                            "href=\"R-blocks/b1-2.html\">continue (Part 2 of 2)</a>"),
            std::string::npos);
  ASSERT_EQ(pages.parts.size(), 1u);
  EXPECT_EQ(pages.parts[0].first, "b1-2.html");
  EXPECT_EQ(Count(pages.parts[0].second, "<tr class=\"k11 d"), 1u);
  EXPECT_NE(pages.parts[0].second.find("<a rel=\"prev\" href=\"../R.html#b1\">"),
            std::string::npos);

  // The rest in pages of at most part_rows rows, linked in order; every row
  // once.
  pages = Write(Run_with(All_changed(21)), options);
  // Ten rows stay on the run's page; the other 11 are split into pages of 4, 4 and 3.
  ASSERT_EQ(pages.parts.size(), 3u);
  std::size_t rows = Count(pages.page, "<tr class=\"k11 d");
  for (std::size_t k = 0; k < pages.parts.size(); ++k) {
    const std::string& part = pages.parts[k].second;
    EXPECT_EQ(pages.parts[k].first, "b1-" + std::to_string(k + 2) + ".html");
    EXPECT_LE(Count(part, "<tr class=\"k11 d"), 4u);
    rows += Count(part, "<tr class=\"k11 d");
    // The run's page is part 1, so parts[k] is part k + 2 and links to part k + 3. The last one
    // must have no such link.
    const bool last = k + 1 == pages.parts.size();
    EXPECT_EQ(part.find("<a rel=\"next\" href=\"b1-" + std::to_string(k + 3) + ".html\">") !=
                  std::string::npos,
              !last);
  }
  EXPECT_EQ(rows, 21u);
}

TEST(ReportPage, ABlockPastThePageBudgetStartsInItsOwnPages) {
  Page_options options = English();
  // Block 2 has only five rows and would fit this limit; it is cut by page_rows, which counts the
  // rows of both blocks together.
  options.inline_rows = 10;
  options.part_rows = 100;
  options.page_rows = 12;
  const Pages pages = Write(Run_with({All_changed(10), All_changed(5)}), options);
  // Block 1 takes 10 rows of the 12, block 2 the last 2 and continues.
  EXPECT_EQ(Count(pages.page, "<tr class=\"k11 d"), 12u);
  ASSERT_EQ(pages.parts.size(), 1u);
  EXPECT_EQ(pages.parts[0].first, "b2-2.html");
  EXPECT_EQ(Count(pages.parts[0].second, "<tr class=\"k11 d"), 3u);
}

TEST(ReportPage, KeepsContextRowsWithTheDifferenceThatFollows) {
  Result_file file;
  file.text = Result_lines(12, {0, 6});
  std::string error;
  ASSERT_TRUE(Parse_result_file(file, error)) << error;
  // With one context row, the differences at indexes 0 and 6 keep the equal rows 1, 5 and 7 in
  // view.
  Body_rows body = Make_body_rows(file, false, 1);
  // Rows: diff, equal, fold(2-4), equal, diff, equal, fold(8-11).
  ASSERT_EQ(body.rows.size(), 7u);
  // Four rows would end the first part after row 3, the context row just before the second
  // difference. The cut moves up to row 3 so that the two stay together.
  Cut_parts(body, 4, 10);  // would cut before the second difference
  EXPECT_EQ(body.part_starts, (std::vector<std::size_t>{0, 3}));
  // With no room on the first page its part is empty, so both parts start at row 0.
  Cut_parts(body, 0, 10);
  EXPECT_EQ(body.part_starts, (std::vector<std::size_t>{0, 0}));
  // Three records in the first fold (indexes 2 to 4) and four in the second (8 to 11).
  EXPECT_EQ(body.counts.collapsed, 7);
}

TEST(ReportPage, ShowsAWarningFilesReasonsWithTheirBlock) {
  Run_report run = Run_with(report_files::Result(1, {}));
  const std::string warnings =
      " LIST : \t \n"
      "compare  12  NAME_FILE_COMPARE x\n"
      " ---------------  Compare 回目 :  1 \n"
      " ---------------  Compare 回目 : 1\n"
      "compare  72  NAME_FILE_OLD_COMPARE : 指定fileが存在しない  : data/missing.txt\n"
      " \n"
      " ---------------  Compare 回目 : 2\n"
      "compare  80  second\n";
  Parse_run_warnings(warnings, run.warnings);
  // Lines ahead of the first block heading belong to the run as a whole.
  EXPECT_EQ(run.warnings.run_lines, (std::vector<std::string>{"compare  12  NAME_FILE_COMPARE x"}));
  // Block 1 is announced twice, with different spacing, and still has just its one reason.
  EXPECT_EQ(run.warnings.block_lines[1].size(), 1u);
  EXPECT_EQ(run.warnings.last_line, "compare  80  second");
  run.warnings.file_name = "w.txt";
  const std::string page = Write(run, English()).page;
  // Searching from the block's id onwards keeps a match higher up on the page from satisfying the
  // checks.
  const std::size_t block = page.find("id=\"b1\"");
  ASSERT_NE(block, std::string::npos);
  EXPECT_NE(page.find("data/missing.txt", block), std::string::npos);
  EXPECT_NE(page.find(U8(u8"指定fileが存在しない"), block), std::string::npos);
}

TEST(ReportPage, AnUnfinishedRunSaysSo) {
  Run_report run = Run_with(Result_lines(3, {1}));
  run.ended_early = true;
  run.warnings.last_line = "compare  99  the last one";
  const std::string page = Write(run, English()).page;
  EXPECT_NE(page.find("This run ended early"), std::string::npos);
  // Only block 1 has a result, so the block being compared is given as the next one.
  EXPECT_NE(page.find("Blocks finished: <a href=\"#b1\">1</a><br>Was comparing: Block 2"),
            std::string::npos);
  EXPECT_NE(page.find("compare  99  the last one"), std::string::npos);
}

}  // namespace
