// One line of a result body, built in memory and written with one call.
//
// The record lines are the bulk of every result file (one per record pair or
// unpaired record), so they are not written item by item through the
// formatted stream: the columns are appended to a reusable buffer and the
// finished line goes out as one block of bytes. The line end is written as the
// record file's alternative end of record, so the file's count of record ends
// is the same as when every separator is written on its own.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

class File_Basis;

class Record_line_writer {
 public:
  void Clear() { size_ = 0; }
  Record_line_writer& Text(std::string_view text) {
    if (text.empty()) return *this;  // an empty view may have no bytes at all
    std::memcpy(Room(text.size()), text.data(), text.size());
    size_ += text.size();
    return *this;
  }
  Record_line_writer& Char(char c) {
    *Room(1) = c;
    ++size_;
    return *this;
  }
  Record_line_writer& Number(long long number) {
    char* at = Room(kNumber_room);
    size_ =
        static_cast<std::size_t>(std::to_chars(at, at + kNumber_room, number).ptr - buffer_.get());
    return *this;
  }
  // Writes what has been built so far and empties the buffer, for an item
  // that writes itself to the file.
  void Flush(File_Basis& file);
  // Writes the line, then separator 3 (a line feed) counted as a record end.
  void Finish(File_Basis& file);

  // The line built so far; valid until the next change.
  std::string_view Line() const { return {buffer_.get(), size_}; }

 private:
  static constexpr std::size_t kNumber_room = 24;

  // The end of the line, with room for `count` more bytes after it.
  char* Room(std::size_t count) {
    if (capacity_ - size_ < count) Grow(size_ + count);
    return buffer_.get() + size_;
  }
  void Grow(std::size_t needed);

  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};
