#include "platform/document_opener.h"

#include "platform/host_file_name.h"

#ifdef _WIN32

// <windows.h> first: <shellapi.h> needs its types.
#include <windows.h>

#include <shellapi.h>

namespace {

void Launch_with_host(const std::filesystem::path& document) {
  ShellExecuteW(nullptr, L"open", document.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

#else

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <cerrno>

extern char** environ;

namespace {

// The opener treats a leading '-' as an option; such a name is passed as a
// path in the current directory instead, so any name means a document.
std::string As_document_argument(const std::string& name) {
  if (!name.empty() && name[0] == '-') return "./" + name;
  return name;
}

void Launch_with_host(const std::filesystem::path& document) {
  const std::string argument = As_document_argument(document.native());
  char program[] = "xdg-open";
  char* argv[] = {program, const_cast<char*>(argument.c_str()), nullptr};

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

  // posix_spawnp searches PATH and never involves a shell, so the name reaches
  // the opener as one argument whatever characters it holds.
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return;

  int status = 0;
  while (waitpid(child, &status, 0) == -1 && errno == EINTR) {
  }
}

}  // namespace

#endif

namespace {

Document_launcher launcher_in_use = Launch_with_host;

}  // namespace

void Open_document(const std::string& name) { launcher_in_use(Host_name_to_read(name)); }

void Set_document_launcher(Document_launcher launcher) {
  launcher_in_use = launcher != nullptr ? launcher : Launch_with_host;
}
