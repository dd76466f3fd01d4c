#!/bin/sh
# The QA mode of the desktop executable: two headless autoplay runs with the same seed print the
# same summary (the timings aside) as the last line of stdout, with every key.
#   autoplay_cli.sh ZENITH_RUN
set -eu
exe="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
    mkdir -p "$work/$1"
    "$exe" --headless --no-render --scene game --autoplay --seed 11 --frames 3600 --summary \
        --data-dir "$work/$1" > "$work/$1.out" 2> "$work/$1.err"
    tail -n 1 "$work/$1.out"
}

first=$(run a)
second=$(run b)
for key in frames distance score gold stage monsters_killed bosses_killed hits_taken articles_collected \
           step_time_mean_us step_time_max_us; do
    case "$first" in
        *"\"$key\":"*) ;;
        *) echo "the summary has no \"$key\": $first"; exit 1 ;;
    esac
done
case "$first" in
    "{"*"}") ;;
    *) echo "the last line is not one JSON object: $first"; exit 1 ;;
esac
strip() { printf '%s\n' "$1" | sed 's/,"step_time_mean_us".*//'; }
if [ "$(strip "$first")" != "$(strip "$second")" ]; then
    echo "two runs of seed 11 differ:"
    echo "  $first"
    echo "  $second"
    exit 1
fi
echo "same run twice: $(strip "$first")"
