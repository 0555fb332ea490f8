// <iostream> comes before the definition of the log: its stream initialiser is
// then constructed first in this unit and destroyed after the log, so standard
// output is still usable when the log writes at process end.
#include <iostream>

#include "common/warning.h"

#include <cstdio>

#include "base/diagnostics.h"
#include "platform/document_opener.h"
#include "platform/held_output.h"

Warning warning_log;

namespace {

// `text` left-aligned in a field of `width` bytes; longer texts stay whole.
std::string Left_aligned(const std::string& text, std::size_t width) {
  std::string field = text;
  if (field.size() < width) field.append(width - field.size(), ' ');
  return field;
}

std::string Right_aligned_4(int number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%4d", number);
  return digits;
}

void Append_value(std::string& line, const std::string& value) {
  if (value == kNo_value) return;
  line += " : ";
  line += value;
}

}  // namespace

Warning::Warning() : lines(" ") {}

Warning::~Warning() {
  if (lines.Get_cnt() > 0) {
    lines.Print1(3, 3, file, nullptr, 0);
    sw_written = 1;
  }
  file.Close();
  Check_console();  // the lines went there when no file was named
  if (sw_written == 1 && !name_file.empty()) Open_document(name_file);
}

void Warning::Set_Warning_File(int kind, const std::string& name) {
  switch (kind) {
    case 1:
      // The name is kept once the file exists, so that a file that could not
      // be created is never handed to the document opener.
      file.Open(File_Basis::kOut_text, name, kUnit_common, __LINE__, 0);
      name_file = name;
      file.Set_Separate(1, '\t');
      file.Set_Separate(2, '\n');
      file.Set_Separate(3, '\n');
      return;
    case 2:
      name_file = name;
      return;
    default:
      (Fatal(kUnit_common, __LINE__) << " Warning para 1 エラー   "
                                     << " lk_1_function : " << kind)
          .Pause_exit();
  }
}

void Warning::Put_Warning(int level, const char* unit, int line, const std::string& message,
                          const std::string& value1, const std::string& value2) {
  // A block compared beside others adds its lines at its turn, in block order.
  if (Held_output* held = Held_output_of_this_thread(); held != nullptr && this == &warning_log) {
    held->Later([=] { warning_log.Put_Warning(level, unit, line, message, value1, value2); });
    return;
  }
  if (level != 1 && level != 2) {
    (Fatal(kUnit_common, __LINE__) << " Warning para 1 エラー   "
                                   << " lk_1_function : " << level)
        .Pause_exit();
  }
  if (!heading.empty()) {
    Add_line(heading);
    heading.clear();
  }
  std::string text = Left_aligned(unit != nullptr ? unit : "", 14);
  text += "  ";
  text += Right_aligned_4(line);
  text += "  ";
  text += Left_aligned(message, 50);
  Append_value(text, value1);
  Append_value(text, value2);
  Add_line(text);
  if (level == 2) Add_line("");
}

void Warning::Put_Warning_Int(int level, const char* unit, int line, const std::string& message,
                              int number, const std::string& value2) {
  Put_Warning(level, unit, line, message, std::to_string(number), value2);
}

void Warning::Set_Heading(const std::string& text) {
  if (Held_output* held = Held_output_of_this_thread(); held != nullptr && this == &warning_log) {
    held->Later([text] { warning_log.Set_Heading(text); });
    return;
  }
  heading = text;
}

std::vector<std::string> Warning::Line_texts() {
  std::vector<std::string> texts;
  for (Wk_Record* line = lines.Get_first(); line != nullptr; line = lines.Get_next()) {
    texts.emplace_back(line->data_record);
  }
  return texts;
}

void Warning::Discard_lines() {
  lines.Clear();
  heading.clear();
}

void Warning::Reset() {
  Discard_lines();
  file.Close();
  name_file.clear();
  sw_written = 2;
}

void Warning::Add_line(const std::string& text) {
  Wk_Record line;
  line.data_record = text;
  lines.Add_copy(line);
}
