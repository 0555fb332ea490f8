/*
 * Sets an integer node to 0 and prints it as one record, the list print form passing straight on
 * to the short one.
 */
#include "containers/int_node.h"

#include "base/diagnostics.h"
#include "base/file_basis.h"

void Int_Node::C_Init() { value = 0; }

void Int_Node::C_End() {}

void Int_Node::Print1(int function, File_Basis& file) {
  switch (function) {
    case 1:
      file.Get_stream() << value;
      break;
    case 255:
      file.Get_stream() << "       ";
      break;
    default:
      (Fatal(kUnit_common, __LINE__) << "  print no エラー  "
                                     << " lk_1_function : " << function)
          .Pause_exit(kExit_fatal);
  }
  // Reached for codes 1 and 255 alone.
  file.Put_Separate(2, 1);
}

void Int_Node::Print1(int function, File_Basis& file, int, const void*, void*, int, int) {
  Print1(function, file);
}
