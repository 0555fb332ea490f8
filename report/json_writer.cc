/*
 * Builds the JSON text of one checked run in a single growing string. Json_report writes the
 * top-level object and hands each block to Append_block, which passes its differences on to
 * Append_difference and from there to Append_side, once per side; stale baseline entries go
 * through Append_stale. The helpers append in place, so the order of calls is the order of the
 * output. Commas are placed by hand: Append_number writes one after its value, while the other
 * helpers leave that to their caller.
 */
#include "report/json_writer.h"

#include "report/check_listing.h"
#include "report/cp932_text.h"
#include "report/record_units.h"

namespace {

// Bytes from 0x80 up pass unchanged, so multi-byte UTF-8 sequences stay whole; the input has to be
// UTF-8 already.
void Append_string(std::string_view utf8, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : utf8) {
    // Where char is signed, a UTF-8 lead byte such as 0xE3 would be negative and pass the test for
    // control characters below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      // The value is below 0x20, so the first two digits are 00: a tab, 0x09, adds the digits 0
      // and 9.
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else {
      out += c;
    }
  }
  out += '"';
}

void Append_sjis_string(std::string_view sjis, std::string& out) {
  Append_string(Cp932_to_utf8(sjis), out);
}

// The key is not escaped, so it must hold no quote, backslash or control character.
void Append_key(const char* key, std::string& out) {
  out += '"';
  out += key;
  out += "\":";
}

// Because of the trailing comma, a number written here must not be the last member of its object.
void Append_number(const char* key, std::size_t value, std::string& out) {
  Append_key(key, out);
  out += std::to_string(value);
  out += ',';
}

const char* Result_word(Verdict verdict) {
  switch (verdict) {
    case Verdict::all_match:
      return "all match";
    case Verdict::differ:
    case Verdict::ranges:
      return "differ";
    case Verdict::parameter_error:
      return "parameter error";
    default:
      return "not compared";
  }
}

// One side of a difference: its number, text and unmatched character ranges.
void Append_side(const char* number_key, const char* text_key, const char* ranges_key,
                 std::size_t number, std::string_view text, const std::vector<Byte_range>& ranges,
                 std::string& out) {
  Append_key(number_key, out);
  // Number 0 marks a side without a record: number and text both become null, while an empty
  // record that has a number gives an empty string.
  out += number == 0 ? "null" : std::to_string(number);
  out += ',';
  Append_key(text_key, out);
  if (number == 0) {
    out += "null";
  } else {
    Append_sjis_string(text, out);
  }
  out += ',';
  Append_key(ranges_key, out);
  out += '[';
  // The ranges count bytes of the undecoded text, so the units are read from that and not from its
  // UTF-8 form, where offsets would shift.
  const Record_units units = Read_record_units(text);
  bool first = true;
  for (const Byte_range& range : ranges) {
    // The length is compared first so that the unsigned subtraction cannot wrap. In a text of 10
    // bytes, a range of length 3 passes at pos0 7 and is skipped at pos0 8.
    if (range.len == 0 || range.len > text.size() || range.pos0 > text.size() - range.len) {
      continue;
    }
    const auto [first_unit, last_unit] = Unit_span(units, range);
    if (!first) out += ',';
    // Cleared only once a range is really written, so skipped ranges at the front leave no stray
    // comma.
    first = false;
    out += '[' + std::to_string(first_unit) + ',' + std::to_string(last_unit) + ']';
  }
  out += ']';
}

void Append_difference(int block, const Difference& difference, std::string& out) {
  out += '{';
  Append_number("block", static_cast<std::size_t>(block), out);
  Append_key("line_code", out);
  Append_string(difference.code, out);
  out += ',';
  Append_key("status", out);
  // Both literals bring their own quotes and comma. Ignored differences do not get here, as
  // Append_block drops them.
  out += difference.status == Difference_status::accepted ? "\"accepted\"," : "\"new\",";
  Append_key("baseline_line", out);
  out += difference.baseline_line == 0 ? "null" : std::to_string(difference.baseline_line);
  out += ',';
  Append_side("old_number", "old_text", "old_unmatched", difference.old_number, difference.old_text,
              difference.old_unmatched, out);
  out += ',';
  Append_side("new_number", "new_text", "new_unmatched", difference.new_number, difference.new_text,
              difference.new_unmatched, out);
  out += '}';
}

void Append_block(const Block_check& block, std::string& out) {
  out += '{';
  Append_number("number", static_cast<std::size_t>(block.block->number), out);
  Append_key("old_name", out);
  Append_sjis_string(block.old_name, out);
  out += ',';
  Append_key("new_name", out);
  Append_sjis_string(block.new_name, out);
  out += ',';
  Append_key("result", out);
  // "result" is the outcome of the comparison itself, "verdict" what the check made of it.
  Append_string(Result_word(block.block->verdict), out);
  out += ',';
  Append_key("verdict", out);
  Append_string(Check_verdict_word(block.verdict), out);
  out += ',';
  Append_key("error", out);
  if (block.verdict == Check_verdict::error) {
    Append_string(block.error, out);
  } else {
    out += "null";
  }
  out += ',';
  Append_number("new", block.fresh, out);
  Append_number("accepted", block.accepted, out);
  // Taken from the check's own count, since the ignored differences are missing from the array
  // below.
  Append_number("ignored", block.ignored, out);
  Append_key("differences", out);
  out += '[';
  bool first = true;
  for (const Difference& difference : block.differences) {
    if (difference.status == Difference_status::ignored) continue;
    out += first ? "\n" : ",\n";
    first = false;
    Append_difference(block.block->number, difference, out);
  }
  out += "]}";
}

void Append_stale(const Baseline_entry& entry, std::string& out) {
  out += '{';
  Append_number("line", static_cast<std::size_t>(entry.line), out);
  // Pointers spare copying the five strings; they are used only while `entry` is alive.
  const std::pair<const char*, const std::string*> fields[] = {{"old_name", &entry.old_name},
                                                               {"new_name", &entry.new_name},
                                                               {"line_code", &entry.code},
                                                               {"old_text", &entry.old_text},
                                                               {"new_text", &entry.new_text}};
  bool first = true;
  for (const auto& [key, value] : fields) {
    if (!first) out += ',';
    first = false;
    Append_key(key, out);
    Append_string(*value, out);
  }
  out += '}';
}

}  // namespace

std::string Json_report(const Run_report& run, const Check_result& check) {
  std::string out = "{";
  Append_key("base_name", out);
  Append_sjis_string(run.base_name, out);
  out += ',';
  Append_number("exit_code", static_cast<std::size_t>(check.exit_code), out);
  Append_key("totals", out);
  out += '{';
  Append_number("blocks", check.blocks.size(), out);
  Append_number("pass", check.passed, out);
  Append_number("fail", check.failed, out);
  Append_number("error", check.errors, out);
  Append_number("new", check.fresh, out);
  Append_number("accepted", check.accepted, out);
  Append_number("ignored", check.ignored, out);
  Append_key("stale", out);
  // Written by hand because it closes the totals object, where Append_number would leave a comma
  // before the brace.
  out += std::to_string(check.stale.size()) + "},\n";
  Append_key("problems", out);
  out += '[';
  for (std::size_t k = 0; k < run.problems.size(); ++k) {
    if (k > 0) out += ',';
    Append_string(run.problems[k], out);
  }
  out += "],\n";
  Append_key("blocks", out);
  out += '[';
  for (std::size_t k = 0; k < check.blocks.size(); ++k) {
    out += k == 0 ? "\n" : ",\n";
    Append_block(check.blocks[k], out);
  }
  out += "],\n";
  Append_key("stale", out);
  out += '[';
  for (std::size_t k = 0; k < check.stale.size(); ++k) {
    out += k == 0 ? "\n" : ",\n";
    Append_stale(check.stale[k], out);
  }
  out += "]}\n";
  return out;
}
