// The command line of vergla-report: what to read and what to write.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/program_arguments.h"
#include "report/page_writer.h"

struct Report_options {
  std::filesystem::path folder = ".";
  std::filesystem::path output;  // the page; empty: the default name (or none with --check)
  Page_options page;
  bool check = false;           // print the verdict of each block, exit by it
  std::filesystem::path rules;  // empty: none
  std::filesystem::path baseline;
  std::filesystem::path accept;
  std::filesystem::path junit;
  std::filesystem::path json;

  // Whether the differences are judged (any option of the check given).
  bool Judged() const {
    return check || !rules.empty() || !baseline.empty() || !accept.empty() || !junit.empty() ||
           !json.empty();
  }
  bool Writes_page() const { return !check || !output.empty(); }
};

// Reads the arguments after the program name. Returns -1 to go on, else the
// exit code (0 after --help or --version, 2 after a wrong argument, with the
// message written).
int Read_report_options(const std::vector<Program_argument>& arguments, Report_options& options);
