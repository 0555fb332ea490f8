#!/usr/bin/env bash
# Whole-tool figures of the Windows build under wine: the shapes with goals
# against a peer (setup.bash, heavy_figures), each figure named e2e_wine_...
# and measured against the same Linux peer in the same run.
#
#   bench/end_to_end_wine.sh       (VERGLA_WINDOWS_BINARY=<path> to use a built
#                                   vergla.exe, else build-windows/entry/vergla.exe
#                                   of the windows-cross preset; the other
#                                   settings as bench/end_to_end.sh)
#
# Prints nothing when wine or the Windows build is not there. Peak memory is
# that of the wine process that runs the program.
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/setup.bash"
windows_binary="${VERGLA_WINDOWS_BINARY:-$(dirname "$(dirname "${BASH_SOURCE[0]}")")/build-windows/entry/vergla.exe}"
command -v wine > /dev/null && [[ -f "${windows_binary}" ]] || exit 0
windows_binary="$(cd "$(dirname "${windows_binary}")" && pwd)/$(basename "${windows_binary}")"
bench_setup vergla_wine_bench vergla

# A prefix of its own, made once for the whole script, so that the runs
# measure the program and not the making of wine's state.
export WINEPREFIX="${scratch}/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
trap 'wineserver -k 2> /dev/null || true; rm -rf "${scratch}"' EXIT
wineboot -i > /dev/null 2>&1
vergla_command=(wine "${windows_binary}")

heavy_figures e2e_wine
