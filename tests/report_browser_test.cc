// The report page of the example run, loaded in a real browser: Debian's
// chromium in headless mode prints the rendered DOM, and the checks read it.
// The browser is VERGLA_CHROMIUM when set, else chromium (or
// chromium-browser) on PATH; without one the test is skipped.
#ifndef _WIN32

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/devtools_pipe.h"
#include "tests/host_support.h"
#include "tests/program_run.h"

namespace {

namespace fs = std::filesystem;

std::string Find_chromium() {
  if (const char* set = std::getenv("VERGLA_CHROMIUM")) return set;
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  for (const char* name : {"chromium", "chromium-browser"}) {
    std::size_t start = 0;
    while (start <= folders.size()) {
      std::size_t colon = folders.find(':', start);
      if (colon == std::string::npos) colon = folders.size();
      const std::string candidate = folders.substr(start, colon - start) + "/" + name;
      if (colon > start && access(candidate.c_str(), X_OK) == 0) return candidate;
      start = colon + 1;
    }
  }
  return "";
}

std::string U8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

// The text between `open` (which must end the element's start tag) and the
// next `close` after `from`; empty when there is none.
std::vector<std::string> Elements(const std::string& dom, const std::string& open,
                                  const std::string& close, std::size_t from = 0,
                                  std::size_t to = std::string::npos) {
  std::vector<std::string> found;
  for (std::size_t at = dom.find(open, from); at != std::string::npos && at < to;
       at = dom.find(open, at + 1)) {
    const std::size_t begin = at + open.size();
    const std::size_t end = dom.find(close, begin);
    if (end == std::string::npos) break;
    found.push_back(dom.substr(begin, end - begin));
  }
  return found;
}

// `html` with its tags left out and the five escapes undone.
std::string Text_of(const std::string& html) {
  std::string text;
  bool in_tag = false;
  for (const char c : html) {
    if (c == '<') in_tag = true;
    if (!in_tag) text += c;
    if (c == '>') in_tag = false;
  }
  const std::pair<const char*, const char*> escapes[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
  for (const auto& [escaped, plain] : escapes) {
    for (std::size_t at = text.find(escaped); at != std::string::npos;
         at = text.find(escaped, at + 1)) {
      text.replace(at, std::string(escaped).size(), plain);
    }
  }
  return text;
}

class ReportBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    chromium = Find_chromium();
    if (chromium.empty()) {
      GTEST_SKIP() << "chromium is not installed (neither VERGLA_CHROMIUM nor chromium on "
                      "PATH); .ci/run installs Debian's chromium";
    }
    root = Make_temp_dir("vergla_browser_");
    run = root + "/run";
    const fs::path examples = fs::path(__FILE__).parent_path().parent_path() / "examples";
    fs::copy(examples, run, fs::copy_options::recursive);
    fs::remove(run + "/run");
    // One more block, whose records hold markup: it must show as text.
    Write_file(run + "/data/markup_old.txt", "a<b>x</b> & 'q'\n");
    Write_file(run + "/data/markup_new.txt", "a<script>alert(1)</script>\n");
    std::ofstream(run + "/compare_list.txt", std::ios::app)
        << "NAME_FILE_OLD_COMPARE\tdata/markup_old.txt\nNAME_FILE_NEW_COMPARE\t"
           "data/markup_new.txt\nSW_KIND_COMPARE_FILE\t1\nSW_KIND_COMPARE_RECORD\t3\n/*\n";
    // The tool opens its workbook and warning file at the end: a fake opener
    // keeps that from starting anything.
    fs::create_directory(root + "/bin");
    Write_file(root + "/bin/xdg-open", "#!/bin/sh\nexit 0\n");
    fs::permissions(root + "/bin/xdg-open", fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    Set_environment("PATH", root + "/bin:" + (path != nullptr ? path : "/usr/bin:/bin"));
  }
  void TearDown() override {
    std::error_code ignored;
    if (!root.empty()) fs::remove_all(root, ignored);
  }

  std::vector<std::string> Browser_arguments() {
    std::vector<std::string> arguments = {chromium,
                                          "--headless",
                                          "--disable-gpu",
                                          "--disable-quic",
                                          "--no-first-run",
                                          "--disable-background-networking",
                                          "--disable-component-update",
                                          "--disable-sync",
                                          "--window-size=1200,800",
                                          "--user-data-dir=" + root + "/profile"};
    if (geteuid() == 0) arguments.push_back("--no-sandbox");
    return arguments;
  }

  // Runs the tool and the report program on the run folder.
  void Write_report() {
    const std::string vergla = Built_program("VERGLA_BINARY", "entry/vergla");
    const std::string report = Built_program("VERGLA_REPORT_BINARY", "report/vergla-report");
    ASSERT_FALSE(vergla.empty());
    ASSERT_FALSE(report.empty());
    ASSERT_EQ(Run_program({vergla}, run, root).exit_code, 0);
    const Program_result written = Run_program({report, run}, root, root);
    ASSERT_EQ(written.exit_code, 0) << written.err;
    ASSERT_EQ(written.out, run + "/result.html\n");
  }

  // The DOM of the page as the browser renders it.
  std::string Dump_dom(const std::string& page) {
    std::vector<std::string> arguments = Browser_arguments();
    arguments.push_back("--dump-dom");
    arguments.push_back("file://" + page);
    Set_environment("HOME", root);
    const Program_result result = Run_program(arguments, root, root, 120);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    return result.out;
  }

  std::string chromium;
  std::string root;
  std::string run;
};

TEST_F(ReportBrowser, ExampleRunShowsEveryVerdictAndExactlyTheDifferingCharacters) {
  ASSERT_NO_FATAL_FAILURE(Write_report());

  const std::string dom = Dump_dom(run + "/result.html");
  ASSERT_NE(dom.find("</html>"), std::string::npos) << dom.substr(0, 2000);

  // The page's script ran: it found the first row of every run of differences
  // (3 in block 2, one in each of blocks 3 to 6, in line range 7-1 and in 9).
  EXPECT_NE(dom.find("<body data-differences=\"9\">"), std::string::npos);

  // Every block of the summary is there with its verdict, and has its section.
  const char* const verdicts[] = {"all match", "differ", "differ",          "differ", "differ",
                                  "differ",    "differ", "parameter error", "differ"};
  const std::string words[] = {U8(u8"全部一致"), U8(u8"不一致"), U8(u8"パラメータ エラー")};
  const auto word = [&](const char* verdict) {
    return verdict[0] == 'a' ? words[0] : verdict[0] == 'd' ? words[1] : words[2];
  };
  for (int n = 1; n <= 9; ++n) {
    const std::string row = "<tr data-block=\"" + std::to_string(n) + "\">";
    const std::size_t at = dom.find(row);
    ASSERT_NE(at, std::string::npos) << "block " << n;
    const std::vector<std::string> verdict =
        Elements(dom, "\">", "</span>", dom.find("class=\"v ", at), dom.find("</tr>", at));
    ASSERT_FALSE(verdict.empty()) << "block " << n;
    EXPECT_EQ(verdict.front(), word(verdicts[n - 1])) << "block " << n;
    EXPECT_NE(dom.find("<section class=\"blk\" id=\"b" + std::to_string(n) + "\" data-verdict=\"" +
                       verdicts[n - 1] + "\">"),
              std::string::npos)
        << "block " << n;
  }
  EXPECT_NE(dom.find(">" + words[0] + " 1<"), std::string::npos);
  EXPECT_NE(dom.find(">" + words[1] + " 7<"), std::string::npos);
  EXPECT_NE(dom.find(">" + words[2] + " 1<"), std::string::npos);

  // Block 5 changes 曇り into 雪: the marks hold exactly these characters, the
  // double-byte characters whole.
  const std::size_t block5 = dom.find("id=\"b5\"");
  const std::size_t block6 = dom.find("id=\"b6\"");
  EXPECT_EQ(Elements(dom, "<mark>", "</mark>", block5, block6),
            (std::vector<std::string>{U8(u8"曇り"), U8(u8"雪")}));
  EXPECT_NE(dom.find(U8(u8"大阪 <mark>曇り</mark>"), block5), std::string::npos);

  // The records of block 9 hold markup: it is text in the page.
  const std::size_t block9 = dom.find("id=\"b9\"");
  const std::string section = dom.substr(block9, dom.find("</section>", block9) - block9);
  EXPECT_EQ(section.find("<script"), std::string::npos);
  EXPECT_EQ(section.find("<b>"), std::string::npos);
  const std::vector<std::string> cells = Elements(section, "<td class=\"t o\">", "</td>");
  ASSERT_FALSE(cells.empty()) << section;
  EXPECT_EQ(Text_of(cells[0]), "a<b>x</b> & 'q'");
  const std::vector<std::string> new_cells = Elements(section, "<td class=\"t w\">", "</td>");
  ASSERT_FALSE(new_cells.empty()) << section;
  EXPECT_EQ(Text_of(new_cells[0]), "a<script>alert(1)</script>");
  std::size_t scripts = 0;
  for (std::size_t at = dom.find("<script"); at != std::string::npos;
       at = dom.find("<script", at + 1)) {
    ++scripts;
  }
  EXPECT_EQ(scripts, 1u);  // the page's own
}

// The page driven as a reader would: keys pressed through the DevTools
// protocol, the script's answers read back.
TEST_F(ReportBrowser, KeysStepFromWhereTheReaderIsAndThePrintStyleKeepsTheMarks) {
  ASSERT_NO_FATAL_FAILURE(Write_report());
  Set_environment("HOME", root);
  Devtools_pipe browser;
  ASSERT_TRUE(browser.Start(Browser_arguments()));
  const std::string target = Devtools_pipe::Field(
      browser.Call("Target.createTarget", "{\"url\":\"file://" + run + "/result.html\"}"),
      "targetId");
  ASSERT_FALSE(target.empty());
  const std::string session = Devtools_pipe::Field(
      browser.Call("Target.attachToTarget", "{\"targetId\":\"" + target + "\",\"flatten\":true}"),
      "sessionId");
  ASSERT_FALSE(session.empty());
  // Evaluates a script expression (no double quotes or backslashes in it)
  // and returns its value as text.
  const auto value = [&](const std::string& expression) {
    return Devtools_pipe::Field(
        browser.Call("Runtime.evaluate",
                     "{\"expression\":\"String(" + expression + ")\",\"returnByValue\":true}",
                     session),
        "value");
  };
  const auto press = [&](const std::string& key) {
    for (const char* type : {"keyDown", "keyUp"}) {
      browser.Call("Input.dispatchKeyEvent",
                   std::string("{\"type\":\"") + type + "\",\"key\":\"" + key + "\",\"text\":\"" +
                       key + "\"}",
                   session);
    }
  };
  // The new target is about:blank until the page replaces it.
  const std::string loaded =
      "document.URL.startsWith('file:') && document.readyState === 'complete'";
  for (int k = 0; k < 300 && value(loaded) != "true"; ++k) usleep(100000);
  ASSERT_EQ(value(loaded), "true");
  const std::string where = "document.querySelector('tr.cur').closest('section.blk').id";
  const std::string counter = "document.getElementById('counter').textContent";

  // Scrolled to block 3, n goes to its difference (the 4th of 9: block 2
  // has 3), not back to block 1's.
  value("document.getElementById('b3').scrollIntoView({block:'start'})");
  press("n");
  EXPECT_EQ(value(counter), "4 / 9");
  EXPECT_EQ(value(where), "b3");
  press("n");
  EXPECT_EQ(value(counter), "5 / 9");
  EXPECT_EQ(value(where), "b4");
  press("p");
  EXPECT_EQ(value(counter), "4 / 9");
  EXPECT_EQ(value(where), "b3");
  // ] brings the next block to the top of the view.
  press("]");
  EXPECT_EQ(value("Math.round(document.getElementById('b4').getBoundingClientRect().top)"), "0");

  // Block 2's changed lines stand side by side, the differing words marked.
  EXPECT_EQ(value("document.querySelector('#b2 tr.kc td.t.o mark').textContent"), "two");
  EXPECT_EQ(value("document.querySelector('#b2 tr.kc td.t.w mark').textContent"), "2");
  // Japanese labels, and block 8's reason from the warning file.
  EXPECT_EQ(value("document.documentElement.lang"), "ja");
  // (The protocol writes non-ASCII text as escapes: the page compares.)
  EXPECT_EQ(value("document.querySelector('#b1 h2 .v').textContent === '" + U8(u8"全部一致") + "'"),
            "true");
  EXPECT_EQ(value("document.querySelector('#b2 tr.kc td.c').firstChild.textContent === '" +
                  U8(u8"変更") + "'"),
            "true");
  EXPECT_EQ(
      value("document.querySelector('#b8 .why pre').textContent.includes('data/missing.txt')"),
      "true");
  EXPECT_EQ(value("document.querySelector('#b8 .why pre').textContent.includes('" +
                  U8(u8"指定fileが存在") + "')"),
            "true");

  // Printed, a mark keeps an outline and an underline where its background
  // would be dropped.
  browser.Call("Emulation.setEmulatedMedia", "{\"media\":\"print\"}", session);
  const std::string mark = "getComputedStyle(document.querySelector('#b5 td.o mark'))";
  EXPECT_EQ(value(mark + ".outlineStyle"), "solid");
  EXPECT_EQ(value(mark + ".textDecorationLine"), "underline");
}

}  // namespace

#endif  // _WIN32
