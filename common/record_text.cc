/*
 * Keeps a record's bytes either as an allocation or as a borrowed pointer, with the top bit of
 * size_ telling Free whether to delete them.
 */
#include "common/record_text.h"

#include <cstring>
#include <new>
#include <utility>

#include "base/allocation.h"
#include "base/diagnostics.h"

Record_text::Record_text(Record_text&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

Record_text& Record_text::operator=(const Record_text& other) {
  if (this != &other) Assign(other.Bytes());
  return *this;
}

Record_text& Record_text::operator=(Record_text&& other) noexcept {
  if (this != &other) {
    Free();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

Record_text Record_text::View(std::string_view bytes) {
  Record_text text;
  text.data_ = bytes.data();
  text.size_ = static_cast<uint32_t>(bytes.size());
  return text;
}

void Record_text::Assign(std::string_view text) {
  char* bytes = nullptr;
  if (!text.empty()) {
    // A length of 2^31 or more would run into the ownership bit.
    if (text.size() >= kOwn_bit) Memory_failure(kUnit_common, __LINE__, text.size());
    bytes = New_array_or_fatal<char>(kUnit_common, __LINE__, text.size());
    std::memcpy(bytes, text.data(), text.size());
  }
  // Freed only after the copy is made, since `text` may point into the bytes this text owns.
  Free();
  data_ = bytes;
  // Empty input leaves null and 0 without the bit; 5 bytes give 0x80000005, which Size() masks
  // back to 5.
  size_ = bytes == nullptr ? 0 : static_cast<uint32_t>(text.size()) | kOwn_bit;
}

char* Record_text::Mutable_data() {
  if (Is_view()) Assign(Bytes());
  return const_cast<char*>(data_);  // an allocation of this text
}

void Record_text::Free() {
  if ((size_ & kOwn_bit) != 0) delete[] data_;
  data_ = nullptr;
  size_ = 0;
}
