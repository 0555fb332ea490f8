// Small text helpers of the definition readers: the word splitter, the
// file-exists test and the all-digits test. Yes and no are 1 and 2.
#pragma once

#include <string>

// Takes the word from `position` up to `separator` (or the end) into `word`,
// dropping every ASCII space and every full-width space (0x81 0x40), and moves
// `position` past the separator. Returns 2, or 1 with an empty word when
// `position` lies outside the text.
int Get_word(const std::string& text, int& position, char separator, std::string& word);

// False for a text that cannot name a file: one holding a NUL byte, where the
// system would end the name and so reach a different file.
bool Can_name_file(const std::string& name);

// 1 when a file of that name can be opened for reading, else 2. A name that
// stands for something other than a file (a folder, pipe, device, socket) is
// 2 without being opened.
int Is_file_exist(const std::string& name);
// True when the name stands for something that exists but is no file.
bool Is_not_a_file(const std::string& name);

// 1 when the text is not empty and all its characters are '0'..'9', else 2.
int Is_digit_all(const std::string& text);
