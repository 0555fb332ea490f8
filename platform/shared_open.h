// Opening a file on Windows with every sharing right, deleting included.
//
// A file the C run-time opens cannot be deleted until it is closed, so an
// interrupt that came while a result file was being written could not remove
// its temporary name. The output files and the body copy open their files
// here instead; POSIX has no such rule.
#pragma once

#ifdef _WIN32

#include <filesystem>

enum class Shared_open {
  read,       // an existing file, for reading
  write_new,  // created or emptied, for writing
  append,     // created when missing, written behind what it holds
  update,     // an existing file, for reading and writing
};

// A C run-time descriptor of `host_name` in binary mode, or -1 with errno set.
int Open_shared_descriptor(const std::filesystem::path& host_name, Shared_open how);

#endif
