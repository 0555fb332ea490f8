#include "platform/text_file_append.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>

#include "platform/output_failure_seam.h"

namespace {

// Reads of this size keep the copy at the speed of the system cache.
constexpr std::size_t kCopy_buffer_size = 1 << 20;

// Keeps the system's reason of the failure that errno holds; returns false.
bool Failed(std::string& reason) {
  reason = std::strerror(errno != 0 ? errno : EIO);
  return false;
}

}  // namespace

#ifdef _WIN32

#include <cstdio>
#include <string>

#include <io.h>

#include "platform/crlf_line_ends.h"
#include "platform/shared_open.h"

namespace {

// The file opened with every sharing right, so that an interrupt during the
// copy can remove the result file's temporary name; null with errno set.
std::FILE* Open_shared(const std::filesystem::path& name, Shared_open how, const char* mode) {
  const int descriptor = Open_shared_descriptor(name, how);
  if (descriptor < 0) return nullptr;
  std::FILE* file = _fdopen(descriptor, mode);
  if (file == nullptr) _close(descriptor);
  return file;
}

// Reads the bytes as they stand (the C run-time's text mode would also end the
// file at a byte 0x1A) and drops the CR of each CR LF, then writes each LF as
// CR LF again, in the program's buffer: the output is binary, so each read
// goes out in one write. A CR that ends one buffer is held back until the
// next byte shows whether an LF follows it.
bool Copy_as_text(std::FILE* in, std::FILE* out) {
  std::unique_ptr<char[]> buffer(new char[kCopy_buffer_size]);
  std::unique_ptr<char[]> crlf_lines(new char[2 * kCopy_buffer_size]);
  std::string lines;
  bool held_cr = false;
  for (;;) {
    const std::size_t got = std::fread(buffer.get(), 1, kCopy_buffer_size, in);
    if (got == 0) break;
    lines.clear();
    for (std::size_t i = 0; i < got; ++i) {
      const char c = buffer[i];
      if (held_cr && c != '\n') lines += '\r';
      held_cr = c == '\r';
      if (!held_cr) lines += c;
    }
    const std::size_t size = Put_crlf_line_ends(lines.data(), lines.size(), crlf_lines.get());
    if (Output_call_fails() || std::fwrite(crlf_lines.get(), 1, size, out) != size) return false;
  }
  if (held_cr && std::fputc('\r', out) == EOF) return false;
  return std::ferror(in) == 0;
}

}  // namespace

bool Append_text_file(const std::filesystem::path& from, const std::filesystem::path& to,
                      std::string& reason) {
  errno = 0;
  std::FILE* in = Open_shared(from, Shared_open::read, "rb");
  if (in == nullptr) return Failed(reason);
  // Updated rather than appended, which would create a missing file.
  std::FILE* out = Open_shared(to, Shared_open::update, "r+b");
  if (out == nullptr) {
    std::fclose(in);
    return Failed(reason);
  }
  bool copied = std::fseek(out, 0, SEEK_END) == 0 && Copy_as_text(in, out);
  const int saved = errno;
  std::fclose(in);
  errno = saved;
  // The file is closed whatever happened; a failed close fails the copy.
  const bool close_fails = copied && Output_call_fails();
  if (std::fclose(out) != 0 || close_fails) {
    if (!copied) errno = saved;
    copied = false;
  } else if (!copied) {
    errno = saved;
  }
  return copied || Failed(reason);
}

#else

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Copies the rest of `in` to `out` through a buffer.
bool Copy_through_buffer(int in, int out) {
  std::unique_ptr<char[]> buffer(new char[kCopy_buffer_size]);
  for (;;) {
    const ssize_t got = read(in, buffer.get(), kCopy_buffer_size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    for (ssize_t done = 0; done < got;) {
      if (Output_call_fails()) return false;
      const ssize_t put = write(out, buffer.get() + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return false;
      done += put;
    }
  }
}

// POSIX text files need no conversion: the bytes are copied as they stand.
bool Copy_bytes(int in, int out) {
#ifdef __linux__
  // Inside the system where it can; a file system or kernel that cannot copy
  // between these files leaves the rest to the buffer.
  for (;;) {
    if (Output_call_fails()) return false;
    const ssize_t put = copy_file_range(in, nullptr, out, nullptr, kCopy_buffer_size * 64, 0);
    if (put == 0) return true;
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) break;
  }
  if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return false;
#endif
  return Copy_through_buffer(in, out);
}

}  // namespace

bool Append_text_file(const std::filesystem::path& from, const std::filesystem::path& to,
                      std::string& reason) {
  errno = 0;
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Failed(reason);
  // Not O_APPEND, which the system's copy refuses: the copy starts at the end.
  const int out = open(to.c_str(), O_WRONLY | O_CLOEXEC);
  if (out < 0) {
    close(in);
    return Failed(reason);
  }
  bool copied = lseek(out, 0, SEEK_END) >= 0 && Copy_bytes(in, out);
  const int saved = errno;
  close(in);
  errno = saved;
  // The file is closed whatever happened; a failed close fails the copy.
  const bool close_fails = copied && Output_call_fails();
  if (close(out) != 0 || close_fails) {
    if (!copied) errno = saved;
    copied = false;
  } else if (!copied) {
    errno = saved;
  }
  return copied || Failed(reason);
}

#endif
