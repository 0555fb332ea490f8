// End-to-end: a batch writes the same bytes whatever the number of threads
// (VERGLA_THREADS). Random batches of many blocks (text and binary files,
// positional and edit-script alignment, keys, Shift-JIS text, hex columns,
// several line ranges, identical and empty files, blocks in error or not
// compared between compared ones, blocks that name a result file not yet
// written, some pairs large enough to take several threads), with and without
// trace points, are each run with 1, 2 and 8 threads in folders of their own;
// every file of the folder afterwards and both console streams must be equal
// byte for byte, the date-time lines and processing seconds of the headers
// aside. Batches with a block that names an existing output of the run end
// before any result, alike with every thread count.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e_harness.h"
#include "tests/fatal_output.h"
#include "tests/host_support.h"

namespace {

using e2e::Folder;

// The first count's run is the one the others are held to.
const int kThread_counts[] = {1, 2, 8};

// The inputs of a batch: file names and their bytes, written alike into each
// run's folder.
using Files = std::map<std::string, std::string>;

// Everything a run leaves: each file of its folder and the console streams,
// masked of their times.
using Outputs = std::map<std::string, std::string>;

// The random choices of one batch. mt19937 gives the same numbers on every
// platform, and only its raw output is used.
class Choices {
 public:
  explicit Choices(unsigned seed) : random_(seed) {}
  int Below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
  int Between(int low, int high) { return low + Below(high - low + 1); }
  bool Percent(int p) { return Below(100) < p; }
  template <class T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
  }

 private:
  std::mt19937 random_;
};

// One character of a text record: ASCII, a Shift-JIS double-byte character
// (some with a 0x5C or 0x7C second byte), a half-width katakana, or now and
// then a control byte.
std::string Character(Choices& choices) {
  const int kind = choices.Below(20);
  if (kind < 10) return std::string(1, "abcdefghijkXYZ0123456789 ,.:;-"[choices.Below(30)]);
  if (kind < 16) {
    static const std::vector<std::string> kDouble = {
        "\x82\xa0", "\x82\xa2", "\x83\x41", "\x83\x5c", "\x95\x5c", "\x88\xa4", "\x93\xfa",
        "\x96\x7b", "\x81\x40", "\x8c\xea", "\xe0\x40", "\x82\x60", "\x81\x7c"};
    return choices.Pick(kDouble);
  }
  if (kind < 19) return std::string(1, static_cast<char>(0xa1 + choices.Below(63)));
  return std::string(1, "\x01\x7f\t"[choices.Below(3)]);
}

std::string Text_record(Choices& choices, int length) {
  std::string text;
  while (static_cast<int>(text.size()) < length) text += Character(choices);
  return text;
}

// A record with a few characters replaced, inserted or removed (bytes, so a
// double-byte character may be cut).
std::string Edited(Choices& choices, std::string text) {
  const int edits = choices.Between(1, 3);
  for (int k = 0; k < edits; ++k) {
    const std::size_t at =
        text.empty() ? 0 : static_cast<std::size_t>(choices.Below(static_cast<int>(text.size())));
    switch (choices.Below(3)) {
      case 0:
        if (!text.empty()) text.replace(at, 1, Character(choices));
        break;
      case 1:
        text.insert(at, Character(choices));
        break;
      default:
        if (!text.empty()) text.erase(at, 1);
    }
  }
  return text;
}

// Records that may lead with a key: "K<n>," for separator keys, "K<nnn>" in
// fixed columns for position keys.
std::string Keyed_record(Choices& choices, int key_style, int number, int length) {
  if (key_style == 1) return "K" + std::to_string(1000 + number) + Text_record(choices, length);
  if (key_style == 2) return "K" + std::to_string(number) + "," + Text_record(choices, length);
  return Text_record(choices, length);
}

// An old and a new text file: the new one is the old with a share of its
// records edited, dropped or joined by new ones. Line ends are LF, CR LF or
// CR, now and then mixed; the last line may lack its end.
std::pair<std::string, std::string> Text_pair(Choices& choices, int lines, int length,
                                              int change_percent, int key_style) {
  const std::vector<std::string> kEnds = {"\n", "\n", "\n", "\r\n", "\r"};
  const std::string end = choices.Pick(kEnds);
  const bool mixed = choices.Percent(15);
  std::string old_text;
  std::string new_text;
  auto line_end = [&] { return mixed ? choices.Pick(kEnds) : end; };
  for (int i = 0; i < lines; ++i) {
    const std::string record =
        Keyed_record(choices, key_style, i, choices.Between(length / 2, length));
    old_text += record + line_end();
    if (!choices.Percent(change_percent)) {
      new_text += record + line_end();
      continue;
    }
    const int change = choices.Below(10);
    if (change < 6) new_text += Edited(choices, record) + line_end();
    if (change >= 8) {
      new_text += record + line_end() +
                  Keyed_record(choices, key_style, i, choices.Between(1, length)) + line_end();
    }
  }
  if (choices.Percent(10) && !old_text.empty()) old_text.pop_back();
  return {old_text, new_text};
}

// Binary files of `size`-byte records (the last may be short), any byte value.
std::pair<std::string, std::string> Binary_pair(Choices& choices, int records, int size,
                                                int change_percent) {
  std::string old_bytes;
  std::string new_bytes;
  for (int i = 0; i < records; ++i) {
    std::string record;
    for (int k = 0; k < size; ++k) record += static_cast<char>(choices.Below(256));
    old_bytes += record;
    if (choices.Percent(change_percent)) {
      record[static_cast<std::size_t>(choices.Below(size))] ^= static_cast<char>(0x21);
      if (choices.Percent(20)) continue;  // dropped in the new file
    }
    new_bytes += record;
  }
  if (choices.Percent(30)) new_bytes += std::string(static_cast<std::size_t>(size / 2 + 1), 'z');
  return {old_bytes, new_bytes};
}

std::string Line(const std::string& key, const std::string& value) {
  return key + "\t" + value + "\n";
}

// Settings a block may get wrong, each one a parameter error of its own.
const std::vector<std::string> kParameter_errors = {
    "BOGUS_SETTING\tx\n",  "SW_KIND_COMPARE_FILE\t2\n",      "CHAR_REPLACE\tab\n",
    "SW_BINARY_FILE\t0\n", "SW_BINARY_FILE\tten\n",          "RANGE_OLD_NEW\t1\tx\t1\t1\n",
    "SW_BYTE_MULTI\t7\n",  "KEY_1_Kind_Sep_Pos\tDIAGONAL\n", "KEY_3_Pos_Len\t0\t2\n",
    "KEY_2_Id_Sep\t,\n",
};

// A name block `b` may give that is an output of the run: one written for
// the whole run, its own result, an earlier or a later block's. When the
// file exists as the blocks are read (the run's own files, or one left by an
// earlier run) the run ends before any result is written; a result name that
// does not exist yet is a file not found, like any other.
const std::vector<std::string> kRun_wide_outputs = {"Debug.dat", "Pass.dat", "w.txt", "R0.dat",
                                                    "R0.dat.tmp"};

std::vector<std::string> Result_names_around(int b) {
  return {"Rtempfile.dat",
          "R" + std::to_string(b) + ".dat",
          "R" + std::to_string(b - 1) + ".dat",
          "R" + std::to_string(b + 1) + ".dat",
          "R" + std::to_string(b + 2) + "-1.dat",
          "R" + std::to_string(b + 3) + ".dat.tmp"};
}

// One batch: its files, the compare list and envdef2.dat with the given
// trace selection (empty: none). `large` asks for pairs large enough that
// their character comparisons are shared among threads; block `clash`, when
// not 0, names an output of the run that exists.
Files Make_batch(unsigned seed, int blocks, const std::string& debug_info, bool large,
                 int clash = 0) {
  Choices choices(seed);
  Files files;
  std::string list = "@ a generated batch\n";
  int next_fault = choices.Below(6);
  for (int b = 1; b <= blocks; ++b) {
    const std::string n = std::to_string(b);
    std::string old_name = "o" + n + ".txt";
    std::string new_name = "n" + n + ".txt";
    std::string settings;
    // A positional pair of some 2,000 records that all differ, so that its
    // character comparisons are shared among threads; more such pairs later.
    const bool big = large && b == blocks / 2;
    const int shape = big ? 19 : choices.Below(20);
    const bool sed = !big && choices.Percent(50);
    if (shape < 3) {
      // Binary records, position by position or by edit script.
      const int size = choices.Between(1, 12);
      const auto pair =
          Binary_pair(choices, choices.Between(0, 300), size, choices.Pick<int>({0, 5, 50}));
      files[old_name] = pair.first;
      files[new_name] = pair.second;
      settings += Line("SW_BINARY_FILE", std::to_string(size));
      if (choices.Percent(50)) settings += Line("SW_HEX_PRINT", "1");
      if (!sed && choices.Percent(60)) settings += Line("SW_KIND_COMPARE_RECORD", "3");
    } else {
      const bool large_pair = big || (large && shape == 19 && choices.Percent(15));
      const int key_style = sed ? choices.Below(3) : 0;
      const int lines = large_pair ? choices.Between(1800, 2200)
                                   : choices.Pick<int>({0, 1, 3, 20, 60, 200, 400, 800});
      const int length = large_pair ? 240 : choices.Pick<int>({4, 20, 60, 120});
      const int change = large_pair ? 100 : choices.Pick<int>({0, 0, 2, 10, 30, 100});
      const auto pair = Text_pair(choices, lines, length, change, key_style);
      files[old_name] = pair.first;
      files[new_name] = !large_pair && choices.Percent(8) ? pair.first : pair.second;
      if (key_style == 1) {
        settings += Line("KEY_1_Kind_Sep_Pos", "POS") + "KEY_3_Pos_Len\t1\t5\n";
        if (choices.Percent(30)) settings += "KEY_3_Pos_Len\t7\t2\n";
      } else if (key_style == 2) {
        settings += Line("KEY_1_Kind_Sep_Pos", "SEP") + Line("KEY_2_Id_Sep", ",");
        settings +=
            choices.Percent(50) ? "KEY_4_SepPos_Len\t0\t0\n" : "KEY_5_SepPos_Pos_Len\t1\t2\t3\n";
      } else if (sed && choices.Percent(20)) {
        settings += "KEY_1_Kind_Sep_Pos\tUNMATCH\t" + std::to_string(choices.Between(0, 3)) + "\n";
      }
      if (!sed && (large_pair || choices.Percent(70))) {
        settings += Line("SW_KIND_COMPARE_RECORD",
                         large_pair ? "3" : choices.Pick<std::string>({"1", "3"}));
      }
      if (choices.Percent(30))
        settings += Line("SW_BYTE_MULTI", choices.Pick<std::string>({"1", "3"}));
      if (choices.Percent(20)) settings += Line("SW_HEX_PRINT", "1");
      if (choices.Percent(15))
        settings += Line("CHAR_REPLACE", choices.Pick<std::string>({"*", "#", "?"}));
    }
    // Line ranges: one to three, now and then outside the files.
    if (!big && choices.Percent(25)) {
      const int ranges = choices.Between(1, 3);
      const int lines =
          static_cast<int>(std::count(files[old_name].begin(), files[old_name].end(), '\n'));
      auto position = [&] { return std::to_string(choices.Between(1, lines + 2)); };
      auto length = [&] { return std::to_string(choices.Between(0, lines / 2 + 1)); };
      for (int r = 0; r < ranges; ++r) {
        settings += "RANGE_OLD_NEW\t" + position() + "\t" + length() + "\t" + position() + "\t" +
                    length() + "\n";
      }
    }
    // Every third block or so has a fault, the kinds in turn: a parameter
    // error, a missing file, an output of the run as one side, both sides the
    // same file, an empty file, a setting its kind of alignment refuses.
    if (!big && b != clash && choices.Percent(35)) {
      switch (next_fault++ % 6) {
        case 0:
          settings += choices.Pick(kParameter_errors);
          break;
        case 1:
          old_name = "missing" + n + ".txt";
          break;
        case 2:
          (choices.Percent(50) ? old_name : new_name) = choices.Pick(Result_names_around(b));
          break;
        case 3:
          new_name = old_name;
          break;
        case 4:
          files[choices.Percent(50) ? old_name : new_name] = "";
          break;
        default:
          settings += sed ? Line("SW_KIND_COMPARE_RECORD", "3")
                          : "KEY_1_Kind_Sep_Pos\tPOS\nKEY_3_Pos_Len\t1\t2\n";
      }
    }
    if (b == clash) {
      // Every name but that of a range's result, which the block it belongs
      // to writes only when it has several ranges.
      std::vector<std::string> names = kRun_wide_outputs;
      for (const std::string& name : Result_names_around(b))
        if (name.find('-') == std::string::npos) names.push_back(name);
      std::string& side = choices.Percent(50) ? old_name : new_name;
      side = choices.Pick(names);
      files[side] = "left by an earlier run\n";
    }
    std::string block = Line("NAME_FILE_OLD_COMPARE", old_name) +
                        Line("NAME_FILE_NEW_COMPARE", new_name) +
                        Line("SW_KIND_COMPARE_FILE", sed ? "3" : "1") + settings + "/*\n";
    if (choices.Percent(10)) block = "@ block " + n + "\n\n" + block;
    list += block;
  }
  files["list.txt"] = list;
  files["envdef2.dat"] = e2e::kEnvdef + debug_info;
  return files;
}

// A diagnostic with each address it prints ("0x" and hexadecimal digits)
// shown as "0x?": where the system put a variable differs from run to run.
std::string Without_addresses(const std::string& text) {
  std::string masked;
  for (std::size_t i = 0; i < text.size(); ++i) {
    masked += text[i];
    if (text.compare(i, 2, "0x") != 0) continue;
    masked += "x?";
    for (i += 2; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
    }
    --i;
  }
  return masked;
}

// The bytes of every file in the folder and of the console streams, masked of
// what differs from one run to the next.
Outputs Outputs_of(const Folder& folder) {
  Outputs outputs;
  for (const auto& entry : std::filesystem::directory_iterator(folder.work)) {
    outputs[entry.path().filename().string()] =
        entry.is_regular_file() ? e2e::Without_times(Read_file(entry.path())) : "<not a file>";
  }
  outputs["<standard output>"] = e2e::Without_times(Read_file(folder.root + "/stdout.txt"));
  outputs["<standard error>"] = Without_addresses(Read_file(folder.root + "/stderr.txt"));
  return outputs;
}

// Runs the batch with the given thread count in a fresh folder that holds
// `files` and the empty folders `folders`.
Outputs Run_batch(const Files& files, int threads, int& exit_code,
                  const std::vector<std::string>& folders = {}) {
  Folder folder;
  for (const auto& [name, bytes] : files) folder.Write(name, bytes);
  for (const std::string& name : folders) std::filesystem::create_directory(folder.Path(name));
  folder.environment = {{"VERGLA_THREADS", std::to_string(threads)}};
  exit_code = folder.Run().exit_code;
  return Outputs_of(folder);
}

// Runs the batch with each thread count and expects the same exit code and
// the same outputs as the first; the first run's outputs, and in `compared`
// the count of the files compared.
Outputs Expect_same_outputs(const Files& files, int& exit_code, int& compared,
                            const std::vector<std::string>& folders = {}) {
  const Outputs first = Run_batch(files, kThread_counts[0], exit_code, folders);
  for (const int threads :
       std::vector<int>(std::begin(kThread_counts) + 1, std::end(kThread_counts))) {
    int other_exit_code = 0;
    const Outputs other = Run_batch(files, threads, other_exit_code, folders);
    EXPECT_EQ(other_exit_code, exit_code) << threads << " threads";
    for (const auto& [name, text] : first) {
      const auto found = other.find(name);
      if (found == other.end()) {
        ADD_FAILURE() << threads << " threads: no " << name;
      } else if (found->second != text) {
        ADD_FAILURE() << threads << " threads: " << name << " differs at "
                      << e2e::Describe_difference(text, found->second);
      }
    }
    for (const auto& [name, text] : other) {
      if (first.count(name) == 0) ADD_FAILURE() << threads << " threads: " << name << " added";
    }
    compared += static_cast<int>(first.size());
  }
  return first;
}

struct Batch {
  unsigned seed;
  int blocks;
  std::string debug_info;  // a DEBUG_INFO line, or empty
  bool large;
};

const Batch kBatches[] = {
    {1, 40, "", true},
    {2, 60, "", true},
    {3, 24, "DEBUG_INFO\t<\t0\n", false},  // every trace point
    {4, 30, "DEBUG_INFO\t=\t5\n", false},  // the index tables
    {5, 30, "DEBUG_INFO\t>\t5\n", false},  // the record arrays
};

TEST(E2eBatchThreads, EveryOutputByteIsTheSameWithOneTwoAndEightThreads) {
  int compared = 0;
  for (const Batch& batch : kBatches) {
    SCOPED_TRACE("batch of seed " + std::to_string(batch.seed));
    int exit_code = 0;
    const Outputs one = Expect_same_outputs(
        Make_batch(batch.seed, batch.blocks, batch.debug_info, batch.large), exit_code, compared);
    EXPECT_EQ(exit_code, 0) << one.at("<standard error>");
    EXPECT_EQ(one.at("<standard error>"), "");
    // The batch compared its blocks, refused some and wrote traces when asked.
    EXPECT_NE(one.at("R0.dat").find("compare cnt :  " + std::to_string(batch.blocks)),
              std::string::npos);
    EXPECT_NE(one.at("w.txt").find("指定fileが存在しない"), std::string::npos);
    EXPECT_EQ(one.at("Debug.dat") == e2e::Without_times(""), batch.debug_info.empty());
  }
  RecordProperty("files_compared", compared);
}

// A block in the middle that names an existing output of the run ends the
// run before any result is written, alike with every thread count.
TEST(E2eBatchThreads, ABlockThatNamesAnOutputEndsTheRunAlikeWithEveryThreadCount) {
  int compared = 0;
  for (unsigned seed = 11; seed <= 16; ++seed) {
    SCOPED_TRACE("batch of seed " + std::to_string(seed));
    int exit_code = 0;
    const Outputs one =
        Expect_same_outputs(Make_batch(seed, 16, "", false, 9), exit_code, compared);
    EXPECT_EQ(exit_code, 2);
    EXPECT_NE(one.at("<standard error>").find(" 出力fileが入力fileと同じ  ;  入力file : "),
              std::string::npos)
        << e2e::Readable(one.at("<standard error>"));
    EXPECT_EQ(one.count("R1.dat"), 0u);
  }
  RecordProperty("files_compared", compared);
}

// ---- A fatal block in the middle of a batch

// True when the masked text `whole` begins with the masked text `part`, whose
// last line may be cut short.
bool Begins_with(const std::string& whole, const std::string& part) {
  const std::string cut = "<no line end>\n";  // Split_lines' mark of a cut line
  const std::size_t size = part.ends_with(cut) ? part.size() - cut.size() : part.size();
  return whole.compare(0, size, part, 0, size) == 0;
}

// Nine blocks of small files; block 5 is the one a fault may end the run in.
// Blocks 4 and 6 have a range outside their files, warned about when they
// are compared; blocks 3 and 7 have a setting in error, warned about when the
// compare list is read, before any block is compared.
Files Nine_blocks(const std::string& old5) {
  auto block = [](const std::string& old_name, const std::string& new_name, const std::string& kind,
                  const std::string& extra) {
    return Line("NAME_FILE_OLD_COMPARE", old_name) + Line("NAME_FILE_NEW_COMPARE", new_name) +
           Line("SW_KIND_COMPARE_FILE", kind) + extra + "/*\n";
  };
  const std::string outside = "RANGE_OLD_NEW\t9\t1\t9\t1\n";
  Files files;
  files["envdef2.dat"] = e2e::kEnvdef + "DEBUG_INFO\t=\t5\n";  // the index tables
  files["old.txt"] = "k1,a\nk2,b\nk3,c\nk4,d\n";
  files["new.txt"] = "k1,a\nk2,B\nk4,d\nk5,e\n";
  files["old5.txt"] = old5;
  files["list.txt"] =
      block("old.txt", "new.txt", "3", "") +
      block("old.txt", "new.txt", "1",
            "SW_KIND_COMPARE_RECORD\t3\nRANGE_OLD_NEW\t1\t2\t1\t2\nRANGE_OLD_NEW\t3\t2\t3\t2\n") +
      block("old.txt", "new.txt", "3", "BOGUS_SETTING\tx\n") +
      block("old.txt", "new.txt", "3", outside) +
      block("old5.txt", "new.txt", "3", "KEY_1_Kind_Sep_Pos\tSEP\nKEY_2_Id_Sep\t,\n") +
      block("old.txt", "new.txt", "3", outside) +
      block("old.txt", "new.txt", "3", "CHAR_REPLACE\tab\n") +
      block("new.txt", "new.txt", "1", "") + block("new.txt", "old.txt", "1", "SW_HEX_PRINT\t1\n");
  return files;
}

const std::string kOld5 = "k1,a\nk2,b\nk9,z\n";

// The results of blocks 1 to 4, the files a run that ends in block 5 has
// written in full.
const char* const kResults_before[] = {"R1.dat", "R2-1.dat", "R2-2.dat", "R3.dat", "R4.dat"};

// A fault in block 5 ends the run with one diagnostic on standard error, the
// same with every thread count: a folder in the way of its result file (found
// once its body is written), and a line at the record limit in its old file
// (found as it is read, before its body).
TEST(E2eBatchThreads, AFatalBlockInTheMiddleEndsTheRunAsOnOneThread) {
  // The complete run, with block 5 sound, and a run of blocks 1 to 4 only.
  int exit_code = 0;
  const Outputs whole = Run_batch(Nine_blocks(kOld5), 1, exit_code);
  ASSERT_EQ(exit_code, 0);
  Files four = Nine_blocks(kOld5);
  {
    std::string& list = four["list.txt"];
    std::size_t end = 0;
    for (int k = 0; k < 4; ++k) end = list.find("/*\n", end) + 3;
    list.resize(end);
  }
  const Outputs first_four = Run_batch(four, 1, exit_code);
  ASSERT_EQ(exit_code, 0);
  // In the complete run, block 6's comparison warnings are the warning file's
  // last group, after the groups of the list (blocks 3 and 7) and block 4's.
  const std::string& warnings = whole.at("w.txt");
  const std::size_t group6 = warnings.find(" ---------------  Compare 回目 : 6");
  ASSERT_NE(group6, std::string::npos);
  ASSERT_EQ(warnings.find(" ---------------  Compare", group6 + 1), std::string::npos);
  ASSERT_LT(warnings.find(" ---------------  Compare 回目 : 7"),
            warnings.find(" ---------------  Compare 回目 : 4"));

  struct Case {
    const char* fault;
    std::string old5;
    std::vector<std::string> folders;
    std::string diagnostic;  // line numbers as "#", without its line end
    bool before_body;        // block 5 ends before its body is written
  };
  const Case cases[] = {
      {"a folder in the way of R5.dat",
       kOld5,
       {"R5.dat"},
       "* <templateV02> #  function : 3 file : R5.dat cannot open  compare : #",
       false},
      {"a line at the record limit",
       "k1,a\n" + std::string(100 * 299, 'q') + "\n",
       {},
       "* <templateV02> #  wkl_cnt_over 100  : 100 lk_p1_area_input : 0x?",
       true},
  };
  int compared = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // Every thread count ends alike: exit code, console, every file.
    const Outputs ended = Expect_same_outputs(Nine_blocks(c.old5), exit_code, compared, c.folders);
    EXPECT_EQ(exit_code, 2);
    EXPECT_TRUE(
        Matches_with_line_numbers(c.diagnostic + kText_line_end, ended.at("<standard error>")))
        << ended.at("<standard error>");
    // The console went as far as block 5.
    const std::string& console = ended.at("<standard output>");
    EXPECT_NE(console.find(" ========= Compare 回目 : ======  5"), std::string::npos);
    EXPECT_EQ(console.find(" ========= Compare 回目 : ======  6"), std::string::npos);
    // Blocks 1 to 4 are complete, written as a run of them alone writes them.
    for (const char* name : kResults_before) {
      ASSERT_EQ(ended.count(name), 1u) << name;
      EXPECT_EQ(ended.at(name), first_four.at(name)) << name;
    }
    // Nothing of block 5 or later is written, no summary and no temporary
    // file is left: the folder holds the inputs, blocks 1 to 4's results,
    // the run-wide files, the folder in the way and, when block 5 ended
    // before its body, the body of block 4.
    std::vector<std::string> expected = {"envdef2.dat", "list.txt",  "new.txt",  "old.txt",
                                         "old5.txt",    "Debug.dat", "Pass.dat", "w.txt"};
    expected.insert(expected.end(), std::begin(kResults_before), std::end(kResults_before));
    expected.insert(expected.end(), c.folders.begin(), c.folders.end());
    if (c.before_body) expected.push_back("Rtempfile.dat");
    std::vector<std::string> names;
    for (const auto& [name, text] : ended)
      if (name[0] != '<') names.push_back(name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    if (c.before_body) {
      EXPECT_EQ(ended.at("Rtempfile.dat"), first_four.at("Rtempfile.dat"));
    }
    // The pass file lists the summary's name, as every run does first, and
    // the results of blocks 1 to 4.
    EXPECT_EQ(ended.at("Pass.dat"),
              e2e::Without_times("R0.dat,R1.dat,R2-1.dat,R2-2.dat,R3.dat,R4.dat,"));
    // The warning file has the list's warnings (block 7's among them) and
    // block 4's, none of block 6's.
    EXPECT_EQ(ended.at("w.txt"), warnings.substr(0, group6));
    // The traces are the complete run's, cut within block 5: block 5's index
    // table is there when its records were aligned.
    EXPECT_TRUE(Begins_with(whole.at("Debug.dat"), ended.at("Debug.dat")));
    if (c.before_body) {
      EXPECT_EQ(ended.at("Debug.dat"), first_four.at("Debug.dat"));
    } else {
      EXPECT_GT(ended.at("Debug.dat").size(), first_four.at("Debug.dat").size());
    }
  }
  RecordProperty("files_compared", compared);
}

}  // namespace
