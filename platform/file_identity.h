// What a name stands for on the host: whether it is a file that can be read
// as one (not a folder, pipe, device or socket), and which file it is.
//
// Two names are the same file when their identities are equal, whatever their
// spelling ("x", "./x", a hard link, a symbolic link): the device and the
// inode on POSIX, the volume and the file ID on Windows. Nothing is read or
// written to find either.
#pragma once

#include <cstdint>
#include <filesystem>

struct File_identity {
  bool exists = false;
  uint64_t volume = 0;
  uint64_t file = 0;

  // A name that does not exist is the same as nothing.
  bool Same_as(const File_identity& other) const {
    return exists && other.exists && volume == other.volume && file == other.file;
  }
};

File_identity Identity_of(const std::filesystem::path& host_name);

// True when `host_name` exists and is something other than a regular file
// (a link is followed to what it names).
bool Is_other_than_file(const std::filesystem::path& host_name);
