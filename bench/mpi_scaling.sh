#!/usr/bin/env bash
# The multi-machine program on one machine: velmora-mpi on the alpine case
# with 1, 2, 4 and 8 processes against velmora-cli, wall time and each
# process's peak resident memory (GNU time's %M, the ru_maxrss getrusage
# gives for a finished child), and a check that every output is the bytes
# of velmora-cli's. ENDING=tif takes the DEM and the source grid from
# GeoTIFFs and writes a GeoTIFF (default asc: ESRI text).
#   [ENDING=tif] bench/mpi_scaling.sh BUILD_DIR CELLS [METHOD] [RANKS...]
set -euo pipefail
build=$1 cells=$2 method=${3:-3} ending=${ENDING:-asc}
shift $(($# < 3 ? $# : 3))
ranks=("$@")
[ ${#ranks[@]} -gt 0 ] || ranks=(1 2 4 8)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/write_alpine_case" "$work" "$cells" "$method" "$ending"
root=()
[ "$(id -u)" -eq 0 ] && root=(--allow-run-as-root)

seconds() { date +%s.%N; }
since() { echo "$(seconds) $1" | awk '{print $1 - $2}'; }
peak_mb() { sort -n "$@" | tail -1 | awk '{printf "%.0f", $1 / 1024}'; }

start=$(seconds)
/usr/bin/time -f %M -o "$work/cli.mem" "$build/src/cli/velmora-cli" run "$work/alpine.prc" --quiet --threads 1
cli_s=$(since "$start")
mv "$work/output.$ending" "$work/reference.$ending"
printf 'velmora-cli, 1 thread: %.2f s, peak %s MB\n' "$cli_s" "$(peak_mb "$work/cli.mem")"

base=""
for n in "${ranks[@]}"; do
  rm -f "$work"/rank.*.mem
  start=$(seconds)
  mpirun "${root[@]}" --oversubscribe -n "$n" bash -c \
    '/usr/bin/time -f %M -o "$0/rank.$OMPI_COMM_WORLD_RANK.mem" "$1" run "$0/alpine.prc"' \
    "$work" "$build/src/mpi/velmora-mpi"
  s=$(since "$start")
  [ -n "$base" ] || base=$s
  cmp -s "$work/output.$ending" "$work/reference.$ending" && same=identical || same=DIFFERENT
  printf 'velmora-mpi, %d processes: %.2f s, speed-up %.2f, peak per process %s MB (largest), output %s\n' \
    "$n" "$s" "$(echo "$base $s" | awk '{print $1 / $2}')" "$(peak_mb "$work"/rank.*.mem)" "$same"
  rm -f "$work/output.$ending"
done
