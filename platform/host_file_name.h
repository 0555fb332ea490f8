// The host's name of a file named in this system.
//
// Every file name of the system is a Shift-JIS text, like every other text of
// its definition files. The host may name files otherwise: Windows in UTF-16,
// a POSIX system whose locale uses UTF-8 in UTF-8. Everything that opens,
// tests, removes or hands a file to another program takes its name from here;
// messages, traces and reports keep the name exactly as it was given.
//
// On Windows a name is read as code page 932 whatever the process's ANSI code
// page is (a name that is not valid there is read in the ANSI code page, as a
// narrow call would). On POSIX a name is turned into UTF-8 when the locale's
// codeset is UTF-8; a name of plain ASCII, one that is not valid Shift-JIS, and
// every name under another codeset stand as they are.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// The file that `name` means when it is read, in `folder` (a host path) when
// `name` is relative: its converted name; on POSIX the bytes as given when only
// they name a file (a tree that still holds Shift-JIS names). When neither
// exists, the converted name.
std::filesystem::path Host_name_to_read(const std::string& name,
                                        const std::filesystem::path& folder = {});

// The name under which a file named `name` is created: its converted name.
std::filesystem::path Host_name_to_write(const std::string& name);

// std::fopen of a host name (`mode` as for fopen); nullptr when it fails.
std::FILE* Open_host_file(const std::filesystem::path& host_name, const char* mode);
