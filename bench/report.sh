#!/usr/bin/env bash
# Report-page figures: vergla-report on the result of the 1,000,000-line
# shortest-edit-script comparison in which 1% of the lines differ (the sed pair
# of make_bench_files.py).
#
#   bench/report.sh            (VERGLA_BINARY=<path> to use a built vergla; the
#                               report program is taken from beside it, or from
#                               VERGLA_REPORT_BINARY; VERGLA_BENCH_LINES=<n>;
#                               VERGLA_BENCH_REPEAT=<n> runs, best kept)
#
# Prints only "figure-name: value unit" lines: the wall time of writing the
# page, the page's size and the report program's peak memory; then the wall
# time and peak memory of a check of the same run with rules and a baseline
# (written first by --accept) that writes JUnit XML.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/setup.bash"
bench_setup vergla_report_bench vergla vergla-report
report="${VERGLA_REPORT_BINARY:-$(dirname "$(dirname "${binary}")")/report/vergla-report}"
mkdir -p "${scratch}/run"

cd "${scratch}/run"
printf 'NAME_FILE_COMPARE\tlist.txt\nNAME_FILE_OUTPUT_COMPARE\tR\nFILE_INFO1_WARNING_FILE\tw.txt\n' \
  > envdef2.dat
printf 'NAME_FILE_OLD_COMPARE\t%s\nNAME_FILE_NEW_COMPARE\t%s\nSW_KIND_COMPARE_FILE\t3\n/*\n' \
  "${scratch}/data/sed_old.txt" "${scratch}/data/sed_new.txt" > list.txt
"${binary}" < /dev/null > /dev/null 2>&1 || true
ls R1.dat > /dev/null

python3 - "${report}" "${scratch}/run" "${VERGLA_BENCH_REPEAT:-3}" <<'PY'
import os, resource, subprocess, sys, time
report, folder, repeat = sys.argv[1], sys.argv[2], int(sys.argv[3])
best = None
for _ in range(repeat):
    start = time.perf_counter()
    code = subprocess.call([report, folder], stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    if code != 0:
        sys.exit("vergla-report ended with exit code %d" % code)
    best = wall if best is None else min(best, wall)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
size = os.path.getsize(os.path.join(folder, "R.html"))
print("report_sed_1pct_page_wall: %.3f s" % best)
print("report_sed_1pct_page_size: %.1f MB" % (size / 1e6))
print("report_sed_1pct_peak_memory: %.1f MB" % (peak / 1024))
PY

printf 'ignore-columns 1-8\nignore-pattern [A-Z]+\nignore-columns 40-\n' > "${scratch}/rules.txt"
"${report}" --check "${scratch}/run" --rules "${scratch}/rules.txt" \
  --accept "${scratch}/accepted.txt" > /dev/null 2>&1 || true
python3 - "${report}" "${scratch}" "${VERGLA_BENCH_REPEAT:-3}" <<'PY'
import os, resource, subprocess, sys, time
report, scratch, repeat = sys.argv[1], sys.argv[2], int(sys.argv[3])
best = None
for _ in range(repeat):
    start = time.perf_counter()
    code = subprocess.call([report, "--check", os.path.join(scratch, "run"),
                            "--rules", os.path.join(scratch, "rules.txt"),
                            "--baseline", os.path.join(scratch, "accepted.txt"),
                            "--junit", os.path.join(scratch, "report.xml")],
                           stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    if code != 0:
        sys.exit("vergla-report --check ended with exit code %d" % code)
    best = wall if best is None else min(best, wall)
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
print("report_sed_1pct_check_wall: %.3f s" % best)
print("report_sed_1pct_check_peak_memory: %.1f MB" % (peak / 1024))
PY
