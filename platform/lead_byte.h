// The Shift-JIS lead-byte test of code page 932.
//
// The character comparison counts a double-byte character as one unit; it asks
// this test whether a byte opens such a character. The answer never depends on
// the host locale.
#pragma once

// True for 0x81-0x9F and 0xE0-0xFC.
bool Is_lead_byte(unsigned char c);
