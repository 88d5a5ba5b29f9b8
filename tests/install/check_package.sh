#!/usr/bin/env bash
# Builds the Debian package of the build, checks it with lintian (no error,
# no warning), unpacks it into a throwaway root and runs the programs from
# there: the command line writes a demo game, and the window draws a preview
# picture of it, which must be the build's own picture, so the unpacked
# program found its CamTextures.
# Usage: check_package.sh BUILD_DIR WORK_DIR
set -euo pipefail
build="$1"
work="$2"

missing=()
command -v dpkg-shlibdeps >/dev/null || missing+=("dpkg-shlibdeps (package dpkg-dev)")
command -v file >/dev/null || missing+=("file (package file)")
command -v lintian >/dev/null || missing+=("lintian (package lintian)")
command -v xvfb-run >/dev/null || missing+=("xvfb-run (package xvfb)")
if [ ${#missing[@]} -gt 0 ]; then
    echo "SKIPPED: not installed: ${missing[*]}; scripts/test installs them"
    exit 77
fi

rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" ||
    { cat "$work/cpack.log"; exit 1; }
debs=("$work/package"/pitwright_*_"$(dpkg --print-architecture)".deb)
[ -f "${debs[0]}" ] || { echo "no package:"; ls "$work/package"; exit 1; }
deb="${debs[0]}"
echo "built $(basename "$deb")"
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 ||
    { echo "the dependencies were not computed from the programs:"; dpkg-deb -f "$deb" Depends; exit 1; }

# lintian must find no error and no warning (overrides carry their reasons).
lintian --fail-on error,warning "$deb"

root="$work/root"
dpkg-deb -x "$deb" "$root"
"$root/usr/bin/pitwright-cli" make-demo-game "$work/game"
# Without its CamTextures the window would stop at a message and wait.
for program in "$root/usr/bin/pitwright" "$build/src/app/pitwright"; do
    out="$work/$(basename "$(dirname "$(readlink -f "$program")")").png"
    XDG_CONFIG_HOME="$work/config" timeout 120 xvfb-run -a "$program" --game "$work/game" \
        --picture "$out" --team 3 --camera 2
done
cmp "$work/pitwright.png" "$work/app.png" ||
    { echo "the unpacked window drew another picture than the build's"; exit 1; }
echo "the unpacked programs ran: a demo game and its preview picture"
