#!/usr/bin/env bash
# Runs tools/screenshot-window and requires the typing to have changed a
# good part of the screen: the script window on a real X server draws what
# is typed into it.
set -euo pipefail
root=${1:?source folder}
build=${2:?build folder}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
output=$(bash "$root/tools/screenshot-window" "$build" "$work/window.png")
echo "$output"
changed=$(echo "$output" | sed -n 's/.*: \([0-9]*\) pixels changed by typing/\1/p')
[ -n "$changed" ] || { echo "no comparison"; exit 1; }
# Six short lines of Courier: well over a thousand pixels.
[ "$changed" -gt 1000 ] || { echo "the text area stayed blank ($changed pixels)"; exit 1; }
# Four typed paragraphs are four lines (close ones may share a band); text
# drawn a character a line (or scattered) changes many more bands of rows.
bands=$(echo "$output" | sed -n 's/.*: \([0-9]*\) bands of rows changed by typing/\1/p')
[ -n "$bands" ] || { echo "no line count"; exit 1; }
[ "$bands" -ge 1 ] && [ "$bands" -le 8 ] || { echo "the typed lines are drawn wrongly ($bands bands of rows, 4 lines typed)"; exit 1; }
echo "1 passed, 0 failed"
