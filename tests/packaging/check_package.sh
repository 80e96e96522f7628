#!/usr/bin/env bash
# Builds the Debian package from the build tree's programs (no rebuild),
# unpacks it into a temporary root and checks what a machine would get:
# the layout, the control fields, the versions the programs report, the
# example running from its installed copy, the desktop entry, the project
# file type, and lintian without errors.
# Usage: check_package.sh CPACK BUILD_DIR VERSION HAS_MPI
set -euo pipefail
cpack=$1 build=$2 version=$3 has_mpi=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
arch=$(dpkg --print-architecture)
deb="$work/out/velmora_${version}_${arch}.deb"
[ -f "$deb" ] || { ls "$work/out" >&2; echo "FAIL: no $(basename "$deb")" >&2; exit 1; }

# Control fields; dpkg-shlibdeps must have found the Qt and C++ libraries.
field() { dpkg-deb --field "$1" "$2"; }
[ "$(field "$deb" Package)" = velmora ] || fail "package name $(field "$deb" Package)"
[ "$(field "$deb" Version)" = "$version" ] || fail "package version $(field "$deb" Version)"
[ "$(field "$deb" Architecture)" = "$arch" ] || fail "architecture $(field "$deb" Architecture)"
depends=$(field "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6 libpng16-16; do
  [[ $depends == *"$library "* || $depends == *"$library," || $depends == *"$library" ]] ||
    fail "Depends lacks $library: $depends"
done
[ "$(field "$deb" Suggests)" = "qgis, python3-qgis" ] || fail "Suggests: $(field "$deb" Suggests)"

root="$work/root"
dpkg-deb -x "$deb" "$root"
icons=usr/share/icons/hicolor
expected=(
  usr/bin/velmora usr/bin/velmora-cli
  usr/share/man/man1/velmora.1.gz usr/share/man/man1/velmora-cli.1.gz
  usr/share/applications/velmora.desktop
  usr/share/mime/packages/velmora.xml
  $icons/scalable/apps/velmora.svg
  usr/share/bash-completion/completions/velmora-cli
  usr/share/velmora/examples/alpine/alpine.prc
  usr/share/velmora/examples/alpine/dem.asc
  usr/share/velmora/examples/alpine/sources.asc
  usr/share/doc/velmora/copyright usr/share/doc/velmora/changelog.gz
  usr/share/doc/velmora/README.md
  usr/share/qgis/python/plugins/velmora_processing/metadata.txt
  usr/share/qgis/python/plugins/velmora_processing/__init__.py
)
for size in 16 22 24 32 48 64 128 256; do expected+=("$icons/${size}x${size}/apps/velmora.png"); done
for path in "${expected[@]}"; do [ -f "$root/$path" ] || fail "missing /$path"; done
[ -d "$root/usr/share/velmora/examples/alpine/output" ] || fail "missing the example's output folder"
# Nothing outside /usr, no other program (the tests, the generator, the
# multi-machine program), and each PNG of the size its folder names.
outside=$(cd "$root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "outside /usr: $outside"
programs=$(cd "$root/usr/bin" && ls | tr '\n' ' ')
[ "$programs" = "velmora velmora-cli " ] || fail "programs in /usr/bin: $programs"
for size in 16 22 24 32 48 64 128 256; do
  file -b "$root/$icons/${size}x${size}/apps/velmora.png" | grep -q "PNG image data, $size x $size," ||
    fail "$size x $size icon: $(file -b "$root/$icons/${size}x${size}/apps/velmora.png")"
done

# One version everywhere: the programs, the manual pages, the change log.
[ "$("$root/usr/bin/velmora-cli" --version)" = "velmora-cli $version" ] || fail "velmora-cli --version"
[ "$("$root/usr/bin/velmora" --version)" = "velmora $version" ] || fail "velmora --version"
"$root/usr/bin/velmora" --help | grep -q '^Usage: velmora \[OPTIONS\] \[PROJECT\]$' || fail "velmora --help"
for page in velmora velmora-cli; do
  zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH .*$version" || fail "$page(1) version"
done
zcat "$root/usr/share/doc/velmora/changelog.gz" | head -n 1 | grep -q "^velmora ($version)" ||
  fail "the change log's first entry is not $version"
zcat "$root/usr/share/man/man1/velmora-cli.1.gz" | grep -q '^\.SS run$' ||
  fail "velmora-cli(1) has no run subcommand section"

# The installed example runs from a copy and gives what the build tree's
# batch tool gives.
for side in installed built; do
  mkdir -p "$work/$side"
  cp -r "$root/usr/share/velmora/examples/alpine" "$work/$side/"
done
"$root/usr/bin/velmora-cli" run --quiet "$work/installed/alpine/alpine.prc" || fail "installed example run"
"$build/src/cli/velmora-cli" run --quiet "$work/built/alpine/alpine.prc" || fail "built example run"
cmp -s "$work/installed/alpine/output/velocity.asc" "$work/built/alpine/output/velocity.asc" ||
  fail "the installed example's result differs from the build tree's"

desktop-file-validate "$root/usr/share/applications/velmora.desktop" || fail "desktop-file-validate"

# *.prc must map to the project type above the other types that claim the
# ending: a MIME database of the system's types and ours, its globs by weight.
mkdir -p "$work/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$root/usr/share/mime/packages/velmora.xml" \
  "$work/mime/packages/"
update-mime-database "$work/mime" >/dev/null 2>&1 || fail "update-mime-database"
first=$(grep ':\*\.prc$' "$work/mime/globs2" | sort -t: -k1,1nr | head -n 1)
[ "$first" = "60:application/x-velmora-project:*.prc" ] || fail "*.prc is first $first"

if ! lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log" >&2
  fail "lintian reports errors"
fi

if [ "$has_mpi" = 1 ]; then
  mpi_deb="$work/out/velmora-mpi_${version}_${arch}.deb"
  if [ -f "$mpi_deb" ]; then
    dpkg-deb -c "$mpi_deb" | grep ' \./usr/bin/velmora-mpi$' >/dev/null || fail "velmora-mpi not in its package"
    lintian --fail-on error "$mpi_deb" >"$work/lintian-mpi.log" 2>&1 ||
      { cat "$work/lintian-mpi.log" >&2; fail "lintian reports errors on velmora-mpi"; }
  else
    fail "no $(basename "$mpi_deb")"
  fi
fi

[ "$failures" -eq 0 ] || exit 1
echo "package $(basename "$deb") checked"
