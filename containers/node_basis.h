// Base of every configurable or storable class.
//
// Fixes fifteen virtual operations in slot order; each class overrides the few
// it needs, and the base versions announce that a missing override was called.
// Set_from_record is the record-driven configuration protocol: a reader hands
// every record of a definition file to the object being filled, then calls it
// once more with function code 9999 at the end of input.
#pragma once

#include <cstdint>
#include <string>

class File_Basis;
class Int_Pair;
template <class T>
class T_List_Save;

// Function codes of Set_from_record.
inline constexpr int kFunction_record = 1;
inline constexpr int kFunction_end = 9999;

// Return codes of Set_from_record, read by the definition readers.
inline constexpr int kRecord_complete = 1;  // store a copy, reset the object
inline constexpr int kRecord_taken = 2;     // go on
inline constexpr int kRecord_discard = 3;   // reset without storing

class Node_Basis {
 public:
  // Slot 0..14, in this order.
  virtual void C_Init();
  virtual void C_End();
  virtual void Array_Process1();
  virtual int Check_Relation(int function, const int32_t* count_old, const int32_t* count_new,
                             int position);
  virtual int Compare1(int function, const Node_Basis* other);
  virtual int Get_index(int function);
  virtual int Get_info(int function);
  virtual int Set_from_record(int function, int record_no, File_Basis& file, void* owner, int x,
                              int y, int z, const std::string& record);
  virtual void Linkx();
  virtual void Print_Flow(int function, File_Basis& file);
  virtual void Print_Flow_Header(int function, File_Basis& file);
  virtual void Put_Data(int function, File_Basis& file);
  virtual int Inq_Put(int function);
  virtual int Set_from_self(int function, Node_Basis* source, Node_Basis* key_definition,
                            T_List_Save<Int_Pair>* positions, int unused, int record_no,
                            const std::string& label);
  virtual int Update_data(int function);

  // Header print for list prints; element types without their own get this notice.
  void Print1_Header(int function, File_Basis& file, void* p);

  // Readies the object for reuse: node_mark 0, C_End, C_Init.
  void Reset_for_reuse();

  int32_t node_mark = 0;
  int32_t sw_error = 0;

 protected:
  Node_Basis() = default;
  Node_Basis(const Node_Basis&) = default;
  Node_Basis& operator=(const Node_Basis&) = default;
  // Not virtual: containers destroy their elements through the element type,
  // which is why every concrete descendant is final.
  ~Node_Basis() = default;
};
