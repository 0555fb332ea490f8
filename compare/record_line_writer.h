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
#include <string>
#include <string_view>

class File_Basis;

class Record_line_writer {
 public:
  void Clear() { line_.clear(); }
  Record_line_writer& Text(std::string_view text) {
    line_ += text;
    return *this;
  }
  Record_line_writer& Char(char c) {
    line_ += c;
    return *this;
  }
  Record_line_writer& Number(long long number) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, number);
    line_.append(digits, result.ptr);
    return *this;
  }
  // Writes what has been built so far and empties the buffer, for an item
  // that writes itself to the file.
  void Flush(File_Basis& file);
  // Writes the line, then separator 3 (a line feed) counted as a record end.
  void Finish(File_Basis& file);

  const std::string& Line() const { return line_; }

 private:
  std::string line_;
};
