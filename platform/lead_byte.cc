/*
 * Tests one byte against two ranges; 0xA1-0xDF between them are single-byte katakana.
 */
#include "platform/lead_byte.h"

bool Is_lead_byte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
