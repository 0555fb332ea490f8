// The record file: every file the system reads or writes, and the console.
//
// Reads text lines (a CR LF pair, a lone CR or a lone LF ends a line) or
// fixed-size binary records, counts what it reads and writes, writes the three
// configurable separators, and traces every open and close on standard output.
// A record file that is not open is in console mode: writes go to standard output.
//
// It is also the one route of the comparison to its files: the quiet whole-file
// reads that come before the records are read, the fresh output files, and the
// copy of one written file behind another all go through it, and a file's name
// becomes the host's name of the file once, when it is opened.
//
// Every write and close of an output is checked: the first that fails ends the
// run with a diagnostic naming the file and the system's reason. An output
// opened in place (Open_in_place) is written under a temporary name beside its
// name and renamed into place when it is closed, so no file under its name is
// ever left cut. Only a file is read: a folder, pipe, device or socket is
// refused without being opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/input_bytes.h"
#include "platform/file_identity.h"
#include "platform/output_file.h"

class File_Basis {
 public:
  // Open modes.
  enum : int {
    kIn_text = 1,
    kIn_binary = 2,
    kOut_text = 3,
    kOut_binary = 4,
    kAppend_text = 5,
    kAppend_binary = 6,
  };

  // Reading a text line of this many characters or more is fatal.
  static std::size_t Line_length_limit();

  File_Basis();
  virtual ~File_Basis();
  File_Basis(const File_Basis&) = delete;
  File_Basis& operator=(const File_Basis&) = delete;

  // Opens `name` in `mode`; the caller's unit and line appear only in traces and
  // diagnostics. Failure to open is fatal (exit code 2, no pause).
  void Open(int mode, const std::string& name, const char* unit, int line, int size_record);
  // Open for writing (mode 3 or 4) into a new file: a file of that name is
  // removed first. Anything else of that name (a folder, a link) is left to
  // the open, which writes through a link and refuses a folder. A large file
  // emptied in place is written out by the file system when it is closed
  // again, which can cost more than what is written.
  // The new file is the run's scratch file: while this record file lives it
  // is a temporary file of the run, removed if the run is interrupted or ends
  // fatally. Given `write_as`, the file written is the one of that name, and
  // `name` is the name traced and reported (a block compared beside others
  // writes its body under a name of its own).
  void Open_new(int mode, const std::string& name, const char* unit, int line,
                const std::string& write_as = std::string());
  // Opens `name` for writing (mode 3 or 4) under its temporary name
  // (Temporary_name), removed first if it is a file; Close renames the
  // complete file into place, replacing what stands under `name`. Opens and
  // closes are traced under `name`. Every result file and the summary are
  // written so: whatever fills them (the writers, Append_text_of,
  // Write_bytes), what appears under `name` is whole.
  void Open_in_place(int mode, const std::string& name, const char* unit, int line);
  // For a scratch file written under another name (Open_new with
  // `write_as`) that is to take the place of `name` later: file `write_as`
  // stays a temporary file of the run after its record file ends
  // (Hold_as_temporary) until Place_file renames it to `name` (the system
  // replacing the file there; a failure ends the run as a failed write of
  // `name` does); Remove_scratch removes file `name`, if it is a file, as
  // Open_new does before it writes. Place_file_quietly places it so without
  // reporting a failure (a fatal end is under way; the file stays
  // temporary); Remove_temporary removes it instead, no longer temporary.
  static void Hold_as_temporary(const std::string& write_as);
  static void Place_file(const std::string& write_as, const std::string& name);
  static void Place_file_quietly(const std::string& write_as, const std::string& name);
  static void Remove_temporary(const std::string& write_as);
  static void Remove_scratch(const std::string& name);
  // True when nothing stands under `name`, or a file that is not a link, so
  // that a file renamed to `name` leaves what writing `name` would.
  static bool Is_plain_output(const std::string& name);
  // The name under which an output opened in place is written until it is closed.
  static std::string Temporary_name(const std::string& name);

  // Opens the record file for input (mode 1 or 2) on the bytes of file `name`
  // read before (Read_whole_input), which it keeps while it is open: records,
  // counts and traces are those of an open of the file, which is not read again.
  void Open_on_bytes(int mode, const std::string& name, const char* unit, int line, int size_record,
                     const Input_bytes& bytes);

  // Traces an open of file `name` in input mode 1 or 2, and its close after
  // `records` reads, as reading a file known to yield that many records would;
  // the file is not opened.
  void Trace_known_read(int mode, const std::string& name, const char* unit, int line,
                        int size_record, int32_t records);
  // Traces an open of file `name` in input mode 1 or 2 without opening it: the
  // record file reads nothing, and its Close traces the close.
  void Trace_input_open(int mode, const std::string& name, const char* unit, int line);

  // Keeps the bytes this open output is given from now on in memory, up to
  // `budget` bytes (Output_file::Keep_written), for Append_text_of.
  void Keep_written(std::size_t budget) { output_file.Keep_written(budget); }
  // The next Open_new of an output creates its file only once what is
  // written goes beyond `budget` bytes; until then the bytes are only kept
  // (Output_file::Open_deferred). After Close, Created tells whether the file
  // was made; Take_kept takes the kept bytes.
  void Create_beyond(std::size_t budget) { defer_budget = budget; }
  bool Created() const { return output_file.Created(); }
  std::vector<std::string> Take_kept() { return output_file.Take_kept(); }
  // Writes `pieces` one after another as text file `name`, without a trace;
  // false with the system's reason when that fails, and then no part of it is
  // left. Held as temporary while it is written.
  static bool Write_pieces(const std::string& name, const std::vector<std::string>& pieces,
                           std::string& reason);
  // Appends the text of the file that `from` wrote and closed behind what this
  // open output holds (Append_text_file: each line end once, the platform's
  // way); when `from` kept what it wrote, those bytes are written instead of
  // reading the file back, which gives the same text. A failed read or write
  // ends the run as any failed write does.
  void Append_text_of(const File_Basis& from);

  // Reads the whole of file `name` into `bytes`, without a trace
  // (Read_input_bytes, compared with `same_as` when given); false, with `bytes`
  // empty, when it cannot be read as a file.
  static bool Read_file_quietly(const std::string& name, const Input_bytes* same_as,
                                Input_bytes& bytes);
  // Reads files `first` and `second` side by side, without a trace
  // (Compare_inputs, looking for text lines of Line_length_limit); false,
  // with nothing read, unless both can be read as files and have one size.
  static bool Compare_files_quietly(const std::string& first, const std::string& second,
                                    Side_by_side& seen);
  // The size in bytes of file `name` as it would be read; 0 when unknown.
  static std::size_t Size_to_read(const std::string& name);
  // True when file `name` can be opened for reading as a file.
  static bool Can_read_file(const std::string& name);
  // True when `name` stands for something that exists but is no file.
  static bool Is_not_a_file(const std::string& name);
  // Which file `name` stands for when it is read, or when it is written (not
  // there: no file), to tell whether two names are one file.
  static File_identity Identity_to_read(const std::string& name);
  static File_identity Identity_to_write(const std::string& name);

  // 2 = a record was returned in `text`; 1 = end of input (`text` empty).
  int Get_record(std::string& text);
  // Get_record without a copy: `text` views the record where it stands. For a
  // record file that reads from bytes held in memory (Open_on_bytes,
  // Read_whole_input) the view stays valid while those bytes are kept; else
  // only until the next read.
  int Get_record_view(std::string_view& text);

  // The next Get_record returns the last record again.
  virtual void Set_reread();

  // The stream writing goes to, with a minimum width of one for the next item.
  std::ostream& Get_stream();
  // The same stream without any minimum width.
  std::ostream& Get_stream_raw();
  // Writes an empty item through the minimum width: one blank.
  void Put_empty_item() { Get_stream() << ""; }

  // Writes separator `kind` in `mode` and counts record ends; returns 0.
  int Put_Separate(int kind, int mode);
  // Sets separator 1, 2 or 3 and its line-counting flag.
  void Set_Separate(int which, char c);

  // Writes bytes as they stand (no width, no counting): the fast path of the
  // report writers.
  void Write_bytes(std::string_view bytes);

  void Close();

  // Reads the whole of an input opened and not yet read into `bytes` in one
  // pass (Read_input_bytes: compared with `same_as` when given) and returns the
  // number of line ends in it, counted as Get_record sees them (a CR LF pair is
  // one): plus one, the number of records a text file yields. No record is
  // returned or counted; the records then come from `bytes`.
  int64_t Read_whole_input(Input_bytes& bytes, const Input_bytes* same_as);

  int Get_cnt_in() const { return cnt_in; }
  int Get_cnt_out() const { return cnt_out; }
  char Get_char_separate(int which) const;
  int Get_sw_eof() const { return sw_eof; }
  bool Is_console() const { return sw_direct == 1; }

 private:
  int Next_record(std::string_view& text);
  int Read_text_record(std::string_view& text);
  int Read_binary_record(std::string_view& text);
  // Keeps the record just read for Set_reread.
  void Remember(std::string_view text);
  // The trace of an open, the same for a file and for bytes read before.
  void Trace_open(const char* unit, int line);
  // Reading starts afresh: from `bytes` when given, else from the stream
  // through `buffer`; nothing read before is left.
  void Start_reading(const Input_bytes* bytes);
  bool Fill_buffer();
  bool Is_open_for_input_mode() const;
  [[noreturn]] void Not_input_failure(int line) const;
  std::ostream& Sink();
  // How an output is opened: as it is, as a new scratch file, or in place.
  enum class Output_kind { plain, fresh, in_place };
  void Open_file(int mode, const std::string& name, const char* unit, int line, int size_record,
                 Output_kind kind, const std::string* write_as = nullptr);
  // Renames output `from`, complete, to `to`, the file of `name`, which it
  // then no longer is a temporary file of the run; a failure ends the run.
  static void Place_output(const std::filesystem::path& from, const std::filesystem::path& to,
                           const std::string& name);
  // The failure hook of the output: ends the run naming this file.
  static void On_output_failure(void* self);
  void Close_output();

  int32_t cnt_in = 0;
  int32_t cnt_out = 0;
  int32_t add_out1 = 0;
  int32_t add_out2 = 0;
  int32_t add_out3 = 0;
  char char_separate1 = '\t';
  char char_separate2 = '\n';
  char char_separate3 = '\n';
  int32_t sw_open_in = 2;
  int32_t sw_open_out = 2;
  int32_t sw_open_mode = 0;
  int32_t size_record = 0;
  // The buffers are declared before the streams that use them, so they outlive them.
  std::unique_ptr<char[]> buffer;
  std::unique_ptr<char[]> output_buffer;
  std::ifstream input;
  Output_file output_file;
  std::size_t defer_budget = 0;  // 0: the next output is created at its open
  std::ostream output{&output_file};
  std::string name_file;
  // The host's name of the file opened last: for an output opened in place,
  // its temporary name, and `host_in_place` the name it is renamed to when
  // complete (empty otherwise). `host_scratch`: the scratch file this record
  // file holds as a temporary file of the run.
  std::filesystem::path host_name;
  std::filesystem::path host_in_place;
  std::filesystem::path host_scratch;
  int32_t sw_eof = 2;
  int32_t sw_reread = 2;
  int32_t sw_direct = 1;
  std::string record_last;
  std::string_view last_view;  // the last record: record_last, or in the held bytes
  // The text of a record that spans reads of the stream, or of a binary record.
  std::string gather;

  // Input is read through `buffer` and scanned; `in_data` is `buffer`, or the
  // bytes in `held_bytes` when the record file reads from memory (`on_bytes`),
  // which are then one read that never refills.
  const char* in_data = nullptr;
  std::shared_ptr<char[]> held_bytes;
  bool on_bytes = false;
  bool may_hold_cr = true;  // false for held bytes known to hold no carriage return
  // `input_eof` is the stream's
  // end-of-file state: a read was attempted past the last byte. `skip_lf` says a
  // carriage return ended the last line, so a line feed right after it belongs
  // to that line end. `lf_next` caches where the next line feed in the buffer is
  // (or `buffer_end` when there is none), so lines ended by carriage returns alone
  // do not rescan the buffer.
  std::size_t buffer_pos = 0;
  std::size_t buffer_end = 0;
  std::size_t lf_next = 0;
  bool lf_next_known = false;
  bool input_eof = false;
  bool skip_lf = false;
};
