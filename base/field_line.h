// One record of a printed listing: "label, separator, value, …, end of record".
//
// Every printer of settings, headers and list headings writes its lines
// through this: each item goes through the record file's stream with its
// minimum width of one (so an empty text shows as a single space), items are
// separated by the field separator, and End writes the end of record. The
// separator kind chooses which end: kind 4 ends with separator 2, kind 5 with
// separator 3 (both put separator 1 between the items).
#pragma once

#include "base/file_basis.h"

// An item written without the minimum width: an empty one writes nothing.
struct Bare_text {
  const char* text;
};

class Field_line {
 public:
  explicit Field_line(File_Basis& file, int kind = 4) : file_(file), kind_(kind) {}

  template <class T>
  Field_line& operator<<(const T& item) {
    Separate();
    file_.Get_stream() << item;
    return *this;
  }
  Field_line& operator<<(Bare_text item) {
    Separate();
    file_.Get_stream_raw() << item.text;
    return *this;
  }

  void End() { file_.Put_Separate(kind_, 1); }

 private:
  void Separate() {
    if (started_) file_.Put_Separate(kind_, 2);
    started_ = true;
  }

  File_Basis& file_;
  int kind_;
  bool started_ = false;
};
