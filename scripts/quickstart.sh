#!/usr/bin/env bash
# Installs what is missing, builds, and runs the bundled example project.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
if [ -x build/src/cli/velmora-cli ] && [ -f examples/alpine/alpine.prc ]; then
  build/src/cli/velmora-cli run examples/alpine/alpine.prc
  echo "Result written to examples/alpine/output/velocity.asc (block velocities in m/s, ESRI ASCII grid)"
  build/src/cli/velmora-cli render examples/alpine/output/velocity.asc examples/alpine/output/velocity.png
  build/src/cli/velmora-cli render examples/alpine/dem.asc examples/alpine/output/dem.png
  echo "Pictures of the result and the DEM: examples/alpine/output/velocity.png, dem.png"
  build/src/cli/velmora-cli map examples/alpine/alpine.prc examples/alpine/output/velocity_map.png
  echo "Map of the velocities over the hillshade: examples/alpine/output/velocity_map.png (.pgw world file beside it)"
  build/src/cli/velmora-cli report examples/alpine/alpine.prc examples/alpine/output/report.html
  echo "Report of the run (parameters, input files, map, statistics): examples/alpine/output/report.html"
  out=examples/alpine/output
  build/src/cli/velmora-cli frequency examples/alpine/hazard.prc $out/frequency.asc \
    --rate 0.00002 --mean 33 --sd 2 --energy 30,300
  build/src/cli/velmora-cli hazard $out/frequency.asc $out/hazard.tif --zones $out/hazard_zones.gpkg
  build/src/cli/velmora-cli map $out/hazard.tif $out/hazard_map.png --quantity hazard \
    --dem examples/alpine/dem.asc --sources examples/alpine/sources.asc --title "Rockfall hazard"
  build/src/cli/velmora-cli run examples/alpine/hazard.prc
  build/src/cli/velmora-cli report examples/alpine/hazard.prc $out/hazard_report.html --hazard $out/hazard.tif
  echo "Hazard: blocks a year per cell in $out/frequency.asc (and _30kJ, _300kJ), classes in hazard.tif, zones in hazard_zones.gpkg, map hazard_map.png, report hazard_report.html"
fi
if [ -x build/src/gui/velmora ]; then
  echo "Start the window with: build/src/gui/velmora"
fi
