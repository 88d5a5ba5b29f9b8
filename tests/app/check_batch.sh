#!/bin/sh
# The window's batch modes on damaged games and folders: every run ends by
# itself within seconds with its messages on stderr; a failed import or no
# game exits non-zero; --help and --version need no display.
# Usage: check_batch.sh PITWRIGHT PITWRIGHT-CLI WORK-FOLDER (under xvfb-run)
set -u
app=$1
cli=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
export XDG_CONFIG_HOME="$work/config"
failed=0

fail() {
    echo "FAIL $*"
    failed=1
}

# expect: ok (exit 0 and a picture), failed (non-zero), any (either)
run() {
    expect=$1
    name=$2
    shift 2
    timeout 60 "$app" "$@" >"$work/$name.out" 2>"$work/$name.err" </dev/null
    rc=$?
    if [ "$rc" -eq 124 ]; then
        fail "$name: still waiting after 60 seconds"
        return
    fi
    case $expect in
    ok) [ "$rc" -eq 0 ] || fail "$name: exit $rc" ;;
    failed) [ "$rc" -ne 0 ] || fail "$name: exit 0" ;;
    esac
    if [ "$expect" = failed ] && ! grep -q '^message: ' "$work/$name.err"; then
        fail "$name: no message on stderr"
    fi
    if [ "$rc" -eq 0 ] && [ -n "${picture:-}" ] && [ ! -s "$picture" ]; then
        fail "$name: exit 0 without a picture"
    fi
}

game() {
    "$cli" make-demo-game "$work/$1" >/dev/null 2>&1 || fail "make-demo-game $1"
    echo "$work/$1"
}

cut_to() { # FILE BYTES
    head -c "$2" "$1" >"$1.cut" && mv "$1.cut" "$1"
}

picture="$work/good.png"
run ok good --game "$(game good)" --picture "$picture"

picture="$work/nogame.png"
run failed nogame --game "$work/nowhere" --picture "$picture"
[ -e "$picture" ] && fail "nogame: a picture was written"

g=$(game shortexe)
cut_to "$g/GP4.exe" 400
picture="$work/shortexe.png"
run failed shortexe --game "$g" --picture "$picture"
[ -e "$picture" ] && fail "shortexe: a picture was written after a failed import"

g=$(game nowad)
rm "$g/cars.wad"
picture="$work/nowad.png"
run any nowad --game "$g" --picture "$picture"

g=$(game emptywad)
: >"$g/cars.wad"
picture="$work/emptywad.png"
run any emptywad --game "$g" --picture "$picture"

g=$(game shortwad)
cut_to "$g/cars.wad" 5000
picture="$work/shortwad.png"
run any shortwad --game "$g" --picture "$picture"

g=$(game badstate)
printf '\377\377\377\377' | dd of="$g/f1gstate.sav" bs=1 seek=100 conv=notrunc 2>/dev/null
picture="$work/badstate.png"
run any badstate --game "$g" --picture "$picture"

g=$(game nostate)
rm "$g/f1gstate.sav"
picture="$work/nostate.png"
run ok nostate --game "$g" --picture "$picture"
grep -q "^message: Sorry but f1gstate.sav file can't be found." "$work/nostate.err" ||
    fail "nostate: the message did not reach stderr"

# The program's own pictures beside it: missing, cut short, or a picture
# that claims a huge size.
prog="$work/prog"
mkdir -p "$prog"
cp "$app" "$prog/pitwright"
g=$(game camtextures)
picture="$work/nocam.png"
timeout 60 "$prog/pitwright" --game "$g" --picture "$picture" >"$work/nocam.out" \
    2>"$work/nocam.err" </dev/null
rc=$?
[ "$rc" -ne 124 ] || fail "nocam: still waiting after 60 seconds"
grep -q '^message: ' "$work/nocam.err" || fail "nocam: no message on stderr"
"$cli" make-camtextures "$prog/CamTextures" >/dev/null 2>&1 || fail "make-camtextures"
cut_to "$prog/CamTextures/PW-Arm.tga" 30
printf 'BM\377\377\377\177' | dd of="$prog/CamTextures/PW-Tread.bmp" bs=1 conv=notrunc 2>/dev/null
printf '\377\377\377\177' | dd of="$prog/CamTextures/PW-Glove.tga" bs=1 seek=12 conv=notrunc 2>/dev/null
picture="$work/badcam.png"
timeout 60 "$prog/pitwright" --game "$g" --picture "$picture" >"$work/badcam.out" \
    2>"$work/badcam.err" </dev/null
rc=$?
[ "$rc" -ne 124 ] || fail "badcam: still waiting after 60 seconds"
[ "$rc" -eq 0 ] && [ -s "$picture" ] || fail "badcam: exit $rc, no picture"
grep -q '^message: .*PW-Arm.tga' "$work/badcam.err" || fail "badcam: PW-Arm.tga not named"

# The picture's arguments are checked before anything is imported.
picture=""
for args in "--team 11" "--camera 500" "--size 0x10"; do
    # shellcheck disable=SC2086
    timeout 60 "$app" --game "$work/nowhere" --picture "$work/args.png" $args \
        >"$work/args.out" 2>"$work/args.err" </dev/null
    rc=$?
    [ "$rc" -eq 2 ] || fail "$args: exit $rc"
    grep -q '^message: ' "$work/args.err" && fail "$args: imported before checking its arguments"
done

g=$(game screenshot)
rm "$g/cars.wad"
run any screenshot --game "$g" --screenshot "$work/screenshot.png"
run failed screenshot-nogame --game "$work/nowhere" --screenshot "$work/none.png"

# No display at all.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app" --version >"$work/version.out" 2>&1 ||
    fail "--version without a display"
grep -q 'Pitwright 3.0' "$work/version.out" || fail "--version: $(cat "$work/version.out")"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$app" --help >"$work/help.out" 2>&1 ||
    fail "--help without a display"
grep -q -- '--picture' "$work/help.out" || fail "--help: $(cat "$work/help.out")"

exit $failed
