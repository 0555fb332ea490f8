// The body of a result file: one line per aligned record pair or unpaired
// record, in file order, or the all-match box.
//
// Put_Result walks the old records with two cursors, counts the outcomes and
// writes one tab-separated line of 17 columns per pair or unpaired record
// (Put_Result22 writes a single line). A pair that differs gets its matched
// and unmatched parts from the character-level comparison; those comparisons
// run on several threads (Body_lines below), the lines and the running lists
// of unmatched ranges come out exactly as on one.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "common/debug_trace.h"
#include "common/result_format.h"
#include "compare/block_progress.h"
#include "compare/char_compare_memory.h"
#include "compare/compare_sub.h"
#include "compare/pair_pool.h"
#include "compare/record_line_writer.h"
#include "compare/unmatch_tally.h"
#include "platform/heap_setup.h"
#include "platform/thread_count.h"

namespace {

// True when every byte is in 0x20-0x7E (no early exit: the loop is vectorised).
bool Is_all_printable(std::string_view text) {
  unsigned char outside = 0;  // byte-wide, so that each vector step takes 16 bytes
  for (const char c : text) outside |= static_cast<unsigned char>(c - 0x20) > 0x5E;
  return outside == 0;
}

// The record's number and text, as the record print of a report column has
// them: no number for 0, the text (unshowable bytes replaced in a copy), a TAB.
void Put_number_and_text(Record_line_writer& line, char fs, int number, const Wk_Record* record,
                         int mode, char replacement, Wk_Record& copy) {
  if (number != 0) line.Number(number);
  line.Char(fs);
  const std::string_view text = record != nullptr ? record->data_record : std::string_view();
  if (Is_all_printable(text)) {
    line.Text(text);
  } else {
    copy.data_record = text;
    copy.Char_Replace(mode, '\0', replacement);
    line.Text(copy.data_record);
  }
  line.Char('\t');
}

// Writes record lines. It owns what a line needs besides its arguments: the
// line buffer and two records that hold a printable copy of a record text.
// Put_Result keeps one for the whole body, so that writing a line allocates
// nothing once the buffers have grown.
class Line_writer {
 public:
  void Write(const Compare_Sub& s, const char* code, const Wk_Record* o, const Wk_Record* w,
             const std::string& match_old, const std::string& match_new, int number_old,
             int number_new, int unmatch_cnt_old, int unmatch_cnt_new, File_Basis& file,
             const std::string& match_byte_old, const std::string& match_byte_new,
             const std::string& unmatch_old, const std::string& unmatch_new);

 private:
  Record_line_writer line_;
  Wk_Record copy_old_;
  Wk_Record copy_new_;
};

// A batch of comparisons is handed to a thread once its records hold this
// many bytes: a quarter of a millisecond of comparisons at the least (pairs
// that differ little), against some microseconds for the hand-off (tens
// under emulation).
constexpr std::size_t kBatch_text_bytes = std::size_t{16} << 10;

// What the record lines of a body count: the four results of the block.
struct Body_counts {
  int32_t match_all = 0;
  int32_t match_key = 0;
  int32_t unmatch_old = 0;
  int32_t unmatch_new = 0;
};

// The running lists of unmatched ranges a body's pairs add to (none when
// null).
struct Running_lists {
  Unmatch_tally* old_side = nullptr;
  Unmatch_tally* new_side = nullptr;
};
enum class Side { old_side, new_side };

// The character-level comparison of one aligned pair that differs: its
// inputs, the eight items of its record line, and the unmatched ranges it
// found, which are merged into the running lists once its line is written.
// It reads the block through a const view, so comparisons on different
// threads share nothing they write.
class Pair_comparison {
 public:
  static constexpr std::size_t kKept_text_bytes = std::size_t{1} << 20;

  Pair_comparison(const Compare_Sub& s, Running_lists running) : s_(s), running_(running) {}

  // Sets the pair; the previous one must be done, written and merged.
  void Set(int i, int j, const Wk_Record* o, const Wk_Record* w, T_List_Save<Int_Pair>* keys_old,
           T_List_Save<Int_Pair>* keys_new) {
    i_ = i;
    j_ = j;
    o_ = o;
    w_ = w;
    // A positional pair has no key fields: it gets empty key lists of its
    // own (never filled, so they serve every pair of this object).
    const bool positional = s_.sw_kind_compare_file == kSw_simple_compare;
    keys_old_ = positional ? &no_keys_old_ : keys_old;
    keys_new_ = positional ? &no_keys_new_ : keys_new;
  }

  // The working memory of a pair, counted when it is handed over and again
  // when its line is written: one formula, so that the two always agree.
  static std::size_t Bytes_of(const Wk_Record& o, const Wk_Record& w) {
    return Char_compare_memory(o.data_record.size(), w.data_record.size());
  }
  std::size_t Bytes() const { return Bytes_of(*o_, *w_); }
  std::size_t Text_bytes() const { return o_->data_record.size() + w_->data_record.size(); }
  // After the line is written: the texts of a very long pair are not kept
  // for the next pair of this object.
  void Release_large_results() {
    for (std::string* text :
         {&match_old, &match_new, &match_byte_old, &match_byte_new, &unmatch_old, &unmatch_new}) {
      if (text->capacity() > kKept_text_bytes) std::string().swap(*text);
    }
  }

  void Run() {
    match_old.clear();
    match_new.clear();
    unmatch_cnt_old = 0;
    unmatch_cnt_new = 0;
    // The character comparison works on strings: a copy of each text costs
    // little beside it.
    s_.Compare_Record_Char(std::string(o_->data_record), std::string(w_->data_record), keys_old_,
                           keys_new_, match_old, match_new, unmatch_cnt_old, unmatch_cnt_new,
                           match_byte_old, match_byte_new, unmatch_old, unmatch_new, &found_old,
                           &found_new);
  }

  // Adds what the comparison found on one side to that side's running list
  // and empties it for the next pair of this object (a batch is reused only
  // once both its merges are done), without the room of a very long pair.
  // The two sides' lists are apart, so their merges may run at once.
  void Merge(Side side) {
    Unmatch_tally* running = side == Side::old_side ? running_.old_side : running_.new_side;
    Found_ranges& found = side == Side::old_side ? found_old : found_new;
    if (running != nullptr) running->Tally_all(found);
    found.Clear(kKept_text_bytes);
  }

  int i_ = 0, j_ = 0;
  const Wk_Record* o_ = nullptr;
  const Wk_Record* w_ = nullptr;
  std::string match_old, match_new, match_byte_old, match_byte_new, unmatch_old, unmatch_new;
  int unmatch_cnt_old = 0, unmatch_cnt_new = 0;
  Found_ranges found_old, found_new;

 private:
  const Compare_Sub& s_;
  const Running_lists running_;
  T_List_Save<Int_Pair>* keys_old_ = nullptr;
  T_List_Save<Int_Pair>* keys_new_ = nullptr;
  T_List_Save<Int_Pair> no_keys_old_{" "}, no_keys_new_{" "};
};

// Consecutive differing pairs handed to the pair pool as one job, so that
// the cost of passing work to a thread (waking it, the locks) is paid once
// for enough comparisons; and the merge of their ranges as one job of each
// side's merger. A batch is reused: Open starts it afresh once its lines are
// written and its merges are done.
class Pair_batch final : public Pair_pool::Job {
 public:
  // A comparison that took this much gives the memory it freed back at its
  // end when it ran on a worker, since the next one may run on another.
  static constexpr std::size_t kLarge_working_bytes = std::size_t{32} << 20;

  Pair_batch(const Compare_Sub& s, Running_lists running, std::thread::id writer)
      : s_(s), running_(running), writer_(writer) {}

  void Open() {
    count_ = 0;
    text_bytes_ = 0;
    unwritten = 0;
    sealed = false;
  }
  // Adds a pair to the open batch; its position in the batch.
  int Add(int i, int j, const Wk_Record* o, const Wk_Record* w, T_List_Save<Int_Pair>* keys_old,
          T_List_Save<Int_Pair>* keys_new) {
    if (count_ == static_cast<int>(pairs_.size()))
      pairs_.push_back(std::make_unique<Pair_comparison>(s_, running_));
    Pair_comparison& pair = *pairs_[count_];
    pair.Set(i, j, o, w, keys_old, keys_new);
    text_bytes_ += pair.Text_bytes();
    ++unwritten;
    return count_++;
  }
  Pair_comparison& Pair(int k) { return *pairs_[k]; }
  int Count() const { return count_; }
  std::size_t Text_bytes() const { return text_bytes_; }

  int unwritten = 0;    // pairs whose line is not yet written
  bool sealed = false;  // no pair is added any more: handed over, or run

  class Merge final : public Pair_pool::Job {
   public:
    Merge(Pair_batch& batch, Side side) : batch_(batch), side_(side) {}

   protected:
    void Run() override {
      for (int k = 0; k < batch_.count_; ++k) batch_.pairs_[k]->Merge(side_);
    }

   private:
    Pair_batch& batch_;
    const Side side_;
  };
  Merge merge_old{*this, Side::old_side};
  Merge merge_new{*this, Side::new_side};

 protected:
  void Run() override {
    for (int k = 0; k < count_; ++k) {
      Pair_comparison& pair = *pairs_[k];
      pair.Run();
      if (pair.Bytes() >= kLarge_working_bytes && std::this_thread::get_id() != writer_) {
        Give_back_free_heap();
      }
    }
  }

 private:
  const Compare_Sub& s_;
  const Running_lists running_;
  const std::thread::id writer_;
  std::vector<std::unique_ptr<Pair_comparison>> pairs_;
  int count_ = 0;
  std::size_t text_bytes_ = 0;
};

// The record lines of a body in file order, while the comparisons of the
// pairs that differ run on the pair pool in batches. Each line is queued; a
// queued line is written as soon as every line before it is written and, for
// a differing pair, its batch is done (a batch still open when its first line
// is due is run at once on the writer's thread). The unmatched ranges of a
// batch's pairs are merged into the running lists once its last line is
// written, one batch after the other in the same order, by a merger for each
// side on a thread of its own, so that the writer never waits for the merges
// (one merger for both sides could not keep up with many threads). The work
// in flight is bounded: a few batches per thread, the queued lines, and the
// working memory of the pairs in flight; beyond them the walk waits for the
// oldest. A pair that needs half that memory or more runs alone, on the
// writer's thread. With one thread every batch holds one pair and runs when
// it is added, so each line is written at once, in a single-threaded run's
// order.
class Body_lines {
 public:
  Body_lines(const Compare_Sub& s, File_Basis& file, T_Array<Wk_Record>& old_array,
             T_Array<Wk_Record>& new_array, Running_lists running, int threads)
      : s_(s),
        file_(file),
        old_(old_array),
        new_(new_array),
        begin_old_(old_array.Get_index1_begin()),
        begin_new_(new_array.Get_index1_begin()),
        batch_pairs_(threads == 1 ? 1 : kMax_batch_pairs),
        merger_old_(threads > 1),
        merger_new_(threads > 1),
        pool_(threads) {
    const int window = threads == 1 ? 1 : kBatches_per_thread * threads;
    for (int k = 0; k < window; ++k) {
      batches_.push_back(std::make_unique<Pair_batch>(s, running, std::this_thread::get_id()));
    }
  }
  // Every line is written before the pool ends.
  ~Body_lines() { Finish(); }

  void Old_only(int a) { Queue({Kind::old_only, a, 0, nullptr, 0}); }
  void New_only(int b) { Queue({Kind::new_only, 0, b, nullptr, 0}); }
  void Equal_pair(int i, int j) { Queue({Kind::equal, i, j, nullptr, 0}); }
  void Differing_pair(int i, int j, T_List_Save<Int_Pair>* keys_old,
                      T_List_Save<Int_Pair>* keys_new) {
    const Wk_Record* o = old_.Get_element(i);
    const Wk_Record* w = new_.Get_element(j);
    const std::size_t bytes = Pair_comparison::Bytes_of(*o, *w);
    const bool alone = bytes >= kComparison_memory_budget / 2;
    while (bytes_in_flight_ > 0 &&
           (alone || bytes_in_flight_ + bytes > kComparison_memory_budget)) {
      Write_front(true);
    }
    if (open_ == nullptr) Open_batch();
    Pair_batch& batch = *open_;
    const int k = batch.Add(i, j, o, w, keys_old, keys_new);
    bytes_in_flight_ += bytes;
    if (alone || batch.Count() == batch_pairs_ || batch.Text_bytes() >= kBatch_text_bytes) {
      Seal(alone);
    }
    Queue({Kind::differs, i, j, &batch, k});
  }
  // What the lines written so far count.
  const Body_counts& Counts() const { return counts_; }

  // Writes every queued line and merges every pair's ranges.
  void Finish() {
    while (!queued_.empty()) Write_front(true);
    for (const auto& batch : batches_) Wait_merged(*batch);
  }

 private:
  // Batches in flight per thread: enough that no thread waits for the
  // writer, few enough that results of long records take little room.
  static constexpr int kBatches_per_thread = 4;
  // A batch is handed over once its records hold kBatch_text_bytes bytes, or
  // once it holds this many pairs.
  static constexpr int kMax_batch_pairs = 512;
  // Lines queued behind an unfinished batch before the walk waits.
  static constexpr std::size_t kMax_queued = std::size_t{1} << 16;

  enum class Kind { old_only, new_only, equal, differs };
  struct Line {
    Kind kind;
    int i, j;
    Pair_batch* batch;  // differs only
    int pair;           // its position in the batch
  };

  void Wait_merged(const Pair_batch& batch) {
    merger_old_.Wait(batch.merge_old);
    merger_new_.Wait(batch.merge_new);
  }

  // The next batch of the ring, once its lines are written and its ranges
  // merged.
  void Open_batch() {
    Pair_batch& batch = *batches_[next_batch_];
    next_batch_ = (next_batch_ + 1) % static_cast<int>(batches_.size());
    while (batch.unwritten > 0) Write_front(true);
    Wait_merged(batch);
    batch.Open();
    open_ = &batch;
  }

  // Hands the open batch to the pool, or runs it here.
  void Seal(bool here) {
    Pair_batch& batch = *open_;
    open_ = nullptr;
    batch.sealed = true;
    if (here) {
      pool_.Run_here(batch);
    } else {
      pool_.Submit(batch);
    }
  }

  void Queue(const Line& line) {
    queued_.push_back(line);
    while (!queued_.empty() && Write_front(queued_.size() >= kMax_queued)) {
    }
  }

  // Writes the first queued line if it can be written now, or after waiting
  // for its batch when `wait`; false when it was not written.
  bool Write_front(bool wait) {
    const Line line = queued_.front();
    if (line.batch != nullptr && (!line.batch->sealed || !line.batch->Done())) {
      if (!wait) return false;
      if (!line.batch->sealed) Seal(true);  // due now: no thread would be quicker
      pool_.Wait(*line.batch);
    }
    queued_.pop_front();
    Write(line);
    if (line.batch != nullptr) {
      Pair_comparison& pair = line.batch->Pair(line.pair);
      bytes_in_flight_ -= pair.Bytes();
      pair.Release_large_results();
      if (--line.batch->unwritten == 0) {
        merger_old_.Submit(line.batch->merge_old);
        merger_new_.Submit(line.batch->merge_new);
      }
    }
    return true;
  }

  void Write(const Line& line) {
    const std::string& none = none_;
    switch (line.kind) {
      case Kind::old_only:
        ++counts_.unmatch_old;
        writer_.Write(s_, Line_code_text(Line_code::old_only), old_.Get_element(line.i), nullptr,
                      none, none, line.i + begin_old_, 0, 0, 0, file_, none, none, none, none);
        return;
      case Kind::new_only:
        ++counts_.unmatch_new;
        writer_.Write(s_, Line_code_text(Line_code::new_only), nullptr, new_.Get_element(line.j),
                      none, none, 0, line.j + begin_new_, 0, 0, file_, none, none, none, none);
        return;
      case Kind::equal:
        ++counts_.match_all;
        writer_.Write(s_, Line_code_text(Line_code::equal), old_.Get_element(line.i),
                      new_.Get_element(line.j), none, none, line.i + begin_old_,
                      line.j + begin_new_, 0, 0, file_, none, none, none, none);
        return;
      case Kind::differs: {
        const Pair_comparison& c = line.batch->Pair(line.pair);
        ++counts_.match_key;
        const bool positional = s_.sw_kind_compare_file == kSw_simple_compare;
        writer_.Write(s_, Line_code_text(positional ? Line_code::positional : Line_code::key_match),
                      c.o_, c.w_, c.match_old, c.match_new, line.i + begin_old_,
                      line.j + begin_new_, c.unmatch_cnt_old, c.unmatch_cnt_new, file_,
                      c.match_byte_old, c.match_byte_new, c.unmatch_old, c.unmatch_new);
        return;
      }
    }
  }

  const Compare_Sub& s_;
  File_Basis& file_;
  T_Array<Wk_Record>& old_;
  T_Array<Wk_Record>& new_;
  const int begin_old_;
  const int begin_new_;
  const int batch_pairs_;
  const std::string none_;
  Line_writer writer_;
  Body_counts counts_;
  std::deque<Line> queued_;
  std::vector<std::unique_ptr<Pair_batch>> batches_;
  int next_batch_ = 0;
  Pair_batch* open_ = nullptr;  // the batch that takes the next pair
  std::size_t bytes_in_flight_ = 0;
  // Last: they end (and their threads stop) before the batches they ran are
  // freed.
  In_order_worker merger_old_;
  In_order_worker merger_new_;
  Pair_pool pool_;
};

// Bytes of records to compare for each thread a body's comparisons take: some
// milliseconds of comparisons of pairs that differ little, against the start
// or wake-up of a thread, which can take a millisecond or more (under
// emulation, on a busy host). A body with less than two threads' worth runs
// its comparisons on one.
constexpr std::size_t kText_bytes_per_thread = std::size_t{256} << 10;

// The threads for the comparisons of a body whose differing pairs hold
// `text_bytes` bytes: one while a trace point of the comparison is active,
// so that its traces keep the order of the pairs; else one for each
// kText_bytes_per_thread, within the thread count.
int Body_threads(std::size_t text_bytes) {
  if (Is_trace_point_active(6) || Is_trace_point_active(7)) return 1;
  const std::size_t worth = std::max<std::size_t>(text_bytes / kText_bytes_per_thread, 1);
  return static_cast<int>(std::min<std::size_t>(Comparison_thread_count(), worth));
}

[[noreturn]] void Index_over_limit(int limit, int index) {
  (Fatal::Raw() << "  T_Array memory index over  limit ; limit_array : " << limit
                << "\n                                     lk_2_index0 : " << index << "\n  "
                << kUnit_array << "  " << __LINE__)
      .Pause_exit();
}

}  // namespace

void Compare_Sub::Put_Result(int function, File_Basis& file, T_Array<Wk_Record>* old_array,
                             T_Array<Wk_Record>* new_array, const int32_t* index0_old_to_new,
                             T_List_Save<Int_Pair>* lists_old, T_List_Save<Int_Pair>* lists_new,
                             Block_progress* progress) {
  if (function != 1 && function != 2) {
    (Fatal(kUnit_compare, __LINE__) << "  Compare_Sub Put_Result no error  "
                                    << " lk_1_function : " << function)
        .Pause_exit();
  }
  file.Set_Separate(1, '\t');
  file.Set_Separate(2, '\n');
  file.Set_Separate(3, '\n');
  file.Put_empty_item();
  file.Put_Separate(3, 1);

  if (function == 2) {
    namespace rf = result_format;
    const std::string_view middle =
        p_Wk_Record_tbl_old_x_virtual != nullptr ? rf::kBox_range_all_match : rf::kBox_all_match;
    for (const std::string_view text :
         {rf::kBox_open, rf::kBox_rule, rf::kBox_blank, middle, rf::kBox_blank, rf::kBox_rule}) {
      file.Get_stream() << text;
      file.Put_Separate(2, 1);
    }
    return;
  }

  const int count_old = old_array->Get_cnt_element();
  const int count_new = new_array->Get_cnt_element();
  // Which aligned pairs differ, and how many bytes they hold: whether threads
  // can pay for themselves is known before the first comparison.
  std::vector<char> differing(static_cast<std::size_t>(std::max(count_old, 0)), 0);
  std::size_t text_bytes = 0;
  for (int i = 0; i < count_old; ++i) {
    const int j = index0_old_to_new[i];
    if (j < 0 || j >= count_new) continue;
    const Wk_Record& o = *old_array->Get_element(i);
    const Wk_Record& w = *new_array->Get_element(j);
    if (o.compare1(1, w) == 2) continue;
    differing[i] = 1;
    text_bytes += o.data_record.size() + w.data_record.size();
  }
  // The threads beyond the writer's own are spare ones, given back once the
  // body's comparisons have ended.
  const Spare_threads spare(Body_threads(text_bytes) - 1);
  Body_lines lines(*this, file, *old_array, *new_array,
                   {p_Int_Pair_list_unmatch_old_x, p_Int_Pair_list_unmatch_new_y},
                   1 + spare.Count());
  int a = 0;
  int b = 0;
  for (int i = 0; i < count_old; ++i) {
    const int j = index0_old_to_new[i];
    if (j < 0) continue;
    if (j >= count_new) Index_over_limit(new_array->Get_limit_array(), j);
    for (; a < i; ++a) lines.Old_only(a);
    for (; b < j; ++b) lines.New_only(b);
    const bool differs = differing[i] != 0;
    if (differs) {
      lines.Differing_pair(i, j, lists_old == nullptr ? nullptr : lists_old + i,
                           lists_new == nullptr ? nullptr : lists_new + j);
    } else {
      lines.Equal_pair(i, j);
    }
    if (progress != nullptr) progress->Show(i + 1, count_old, differs);
    a = i + 1;
    b = std::max(b, j + 1);
  }
  for (; a < count_old; ++a) lines.Old_only(a);
  for (; b < count_new; ++b) lines.New_only(b);
  lines.Finish();
  const Body_counts& counts = lines.Counts();
  cnt_match_all += counts.match_all;
  cnt_match_key += counts.match_key;
  cnt_unmatch_old += counts.unmatch_old;
  cnt_unmatch_new += counts.unmatch_new;
}

void Compare_Sub::Put_Result22(int function, const char* code, const Wk_Record* o,
                               const Wk_Record* w, const std::string& match_old,
                               const std::string& match_new, int number_old, int number_new,
                               int unmatch_cnt_old, int unmatch_cnt_new, File_Basis& file,
                               const std::string& match_byte_old, const std::string& match_byte_new,
                               const std::string& unmatch_old,
                               const std::string& unmatch_new) const {
  if (function != 1) {
    (Fatal(kUnit_compare, __LINE__) << "  Compare_Sub Put_Result22 no error  "
                                    << " lk_1_function : " << function)
        .Pause_exit();
  }
  Line_writer().Write(*this, code, o, w, match_old, match_new, number_old, number_new,
                      unmatch_cnt_old, unmatch_cnt_new, file, match_byte_old, match_byte_new,
                      unmatch_old, unmatch_new);
}

void Line_writer::Write(const Compare_Sub& s, const char* code, const Wk_Record* o,
                        const Wk_Record* w, const std::string& match_old,
                        const std::string& match_new, int number_old, int number_new,
                        int unmatch_cnt_old, int unmatch_cnt_new, File_Basis& file,
                        const std::string& match_byte_old, const std::string& match_byte_new,
                        const std::string& unmatch_old, const std::string& unmatch_new) {
  Record_line_writer& line = line_;
  const char fs = file.Get_char_separate(1);
  const int mode = s.sw_byte_multi == 1 ? 3 : 2;
  const bool hex = s.sw_binary_file == 1 || s.sw_hex_print == 1;
  line.Clear();
  line.Text(code).Char(fs);
  if (unmatch_cnt_old != 0 || unmatch_cnt_new != 0) {
    line.Number(unmatch_cnt_new).Char(fs).Number(unmatch_cnt_old);
  } else {
    line.Char(fs);
  }
  line.Char(fs);
  Put_number_and_text(line, fs, number_new, w, mode, s.char_replace, copy_new_);
  Put_number_and_text(line, fs, number_old, o, mode, s.char_replace, copy_old_);
  line.Text(match_new).Char(fs).Text(match_old).Char(fs);
  if (hex) {
    // The hexadecimal rows show the records' own bytes.
    for (const Wk_Record* record : {w, o}) {
      if (record == nullptr) {
        line.Char(fs).Char(fs);
        continue;
      }
      line.Flush(file);
      record->print1(6, file, 0);
    }
    line.Text(match_byte_new).Char(fs).Text(match_byte_old).Char(fs);
  } else {
    line.Char(fs).Char(fs).Char(fs).Char(fs).Char(fs).Char(fs);
  }
  line.Text(unmatch_new).Char(fs).Text(unmatch_old).Char(fs).Char(' ');
  file.Set_Separate(2, '\n');
  file.Set_Separate(3, '\n');
  line.Finish(file);
}
