// The records of a new file that view the bytes of the old file's records
// they equal: every record keeps its exact bytes, none views the new file's
// own bytes, and most equal records are shared, whatever was added, removed
// or changed between the files.
#include "compare/record_byte_sharing.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_basis.h"
#include "base/input_bytes.h"
#include "compare/record_loader.h"
#include "tests/test_support.h"

namespace {

using Records = T_Array_Save<Wk_Record>;

// A file's lines, a few of them alike (empty lines, repeated lines) as in
// real files.
std::vector<std::string> Old_lines(std::mt19937& rng, int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    switch (rng() % 10) {
      case 0:
        lines.emplace_back();
        break;
      case 1:
        lines.emplace_back("}");
        break;
      default:
        lines.push_back("line " + std::to_string(i) + " " + std::to_string(rng() % 1000));
    }
  }
  return lines;
}

// `old` with `edits` edits at random places: a line changed, or a run of up
// to 300 lines added or left out.
std::vector<std::string> Edited(std::mt19937& rng, const std::vector<std::string>& old, int edits) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (int e = 0; e < edits; ++e) {
    const std::size_t next = std::min(old.size(), at + rng() % (2 * old.size() / edits + 1));
    lines.insert(lines.end(), old.begin() + static_cast<long>(at),
                 old.begin() + static_cast<long>(next));
    at = next;
    const std::size_t run = 1 + rng() % (rng() % 4 == 0 ? 300 : 3);
    switch (rng() % 3) {
      case 0:
        if (at < old.size()) lines.push_back(old[at++] + " changed");
        break;
      case 1:
        for (std::size_t k = 0; k < run; ++k) lines.push_back("added " + std::to_string(rng()));
        break;
      default:
        at = std::min(old.size(), at + run);
    }
  }
  lines.insert(lines.end(), old.begin() + static_cast<long>(at), old.end());
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\n";
  return bytes;
}

class Record_byte_sharing_test : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = dir + "/" + name;
    Write_file(path, bytes);
    return path;
  }
  static Input_bytes Read(const std::string& path) {
    Input_bytes bytes;
    EXPECT_TRUE(File_Basis::Read_file_quietly(path, nullptr, bytes));
    return bytes;
  }
  std::string dir = Make_temp_dir();
};

std::vector<std::string> Texts(const Records& array) {
  std::vector<std::string> texts;
  for (int i = 0; i <= array.Get_index_last(); ++i) {
    texts.emplace_back(array.Get_element(i)->data_record.Bytes());
  }
  return texts;
}

TEST_F(Record_byte_sharing_test, SharedRecordsHoldTheirBytesAndViewNoneOfTheNewFile) {
  std::mt19937 rng(20261226);
  for (int round = 0; round < 30; ++round) {
    const bool binary = round % 5 == 4;
    const int function = binary ? kLoad_binary : kLoad_text;
    const int size = binary ? 7 : 0;
    const std::vector<std::string> old_lines = Old_lines(rng, 200 + static_cast<int>(rng() % 3000));
    const int edits = 1 + static_cast<int>(rng() % 40);
    const std::string old_path = Write("old.txt", Joined(old_lines));
    const std::string new_path = Write("new.txt", Joined(Edited(rng, old_lines, edits)));
    const int old_count = Count_from_file(function, 1, old_path, size);
    const int new_count = Count_from_file(function, 1, new_path, size);
    Records reference(new_count, "T new_y table ");
    Set_from_file(reference, function, 1, new_path, size);

    auto old_records = std::make_unique<Records>(old_count, "T old_x table ");
    Set_from_file(*old_records, function, 1, old_path, size);
    Records shared(new_count, "T new_y table ");
    std::string new_bytes;
    {
      Input_bytes bytes = Read(new_path);
      new_bytes.assign(bytes.data.get(), bytes.size);
      Set_from_file(shared, function, 1, new_path, size, &bytes, old_records.get());
      // The new file's bytes are gone with `bytes`, the old records with
      // their array: the shared records hold on to what they view.
      const char* begin = bytes.data.get();
      for (int i = 0; i < shared.Get_cnt_element(); ++i) {
        const char* at = shared.Get_element(i)->data_record.data();
        ASSERT_FALSE(at >= begin && at < begin + bytes.size) << round << " record " << i;
      }
    }
    old_records.reset();
    ASSERT_EQ(Texts(shared), Texts(reference)) << round;
  }
}

// A large new file is given back behind its loader a step at a time (mapped
// pages, or the pages of the area it was read into): the records come out
// whole all the same.
TEST_F(Record_byte_sharing_test, ALargeNewFileGivenBackBehindItsLoaderGivesEveryRecord) {
  std::mt19937 rng(12);
  const std::vector<std::string> old_lines = Old_lines(rng, 900000);
  const std::string old_path = Write("old.txt", Joined(old_lines));
  const std::string new_path = Write("new.txt", Joined(Edited(rng, old_lines, 300)));
  const int new_count = Count_from_file(kLoad_text, 1, new_path, 0);
  Records reference(new_count, "T new_y table ");
  Set_from_file(reference, kLoad_text, 1, new_path, 0);
  const Input_bytes old_bytes = Read(old_path);
  Records old_records(static_cast<int>(old_lines.size()) + 1, "T old_x table ");
  Set_from_file(old_records, kLoad_text, 1, old_path, 0, &old_bytes);
  Input_bytes bytes = Read(new_path);
  ASSERT_GT(bytes.size, std::size_t{9} << 20);
  Records shared(new_count, "T new_y table ");
  Set_from_file(shared, kLoad_text, 1, new_path, 0, &bytes, &old_records);
  bytes = Input_bytes();
  EXPECT_EQ(Texts(shared), Texts(reference));
}

// A record of the new file that equals an old one is copied only while the
// walk is out of step: for a few records after each edit, however long a run
// of records was added or left out there.
TEST_F(Record_byte_sharing_test, EqualRecordsAreSharedAgainSoonAfterEveryEdit) {
  std::mt19937 rng(7);
  std::vector<std::string> old_lines;
  for (int i = 0; i < 20000; ++i) old_lines.push_back("record " + std::to_string(i));
  std::vector<std::string> new_lines(old_lines.begin(), old_lines.begin() + 5000);
  new_lines.insert(new_lines.end(), old_lines.begin() + 9000, old_lines.begin() + 12000);
  for (int k = 0; k < 700; ++k) new_lines.push_back("added " + std::to_string(k));
  new_lines.insert(new_lines.end(), old_lines.begin() + 12000, old_lines.end());
  const std::string old_path = Write("old.txt", Joined(old_lines));
  const std::string new_path = Write("new.txt", Joined(new_lines));
  const Input_bytes old_bytes = Read(old_path);
  Records old_records(20001, "T old_x table ");
  Set_from_file(old_records, kLoad_text, 1, old_path, 0, &old_bytes);
  Input_bytes bytes = Read(new_path);
  Records shared(static_cast<int>(new_lines.size()) + 1, "T new_y table ");
  Set_from_file(shared, kLoad_text, 1, new_path, 0, &bytes, &old_records);
  int copied = 0;
  for (std::size_t i = 0; i < new_lines.size(); ++i) {
    const char* at = shared.Get_element(static_cast<int>(i))->data_record.data();
    if (at < old_bytes.data.get() || at >= old_bytes.data.get() + old_bytes.size) ++copied;
  }
  // The 700 added records, and at most 16 out of step after each of the two edits.
  EXPECT_GE(copied, 700);
  EXPECT_LE(copied, 700 + 2 * 16);
}

}  // namespace
