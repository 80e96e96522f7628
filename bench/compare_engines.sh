#!/usr/bin/env bash
# Runs engine_limit_bench built on a base commit and on this tree in turn, in
# one session, and prints base seconds, these seconds and their ratio per key
# (the best over the rounds). The base is built in a temporary worktree with
# this tree's bench sources, so both measure the very same cases.
#
#   bench/compare_engines.sh BASE_COMMIT [ROUNDS] [-- engine_limit_bench options]
set -euo pipefail
base=$1
rounds=${2:-2}
shift $(( $# >= 2 ? 2 : 1 ))
[[ ${1:-} == -- ]] && shift
here=$(cd "$(dirname "$0")/.." && pwd)
work=${TMPDIR:-/tmp}/velmora-compare-$(git -C "$here" rev-parse --short "$base")
if [[ ! -d $work ]]; then
  git -C "$here" worktree add --detach "$work" "$base" >/dev/null
fi
cp "$here"/bench/{engine_limit_bench.cpp,alpine_dem.h,machine_ceiling.h,quiet_platform.h,timed_run.h} "$work/bench/"
cmake -S "$work" -B "$work/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/build" -j6 --target engine_limit_bench >/dev/null
cmake --build "$here/build" -j6 --target engine_limit_bench >/dev/null
out=$(mktemp -d)
for ((i = 0; i < rounds; ++i)); do
  "$work/build/bench/engine_limit_bench" "$@" | tee -a "$out/base.txt"
  "$here/build/bench/engine_limit_bench" "$@" | tee -a "$out/new.txt"
done
echo
echo "| key | base s | new s | base / new |"
echo "|---|---|---|---|"
awk '
  FNR == 1 { side = (FILENAME ~ /base/) ? "b" : "n" }
  $1 == "@" { k = $2; v = $3 + 0
    if (!(k in order)) { order[k] = ++n; keys[n] = k }
    if (side == "b") { if (!(k in b) || v < b[k]) b[k] = v }
    else { if (!(k in w) || v < w[k]) w[k] = v } }
  END { for (i = 1; i <= n; ++i) { k = keys[i]
          if (k == "ceiling") printf "| %s | %.2f | %.2f | |\n", k, b[k], w[k]
          else printf "| %s | %.3f | %.3f | %.2f |\n", k, b[k], w[k], b[k] / w[k] } }
' "$out/base.txt" "$out/new.txt"
rm -rf "$out"
