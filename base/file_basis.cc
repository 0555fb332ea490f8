#include "base/file_basis.h"
#include "base/allocation.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>

#include "base/diagnostics.h"
#include "base/text_helpers.h"
#include "platform/file_identity.h"
#include "platform/file_release.h"
#include "platform/find_byte.h"
#include "platform/held_output.h"
#include "platform/host_file_name.h"
#include "platform/mapped_file.h"
#include "platform/temporary_files.h"
#include "platform/text_file_append.h"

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
  return std::unique_ptr<char[]>(New_array_or_fatal<char>(kUnit_template, __LINE__, size));
}

// A file is created under the host's name of `name`; appending extends the file
// that reading would find, if there is one.
std::filesystem::path Host_name_for_output(const std::string& name, int mode) {
  if (mode == File_Basis::kAppend_text || mode == File_Basis::kAppend_binary)
    return Host_name_to_read(name);
  return Host_name_to_write(name);
}

// Opens `stream` on the file that `name` means when it is read, its bytes as
// they stand, and sets `host_name` to that file's host name; false when it
// cannot be read as a file. A name holding a NUL byte is refused: the system
// would open the name cut there. A folder, pipe, device or socket is refused
// before it is opened: opening a pipe waits for a writer, a device may never
// end, and a folder opened on POSIX fails every read.
bool Open_for_reading(const std::string& name, std::ifstream& stream,
                      std::filesystem::path& host_name) {
  if (!Can_name_file(name)) return false;
  host_name = Host_name_to_read(name);
  if (Is_other_than_file(host_name)) return false;
  stream.open(host_name, std::ios::in | std::ios::binary);
  const bool failed = stream.fail();
  if (failed && stream.is_open()) stream.close();
  return !failed;
}

// The size of a file, when the system can tell it.
bool Size_of(const std::filesystem::path& host_name, std::size_t& size) {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(host_name, error);
  size = error ? 0 : static_cast<std::size_t>(bytes);
  return !error;
}

// Removes the file `host_name` names, if it is a file, without waiting for its
// space (the previous run's body or result); what cannot be removed is left to
// the open that follows.
void Remove_if_file(const std::filesystem::path& host_name) {
  std::error_code ignored;
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(host_name, ignored))) {
    Release_file(host_name);
  }
}

// A mapped input found cut by another program while its bytes were in use.
void On_input_cut(const std::string& name) {
  Input_failure(kUnit_template, __LINE__, name, "file shortened while it was read");
}

// Takes the whole of the input file `host_name` (`name` to the run), open in
// `stream`, into `bytes` (compared with `same_as` when given): mapped when it
// is large enough to gain from it, else read from the stream.
void Take_whole_input(std::ifstream& stream, const std::filesystem::path& host_name,
                      const std::string& name, const Input_bytes* same_as, Input_bytes& bytes) {
  std::shared_ptr<char[]> mapped;
  std::size_t size = 0;
  if (Map_input_file(host_name, name, On_input_cut, mapped, size)) {
    Take_input_bytes(std::move(mapped), size, same_as, bytes);
    return;
  }
  Size_of(host_name, size);
  Read_input_bytes(*stream.rdbuf(), size, same_as, bytes);
}

}  // namespace

File_Basis::File_Basis() = default;

File_Basis::~File_Basis() {
  Close();
  if (!host_scratch.empty()) Unregister_temporary_file(host_scratch);
}

void File_Basis::Open(int mode, const std::string& name, const char* unit, int line, int size) {
  Open_file(mode, name, unit, line, size, Output_kind::plain);
}

void File_Basis::Open_new(int mode, const std::string& name, const char* unit, int line,
                          const std::string& write_as) {
  const bool fresh = mode == kOut_text || mode == kOut_binary;
  Open_file(mode, name, unit, line, 0, fresh ? Output_kind::fresh : Output_kind::plain,
            write_as.empty() ? nullptr : &write_as);
}

void File_Basis::Open_in_place(int mode, const std::string& name, const char* unit, int line) {
  const bool in_place = mode == kOut_text || mode == kOut_binary;
  Open_file(mode, name, unit, line, 0, in_place ? Output_kind::in_place : Output_kind::plain);
}

std::string File_Basis::Temporary_name(const std::string& name) { return name + ".tmp"; }

void File_Basis::Hold_as_temporary(const std::string& write_as) {
  Register_temporary_file(Host_name_for_output(write_as, kOut_text));
}

void File_Basis::Place_file(const std::string& write_as, const std::string& name) {
  Place_output(Host_name_for_output(write_as, kOut_text), Host_name_for_output(name, kOut_text),
               name);
}

bool File_Basis::Is_plain_output(const std::string& name) {
  if (!Can_name_file(name)) return false;
  std::error_code error;
  const auto status = std::filesystem::symlink_status(Host_name_for_output(name, kOut_text), error);
  return status.type() == std::filesystem::file_type::not_found ||
         status.type() == std::filesystem::file_type::regular;
}

void File_Basis::Place_file_quietly(const std::string& write_as, const std::string& name) {
  const auto from = Host_name_for_output(write_as, kOut_text);
  std::string reason;
  if (Move_into_place(from, Host_name_for_output(name, kOut_text), reason)) {
    Unregister_temporary_file(from);
  }
}

void File_Basis::Remove_temporary(const std::string& write_as) {
  const auto host_name = Host_name_for_output(write_as, kOut_text);
  Remove_if_file(host_name);
  Unregister_temporary_file(host_name);
}

bool File_Basis::Write_pieces(const std::string& name, const std::vector<std::string>& pieces,
                              std::string& reason) {
  const std::filesystem::path host = Host_name_for_output(name, kOut_text);
  Output_file file;
  bool written;
  {
    const Temporary_file_creation creation;
    Register_temporary_file(host);
    written = file.Open(host, false, true);
  }
  for (const std::string& piece : pieces) {
    if (!written) break;
    written = file.sputn(piece.data(), static_cast<std::streamsize>(piece.size())) ==
              static_cast<std::streamsize>(piece.size());
  }
  written = file.Close() && written;
  if (!written) {
    reason = file.Failure();
    Remove_if_file(host);
  }
  Unregister_temporary_file(host);
  return written;
}

void File_Basis::Remove_scratch(const std::string& name) {
  if (Can_name_file(name)) Remove_if_file(Host_name_for_output(name, kOut_text));
}

void File_Basis::Open_file(int mode, const std::string& name, const char* unit, int line, int size,
                           Output_kind kind, const std::string* write_as) {
  // A failed open ends the process, but static objects (the warning log) still
  // write at its end: their writes must go where they went before this call,
  // not into a stream that never opened.
  // A block compared beside others stops here for good once the run ends.
  if (Held_output* held = Held_output_of_this_thread()) held->Checkpoint();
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
  if (mode == kIn_text || mode == kIn_binary) {
    if (Is_not_a_file(name)) {
      sw_direct = sw_direct_before;
      Fatal diagnostic(kUnit_template, __LINE__);
      diagnostic << " function : " << mode << " file : " << name << " 通常のfileではない  " << unit
                 << " : " << line;
      diagnostic.Exit(kExit_fatal);
    }
    if (!buffer) buffer = New_buffer(kInput_buffer_size);
    // Line ends are found by the scanner on every platform, so the bytes are
    // read as they stand whatever the mode.
    failed = !Open_for_reading(name, input, host_name);
  } else if (!Can_name_file(name)) {
    failed = true;  // the system would open the name cut at its NUL byte
  } else {
    if (!output_buffer) {
      output_buffer = New_buffer(kOutput_buffer_size);
      output_file.Use_buffer(output_buffer.get(), kOutput_buffer_size);
      output_file.Set_failure_hook(On_output_failure, this);
    }
    host_name = Host_name_for_output(write_as != nullptr ? *write_as : name, mode);
    host_in_place.clear();
    if (kind == Output_kind::in_place) {
      host_in_place = host_name;
      host_name = Host_name_to_write(Temporary_name(name));
    }
    const bool append = mode == kAppend_text || mode == kAppend_binary;
    const bool text = mode == kOut_text || mode == kAppend_text;
    // What cannot be replaced (a folder in the way) refuses the open, as it
    // would refuse an open of the name itself.
    failed = kind == Output_kind::in_place && Is_other_than_file(host_in_place);
    // From its registration to its creation, an interrupt waits for it.
    const Temporary_file_creation creation;
    if (!failed && kind != Output_kind::plain) {
      // Held as temporary from before it exists: an in-place output until it
      // is renamed, a scratch file while this record file lives. An interrupt
      // at any moment removes it.
      if (!host_scratch.empty()) Unregister_temporary_file(host_scratch);
      host_scratch = kind == Output_kind::fresh ? host_name : std::filesystem::path();
      Register_temporary_file(host_name);
      Remove_if_file(host_name);
    }
    if (!failed && kind == Output_kind::fresh && defer_budget > 0) {
      output_file.Open_deferred(host_name, text, defer_budget);
    } else if (!failed) {
      failed = !output_file.Open(host_name, append, text);
    }
    defer_budget = 0;
    output.clear();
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
    Start_reading(nullptr);
  } else {
    sw_open_out = 1;
  }
  size_record = size;
  Trace_open(unit, line);
}

void File_Basis::Open_on_bytes(int mode, const std::string& name, const char* unit, int line,
                               int size, const Input_bytes& bytes) {
  if (mode != kIn_text && mode != kIn_binary) {
    Fatal diagnostic(kUnit_template, __LINE__);
    diagnostic << " lk_1_Enum_open error  ;  " << mode << " " << unit << " : " << line;
    diagnostic.Exit(kExit_fatal);
  }
  sw_direct = 2;
  name_file = name;
  sw_open_mode = mode;
  sw_open_in = 1;
  size_record = size;
  Start_reading(&bytes);
  Trace_open(unit, line);
}

void File_Basis::Trace_open(const char* unit, int line) {
  Trace(kUnit_template, __LINE__) << " File Open :  " << kMode_names[sw_open_mode] << " : "
                                  << name_file << "  : " << unit << " : " << line << '\n';
}

void File_Basis::Start_reading(const Input_bytes* bytes) {
  on_bytes = bytes != nullptr;
  held_bytes = on_bytes ? bytes->data : nullptr;
  in_data = on_bytes ? held_bytes.get() : buffer.get();
  may_hold_cr = !on_bytes || bytes->has_cr;
  buffer_pos = 0;
  buffer_end = on_bytes ? bytes->size : 0;
  lf_next_known = false;
  input_eof = false;
  skip_lf = false;
}

int File_Basis::Get_record(std::string& text) {
  std::string_view view;
  const int result = Next_record(view);
  text.assign(view.data(), view.size());
  return result;
}

int File_Basis::Get_record_view(std::string_view& text) { return Next_record(text); }

int File_Basis::Next_record(std::string_view& text) {
  if (sw_reread == 1) {
    sw_reread = 2;
    text = last_view;
    return sw_eof;
  }
  if (input_eof) {
    text = {};
    Remember(text);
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

void File_Basis::Remember(std::string_view text) {
  if (on_bytes) {
    last_view = text;
  } else {
    record_last.assign(text.data(), text.size());
    last_view = record_last;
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
  if (on_bytes) return false;
  buffer_pos = 0;
  buffer_end = 0;
  lf_next_known = false;
  if (!buffer || !input.is_open()) return false;
  const std::streamsize got = input.rdbuf()->sgetn(buffer.get(), kInput_buffer_size);
  buffer_end = got > 0 ? static_cast<std::size_t>(got) : 0;
  return buffer_end > 0;
}

int File_Basis::Read_text_record(std::string_view& text) {
  // A line that lies in one read is returned where it stands; one that spans
  // reads of the stream is gathered. Held bytes are one read: their last line
  // ends with them.
  text = {};
  gather.clear();
  bool gathered = false;
  for (;;) {
    if (!Fill_buffer()) {
      input_eof = true;
      if (gathered) text = gather;
      break;
    }
    if (skip_lf) {
      skip_lf = false;
      if (in_data[buffer_pos] == '\n') {
        ++buffer_pos;
        continue;
      }
    }
    const char* begin = in_data + buffer_pos;
    if (!lf_next_known || lf_next < buffer_pos) {
      const char* lf = Find_byte(begin, buffer_end - buffer_pos, '\n');
      lf_next = lf ? static_cast<std::size_t>(lf - in_data) : buffer_end;
      lf_next_known = true;
    }
    std::size_t stop = lf_next;
    const char* cr = may_hold_cr ? Find_byte(begin, stop - buffer_pos, '\r') : nullptr;
    if (cr != nullptr) {
      stop = static_cast<std::size_t>(cr - in_data);
    }
    const std::size_t length = stop - buffer_pos;
    if (gather.size() + length >= kLine_length_limit) {
      Fatal diagnostic(kUnit_template, __LINE__);
      diagnostic << " wkl_cnt_over 100  : " << kChunk_limit
                 << " lk_p1_area_input : " << static_cast<const void*>(&gather);
      diagnostic.Exit(kExit_fatal);
    }
    if (stop == buffer_end && !on_bytes) {
      gather.append(begin, length);
      gathered = true;
      buffer_pos = buffer_end;
      continue;
    }
    if (gathered) {
      gather.append(begin, length);
      text = gather;
    } else {
      text = std::string_view(begin, length);
    }
    if (stop == buffer_end) {
      buffer_pos = buffer_end;
      input_eof = true;
      break;
    }
    skip_lf = in_data[stop] == '\r';
    buffer_pos = stop + 1;
    break;
  }
  Remember(text);
  sw_eof = 2;
  ++cnt_in;
  return 2;
}

int File_Basis::Read_binary_record(std::string_view& text) {
  const std::size_t wanted = size_record > 0 ? static_cast<std::size_t>(size_record) : 0;
  if (on_bytes) {
    const std::size_t take = std::min(wanted, buffer_end - buffer_pos);
    text = std::string_view(in_data + buffer_pos, take);
    buffer_pos += take;
    if (take < wanted) input_eof = true;
  } else {
    gather.clear();
    while (gather.size() < wanted) {
      if (!Fill_buffer()) {
        input_eof = true;
        break;
      }
      const std::size_t take = std::min(wanted - gather.size(), buffer_end - buffer_pos);
      gather.append(in_data + buffer_pos, take);
      buffer_pos += take;
    }
    text = gather;
  }
  ++cnt_in;
  int result = 2;
  if (input_eof && text.empty()) {
    --cnt_in;
    result = 1;
  }
  Remember(text);
  sw_eof = result;
  return result;
}

int64_t File_Basis::Read_whole_input(Input_bytes& bytes, const Input_bytes* same_as) {
  if (!Is_open_for_input_mode() || sw_open_in != 1) Not_input_failure(__LINE__);
  Take_whole_input(input, host_name, name_file, same_as, bytes);
  Start_reading(&bytes);
  return bytes.line_ends;
}

void File_Basis::Set_reread() { sw_reread = 1; }

std::ostream& File_Basis::Sink() {
  if (sw_direct == 1) return Console_stream(Standard_stream::output);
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
    if (input.is_open()) input.close();
    sw_open_in = 2;
    // What was read ahead belongs to the closed stream; a later read finds none of it.
    Start_reading(nullptr);
    Trace(kUnit_template, __LINE__)
        << " File Close :                 " << name_file << " cnt_in : " << cnt_in << '\n';
  }
  if (sw_open_out == 1) {
    Close_output();
    Trace(kUnit_template, __LINE__)
        << " File Close :                 " << name_file << " cnt_out : " << cnt_out << '\n';
    Check_console();
  }
}

void File_Basis::Close_output() {
  sw_open_out = 2;
  const bool closed = output_file.Close();
  if (!closed) Output_failure(kUnit_template, __LINE__, name_file, output_file.Failure());
  if (host_in_place.empty()) return;
  // A file that was not written whole never takes the place of its name. A
  // block compared beside others puts it in place at the block's turn; until
  // then it stays a temporary file of the run.
  if (Held_output* held = Held_output_of_this_thread(); held != nullptr && closed) {
    held->Later(
        [from = host_name, to = host_in_place, name = name_file] { Place_output(from, to, name); });
  } else {
    if (closed) {
      Place_output(host_name, host_in_place, name_file);
    } else {
      Unregister_temporary_file(host_name);
    }
  }
  host_name = host_in_place;
  host_in_place.clear();
}

void File_Basis::Place_output(const std::filesystem::path& from, const std::filesystem::path& to,
                              const std::string& name) {
  std::string reason;
  if (!Move_into_place(from, to, reason)) Output_failure(kUnit_template, __LINE__, name, reason);
  Unregister_temporary_file(from);
}

void File_Basis::On_output_failure(void* self) {
  const File_Basis& file = *static_cast<File_Basis*>(self);
  Output_failure(kUnit_template, __LINE__, file.name_file, file.output_file.Failure());
}

void File_Basis::Trace_known_read(int mode, const std::string& name, const char* unit, int line,
                                  int size, int32_t records) {
  Open_on_bytes(mode, name, unit, line, size, Input_bytes());
  cnt_in += records;
  Close();
}

void File_Basis::Trace_input_open(int mode, const std::string& name, const char* unit, int line) {
  // An open on no bytes traces the open and reads nothing.
  Open_on_bytes(mode, name, unit, line, 0, Input_bytes());
}

void File_Basis::Append_text_of(const File_Basis& from) {
  if (const std::vector<std::string>* kept = from.output_file.Kept()) {
    for (const std::string& piece : *kept) {
      output.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    }
    return;
  }
  output.flush();
  std::string reason;
  if (!Append_text_file(from.host_name, host_name, reason)) {
    Output_failure(kUnit_template, __LINE__, name_file, reason);
  }
}

bool File_Basis::Read_file_quietly(const std::string& name, const Input_bytes* same_as,
                                   Input_bytes& bytes) {
  bytes = Input_bytes();
  std::ifstream file;
  std::filesystem::path host_name;
  if (!Open_for_reading(name, file, host_name)) return false;
  Take_whole_input(file, host_name, name, same_as, bytes);
  return true;
}

bool File_Basis::Compare_files_quietly(const std::string& first, const std::string& second,
                                       Side_by_side& seen) {
  // Files of two sizes differ: neither is opened (under wine an open and
  // its close cost more than the sizes).
  std::size_t first_size = 0;
  std::size_t second_size = 0;
  if (!Can_name_file(first) || !Can_name_file(second) ||
      !Size_of(Host_name_to_read(first), first_size) ||
      !Size_of(Host_name_to_read(second), second_size) || first_size != second_size) {
    return false;
  }
  std::ifstream first_file;
  std::ifstream second_file;
  std::filesystem::path first_host;
  std::filesystem::path second_host;
  if (!Open_for_reading(first, first_file, first_host) ||
      !Open_for_reading(second, second_file, second_host)) {
    return false;
  }
  seen = Compare_inputs(*first_file.rdbuf(), *second_file.rdbuf(), kLine_length_limit);
  return true;
}

std::size_t File_Basis::Size_to_read(const std::string& name) {
  std::size_t size = 0;
  if (Can_name_file(name)) Size_of(Host_name_to_read(name), size);
  return size;
}

bool File_Basis::Can_read_file(const std::string& name) {
  std::ifstream file;
  std::filesystem::path host_name;
  return Open_for_reading(name, file, host_name);
}

bool File_Basis::Is_not_a_file(const std::string& name) {
  return Can_name_file(name) && Is_other_than_file(Host_name_to_read(name));
}

File_identity File_Basis::Identity_to_read(const std::string& name) {
  return Can_name_file(name) ? Identity_of(Host_name_to_read(name)) : File_identity();
}

File_identity File_Basis::Identity_to_write(const std::string& name) {
  return Can_name_file(name) ? Identity_of(Host_name_to_write(name)) : File_identity();
}

std::size_t File_Basis::Line_length_limit() { return kLine_length_limit; }
