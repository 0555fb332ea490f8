// Fuzz target: the environment definition (envdef2.dat) read into the run
// controller by the single-object definition reader, then its settings print.
//
// The run controller creates the warning file it is given. So that no input
// makes the fuzzer write outside its working folder, an input that names a
// warning file with a folder in it (or one of the kept files) is refused; the
// name is taken as the product takes it, through the record file and the word
// splitter, and cut at a NUL byte as the system call would cut it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "base/text_helpers.h"
#include "common/definition_reader.h"
#include "compare/compare_main.h"
#include "fuzz/harness.h"

namespace {

const char* const kName = "envdef2.dat";

bool Names_only_local_warning_files() {
  File_Basis file;
  try {
    file.Open(File_Basis::kIn_text, kName, "fuzz", __LINE__, 0);
    std::string record;
    while (file.Get_record(record) == 2) {
      int position = 0;
      std::string key, value;
      Get_word(record, position, '\t', key);
      Get_word(record, position, '\t', value);
      if (key != "FILE_INFO1_WARNING_FILE") continue;
      const std::string system_name = value.substr(0, value.find('\0'));
      if (system_name.find('/') != std::string::npos || Is_kept_file(system_name)) return false;
    }
  } catch (const Fatal_end&) {
    // A record too long to read: the product stops at the same record.
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Reset_process_state();
  Write_input(kName, std::string_view(reinterpret_cast<const char*>(data), size));
  if (!Names_only_local_warning_files()) {
    Reset_process_state();
    return -1;
  }
  {
    Compare_Main compare_main;
    File_Basis console;  // never opened: its writes go to the silenced standard output
    try {
      Read_Definition(compare_main, 1, 1, kName, kUnit_entry, __LINE__, 200);
      compare_main.Print1(kFunction_end, console);
      FUZZ_EXPECT(compare_main.sw_error == 1 || compare_main.sw_error == 2);
      if (compare_main.sw_error == 2) {
        FUZZ_EXPECT(!compare_main.name_file_compare.empty());
        FUZZ_EXPECT(!compare_main.name_file_output.empty());
        FUZZ_EXPECT(!compare_main.name_file_warning.empty());
      }
    } catch (const Fatal_end& end) {
      // An unopenable warning file, an over-long record, a bad DEBUG_INFO.
      FUZZ_EXPECT(end.code == kExit_fatal || end.code == kExit_debug_info);
    }
  }
  Reset_process_state();
  return 0;
}
