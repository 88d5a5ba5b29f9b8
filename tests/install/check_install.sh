#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that the programs
# find their CamTextures folder, and that the desktop entry and the
# metainfo pass their validators.
# Usage: check_install.sh BUILD_DIR WORK_DIR
set -euo pipefail
build="$1"
prefix="$2/prefix"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for program in pitwright pitwright-cli; do
    link="$prefix/bin/$program"
    [ -x "$link" ] || { echo "missing: $link"; exit 1; }
    real="$(readlink -f "$link")"
    [ -d "$(dirname "$real")/CamTextures" ] || { echo "no CamTextures beside $real"; exit 1; }
done
[ -n "$(ls "$(dirname "$(readlink -f "$prefix/bin/pitwright")")/CamTextures")" ] ||
    { echo "CamTextures is empty"; exit 1; }
"$prefix/bin/pitwright-cli" --help >/dev/null
QT_QPA_PLATFORM=offscreen "$prefix/bin/pitwright" --help >/dev/null

desktop="$prefix/share/applications/org.pitwright.Pitwright.desktop"
metainfo="$prefix/share/metainfo/org.pitwright.Pitwright.metainfo.xml"
[ -f "$prefix/share/icons/hicolor/scalable/apps/org.pitwright.Pitwright.svg" ] ||
    { echo "icon not installed"; exit 1; }
skipped=0
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop"
else
    echo "SKIPPED: desktop-file-validate is not installed (package desktop-file-utils)"
    skipped=1
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo"
else
    echo "SKIPPED: appstreamcli is not installed (package appstream)"
    skipped=1
fi
[ "$skipped" -eq 0 ] || exit 77
echo "installed layout and metadata are valid"
