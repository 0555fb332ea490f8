// An output file of this program, written through the system's own calls so
// that every write and close is seen, with the system's reason when one fails.
//
// It is the stream buffer behind a record file's output stream: what is
// written gathers in the area given by Use_buffer and goes to the file when the
// area is full, on flush and on Close. The first write that fails calls the
// failure hook (the record file ends the run there) and nothing more is
// written; Close reports a failure of its own writes or of the close itself.
// On Windows a text file gets each LF as CR LF, made in a buffer of the
// program's own so that the file is written in pieces of up to a megabyte
// (the C run-time's text mode writes a few kilobytes a call); POSIX writes
// bytes as they stand. Every write and close asks the failure seam first
// (platform/output_failure_seam.h).
//
// Move_into_place puts a file written under a temporary name in place of its
// final name, replacing what stands there in one step: on Linux the two names
// swap and the replaced file is released (platform/file_release.h), elsewhere
// a replacing rename or move.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

class Output_file : public std::streambuf {
 public:
  using Failure_hook = void (*)(void* owner);

  Output_file() = default;
  // Closes a file still open; a failure then is not reported.
  ~Output_file() override;
  Output_file(const Output_file&) = delete;
  Output_file& operator=(const Output_file&) = delete;

  // The area written bytes gather in; it must outlive every open of this file.
  void Use_buffer(char* area, std::size_t size);
  // Called at the first failed write (not at Close, which returns it).
  void Set_failure_hook(Failure_hook hook, void* owner);

  // Creates or empties `host_name`, or with `append` writes behind what it
  // holds; `text` as above. False when the system refuses (Failure says why).
  bool Open(const std::filesystem::path& host_name, bool append, bool text);
  // Opens `host_name` to be written anew, as Open does, but keeps the bytes
  // written (Keep_written with `budget`) and creates the file only once they
  // go beyond the budget, with what was kept so far; a file that never goes
  // beyond it is never created (Created), and its bytes are only kept.
  void Open_deferred(const std::filesystem::path& host_name, bool text, std::size_t budget);
  // Whether the file of the last open exists (a deferred one once created).
  bool Created() const { return created; }
  // Takes the kept bytes, each piece no larger than what it holds: none are
  // kept afterwards.
  std::vector<std::string> Take_kept();
  // Writes what is gathered and closes the file; false when that, an earlier
  // write or the close failed.
  bool Close();
  // Keeps a copy of the bytes written from now until the next Open, as they
  // were given (before line ends are made), while they fit `budget` bytes;
  // beyond it the copy is dropped and the file is written on as before.
  void Keep_written(std::size_t budget);
  // The bytes kept since Keep_written, in pieces, or null when none are being
  // kept or they went beyond the budget. Written to another output in order,
  // they give it what this file holds without reading it back.
  const std::vector<std::string>* Kept() const { return keeping ? &kept : nullptr; }
  // The system's reason of the first failure ("No space left on device").
  const std::string& Failure() const { return failure; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int sync() override;

 private:
  // Closes what is open and begins a new open: no failure, the area empty,
  // the line ends of `text`, nothing kept.
  void Start_open(bool text);
  // Writes the gathered bytes; false on failure (the hook has been called).
  bool Write_gathered();
  // The same without calling the hook.
  bool Write_gathered_quietly();
  // Adds `data` to the kept bytes; false, adding nothing, when they would go
  // beyond the budget.
  bool Keep(const char* data, std::size_t size);
  // Keeps `data` while it fits the budget, then stops keeping (a deferred
  // file is created then); writes it as the file's line ends want it unless
  // it is only kept.
  bool Write_all(const char* data, std::size_t size);
  // Creates the deferred file and writes what was kept; false on failure.
  bool Create_deferred();
  // Writes `data` as the file's line ends want it.
  bool Write_converted(const char* data, std::size_t size);
  // Writes bytes as they stand.
  bool Write_bytes(const char* data, std::size_t size);
  // Keeps the reason of errno for the first failure.
  void Note_failure();

  // The bytes of a text file are turned into CR LF lines this many at a time.
  static constexpr std::size_t kCrlf_piece = std::size_t{512} << 10;

  int descriptor = -1;
  // A deferred file not created yet: its name; and whether it was created.
  bool deferred = false;
  bool created = false;
  std::filesystem::path deferred_name;
  bool crlf = false;  // each LF is written as CR LF
  std::unique_ptr<char[]> crlf_area;
  // Kept bytes are held in pieces of this size, so that they grow without
  // being moved.
  static constexpr std::size_t kKept_piece = std::size_t{8} << 20;

  bool keeping = false;
  std::size_t keep_budget = 0;
  std::size_t kept_size = 0;
  std::vector<std::string> kept;
  bool failed = false;
  std::string failure;
  char* area = nullptr;
  std::size_t area_size = 0;
  Failure_hook hook = nullptr;
  void* hook_owner = nullptr;
};

// Renames `from` to `to`, replacing a file `to`; false with the system's
// reason in `reason`. Counts as an output call of the failure seam.
bool Move_into_place(const std::filesystem::path& from, const std::filesystem::path& to,
                     std::string& reason);
