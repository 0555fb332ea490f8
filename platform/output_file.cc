#include "platform/output_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/crlf_line_ends.h"
#include "platform/output_failure_seam.h"
#include "platform/temporary_files.h"

#ifdef _WIN32

#include <io.h>
#include <windows.h>

#include "platform/shared_open.h"

namespace {

// The file is opened with every sharing right (platform/shared_open.h). It is
// written in binary mode: the line ends of a text file are made in the
// program's buffer (Write_all).
int Open_descriptor(const std::filesystem::path& host_name, bool append) {
  return Open_shared_descriptor(host_name, append ? Shared_open::append : Shared_open::write_new);
}

long Write_some(int descriptor, const char* data, std::size_t size) {
  const unsigned chunk = size > (1u << 30) ? (1u << 30) : static_cast<unsigned>(size);
  return _write(descriptor, data, chunk);
}

int Close_descriptor(int descriptor) { return _close(descriptor); }

bool Rename_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  const DWORD error = GetLastError();
  errno = error == ERROR_DISK_FULL ? ENOSPC : error == ERROR_FILE_NOT_FOUND ? ENOENT : EACCES;
  return false;
}

}  // namespace

#else

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/file_release.h"

namespace {

int Open_descriptor(const std::filesystem::path& host_name, bool append) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  return open(host_name.c_str(), flags, 0666);
}

long Write_some(int descriptor, const char* data, std::size_t size) {
  return write(descriptor, data, size);
}

int Close_descriptor(int descriptor) { return close(descriptor); }

bool Rename_replacing(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_EXCHANGE
  // A rename over a file makes the system free the replaced file, and on some
  // file systems write out the new one, before it returns. The two names are
  // swapped instead, in one step as well, and the replaced file, now under the
  // temporary name, is released (platform/file_release.h).
  struct stat standing {};
  if (lstat(to.c_str(), &standing) == 0 && S_ISREG(standing.st_mode) &&
      renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
    return Release_file(from);
  }
#endif
  return rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

#endif

Output_file::~Output_file() {
  if (descriptor >= 0) Close_descriptor(descriptor);
}

void Output_file::Use_buffer(char* given, std::size_t size) {
  area = given;
  area_size = size;
  setp(area, area + area_size);
}

void Output_file::Set_failure_hook(Failure_hook given, void* owner) {
  hook = given;
  hook_owner = owner;
}

void Output_file::Start_open(bool text) {
  if (descriptor >= 0) Close();
  failed = false;
  failure.clear();
  setp(area, area + area_size);
  crlf = text && kText_line_end_is_crlf;
  keeping = false;
  deferred = false;
  std::vector<std::string>().swap(kept);
}

bool Output_file::Open(const std::filesystem::path& host_name, bool append, bool text) {
  Start_open(text);
  descriptor = Open_descriptor(host_name, append);
  created = descriptor >= 0;
  if (!created) Note_failure();
  return created;
}

void Output_file::Open_deferred(const std::filesystem::path& host_name, bool text,
                                std::size_t budget) {
  Start_open(text);
  deferred = true;
  created = false;
  deferred_name = host_name;
  Keep_written(budget);
}

bool Output_file::Create_deferred() {
  deferred = false;
  // Registered as temporary by its owner since its open; an interrupt that
  // has begun to remove the run's files waits for no creation after it.
  const Temporary_file_creation creation;
  descriptor = Open_descriptor(deferred_name, false);
  if (descriptor < 0) {
    Note_failure();
    return false;
  }
  created = true;
  for (const std::string& piece : kept) {
    if (!Write_converted(piece.data(), piece.size())) return false;
  }
  return true;
}

std::vector<std::string> Output_file::Take_kept() {
  keeping = false;
  kept_size = 0;
  // The last piece was made for kKept_piece bytes; it holds only its own.
  if (!kept.empty()) kept.back().shrink_to_fit();
  return std::exchange(kept, std::vector<std::string>());
}

void Output_file::Note_failure() {
  if (failed) return;
  failed = true;
  failure = std::strerror(errno != 0 ? errno : EIO);
}

void Output_file::Keep_written(std::size_t budget) {
  keeping = true;
  keep_budget = budget;
  kept_size = 0;
  kept.clear();
}

bool Output_file::Keep(const char* data, std::size_t size) {
  if (size > keep_budget - kept_size) return false;
  kept_size += size;
  while (size > 0) {
    if (kept.empty() || kept.back().size() == kKept_piece) {
      kept.emplace_back();
      kept.back().reserve(kKept_piece);
    }
    const std::size_t part = std::min(size, kKept_piece - kept.back().size());
    kept.back().append(data, part);
    data += part;
    size -= part;
  }
  return true;
}

bool Output_file::Write_all(const char* data, std::size_t size) {
  if (failed) return false;
  if (keeping) {
    if (Keep(data, size)) {
      if (deferred) return true;  // kept only, until the budget is used
    } else {
      // Beyond the budget: the copy is dropped, and a deferred file is made
      // now with what was kept.
      keeping = false;
      const bool made = !deferred || Create_deferred();
      std::vector<std::string>().swap(kept);
      if (!made) return false;
    }
  }
  return Write_converted(data, size);
}

bool Output_file::Write_converted(const char* data, std::size_t size) {
  if (!crlf) return Write_bytes(data, size);
  if (!crlf_area) crlf_area.reset(new char[2 * kCrlf_piece]);
  while (size > 0) {
    const std::size_t piece = size < kCrlf_piece ? size : kCrlf_piece;
    if (!Write_bytes(crlf_area.get(), Put_crlf_line_ends(data, piece, crlf_area.get()))) {
      return false;
    }
    data += piece;
    size -= piece;
  }
  return true;
}

bool Output_file::Write_bytes(const char* data, std::size_t size) {
  if (failed || descriptor < 0) return false;
  while (size > 0) {
    if (Output_call_fails()) {
      Note_failure();
      return false;
    }
    errno = 0;
    const long put = Write_some(descriptor, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0 && errno == 0) errno = ENOSPC;  // nothing taken: the disk is full
      Note_failure();
      return false;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

bool Output_file::Write_gathered_quietly() {
  const std::size_t gathered = static_cast<std::size_t>(pptr() - pbase());
  setp(area, area + area_size);
  if (gathered > 0) Write_all(area, gathered);
  return !failed;
}

bool Output_file::Write_gathered() {
  if (Write_gathered_quietly()) return true;
  if (hook != nullptr) hook(hook_owner);
  return false;
}

Output_file::int_type Output_file::overflow(int_type c) {
  if (failed) return traits_type::eof();
  if (!Write_gathered()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  if (area_size > 0) {
    *pptr() = byte;
    pbump(1);
  } else if (!Write_all(&byte, 1)) {
    if (hook != nullptr) hook(hook_owner);
    return traits_type::eof();
  }
  return c;
}

std::streamsize Output_file::xsputn(const char* data, std::streamsize size) {
  if (failed || size <= 0) return 0;
  const std::size_t length = static_cast<std::size_t>(size);
  const std::size_t room = static_cast<std::size_t>(epptr() - pptr());
  if (length <= room) {
    std::memcpy(pptr(), data, length);
    pbump(static_cast<int>(length));
    return size;
  }
  if (!Write_gathered()) return 0;
  if (length < area_size) {
    std::memcpy(pptr(), data, length);
    pbump(static_cast<int>(length));
    return size;
  }
  // More than the area holds goes to the file as it stands.
  if (Write_all(data, length)) return size;
  if (hook != nullptr) hook(hook_owner);
  return 0;
}

int Output_file::sync() { return Write_gathered() ? 0 : -1; }

bool Output_file::Close() {
  if (descriptor < 0 && !deferred) return !failed;
  Write_gathered_quietly();
  // A deferred file whose bytes all fit the budget is never made.
  deferred = false;
  if (descriptor < 0) return !failed;
  if (Output_call_fails()) {
    Note_failure();
    Close_descriptor(descriptor);
  } else if (Close_descriptor(descriptor) != 0) {
    Note_failure();
  }
  descriptor = -1;
  return !failed;
}

bool Move_into_place(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string& reason) {
  errno = 0;
  if (!Output_call_fails() && Rename_replacing(from, to)) return true;
  reason = std::strerror(errno != 0 ? errno : EIO);
  return false;
}
