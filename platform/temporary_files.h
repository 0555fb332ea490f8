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
// Removes every registered file; safe in a signal handler.
void Remove_temporary_files();
void Remove_temporary_files_on_interrupt();
