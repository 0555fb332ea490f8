#include "platform/file_release.h"

#ifdef _WIN32

#include <windows.h>

bool Release_file(const std::filesystem::path& host_name) {
  return DeleteFileW(host_name.c_str()) != 0;
}

#else

#include <fcntl.h>
#include <unistd.h>

#include <system_error>
#include <thread>

bool Release_file(const std::filesystem::path& host_name) {
  // Opened without following a link: a link is removed as a name only, and
  // what it names is not held.
  const int held = open(host_name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  const bool removed = unlink(host_name.c_str()) == 0;
  if (held < 0) return removed;
  // The last close frees the file; a thread that cannot be started leaves
  // that to this one.
  try {
    std::thread([held] { close(held); }).detach();
  } catch (const std::system_error&) {
    close(held);
  }
  return removed;
}

#endif
