// Int_Node: one integer carried through a list (a key position of a record).
#pragma once

#include <cstdint>

#include "containers/node_basis.h"

class Int_Node final : public Node_Basis {
 public:
  Int_Node() { C_Init(); }
  explicit Int_Node(int32_t value) : Int_Node() { this->value = value; }
  Int_Node(const Int_Node&) = default;
  Int_Node& operator=(const Int_Node&) = default;
  ~Int_Node() { C_End(); }

  void C_Init() override;
  void C_End() override;

  int32_t Get_value() const { return value; }
  void Set_value(int32_t value) { this->value = value; }

  // Function 1 writes the value, function 255 seven spaces; either is followed
  // by the end of record. Other codes are fatal.
  void Print1(int function, File_Basis& file);
  // The list print form; the ordinal, list, p, tag and c are not used.
  void Print1(int function, File_Basis& file, int ordinal, const void* list, void* p, int tag,
              int c);

 private:
  int32_t value;
};
