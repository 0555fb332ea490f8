#!/usr/bin/env bash
# Report-page figures: vergla-report on the results of two 1,000,000-line
# shortest-edit-script comparisons, one in which 1% of the lines differ (the
# sed pair of make_bench_files.py), one in which every record differs in one
# field; and the run's page loaded in headless chromium (when it is there).
#
#   bench/report.sh            (VERGLA_BINARY=<path> to use a built vergla; the
#                               report program is taken from beside it, or from
#                               VERGLA_REPORT_BINARY; VERGLA_BENCH_LINES=<n>;
#                               VERGLA_BENCH_REPEAT=<n> runs, best kept)
#
# Prints only "figure-name: value unit" lines: for each run the wall time of
# writing the pages, their sizes, the report program's peak memory, and
# chromium's load time and renderer peak memory for the run's page; then the
# wall time and peak memory of a check of the 1% run with rules and a baseline
# (written first by --accept) that writes JUnit XML.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/setup.bash"
bench_setup vergla_report_bench vergla vergla-report
report="${VERGLA_REPORT_BINARY:-$(dirname "$(dirname "${binary}")")/report/vergla-report}"

# Two runs of 1,000,000 lines each by shortest edit script: the sed pair (1% of
# the lines differ), and a pair in which every record differs in one field
# (its date), so that every old line is old-only and every new line new-only
# and the page pairs them all.
awk '{print "2026-12-24 " $0}' "${scratch}/data/sed_old.txt" > "${scratch}/data/dated_old.txt"
awk '{print "2026-12-25 " $0}' "${scratch}/data/sed_old.txt" > "${scratch}/data/dated_new.txt"
for name in sed dated; do
  mkdir -p "${scratch}/${name}"
  cd "${scratch}/${name}"
  printf 'NAME_FILE_COMPARE\tlist.txt\nNAME_FILE_OUTPUT_COMPARE\tR\nFILE_INFO1_WARNING_FILE\tw.txt\n' \
    > envdef2.dat
  printf 'NAME_FILE_OLD_COMPARE\t%s\nNAME_FILE_NEW_COMPARE\t%s\nSW_KIND_COMPARE_FILE\t3\n/*\n' \
    "${scratch}/data/${name}_old.txt" "${scratch}/data/${name}_new.txt" > list.txt
  "${binary}" < /dev/null > /dev/null 2>&1 || true
  ls R1.dat > /dev/null
done

chromium="${VERGLA_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}"
python3 - "${report}" "${scratch}" "${VERGLA_BENCH_REPEAT:-3}" "${chromium}" \
  "${bench_dir}/page_load.py" <<'PY'
import os, resource, subprocess, sys, time
report, scratch, repeat, chromium, page_load = sys.argv[1:6]
repeat = int(repeat)
for name, figure in (("sed", "sed_1pct"), ("dated", "all_differ")):
    folder = os.path.join(scratch, name)
    best = None
    peak = 0
    for _ in range(repeat):
        start = time.perf_counter()
        child = subprocess.Popen([report, folder], stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, code, usage = os.wait4(child.pid, 0)
        wall = time.perf_counter() - start
        if os.waitstatus_to_exitcode(code) != 0:
            sys.exit("vergla-report ended with exit code %d" % os.waitstatus_to_exitcode(code))
        best = wall if best is None else min(best, wall)
        peak = max(peak, usage.ru_maxrss)
    page = os.path.join(folder, "R.html")
    parts = os.path.join(folder, "R-blocks")
    part_sizes = [os.path.getsize(os.path.join(parts, f)) for f in os.listdir(parts)] \
        if os.path.isdir(parts) else []
    print("report_%s_page_wall: %.3f s" % (figure, best))
    print("report_%s_page_size: %.1f MB" % (figure, os.path.getsize(page) / 1e6))
    print("report_%s_continuation_pages: %d" % (figure, len(part_sizes)))
    print("report_%s_largest_continuation_page: %.1f MB"
          % (figure, max(part_sizes, default=0) / 1e6))
    print("report_%s_all_pages_size: %.1f MB"
          % (figure, (os.path.getsize(page) + sum(part_sizes)) / 1e6))
    print("report_%s_peak_memory: %.1f MB" % (figure, peak / 1024))
    if chromium:
        load, renderer = subprocess.check_output(
            ["python3", page_load, chromium, page], text=True).split()
        print("report_%s_chromium_load: %s s" % (figure, load))
        print("report_%s_chromium_renderer_peak: %s MB" % (figure, renderer))
PY

printf 'ignore-columns 1-8\nignore-pattern [A-Z]+\nignore-columns 40-\n' > "${scratch}/rules.txt"
"${report}" --check "${scratch}/sed" --rules "${scratch}/rules.txt" \
  --accept "${scratch}/accepted.txt" > /dev/null 2>&1 || true
python3 - "${report}" "${scratch}" "${VERGLA_BENCH_REPEAT:-3}" <<'PY'
import os, resource, subprocess, sys, time
report, scratch, repeat = sys.argv[1], sys.argv[2], int(sys.argv[3])
best = None
for _ in range(repeat):
    start = time.perf_counter()
    code = subprocess.call([report, "--check", os.path.join(scratch, "sed"),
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
