#!/bin/sh
# The menu walk of the desktop executable, headless from a fresh folder: one line per screen, in
# the order of the walk, then "menus walked: N scenes", exit status 0 and an archive saved. Nothing
# is drawn (the window test walks the same screens drawing every frame).
#   menu_walk_cli.sh ZENITH_RUN
set -eu
exe="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"

status=0
"$exe" --headless --no-render --autoplay-menus --data-dir "$work/data" > "$work/out" 2> "$work/err" || status=$?
if [ "$status" -ne 0 ]; then
    echo "the walk exited with $status"; cat "$work/out" "$work/err"; exit 1
fi
expected="splash entrance rank_list person_info rank_list ready select_actor ready game closing ready
rank_list pet pet_property pet pet_property pet_fusion pet_property pet rank_list lottery rank_list"
got=$(sed -n 's/^scene //p' "$work/out" | tr '\n' ' ')
want=$(printf '%s\n' $expected | tr '\n' ' ')
if [ "$got" != "$want" ]; then
    echo "the screens reached were: $got"; echo "expected:                  $want"; cat "$work/err"; exit 1
fi
last=$(tail -n 1 "$work/out")
count=$(printf '%s\n' $expected | wc -l)
if [ "$last" != "menus walked: $count scenes" ]; then
    echo "the walk did not end well: $last"; cat "$work/err"; exit 1
fi
[ -s "$work/data/archive.dat" ] || { echo "no archive was saved"; exit 1; }
echo "$last"
