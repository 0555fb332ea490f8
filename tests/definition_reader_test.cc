/*
 * Feeds small files to Read_Definition and Read_Definition_List and checks, call by call, what
 * reaches the object being filled. Block logs the arguments of each Set_from_record call in one
 * static log and picks its answer from the record's text, so the input itself steers the reader.
 * The fixture clears that log before each test, writes the input and turns a filled list into
 * plain strings. Fatal ends run in a child process.
 */
#include "common/definition_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_basis.h"
#include "containers/node_basis.h"
#include "containers/t_list.h"
#include "tests/test_support.h"

namespace {

struct Call {
  int function;
  int record_no;
  std::string record;
  // Compared by address: the single-object reader hands null, the list reader the address of the
  // list being filled.
  const void* owner;
  int x, y, z;
  bool operator==(const Call&) const = default;
};

// An object filled block by block: "END" completes a block, "DROP" discards
// it, "BAD" gives an answer no reader knows; other records are collected. At
// the end of input a block with records is complete. Every call is logged.
class Block final : public Node_Basis {
 public:
  Block() { C_Init(); }
  Block(const Block&) = default;
  ~Block() { C_End(); }
  void C_Init() override { collected.clear(); }
  void C_End() override {}

  int Set_from_record(int function, int record_no, File_Basis&, void* owner, int x, int y, int z,
                      const std::string& record) override {
    log.push_back({function, record_no, record, owner, x, y, z});
    // An empty block must not answer complete here, or the list reader would store an empty copy
    // after a file that closes its last block, such as "x\nEND".
    if (function == kFunction_end) return collected.empty() ? kRecord_taken : kRecord_complete;
    if (record == "END") return kRecord_complete;
    if (record == "DROP") return kRecord_discard;
    if (record == "BAD") return 7;
    collected += record + ";";
    return kRecord_taken;
  }

  std::string collected;
  // Static, so that stored copies and the block being filled share one log; a test with several
  // cases has to clear it between them.
  static inline std::vector<Call> log;
};

class Definition_reader : public ::testing::Test {
 protected:
  void SetUp() override { Block::log.clear(); }

  std::string File_with(const std::string& bytes) {
    const std::string path = dir + "/definition.dat";
    Write_file(path, bytes);
    return path;
  }

  std::vector<std::string> Collected(T_List_Save<Block>& list) {
    std::vector<std::string> blocks;
    for (Block* b = list.Get_first(); b != nullptr; b = list.Get_next()) {
      blocks.push_back(b->collected);
    }
    return blocks;
  }

  const std::string dir = Make_temp_dir();
};

TEST_F(Definition_reader, HandsEveryRecordThenTheEndOfInput) {
  // An empty file still gives one empty record, and a line end after the last line gives one more:
  // "a\nb\n" is three records, then the end call numbered 4.
  const struct {
    std::string bytes;
    std::vector<Call> calls;
  } cases[] = {
      {"", {{1, 1, "", nullptr, 0, 0, 0}, {9999, 2, "", nullptr, 0, 0, 0}}},
      {"a\nb\n",
       {{1, 1, "a", nullptr, 0, 0, 0},
        {1, 2, "b", nullptr, 0, 0, 0},
        {1, 3, "", nullptr, 0, 0, 0},
        {9999, 4, "", nullptr, 0, 0, 0}}},
      // Complete and discard answers let the single-object reader go on.
      {"END\nDROP",
       {{1, 1, "END", nullptr, 0, 0, 0},
        {1, 2, "DROP", nullptr, 0, 0, 0},
        {9999, 3, "", nullptr, 0, 0, 0}}},
  };
  for (const auto& c : cases) {
    Block::log.clear();
    Block block;
    Read_Definition(block, 1, 1, File_with(c.bytes), "test", __LINE__, 0);
    EXPECT_EQ(Block::log, c.calls) << c.bytes;
  }
}

TEST_F(Definition_reader, PassesTheFunctionCodeAndRecordsOfAnyLength) {
  const std::string long_record(10000, 'r');
  Block block;
  // Kind 1000 is still read line by line. The end call carries 9999 whatever function code the
  // caller chose.
  Read_Definition(block, 1000, 3, File_with(long_record + "\n x\t y"), "test", __LINE__, 0);
  EXPECT_EQ(Block::log, (std::vector<Call>{{3, 1, long_record, nullptr, 0, 0, 0},
                                           {3, 2, " x\t y", nullptr, 0, 0, 0},
                                           {9999, 3, "", nullptr, 0, 0, 0}}));
}

TEST_F(Definition_reader, FileKindsAbove1000AreReadAsFixedSizeRecords) {
  Block block;
  // The ten bytes split by 4 into 4, 4 and 2: a line end is data like any other byte, the last
  // record stays short, and no empty record follows it.
  Read_Definition(block, 1001, 1, File_with("ab\ncdefghi"), "test", __LINE__, 4);
  EXPECT_EQ(Block::log, (std::vector<Call>{{1, 1, "ab\nc", nullptr, 0, 0, 0},
                                           {1, 2, "defg", nullptr, 0, 0, 0},
                                           {1, 3, "hi", nullptr, 0, 0, 0},
                                           {9999, 4, "", nullptr, 0, 0, 0}}));
}

TEST_F(Definition_reader, ListReaderStoresACopyOfEveryCompleteBlock) {
  T_List_Save<Block> list("blocks");
  // Eight records: x and END store "x;", y is dropped, z, z2 and END store "z;z2;", and the end
  // call stores w. No "y;" in the second block shows that a discard empties the block.
  Read_Definition_List(list, 1, 1, File_with("x\nEND\ny\nDROP\nz\nz2\nEND\nw"), 4, 5, 6, "test",
                       __LINE__, 0);
  EXPECT_EQ(Collected(list), (std::vector<std::string>{"x;", "z;z2;", "w;"}));
  ASSERT_EQ(Block::log.size(), 9u);
  for (const Call& call : Block::log) {
    EXPECT_EQ(call.owner, &list);
    EXPECT_EQ(std::vector<int>({call.x, call.y, call.z}), std::vector<int>({4, 5, 6}));
  }
  // The end call counts two past the last record.
  EXPECT_EQ(Block::log.back(), (Call{9999, 10, "", &list, 4, 5, 6}));
}

TEST_F(Definition_reader, ListReaderStoresNothingAtTheEndOfAClosedBlock) {
  T_List_Save<Block> list;
  Read_Definition_List(list, 1, 1, File_with("x\nEND"), 0, 0, 0, "test", __LINE__, 0);
  EXPECT_EQ(Collected(list), (std::vector<std::string>{"x;"}));
  EXPECT_EQ(Block::log.back(), (Call{9999, 4, "", &list, 0, 0, 0}));
}

using Definition_reader_DeathTest = Definition_reader;

TEST_F(Definition_reader_DeathTest, UnknownAnswerIsFatal) {
  const std::string path = File_with("a\nBAD\n");
  // The first record is taken and the second answers 7, the number the message repeats; both
  // readers must end with this same text.
  const auto fatal =
      Is_fatal("templateV02", "  Set_from_record return code error  ; return cd : 7", true);
  EXPECT_EXIT(
      {
        Stdin_closed();
        Block block;
        Read_Definition(block, 1, 1, path, "test", 1, 0);
      },
      ::testing::ExitedWithCode(2), fatal);
  EXPECT_EXIT(
      {
        Stdin_closed();
        T_List_Save<Block> list;
        Read_Definition_List(list, 1, 1, path, 0, 0, 0, "test", 1, 0);
      },
      ::testing::ExitedWithCode(2), fatal);
}

TEST_F(Definition_reader_DeathTest, FileThatCannotBeOpenedEndsWithoutPause) {
  // The message repeats the caller and line passed in, here "caller" and 77, to show who asked for
  // the file.
  const std::string path = dir + "/missing.dat";
  EXPECT_EXIT(
      {
        Stdin_closed();
        Block block;
        Read_Definition(block, 1, 1, path, "caller", 77, 0);
      },
      ::testing::ExitedWithCode(2),
      Is_fatal("templateV02", " function : 1 file : " + path + " cannot open  caller : 77", false));
}

}  // namespace
