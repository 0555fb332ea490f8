# The common start of the whole-tool benchmark scripts, and their measuring
# steps; sourced by them, never run on its own (bench/run runs only the *.sh
# scripts).
#
#   bench_setup <scratch stem> <build target...>
#
# Sets bench_dir, source_dir, lines (VERGLA_BENCH_LINES, default 1,000,000),
# binary (VERGLA_BINARY, or vergla of a Release build in build-bench/, built
# with the given targets) and scratch (a fresh folder, removed at exit, holding
# the generated pairs in data/), and puts a do-nothing xdg-open first on PATH
# so that no run starts a program of the host.
bench_setup() {
  local stem="$1"
  shift
  bench_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
  source_dir="$(dirname "${bench_dir}")"
  lines="${VERGLA_BENCH_LINES:-1000000}"
  binary="${VERGLA_BINARY:-}"
  if [[ -z "${binary}" ]]; then
    local build_dir="${source_dir}/build-bench"
    cmake -S "${source_dir}" -B "${build_dir}" -DCMAKE_BUILD_TYPE=Release > /dev/null
    cmake --build "${build_dir}" --target "$@" -j4 > /dev/null
    binary="${build_dir}/entry/vergla"
  fi
  scratch="$(mktemp -d "${TMPDIR:-/tmp}/${stem}_XXXXXX")"
  trap 'rm -rf "${scratch}"' EXIT
  python3 "${bench_dir}/make_bench_files.py" "${scratch}/data" --lines "${lines}"
  mkdir -p "${scratch}/bin"
  printf '#!/bin/sh\nexit 0\n' > "${scratch}/bin/xdg-open"
  chmod +x "${scratch}/bin/xdg-open"
  export PATH="${scratch}/bin:${PATH}"
}

# measure <output file or -> <command...>: runs the command (standard input
# empty) and sets wall (seconds) and peak (kilobytes). Exit codes 0 and 1 are
# success (diff and cmp answer 1 for "different"). Peak memory comes from
# /usr/bin/time when the host has it; otherwise from the child's rusage, which
# also counts the launcher's image before exec (about 10 MB more). What
# earlier runs wrote is on disk before the clock starts, so that no run waits
# on the writing out of another's files.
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
os.sync()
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

# Whether float $1 < float $2.
less_than() { python3 -c "import sys; sys.exit(float(sys.argv[1]) >= float(sys.argv[2]))" "$1" "$2"; }

# best <command...>: measure, repeated; keeps the shortest wall time and the
# largest peak, so that noise from other work on the machine counts least.
repeat="${VERGLA_BENCH_REPEAT:-3}"
best() {
  local best_wall="" best_peak=0 k
  for ((k = 0; k < repeat; ++k)); do
    measure "$@"
    if [[ -z "${best_wall}" ]] || less_than "${wall}" "${best_wall}"; then best_wall="${wall}"; fi
    ((peak > best_peak)) && best_peak="${peak}"
  done
  wall="${best_wall}" peak="${best_peak}"
}

# The program the runs measure: the Linux build unless a script names another
# (the Windows build under wine).
vergla_command=()

# vergla_folder <name> <compare-list block>: a fresh folder for runs of the
# block, with its envdef2.dat and compare list; sets dir.
vergla_folder() {
  dir="${scratch}/$1"
  mkdir -p "${dir}"
  printf 'NAME_FILE_COMPARE\tlist.txt\nNAME_FILE_OUTPUT_COMPARE\tR\nFILE_INFO1_WARNING_FILE\tw.txt\n' \
    > "${dir}/envdef2.dat"
  printf '%b' "$2" > "${dir}/list.txt"
}

# measure_vergla <folder>: one run of vergla in the folder, measured. A run
# that did not write its result file measured nothing.
measure_vergla() {
  pushd "$1" > /dev/null
  if ((${#vergla_command[@]} > 0)); then measure - "${vergla_command[@]}"; else measure - "${binary}"; fi
  popd > /dev/null
  ls "$1"/R1*.dat > /dev/null
}

# run_vergla <name> <compare-list block>: vergla on the block in its own
# folder, best of the repeats as `best`.
run_vergla() {
  vergla_folder "$1" "$2"
  local best_wall="" best_peak=0 k
  for ((k = 0; k < repeat; ++k)); do
    measure_vergla "${dir}"
    if [[ -z "${best_wall}" ]] || less_than "${wall}" "${best_wall}"; then best_wall="${wall}"; fi
    ((peak > best_peak)) && best_peak="${peak}"
  done
  wall="${best_wall}" peak="${best_peak}"
}

figure() { printf '%s: %s %s\n' "$1" "$2" "$3"; }
ratio() { python3 -c "import sys; print('%.3f' % (float(sys.argv[1]) / float(sys.argv[2])))" "$1" "$2"; }
mb() { python3 -c "import sys; print('%.1f' % (int(sys.argv[1]) / 1024))" "$1"; }

# sed_list <old> <new>: the compare-list block of a shortest-edit-script
# comparison of the two files.
sed_list() {
  printf 'NAME_FILE_OLD_COMPARE\t%s\nNAME_FILE_NEW_COMPARE\t%s\nSW_KIND_COMPARE_FILE\t3\n/*\n' "$1" "$2"
}

# against_peer <stem> <peer> <runs> <compare-list block> <peer output> <peer
# command...>: <runs> rounds, each a run of vergla on the block and then one of
# the peer on the same pair; prints <stem>_vergla_wall and <stem>_<peer>_wall
# (the shortest of the rounds), <stem>_vergla_to_<peer>_ratio (of those),
# <stem>_vergla_to_<peer>_best_ratio and _worst_ratio (the smallest and the
# largest ratio of one round: a goal "in every run" is met when the worst
# is), the number of rounds, and both peaks (the largest of the rounds).
# Leaves vergla's peak in vergla_peak.
against_peer() {
  local stem="$1" peer="$2" runs="$3" block="$4" output="$5" k
  shift 5
  local vergla_best="" peer_best="" best="" worst="" round
  vergla_peak=0
  local peer_peak=0
  vergla_folder "${stem}" "${block}"
  for ((k = 0; k < runs; ++k)); do
    measure_vergla "${dir}"
    local vergla_wall="${wall}"
    ((peak > vergla_peak)) && vergla_peak="${peak}"
    measure "${output}" "$@"
    ((peak > peer_peak)) && peer_peak="${peak}"
    round="$(ratio "${vergla_wall}" "${wall}")"
    if [[ -z "${best}" ]] || less_than "${round}" "${best}"; then best="${round}"; fi
    if [[ -z "${worst}" ]] || less_than "${worst}" "${round}"; then worst="${round}"; fi
    if [[ -z "${vergla_best}" ]] || less_than "${vergla_wall}" "${vergla_best}"; then vergla_best="${vergla_wall}"; fi
    if [[ -z "${peer_best}" ]] || less_than "${wall}" "${peer_best}"; then peer_best="${wall}"; fi
  done
  figure "${stem}_vergla_wall" "${vergla_best}" s
  figure "${stem}_${peer}_wall" "${peer_best}" s
  figure "${stem}_vergla_to_${peer}_ratio" "$(ratio "${vergla_best}" "${peer_best}")" ratio
  figure "${stem}_vergla_to_${peer}_best_ratio" "${best}" ratio
  figure "${stem}_vergla_to_${peer}_worst_ratio" "${worst}" ratio
  figure "${stem}_rounds" "${runs}" count
  figure "${stem}_vergla_peak_memory" "$(mb "${vergla_peak}")" MB
  figure "${stem}_${peer}_peak_memory" "$(mb "${peer_peak}")" MB
}

# The peers: GNU diff's minimal listing of every line, git's minimal diff of
# two files outside a repository.
diff_minimal=(diff --minimal --unchanged-line-format='  %L' --old-line-format='- %L'
  --new-line-format='+ %L')
git_minimal=(git diff --no-index --minimal --no-color)

# vergla_peak per input byte: $1 kilobytes against the files $2 and $3.
per_input() {
  python3 -c "import os, sys; print('%.3f' % (int(sys.argv[1]) * 1024 / (os.path.getsize(sys.argv[2]) + os.path.getsize(sys.argv[3]))))" "$1" "$2" "$3"
}

# heavy_figures <stem prefix>: the figures of the shapes with goals against a
# peer, each in rounds (VERGLA_BENCH_ROUNDS, default 5 for the first, 3 for
# the others): the 1% pair of N lines against diff's minimal listing, the 20%
# pair against git's minimal diff, and a 1% pair of 5 N lines against git's
# minimal diff with vergla's peak memory over the size of both inputs (that
# pair is written, measured and removed).
heavy_figures() {
  local prefix="$1" data="${scratch}/data" large="${scratch}/large"
  against_peer "${prefix}_sed" diff_minimal "${VERGLA_BENCH_ROUNDS:-5}" \
    "$(sed_list "${data}/sed_old.txt" "${data}/sed_new.txt")" "${scratch}/diff.out" \
    "${diff_minimal[@]}" "${data}/sed_old.txt" "${data}/sed_new.txt"
  rm -f "${scratch}/diff.out"
  command -v git > /dev/null || return 0
  against_peer "${prefix}_sed20" git_minimal "${VERGLA_BENCH_ROUNDS:-3}" \
    "$(sed_list "${data}/sed20_old.txt" "${data}/sed20_new.txt")" "${scratch}/git.out" \
    "${git_minimal[@]}" "${data}/sed20_old.txt" "${data}/sed20_new.txt"
  python3 "${bench_dir}/make_bench_files.py" "${large}" --lines "$((lines * 5))" --only sed
  against_peer "${prefix}_sed5" git_minimal "${VERGLA_BENCH_ROUNDS:-3}" \
    "$(sed_list "${large}/sed_old.txt" "${large}/sed_new.txt")" "${scratch}/git.out" \
    "${git_minimal[@]}" "${large}/sed_old.txt" "${large}/sed_new.txt"
  figure "${prefix}_sed5_vergla_peak_memory_per_input_byte" \
    "$(per_input "${vergla_peak}" "${large}/sed_old.txt" "${large}/sed_new.txt")" ratio
  rm -rf "${large}" "${scratch}/git.out" "${scratch}/${prefix}_sed5"
}
