// vergla-report: writes the results of a vergla run as an HTML page (and
// beside it the pages that continue blocks too long for it), and checks a run
// against rules and a baseline for scripts and CI.
//
//   vergla-report [FOLDER] [-o FILE] [--context N] [--all] [--lang ja|en]
//   vergla-report --check [FOLDER] [--rules FILE] [--baseline FILE] [--accept FILE]
//                 [--junit FILE] [--json FILE] [-o FILE]
//
// Exit codes of the page: 0 written and every file of the run was read; 1
// written but some file was missing or unreadable (the page and standard
// error name them); 2 no page: a wrong argument, no run in FOLDER, or the
// page could not be written. Of --check: 0 no block has a new difference, 1
// some block has, 2 a block or the run could not be judged, or a file could
// not be read or written.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/host_file_name.h"
#include "platform/program_arguments.h"
#include "report/accept_writer.h"
#include "report/baseline_file.h"
#include "report/check_listing.h"
#include "report/check_marks.h"
#include "report/file_text.h"
#include "report/json_writer.h"
#include "report/junit_writer.h"
#include "report/output_file.h"
#include "report/page_writer.h"
#include "report/path_text.h"
#include "report/report_options.h"
#include "report/rules_file.h"
#include "report/run_check.h"
#include "report/run_report.h"

namespace {

namespace fs = std::filesystem;

int Fail(const std::string& message) {
  Write_standard_stream_utf8(Standard_stream::error, "vergla-report: " + message + "\n");
  return 2;
}

// The base name is a Shift-JIS text of the run: the page gets its host name,
// as the run's own files did.
fs::path Default_output(const Run_report& run) {
  const std::string base = run.base_name.empty() ? "report" : run.base_name;
  return run.folder / Host_name_to_write(base + ".html");
}

// What the check reads besides the run.
struct Check_inputs {
  Rule_set rules;
  std::optional<std::vector<Baseline_entry>> baseline;
};

// Reads the rules and the baseline; the exit code on failure, else -1.
int Read_check_inputs(const Report_options& options, Check_inputs& inputs) {
  std::string text;
  std::string error;
  if (!options.rules.empty()) {
    if (!Read_whole_file(options.rules, text, error)) {
      return Fail("cannot read " + Path_text(options.rules) + ": " + error);
    }
    if (!Parse_rules(text, inputs.rules, error))
      return Fail(Path_text(options.rules) + ": " + error);
  }
  if (!options.baseline.empty()) {
    inputs.baseline.emplace();
    if (!Read_whole_file(options.baseline, text, error)) {
      return Fail("cannot read " + Path_text(options.baseline) + ": " + error);
    }
    if (!Parse_baseline(text, *inputs.baseline, error)) {
      return Fail(Path_text(options.baseline) + ": " + error);
    }
  }
  return -1;
}

// Every file the run and the check read.
std::vector<fs::path> Input_files(const Report_options& options, const Run_report& run) {
  std::vector<fs::path> inputs = {run.folder / "Pass.dat",
                                  Host_name_to_read(run.summary_name, run.folder)};
  for (const Block_report& block : run.blocks) {
    for (const Range_result& result : block.results) {
      inputs.push_back(Host_name_to_read(result.name, run.folder));
    }
  }
  for (const fs::path* file : {&options.rules, &options.baseline}) {
    if (!file->empty()) inputs.push_back(*file);
  }
  return inputs;
}

// The files to write, each with its text; a file that names an input or
// another output is refused before anything is written.
struct Output {
  fs::path path;
  std::string text;
};

int Write_outputs(const std::vector<Output>& outputs, const std::vector<fs::path>& inputs) {
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    if (const fs::path* input = Input_named(outputs[k].path, inputs)) {
      return Fail("will not write " + Path_text(outputs[k].path) + ": it is an input (" +
                  Path_text(*input) + ")");
    }
    for (std::size_t j = 0; j < k; ++j) {
      if (Same_file(outputs[k].path, outputs[j].path)) {
        return Fail(Path_text(outputs[k].path) + " is named for two outputs");
      }
    }
  }
  for (const Output& output : outputs) {
    if (!Write_whole_file(output.path, output.text)) {
      return Fail("cannot write " + Path_text(output.path));
    }
  }
  return -1;
}

// The continuation pages of an earlier report in `folder` go, so that none
// is left over from a longer run: only files named like them.
void Remove_old_parts(const fs::path& folder) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = Path_text(entry.path().filename());
    if (name.size() > 6 && name[0] == 'b' && name.ends_with(".html") && entry.is_regular_file()) {
      fs::remove(entry.path(), error);
    }
  }
}

// The folder of the continuation pages beside the page: the page's name
// without its extension, and "-blocks".
fs::path Parts_folder(const fs::path& page) {
  fs::path parts = page;
  parts.replace_filename(page.stem().native() + fs::path("-blocks").native());
  return parts;
}

// Writes the continuation pages (each checked against the inputs as it
// comes) and adds the page to `outputs`, written with them later. The exit
// code on failure, else -1.
int Write_page_and_parts(const Run_report& run, const Report_options& options,
                         const Page_options& page, const fs::path& page_path,
                         std::vector<Output>& outputs) {
  const fs::path parts = Parts_folder(page_path);
  Remove_old_parts(parts);
  const Page_links links{Url_escaped(Path_text(page_path.filename())),
                         Url_escaped(Path_text(parts.filename()))};
  const std::vector<fs::path> inputs = Input_files(options, run);
  int failed = -1;
  const Part_writer write_part = [&](const std::string& name, const std::string& text) {
    std::error_code ignored;
    fs::create_directory(parts, ignored);
    failed = Write_outputs({{parts / name, text}}, inputs);
    return failed < 0;
  };
  outputs.push_back({page_path, {}});
  if (!Write_pages(run, page, links, outputs.back().text, write_part)) return failed;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  Report_options options;
  const int early = Read_report_options(Read_program_arguments(argc, argv), options);
  if (early >= 0) return early;

  std::error_code error_code;
  if (!fs::is_directory(options.folder, error_code)) {
    return Fail(Path_text(options.folder) + " is not a folder");
  }
  Check_inputs inputs;
  if (options.Judged()) {
    const int failed = Read_check_inputs(options, inputs);
    if (failed >= 0) return failed;
  }
  Run_report run;
  std::string error;
  if (!Load_run(options.folder, run, error)) {
    return Fail(error + " (is this the folder of a vergla run?)");
  }
  std::optional<Check_result> check;
  if (options.Judged()) {
    check = Check_run(run, inputs.rules, inputs.baseline ? &*inputs.baseline : nullptr);
  }

  std::vector<Output> outputs;
  const fs::path page_path = options.output.empty() ? Default_output(run) : options.output;
  const std::string baseline_name = Path_text(options.baseline);
  if (options.Writes_page()) {
    Page_options page = options.page;
    std::optional<Check_marks> marks;
    if (check) {
      marks.emplace(*check, Path_text(options.rules.filename()),
                    Path_text(options.baseline.filename()), Words_for(page.language).check);
      page.marks = &*marks;
    }
    const int failed = Write_page_and_parts(run, options, page, page_path, outputs);
    if (failed >= 0) return failed;
  }
  if (!options.junit.empty()) {
    outputs.push_back({options.junit, Junit_report(run, *check, baseline_name)});
  }
  if (!options.json.empty()) outputs.push_back({options.json, Json_report(run, *check)});
  bool accept_refused = false;
  if (!options.accept.empty()) {
    if (check->exit_code == 2) {
      accept_refused = true;
    } else {
      outputs.push_back({options.accept, Accepted_baseline(*check)});
    }
  }
  const int failed = Write_outputs(outputs, Input_files(options, run));
  if (failed >= 0) return failed;

  for (const std::string& problem : run.problems) {
    Write_standard_stream_utf8(Standard_stream::error, "vergla-report: " + problem + "\n");
  }
  if (accept_refused) {
    Fail("no baseline written to " + Path_text(options.accept) +
         ": the run has blocks or files that could not be judged");
  }
  if (options.check) {
    Write_standard_stream_utf8(Standard_stream::output, Check_listing(*check, baseline_name));
  }
  if (options.Writes_page()) {
    Write_standard_stream_utf8(Standard_stream::output, Path_text(page_path) + "\n");
  }
  if (accept_refused) return 2;
  if (options.check) return check->exit_code;
  return run.problems.empty() ? 0 : 1;
}
