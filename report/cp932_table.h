// The code page 932 tables of the Shift-JIS converter (report/cp932_text.h).
//
// Generated once from Python's cp932 codec by report/make_cp932_table.py into
// report/cp932_table.cc; only the converter reads them.
#pragma once

#include <cstdint>

// Lead bytes 0x81-0x9F and 0xE0-0xFC; trail bytes 0x40-0x7E and 0x80-0xFC.
inline constexpr int kCp932_lead_count = 60;
inline constexpr int kCp932_trail_count = 188;

// The code point of each single byte; 0xFFFF for a lead byte.
extern const std::uint16_t kCp932_single[256];
// The code point of each (lead, trail) pair, lead-major; 0 where the pair is unassigned.
extern const std::uint16_t kCp932_double[kCp932_lead_count * kCp932_trail_count];
