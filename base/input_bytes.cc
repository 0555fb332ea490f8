#include "base/input_bytes.h"
#include "base/allocation.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/diagnostics.h"
#include "platform/input_area.h"

namespace {

// Bytes read and looked at in one step: large enough for few system calls,
// small enough to stay in the cache while they are counted and compared.
constexpr std::size_t kStep = std::size_t{1} << 20;
// An input of this size or more is read into an input area.
constexpr std::size_t kLarge_input = std::size_t{1} << 20;

// The line feeds, the carriage returns and the carriage returns followed by a
// line feed among `size` bytes (a pair is counted where its CR stands, so the
// last byte is never the CR of a pair). Written for the compiler to run on
// vectors: each of 16 lanes counts in a byte, emptied before it can overflow.
struct End_bytes {
  uint64_t lf = 0;
  uint64_t cr = 0;
  uint64_t cr_lf = 0;
};

End_bytes Count_end_bytes(const unsigned char* bytes, std::size_t size) {
  constexpr std::size_t kLanes = 16;
  constexpr std::size_t kBlock = 255 * kLanes;
  End_bytes counted;
  if (size == 0) return counted;
  const std::size_t followed = size - 1;  // the bytes that have a byte after them
  std::size_t i = 0;
  while (i < followed) {
    const std::size_t end = std::min(followed, i + kBlock);
    unsigned char lf[kLanes] = {};
    unsigned char cr[kLanes] = {};
    unsigned char cr_lf[kLanes] = {};
    for (; i + kLanes <= end; i += kLanes) {
      for (std::size_t k = 0; k < kLanes; ++k) {
        lf[k] += bytes[i + k] == '\n';
        cr[k] += bytes[i + k] == '\r';
        cr_lf[k] += (bytes[i + k] == '\r') & (bytes[i + k + 1] == '\n');
      }
    }
    for (; i < end; ++i) {
      counted.lf += bytes[i] == '\n';
      counted.cr += bytes[i] == '\r';
      counted.cr_lf += (bytes[i] == '\r') & (bytes[i + 1] == '\n');
    }
    for (std::size_t k = 0; k < kLanes; ++k) {
      counted.lf += lf[k];
      counted.cr += cr[k];
      counted.cr_lf += cr_lf[k];
    }
  }
  counted.lf += bytes[followed] == '\n';
  counted.cr += bytes[followed] == '\r';
  return counted;
}

// Line ends over consecutive pieces of one input: every line feed, and every
// carriage return that no line feed follows.
class Line_end_counter {
 public:
  void Add(const char* piece, std::size_t size) {
    if (size == 0) return;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(piece);
    // A carriage return at the end of the previous piece ends a line unless
    // this piece starts with its line feed.
    if (pending_cr_ && bytes[0] != '\n') ++count_;
    const End_bytes counted = Count_end_bytes(bytes, size);
    // A carriage return that ends the piece waits for the next one.
    pending_cr_ = bytes[size - 1] == '\r';
    saw_cr_ = saw_cr_ || counted.cr > 0;
    count_ += static_cast<int64_t>(counted.lf + counted.cr - counted.cr_lf) - (pending_cr_ ? 1 : 0);
  }
  int64_t Total() const { return count_ + (pending_cr_ ? 1 : 0); }
  bool Saw_cr() const { return saw_cr_; }

 private:
  int64_t count_ = 0;
  bool pending_cr_ = false;
  bool saw_cr_ = false;
};

std::shared_ptr<char[]> New_bytes(std::size_t size) {
  // A large input goes to an input area, so that a loader done with part of
  // it can give its pages back (platform/input_area.h).
  if (size >= kLarge_input) {
    std::shared_ptr<char[]> area = New_input_area(size);
    if (!area) Memory_failure(kUnit_template, __LINE__, size);
    Prepare_read_area(area.get(), size);
    return area;
  }
  char* area = New_array_or<char>(std::max<std::size_t>(size, 1),
                                  [&] { Memory_failure(kUnit_template, __LINE__, size); });
  Prepare_read_area(area, size);
  return std::shared_ptr<char[]>(area);
}

// Reads from `source` into `area` (of `capacity` bytes) from `filled` on,
// growing it when the input is longer than expected, until the input ends.
void Read_rest(std::streambuf& source, std::shared_ptr<char[]>& area, std::size_t& capacity,
               std::size_t& filled, Line_end_counter& ends) {
  for (;;) {
    if (filled == capacity) {
      // The area is full: grown only when the input goes on.
      if (std::streambuf::traits_type::eq_int_type(source.sgetc(),
                                                   std::streambuf::traits_type::eof())) {
        return;
      }
      const std::size_t larger = capacity + std::max(capacity, kStep);
      std::shared_ptr<char[]> grown = New_bytes(larger);
      if (filled > 0) std::memcpy(grown.get(), area.get(), filled);
      area = std::move(grown);
      capacity = larger;
    }
    const std::size_t want = std::min(kStep, capacity - filled);
    const std::streamsize got =
        source.sgetn(area.get() + filled, static_cast<std::streamsize>(want));
    if (got <= 0) return;
    ends.Add(area.get() + filled, static_cast<std::size_t>(got));
    filled += static_cast<std::size_t>(got);
  }
}

// Whether consecutive pieces of one input hold a run of `limit` or more bytes
// without a line-end byte. Only the window of `limit` bytes from where the
// current run may start is looked at, from its end back to its last line end,
// and the next window starts after that: for short lines a small part of the
// bytes is read.
class Long_line_finder {
 public:
  explicit Long_line_finder(std::size_t limit) : limit_(std::max<std::size_t>(limit, 1)) {}
  void Add(const char* piece, std::size_t size) {
    std::size_t start = 0;  // the run goes on from here, after run_ bytes before the piece
    while (!found_) {
      const std::size_t needed = limit_ - run_;  // run_ < limit_ always
      if (size - start < needed) {
        const char* last = Last_end(piece + start, size - start);
        run_ = last != nullptr ? static_cast<std::size_t>(piece + size - last - 1)
                               : run_ + (size - start);
        return;
      }
      const char* last = Last_end(piece + start, needed);
      if (last == nullptr) {
        found_ = true;
        return;
      }
      start = static_cast<std::size_t>(last - piece) + 1;
      run_ = 0;
    }
  }
  bool Found() const { return found_; }

 private:
  static const char* Last_end(const char* bytes, std::size_t size) {
    for (std::size_t i = size; i-- > 0;) {
      if (bytes[i] == '\n' || bytes[i] == '\r') return bytes + i;
    }
    return nullptr;
  }

  std::size_t limit_;
  std::size_t run_ = 0;
  bool found_ = false;
};

std::unique_ptr<char[]> New_step() {
  char* const step = New_array_or_fatal<char>(kUnit_template, __LINE__, kStep);
  Prepare_read_area(step, kStep);
  return std::unique_ptr<char[]>(step);
}

// Fills `area` (of kStep bytes) from `source` as far as the input goes.
std::size_t Read_step(std::streambuf& source, char* area) {
  std::size_t filled = 0;
  while (filled < kStep) {
    const std::streamsize got =
        source.sgetn(area + filled, static_cast<std::streamsize>(kStep - filled));
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  return filled;
}

}  // namespace

Side_by_side Compare_inputs(std::streambuf& first, std::streambuf& second, std::size_t line_limit) {
  const std::unique_ptr<char[]> first_step = New_step();
  const std::unique_ptr<char[]> second_step = New_step();
  Line_end_counter ends;
  Long_line_finder long_lines(line_limit);
  Side_by_side seen;
  for (;;) {
    const std::size_t size = Read_step(first, first_step.get());
    const std::size_t other = Read_step(second, second_step.get());
    if (size != other || std::memcmp(first_step.get(), second_step.get(), size) != 0) break;
    ends.Add(first_step.get(), size);
    long_lines.Add(first_step.get(), size);
    seen.size += size;
    if (size < kStep) {
      seen.equal = true;
      break;
    }
  }
  seen.line_ends = ends.Total();
  seen.long_line = long_lines.Found();
  return seen;
}

int64_t Take_input_bytes(std::shared_ptr<char[]> data, std::size_t size, const Input_bytes* same_as,
                         Input_bytes& bytes) {
  bytes = Input_bytes();
  if (same_as != nullptr && same_as->read && same_as->size == size &&
      (size == 0 || std::memcmp(data.get(), same_as->data.get(), size) == 0)) {
    bytes = *same_as;
    bytes.same_as_other = true;
    return bytes.line_ends;
  }
  Line_end_counter ends;
  ends.Add(data.get(), size);
  bytes.line_ends = ends.Total();
  bytes.has_cr = ends.Saw_cr();
  bytes.data = size > 0 ? std::move(data) : nullptr;
  bytes.size = size;
  bytes.read = true;
  return bytes.line_ends;
}

int64_t Read_input_bytes(std::streambuf& source, std::size_t expected, const Input_bytes* same_as,
                         Input_bytes& bytes) {
  bytes = Input_bytes();
  Line_end_counter ends;
  std::size_t filled = 0;
  std::shared_ptr<char[]> area;
  std::size_t capacity = 0;
  if (same_as != nullptr && same_as->read) {
    // Read a step at a time into a scratch area while the bytes agree with the
    // other input; at the first difference the agreeing part is taken from the
    // other input and the rest is read as usual.
    const std::unique_ptr<char[]> step = New_step();
    for (;;) {
      const std::streamsize got = source.sgetn(step.get(), static_cast<std::streamsize>(kStep));
      const std::size_t size = got > 0 ? static_cast<std::size_t>(got) : 0;
      const bool agrees =
          filled + size <= same_as->size &&
          (size == 0 || std::memcmp(step.get(), same_as->data.get() + filled, size) == 0);
      if (agrees && size == 0) {
        if (filled < same_as->size) break;  // shorter than the other: a prefix
        bytes = *same_as;
        bytes.same_as_other = true;
        return bytes.line_ends;
      }
      if (!agrees) {
        capacity = std::max(expected, filled + size);
        area = New_bytes(capacity);
        if (filled > 0) std::memcpy(area.get(), same_as->data.get(), filled);
        std::memcpy(area.get() + filled, step.get(), size);
        filled += size;
        break;
      }
      filled += size;
    }
    if (!area) {
      // A proper prefix of the other input.
      capacity = std::max(expected, filled);
      area = New_bytes(capacity);
      if (filled > 0) std::memcpy(area.get(), same_as->data.get(), filled);
    }
    // The agreeing part was not counted while it was compared.
    ends.Add(area.get(), filled);
  } else {
    capacity = expected;
    area = New_bytes(capacity);
  }
  Read_rest(source, area, capacity, filled, ends);
  bytes.data = filled > 0 ? std::move(area) : nullptr;
  bytes.size = filled;
  bytes.read = true;
  bytes.line_ends = ends.Total();
  bytes.has_cr = ends.Saw_cr();
  return bytes.line_ends;
}
