// Opens a finished document (the summary or the warning log) with the
// desktop's default application, so the operator sees it at once.
//
// On POSIX this runs `xdg-open` from PATH with the name as its only argument,
// without a shell, with its output discarded, and waits for it. On Windows it
// uses the shell's open action. Every outcome is ignored: a missing opener or a
// failing one changes nothing for the caller.
#pragma once

#include <string>

void Open_document(const std::string& name);
