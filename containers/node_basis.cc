/*
 * Gives the virtual operations fallback bodies that print a notice with the operation's name and
 * return a fixed value where one is due, so a class without an override still links and the gap
 * shows when it is called. Two of them also pause, and one ends the process. Reset_for_reuse does
 * real work, through the overrides of C_End and C_Init.
 */
#include "containers/node_basis.h"

#include <iostream>
#include <ostream>
#include <string_view>

#include "base/diagnostics.h"
#include "platform/held_output.h"

namespace {

constexpr std::string_view kEnding = " 該当クラスの関数をコーディングする必要がある。";

// The notice of the first eleven slots and of the header print.
void Class_notice(std::string_view name) {
  Console_stream(Standard_stream::output)
      << " class Node_Basis のdummy 関数が呼ばれた。" << name << kEnding << std::endl;
}

// The notice of the last four slots.
void Slot_notice(std::ostream& out, std::string_view name) {
  out << " dummy 関数が呼ばれた。" << name << kEnding << std::endl;
}

// Slots 11 to 13 echo their name after the notice.
void Slot_notice_echo(std::string_view name, std::string_view echo) {
  Slot_notice(Console_stream(Standard_stream::output), name);
  Console_stream(Standard_stream::output) << echo << std::endl;
}

}  // namespace

void Node_Basis::C_Init() { Class_notice("C_Init"); }

void Node_Basis::C_End() { Class_notice("C_End"); }

void Node_Basis::Array_Process1() { Class_notice("Array_Process1"); }

int Node_Basis::Check_Relation(int, const int32_t*, const int32_t*, int) {
  Class_notice("Check_Relation");
  Pause();
  return 1;
}

int Node_Basis::Compare1(int, const Node_Basis*) {
  Class_notice("Compare1");
  return 0;
}

int Node_Basis::Get_index(int) {
  Class_notice("Get_index");
  return 0;
}

int Node_Basis::Get_info(int) {
  Class_notice("Get_info");
  return 0;
}

// Ends the process instead of returning: a reader would act on any of the return codes, though the
// object has taken nothing from the record.
int Node_Basis::Set_from_record(int, int, File_Basis&, void*, int, int, int, const std::string&) {
  Class_notice("Set_from_record");
  Exit_process(kExit_fatal);
}

void Node_Basis::Linkx() { Class_notice("Linkx"); }

void Node_Basis::Print_Flow(int, File_Basis&) { Class_notice("Print_Flow"); }

void Node_Basis::Print_Flow_Header(int, File_Basis&) { Class_notice("Print_Flow_Header"); }

void Node_Basis::Put_Data(int, File_Basis&) { Slot_notice_echo("Put_Data", "  Put_Data "); }

int Node_Basis::Inq_Put(int) {
  Slot_notice_echo("Inq_Put", " Inq_Put ");
  return 0;
}

int Node_Basis::Set_from_self(int, Node_Basis*, Node_Basis*, T_List_Save<Int_Pair>*, int, int,
                              const std::string&) {
  Slot_notice_echo("Set_from_self", "  Set_from_self  ");
  return 1;
}

// Its notice goes to the error stream, unlike those of the other fallbacks.
int Node_Basis::Update_data(int) {
  Slot_notice(Console_stream(Standard_stream::error), "Update_data");
  Pause();
  return 0;
}

// Not virtual: a container calls it through its element type, so a version declared there hides
// this one.
void Node_Basis::Print1_Header(int, File_Basis&, void*) { Class_notice("Print1_Header"); }

// Both calls are virtual and reach the descendant's versions, C_End first so that it still sees
// the old state. sw_error is not touched here.
void Node_Basis::Reset_for_reuse() {
  node_mark = 0;
  C_End();
  C_Init();
}
