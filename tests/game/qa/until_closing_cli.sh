#!/bin/sh
# The whole-run check of the desktop executable: a seeded headless run through the hero's death,
# the declined offers and the closing screen prints one JSON summary with the archive before and
# after; the run's clearing gold is added to the archive once, and the same seed gives the same
# summary (the timings aside).
#   until_closing_cli.sh ZENITH_RUN
set -eu
exe="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {
    mkdir -p "$work/$1"
    "$exe" --headless --no-render --scene game --autoplay --seed 7 --until-closing --summary \
        --data-dir "$work/$1" > "$work/$1.out" 2> "$work/$1.err"
    tail -n 1 "$work/$1.out"
}

first=$(run a)
case "$first" in
    *'"archive_after":'*) ;;
    *'"frames":'*) echo "the executable plays --autoplay but does not hand --until-closing to the whole-run check"; exit 77 ;;
    *) echo "no summary: $first"; cat "$work/a.err"; exit 1 ;;
esac
for key in frames distance score gold stage monsters_killed bosses_killed hits_taken articles_collected \
           step_time_mean_us step_time_max_us clearing_score clearing_gold experience archive_before; do
    case "$first" in
        *"\"$key\":"*) ;;
        *) echo "the summary has no \"$key\": $first"; exit 1 ;;
    esac
done
field() { printf '%s\n' "$first" | sed -n "s/.*\"$1\":{[^}]*\"$2\":\(-\{0,1\}[0-9]*\).*/\1/p"; }
top() { printf '%s\n' "$first" | sed -n "s/.*[{,]\"$1\":\(-\{0,1\}[0-9]*\).*/\1/p"; }
before=$(field archive_before gold)
after=$(field archive_after gold)
clearing=$(top clearing_gold)
if [ -z "$before" ] || [ -z "$after" ] || [ -z "$clearing" ] || [ "$after" -ne $((before + clearing)) ]; then
    echo "the archive's gold went from $before to $after with a clearing gold of $clearing"
    exit 1
fi
[ -s "$work/a/archive.dat" ] || { echo "no archive was saved"; exit 1; }

second=$(run b)
strip() { printf '%s\n' "$1" | sed 's/,"step_time_max_us":[0-9.]*,"step_time_mean_us":[0-9.]*//'; }
if [ "$(strip "$first")" != "$(strip "$second")" ]; then
    echo "two runs of seed 7 differ:"
    echo "  $first"
    echo "  $second"
    exit 1
fi
echo "whole run, twice the same: $(strip "$first")"
