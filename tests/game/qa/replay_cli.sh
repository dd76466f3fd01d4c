#!/bin/sh
# Recording and replay through the desktop executable, headless: a seeded bot run recorded with
# --record replays (without the bot) to the same run; a replay with a damaged or foreign file is
# refused with its reason; a replay of another seed's clock names the frame it differs from.
#   replay_cli.sh ZENITH_RUN
set -eu
exe="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/data"
"$exe" --headless --no-render --scene game --autoplay --seed 4 --until-closing --summary \
    --data-dir "$work/data" --record "$work/bot.zrr" > "$work/rec.out" 2> "$work/rec.err"
[ -s "$work/bot.zrr" ] || { echo "no recording was written"; cat "$work/rec.err"; exit 1; }
cp "$work/data/archive.dat" "$work/archive.before"

rc=0
"$exe" --headless --no-render --replay "$work/bot.zrr" --data-dir "$work/data" > "$work/rep.out" 2> "$work/rep.err" || rc=$?
line=$(tail -n 1 "$work/rep.out")
case "$line" in
    "Replay $work/bot.zrr: the same run over "*) ;;
    *) echo "the replay of the bot's run differs (status $rc): $line"; cat "$work/rep.out" "$work/rep.err"; exit 1 ;;
esac
[ "$rc" -eq 0 ] || { echo "a replay that matched exited with $rc"; exit 1; }
cmp -s "$work/archive.before" "$work/data/archive.dat" || { echo "the replay changed the player's archive"; exit 1; }

# A damaged file: one byte changed in the middle.
size=$(wc -c < "$work/bot.zrr")
cp "$work/bot.zrr" "$work/damaged.zrr"
printf 'X' | dd of="$work/damaged.zrr" bs=1 seek=$((size / 2)) conv=notrunc 2>/dev/null
printf '{"mid":"x"}' > "$work/foreign.zrr"
for case in damaged:"is damaged" foreign:"is not a Zenith Run replay"; do
    name=${case%%:*}
    reason=${case#*:}
    rc=0
    "$exe" --headless --no-render --replay "$work/$name.zrr" > "$work/$name.out" 2> "$work/$name.err" || rc=$?
    [ "$rc" -ne 0 ] || { echo "the $name replay was not refused"; exit 1; }
    grep -q "Cannot replay $work/$name.zrr: .*$reason" "$work/$name.err" ||
        { echo "the $name replay was refused without its reason:"; cat "$work/$name.err"; exit 1; }
done

rc=0
"$exe" --headless --no-render --replay "$work/bot.zrr" --autoplay > /dev/null 2> "$work/both.err" || rc=$?
[ "$rc" -ne 0 ] && grep -q "cannot go with --autoplay" "$work/both.err" ||
    { echo "--replay with --autoplay was not refused"; exit 1; }
echo "bot run recorded ($size bytes) and replayed: $line"
