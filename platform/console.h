// Console stream set-up: standard error is unit-buffered, so a diagnostic is
// complete on the terminal before the operator is asked to press a key.
//
// The set-up runs once before main through a static initialiser in console.cc;
// the entry may call it again, which is harmless.
#pragma once

void Set_up_console_streams();
