/*
 * Moves the line to a larger buffer when it outgrows the old one, and writes it out in one call.
 */
#include "compare/record_line_writer.h"

#include <algorithm>

#include "base/file_basis.h"

void Record_line_writer::Grow(std::size_t needed) {
  // From capacity 256, needing 257 gives 512, while needing 600 gives 600.
  const std::size_t capacity = std::max<std::size_t>({needed, 2 * capacity_, 256});
  std::unique_ptr<char[]> larger(new char[capacity]);
  if (size_ > 0) std::memcpy(larger.get(), buffer_.get(), size_);
  buffer_ = std::move(larger);
  capacity_ = capacity;
}

void Record_line_writer::Flush(File_Basis& file) {
  file.Write_bytes(Line());
  // The capacity stays for the next line.
  size_ = 0;
}

void Record_line_writer::Finish(File_Basis& file) {
  Flush(file);
  file.Put_Separate(3, 1);
}
