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

# measure <output file or -> <command...>: runs the command (standard input
# empty) and sets wall (seconds) and peak (kilobytes). Exit codes 0 and 1 are
# success (diff and cmp answer 1 for "different"). Peak memory comes from
# /usr/bin/time when the host has it; otherwise from the child's rusage, which
# also counts the launcher's image before exec (about 10 MB more).
measure() {
  local output="$1" result
  shift
  result="$(python3 - "${output}" "$@" <<'PY'
import os, resource, subprocess, sys, tempfile, time
out = sys.argv[1]
command = sys.argv[2:]
sink = subprocess.DEVNULL if out == "-" else open(out, "wb")
memory_file = None
if os.access("/usr/bin/time", os.X_OK):
    memory_file = tempfile.NamedTemporaryFile(delete=False).name
    command = ["/usr/bin/time", "-f", "%M", "-o", memory_file] + command
start = time.perf_counter()
code = subprocess.call(command, stdin=subprocess.DEVNULL, stdout=sink,
                       stderr=subprocess.DEVNULL)
wall = time.perf_counter() - start
if code not in (0, 1):
    sys.exit("exit code %d from %s" % (code, " ".join(command)))
if memory_file:
    peak = int(open(memory_file).read().split()[-1])
    os.unlink(memory_file)
else:
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print("%.3f %d" % (wall, peak))
PY
  )"
  read -r wall peak <<< "${result}"
}

# best <command...>: measure, repeated; keeps the shortest wall time and the
# largest peak, so that noise from other work on the machine counts least.
repeat="${VERGLA_BENCH_REPEAT:-3}"
best() {
  local best_wall="" best_peak=0 k
  for ((k = 0; k < repeat; ++k)); do
    measure "$@"
    if [[ -z "${best_wall}" ]] || python3 -c "import sys; sys.exit(float(sys.argv[1]) >= float(sys.argv[2]))" "${wall}" "${best_wall}"; then
      best_wall="${wall}"
    fi
    ((peak > best_peak)) && best_peak="${peak}"
  done
  wall="${best_wall}" peak="${best_peak}"
}

# run_vergla <name> <compare-list block>: runs vergla in its own folder.
run_vergla() {
  local dir="${scratch}/$1"
  mkdir -p "${dir}"
  printf 'NAME_FILE_COMPARE\tlist.txt\nNAME_FILE_OUTPUT_COMPARE\tR\nFILE_INFO1_WARNING_FILE\tw.txt\n' \
    > "${dir}/envdef2.dat"
  printf '%b' "$2" > "${dir}/list.txt"
  pushd "${dir}" > /dev/null
  best - "${binary}"
  popd > /dev/null
  # A run that did not write its result file measured nothing.
  ls "${dir}"/R1*.dat > /dev/null
}

figure() { printf '%s: %s %s\n' "$1" "$2" "$3"; }
ratio() { python3 -c "import sys; print('%.3f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$2"; }
mb() { python3 -c "import sys; print('%.1f' % (int(sys.argv[1]) / 1024))" "$1"; }

data="${scratch}/data"

# 1. SED comparison of 1,000,000 lines against GNU diff --minimal listing every line.
run_vergla sed "NAME_FILE_OLD_COMPARE\t${data}/sed_old.txt\nNAME_FILE_NEW_COMPARE\t${data}/sed_new.txt\nSW_KIND_COMPARE_FILE\t3\n/*\n"
vergla_wall="${wall}" vergla_peak="${peak}"
best "${scratch}/diff.out" diff --minimal --unchanged-line-format='  %L' \
  --old-line-format='- %L' --new-line-format='+ %L' "${data}/sed_old.txt" "${data}/sed_new.txt"
figure e2e_sed_vergla_wall "${vergla_wall}" s
figure e2e_sed_diff_minimal_wall "${wall}" s
figure e2e_sed_vergla_to_diff_ratio "$(ratio "${vergla_wall}" "${wall}")" ratio
figure e2e_sed_vergla_peak_memory "$(mb "${vergla_peak}")" MB
figure e2e_sed_diff_minimal_peak_memory "$(mb "${peak}")" MB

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

# 6. SED comparison of files that differ a lot: 20% of the lines changed,
#    inserted or deleted, against git's minimal diff of the same pair.
sed_list() {
  printf 'NAME_FILE_OLD_COMPARE\t%s\nNAME_FILE_NEW_COMPARE\t%s\nSW_KIND_COMPARE_FILE\t3\n/*\n' "$1" "$2"
}
# git_minimal <old> <new>: git's minimal diff of two files outside a repository.
git_minimal() {
  best "${scratch}/git.out" git diff --no-index --minimal --no-color "$1" "$2"
}
# against_git <name>: vergla's comparison of the pair data/<name>_old.txt,
# data/<name>_new.txt and git's minimal diff of it: both times, their ratio and
# both peaks.
against_git() {
  local old="${data}/$1_old.txt" new="${data}/$1_new.txt" vergla_wall vergla_peak
  run_vergla "$1" "$(sed_list "${old}" "${new}")"
  vergla_wall="${wall}" vergla_peak="${peak}"
  git_minimal "${old}" "${new}"
  figure "e2e_$1_vergla_wall" "${vergla_wall}" s
  figure "e2e_$1_git_minimal_wall" "${wall}" s
  figure "e2e_$1_vergla_to_git_minimal_ratio" "$(ratio "${vergla_wall}" "${wall}")" ratio
  figure "e2e_$1_vergla_peak_memory" "$(mb "${vergla_peak}")" MB
  figure "e2e_$1_git_minimal_peak_memory" "$(mb "${peak}")" MB
}
if command -v git > /dev/null; then
  against_git sed20
  # 7. SED comparison of two files of N/5 lines that share no line, against
  #    git's minimal diff; then of two files of N lines that share none.
  against_git apart
fi
run_vergla apart_full "$(sed_list "${data}/apart_full_old.txt" "${data}/apart_full_new.txt")"
figure e2e_apart_full_vergla_wall "${wall}" s
figure e2e_apart_full_vergla_peak_memory "$(mb "${peak}")" MB

# 8. Large files: 5 N lines with 1% of them edited, against git's minimal diff,
#    with vergla's peak memory over the size of both inputs; then 10 N
#    identical lines against cmp. Each pair is written, measured and removed.
bytes_of() { stat -c %s "$1"; }
per_input() {
  python3 -c "import sys; print('%.3f' % (int(sys.argv[1]) * 1024 / int(sys.argv[2])))" "$1" "$2"
}
large="${scratch}/large"
python3 "${bench_dir}/make_bench_files.py" "${large}" --lines "$((lines * 5))" --only sed
run_vergla sed5 "$(sed_list "${large}/sed_old.txt" "${large}/sed_new.txt")"
vergla_wall="${wall}" vergla_peak="${peak}"
input_bytes=$(($(bytes_of "${large}/sed_old.txt") + $(bytes_of "${large}/sed_new.txt")))
figure e2e_sed5_vergla_wall "${vergla_wall}" s
figure e2e_sed5_vergla_peak_memory "$(mb "${vergla_peak}")" MB
figure e2e_sed5_vergla_peak_memory_per_input_byte "$(per_input "${vergla_peak}" "${input_bytes}")" ratio
if command -v git > /dev/null; then
  git_minimal "${large}/sed_old.txt" "${large}/sed_new.txt"
  figure e2e_sed5_git_minimal_wall "${wall}" s
  figure e2e_sed5_vergla_to_git_minimal_ratio "$(ratio "${vergla_wall}" "${wall}")" ratio
  figure e2e_sed5_git_minimal_peak_memory "$(mb "${peak}")" MB
fi
rm -rf "${large}" "${scratch}/git.out" "${scratch}/sed5"

python3 "${bench_dir}/make_bench_files.py" "${large}" --lines "$((lines * 10))" --only same
run_vergla same10 "$(sed_list "${large}/same_old.txt" "${large}/same_new.txt")"
vergla_wall="${wall}" vergla_peak="${peak}"
best - cmp "${large}/same_old.txt" "${large}/same_new.txt"
figure e2e_identical10_vergla_wall "${vergla_wall}" s
figure e2e_identical10_cmp_wall "${wall}" s
figure e2e_identical10_vergla_to_cmp_ratio "$(ratio "${vergla_wall}" "${wall}")" ratio
figure e2e_identical10_vergla_peak_memory "$(mb "${vergla_peak}")" MB
rm -rf "${large}"
