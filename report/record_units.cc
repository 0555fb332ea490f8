/*
 * Walks a record once and builds parallel tables that lead from unit to byte and from decoded
 * character to unit. Unit_span searches the same table of starts to go from bytes back to units.
 */
#include "report/record_units.h"

#include <algorithm>

#include "report/cp932_text.h"

Record_units Read_record_units(std::string_view record) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  Record_units units;
  units.starts.reserve(record.size() + 1);
  units.codes.reserve(record.size());
  units.text.reserve(record.size());
  for (std::size_t position = 0; position < record.size();) {
    const Cp932_char c = Read_cp932_char(record, position);
    const std::size_t unit = units.codes.size();
    units.starts.push_back(position);
    units.codes.push_back(c.decoded ? c.code_point : kUndecoded);
    if (c.decoded) {
      // Every character of code page 932 lies in the basic plane, so it is one
      // wide character also where those are 16 bits.
      units.text += static_cast<wchar_t>(c.code_point);
      units.unit_of.push_back(unit);
    } else {
      for (int i = 0; i < c.length; ++i) {
        const auto byte = static_cast<unsigned char>(record[position + i]);
        // An undecoded byte 0x81 shows as four characters, each mapped to the same unit, so a
        // match inside them still finds it.
        for (const char shown : {'\\', 'x', kHex[byte >> 4], kHex[byte & 0x0F]}) {
          units.text += static_cast<wchar_t>(shown);
          units.unit_of.push_back(unit);
        }
      }
    }
    position += c.length;
  }
  // The closing entries let an end position one past the last unit or character be looked up like
  // the others.
  units.starts.push_back(record.size());
  units.unit_of.push_back(units.codes.size());
  return units;
}

std::pair<std::size_t, std::size_t> Unit_span(const Record_units& units, Byte_range range) {
  // Counts the starts at or before `byte`, leaving out the closing entry; that count is the
  // 1-based unit. With starts {0, 1, 3, 4}, bytes 2 to 3 give units 2 and 3.
  const auto unit_at = [&](std::size_t byte) {
    return static_cast<std::size_t>(
        std::upper_bound(units.starts.begin(), units.starts.end() - 1, byte) -
        units.starts.begin());
  };
  return {unit_at(range.pos0), unit_at(range.pos0 + range.len - 1)};
}
