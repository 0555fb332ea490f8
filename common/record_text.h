// The bytes of one record: a copy of its own, or a view into bytes that
// outlive the record.
//
// The records a file loader reads are views into the one buffer that holds
// the whole file (kept by the record array): a pointer and a length, nothing
// else. Every other text (a key, a warning line, a printable copy, a text set
// by hand) is a copy of its own. Copying a record text always makes a copy of its own, so that no
// copy outlives the bytes it would view; changing the bytes of a view first
// makes them its own. A text holds at most INT32_MAX bytes, as every record
// does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

class Record_text {
 public:
  Record_text() = default;
  Record_text(const Record_text& other) { Assign(other.Bytes()); }
  // Takes over the bytes of `other` (a view stays a view); `other` is left empty.
  Record_text(Record_text&& other) noexcept;
  Record_text& operator=(const Record_text& other);
  Record_text& operator=(Record_text&& other) noexcept;
  Record_text& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  ~Record_text() { Free(); }

  // A view of `bytes`, which must outlive it.
  static Record_text View(std::string_view bytes);

  std::string_view Bytes() const { return {data_, Size()}; }
  operator std::string_view() const { return Bytes(); }
  const char* data() const { return data_; }
  std::size_t size() const { return Size(); }
  std::size_t length() const { return Size(); }
  bool empty() const { return Size() == 0; }
  char operator[](std::size_t i) const { return data_[i]; }
  // The bytes, to be changed in place: a view first becomes a copy of its own.
  char* Mutable_data();
  void clear() { Assign({}); }

  bool Is_view() const { return (size_ & kOwn_bit) == 0 && data_ != nullptr; }

  friend bool operator==(const Record_text& a, std::string_view b) { return a.Bytes() == b; }
  // The bytes as they stand, under the stream's width as a string would be.
  friend std::ostream& operator<<(std::ostream& out, const Record_text& text) {
    return out << text.Bytes();
  }

 private:
  // Set in size_ when data_ is an allocation of this text.
  static constexpr uint32_t kOwn_bit = uint32_t{1} << 31;

  std::size_t Size() const { return size_ & ~kOwn_bit; }
  void Assign(std::string_view text);
  void Free();

  const char* data_ = nullptr;
  uint32_t size_ = 0;
};
