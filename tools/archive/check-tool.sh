#!/bin/sh
# Checks zenith-archive end to end: an encrypt/decrypt round trip, the key option, and the
# failures (damaged files, wrong key, bad input), each with a message and a non-zero exit.
# usage: check-tool.sh TOOL FIXTURE_JSON WORK_DIR
set -eu
tool=$1
fixture=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

fails() { # fails NAME COMMAND...: the command must exit non-zero with one line on stderr
    name=$1
    shift
    if "$@" >"$work/out.txt" 2>"$work/err.txt"; then
        echo "FAIL: $name succeeded" >&2
        exit 1
    fi
    if [ "$(wc -l <"$work/err.txt")" -ne 1 ]; then
        echo "FAIL: $name did not print one line on stderr:" >&2
        cat "$work/err.txt" >&2
        exit 1
    fi
    echo "ok: $name: $(cat "$work/err.txt")"
}

# Round trip: the decrypted text is the encrypted JSON byte for byte.
"$tool" encrypt "$fixture" "$work/archive.dat"
"$tool" decrypt "$work/archive.dat" >"$work/decrypted.json"
# "decrypt" ends the text with one line break; the fixture has none.
{ cat "$fixture"; echo; } | cmp - "$work/decrypted.json"
echo "ok: round trip"

# Re-encrypting the decrypted text (with its final line break) gives the same file.
"$tool" encrypt "$work/decrypted.json" "$work/again.dat"
cmp "$work/archive.dat" "$work/again.dat"
echo "ok: decrypt then encrypt gives the same file"

# Another key.
"$tool" --key "s3cret" encrypt "$fixture" "$work/keyed.dat"
"$tool" decrypt "$work/keyed.dat" --key "s3cret" >/dev/null
echo "ok: --key round trip"
fails "wrong key" "$tool" decrypt "$work/keyed.dat"

# Damaged files.
head -c 40 "$work/archive.dat" >"$work/truncated.dat"
fails "truncated file" "$tool" decrypt "$work/truncated.dat"
printf '\377\377\377\377abcdefgh' >"$work/negative.dat"
fails "negative length word" "$tool" decrypt "$work/negative.dat"
printf '\010\000\000\000abcdefgh' >"$work/garbage.dat"
fails "damaged ciphertext" "$tool" decrypt "$work/garbage.dat"
fails "missing file" "$tool" decrypt "$work/no-such-file.dat"
printf 'not json' >"$work/bad.json"
fails "encrypting text that is not JSON" "$tool" encrypt "$work/bad.json" "$work/bad.dat"
[ ! -e "$work/bad.dat" ] || { echo "FAIL: a file was written for bad input" >&2; exit 1; }
fails "unwritable output" "$tool" encrypt "$fixture" "$work/no-such-dir/out.dat"
if "$tool" frobnicate >/dev/null 2>&1; then
    echo "FAIL: an unknown command succeeded" >&2
    exit 1
fi
echo "ok: usage errors"
