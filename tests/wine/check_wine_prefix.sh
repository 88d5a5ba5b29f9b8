#!/usr/bin/env bash
# Discovery against a real Wine prefix: Wine itself makes a throwaway
# ~/.wine and writes the game's record with `wine reg add` as a 32-bit
# installer does; a demo game goes under its drive_c with its folder named in
# other letter case. `pitwright-cli find-game` must list it, and the window,
# started with no settings at all, must open it without asking and store
# nothing. Skips (77) only when Wine is not installed.
# Usage: check_wine_prefix.sh PITWRIGHT_CLI PITWRIGHT WORK_DIR
set -euo pipefail
cli="$1"
window="$2"
work="$3"

if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
    echo "SKIPPED: Wine is not installed (Debian packages wine and wine64; scripts/test installs them)"
    exit 77
fi

rm -rf "$work"
mkdir -p "$work/home" "$work/config"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
prefix="$HOME/.wine"
# Quiet, with no question about Mono or Gecko, and arguments read as UTF-8
# whatever the machine's locale.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

started=$SECONDS
# The prefix's first start makes it; then the registry must reach the disk.
timeout 600 wine reg add 'HKLM\Software\Infogrames\Grand Prix 4\1.00\Install Dir' \
    /v Directory /d 'C:\Spiele\Großer Preis 4\' /f /reg:32 </dev/null
timeout 120 wineserver -w
echo "prefix made and the record written in $((SECONDS - started)) s"
grep -qF '"Directory"="C:\\Spiele\\Gro\x00dfer Preis 4\\"' "$prefix/system.reg" ||
    { echo "Wine did not write the record as expected:"; grep -A3 Infogrames "$prefix/system.reg"; exit 1; }

"$cli" make-demo-game "$prefix/drive_c/spiele/großer preis 4"
game="$(readlink -f "$prefix/drive_c")/spiele/großer preis 4"

# Discovery reads ~/.wine when WINEPREFIX is not set.
unset WINEPREFIX
listed="$("$cli" find-game)"
echo "$listed"
expected="$game: GP4.exe, build byte 102 ($prefix/system.reg, HKEY_LOCAL_MACHINE\\Software\\Wow6432Node\\Infogrames\\Grand Prix 4\\1.00\\Install Dir = C:\\Spiele\\Großer Preis 4\\)"
grep -qxF "$expected" <<<"$listed" || { echo "find-game did not list: $expected"; exit 1; }

# The window with no settings: the game opens without a question (a question
# would wait for an answer until the timeout).
run_window=(env QT_QPA_PLATFORM=offscreen)
command -v xvfb-run >/dev/null && run_window=(xvfb-run -a)
timeout 120 "${run_window[@]}" "$window" --screenshot "$work/window.png"
[ -s "$work/window.png" ] || { echo "the window saved no picture"; exit 1; }
[ ! -e "$XDG_CONFIG_HOME/Infogrames/Grand Prix 4.conf" ] ||
    { echo "the game's folder was stored"; exit 1; }
! grep -q GP4Path "$XDG_CONFIG_HOME/Quenby's Tools/Pitwright.conf" 2>/dev/null ||
    { echo "GP4Path was stored"; exit 1; }
echo "the game under Wine was found and opened in $((SECONDS - started)) s"
