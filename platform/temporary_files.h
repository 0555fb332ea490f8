// The files a run holds under temporary names: each result file and the
// summary until they are complete and renamed into place, the result body
// while it is written.
//
// A file is registered while it exists under its temporary name. A fatal end
// removes every registered file (the diagnostics call Remove_temporary_files),
// and so do an interrupt and a termination request (SIGINT, SIGTERM; Ctrl+C,
// Ctrl+Break and the closing of a Windows console) once
// Remove_temporary_files_on_interrupt has run; the process then ends as the
// signal would have ended it. Up to kTemporary_file_slots files are held at
// once (a run holds one or two per thread that writes, and the finished
// result files and bodies of the blocks compared ahead of their turn).
#pragma once

#include <filesystem>

inline constexpr int kTemporary_file_slots = 1024;

void Register_temporary_file(const std::filesystem::path& host_name);
// The file is no longer temporary (renamed into place) or no longer there.
void Unregister_temporary_file(const std::filesystem::path& host_name);
// Removes every registered file; safe in a signal handler. Once it has begun
// no temporary file is created any more: a thread that begins a creation
// waits until the process has ended. It first waits a moment for the
// creations under way on other threads (Temporary_file_creation), so that
// no file registered before it began is created after it.
void Remove_temporary_files();

// While it lives, the calling thread registers and creates a temporary file:
// several threads write at once (blocks compared side by side), and one of
// them may remove the run's files while another is between the registration
// of a file and its creation.
class Temporary_file_creation {
 public:
  Temporary_file_creation();
  ~Temporary_file_creation();
  Temporary_file_creation(const Temporary_file_creation&) = delete;
  Temporary_file_creation& operator=(const Temporary_file_creation&) = delete;
};
void Remove_temporary_files_on_interrupt();
