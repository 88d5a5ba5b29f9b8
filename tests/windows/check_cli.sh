#!/usr/bin/env bash
# pitwright-cli.exe as a Windows user runs it: a game in a folder named
# beyond ASCII, given once as a path that begins with "/" and once with its
# drive; a change applied, read back and exported; no temporary file left.
# Usage: check_cli.sh EMULATOR CLI.exe WORK_DIR
set -euo pipefail
run="$1"
cli="$2"
work="$3"
rm -rf "$work"
mkdir -p "$work"
game="$work/Grand Prix é 4"
fail() {
    echo "FAILED: $*"
    exit 1
}

"$run" "$cli" make-demo-game "$game" || fail "make-demo-game into $game"
[ -f "$game/GP4.exe" ] || fail "no GP4.exe in $game"
"$run" "$cli" dump --game "Z:$game" >"$work/dump.json" || fail "dump --game Z:$game"
grep -q '"build": 102' "$work/dump.json" || fail "dump shows no build 102"

printf '{"teams": {"3": {"TN": "zéta"}}}' >"$work/changes é.json"
"$run" "$cli" apply --game "$game" --set "$work/changes é.json" || fail "apply"
"$run" "$cli" dump --game "$game" >"$work/after.json" || fail "dump after apply"
grep -q '"TN": "zéta"' "$work/after.json" || fail "the applied team name is not read back"
"$run" "$cli" export --game "$game" "$work/équipe.car" || fail "export"
[ -s "$work/équipe.car" ] || fail "no team file written"

leftovers="$(find "$work" -name '*.tmp')"
[ -z "$leftovers" ] || fail "temporary files left: $leftovers"
echo "pitwright-cli.exe: paths beyond ASCII and paths that begin with / work"
