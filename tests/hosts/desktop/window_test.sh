#!/usr/bin/env bash
# Opens the real window under a virtual X server, runs 30 frames, saves a screenshot and checks
# that the picture is not blank; then lets the menu walker tap through every screen in the window.
# Exit 77 (skipped) when xvfb-run is not installed.
set -euo pipefail
game="$1"
checker="$2"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIP: xvfb-run is not installed, so the real window cannot be opened."
    exit 77
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# The X and GL libraries keep allocations until exit; leak checks are for our own tests.
# Later options win, so the switch goes last.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
unset SDL_VIDEODRIVER
# Concurrent X servers on one machine can race for a display number: one retry covers that.
for attempt in 1 2; do
    rc=0
    xvfb-run -a -s "-screen 0 800x900x24" "$game" --frames 30 --screenshot "$tmp/shot.png" --data-dir "$tmp/data" || rc=$?
    if [ "$rc" -eq 0 ] && [ -s "$tmp/shot.png" ]; then
        break
    fi
    echo "attempt $attempt: zenith-run under xvfb-run exited with $rc"
done
if [ ! -s "$tmp/shot.png" ]; then
    echo "FAIL: no screenshot was written."
    exit 1
fi
ZR_SCREENSHOT="$tmp/shot.png" "$checker" --gtest_filter=Screenshot.IsNotBlank

# The window draws with GL where there is a GPU and in the window's own picture otherwise; the SDL
# renderer asked for by name, and GL asked for by name, draw the same frame.
xvfb-run -a -s "-screen 0 800x900x24" "$checker" --gtest_filter='DesktopHostTest.TheWindowDrawsWith*'
xvfb-run -a -s "-screen 0 800x900x24" "$game" --renderer sdl --frames 30 --screenshot "$tmp/shot-sdl.png" --data-dir "$tmp/data-sdl"
ZR_SCREENSHOT="$tmp/shot.png" ZR_SCREENSHOT_SDL="$tmp/shot-sdl.png" "$checker" --gtest_filter=Screenshot.MatchesTheSdlRenderersPicture
xvfb-run -a -s "-screen 0 800x900x24" "$game" --renderer gl --frames 30 --screenshot "$tmp/shot-gl.png" --data-dir "$tmp/data-gl"
ZR_SCREENSHOT="$tmp/shot-gl.png" ZR_SCREENSHOT_SDL="$tmp/shot-sdl.png" "$checker" --gtest_filter=Screenshot.MatchesTheSdlRenderersPicture

# A wide window shows the whole design between bars.
wide_rc=0
xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --size 900x600 --scene entrance --frames 30 --screenshot "$tmp/wide.png" --data-dir "$tmp/wide" > /dev/null 2> "$tmp/wide.err" || wide_rc=$?
if [ "$wide_rc" -ne 0 ] || [ ! -s "$tmp/wide.png" ]; then
    echo "FAIL: the wide window ended with status $wide_rc"
    cat "$tmp/wide.err"
    exit 1
fi
ZR_SCREENSHOT="$tmp/wide.png" "$checker" --gtest_filter=Screenshot.ShowsBarsBesideTheDesign

# The menu walker in the real window: every screen from the splash to the lottery, by taps. Unpaced,
# every frame is one interval long and nothing waits for the clock, so the walk takes seconds, not a minute.
walk_rc=0
xvfb-run -a -s "-screen 0 800x900x24" "$game" --autoplay-menus --unpaced --data-dir "$tmp/walk" > "$tmp/walk.out" 2> "$tmp/walk.err" || walk_rc=$?
last="$(tail -n 1 "$tmp/walk.out")"
if [ "$walk_rc" -ne 0 ] || [ "$last" != "menus walked: 22 scenes" ]; then
    echo "FAIL: the menu walk in the window ended with status $walk_rc: $last"
    cat "$tmp/walk.out" "$tmp/walk.err"
    exit 1
fi
echo "$last (in the window)"
