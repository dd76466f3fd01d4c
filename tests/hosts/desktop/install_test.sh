#!/usr/bin/env bash
# Installs the build into a temporary prefix, checks the layout, and starts the installed game
# headless from another folder: it must draw the entrance from the assets installed beside it.
# Usage: install_test.sh BUILD_DIR CHECKER (the host test executable, for the screenshot check).
set -euo pipefail
build="$1"
checker="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"

if ! cmake --install "$build" --prefix "$prefix" > "$tmp/install.log" 2>&1; then
    echo "FAIL: cmake --install failed:"
    cat "$tmp/install.log"
    exit 1
fi
for f in bin/zenith-run \
         share/applications/zenith-run.desktop \
         share/icons/hicolor/256x256/apps/zenith-run.png \
         share/zenith-run/assets/translate.json \
         share/zenith-run/assets/channel.conf \
         share/zenith-run/assets/fonts/DejaVuSans.ttf \
         share/zenith-run/assets/desktop/zenith-run.png \
         share/zenith-run/assets/game/data/global.json; do
    if [ ! -s "$prefix/$f" ]; then
        echo "FAIL: the install has no $f"
        exit 1
    fi
done
if [ ! -x "$prefix/bin/zenith-run" ]; then
    echo "FAIL: bin/zenith-run is not executable"
    exit 1
fi
for key in "Exec=zenith-run" "Icon=zenith-run" "Type=Application"; do
    if ! grep -qx "$key" "$prefix/share/applications/zenith-run.desktop"; then
        echo "FAIL: the .desktop file lacks $key"
        exit 1
    fi
done
if command -v desktop-file-validate > /dev/null 2>&1; then
    desktop-file-validate "$prefix/share/applications/zenith-run.desktop"
fi

# Started from elsewhere, with nothing but its own location to find the assets by.
mkdir -p "$tmp/elsewhere"
cd "$tmp/elsewhere"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
run=("$prefix/bin/zenith-run" --headless --scene entrance --frames 90 --screenshot "$tmp/shot.png" --data-dir "$tmp/data")
rc=0
if command -v strace > /dev/null 2>&1 && strace -f -qq -e trace=openat -o "$tmp/opened.txt" true 2> /dev/null; then
    strace -f -qq -e trace=openat -o "$tmp/opened.txt" "${run[@]}" > "$tmp/out.txt" 2> "$tmp/err.txt" || rc=$?
    if ! grep -q "$prefix/share/zenith-run/assets/" "$tmp/opened.txt"; then
        echo "FAIL: the installed game read no file of its installed assets"
        exit 1
    fi
    if grep -q "$build/assets/" "$tmp/opened.txt"; then
        echo "FAIL: the installed game read assets from the build tree:"
        grep "$build/assets/" "$tmp/opened.txt" | head -5
        exit 1
    fi
else
    echo "note: strace is not usable here, so which asset folder was read is not checked"
    "${run[@]}" > "$tmp/out.txt" 2> "$tmp/err.txt" || rc=$?
fi
if [ "$rc" -ne 0 ]; then
    echo "FAIL: the installed game exited with $rc"
    cat "$tmp/out.txt" "$tmp/err.txt"
    exit 1
fi
if grep -q "does not exist" "$tmp/err.txt"; then
    echo "FAIL: the installed game missed its assets:"
    cat "$tmp/err.txt"
    exit 1
fi
ZR_SCREENSHOT="$tmp/shot.png" "$checker" --gtest_filter=Screenshot.IsNotBlank
echo "installed to a temporary prefix and started from $tmp/elsewhere"
