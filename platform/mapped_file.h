// An input file mapped into memory, so that its bytes are there without being
// read: reading a large input into memory of the program's own has the system
// clear that memory first and then copy the file into it, the larger part of
// the time the input takes.
//
// The record file maps each large input it takes whole (File_Basis
// Read_file_quietly, Read_whole_input); a small one, or one that cannot be
// mapped, is read, and so is every input on Windows. A mapped file that
// another program cuts while it is mapped leaves pages with no bytes behind
// them, and touching one raises SIGBUS: the handler this installs ends the run
// through the mapping's `on_cut` hook (the record file's fatal diagnostic,
// naming the file) rather than letting the signal end it without a word. A
// SIGBUS anywhere else goes to the handler that was there before.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

// Called on the thread that touched a cut mapped file, with the name given to
// Map_input_file; it ends the process.
using Mapped_file_cut_hook = void (*)(const std::string& name);

// Maps the whole of the file `host_name` read-only into `data`, which unmaps
// it when the last of its copies goes, with its size in `size`; `name` is what
// `on_cut` is called with. False, with nothing changed, when the file is too
// small to gain from a mapping or cannot be mapped: the caller reads it.
bool Map_input_file(const std::filesystem::path& host_name, const std::string& name,
                    Mapped_file_cut_hook on_cut, std::shared_ptr<char[]>& data, std::size_t& size);

// Gives the system back the whole pages of the `length` bytes at `begin` when
// they lie in a file mapped by Map_input_file: they stop counting in the
// program's memory, and a later read of them finds the same bytes again, from
// the file. A reader that is done with part of a large input calls it so that
// the pages it has passed do not stay resident; for any other memory (a read
// input, every input on Windows) it does nothing.
void Release_mapped_pages(const char* begin, std::size_t length);
