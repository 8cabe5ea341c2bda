#!/bin/sh
# Starts tavrik; without a display it runs inside a virtual X server.
EXE="$1"
shift
if [ -n "$DISPLAY" ] || [ "$SDL_VIDEODRIVER" = "dummy" ]; then
  exec "$EXE" "$@"
fi
echo "No display found: running tavrik under Xvfb (1024x768)."
exec xvfb-run -a -s "-screen 0 1024x768x24" "$EXE" "$@"
