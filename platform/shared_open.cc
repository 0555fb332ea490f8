/*
 * Opens the file through CreateFileW, which can grant the sharing rights, then wraps the handle in
 * a C run-time descriptor. The switch changes only what differs from writing to an existing file.
 */
#include "platform/shared_open.h"

#ifdef _WIN32

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

int Open_shared_descriptor(const std::filesystem::path& host_name, Shared_open how) {
  DWORD access = GENERIC_WRITE;
  DWORD disposition = OPEN_EXISTING;
  int flags = _O_BINARY;
  switch (how) {
    case Shared_open::read:
      access = GENERIC_READ;
      flags |= _O_RDONLY;
      break;
    case Shared_open::write_new:
      disposition = CREATE_ALWAYS;
      break;
    case Shared_open::append:
      disposition = OPEN_ALWAYS;
      flags |= _O_APPEND;
      break;
    case Shared_open::update:
      access = GENERIC_READ | GENERIC_WRITE;
      flags |= _O_RDWR;
      break;
  }
  const HANDLE handle =
      CreateFileW(host_name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // CreateFileW leaves errno alone, so it is set here: a denied access gives EACCES, every other
    // reason ENOENT.
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
    return -1;
  }
  if (how == Shared_open::append) SetFilePointer(handle, 0, nullptr, FILE_END);
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
  // Once wrapped, the handle belongs to the descriptor and is closed with it; when wrapping fails
  // it must be closed here or it leaks.
  if (descriptor < 0) CloseHandle(handle);
  return descriptor;
}

#endif
