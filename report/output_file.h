// The files vergla-report writes (the page, the JUnit and JSON files, a
// baseline): written whole, never over a file it reads.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Writes `text` to `path`. False when it cannot be written whole.
bool Write_whole_file(const std::filesystem::path& path, const std::string& text);

// Whether `a` and `b` name the same file (one that exists under both names,
// or the same path).
bool Same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// The first of `inputs` that `output` names, or nullptr.
const std::filesystem::path* Input_named(const std::filesystem::path& output,
                                         const std::vector<std::filesystem::path>& inputs);
