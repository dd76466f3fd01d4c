#!/bin/sh
# The desktop executable's exit codes: usage on --help (0) and on a bad command line (2, before
# anything touches the player's data folder), and non-zero whenever the game could not do what
# was asked (no display for a window, a QA run without its tables or its hero, a whole-run check
# that ran out of frames, which still prints its summary).
#   exit_codes_cli.sh ZENITH_RUN ASSET_DIR
set -u
exe="$1"
assets=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME CODE COMMAND...: runs the command with a home of its own, checks its exit code.
expect() {
    name="$1"; code="$2"; shift 2
    mkdir -p "$work/$name/home"
    HOME="$work/$name/home" XDG_DATA_HOME="$work/$name/home/data" "$@" > "$work/$name.out" 2> "$work/$name.err"
    rc=$?
    if [ "$rc" -ne "$code" ]; then
        echo "FAILED $name: exit code $rc, expected $code"
        sed 's/^/  | /' "$work/$name.err" | tail -n 5
        failures=$((failures + 1))
    else
        echo "ok $name: exit code $rc"
    fi
}
# has NAME FILE TEXT: the named run's stdout (out) or stderr (err) holds TEXT.
has() {
    if ! grep -qF -- "$3" "$work/$1.$2"; then
        echo "FAILED $1: its std$2 lacks \"$3\""
        failures=$((failures + 1))
    fi
}
untouched() {
    if [ -n "$(find "$work/$1/home" -mindepth 1 -print -quit)" ]; then
        echo "FAILED $1: it wrote into the player's folders:"; find "$work/$1/home" -mindepth 1 | sed 's/^/  | /'
        failures=$((failures + 1))
    fi
}

expect help 0 "$exe" --help
has help out "Usage: zenith-run"
has help out "--data-dir DIR"
expect short_help 0 "$exe" -h
has short_help out "Usage: zenith-run"

expect unknown_flag 2 "$exe" --headless --no-render --frames 5 --data-dri "$work/d"
has unknown_flag err "Unknown flag --data-dri."
has unknown_flag err "Usage: zenith-run"
untouched unknown_flag
expect missing_value 2 "$exe" --headless --no-render --frames
has missing_value err "--frames needs a value (N)."
untouched missing_value

# No display: SDL either cannot start its video or falls back to a driver that shows nothing.
expect no_display 1 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$exe" --frames 5 --data-dir "$work/nd"
has no_display err "run with --headless"
# A driver that shows nothing, asked for by name, is meant: the frames run in an invisible window.
expect dummy_display 0 env SDL_VIDEODRIVER=dummy "$exe" --frames 5 --data-dir "$work/dd"

expect short_check 1 "$exe" --headless --no-render --scene game --autoplay --seed 7 --until-closing --summary \
    --frames 120 --data-dir "$work/sc"
has short_check out '"reached_closing":false'
has short_check out '"archive_after":'

# An asset tree of links, less what a test takes away.
tree() {
    mkdir -p "$work/$1"
    cp -rs "$assets/." "$work/$1/"
    rm -f "$work/$1/$2"
}
tree no_stage game/data/stage.json
expect qa_without_stages 1 "$exe" --headless --no-render --scene game --autoplay --frames 60 \
    --assets "$work/no_stage" --data-dir "$work/qs"
has qa_without_stages err "Missing or empty run tables: game/data/stage.json"
tree no_hero game/actor/actor1_effect.plist
expect qa_without_hero 1 "$exe" --headless --no-render --scene game --autoplay --frames 600 \
    --assets "$work/no_hero" --data-dir "$work/qh"
has qa_without_hero err "Cannot create the hero."
has qa_without_hero err "The QA run stops: the screen game could not be built."

expect short_walk 1 "$exe" --headless --no-render --autoplay-menus --frames 30 --data-dir "$work/sw"
has short_walk err "The menu walk ran out of frames before its end."

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "every exit code as expected"
