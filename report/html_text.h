// Text for the report page: HTML escaping, Shift-JIS records decoded with
// their unmatched bytes marked, and hexadecimal rows under their bytes.
//
// A record is shown unit by unit, a unit being one byte or a double-byte
// character (a lead byte and the byte after it, as the comparison counts
// them); a unit is marked whole when any of its bytes lies in an unmatched
// range. Bytes that do not decode, or decode to a character a page cannot
// show (a control or private-use character), are shown as \xNN in a span of
// class "x".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/record_line.h"

// Appends UTF-8 `text` with & < > " ' escaped.
void Append_escaped(std::string_view text, std::string& out);

// Appends Shift-JIS `text` decoded to UTF-8 and escaped.
void Append_sjis(std::string_view text, std::string& out);

// Appends the Shift-JIS record `text` decoded and escaped, the units touched
// by `ranges` inside <mark> elements (one element per run of marked units).
void Append_marked_record(std::string_view text, const std::vector<Byte_range>& ranges,
                          std::string& out);

// Appends the record as columns, one per unit: the decoded unit over the
// upper and the lower hexadecimal digits of its bytes (from the record
// line's two hex rows, which hold one digit per byte). The digits, and the
// 1-based byte position that labels every eighth byte, are attributes that
// the style sheet draws, so that the page's text (searched and copied) is
// the record's characters alone. Marked units get the class "m". Rows
// shorter than the record show no digit for the missing bytes.
void Append_hex_record(std::string_view text, std::string_view upper, std::string_view lower,
                       const std::vector<Byte_range>& ranges, std::string& out);

// `value` with a comma between groups of three digits.
std::string Group_digits(long long value);
