#!/usr/bin/env bash
# Whole-tool figures: vergla on generated file pairs, each measured side by
# side with a standard tool on the same pair in the same run.
#
#   bench/end_to_end.sh            (VERGLA_BINARY=<path> to use a built binary;
#                                   VERGLA_BENCH_LINES=<n> for smaller files;
#                                   VERGLA_BENCH_REPEAT=<n> runs, best kept)
#
# Prints only "figure-name: value unit" lines. Wall times are seconds; peak
# memory is the largest resident set of the measured process.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/setup.bash"
bench_setup vergla_bench vergla

data="${scratch}/data"

# 1. The shapes with goals against a peer, in rounds: the 1% pair of N lines
#    against GNU diff --minimal listing every line, the 20% pair and a 1% pair
#    of 5 N lines against git's minimal diff (setup.bash, heavy_figures).
heavy_figures e2e

# 2. Two identical files against cmp.
run_vergla same "NAME_FILE_OLD_COMPARE\t${data}/same_old.txt\nNAME_FILE_NEW_COMPARE\t${data}/same_new.txt\nSW_KIND_COMPARE_FILE\t3\n/*\n"
vergla_wall="${wall}" vergla_peak="${peak}"
best - cmp "${data}/same_old.txt" "${data}/same_new.txt"
figure e2e_identical_vergla_wall "${vergla_wall}" s
figure e2e_identical_cmp_wall "${wall}" s
figure e2e_identical_vergla_to_cmp_ratio "$(ratio "${vergla_wall}" "${wall}")" ratio
figure e2e_identical_vergla_peak_memory "$(mb "${vergla_peak}")" MB

# 3. Positional comparison, 10% of the lines differ: a character-level
#    comparison of every differing pair.
run_vergla pos "NAME_FILE_OLD_COMPARE\t${data}/pos_old.txt\nNAME_FILE_NEW_COMPARE\t${data}/pos_new.txt\nSW_KIND_COMPARE_FILE\t1\nSW_KIND_COMPARE_RECORD\t3\n/*\n"
figure e2e_positional_vergla_wall "${wall}" s
figure e2e_positional_vergla_peak_memory "$(mb "${peak}")" MB

# 4. Binary files of 100-byte records, compared position by position.
run_vergla bin "NAME_FILE_OLD_COMPARE\t${data}/bin_old.dat\nNAME_FILE_NEW_COMPARE\t${data}/bin_new.dat\nSW_KIND_COMPARE_FILE\t1\nSW_KIND_COMPARE_RECORD\t3\nSW_BINARY_FILE\t100\n/*\n"
figure e2e_binary_vergla_wall "${wall}" s
figure e2e_binary_vergla_peak_memory "$(mb "${peak}")" MB

# 5. Positional comparison of long records that all differ: the character-level
#    comparisons of the pairs on one thread, then on every thread of the host
#    (other work on the machine takes threads too: read the speed-up with the
#    load of the host in mind).
wide_list="NAME_FILE_OLD_COMPARE\t${data}/wide_old.txt\nNAME_FILE_NEW_COMPARE\t${data}/wide_new.txt\nSW_KIND_COMPARE_FILE\t1\nSW_KIND_COMPARE_RECORD\t3\n/*\n"
VERGLA_THREADS=1 run_vergla wide1 "${wide_list}"
single_wall="${wall}" single_peak="${peak}"
run_vergla wide "${wide_list}"
figure e2e_wide_one_thread_wall "${single_wall}" s
figure e2e_wide_all_threads_wall "${wall}" s
figure e2e_wide_threads "$(nproc)" count
speed_up="$(ratio "${single_wall}" "${wall}")"
figure e2e_wide_speed_up "${speed_up}" ratio
figure e2e_wide_speed_up_per_thread "$(ratio "${speed_up}" "$(nproc)")" ratio
figure e2e_wide_one_thread_peak_memory "$(mb "${single_peak}")" MB
figure e2e_wide_all_threads_peak_memory "$(mb "${peak}")" MB

# 6. SED comparison of two files of N/5 lines that share no line, against
#    git's minimal diff; then of two files of N lines that share none.
if command -v git > /dev/null; then
  against_peer e2e_apart git_minimal "${repeat}" \
    "$(sed_list "${data}/apart_old.txt" "${data}/apart_new.txt")" "${scratch}/git.out" \
    "${git_minimal[@]}" "${data}/apart_old.txt" "${data}/apart_new.txt"
fi
run_vergla apart_full "$(sed_list "${data}/apart_full_old.txt" "${data}/apart_full_new.txt")"
figure e2e_apart_full_vergla_wall "${wall}" s
figure e2e_apart_full_vergla_peak_memory "$(mb "${peak}")" MB

# 7. Large files: 10 N identical lines against cmp; the pair is written,
#    measured and removed.
large="${scratch}/large"
python3 "${bench_dir}/make_bench_files.py" "${large}" --lines "$((lines * 10))" --only same
run_vergla same10 "$(sed_list "${large}/same_old.txt" "${large}/same_new.txt")"
vergla_wall="${wall}" vergla_peak="${peak}"
best - cmp "${large}/same_old.txt" "${large}/same_new.txt"
figure e2e_identical10_vergla_wall "${vergla_wall}" s
figure e2e_identical10_cmp_wall "${wall}" s
figure e2e_identical10_vergla_to_cmp_ratio "$(ratio "${vergla_wall}" "${wall}")" ratio
figure e2e_identical10_vergla_peak_memory "$(mb "${vergla_peak}")" MB
rm -rf "${large}"
