// The text of a host path in the report program's messages and page: UTF-8,
// whatever the host names files in (on Windows the path's wide name turned
// into UTF-8, which narrowing into the ANSI code page could not hold; on POSIX
// the path's bytes as they are).
#pragma once

#include <filesystem>
#include <string>

std::string Path_text(const std::filesystem::path& path);
