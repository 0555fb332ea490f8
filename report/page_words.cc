/*
 * Supplies the fixed words of the report page in Japanese and in English, as two constant tables
 * of one type. Words_for picks the table for a language, and Verdict_word picks the word for a
 * verdict out of whichever table it is given, so the choice of language is made in one place. The
 * words are pointers to string literals: they stay valid for the whole program and must not be
 * freed. A new word needs an entry in both tables.
 */
#include "report/page_words.h"

namespace {

// The page's text from a u8 literal (the page is UTF-8).
const char* T(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The u8 literals fix the bytes as UTF-8 whatever character set the compiler uses for plain
// literals. From C++20 on they are arrays of char8_t, which do not convert to const char*, hence
// the cast in T. That cast also keeps the table from being a constant expression, so it cannot be
// made constexpr, and a static initialiser in another source file must not count on finding it
// filled. The named initialisers have to follow the order in which the members are declared; one
// that is left out takes its default without an error.
const Page_words kJapanese = {
    .lang = "ja",
    .report = T(u8"比較結果"),
    .folder = T(u8"フォルダ"),
    .summary = T(u8"サマリ"),
    .block = T(u8"比較"),
    .blocks_count = T(u8"件の比較:"),
    .all_match = T(u8"全部一致"),
    .differ = T(u8"不一致"),
    .parameter_error = T(u8"パラメータ エラー"),
    .not_compared = T(u8"未比較"),
    .verdict = T(u8"判定"),
    .old_file = T(u8"旧ファイル"),
    .new_file = T(u8"新ファイル"),
    .old_records = T(u8"旧件数"),
    .new_records = T(u8"新件数"),
    .equal = T(u8"一致"),
    .paired_different = T(u8"対応・不一致"),
    .old_only = T(u8"旧のみ"),
    .new_only = T(u8"新のみ"),
    .seconds = T(u8"処理時間"),
    .code_equal = T(u8"一致"),
    .code_key_match = T(u8"キー一致"),
    .code_positional = T(u8"位置対応"),
    .code_old_only = T(u8"旧のみ"),
    .code_new_only = T(u8"新のみ"),
    .code_changed = T(u8"変更"),
    .code_unreadable = T(u8"読めない行"),
    .old_side = T(u8"旧"),
    .new_side = T(u8"新"),
    .no_name = T(u8"(名前なし)"),
    .records_unit = T(u8"件"),
    .in_line_range = T(u8"件が範囲内"),
    .records = T(u8"レコード"),
    .different = T(u8"対応・不一致"),
    .changed = T(u8"変更"),
    .removed = T(u8"削除"),
    .added = T(u8"追加"),
    .unmatched_ranges = T(u8"アンマッチ位置"),
    .none = T(u8"なし"),
    .line_range = T(u8"範囲指定"),
    .binary_size = T(u8"バイナリ レコード長"),
    .bytes = T(u8"バイト"),
    .options = T(u8"オプション"),
    .run = T(u8"実行"),
    .seconds_unit = T(u8"秒"),
    .key = T(u8"キー"),
    .key_definition = T(u8"キー指定"),
    .line_code = T(u8"識別"),
    .old_number = T(u8"旧番号"),
    .old_record = T(u8"旧レコード"),
    .new_number = T(u8"新番号"),
    .new_record = T(u8"新レコード"),
    .equal_record = T(u8"件の一致レコード"),
    .not_written = T(u8"このページには書かれていません (vergla-report --all で書かれます)"),
    .no_records = T(u8"レコードなし: 比較は行われませんでした。"),
    .no_result = T(u8"パスファイルにこの比較の結果ファイルがありません。"),
    .more_rows = T(u8"件の差異がこのページの後に続きます"),
    .continued_in = T(u8"続きを見る"),
    .part = T(u8"部分"),
    .part_of = T(u8"/"),
    .previous_part = T(u8"前の部分"),
    .next_part = T(u8"次の部分"),
    .back_to_run = T(u8"比較結果の全体へ"),
    .warnings = T(u8"警告ファイルより"),
    .run_warnings = T(u8"定義ファイルの警告"),
    .ended_early = T(u8"この実行は途中で終了しました: サマリ ファイルが書かれていません。"),
    .finished_blocks = T(u8"終わった比較"),
    .was_comparing = T(u8"途中だった比較"),
    .last_message = T(u8"最後の警告"),
    .keys = T(u8"キー操作: <kbd>n</kbd> 次の差異、<kbd>p</kbd> 前の差異、<kbd>]</kbd> 次の比較、"
              u8"<kbd>[</kbd> 前の比較"),
    .differences_only = T(u8"差異のみ表示"),
    .legend = T(u8"凡例"),
    .legend_text =
        T(u8"<span class=\"lg k10\">一致</span> <span class=\"lg k11\">キー一致・位置対応 "
          u8"(不一致)</span> <span class=\"lg kc\">変更 (旧のみと新のみの対)</span> "
          u8"<span class=\"lg k20\">旧のみ</span> <span class=\"lg k0\">新のみ</span> · "
          u8"<mark class=\"lo\">旧で異なる文字</mark> <mark class=\"lw\">新で異なる文字</mark> · "
          u8"<span class=\"x\">\\xNN</span> 表示できないバイト · "
          u8"置換文字 (表示不可文字置換) はファイルのとおり · 16 進の行: 文字の下に上位・下位の桁、"
          u8"上の数字はバイト位置 (1 から)"),
    .check = {T(u8"チェック"), T(u8"新規"), T(u8"承認済み"), T(u8"無視")},
};

// Plain literals are enough here because the text is ASCII, which has the same bytes in UTF-8; the
// middle dot is written as an entity for that reason. In both tables `keys` and `legend_text`
// contain tags, so they have to reach the page unescaped, and the classes in the legend (k10, k11,
// kc, k20, k0, lo, lw, x) must match those of the style sheet. The four words of `check` are given
// by position, so their order has to be the same in both tables.
const Page_words kEnglish = {
    .lang = "en",
    .report = "Comparison report",
    .folder = "Folder",
    .summary = "summary",
    .block = "Block",
    .blocks_count = "blocks:",
    .all_match = "all match",
    .differ = "differ",
    .parameter_error = "parameter error",
    .not_compared = "not compared",
    .verdict = "Verdict",
    .old_file = "Old file",
    .new_file = "New file",
    .old_records = "Old records",
    .new_records = "New records",
    .equal = "Equal",
    .paired_different = "Paired, different",
    .old_only = "Old only",
    .new_only = "New only",
    .seconds = "Seconds",
    .code_equal = "equal",
    .code_key_match = "key match",
    .code_positional = "positional",
    .code_old_only = "old only",
    .code_new_only = "new only",
    .code_changed = "changed",
    .code_unreadable = "unreadable",
    .old_side = "Old",
    .new_side = "New",
    .no_name = "(no name)",
    .records_unit = "records",
    .in_line_range = "in the line range",
    .records = "Records",
    .different = "paired, different",
    .changed = "changed",
    .removed = "removed",
    .added = "added",
    .unmatched_ranges = "Unmatched ranges",
    .none = "none",
    .line_range = "Line range",
    .binary_size = "Binary record size",
    .bytes = "bytes",
    .options = "Options",
    .run = "Run",
    .seconds_unit = "s",
    .key = "Key",
    .key_definition = "key definition",
    .line_code = "Line code",
    .old_number = "Old #",
    .old_record = "Old record",
    .new_number = "New #",
    .new_record = "New record",
    .equal_record = "equal records",
    .not_written = "not written into this page (vergla-report --all writes them)",
    .no_records = "No records: the comparison was not made.",
    .no_result = "The pass file names no result file of this block.",
    .more_rows = "more differences follow this page",
    .continued_in = "continue",
    .part = "Part",
    .part_of = "of",
    .previous_part = "previous part",
    .next_part = "next part",
    .back_to_run = "the whole report",
    .warnings = "From the warning file",
    .run_warnings = "Warnings of the definition files",
    .ended_early = "This run ended early: its summary file was not written.",
    .finished_blocks = "Blocks finished",
    .was_comparing = "Was comparing",
    .last_message = "Last warning",
    .keys =
        "Keys: <kbd>n</kbd> next difference, <kbd>p</kbd> previous difference, "
        "<kbd>]</kbd> next block, <kbd>[</kbd> previous block",
    .differences_only = "differences only",
    .legend = "Legend",
    .legend_text =
        "<span class=\"lg k10\">equal</span> <span class=\"lg k11\">key match, positional "
        "(different)</span> <span class=\"lg kc\">changed (an old-only and a new-only line "
        "paired)</span> <span class=\"lg k20\">old only</span> <span class=\"lg k0\">new "
        "only</span> &middot; <mark class=\"lo\">characters that differ, old</mark> <mark "
        "class=\"lw\">new</mark> &middot; <span class=\"x\">\\xNN</span> a byte that cannot be "
        "shown &middot; the replacement character (unprintable bytes) as in the file &middot; hex "
        "rows: upper and lower digit under each character, the number above is the byte "
        "position (from 1)",
    .check = {"check", "new", "accepted", "ignored"},
};

}  // namespace

// Any value other than `en` gets the Japanese table, so a further language needs a branch of its
// own here or its pages would come out in Japanese. The reference is to a static table and can be
// kept for as long as the program runs.
const Page_words& Words_for(Page_language language) {
  return language == Page_language::en ? kEnglish : kJapanese;
}

// Takes the language from the table passed in: Verdict::all_match gives "all match" from the
// English one and 全部一致 from the Japanese one. The result points into that table's literals, so the
// caller need not copy it.
const char* Verdict_word(const Page_words& words, Verdict verdict) {
  switch (verdict) {
    case Verdict::all_match:
      return words.all_match;
    case Verdict::differ:
      return words.differ;
    case Verdict::parameter_error:
      return words.parameter_error;
    default:
      return words.not_compared;
  }
}
