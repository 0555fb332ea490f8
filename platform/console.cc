#include "platform/console.h"

#include <iostream>

void Set_up_console_streams() { std::cerr.setf(std::ios::unitbuf); }
