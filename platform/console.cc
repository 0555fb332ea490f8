#include "platform/console.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>

#include "platform/output_failure_seam.h"
#include "platform/thread_lock.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <climits>

#include "platform/lead_byte.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The first failure of standard output: its reason, and whom to tell.
struct Output_failure_state {
  bool failed = false;
  std::string reason;
  void (*hook)(const std::string& reason) = nullptr;
};

Output_failure_state& Output_failure_record() {
  static Output_failure_state* const state = new Output_failure_state;  // never destroyed
  return *state;
}

// Keeps the reason of errno for the first failure of standard output and
// tells the hook; a failure of standard error has no one to tell.
void Note_failure(Standard_stream stream) {
  Output_failure_state& record = Output_failure_record();
  if (stream != Standard_stream::output || record.failed) return;
  record.failed = true;
  record.reason = std::strerror(errno != 0 ? errno : EIO);
  if (record.hook != nullptr) record.hook(record.reason);
}

std::FILE* C_stream(Standard_stream stream) {
  return stream == Standard_stream::output ? stdout : stderr;
}

bool Write_bytes(Standard_stream stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), C_stream(stream)) == text.size();
}

// An unbuffered stream buffer that hands every write to Write_standard_stream:
// the C stream keeps the buffering it has always had, and std::cout stays in
// step with what is written to stdout directly.
class Standard_stream_buffer : public std::streambuf {
 public:
  explicit Standard_stream_buffer(Standard_stream stream) : stream_(stream) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    errno = 0;
    if (Write_standard_stream(stream_, std::string_view(&byte, 1))) return c;
    Note_failure(stream_);
    return traits_type::eof();
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    if (count <= 0) return 0;
    const std::string_view bytes(text, static_cast<std::size_t>(count));
    errno = 0;
    if (Write_standard_stream(stream_, bytes)) return count;
    Note_failure(stream_);
    return 0;
  }
  int sync() override {
    errno = 0;
    if (Flush_standard_stream(stream_)) return 0;
    Note_failure(stream_);
    return -1;
  }

 private:
  Standard_stream stream_;
};

#ifdef _WIN32

constexpr UINT kShift_jis = 932;
// A console takes at most this many characters in one write on older systems.
constexpr std::size_t kConsole_chunk = 8192;
// The buffer of a standard output that is not a console. The C library
// leaves a character device (the null device) without one and writes it a
// byte at a time, each byte a system call that asks again whether the device
// is a console; a run writes hundreds of bytes per block there.
constexpr std::size_t kStream_buffer_size = std::size_t{64} << 10;

class System_console : public Console_device {
 public:
  bool Is_console(Standard_stream stream) override {
    DWORD mode = 0;
    return GetConsoleMode(Handle(stream), &mode) != 0;
  }
  bool Write(Standard_stream stream, std::wstring_view text, std::size_t& written) override {
    DWORD count = 0;
    const DWORD size = static_cast<DWORD>(std::min(text.size(), kConsole_chunk));
    if (!WriteConsoleW(Handle(stream), text.data(), size, &count, nullptr)) return false;
    written = count;
    return true;
  }

 private:
  static HANDLE Handle(Standard_stream stream) {
    return GetStdHandle(stream == Standard_stream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  }
};

// What the writer knows of one stream: whether it is a console (-1: not asked
// yet) and the lead byte that waits for its trail byte.
struct Stream_state {
  int console = -1;
  std::string held;
};

struct Console_state {
  Thread_lock mutex;
  System_console system;
  Console_device* device = &system;
  Stream_state streams[2];
};

Console_state& State() {
  // Never destroyed: the warning log writes to standard output during static
  // destruction.
  static Console_state* const state = new Console_state;
  return *state;
}

// `bytes` read in `code_page` as wide text.
std::wstring Wide_of(std::string_view bytes, UINT code_page) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return {};
  const int length = static_cast<int>(bytes.size());
  const int size = MultiByteToWideChar(code_page, 0, bytes.data(), length, nullptr, 0);
  if (size <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(code_page, 0, bytes.data(), length, wide.data(), size);
  return wide;
}

// The Shift-JIS text `bytes` as wide text, each line feed after a carriage return.
std::wstring Widened(const std::string& bytes) {
  const std::wstring converted = Wide_of(bytes, kShift_jis);
  std::wstring wide;
  wide.reserve(converted.size());
  for (const wchar_t c : converted) {
    if (c == L'\n') wide += L'\r';
    wide += c;
  }
  return wide;
}

// The length of the longest start of `bytes` that ends with a whole character.
std::size_t Whole_characters(std::string_view bytes) {
  std::size_t position = 0;
  while (position < bytes.size()) {
    const bool lead = Is_lead_byte(static_cast<unsigned char>(bytes[position]));
    if (lead && position + 1 == bytes.size()) break;
    position += lead ? 2 : 1;
  }
  return position;
}

bool Write_console(Console_device& device, Standard_stream stream, Stream_state& state,
                   std::string_view text) {
  std::string bytes = std::move(state.held);
  state.held.clear();
  bytes += text;
  const std::size_t whole = Whole_characters(bytes);
  state.held = bytes.substr(whole);
  bytes.resize(whole);
  const std::wstring wide = Widened(bytes);
  for (std::size_t done = 0; done < wide.size();) {
    std::size_t written = 0;
    if (!device.Write(stream, std::wstring_view(wide).substr(done), written) || written == 0)
      return false;
    done += written;
  }
  return true;
}

#endif

}  // namespace

void Set_up_console_streams() {
  // Never destroyed, like the streams they serve.
  static std::streambuf* const output = new Standard_stream_buffer(Standard_stream::output);
  static std::streambuf* const error = new Standard_stream_buffer(Standard_stream::error);
  std::cout.rdbuf(output);
  std::cerr.rdbuf(error);
  std::cerr.setf(std::ios::unitbuf);
}

#ifdef _WIN32

bool Write_standard_stream(Standard_stream stream, std::string_view text) {
  Console_state& console = State();
  std::lock_guard<Thread_lock> lock(console.mutex);
  Stream_state& state = console.streams[stream == Standard_stream::output ? 0 : 1];
  if (state.console < 0) {
    state.console = console.device->Is_console(stream) ? 1 : 0;
    // Asked before the first write (or again after a device of tests took
    // the console's place, once what the stream holds is written out).
    // Standard error stays unbuffered.
    if (state.console == 0 && stream == Standard_stream::output) {
      std::fflush(stdout);
      std::setvbuf(stdout, nullptr, _IOFBF, kStream_buffer_size);
    }
  }
  if (state.console == 0) return Write_bytes(stream, text);
  return Write_console(*console.device, stream, state, text);
}

bool Write_standard_stream_utf8(Standard_stream stream, std::string_view text) {
  const std::wstring wide = Wide_of(text, CP_UTF8);
  if (wide.empty()) return text.empty();
  const int length = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(kShift_jis, WC_NO_BEST_FIT_CHARS, wide.data(), length,
                                       nullptr, 0, "?", nullptr);
  std::string shift_jis(static_cast<std::size_t>(std::max(size, 0)), '\0');
  WideCharToMultiByte(kShift_jis, WC_NO_BEST_FIT_CHARS, wide.data(), length, shift_jis.data(), size,
                      "?", nullptr);
  return Write_standard_stream(stream, shift_jis);
}

void Set_console_device(Console_device* device) {
  Console_state& console = State();
  std::lock_guard<Thread_lock> lock(console.mutex);
  console.device = device != nullptr ? device : &console.system;
  for (Stream_state& state : console.streams) state = Stream_state{};
}

#else

bool Write_standard_stream(Standard_stream stream, std::string_view text) {
  return Write_bytes(stream, text);
}

bool Write_standard_stream_utf8(Standard_stream stream, std::string_view text) {
  return Write_standard_stream(stream, text);
}

#endif

bool Flush_standard_stream(Standard_stream stream) { return std::fflush(C_stream(stream)) == 0; }

void Set_console_failure_hook(void (*hook)(const std::string& reason)) {
  Output_failure_record().hook = hook;
}

bool Flush_console(std::string& reason) {
  std::cout.flush();
  errno = 0;
  if (Output_call_fails() || !Flush_standard_stream(Standard_stream::output))
    Note_failure(Standard_stream::output);
  const Output_failure_state& record = Output_failure_record();
  if (record.failed) reason = record.reason;
  return !record.failed;
}

void Reopen_closed_standard_streams() {
#ifdef _WIN32
  // A process started without a console or handles has no system file behind
  // a standard stream; the null device takes its place.
  if (_get_osfhandle(0) < 0) (void)std::freopen("NUL", "r", stdin);
  if (_get_osfhandle(1) < 0) (void)std::freopen("NUL", "w", stdout);
  if (_get_osfhandle(2) < 0) (void)std::freopen("NUL", "w", stderr);
#else
  // The system gives an opened file the lowest free descriptor: checked in
  // order, each closed one is filled by the null device itself.
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != descriptor) {
      dup2(opened, descriptor);
      close(opened);
    }
  }
#endif
}
