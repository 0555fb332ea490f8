#include "compare/run_files.h"

#include <algorithm>
#include <string_view>

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "base/input_bytes.h"
#include "base/text_helpers.h"

std::string Body_file_name(const std::string& base) { return base + "tempfile.dat"; }

std::string Own_body_file_name(const std::string& base, int number, int k) {
  return Body_file_name(base) + "." + std::to_string(number) + "-" + std::to_string(k) + ".tmp";
}

std::string Result_file_name(const std::string& base, int number, int ranges, int k) {
  return base + std::to_string(number) + (ranges > 1 ? "-" + std::to_string(k) : "") + ".dat";
}

void Named_files::Add_input(const std::string& name) {
  // A name given again (the same file in many blocks) stands for the file it
  // stood for, which the check already holds: it is looked up once.
  if (!input_names.insert(name).second) return;
  Add(name, File_Basis::Identity_to_read(name));
}

void Named_files::Add_output(const std::string& name) {
  Add(name, File_Basis::Identity_to_write(name));
}

void Named_files::Add(const std::string& name, const File_identity& identity) {
  if (identity.exists)
    first_of.emplace(std::make_pair(identity.volume, identity.file), entries.size());
  entries.push_back({name, identity});
}

const std::string* Named_files::Name_of(const File_identity& identity) const {
  if (!identity.exists) return nullptr;
  const auto found = first_of.find(std::make_pair(identity.volume, identity.file));
  return found == first_of.end() ? nullptr : &entries[found->second].name;
}

void Named_files::Add_run_wide_outputs(const std::string& base, const std::string& warning) {
  Add_output(kDebug_file_name);
  Add_output(kPass_file_name);
  if (!warning.empty()) Add_output(warning);
  const std::string summary = base + "0.dat";
  Add_output(summary);
  Add_output(File_Basis::Temporary_name(summary));
  Add_output(Body_file_name(base));
}

void Named_files::Add_block_outputs(const std::string& base, int number, int ranges) {
  const auto add = [this](const std::string& name) {
    Add_output(name);
    Add_output(File_Basis::Temporary_name(name));
  };
  // A block whose ranges do not fit its files writes the one result file of a
  // block without ranges.
  add(Result_file_name(base, number, 1, 1));
  for (int k = 1; ranges > 1 && k <= ranges; ++k) add(Result_file_name(base, number, ranges, k));
  // The bodies it writes when it is compared beside other blocks.
  for (int k = 1; k <= std::max(ranges, 1); ++k) Add_output(Own_body_file_name(base, number, k));
}

bool Find_clash(const Named_files& inputs, const Named_files& outputs, Clash& clash) {
  for (const Named_files::Entry& input : inputs.Entries()) {
    if (const std::string* output = outputs.Name_of(input.identity)) {
      clash = {input.name, *output};
      return true;
    }
  }
  return false;
}

void End_on_clash(const Clash& clash, int line) {
  Fatal diagnostic(kUnit_compare, line);
  diagnostic << " file : " << clash.output
             << " 出力fileが入力fileと同じ  ;  入力file : " << clash.input;
  diagnostic.Exit(kExit_fatal);
}

namespace {

// The names a definition file gives, as Compare_Main takes them.
struct Definition_names {
  std::vector<std::string> compare_lists;
  std::string output_base;
  std::string warning;
};

// Calls `take` with the first two words of each record of `text`.
template <typename Take>
void For_each_record(std::string_view text, Take take) {
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string record(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    int position = 0;
    std::string key;
    std::string value;
    Get_word(record, position, '\t', key);
    Get_word(record, position, '\t', value);
    take(record, key, value);
  }
}

Definition_names Names_in(std::string_view text) {
  Definition_names names;
  For_each_record(text, [&](const std::string&, const std::string& key, const std::string& value) {
    if (key == "NAME_FILE_COMPARE") names.compare_lists.push_back(value);
    if (key == "NAME_FILE_OUTPUT_COMPARE") names.output_base = value;
    if (key == "FILE_INFO1_WARNING_FILE" && names.warning.empty()) names.warning = value;
  });
  return names;
}

// Adds every old and new file that compare list `list` names, read quietly;
// a list that cannot be read adds nothing. Every name counts, also one of a
// block with errors: such a block is not compared, but a run-wide output
// named as its file is still the operator's file.
void Add_block_files(const std::string& list, Named_files& inputs) {
  Input_bytes bytes;
  if (!File_Basis::Read_file_quietly(list, nullptr, bytes)) return;
  For_each_record(std::string_view(bytes.data.get(), bytes.size),
                  [&](const std::string& record, const std::string& key, const std::string& value) {
                    if (record.empty() || record[0] == '@') return;  // a comment
                    if (key == "NAME_FILE_OLD_COMPARE" || key == "NAME_FILE_NEW_COMPARE")
                      inputs.Add_input(value);
                  });
}

}  // namespace

void End_on_run_wide_clash(const std::string& definition) {
  Input_bytes bytes;
  if (!File_Basis::Read_file_quietly(definition, nullptr, bytes)) return;
  const Definition_names names = Names_in(std::string_view(bytes.data.get(), bytes.size));
  Named_files inputs;
  inputs.Add_input(definition);
  for (const std::string& name : names.compare_lists) inputs.Add_input(name);
  for (const std::string& name : names.compare_lists) Add_block_files(name, inputs);
  Named_files outputs;
  outputs.Add_run_wide_outputs(names.output_base.empty() ? kDefault_output_base : names.output_base,
                               names.warning);
  Clash clash;
  if (Find_clash(inputs, outputs, clash)) End_on_clash(clash, __LINE__);
}

void End_on_block_clash(T_List_Save<Compare_Sub>& blocks, const std::string& base,
                        const std::string& definition, const std::string& compare_list,
                        const std::string& warning) {
  Named_files outputs;
  outputs.Add_run_wide_outputs(base, warning);
  int number = 0;
  for (Compare_Sub* block = blocks.Get_first(); block != nullptr; block = blocks.Get_next())
    outputs.Add_block_outputs(base, ++number, block->list_range.Get_cnt());
  Named_files inputs;
  inputs.Add_input(definition);
  inputs.Add_input(compare_list);
  for (Compare_Sub* block = blocks.Get_first(); block != nullptr; block = blocks.Get_next()) {
    if (block->sw_error == 1 || block->key_data.sw_error == 1) continue;  // not read anyway
    inputs.Add_input(block->name_file_old);
    inputs.Add_input(block->name_file_new);
  }
  Clash clash;
  if (Find_clash(inputs, outputs, clash)) End_on_clash(clash, __LINE__);
}
