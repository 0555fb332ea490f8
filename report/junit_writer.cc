/*
 * Turns a checked run into JUnit XML with a single suite. Junit_report first collects the test
 * cases in a string of their own while it counts them, because the totals stand in attributes
 * ahead of the cases; only then does it write the head and append the cases. Texts reach the
 * output through Append_xml, either directly or by way of Append_attribute.
 */
#include "report/junit_writer.h"

#include "report/check_listing.h"
#include "report/cp932_text.h"
#include "report/html_text.h"

namespace {

struct Suite_counts {
  std::size_t tests = 0, failures = 0, errors = 0;
};

// Appends UTF-8 `text` escaped for XML; a control character that XML 1.0
// cannot hold is written as \xNN.
void Append_xml(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::size_t start = 0;
  // Runs one step past the end so that the last stretch of plain text is flushed by the same code.
  // For "a", byte 0x01, "b": k = 1 writes "a" and \x01, k = 3 writes "b".
  for (std::size_t k = 0; k <= text.size(); ++k) {
    const auto c = k < text.size() ? static_cast<unsigned char>(text[k]) : 0x20;
    // A carriage return also becomes \x0D; an XML parser would turn a raw one into a line feed.
    if (k < text.size() && (c >= 0x20 || c == '\t' || c == '\n')) continue;
    Append_escaped(text.substr(start, k - start), out);
    if (k < text.size()) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
    start = k + 1;
  }
}

void Append_attribute(const char* name, const std::string& value, std::string& out) {
  out += ' ';
  out += name;
  out += "=\"";
  Append_xml(value, out);
  out += '"';
}

void Append_counts(const Suite_counts& counts, std::string& out) {
  Append_attribute("tests", std::to_string(counts.tests), out);
  Append_attribute("failures", std::to_string(counts.failures), out);
  Append_attribute("errors", std::to_string(counts.errors), out);
}

// The failure of a block with new differences: counts and the first ones.
void Append_failure(const Block_check& block, std::string& out) {
  std::string message = std::to_string(block.fresh) + " new (" + std::to_string(block.accepted) +
                        " accepted, " + std::to_string(block.ignored) + " ignored)";
  std::string listing;
  std::size_t named = 0;
  for (const Difference& difference : block.differences) {
    if (difference.status != Difference_status::fresh || named == kNamed_differences) continue;
    message += "; " + Describe_difference(difference);
    listing += Describe_difference(difference) + "\n";
    ++named;
  }
  // Differences beyond the limit are not listed, so `named` stays below the count: with a limit of
  // 3 and 5 new ones, 5 > 3 adds the dots.
  if (block.fresh > named) message += "; ...";
  out += "<failure type=\"new differences\"";
  Append_attribute("message", message, out);
  out += '>';
  Append_xml(listing, out);
  out += "</failure>";
}

// Leaves the testcase element open; the caller adds any failure or error and must then close it.
void Append_case(const std::string& class_name, const std::string& name, std::string& out) {
  out += "<testcase";
  Append_attribute("classname", class_name, out);
  Append_attribute("name", name, out);
  out += '>';
}

}  // namespace

std::string Junit_report(const Run_report& run, const Check_result& check,
                         const std::string& baseline_name) {
  const std::string suite = run.base_name.empty() ? "vergla" : Cp932_to_utf8(run.base_name);
  Suite_counts counts;
  std::string cases;
  for (const Block_check& block : check.blocks) {
    ++counts.tests;
    Append_case(suite,
                "block " + std::to_string(block.block->number) + ": " +
                    Cp932_to_utf8(block.old_name) + " -> " + Cp932_to_utf8(block.new_name),
                cases);
    if (block.verdict == Check_verdict::fail) {
      ++counts.failures;
      Append_failure(block, cases);
    } else if (block.verdict == Check_verdict::error) {
      ++counts.errors;
      cases += "<error type=\"not judged\"";
      Append_attribute("message", block.error, cases);
      cases += "/>";
    }
    cases += "</testcase>\n";
  }
  if (!run.problems.empty()) {
    // The extra case counts as a test too, so the errors cannot outnumber the tests.
    ++counts.tests;
    ++counts.errors;
    Append_case(suite, "run files", cases);
    std::string problems;
    for (const std::string& problem : run.problems) problems += problem + "\n";
    cases += "<error type=\"unreadable\"";
    Append_attribute("message", run.problems.front(), cases);
    cases += '>';
    Append_xml(problems, cases);
    cases += "</error></testcase>\n";
  }
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites";
  Append_attribute("name", "vergla-report --check", out);
  Append_counts(counts, out);
  out += ">\n<testsuite";
  Append_attribute("name", suite, out);
  Append_counts(counts, out);
  Append_attribute("skipped", "0", out);
  out += ">\n";
  out += cases;
  // Stale entries change none of the counts; they are only listed.
  if (!check.stale.empty()) {
    std::string stale;
    for (const Baseline_entry& entry : check.stale) {
      stale += Describe_stale(entry, baseline_name) + "\n";
    }
    out += "<system-out>";
    Append_xml(stale, out);
    out += "</system-out>\n";
  }
  out += "</testsuite>\n</testsuites>\n";
  return out;
}
