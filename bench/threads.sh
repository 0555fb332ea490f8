#!/usr/bin/env bash
# Whole-tool figures of the comparison threads: each input shape run with the
# default thread count and with VERGLA_THREADS=1 in the same run, as the ratio
# of their wall times (below 1: threads help); the speed-up on long records
# that all differ against the cores used; and the peak memory of long
# differing records with 1, 8 and 32 threads. Under wine too, when the
# Windows build (build-windows/entry/vergla.exe) and wine are there.
#
#   bench/threads.sh               (VERGLA_BINARY=<path> to use a built binary,
#                                   VERGLA_WINDOWS_BINARY=<path> a vergla.exe;
#                                   VERGLA_BENCH_REPEAT=<n> runs, best kept)
#
# Prints only "figure-name: value unit" lines. Wall times are seconds; peak
# memory is the largest resident set of the measured process.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/setup.bash"
VERGLA_BENCH_LINES=10 bench_setup vergla_threads vergla
data="${scratch}/shapes"
BENCH_DIR="${bench_dir}" python3 - "${data}" <<'PY'
import os, random, sys
sys.path.insert(0, os.environ["BENCH_DIR"])
from make_bench_files import line, wide_line, changed, edited, write_lines
rng = random.Random(20261225)
folder = sys.argv[1]
os.makedirs(folder, exist_ok=True)
def pair(name, old, new):
    write_lines(os.path.join(folder, name + "_old.txt"), old)
    write_lines(os.path.join(folder, name + "_new.txt"), new)
def in_place(lines, percent):
    return [changed(rng, t, 3) if rng.random() < percent / 100 else t for t in lines]
# 1,000 lines of 10 KB, every one changed in 5% of its bytes.
wide = [wide_line(rng, i) for i in range(1000)]
pair("wide", wide, [changed(rng, t, len(t) // 20) for t in wide])
# 200,000 lines, 1% changed in place.
old = [line(rng, i) for i in range(200000)]
pair("p200k", old, in_place(old, 1))
# 50,000 lines of 210 bytes, 20% changed in place.
old = [(line(rng, i) + " " + line(rng, i) + " " + line(rng, i))[:210] for i in range(50000)]
pair("l50k", old, in_place(old, 20))
# 1,000,000 lines: 1% changed, inserted or deleted (for the edit script), and
# 10% changed in place (positional).
old = [line(rng, i) for i in range(1000000)]
pair("sed1m", old, edited(rng, old, 1))
pair("pos1m", old, in_place(old, 10))
# Blocks: 2,000 lines with 1% edited; 10,000 lines with 2% changed in place
# and with 2% edited.
old = [line(rng, i) for i in range(2000)]
pair("small", old, edited(rng, old, 1))
old = [line(rng, i) for i in range(10000)]
pair("mid", old, in_place(old, 2))
pair("midsed", old, edited(rng, old, 2))
# 24 binary records of 2,000,000 bytes, each changed in 10 bytes.
blob = bytearray(rng.choice(b"abcdefgh ") for _ in range(48000000))
open(os.path.join(folder, "long_old.dat"), "wb").write(blob)
for _ in range(240):
    blob[rng.randrange(len(blob))] = ord("X")
open(os.path.join(folder, "long_new.dat"), "wb").write(blob)
PY

# block <old> <new> <file kind> <more keys>: one block of a compare list.
block() {
  printf 'NAME_FILE_OLD_COMPARE\t%s\nNAME_FILE_NEW_COMPARE\t%s\nSW_KIND_COMPARE_FILE\t%s\n%b/*\n' \
    "${data}/$1" "${data}/$2" "$3" "$4"
}
record_sed='SW_KIND_COMPARE_RECORD\t3\n'
# list <shape>: the compare list of a shape.
list() {
  local k
  case "$1" in
    wide | p200k | l50k | pos1m) block "$1_old.txt" "$1_new.txt" 1 "${record_sed}" ;;
    sed1m) block sed1m_old.txt sed1m_new.txt 3 '' ;;
    small500) for ((k = 0; k < 500; ++k)); do block small_old.txt small_new.txt $((k % 2 * 2 + 1)) ''; done ;;
    blocks100)
      for ((k = 0; k < 100; ++k)); do
        if ((k % 2 == 0)); then
          block mid_old.txt mid_new.txt 1 "${record_sed}"
        else
          block midsed_old.txt midsed_new.txt 3 ''
        fi
      done
      ;;
    long) block long_old.dat long_new.dat 1 'SW_BINARY_FILE\t2000000\n' ;;
  esac
}

# run <shape> <threads>: vergla on the shape with VERGLA_THREADS=<threads>
# (empty: the default), best wall of the repeats (VERGLA_BENCH_REPEAT,
# default 1: the runs are long) and the largest peak.
run() {
  local shape="$1" best_wall="" best_peak=0 k
  vergla_folder "run_${shape}" "$(list "${shape}")"
  for ((k = 0; k < ${VERGLA_BENCH_REPEAT:-1}; ++k)); do
    if [[ -n "$2" ]]; then VERGLA_THREADS="$2" measure_vergla "${dir}"; else measure_vergla "${dir}"; fi
    if [[ -z "${best_wall}" ]] || less_than "${wall}" "${best_wall}"; then best_wall="${wall}"; fi
    ((peak > best_peak)) && best_peak="${peak}"
  done
  wall="${best_wall}" peak="${best_peak}"
  rm -rf "${dir}"
}

unset VERGLA_THREADS
cores="$(nproc)"
used_cores=$((cores < 8 ? cores : 8))

# shapes <prefix>: every shape with one thread and with the default count.
shapes() {
  local prefix="$1" one speed_up
  for shape in p200k l50k wide sed1m pos1m small500 blocks100; do
    run "${shape}" 1
    one="${wall}"
    run "${shape}" ""
    figure "${prefix}_${shape}_one_thread_wall" "${one}" s
    figure "${prefix}_${shape}_default_threads_wall" "${wall}" s
    figure "${prefix}_${shape}_default_to_one_thread_ratio" "$(ratio "${wall}" "${one}")" ratio
    if [[ "${shape}" == wide || "${shape}" == blocks100 ]]; then
      speed_up="$(ratio "${one}" "${wall}")"
      figure "${prefix}_${shape}_speed_up" "${speed_up}" ratio
      figure "${prefix}_${shape}_speed_up_per_core" "$(ratio "${speed_up}" "${used_cores}")" ratio
    fi
  done
}

figure threads_cores "${cores}" count
shapes threads

# Memory of 24 differing records of 2 MB: the peak with 8 and 32 threads
# against the peak with one.
run long 1
single_peak="${peak}"
figure threads_long_one_thread_peak_memory "$(mb "${single_peak}")" MB
for threads in 8 32; do
  run long "${threads}"
  figure "threads_long_${threads}_threads_peak_memory" "$(mb "${peak}")" MB
  figure "threads_long_${threads}_threads_to_one_thread_peak_ratio" "$(ratio "${peak}" "${single_peak}")" ratio
done

# Under wine, the same shapes with the Windows build, in a prefix of its own.
windows_binary="${VERGLA_WINDOWS_BINARY:-${source_dir}/build-windows/entry/vergla.exe}"
if command -v wine > /dev/null && [[ -f "${windows_binary}" ]]; then
  export WINEPREFIX="${scratch}/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
  trap 'wineserver -k 2> /dev/null || true; rm -rf "${scratch}"' EXIT
  wineboot -i > /dev/null 2>&1
  vergla_command=(wine "${windows_binary}")
  shapes threads_wine
fi
