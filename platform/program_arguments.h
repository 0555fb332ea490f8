// The command-line arguments of a program, each as a text and as a host path.
//
// On Windows the arguments are read as wide text from the process's command
// line: the narrow argv holds them in the ANSI code page, which loses every
// character that code page lacks (a Japanese folder under code page 1252), so a
// path is built from the wide text. On POSIX both come from argv's bytes.
// vergla-report reads its options and names from here.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct Program_argument {
  std::string text;            // UTF-8 on Windows, argv's bytes on POSIX
  std::filesystem::path path;  // the argument as a host path
};

// The arguments after the program's name.
std::vector<Program_argument> Read_program_arguments(int argc, char** argv);
