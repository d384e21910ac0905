#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, validates the desktop entry
# and the MIME types, then starts the installed program as a fresh user
# (offscreen, temporary XDG folders), hands it a file from a second launch
# and quits it through the command channel.
set -euo pipefail
build=${1:?build folder}
work=$(mktemp -d)
app_pid=""
cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT

prefix=/usr
DESTDIR="$work/root" cmake --install "$build" --prefix "$prefix" >"$work/install.log"
root="$work/root$prefix"
for f in bin/Marrowquill share/applications/com.marrowquill.Marrowquill.desktop \
         share/mime/packages/com.marrowquill.Marrowquill.xml \
         share/icons/hicolor/scalable/apps/com.marrowquill.Marrowquill.svg \
         share/marrowquill/resources/Info.ini \
         share/marrowquill/resources/Fonts/CourierMarrowquill-Regular.ttf \
         "share/marrowquill/resources/Data/Resources/Marrowquill.txt" \
         share/marrowquill/resources/Data/Templates/Scripts/Screenplay.mqxt \
         "share/marrowquill/resources/Data/Tutorial/Airship - Outline.mqxt" \
         "share/marrowquill/resources/Data/Tutorial/Airship - Script.mqxt" \
         "share/marrowquill/resources/Data/Tutorial/Airship - Shooting Script.mqxt" \
         share/marrowquill/resources/Images/Pencil.png; do
  [ -e "$root/$f" ] || { echo "not installed: $f"; exit 1; }
done
# Nothing installed may lead back into the source or build tree.
if find "$work/root" -type l | grep -q .; then echo "links installed:"; find "$work/root" -type l; exit 1; fi
grep -qx 'Exec=Marrowquill %F' "$root/share/applications/com.marrowquill.Marrowquill.desktop"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/share/applications/com.marrowquill.Marrowquill.desktop"
else
  echo "desktop-file-validate is missing (tools/bootstrap installs desktop-file-utils)"; exit 1
fi
if command -v xmllint >/dev/null; then xmllint --noout "$root/share/mime/packages/com.marrowquill.Marrowquill.xml"; fi

export QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
"$root/bin/Marrowquill" >"$work/app.log" 2>&1 &
app_pid=$!
socket="$XDG_RUNTIME_DIR/marrowquill/command"
for _ in $(seq 1 600); do
  [ -S "$socket" ] && break
  kill -0 "$app_pid" 2>/dev/null || { echo "the application ended early:"; cat "$work/app.log"; exit 1; }
  sleep 0.1
done
[ -S "$socket" ] || { echo "the application never listened"; cat "$work/app.log"; exit 1; }
[ "$(stat -c %a "$socket")" = 600 ] || { echo "socket mode $(stat -c %a "$socket")"; exit 1; }
[ "$(stat -c %a "$XDG_RUNTIME_DIR/marrowquill")" = 700 ]

# A second launch hands over its file and exits at once; the file, a new
# script from the installed template, opens in a script window.
cp "$root/share/marrowquill/resources/Data/Templates/Scripts/Screenplay.mqxt" "$work/Second Launch.mqx"
(cd "$work" && "$root/bin/Marrowquill" "Second Launch.mqx")
"$root/bin/Marrowquill" --quit
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" = 0 ] || { echo "the application ended with $status:"; cat "$work/app.log"; exit 1; }
# Nobody listens any more.
if "$root/bin/Marrowquill" --quit 2>/dev/null; then echo "a copy still answered"; exit 1; fi
echo "1 passed, 0 failed"
