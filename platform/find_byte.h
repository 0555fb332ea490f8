// Find_byte: the first occurrence of a byte in a stretch of memory, for the
// scans that cut input into lines and put CR before LF in the text outputs,
// which look at every byte read or written.
//
// Elsewhere it is the C library's memchr. The Windows build's C runtime
// (msvcrt, as the emulator used to test it has it) tests one byte at a time,
// which cost a large file's writer a tenth of its time; there the bytes are
// tested sixteen at a time with SSE2, which every x86-64 processor has.
#pragma once

#include <cstddef>

// A pointer to the first `byte` in the `size` bytes from `data`, or null.
const char* Find_byte(const char* data, std::size_t size, char byte) noexcept;
