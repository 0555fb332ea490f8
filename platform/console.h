// The console streams: how the program's standard output and standard error
// reach the operator.
//
// Every byte written to std::cout and std::cerr goes through
// Write_standard_stream (Set_up_console_streams puts a stream buffer in front
// of both), and vergla-report writes its UTF-8 messages through it too. The system's
// texts are Shift-JIS. On Windows, when the stream is a console (GetConsoleMode
// succeeds on its handle), the text is converted from code page 932 and written
// as wide text with WriteConsoleW, so that the console shows it whatever its
// code page; each line feed becomes CR LF, as a text stream writes it. Anywhere
// else (a file, a pipe, any POSIX stream) the bytes go to the C stream exactly
// as they are; on Windows such a standard output is fully buffered, the null
// device too, and emptied where the program flushes it (Flush_console).
//
// Standard error is unit-buffered, so a diagnostic is complete on the terminal
// before the operator is asked to press a key. A write to standard output that
// fails is seen at once, with the system's reason (Set_console_failure_hook). The diagnostics run
// Set_up_console_streams during static initialisation, so every program that
// can write a diagnostic has it before main; calling it again is harmless.
#pragma once

#include <string>
#include <string_view>

enum class Standard_stream { output, error };

void Set_up_console_streams();

// Writes `text` to the stream. False when the write failed; a lead byte at
// the end of `text` waits on a console for the trail byte of the next write.
bool Write_standard_stream(Standard_stream stream, std::string_view text);

// Writes UTF-8 `text` (vergla-report's messages): on Windows in Shift-JIS
// (code page 932; a character it lacks as '?') through Write_standard_stream,
// like every text of the comparison tool; on POSIX as it is.
bool Write_standard_stream_utf8(Standard_stream stream, std::string_view text);

// Hands what the C stream holds to the system. False when that failed.
bool Flush_standard_stream(Standard_stream stream);

// Reopens standard input, output or error on the null device when the process
// was started with it closed, so that no file the program opens takes its
// place (and gets what is written to the console). Runs first in main.
void Reopen_closed_standard_streams();

// Writes out what std::cout and standard output hold. False, with the
// system's reason, when that or an earlier write to standard output failed (a
// full disk, a closed pipe). Each call is an output call of the failure seam
// (platform/output_failure_seam.h).
bool Flush_console(std::string& reason);

// Called at the first failed write to standard output, with the reason.
void Set_console_failure_hook(void (*hook)(const std::string& reason));

#ifdef _WIN32
#include <string>

// What the writer asks of a console, replaceable so that tests can watch the
// wide text that a real console would get.
class Console_device {
 public:
  virtual ~Console_device() = default;
  // Whether the stream is a console (asked once per stream and device).
  virtual bool Is_console(Standard_stream stream) = 0;
  // Writes some of `text`, at least one character, and sets `written` to how
  // many; false when the write failed.
  virtual bool Write(Standard_stream stream, std::wstring_view text, std::size_t& written) = 0;
};

// Puts `device` in place of the system's console (nullptr: the system's again).
void Set_console_device(Console_device* device);
#endif
