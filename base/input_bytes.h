// The whole content of one input file, read in one pass.
//
// The comparison driver reads each compared file once, when it counts its
// records; the record file then yields the records from these bytes (File_Basis
// Open_on_bytes) and the record arrays keep them, since their records view them.
// Reading the new file against the bytes of the old one finds byte-identical
// files in the same pass, without keeping a second copy. A large input is
// mapped rather than read (platform/mapped_file.h): its bytes are then taken
// as they stand (Take_input_bytes). Two files of one size
// can first be read side by side (Compare_inputs), keeping neither: when they
// are equal, what the records of the block need is known without their bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <streambuf>

struct Input_bytes {
  std::shared_ptr<char[]> data;  // null when the file is empty
  std::size_t size = 0;
  bool read = false;      // the file was read, to its end
  int64_t line_ends = 0;  // as Read_input_bytes returns them
  // False only when the bytes are known to hold no carriage return: a reader
  // of their lines then looks for line feeds alone.
  bool has_cr = true;
  // Read against `same_as` and found byte for byte equal to it: `data` is then
  // the other's.
  bool same_as_other = false;
};

// Reads everything `source` still holds into `bytes`, which are replaced;
// `expected` is the size the input is believed to have (more or less is
// allowed). Returns the number of line ends in the bytes as the record file's
// text reader sees them (a CR LF pair is one). When `same_as` is given, the
// bytes are compared with it while they are read and, when equal, not kept
// (nor counted again).
int64_t Read_input_bytes(std::streambuf& source, std::size_t expected, const Input_bytes* same_as,
                         Input_bytes& bytes);

// Takes the `size` bytes at `data` (an input mapped into memory) as the whole
// of an input into `bytes`, which are replaced, and returns their line ends as
// Read_input_bytes counts them. When `same_as` holds the same bytes, `bytes`
// takes its bytes instead and `data` is let go.
int64_t Take_input_bytes(std::shared_ptr<char[]> data, std::size_t size, const Input_bytes* same_as,
                         Input_bytes& bytes);

// What reading two inputs side by side learnt of the first one.
struct Side_by_side {
  bool equal = false;     // byte for byte, to the end of both
  std::size_t size = 0;   // bytes that agreed
  int64_t line_ends = 0;  // in those bytes, as Read_input_bytes counts them
  // Those bytes hold a run of the line limit or more bytes without a CR or LF:
  // a text line at least that long.
  bool long_line = false;
};

// Reads `first` and `second` a step at a time, keeping no more than one step
// of each, until they differ or both end; `line_limit` is the length of line
// looked for.
Side_by_side Compare_inputs(std::streambuf& first, std::streambuf& second, std::size_t line_limit);
