// Console stream set-up: standard error is unit-buffered, so a diagnostic is
// complete on the terminal before the operator is asked to press a key.
//
// The diagnostics run this during static initialisation, so every program that
// can write a diagnostic has it before main; calling it again is harmless.
#pragma once

void Set_up_console_streams();
