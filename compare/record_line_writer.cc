#include "compare/record_line_writer.h"

#include "common/file_basis.h"

void Record_line_writer::Flush(File_Basis& file) {
  file.Write_bytes(line_);
  line_.clear();
}

void Record_line_writer::Finish(File_Basis& file) {
  Flush(file);
  file.Put_Separate(3, 1);
}
