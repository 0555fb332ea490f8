// Running a built program from a test: an argument vector (never a shell),
// standard input closed, standard output and error caught, a time limit.
// POSIX only; the tests that use it are not built for Windows.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

struct Program_result {
  int exit_code = -1000;  // -1000: killed by a signal or by the time limit
  std::string out;
  std::string err;
};

// A built program of this build tree: the environment variable `setting`
// when set, else `relative` (e.g. "report/vergla-report") beside the tests'
// folder.
inline std::string Built_program(const char* setting, const std::string& relative) {
  if (const char* set = std::getenv(setting)) return set;
  std::error_code ignored;
  const auto beside =
      std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() / ".." / relative;
  return std::filesystem::exists(beside, ignored) ? beside.string() : std::string();
}

// Runs arguments[0] with `arguments` in `folder`; its output goes through
// files in `scratch`.
inline Program_result Run_program(const std::vector<std::string>& arguments,
                                  const std::string& folder, const std::string& scratch,
                                  int seconds = 60) {
  Program_result result;
  const std::string out_path = scratch + "/program_out.txt";
  const std::string err_path = scratch + "/program_err.txt";
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // A group of its own, so that a program that starts helpers (a browser)
    // is ended with all of them at the time limit.
    setpgid(0, 0);
    if (chdir(folder.c_str()) != 0) _exit(120);
    close(0);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(121);
    dup2(out, 1);
    dup2(err, 2);
    close(out);
    close(err);
    execv(argv[0], argv.data());
    _exit(122);
  }
  int status = 0;
  const time_t deadline = time(nullptr) + seconds;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (time(nullptr) > deadline) {
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << arguments[0] << " did not end within " << seconds << " s";
      break;
    }
    usleep(2000);
  }
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  result.out = read(out_path);
  result.err = read(err_path);
  return result;
}
