// The comparisons of differing record pairs on several threads: the body of a
// result file, its counters and the running lists of unmatched ranges are the
// same for every thread count, in the unit and in whole runs; a fatal
// diagnostic from a worker stays one line with its exit code.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_basis.h"
#include "compare/compare_sub.h"
#include "compare/unmatch_tally.h"
#include "tests/e2e_harness.h"
#include "tests/fatal_output.h"
#include "tests/test_support.h"

namespace {

const int kThread_counts[] = {1, 2, 8};

// Sets VERGLA_THREADS for the scope.
class Threads_set {
 public:
  explicit Threads_set(int threads) { Set_environment("VERGLA_THREADS", std::to_string(threads)); }
  ~Threads_set() { Unset_environment("VERGLA_THREADS"); }
};

// Record texts from a small alphabet with Shift-JIS characters, so that pairs
// differ in many places and often in the same ranges.
std::string Random_text(std::mt19937& random, int max_length) {
  static const char* const kPieces[] = {"a", "b", "c", " ", "\t", "あ", "い", "ｱ"};
  std::string text;
  const int length = std::uniform_int_distribution<int>(0, max_length)(random);
  while (static_cast<int>(text.size()) < length) text += kPieces[random() % 8];
  return text;
}

// `text` with a few bytes changed (and none when it is empty): a pair that
// differs little, cheap to compare even when long.
std::string Edited(std::mt19937& random, std::string text) {
  for (int k = 1 + static_cast<int>(random() % 4); k > 0 && !text.empty(); --k) {
    text[random() % text.size()] = "xyz\x82"[random() % 4];
  }
  return text;
}

// One body case: records, an increasing index table and, with keys, one key
// position list per record.
struct Body_case {
  int kind_file;  // 1 positional, 2 edit script
  int byte_multi;
  int hex;
  std::vector<std::string> old_texts, new_texts;
  std::vector<int32_t> index;
  bool keys;
};

// A small case (a few records, too little to compare for a second thread)
// or a large one, whose differing pairs hold enough bytes for several
// threads (the comparisons take a thread for every 256 KB).
Body_case Random_case(std::mt19937& random, int kind_file, bool large) {
  Body_case c{
      kind_file, 1 + static_cast<int>(random() % 2), 1 + static_cast<int>(random() % 2), {}, {},
      {},        kind_file == 2 && random() % 2 == 0};
  const int max_count = large ? 700 : 60;
  const int max_length = large ? 3000 : 40;
  const int count_old = std::uniform_int_distribution<int>(0, max_count)(random);
  const int count_new = std::uniform_int_distribution<int>(0, max_count)(random);
  for (int i = 0; i < count_old; ++i) c.old_texts.push_back(Random_text(random, max_length));
  c.index.assign(count_old > 0 ? count_old : 1, -1);
  if (kind_file == 1) {
    for (int i = 0; i < count_old && i < count_new; ++i) c.index[i] = i;
  } else {
    int j = 0;
    for (int i = 0; i < count_old && j < count_new; ++i) {
      if (random() % 4 == 0) continue;
      j += static_cast<int>(random() % 3);
      if (j < count_new) c.index[i] = j++;
    }
  }
  // The old record each new one is paired with, or -1.
  std::vector<int> paired(static_cast<std::size_t>(count_new), -1);
  for (int i = 0; i < count_old; ++i) {
    if (c.index[i] >= 0) paired[c.index[i]] = i;
  }
  for (int j = 0; j < count_new; ++j) {
    // Some new records equal an old one, so that some pairs are equal. In a
    // large case those of a pair equal their old record or are it with a few
    // bytes changed (long pairs that differ much would take long to
    // compare), and the unpaired ones are short.
    if (large) {
      const int i = paired[j];
      c.new_texts.push_back(i < 0               ? Random_text(random, 40)
                            : random() % 4 == 0 ? c.old_texts[i]
                                                : Edited(random, c.old_texts[i]));
    } else if (count_old > 0 && random() % 4 == 0) {
      c.new_texts.push_back(c.old_texts[random() % count_old]);
    } else {
      c.new_texts.push_back(Random_text(random, max_length));
    }
  }
  return c;
}

struct Body_result {
  std::string body;
  int cnt_match_all, cnt_match_key, cnt_unmatch_old, cnt_unmatch_new;
  std::string running_old, running_new;  // "(pos,len)xtag" in list order
};

std::string Describe(const Unmatch_tally& tally) {
  std::string text;
  const auto* tail = tally.Get_tail_node();
  for (const auto* node = tally.Get_head_node()->p_next; node != tail; node = node->p_next) {
    text += "(" + std::to_string(node->p_element->Get_pos0()) + "," +
            std::to_string(node->p_element->Get_len()) + ")x" + std::to_string(node->tag) + " ";
  }
  return text;
}

// Key lists: the first two bytes of every record, and a byte further on.
std::unique_ptr<T_List_Save<Int_Pair>[]> Key_lists(int count) {
  auto lists = std::make_unique<T_List_Save<Int_Pair>[]>(count > 0 ? count : 1);
  for (int k = 0; k < count; ++k) {
    lists[k].Add_copy(Int_Pair(0, 2));
    lists[k].Add_copy(Int_Pair(5, 1));
  }
  return lists;
}

Body_result Write_body(const Body_case& c, int threads) {
  const Threads_set set(threads);
  Compare_Sub sub;
  sub.sw_kind_compare_file = c.kind_file;
  sub.sw_kind_compare_record = 2;
  sub.sw_byte_multi = c.byte_multi;
  sub.sw_hex_print = c.hex;
  Unmatch_tally running_old, running_new;
  sub.p_Int_Pair_list_unmatch_old_x = &running_old;
  sub.p_Int_Pair_list_unmatch_new_y = &running_new;
  auto old_array = Records(c.old_texts);
  auto new_array = Records(c.new_texts);
  auto keys_old = Key_lists(static_cast<int>(c.old_texts.size()));
  auto keys_new = Key_lists(static_cast<int>(c.new_texts.size()));
  const std::string path = Make_temp_dir() + "/body.dat";
  File_Basis file;
  file.Open(3, path, "test", __LINE__, 0);
  sub.Put_Result(1, file, old_array.get(), new_array.get(), c.index.data(),
                 c.keys ? keys_old.get() : nullptr, c.keys ? keys_new.get() : nullptr);
  file.Close();
  sub.p_Int_Pair_list_unmatch_old_x = nullptr;
  sub.p_Int_Pair_list_unmatch_new_y = nullptr;
  return {Read_file(path),     sub.cnt_match_all,     sub.cnt_match_key,    sub.cnt_unmatch_old,
          sub.cnt_unmatch_new, Describe(running_old), Describe(running_new)};
}

TEST(Comparison_threads, BodiesCountersAndRunningListsAreTheSameForEveryThreadCount) {
  std::mt19937 random(20261224);
  for (int round = 0; round < 120; ++round) {
    const Body_case c = Random_case(random, 1 + round % 2, round % 4 >= 2);
    const Body_result single = Write_body(c, 1);
    for (const int threads : kThread_counts) {
      const Body_result many = Write_body(c, threads);
      ASSERT_EQ(many.body, single.body) << "round " << round << ", " << threads << " threads";
      EXPECT_EQ(many.cnt_match_all, single.cnt_match_all);
      EXPECT_EQ(many.cnt_match_key, single.cnt_match_key);
      EXPECT_EQ(many.cnt_unmatch_old, single.cnt_unmatch_old);
      EXPECT_EQ(many.cnt_unmatch_new, single.cnt_unmatch_new);
      EXPECT_EQ(many.running_old, single.running_old) << "round " << round;
      EXPECT_EQ(many.running_new, single.running_new) << "round " << round;
    }
  }
}

// More differing pairs than the window of comparisons in flight, with long
// stretches of equal pairs between them, so that lines wait in the queue.
TEST(Comparison_threads, ManyPairsBeyondTheWindowKeepTheirOrder) {
  std::mt19937 random(7);
  Body_case c{1, 1, 2, {}, {}, {}, false};
  for (int i = 0; i < 12000; ++i) {
    const std::string text = Random_text(random, 400);
    c.old_texts.push_back(text);
    c.new_texts.push_back(i % 97 < 40 ? Edited(random, text) : text);
  }
  for (int i = 0; i < 12000; ++i) c.index.push_back(i);
  const Body_result single = Write_body(c, 1);
  EXPECT_GT(single.cnt_match_key, 1000);
  EXPECT_GT(single.cnt_match_all, 1000);
  for (const int threads : {2, 8}) {
    const Body_result many = Write_body(c, threads);
    EXPECT_EQ(many.body, single.body) << threads;
    EXPECT_EQ(many.running_old, single.running_old) << threads;
    EXPECT_EQ(many.running_new, single.running_new) << threads;
  }
}

// A comparison that fails on a worker ends the process as on one thread:
// one diagnostic line on standard error and the exit code of the failure,
// even when several workers fail at once.
TEST(Comparison_threads, AFailureOnAWorkerIsOneDiagnostic) {
  Body_case c{1, 2, 2, {}, {}, {}, false};
  for (int i = 0; i < 64; ++i) {
    c.old_texts.push_back("abcdef" + std::to_string(i));
    c.new_texts.push_back("abXdef" + std::to_string(i));
    c.index.push_back(i);
  }
  for (const int threads : kThread_counts) {
    EXPECT_EXIT(
        {
          Stdin_closed();
          const Threads_set set(threads);
          Compare_Sub sub;
          sub.sw_kind_compare_file = 1;
          sub.sw_kind_compare_record = 3;  // the record alignment kind that is not supported
          auto old_array = Records(c.old_texts);
          auto new_array = Records(c.new_texts);
          File_Basis file;
          file.Open(3, Make_temp_dir() + "/body.dat", "test", __LINE__, 0);
          sub.Put_Result(1, file, old_array.get(), new_array.get(), c.index.data(), nullptr,
                         nullptr);
        },
        ::testing::ExitedWithCode(kExit_minus_one),
        Is_fatal("temparray2", "  SW_LCS_COMPARE mode 未対応  ;  ", false))
        << threads << " threads";
  }
}

// ---- Whole runs

TEST(Comparison_threads, WholeRunsWriteTheSameFilesForEveryThreadCount) {
  std::mt19937 random(42);
  std::string old_simple, new_simple, old_sed, new_sed;
  for (int i = 0; i < 3000; ++i) {
    const std::string text = Random_text(random, 800);
    old_simple += text + "\n";
    new_simple += (i % 3 == 0   ? text
                   : i % 3 == 1 ? Edited(random, text)
                                : Random_text(random, 60)) +
                  "\n";
    old_sed += "K" + std::to_string(i % 50) + "," + Random_text(random, 30) + "\n";
    if (i % 7 != 0) new_sed += "K" + std::to_string(i % 50) + "," + Random_text(random, 30) + "\n";
  }
  const std::string list =
      "NAME_FILE_OLD_COMPARE\told1.txt\nNAME_FILE_NEW_COMPARE\tnew1.txt\n"
      "SW_KIND_COMPARE_FILE\t1\nSW_HEX_PRINT\t1\n/*\n"
      "NAME_FILE_OLD_COMPARE\told2.txt\nNAME_FILE_NEW_COMPARE\tnew2.txt\n"
      "SW_KIND_COMPARE_FILE\t3\nKEY_1_Kind_Sep_Pos\tSEP\nKEY_2_Id_Sep\t,\n"
      "KEY_4_SepPos_Len\t0\t0\n/*\n"
      "NAME_FILE_OLD_COMPARE\told2.txt\nNAME_FILE_NEW_COMPARE\tnew2.txt\n"
      "SW_KIND_COMPARE_FILE\t3\nKEY_1_Kind_Sep_Pos\tSEP\nKEY_2_Id_Sep\t,\n"
      "KEY_4_SepPos_Len\t0\t0\nRANGE_OLD_NEW\t10\t200\t20\t200\n/*\n";
  std::vector<std::vector<std::string>> outputs;
  for (const int threads : kThread_counts) {
    const Threads_set set(threads);
    e2e::Folder folder;
    folder.Write("envdef2.dat", e2e::kEnvdef);
    folder.Write("list.txt", list);
    folder.Write("old1.txt", old_simple);
    folder.Write("new1.txt", new_simple);
    folder.Write("old2.txt", old_sed);
    folder.Write("new2.txt", new_sed);
    const e2e::Run_result run = folder.Run();
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<std::string> files = {run.out};
    for (const char* name :
         {"R0.dat", "R1.dat", "R2.dat", "R3.dat", "Pass.dat", "Debug.dat", "w.txt"}) {
      files.push_back(e2e::Without_times(folder.Read(name)));
    }
    outputs.push_back(files);
  }
  // The runs found differences, in many pairs.
  EXPECT_NE(outputs[0][2].find("\n12\t"), std::string::npos);
  EXPECT_NE(outputs[0][3].find("\n11\t"), std::string::npos);
  EXPECT_NE(outputs[0][4].find("\n11\t"), std::string::npos);
  for (std::size_t k = 1; k < outputs.size(); ++k) {
    for (std::size_t f = 0; f < outputs[0].size(); ++f) {
      EXPECT_EQ(outputs[k][f], outputs[0][f]) << kThread_counts[k] << " threads, file " << f;
    }
  }
}

}  // namespace
