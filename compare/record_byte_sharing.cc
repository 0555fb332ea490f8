#include "compare/record_byte_sharing.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/allocation.h"
#include "base/diagnostics.h"
#include "base/text_code.h"

namespace {

// Old records beyond the expected one that are tried before the look-up: as
// many as the new file may leave out at one place and still be met in step.
constexpr int32_t kStep_window = 4;
// Every this many old records one is entered in the look-up.
constexpr int32_t kAnchor_every = 16;
// Copies are made in blocks of this size; a longer record gets a block of its own.
constexpr std::size_t kCopy_block = std::size_t{1} << 20;
// What an empty record views: nothing of either file.
constexpr std::string_view kNo_bytes{""};

}  // namespace

Record_byte_sharing::Record_byte_sharing(const T_Array_Save<Wk_Record>& old_records,
                                         T_Array_Save<Wk_Record>& new_records)
    : old_(old_records.Get_elements()),
      old_count_(old_records.Get_index_last() + 1),
      new_records_(new_records) {
  new_records_.Keep_bytes_of(old_records);
  // A table at most half full, so that a look-up ends soon at an empty entry.
  std::size_t size = 2;
  while (size < static_cast<std::size_t>(old_count_ / kAnchor_every + 1) * 2) size *= 2;
  try {
    anchors_.assign(size, Anchor{0, -1});
  } catch (const std::bad_alloc&) {
    Memory_failure(kUnit_compare, __LINE__, size * sizeof(Anchor));
  }
  anchor_mask_ = size - 1;
  for (int32_t k = 0; k < old_count_; k += kAnchor_every) Add_anchor(k);
}

void Record_byte_sharing::Share(Record_text& text) {
  if (!text.Is_view()) return;
  const std::string_view bytes = text.Bytes();
  if (bytes.empty()) {
    text = Record_text::View(kNo_bytes);
    return;
  }
  const int32_t index = Find(bytes);
  if (index >= 0) {
    next_ = index + 1;
    text = Record_text::View(old_[index]->data_record.Bytes());
  } else {
    text = Record_text::View(Copy(bytes));
  }
}

bool Record_byte_sharing::Holds(int32_t index, std::string_view bytes) const {
  const Wk_Record* record = old_[index];
  return record != nullptr && record->data_record.Is_view() && record->data_record.Bytes() == bytes;
}

int32_t Record_byte_sharing::Find(std::string_view bytes) const {
  const int32_t end = std::min(old_count_, next_ + 1 + kStep_window);
  for (int32_t k = next_; k < end; ++k) {
    if (Holds(k, bytes)) return k;
  }
  return Find_anchor(bytes);
}

int32_t Record_byte_sharing::Find_anchor(std::string_view bytes) const {
  const uint32_t code = Text_hash(bytes);
  for (std::size_t slot = code & anchor_mask_;; slot = (slot + 1) & anchor_mask_) {
    const Anchor& anchor = anchors_[slot];
    if (anchor.index < 0) return -1;
    if (anchor.code == code && Holds(anchor.index, bytes)) return anchor.index;
  }
}

void Record_byte_sharing::Add_anchor(int32_t index) {
  const Wk_Record* record = old_[index];
  if (record == nullptr || !record->data_record.Is_view()) return;
  const std::string_view bytes = record->data_record.Bytes();
  const uint32_t code = Text_hash(bytes);
  // A text already entered is not entered again: a file of many equal
  // records would otherwise fill one long run of the table with it.
  for (std::size_t slot = code & anchor_mask_;; slot = (slot + 1) & anchor_mask_) {
    Anchor& anchor = anchors_[slot];
    if (anchor.index < 0) {
      anchor = Anchor{code, index};
      return;
    }
    if (anchor.code == code && Holds(anchor.index, bytes)) return;
  }
}

std::string_view Record_byte_sharing::Copy(std::string_view bytes) {
  if (bytes.size() > copy_left_) {
    const std::size_t size = std::max(kCopy_block, bytes.size());
    std::shared_ptr<char[]> block;
    try {
      block.reset(new char[size]);
    } catch (const std::bad_alloc&) {
      Memory_failure(kUnit_compare, __LINE__, size);
    }
    copy_free_ = block.get();
    copy_left_ = size;
    new_records_.Keep_bytes(std::move(block));
  }
  std::memcpy(copy_free_, bytes.data(), bytes.size());
  const std::string_view copy(copy_free_, bytes.size());
  copy_free_ += bytes.size();
  copy_left_ -= bytes.size();
  return copy;
}
