// A small process runner for the end-to-end tests, the same on POSIX
// (posix_spawn) and Windows (CreateProcessW): runs a program with the given
// arguments (host paths; on Windows passed as wide text) in a given folder,
// with standard input closed, standard output and standard error each into a
// file, and some environment variables replaced, and waits for it within a
// time limit.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;
#endif

namespace e2e {

struct Process {
  std::string program;
  std::vector<std::filesystem::path> arguments;
  std::string folder;
  std::string out_path;
  std::string err_path;
  std::vector<std::pair<std::string, std::string>> environment;  // set for the child only
  int time_limit_seconds = 60;
};

// The exit code of a process that was ended by a signal or by the time limit.
inline constexpr int kKilled = -1000;

#ifdef _WIN32

inline HANDLE Inheritable_output(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return CreateFileW(std::filesystem::path(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The process's environment block with `changes` in place of what it has.
inline std::wstring Environment_block(
    const std::vector<std::pair<std::string, std::string>>& changes) {
  std::vector<std::wstring> entries;
  wchar_t* const block = GetEnvironmentStringsW();
  for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
    const std::wstring text(entry);
    bool replaced = false;
    for (const auto& change : changes) {
      const std::wstring name = std::filesystem::path(change.first).wstring() + L"=";
      if (_wcsnicmp(text.c_str(), name.c_str(), name.size()) == 0) replaced = true;
    }
    if (!replaced) entries.push_back(text);
  }
  FreeEnvironmentStringsW(block);
  for (const auto& change : changes)
    entries.push_back(std::filesystem::path(change.first + "=" + change.second).wstring());
  std::wstring joined;
  for (const std::wstring& entry : entries) joined += entry + L'\0';
  return joined + L'\0';
}

// `argument` as one argument of a command line (not the first, which is split
// otherwise), the way the run-time splits it: quoted, each quote escaped, each run of backslashes
// before a quote doubled.
inline std::wstring Quoted(const std::wstring& argument) {
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

inline int Run_process(const Process& process) {
  const HANDLE out = Inheritable_output(process.out_path);
  const HANDLE err = Inheritable_output(process.err_path);
  if (out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) return kKilled;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;  // closed
  startup.hStdOutput = out;
  startup.hStdError = err;
  const std::wstring program = std::filesystem::path(process.program).wstring();
  std::wstring command_line = L"\"" + program + L"\"";
  for (const std::filesystem::path& argument : process.arguments)
    command_line += L" " + Quoted(argument.wstring());
  std::wstring environment = Environment_block(process.environment);
  PROCESS_INFORMATION child{};
  const BOOL started = CreateProcessW(
      program.c_str(), command_line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
      environment.data(), std::filesystem::path(process.folder).c_str(), &startup, &child);
  CloseHandle(out);
  CloseHandle(err);
  if (!started) return kKilled;
  int code = kKilled;
  if (WaitForSingleObject(child.hProcess, process.time_limit_seconds * 1000) == WAIT_OBJECT_0) {
    DWORD exit_code = 0;
    if (GetExitCodeProcess(child.hProcess, &exit_code)) code = static_cast<int>(exit_code);
  } else {
    TerminateProcess(child.hProcess, 1);
    WaitForSingleObject(child.hProcess, INFINITE);
  }
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return code;
}

#else

// The process's environment with `changes` in place of what it has.
inline std::vector<std::string> Environment_entries(
    const std::vector<std::pair<std::string, std::string>>& changes) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    bool replaced = false;
    for (const auto& change : changes) replaced |= text.rfind(change.first + "=", 0) == 0;
    if (!replaced) entries.push_back(text);
  }
  for (const auto& change : changes) entries.push_back(change.first + "=" + change.second);
  return entries;
}

// Starts the process (see Run_process); 0 when it cannot be started.
inline pid_t Start_process(const Process& process) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, process.folder.c_str());
  posix_spawn_file_actions_addclose(&actions, 0);
  // An empty path leaves that output closed.
  if (process.out_path.empty()) {
    posix_spawn_file_actions_addclose(&actions, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, process.out_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  if (process.err_path.empty()) {
    posix_spawn_file_actions_addclose(&actions, 2);
  } else {
    posix_spawn_file_actions_addopen(&actions, 2, process.err_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  std::vector<std::string> entries = Environment_entries(process.environment);
  std::vector<char*> environment;
  for (std::string& entry : entries) environment.push_back(entry.data());
  environment.push_back(nullptr);
  std::string program = process.program;
  std::vector<std::string> texts;
  for (const std::filesystem::path& argument : process.arguments)
    texts.push_back(argument.native());
  std::vector<char*> argv{program.data()};
  for (std::string& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int failed =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed != 0 ? 0 : pid;
}

// Waits for a started process within `time_limit_seconds`; its exit code, or
// kKilled.
inline int Wait_for_process(pid_t pid, int time_limit_seconds) {
  int status = 0;
  const time_t deadline = time(nullptr) + time_limit_seconds;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (time(nullptr) > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return kKilled;
    }
    usleep(2000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : kKilled;
}

inline int Run_process(const Process& process) {
  const pid_t pid = Start_process(process);
  if (pid == 0) return kKilled;
  return Wait_for_process(pid, process.time_limit_seconds);
}

#endif

}  // namespace e2e
