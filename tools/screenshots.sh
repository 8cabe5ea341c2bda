#!/bin/sh
# Makes the README's screenshots: runs the operator's day (tests_day), whose
# tour step leaves tour-*.png in the build folder's
# blackbox/OperatorDay.TourOfTheWindows/ folder, and
# copies those that exist into docs/screenshots/ as XGA PNGs. The day runs
# the real program on a virtual display inside network namespaces of its
# own, so it needs root, Xvfb and xdotool, and ImageMagick's convert here.
#
# Usage: tools/screenshots.sh BUILD_DIR JOBS
BUILD="${1:-build}"
JOBS="${2:-2}"
ROOT=$(cd "$(dirname "$0")/.." && pwd)
TOUR="main play playback-settings programmer patch groups cue-lists cue-list-editor stacks options dmx-monitor"

tools=""
for tool in Xvfb xdotool convert ip; do
  command -v "$tool" >/dev/null 2>&1 || tools="${tools:+$tools, }$tool"
done
missing=""
[ "$(id -u)" = 0 ] || missing="it needs root (network namespaces)"
[ -z "$tools" ] || missing="${missing:+$missing; }$tools missing (tools/install-deps.sh installs them)"
if [ -n "$missing" ]; then
  echo "make screenshots: cannot run the operator's day here: $missing."
  exit 1
fi

SHOTS="$BUILD/tests/blackbox/OperatorDay.TourOfTheWindows"
OUT="$ROOT/docs/screenshots"
for name in $TOUR; do
  rm -f "$SHOTS/tour-$name.png"
done
cmake --build "$BUILD" --parallel "$JOBS" --target tavrik tests_day || exit 1
# CTest gives the program its environment (the dummy audio driver).
(cd "$BUILD" && ctest --output-on-failure -R '^tests_day$' --timeout 900)
status=$?

mkdir -p "$OUT"
copied=0
for name in $TOUR; do
  shot="$SHOTS/tour-$name.png"
  [ -f "$shot" ] || continue
  # At most 1024x768, without metadata, so the committed files stay small
  # and the same picture gives the same bytes.
  convert "$shot" -resize '1024x768>' -strip -define png:exclude-chunks=date,time "$OUT/tour-$name.png" || exit 1
  copied=$((copied + 1))
done
echo "make screenshots: $copied of $(echo $TOUR | wc -w) tour pictures copied into docs/screenshots/."
if [ "$status" -ne 0 ]; then
  echo "make screenshots: the operator's day failed (see above); the pictures it did not reach are unchanged."
fi
exit "$status"
