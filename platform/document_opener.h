// Opens a finished document (the workbook or the warning log) with the
// desktop's default application, so the operator sees it at once.
//
// The document is handed over under its host name (platform/host_file_name.h).
// On POSIX the launcher runs `xdg-open` from PATH with the name as its only
// argument, without a shell, with its output discarded, and waits for it. On
// Windows it uses the shell's open action. Every outcome is ignored: a missing
// opener or a failing one changes nothing for the caller.
#pragma once

#include <filesystem>
#include <string>

void Open_document(const std::string& name);

// What shows a document, given its host name. Tests put their own in place of
// the host's, so that nothing is started.
using Document_launcher = void (*)(const std::filesystem::path& document);

// Makes `launcher` the one Open_document uses; nullptr restores the host's.
void Set_document_launcher(Document_launcher launcher);
