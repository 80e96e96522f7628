#!/usr/bin/env bash
# The multi-machine program on one machine: velmora-mpi on the alpine case
# with R processes of T threads each (THREADS=T, default 1) against
# velmora-cli --threads R·T, for each R given: wall times, their ratio
# (velmora-cli's time over velmora-mpi's: 1 when the processes lose nothing),
# each program's peak resident memory (GNU time's %M, the ru_maxrss getrusage
# gives for a finished child; for velmora-mpi the largest process's), and a
# check that every output is the bytes of velmora-cli's. ENDING=tif takes
# the DEM and the source grid from GeoTIFFs and writes a GeoTIFF (default
# asc: ESRI text). MPI_OPTIONS are added to velmora-mpi's options
# (--tile-rows 64, say). The machine's load (uptime) is printed before and
# after.
#   [THREADS=T] [ENDING=tif] [MPI_OPTIONS=...] bench/mpi_scaling.sh BUILD_DIR CELLS [METHOD] [RANKS...]
set -euo pipefail
build=$1 cells=$2 method=${3:-3} ending=${ENDING:-asc} threads=${THREADS:-1}
shift $(($# < 3 ? $# : 3))
ranks=("$@")
[ ${#ranks[@]} -gt 0 ] || ranks=(1 2 4 8)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/write_alpine_case" "$work" "$cells" "$method" "$ending"
root=()
[ "$(id -u)" -eq 0 ] && root=(--allow-run-as-root)
# Threads of a process are not held to one core.
[ "$threads" -gt 1 ] && root+=(--bind-to none)

seconds() { date +%s.%N; }
since() { echo "$(seconds) $1" | awk '{print $1 - $2}'; }
peak_mb() { sort -n "$@" | tail -1 | awk '{printf "%.0f", $1 / 1024}'; }

echo "load before: $(uptime)"
for n in "${ranks[@]}"; do
  all=$((n * threads))
  start=$(seconds)
  /usr/bin/time -f %M -o "$work/cli.mem" "$build/src/cli/velmora-cli" run "$work/alpine.prc" \
    --quiet --threads "$all"
  cli_s=$(since "$start")
  mv "$work/output.$ending" "$work/reference.$ending"
  rm -f "$work"/rank.*.mem
  start=$(seconds)
  # shellcheck disable=SC2086
  mpirun "${root[@]}" --oversubscribe -n "$n" bash -c \
    '/usr/bin/time -f %M -o "$0/rank.$OMPI_COMM_WORLD_RANK.mem" "$1" run "$0/alpine.prc" --threads "$2" $3' \
    "$work" "$build/src/mpi/velmora-mpi" "$threads" "${MPI_OPTIONS:-}"
  s=$(since "$start")
  cmp -s "$work/output.$ending" "$work/reference.$ending" && same=identical || same=DIFFERENT
  printf '%d x %d: velmora-cli --threads %d %.2f s, peak %s MB; velmora-mpi %.2f s, ratio %.2f, peak per process %s MB (largest); output %s\n' \
    "$n" "$threads" "$all" "$cli_s" "$(peak_mb "$work/cli.mem")" "$s" \
    "$(echo "$cli_s $s" | awk '{print $1 / $2}')" "$(peak_mb "$work"/rank.*.mem)" "$same"
  rm -f "$work/output.$ending" "$work/reference.$ending"
done
echo "load after: $(uptime)"
