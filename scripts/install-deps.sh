#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# Runs apt-get only as root; otherwise it names what is missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev libpng-dev
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev libgl1-mesa-dev
  gdal-bin libgdal-dev
  libopenmpi-dev openmpi-bin libssl-dev
  python3-qgis qgis-providers
  grass-core
  xvfb xauth xdotool openbox imagemagick fonts-liberation dbus-bin at-spi2-core gir1.2-atspi-2.0 python3-gi
  clang-14 libclang-rt-14-dev
  dpkg-dev file help2man librsvg2-bin desktop-file-utils shared-mime-info lintian man-db
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages (run as root to install): ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
