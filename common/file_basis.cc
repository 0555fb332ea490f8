#include "common/file_basis.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>

#include "common/diagnostics.h"
#include "common/text_helpers.h"
#include "platform/host_file_name.h"

namespace {

constexpr std::size_t kInput_buffer_size = 64 * 1024;
constexpr std::size_t kOutput_buffer_size = 64 * 1024;

// A text line is assembled from chunks of this many characters, and no line may
// fill this many chunks.
constexpr std::size_t kChunk_size = 299;
constexpr std::size_t kChunk_limit = 100;
constexpr std::size_t kLine_length_limit = kChunk_size * kChunk_limit;

// The mode names of the open trace, each 13 characters, indexed by mode.
constexpr const char* kMode_names[] = {
    "",
    "IN TEXT      ",
    "IN BINARY    ",
    "OUT TEXT     ",
    "OUT BINARY   ",
    "APPEND TEXT  ",
    "APPEND BINARY",
};

std::unique_ptr<char[]> New_buffer(std::size_t size) {
  std::unique_ptr<char[]> area(new (std::nothrow) char[size]);
  if (!area) Memory_failure(kUnit_template, __LINE__, size);
  return area;
}

std::ios::openmode Output_flags(int mode) {
  std::ios::openmode flags = std::ios::out;
  if (mode == File_Basis::kOut_binary || mode == File_Basis::kAppend_binary)
    flags |= std::ios::binary;
  if (mode == File_Basis::kAppend_text || mode == File_Basis::kAppend_binary) {
    flags |= std::ios::app;
  } else {
    flags |= std::ios::trunc;
  }
  return flags;
}

// A file is created under the host's name of `name`; appending extends the file
// that reading would find, if there is one.
std::filesystem::path Host_name_for_output(const std::string& name, int mode) {
  if (mode == File_Basis::kAppend_text || mode == File_Basis::kAppend_binary)
    return Host_name_to_read(name);
  return Host_name_to_write(name);
}

}  // namespace

File_Basis::File_Basis() = default;

File_Basis::~File_Basis() { Close(); }

void File_Basis::Open(int mode, const std::string& name, const char* unit, int line, int size) {
  // A failed open ends the process, but static objects (the warning log) still
  // write at its end: their writes must go where they went before this call,
  // not into a stream that never opened.
  const int32_t sw_direct_before = sw_direct;
  sw_direct = 2;
  name_file = name;
  sw_open_mode = mode;
  if (mode < kIn_text || mode > kAppend_binary) {
    sw_direct = sw_direct_before;
    Fatal diagnostic(kUnit_template, __LINE__);
    diagnostic << " lk_1_Enum_open error  ;  " << mode << " " << unit << " : " << line;
    diagnostic.Exit(kExit_fatal);
  }

  bool failed;
  if (!Can_name_file(name)) {
    failed = true;  // the system would open the name cut at its NUL byte
  } else if (mode == kIn_text || mode == kIn_binary) {
    if (!buffer) buffer = New_buffer(kInput_buffer_size);
    // Line ends are found by the scanner on every platform, so the bytes are
    // read as they stand whatever the mode.
    const std::filesystem::path host_name = Host_name_to_read(name);
    input.open(host_name, std::ios::in | std::ios::binary);
    // POSIX lets a directory be opened for reading, where every read then fails;
    // it cannot be read as a file, so it is refused like an unopenable one.
    std::error_code error;
    failed = input.fail() || std::filesystem::is_directory(host_name, error);
    if (failed && input.is_open()) input.close();
  } else {
    if (!output_buffer) {
      output_buffer = New_buffer(kOutput_buffer_size);
      output.rdbuf()->pubsetbuf(output_buffer.get(), kOutput_buffer_size);
    }
    output.open(Host_name_for_output(name, mode), Output_flags(mode));
    failed = output.fail();
  }
  if (failed) {
    sw_direct = sw_direct_before;
    Fatal diagnostic(kUnit_template, __LINE__);
    diagnostic << " function : " << mode << " file : " << name << " cannot open  " << unit << " : "
               << line;
    diagnostic.Exit(kExit_fatal);
  }

  if (mode == kIn_text || mode == kIn_binary) {
    sw_open_in = 1;
    buffer_pos = 0;
    buffer_end = 0;
    lf_next_known = false;
    input_eof = false;
    skip_lf = false;
  } else {
    sw_open_out = 1;
  }
  size_record = size;
  Trace(kUnit_template, __LINE__) << " File Open :  " << kMode_names[mode] << " : " << name
                                  << "  : " << unit << " : " << line << '\n';
}

int File_Basis::Get_record(std::string& text) {
  if (sw_reread == 1) {
    sw_reread = 2;
    text = record_last;
    return sw_eof;
  }
  if (input_eof) {
    text.clear();
    record_last.clear();
    sw_eof = 1;
    return 1;
  }
  switch (sw_open_mode) {
    case kIn_text:
      return Read_text_record(text);
    case kIn_binary:
      return Read_binary_record(text);
    default:
      Not_input_failure(__LINE__);
  }
}

bool File_Basis::Is_open_for_input_mode() const {
  return sw_open_mode == kIn_text || sw_open_mode == kIn_binary;
}

void File_Basis::Not_input_failure(int line) const {
  Fatal diagnostic(kUnit_template, line);
  diagnostic << " sw_open_mode がinput ではない　error  ;  " << sw_open_mode;
  diagnostic.Exit(kExit_fatal);
}

bool File_Basis::Fill_buffer() {
  if (buffer_pos < buffer_end) return true;
  buffer_pos = 0;
  buffer_end = 0;
  lf_next_known = false;
  if (!buffer || !input.is_open()) return false;
  const std::streamsize got = input.rdbuf()->sgetn(buffer.get(), kInput_buffer_size);
  buffer_end = got > 0 ? static_cast<std::size_t>(got) : 0;
  return buffer_end > 0;
}

int File_Basis::Read_text_record(std::string& text) {
  text.clear();
  for (;;) {
    if (!Fill_buffer()) {
      input_eof = true;
      break;
    }
    if (skip_lf) {
      skip_lf = false;
      if (buffer[buffer_pos] == '\n') {
        ++buffer_pos;
        continue;
      }
    }
    const char* begin = buffer.get() + buffer_pos;
    if (!lf_next_known || lf_next < buffer_pos) {
      const void* lf = std::memchr(begin, '\n', buffer_end - buffer_pos);
      lf_next =
          lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - buffer.get()) : buffer_end;
      lf_next_known = true;
    }
    std::size_t stop = lf_next;
    if (const void* cr = std::memchr(begin, '\r', stop - buffer_pos)) {
      stop = static_cast<std::size_t>(static_cast<const char*>(cr) - buffer.get());
    }
    const std::size_t length = stop - buffer_pos;
    if (text.size() + length >= kLine_length_limit) {
      Fatal diagnostic(kUnit_template, __LINE__);
      diagnostic << " wkl_cnt_over 100  : " << kChunk_limit
                 << " lk_p1_area_input : " << static_cast<const void*>(&text);
      diagnostic.Exit(kExit_fatal);
    }
    text.append(begin, length);
    if (stop == buffer_end) {
      buffer_pos = buffer_end;
      continue;
    }
    skip_lf = buffer[stop] == '\r';
    buffer_pos = stop + 1;
    break;
  }
  record_last = text;
  sw_eof = 2;
  ++cnt_in;
  return 2;
}

int File_Basis::Read_binary_record(std::string& text) {
  text.clear();
  const std::size_t wanted = size_record > 0 ? static_cast<std::size_t>(size_record) : 0;
  while (text.size() < wanted) {
    if (!Fill_buffer()) {
      input_eof = true;
      break;
    }
    const std::size_t take = std::min(wanted - text.size(), buffer_end - buffer_pos);
    text.append(buffer.get() + buffer_pos, take);
    buffer_pos += take;
  }
  ++cnt_in;
  int result = 2;
  if (input_eof && text.empty()) {
    --cnt_in;
    result = 1;
  }
  record_last = text;
  sw_eof = result;
  return result;
}

int64_t File_Basis::Count_line_ends() {
  if (!Is_open_for_input_mode()) Not_input_failure(__LINE__);
  int64_t count = 0;
  while (Fill_buffer()) {
    const char* begin = buffer.get() + buffer_pos;
    const char* end = buffer.get() + buffer_end;
    if (skip_lf) {
      skip_lf = false;
      if (*begin == '\n') ++begin;
    }
    // A carriage return is a line end of its own unless a line feed follows it;
    // one branch-free pass over the bytes (the last byte is looked at alone).
    const std::size_t size = static_cast<std::size_t>(end - begin);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(begin);
    uint64_t ends = 0;
    for (std::size_t i = 0; i + 1 < size; ++i) {
      ends +=
          static_cast<uint64_t>((bytes[i] == '\n') | ((bytes[i] == '\r') & (bytes[i + 1] != '\n')));
    }
    if (size > 0) {
      const unsigned char last = bytes[size - 1];
      if (last == '\n' || last == '\r') ++ends;
      skip_lf = last == '\r';
    }
    count += static_cast<int64_t>(ends);
    buffer_pos = buffer_end;
  }
  input_eof = true;
  return count;
}

void File_Basis::Set_reread() { sw_reread = 1; }

std::ostream& File_Basis::Sink() {
  if (sw_direct == 1) return std::cout;
  return output;
}

std::ostream& File_Basis::Get_stream() {
  std::ostream& sink = Sink();
  sink.width(1);
  return sink;
}

std::ostream& File_Basis::Get_stream_raw() {
  std::ostream& sink = Sink();
  sink.width(0);
  return sink;
}

void File_Basis::Write_bytes(std::string_view bytes) {
  Sink().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int File_Basis::Put_Separate(int kind, int mode) {
  switch (kind) {
    case 1:
      Sink() << char_separate1;
      cnt_out += add_out1;
      break;
    case 2:
      Sink() << char_separate2;
      cnt_out += add_out2;
      break;
    case 3:
      Sink() << char_separate3;
      cnt_out += add_out3;
      break;
    case 4:
      return Put_Separate(mode == 2 ? 1 : 2, mode);
    case 5:
      return Put_Separate(mode == 2 ? 1 : 3, mode);
    case 6:
      break;
    default: {
      Fatal diagnostic(kUnit_template, __LINE__);
      diagnostic << " Enum_separate error  ;  " << kind;
      diagnostic.Exit(kExit_fatal);
    }
  }
  return 0;
}

void File_Basis::Set_Separate(int which, char c) {
  const int32_t counts = c == '\n' ? 1 : 0;
  switch (which) {
    case 1:
      char_separate1 = c;
      add_out1 = counts;
      break;
    case 2:
      char_separate2 = c;
      add_out2 = counts;
      break;
    case 3:
      char_separate3 = c;
      add_out3 = counts;
      break;
    default:
      break;
  }
}

char File_Basis::Get_char_separate(int which) const {
  switch (which) {
    case 1:
      return char_separate1;
    case 2:
      return char_separate2;
    case 3:
      return char_separate3;
    default:
      return '\0';
  }
}

void File_Basis::Close() {
  sw_direct = 1;
  if (sw_open_in == 1) {
    input.close();
    sw_open_in = 2;
    // What was read ahead belongs to the closed stream; a later read finds none of it.
    buffer_pos = 0;
    buffer_end = 0;
    lf_next_known = false;
    skip_lf = false;
    Trace(kUnit_template, __LINE__)
        << " File Close :                 " << name_file << " cnt_in : " << cnt_in << '\n';
  }
  if (sw_open_out == 1) {
    output.close();
    sw_open_out = 2;
    Trace(kUnit_template, __LINE__)
        << " File Close :                 " << name_file << " cnt_out : " << cnt_out << '\n';
  }
}
