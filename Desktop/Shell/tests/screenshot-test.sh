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
echo "1 passed, 0 failed"
