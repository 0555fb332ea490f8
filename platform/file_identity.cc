/*
 * Asks the system which file a name leads to, following links, and what kind it is. A name that
 * cannot be looked up gives a default File_identity, which Same_as matches with nothing.
 */
#include "platform/file_identity.h"

#include <system_error>

#ifdef _WIN32

#include <windows.h>

File_identity Identity_of(const std::filesystem::path& host_name) {
  // Opened for no access at all (the attributes only); a folder needs the
  // backup flag to be opened.
  const HANDLE handle =
      CreateFileW(host_name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  File_identity identity;
  if (handle == INVALID_HANDLE_VALUE) return identity;
  BY_HANDLE_FILE_INFORMATION information;
  if (GetFileInformationByHandle(handle, &information)) {
    identity.exists = true;
    identity.volume = information.dwVolumeSerialNumber;
    // The system gives the index in two 32-bit halves: high 1 and low 2 make 0x100000002.
    identity.file =
        (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  }
  CloseHandle(handle);
  return identity;
}

#else

#include <sys/stat.h>

File_identity Identity_of(const std::filesystem::path& host_name) {
  File_identity identity;
  struct stat status;
  if (stat(host_name.c_str(), &status) != 0) return identity;
  identity.exists = true;
  identity.volume = static_cast<uint64_t>(status.st_dev);
  identity.file = static_cast<uint64_t>(status.st_ino);
  return identity;
}

#endif

bool Is_other_than_file(const std::filesystem::path& host_name) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(host_name, error);
  // A failed query counts as false, so a missing or unreachable name gets the same answer as a
  // regular file.
  if (error || !std::filesystem::exists(status)) return false;
  return !std::filesystem::is_regular_file(status);
}
