// The check of a run: verdicts and exit codes of each kind of run, rules and
// baseline together, accepting a run and checking it again, and the JUnit
// and JSON files read back.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "report/accept_writer.h"
#include "report/check_listing.h"
#include "report/check_marks.h"
#include "report/json_writer.h"
#include "report/junit_writer.h"
#include "report/run_check.h"
#include "tests/host_support.h"
#include "tests/json_reader.h"
#include "tests/report_files.h"

namespace {

namespace fs = std::filesystem;
using report_files::Changed_line;
using report_files::Equal_line;
using report_files::New_only_line;
using report_files::Old_only_line;

// One block of a run written by hand.
struct Written_block {
  std::vector<std::string> lines;  // the result body
  // `missing` is listed in the summary but has no result file; `unlisted` has a result file the
  // summary does not mention. The default lets a block be written as its lines alone.
  enum { compared, parameter_error, missing, unlisted } kind = compared;
};

// Load has to come before Check, because Check judges the run that Load left in the fixture. A
// null baseline pointer means that the run is checked without one.
class CheckRun : public ::testing::Test {
 protected:
  void SetUp() override { root = Make_temp_dir("vergla_check_"); }
  void TearDown() override {
    // With an error code, a directory that cannot be removed does not throw out of TearDown.
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  // Writes the run (summary R0.dat, result files R1.dat ...) and reads it.
  const Run_report& Load(const std::vector<Written_block>& blocks, bool finished = true) {
    // Some tests load several runs. A result file left from a longer run would look like a result
    // that the new summary lacks.
    for (const fs::directory_entry& entry : fs::directory_iterator(root)) fs::remove(entry);
    // Grows to a list such as "R0.dat,R1.dat,", with a comma after each name, the last included.
    std::string pass = "R0.dat,";
    std::string summary =
        "実行環境 出力FILE  R 比較対象指定FILE  list.txt\n       compare cnt :  2\n \n LIST "
        ":  Compare List\n";
    for (std::size_t k = 0; k < blocks.size(); ++k) {
      // Result files count from 1, because number 0 is the summary.
      const int number = static_cast<int>(k + 1);
      const Written_block& block = blocks[k];
      const bool error = block.kind == Written_block::parameter_error;
      if (block.kind != Written_block::unlisted) {
        // Compared blocks get the same word for "different" here even if all their lines are
        // equal. The all-equal run still has to exit with 0, so the verdict may not rest on this
        // word.
        summary += report_files::Header(number, error ? " パラメータ　エラー " : "不一致") +
                   std::string(90, '=') + "\n \n";
      }
      const std::string name = "R" + std::to_string(number) + ".dat";
      // Comes before the `continue`, so a missing file is still named in Pass.dat.
      pass += name + ",";
      if (block.kind == Written_block::missing) continue;
      // A parameter error has a header and heads but no compared lines; its lines in Written_block
      // are not used.
      Write_file(fs::path(root) / name, error
                                            ? report_files::Header(number, " パラメータ　エラー ") +
                                                  report_files::Heads(false)
                                            : report_files::Result(number, block.lines));
    }
    Write_file(fs::path(root) / "Pass.dat", pass);
    // An empty summary stands for a run that stopped before its end.
    Write_file(fs::path(root) / "R0.dat", finished ? summary : "");
    std::string error;
    EXPECT_TRUE(Load_run(root, run, error)) << error;
    // Refers to the fixture's own run, which the next Load overwrites.
    return run;
  }

  Check_result Check(const std::string& rules_text = "",
                     const std::vector<Baseline_entry>* baseline = nullptr) {
    std::string error;
    EXPECT_TRUE(Parse_rules(rules_text, rules, error)) << error;
    return Check_run(run, rules, baseline);
  }

  std::string root;
  Run_report run;
  Rule_set rules;
};

// Changed_line takes the new text before the old one, and its ranges in the same order. Only the
// ten bytes of the date differ here.
const std::string kDate_change =
    Changed_line(2, "2025-01-01 total 5", "2024-12-24 total 5", "{1-10}", "{1-10}");
// The digit after "total" differs too. It is byte 18: ten for the date, a blank, "total" and
// another blank come before it.
const std::string kTotal_change =
    Changed_line(3, "2025-01-01 total 7", "2024-12-24 total 6", "{1-10}{18-1}", "{1-10}{18-1}");

// 0 means no new difference, 1 a new difference, and 2 a run that cannot be judged in full. 2
// outranks 1: the run with a missing file also has a difference in its first block.
TEST_F(CheckRun, ExitCodeOfEachKindOfRun) {
  const struct {
    const char* what;
    std::vector<Written_block> blocks;
    bool finished;
    int exit_code;
  } cases[] = {
      {"all equal", {{{Equal_line(1, "a")}}, {{Equal_line(1, "b")}}}, true, 0},
      {"a difference", {{{Equal_line(1, "a")}}, {{Old_only_line(2, "b")}}}, true, 1},
      {"a parameter error",
       {{{Equal_line(1, "a")}}, {{}, Written_block::parameter_error}},
       true,
       2},
      {"a result file missing", {{{Old_only_line(1, "a")}}, {{}, Written_block::missing}}, true, 2},
      {"a result the summary lacks",
       {{{Equal_line(1, "a")}}, {{}, Written_block::unlisted}},
       true,
       2},
      {"the run did not finish", {{{Equal_line(1, "a")}}}, false, 2},
      {"an unreadable line", {{{Equal_line(1, "a"), "no record line"}}}, true, 2},
  };
  for (const auto& c : cases) {
    Load(c.blocks, c.finished);
    const Check_result check = Check();
    EXPECT_EQ(check.exit_code, c.exit_code) << c.what << "\n" << Check_listing(check, "");
  }
}

TEST_F(CheckRun, RulesThenBaselineLeaveOnlyNewDifferences) {
  // Six lines, four of them differences. The rule on columns 1 to 10 covers the date change whole
  // but leaves byte 18 of the total uncovered, and the baseline knows the record "gone".
  Load({{{Equal_line(1, "head"), kDate_change, kTotal_change, Old_only_line(4, "gone"),
          Equal_line(5, "tail"), New_only_line(6, "came")}}});
  std::vector<Baseline_entry> baseline;
  std::string error;
  ASSERT_TRUE(
      Parse_baseline("old.txt\tnew.txt\t20\tgone\t\n"
                     "old.txt\tnew.txt\t0\t\tlong gone\n",
                     baseline, error));
  const Check_result check = Check("# run date\nignore-columns 1-10\n", &baseline);
  ASSERT_EQ(check.blocks.size(), 1u);
  const Block_check& block = check.blocks[0];
  EXPECT_EQ(block.verdict, Check_verdict::fail);
  EXPECT_EQ(block.ignored, 1u);
  EXPECT_EQ(block.accepted, 1u);
  EXPECT_EQ(block.fresh, 2u);  // the total changed beside the date; a record came
  ASSERT_EQ(block.differences.size(), 4u);
  EXPECT_EQ(block.differences[0].status, Difference_status::ignored);
  EXPECT_EQ(block.differences[0].rule_lines, std::vector<int>{2});
  EXPECT_EQ(block.differences[1].status, Difference_status::fresh);
  EXPECT_EQ(block.differences[2].status, Difference_status::accepted);
  EXPECT_EQ(block.differences[2].baseline_line, 1);
  EXPECT_EQ(block.differences[3].status, Difference_status::fresh);
  EXPECT_EQ(check.exit_code, 1);
  ASSERT_EQ(check.stale.size(), 1u);
  // No difference took the second entry, so it is reported as stale.
  EXPECT_EQ(check.stale[0].line, 2);
  const std::string listing = Check_listing(check, "accepted.txt");
  EXPECT_NE(listing.find("block 1  fail  new 2  accepted 1  ignored 1  old.txt -> new.txt\n"),
            std::string::npos)
      << listing;
  // A side without a record is written as "-" in place of number and text.
  EXPECT_NE(listing.find("  new: 0 old - | new 6 \"came\"\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("stale: accepted.txt line 2: old.txt\tnew.txt\t0\t\tlong gone\n"),
            std::string::npos)
      << listing;
}

TEST_F(CheckRun, TheRulesApplyToTheChangedPairsOfTheSedPairing) {
  // The block is aligned by shortest edit script: between two other lines,
  // the k-th old-only line pairs with the k-th new-only line.
  Load({{{Old_only_line(1, "2024-12-24 a"), Old_only_line(2, "same text x 1"),
          Old_only_line(3, "left"), New_only_line(1, "2025-01-01 a"),
          New_only_line(2, "same text y 2"), Equal_line(4, "z"), New_only_line(5, "alone")}}});
  const Check_result check = Check("ignore-columns 1-10\n");
  const std::vector<Difference>& differences = check.blocks.at(0).differences;
  ASSERT_EQ(differences.size(), 4u);
  EXPECT_EQ(differences[0].code, "20+0");
  EXPECT_EQ(differences[0].status, Difference_status::ignored);
  EXPECT_EQ(differences[1].code, "20+0");
  EXPECT_EQ(differences[1].status, Difference_status::fresh);
  // The two lines carry no ranges of their own, so these are worked out for the pair. A Byte_range
  // starts at offset 0, unlike the text form: offset 10 is the "x" and offset 12 the "1".
  EXPECT_EQ(differences[1].old_unmatched, (std::vector<Byte_range>{{10, 1}, {12, 1}}));
  EXPECT_EQ(differences[2].code, "20");  // left over: never ignored
  EXPECT_EQ(differences[3].code, "0");
  // The four differences less the one ignored: the second pair, the line left over and the new
  // line alone.
  EXPECT_EQ(check.blocks[0].fresh, 3u);
  EXPECT_EQ(Describe_difference(differences[1]),
            "20+0 old 2 \"same text x 1\" | new 2 \"same text y 2\"");
}

TEST_F(CheckRun, AnAcceptedRunPassesUntilANewDifferenceComes) {
  Load({{{kDate_change, Old_only_line(3, "gone")}},
        {{Changed_line(1, "b", "a", "{1-1}", "{1-1}")}}});
  std::vector<Baseline_entry> baseline;
  std::string error;
  // The text written for acceptance is parsed by the normal reader, so the test fails if writer
  // and reader stop agreeing on the format.
  ASSERT_TRUE(Parse_baseline(Accepted_baseline(Check()), baseline, error)) << error;
  EXPECT_EQ(baseline.size(), 3u);
  Check_result again = Check("", &baseline);
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_EQ(again.accepted, 3u);
  EXPECT_TRUE(again.stale.empty());

  // The same records on other lines are still known; one more is new.
  Load({{{Equal_line(1, "x"), Old_only_line(5, "gone"),
          Changed_line(6, "2025-01-01 total 5", "2024-12-24 total 5", "{1-10}", "{1-10}"),
          Old_only_line(7, "gone")}},
        {{Changed_line(1, "b", "a", "{1-1}", "{1-1}")}}});
  again = Check("", &baseline);
  EXPECT_EQ(again.exit_code, 1);
  EXPECT_EQ(again.fresh, 1u);
  const std::string listing = Check_listing(again, "");
  EXPECT_NE(listing.find("  new: 20 old 7 \"gone\" | new -\n"), std::string::npos) << listing;
}

// The attribute `name` of the first element `tag` in `xml`, as a number.
long long Attribute(const std::string& xml, const std::string& tag, const std::string& name) {
  const std::size_t element = xml.find("<" + tag + " ");
  const std::size_t at = xml.find(" " + name + "=\"", element);
  // The search may run on into a later element. A hit beyond the first ">" belongs to another tag
  // and counts as absent, which is reported as -1.
  if (element == std::string::npos || at == std::string::npos || at > xml.find('>', element)) {
    return -1;
  }
  // Skips the leading blank, the name, "=" and the quote, which is the name's length plus 3. The
  // conversion stops by itself at the closing quote.
  return std::stoll(xml.substr(at + name.size() + 3));
}

// Checks that the elements of `xml` nest (each start tag closed in order)
// and counts them by name.
std::map<std::string, int> Elements(const std::string& xml) {
  std::map<std::string, int> counts;
  std::vector<std::string> open;
  // Works because the report escapes "<" and ">" in texts and attributes, so each "<" found begins
  // a tag.
  for (std::size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
    const std::size_t end = xml.find('>', at);
    EXPECT_NE(end, std::string::npos);
    const std::string tag = xml.substr(at + 1, end - at - 1);
    // The XML declaration has no end tag.
    if (tag.starts_with("?")) continue;
    if (tag.starts_with("/")) {
      EXPECT_FALSE(open.empty());
      // Stops here because reading the last element of an empty vector is undefined.
      if (open.empty()) break;
      EXPECT_EQ(open.back(), tag.substr(1));
      open.pop_back();
      continue;
    }
    const std::string name = tag.substr(0, tag.find_first_of(" /"));
    ++counts[name];
    // A tag that closes itself is counted but never waits for an end tag.
    if (!tag.ends_with("/")) open.push_back(name);
  }
  EXPECT_TRUE(open.empty());
  return counts;
}

TEST_F(CheckRun, JunitCountsAddUp) {
  Load({{{Equal_line(1, "a")}},
        {{kTotal_change, Old_only_line(4, "a<b & \"c\"")}},
        {{}, Written_block::parameter_error},
        {{kDate_change}}});
  // The column rule stands under a block pattern that fits no file name, so it ignores nothing and
  // the block with only a date change fails as well. Blocks 2 and 4 fail, block 3 is the error and
  // block 1 passes.
  const std::string xml = Junit_report(run, Check("block nothing*\nignore-columns 1-\n"), "");
  const std::map<std::string, int> elements = Elements(xml);
  EXPECT_EQ(elements.at("testsuites"), 1);
  EXPECT_EQ(elements.at("testsuite"), 1);
  EXPECT_EQ(elements.at("testcase"), 4);
  EXPECT_EQ(elements.at("failure"), 2);
  EXPECT_EQ(elements.at("error"), 1);
  for (const char* tag : {"testsuites", "testsuite"}) {
    EXPECT_EQ(Attribute(xml, tag, "tests"), 4) << tag;
    EXPECT_EQ(Attribute(xml, tag, "failures"), 2) << tag;
    EXPECT_EQ(Attribute(xml, tag, "errors"), 1) << tag;
  }
  // The arrow between the names holds a ">", which has to be escaped inside the attribute.
  EXPECT_NE(xml.find("<testcase classname=\"R\" name=\"block 2: old.txt -&gt; new.txt\">"
                     "<failure type=\"new differences\" message=\"2 new (0 accepted, 0 ignored); "),
            std::string::npos)
      << xml;
  // The record holds "<", "&" and quotes, all of which would break the XML if written as they are.
  EXPECT_NE(xml.find("20 old 4 &quot;a&lt;b &amp; &quot;c&quot;&quot; | new -"), std::string::npos)
      << xml;
}

TEST_F(CheckRun, JsonReadsBack) {
  Load({{{Equal_line(1, "a"), Changed_line(2, "大阪 雪", "大阪 曇り", "{6-2}", "{6-4}"),
          kDate_change, New_only_line(4, "tab\\here")}},
        {{}, Written_block::missing}});
  std::vector<Baseline_entry> baseline;
  std::string error;
  // The record has one backslash. The baseline file escapes it as two, and each of those is
  // doubled again in this literal.
  ASSERT_TRUE(
      Parse_baseline("old.txt\tnew.txt\t0\t\ttab\\\\here\nx\ty\t0\t\tz\n", baseline, error));
  const Check_result check = Check("ignore-pattern ^2025", &baseline);
  Json_value json;
  ASSERT_TRUE(Json_reader::Parse(Json_report(run, check), json)) << Json_report(run, check);
  // The missing second file outranks the new differences of the first block.
  EXPECT_EQ(json["exit_code"].number, 2);
  EXPECT_EQ(json["base_name"].text, "R");
  EXPECT_EQ(json["totals"]["blocks"].number, 2);
  EXPECT_EQ(json["totals"]["error"].number, 1);
  EXPECT_EQ(json["totals"]["stale"].number, 1);
  const Json_value& block = json["blocks"][0];
  EXPECT_EQ(block["verdict"].text, "fail");
  EXPECT_EQ(block["new"].number, 2);
  EXPECT_EQ(block["accepted"].number, 1);
  EXPECT_EQ(block["ignored"].number, 0);  // only the new side's date is matched by the pattern
  ASSERT_EQ(block["differences"].items.size(), 3u);
  const Json_value& changed = block["differences"][0];
  EXPECT_EQ(changed["line_code"].text, "11");
  EXPECT_EQ(changed["status"].text, "new");
  EXPECT_EQ(changed["old_number"].number, 2);
  EXPECT_EQ(changed["old_text"].text, reinterpret_cast<const char*>(u8"大阪 曇り"));
  ASSERT_EQ(changed["old_unmatched"].items.size(), 1u);
  EXPECT_EQ(changed["old_unmatched"][0][0].number, 4);  // characters, not bytes
  // The pair is first and last character, not start and length. Bytes 6 to 9 of the old text are
  // its characters 4 and 5; the new text has one character there, so its pair is 4 and 4.
  EXPECT_EQ(changed["old_unmatched"][0][1].number, 5);
  EXPECT_EQ(changed["new_unmatched"][0][1].number, 4);
  const Json_value& came = block["differences"][2];
  EXPECT_EQ(came["status"].text, "accepted");
  EXPECT_EQ(came["baseline_line"].number, 1);
  EXPECT_EQ(came["old_number"].kind, Json_value::Kind::null);
  EXPECT_EQ(came["new_text"].text, "tab\\here");
  EXPECT_EQ(json["blocks"][1]["verdict"].text, "error");
  EXPECT_EQ(json["stale"][0]["line"].number, 2);
}

TEST_F(CheckRun, ThePageMarksIgnoredAndAcceptedLinesWithWhatCoversThem) {
  Load({{{kDate_change, kTotal_change, Old_only_line(4, "same text x 1"),
          New_only_line(4, "same text x 2"), Equal_line(5, "z"), New_only_line(6, "came")}}});
  std::vector<Baseline_entry> baseline;
  std::string error;
  // The code "20+0" names an old-only and a new-only line taken as one pair, so a single entry
  // accepts two lines of the result.
  ASSERT_TRUE(
      Parse_baseline("old.txt\tnew.txt\t20+0\tsame text x 1\tsame text x 2\n", baseline, error));
  const Check_result check = Check("# dates\nignore-columns 1-10\n", &baseline);
  const Check_marks marks(check, "rules.txt", "accepted.txt",
                          {"check", "new", "accepted", "ignored"});
  const Result_file& result = run.blocks.at(0).results.at(0).file;
  // Of takes the index of a line in the result file, counted from 0 and including equal lines. It
  // returns null for lines that nothing covers.
  ASSERT_NE(marks.Of(result, 0), nullptr);
  EXPECT_EQ(marks.Of(result, 0)->status, Difference_status::ignored);
  EXPECT_EQ(marks.Of(result, 0)->note, "ignored: rules.txt:2");
  EXPECT_EQ(marks.Of(result, 1), nullptr);  // new
  // Indexes 2 and 3 are separate lines of the result but one difference, so both carry the same
  // note.
  for (const std::size_t line : {2, 3}) {   // both lines of the accepted pair
    ASSERT_NE(marks.Of(result, line), nullptr) << line;
    EXPECT_EQ(marks.Of(result, line)->note, "accepted: accepted.txt:1");
  }
  EXPECT_EQ(marks.Of(result, 4), nullptr);  // equal
  EXPECT_EQ(marks.Of(result, 5), nullptr);
  // Counts differences, not lines: the accepted pair is 1 although it marks two lines. The two new
  // ones are the changed total and "came".
  EXPECT_EQ(marks.Counts(), "check: 2 new, 1 accepted, 1 ignored");
}

}  // namespace
