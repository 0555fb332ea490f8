// The files of a run by name, and the clash check between them: an output
// that is the same file as an input would destroy that input when it is
// opened for writing.
//
// The inputs are envdef2.dat, the compare list and every block's old and new
// file; the outputs are the run-wide ones (Debug.dat, Pass.dat, the warning
// file, the summary, the temporary body) and every block's result files, each
// with the temporary name it is written under, and its own bodies. Names are compared as files
// (File_Basis::Identity_to_read, Identity_to_write): "x", "./x" and a hard
// link of x are one file; a name that does not exist clashes with nothing.
//
// Every output of a run is written whatever its blocks hold (a block that is
// not compared still gets its header-only result file), so an output that is
// one of the inputs always ends the run before that output is opened. The
// program entry does it before it opens anything for writing
// (End_on_run_wide_clash: the run-wide outputs against envdef2.dat, the
// compare lists and every file these lists name); Compare_Main, once it has
// read the blocks and before any result file is written, does it for every
// output of the run (End_on_block_clash). Find_clash is a function of the
// names alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "compare/compare_sub.h"
#include "containers/t_list.h"
#include "platform/file_identity.h"

inline constexpr const char* kDefinition_file_name = "envdef2.dat";
inline constexpr const char* kDebug_file_name = "Debug.dat";
inline constexpr const char* kPass_file_name = "Pass.dat";
// The base name of the output files when NAME_FILE_OUTPUT_COMPARE is empty.
inline constexpr const char* kDefault_output_base = "CompareResult";

// The temporary body of every block: the base name and "tempfile.dat".
std::string Body_file_name(const std::string& base);
// The body that range k of block `number` writes while the block is
// compared beside others: the temporary body's name, ".", number, "-", k and
// ".tmp". It takes the temporary body's place at the block's turn.
std::string Own_body_file_name(const std::string& base, int number, int k);
// The result file of range k of block `number`, which has `ranges` line
// ranges: base, number and ".dat", or with more than one range base, number,
// "-", k and ".dat".
std::string Result_file_name(const std::string& base, int number, int ranges, int k);

// Names with the files they stand for, each looked up once (an input name
// that is given again adds nothing: its first entry is the one a clash names).
class Named_files {
 public:
  void Add_input(const std::string& name);
  void Add_output(const std::string& name);
  // The run-wide outputs of a run with output base `base` and warning file
  // `warning` (none when empty).
  void Add_run_wide_outputs(const std::string& base, const std::string& warning);
  // The result files of block `number` with `ranges` line ranges, each with
  // its temporary name, and the bodies it writes beside other blocks.
  void Add_block_outputs(const std::string& base, int number, int ranges);

  struct Entry {
    std::string name;
    File_identity identity;
  };
  const std::vector<Entry>& Entries() const { return entries; }
  // The first name held that stands for the file `identity` is, or null.
  const std::string* Name_of(const File_identity& identity) const;

 private:
  void Add(const std::string& name, const File_identity& identity);

  std::vector<Entry> entries;
  std::set<std::string> input_names;
  // The first entry of each existing file, by its identity.
  std::map<std::pair<uint64_t, uint64_t>, std::size_t> first_of;
};

struct Clash {
  std::string input;
  std::string output;
};

// The first input of `inputs` that is the same file as an output of
// `outputs` (in their order); false when there is none.
bool Find_clash(const Named_files& inputs, const Named_files& outputs, Clash& clash);

// Ends the process (unit "compare", no pause, exit code 2) on `clash`:
// " file : ", the output, " 出力fileが入力fileと同じ  ;  入力file : " and the input.
[[noreturn]] void End_on_clash(const Clash& clash, int line);

// Reads the names of definition file `definition` quietly, as Compare_Main
// will take them (every compare list named, the last output base, the first
// warning file), and every old and new file those compare lists name, and
// ends the run on a clash of a run-wide output with any of them. A file that
// cannot be read is left to its read.
void End_on_run_wide_clash(const std::string& definition);

// Once the blocks are read: ends the run on a clash of any output of the run
// with `definition`, `compare_list` or the old or new file of a block that is
// to be compared.
void End_on_block_clash(T_List_Save<Compare_Sub>& blocks, const std::string& base,
                        const std::string& definition, const std::string& compare_list,
                        const std::string& warning);
