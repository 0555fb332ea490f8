// vergla-report: writes the results of a vergla run as one HTML page.
//
//   vergla-report [FOLDER] [-o FILE] [--context N] [--all]
//
// Exit codes: 0 the page is written and every file of the run was read;
// 1 the page is written but some file was missing or unreadable (the page and
// standard error name them); 2 no page: a wrong argument, no run in FOLDER,
// or the page could not be written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_file_name.h"
#include "platform/program_arguments.h"
#include "report/page_writer.h"
#include "report/path_text.h"
#include "report/run_report.h"

namespace {

constexpr const char* kVersion = "vergla-report 1.0";

constexpr const char* kUsage =
    "Usage: vergla-report [FOLDER] [-o FILE] [--context N] [--all]\n"
    "\n"
    "Writes the results of the vergla run in FOLDER (default: the current folder)\n"
    "as one self-contained HTML page and prints its path. Pass.dat in FOLDER names\n"
    "the summary and the result files.\n"
    "\n"
    "  -o FILE        write the page to FILE (default: FOLDER/<output base name>.html,\n"
    "                 for example result.html)\n"
    "  --context N    records shown around each difference (default 3); longer runs\n"
    "                 of equal records are collapsed into one row\n"
    "  --all          let every collapsed row carry its records, so that it can be\n"
    "                 expanded (done anyway when they are few)\n"
    "  --help         show this help\n"
    "  --version      show the version\n"
    "\n"
    "In the page, the keys n and p move to the next and previous difference.\n"
    "Exit codes: 0 written; 1 written, but some file of the run could not be read;\n"
    "2 not written.\n";

struct Arguments {
  std::filesystem::path folder = ".";
  std::filesystem::path output;  // empty: the default name
  Page_options page;
};

int Usage_error(const std::string& message) {
  std::fprintf(stderr, "vergla-report: %s\nTry 'vergla-report --help'.\n", message.c_str());
  return 2;
}

bool Read_count(std::string_view text, int& value) {
  if (text.empty() || text.size() > 6) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// Reads the arguments; returns -1 to go on, else the exit code.
int Read_arguments(const std::vector<Program_argument>& given, Arguments& arguments) {
  bool folder_given = false;
  for (std::size_t k = 0; k < given.size(); ++k) {
    const std::string_view argument = given[k].text;
    if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argument == "--version") {
      std::printf("%s\n", kVersion);
      return 0;
    }
    if (argument == "-o" || argument == "--context") {
      if (k + 1 >= given.size()) {
        return Usage_error("option " + std::string(argument) + " needs a value");
      }
      const std::string_view value = given[++k].text;
      if (argument == "-o") {
        arguments.output = given[k].path;
      } else if (!Read_count(value, arguments.page.context)) {
        return Usage_error("--context needs a number of records, not '" + std::string(value) + "'");
      }
    } else if (argument == "--all") {
      arguments.page.all_records = true;
    } else if (!argument.empty() && argument[0] == '-' && argument != "-") {
      return Usage_error("unknown option '" + std::string(argument) + "'");
    } else if (folder_given) {
      return Usage_error("more than one folder given");
    } else {
      arguments.folder = given[k].path;
      folder_given = true;
    }
  }
  return -1;
}

// The base name is a Shift-JIS text of the run: the page gets its host name,
// as the run's own files did.
std::filesystem::path Default_output(const Run_report& run) {
  const std::string base = run.base_name.empty() ? "report" : run.base_name;
  return run.folder / Host_name_to_write(base + ".html");
}

bool Write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
  file.close();
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  const int early = Read_arguments(Read_program_arguments(argc, argv), arguments);
  if (early >= 0) return early;

  std::error_code error_code;
  if (!std::filesystem::is_directory(arguments.folder, error_code)) {
    std::fprintf(stderr, "vergla-report: %s is not a folder\n",
                 Path_text(arguments.folder).c_str());
    return 2;
  }
  Run_report run;
  std::string error;
  if (!Load_run(arguments.folder, run, error)) {
    std::fprintf(stderr, "vergla-report: %s (is this the folder of a vergla run?)\n",
                 error.c_str());
    return 2;
  }
  std::string page;
  Write_page(run, arguments.page, page);
  const std::filesystem::path output =
      arguments.output.empty() ? Default_output(run) : arguments.output;
  if (!Write_file(output, page)) {
    std::fprintf(stderr, "vergla-report: cannot write %s\n", Path_text(output).c_str());
    return 2;
  }
  for (const std::string& problem : run.problems) {
    std::fprintf(stderr, "vergla-report: %s\n", problem.c_str());
  }
  std::printf("%s\n", Path_text(output).c_str());
  return run.problems.empty() ? 0 : 1;
}
