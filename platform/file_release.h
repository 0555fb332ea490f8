// Removing a file without waiting for the system to give its space back.
//
// Removing or replacing a large file costs the caller the time the system
// takes to free its pages and blocks: tenths of a second for a result body of
// a few hundred megabytes, on the thread that writes the next one. On POSIX,
// Release_file holds the file open while its name goes, which is quick, and a
// thread of its own closes it, which frees it; the name is gone when the call
// returns, exactly as after a removal. On Windows the file is removed as it
// stands. The record file removes its scratch file so before writing it anew,
// and Move_into_place (platform/output_file) releases the file it replaces.
#pragma once

#include <filesystem>

// Removes the file `host_name` names (a link itself, not what it points to);
// false when the name could not be removed.
bool Release_file(const std::filesystem::path& host_name);
