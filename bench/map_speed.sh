#!/usr/bin/env bash
# The map and the report of a run's result against the run itself, on the
# synthetic alpine ground (write_alpine_case, maximum velocity, 33°): wall
# seconds and peak memory (/usr/bin/time -v) of `velmora-cli run`, `map
# PROJECT map.png` and `report PROJECT report.html`, the best of ROUNDS, with
# the machine's load beside them. BASE, when set, is another velmora-cli
# (built from an earlier commit) whose map and report are timed in the same
# rounds, in turn with this tree's.
#
#   [BASE=/path/to/velmora-cli] bench/map_speed.sh [ROUNDS] [CELLS...]
set -euo pipefail
rounds=${1:-2}
shift $(( $# >= 1 ? 1 : 0 ))
sizes=("$@")
(( ${#sizes[@]} > 0 )) || sizes=(4000 8000)
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-$here/build}
cli=$build/src/cli/velmora-cli
cmake --build "$build" -j4 --target velmora-cli write_alpine_case >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints "seconds kilobytes" of one command.
measure() {
  /usr/bin/time -v -o "$work/time.txt" "$@" --quiet >/dev/null 2>&1
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0
                for (i = 1; i <= n; ++i) s = s * 60 + t[i] }
              /Maximum resident/ { kb = $2 }
              END { printf "%.2f %d\n", s, kb }' "$work/time.txt"
}

echo "load before: $(uptime)"
echo
echo "| cells | step | seconds | peak MB | / run (time) | / run (memory) |"
echo "|---|---|---|---|---|---|"
for n in "${sizes[@]}"; do
  dir=$work/a$n
  "$build/bench/write_alpine_case" "$dir" "$n" >/dev/null 2>&1
  declare -A best_s=() best_kb=()
  steps=(run map report)
  [[ -n ${BASE:-} ]] && steps+=("base map" "base report")
  for ((i = 0; i < rounds; ++i)); do
    for step in "${steps[@]}"; do
      case $step in
        run) read -r s kb < <(cd "$dir" && measure "$cli" run alpine.prc) ;;
        map) read -r s kb < <(cd "$dir" && measure "$cli" map alpine.prc map.png) ;;
        report) read -r s kb < <(cd "$dir" && measure "$cli" report alpine.prc report.html) ;;
        "base map") read -r s kb < <(cd "$dir" && measure "$BASE" map alpine.prc base.png) ;;
        "base report") read -r s kb < <(cd "$dir" && measure "$BASE" report alpine.prc base.html) ;;
      esac
      if [[ -z ${best_s[$step]:-} ]] || awk "BEGIN { exit !($s < ${best_s[$step]}) }"; then
        best_s[$step]=$s
        best_kb[$step]=$kb
      fi
    done
  done
  for step in "${steps[@]}"; do
    awk -v n="$n" -v step="$step" -v s="${best_s[$step]}" -v kb="${best_kb[$step]}" \
        -v rs="${best_s[run]}" -v rkb="${best_kb[run]}" \
        'BEGIN { printf "| %d² | %s | %.2f | %.0f | %.2f | %.2f |\n", n, step, s, kb / 1024, s / rs, kb / rkb }'
  done
  unset best_s best_kb
  rm -rf "$dir"
done
echo
echo "load after: $(uptime)"
