/*
 * Sets up one process for many fuzz inputs and clears what each input leaves behind.
 * LLVMFuzzerInitialize runs Harness_init once, which resolves the path arguments, redirects the
 * C++ streams and then changes into a new temporary folder. From then on Write_input and
 * Reset_process_state work on relative names, so they depend on that change of folder: the reset
 * deletes files in the current directory. Select_trace_point has to follow a reset, which would
 * otherwise clear its selection.
 */
#include "fuzz/harness.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "common/debug_trace.h"
#include "common/warning.h"
#include "compare/compare_sub.h"

namespace {

// A stream buffer that takes every character and keeps none, so that the
// product's formatting runs in full while its output costs nothing.
class Null_buffer final : public std::streambuf {
 protected:
  // Anything but end-of-file counts as success here; returning end-of-file would set the stream's
  // badbit and later formatting would be skipped.
  int overflow(int c) override { return traits_type::not_eof(c); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// The standard streams use these up to their own destruction at process end,
// after every static object of this file: they are never destroyed.
Null_buffer* const null_buffer = new Null_buffer;
std::istringstream* const no_input = new std::istringstream;
std::string working_folder;

[[noreturn]] void Throw_fatal_end(int code) { throw Fatal_end{code}; }

void Remove_working_folder() {
  // The error code overload keeps a failed removal from throwing during process exit.
  std::error_code error;
  std::filesystem::remove_all(working_folder, error);
}

File_Basis& Trace_file() {
  // Opened on first use and kept for the whole process; a reset only clears the pointer to it, so
  // later inputs reuse the same open file.
  static File_Basis* file = [] {
    auto* opened = new File_Basis;
    opened->Open(File_Basis::kOut_text, "/dev/null", "fuzz", __LINE__, 0);
    return opened;
  }();
  return *file;
}

// The arguments with every relative path made absolute against `folder`.
void Make_paths_absolute(int* argc, char*** argv, const std::string& folder) {
  // Static, because argv points into these strings after the function has returned.
  static std::vector<std::string> texts;
  static std::vector<char*> pointers;
  const auto absolute = [&folder](const std::string& path) {
    return path.empty() || path[0] == '/' ? path : folder + "/" + path;
  };
  bool artifact_prefix = false;
  for (int i = 0; i < *argc; ++i) {
    std::string argument = (*argv)[i];
    if (i > 0 && argument[0] != '-') {
      argument = absolute(argument);
    } else {
      // Started in /w, "-dict=d.txt" becomes "-dict=/w/d.txt" and a plain "corpus" becomes
      // "/w/corpus"; other flags pass unchanged.
      for (const std::string flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="}) {
        if (argument.rfind(flag, 0) != 0) continue;
        argument = flag + absolute(argument.substr(flag.size()));
        artifact_prefix = artifact_prefix || flag == "-artifact_prefix=";
      }
    }
    texts.push_back(argument);
  }
  if (!artifact_prefix) texts.push_back("-artifact_prefix=" + folder + "/");
  // Pointers are taken only once texts is complete, since a growing vector can move its strings
  // and leave earlier pointers dangling.
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(texts.size());
  *argv = pointers.data();
}

}  // namespace

void Harness_init(int* argc, char*** argv) {
  std::error_code error;
  Make_paths_absolute(argc, argv, std::filesystem::current_path(error).string());
  Set_fatal_exit_hook(Throw_fatal_end);
  std::cout.rdbuf(null_buffer);
  std::cerr.rdbuf(null_buffer);
  std::cin.rdbuf(no_input->rdbuf());

  std::string pattern = std::filesystem::temp_directory_path().string() + "/vergla_fuzz_XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr || chdir(name.data()) != 0) {
    std::perror("vergla fuzz: working folder");
    std::abort();
  }
  working_folder = name.data();
  std::atexit(Remove_working_folder);
  Write_input(kKept_old, "a\nb\n");
  Write_input(kKept_new, "a\nc\n");
  Trace_file();
}

bool Is_kept_file(const std::string& name) { return name == kKept_old || name == kKept_new; }

void Write_input(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail(__FILE__, __LINE__, "cannot write the input file");
}

void Reset_process_state() {
  warning_log.Reset();
  Compare_Sub::sw_block_open = 2;
  Compare_Sub::cnt_block = 1;
  debug_info_op = ' ';
  debug_info_level = -1;
  p_file_debug = nullptr;
  p_file_pass = nullptr;
  for (std::ios* stream : {static_cast<std::ios*>(&std::cout), static_cast<std::ios*>(&std::cerr),
                           static_cast<std::ios*>(&std::cin)}) {
    // Clears error and end-of-file flags, which would otherwise make the next input's reads or
    // writes fail at once.
    stream->clear();
    stream->width(0);
  }
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
    if (!Is_kept_file(entry.path().filename().string())) std::filesystem::remove(entry, error);
  }
}

void Select_trace_point(int point) {
  debug_info_op = '=';
  debug_info_level = point;
  p_file_debug = &Trace_file();
}

void Fail(const char* file, int line, const char* what) {
  // Uses stdio because std::cerr discards its output after Harness_init.
  std::fprintf(stderr, "%s:%d: expectation failed: %s\n", file, line, what);
  std::abort();
}

// libFuzzer calls this once before the first input; every target shares it.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  Harness_init(argc, argv);
  return 0;
}
