// Memory for the bytes of a large input read whole, whose pages a reader that
// is done with them can give back to the system before the whole area goes.
//
// The input reader (base/input_bytes) reads a large input that is not mapped
// into such an area: every input on Windows, where inputs are read. The
// record loader gives back the pages it has passed when its records keep
// none of the input's bytes (record_loader's Set_from_file sharing the old
// file's bytes), so that a large new file does not stay whole in memory while
// its records are made. On POSIX systems a large input is mapped instead
// (platform/mapped_file.h): an area is plain memory there and gives nothing
// back.
#pragma once

#include <cstddef>
#include <memory>

// An area of `size` bytes (at least 1), freed when the last of its copies
// goes; null when the memory cannot be had.
std::shared_ptr<char[]> New_input_area(std::size_t size);

// Writes to each page of the `size` bytes at `area`, which reads are about to
// fill, so that the system has made every page when the reads come. On
// Windows a read first reads and writes back a byte of each page of its
// buffer; under wine a fresh page met so is first mapped as the zero page
// and then copied, a fault that flushes the page tables' caches of every core
// the program runs on (per block compared beside others, a few hundred of
// them). Nothing on POSIX, where a read makes the pages itself.
void Prepare_read_area(char* area, std::size_t size);

// Gives the system back the whole pages of the `length` bytes at `begin` when
// they lie in an area of New_input_area: their bytes are gone, so the caller
// must never read them again. Any other memory is let be.
void Release_input_area_pages(const char* begin, std::size_t length);
