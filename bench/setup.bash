# The common start of the whole-tool benchmark scripts; sourced by them, never
# run on its own (bench/run runs only the *.sh scripts).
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
