// Record texts: copies of their own, and views into the bytes of a file.
#include "common/record_text.h"

#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "common/wk_record.h"

namespace {

// Pins down when a record text points into foreign bytes and when it holds its own. A view shares
// the address of its source and a move passes that on, while copying, assigning or changing a
// character yields separate storage.
TEST(Record_text, AViewKeepsItsBytesWhereTheyStand) {
  const std::string file = "alpha\nbeta";
  const std::string_view bytes(file.data(), 5);
  Record_text view = Record_text::View(bytes);
  EXPECT_TRUE(view.Is_view());
  EXPECT_EQ(view.data(), file.data());
  EXPECT_EQ(view, "alpha");

  // A move hands the view over; the source is left empty.
  Record_text moved = std::move(view);
  EXPECT_TRUE(moved.Is_view());
  EXPECT_EQ(moved.data(), file.data());
  EXPECT_TRUE(view.empty());
}

TEST(Record_text, CopiesAndAssignedTextsAreTheirOwn) {
  const std::string file = "alpha";
  const Record_text view = Record_text::View(file);
  Record_text copy = view;
  EXPECT_FALSE(copy.Is_view());
  EXPECT_NE(copy.data(), file.data());
  EXPECT_EQ(copy, "alpha");

  Record_text assigned;
  assigned = std::string_view("x\0y", 3);
  EXPECT_EQ(assigned.size(), 3u);
  EXPECT_EQ(assigned, std::string_view("x\0y", 3));
  // The source lies inside the text being assigned to, so the old bytes must not be lost before
  // the new ones are taken.
  assigned = assigned.Bytes().substr(1);  // from its own bytes
  EXPECT_EQ(assigned, std::string_view("\0y", 2));
  assigned.clear();
  EXPECT_TRUE(assigned.empty());
}

TEST(Record_text, ChangingAViewNeverChangesTheBytesItViews) {
  // The literal is split because a hex escape takes in all hex digits that follow, and "c" and "d"
  // are hex digits.
  std::string file =
      "ab\x01"
      "cd";
  Wk_Record record;
  record.data_record = Record_text::View(file);
  record.Char_Replace(2, '\0', '.');
  EXPECT_EQ(record.data_record, "ab.cd");
  EXPECT_FALSE(record.data_record.Is_view());
  EXPECT_EQ(file,
            "ab\x01"
            "cd");

  // Nothing to replace: the view stays a view.
  Wk_Record printable;
  const std::string clean = "abcd";
  printable.data_record = Record_text::View(clean);
  printable.Char_Replace(2, '\0', '.');
  EXPECT_TRUE(printable.data_record.Is_view());
}

TEST(Record_text, PrintsUnderTheStreamWidthLikeAString) {
  std::ostringstream out;
  const std::string file = "";
  // Width 1 pads the empty text to a single space, as a standard string would be.
  out.width(1);
  out << Record_text::View(file);
  EXPECT_EQ(out.str(), " ");
}

}  // namespace
