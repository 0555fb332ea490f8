/*
 * Turns the program's arguments into a Report_options, and itself prints the help, the version or
 * a usage error. The list is walked once from left to right: an option that takes a value consumes
 * the argument after it, and whatever is no option is taken as the folder. Values are stored as
 * soon as they are met, so after a wrong argument the options may be half filled, and the caller
 * has to look at the return value before using them.
 */
#include "report/report_options.h"

#include <string>
#include <string_view>

#include "base/decimal.h"
#include "platform/console.h"

namespace {

// The two literals are joined at compile time, so VERGLA_VERSION has to be a macro that expands to
// a string literal.
constexpr const char* kVersion = "vergla-report " VERGLA_VERSION;

constexpr const char* kUsage =
    "Usage: vergla-report [FOLDER] [-o FILE] [--context N] [--all] [--lang ja|en]\n"
    "       vergla-report --check [FOLDER] [--rules FILE] [--baseline FILE] [--accept FILE]\n"
    "                     [--junit FILE] [--json FILE] [-o FILE]\n"
    "\n"
    "Writes the results of the vergla run in FOLDER (default: the current folder)\n"
    "as a self-contained HTML page and prints its path. Pass.dat in FOLDER names\n"
    "the summary and the result files. A block with more rows than the page takes\n"
    "continues in pages of the folder <page name>-blocks beside it.\n"
    "\n"
    "  -o FILE        write the page to FILE (default: FOLDER/<output base name>.html,\n"
    "                 for example result.html)\n"
    "  --context N    records shown around each difference (default 3); longer runs\n"
    "                 of equal records are collapsed into one row\n"
    "  --all          let every collapsed row carry its records, so that it can be\n"
    "                 expanded (done anyway when they are few)\n"
    "  --lang ja|en   the page's language: Japanese (default) or English\n"
    "  --check        print the verdict of each block and exit by it; writes no page\n"
    "                 unless -o is given\n"
    "  --rules FILE   leave out the differences that lie in text the rules ignore\n"
    "  --baseline FILE  differences found in FILE are accepted, not new\n"
    "  --accept FILE  write the differences left after the rules as a baseline\n"
    "  --junit FILE   write the verdicts as JUnit XML\n"
    "  --json FILE    write the run and its remaining differences as JSON\n"
    "  --help         show this help\n"
    "  --version      show the version\n"
    "\n"
    "In the page, the keys n and p move to the next and previous difference,\n"
    "] and [ to the next and previous block.\n"
    "Exit codes: 0 written; 1 written, but some file of the run could not be read;\n"
    "2 not written. With --check: 0 no block has a new difference, 1 some block has,\n"
    "2 a block could not be compared or judged, a file of the run is missing or\n"
    "unreadable, the run did not finish, or a file could not be read or written.\n";

// Hands back the exit code 2, so that a caller can report and leave in one return statement.
int Usage_error(const std::string& message) {
  Write_standard_stream_utf8(Standard_stream::error,
                             "vergla-report: " + message + "\nTry 'vergla-report --help'.\n");
  return 2;
}

// At most six characters are taken, so the largest value is 999999 and the cast to int cannot
// overflow. Leading zeros count too: "0000003" is refused. On failure `value` keeps what it held.
bool Read_count(std::string_view text, int& value) {
  std::uint64_t number = 0;
  if (text.size() > 6 || !Parse_decimal(text, number)) return false;
  value = static_cast<int>(number);
  return true;
}

// The option's file, when `argument` is an option that takes one.
std::filesystem::path* File_option(std::string_view argument, Report_options& options) {
  // The pointer answers two questions at once: whether the argument takes a file, and which member
  // receives it.
  if (argument == "-o") return &options.output;
  if (argument == "--rules") return &options.rules;
  if (argument == "--baseline") return &options.baseline;
  if (argument == "--accept") return &options.accept;
  if (argument == "--junit") return &options.junit;
  if (argument == "--json") return &options.json;
  return nullptr;
}

}  // namespace

int Read_report_options(const std::vector<Program_argument>& arguments, Report_options& options) {
  bool folder_given = false;
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string_view argument = arguments[k].text;
    if (argument == "--help" || argument == "-h") {
      Write_standard_stream_utf8(Standard_stream::output, kUsage);
      return 0;
    }
    if (argument == "--version") {
      Write_standard_stream_utf8(Standard_stream::output, std::string(kVersion) + "\n");
      return 0;
    }
    std::filesystem::path* file = File_option(argument, options);
    // --context and --lang join the file options here so that one check covers a missing value for
    // them all.
    if (file != nullptr || argument == "--context" || argument == "--lang") {
      if (k + 1 >= arguments.size()) {
        return Usage_error("option " + std::string(argument) + " needs a value");
      }
      // Stepping k past the value keeps the loop from reading it again as an option or the folder.
      // `argument` still views the option's own text, which the messages below need. The value is
      // taken as it stands, even when it begins with a dash.
      const std::string& value = arguments[++k].text;
      if (file != nullptr) {
        // An empty path means "not given" in Report_options, so an empty value would silently
        // switch the option off. For -o that is allowed: it leaves the default page name, or no
        // page with --check.
        if (value.empty() && argument != "-o") {
          return Usage_error("option " + std::string(argument) + " needs a file");
        }
        *file = arguments[k].path;
      } else if (argument == "--lang") {
        // Once this test is passed the value is one of the two, so the choice below needs to look
        // for "en" only.
        if (value != "ja" && value != "en") {
          return Usage_error("--lang takes ja or en, not '" + value + "'");
        }
        options.page.language = value == "en" ? Page_language::en : Page_language::ja;
      } else if (!Read_count(value, options.page.context)) {
        return Usage_error("--context needs a number of records, not '" + value + "'");
      }
    } else if (argument == "--all") {
      options.page.all_records = true;
    } else if (argument == "--check") {
      // A lone "-" and an empty argument are no options and go on to the folder branches.
      // Emptiness is tested first because an empty view has no character 0.
      options.check = true;
    } else if (!argument.empty() && argument[0] == '-' && argument != "-") {
      return Usage_error("unknown option '" + std::string(argument) + "'");
    } else if (folder_given) {
      // The folder has a default of ".", so its value cannot tell whether one was given; the flag
      // does.
      return Usage_error("more than one folder given");
    } else {
      options.folder = arguments[k].path;
      folder_given = true;
    }
  }
  // An option given twice is no error: the later value has replaced the earlier one.
  return -1;
}
