#!/usr/bin/env bash
# Records a run played with the mouse in the real window under a virtual X server (xdotool
# drags the hero to and fro and taps), then replays the recording headless: the replay must
# report the same run. Exit 77 (skipped) without Xvfb or xdotool.
#   replay_window_test.sh ZENITH_RUN [SECONDS]   (default 20 s of play; the full check uses 180)
set -euo pipefail
game="$1"
seconds="${2:-20}"
for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed, so the window cannot be driven."
        exit 77
    fi
done
tmp="$(mktemp -d)"
xpid=""
gpid=""
cleanup() {
    [ -n "$gpid" ] && kill "$gpid" 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
unset SDL_VIDEODRIVER

# A display of our own: the first free number from 90 on.
display=""
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        Xvfb ":$n" -screen 0 800x900x24 -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
        xpid=$!
        sleep 1
        if kill -0 "$xpid" 2>/dev/null; then
            display=":$n"
            break
        fi
        xpid=""
    fi
done
[ -n "$display" ] || { echo "FAIL: no virtual display could be started."; exit 1; }
export DISPLAY="$display"

frames=$((seconds * 60))
"$game" --scene game --no-vsync --frames "$frames" --data-dir "$tmp/data" --record "$tmp/run.zrr" \
    >"$tmp/rec.out" 2>"$tmp/rec.err" &
gpid=$!
window=""
for _ in $(seq 1 100); do
    window="$(xdotool search --name "Zenith Run" 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: the game window did not appear."; cat "$tmp/rec.err"; exit 1; }
# Wait for the opening offer to pass, then drag the hero with the left button held, tapping
# now and then (two quick taps fire the skill).
sleep 4
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT * 5 / 6))
xdotool mousedown 1
step=0
while kill -0 "$gpid" 2>/dev/null; do
    step=$((step + 1))
    x=$((WIDTH / 2 + (WIDTH / 3) * ((step % 40) - 20) / 20))
    xdotool mousemove --window "$window" "$x" $((HEIGHT * 5 / 6)) 2>/dev/null || break
    if [ $((step % 97)) -eq 0 ]; then
        xdotool mouseup 1 click 1 mousedown 1 2>/dev/null || break
    fi
    sleep 0.05
done
wait "$gpid" || { echo "FAIL: the recorded session exited with $?."; cat "$tmp/rec.err"; exit 1; }
gpid=""
[ -s "$tmp/run.zrr" ] || { echo "FAIL: no recording was written."; cat "$tmp/rec.err"; exit 1; }
events_size=$(stat -c %s "$tmp/run.zrr")

unset DISPLAY
out="$("$game" --headless --no-render --replay "$tmp/run.zrr" 2>"$tmp/rep.err" | tail -n 1)" || true
case "$out" in
    "Replay "*": the same run over $frames frames: "*'"run":'*) ;;
    *) echo "FAIL: the replay did not play the same run: $out"; cat "$tmp/rep.err"; exit 1 ;;
esac
echo "$seconds s played with the mouse in the window, recorded in $events_size bytes, replayed: $out"
