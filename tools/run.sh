#!/bin/sh
# Starts tavrik; without a display it runs inside a virtual X server (Xvfb).
#
# Xvfb runs in a session of its own: Ctrl+C in the terminal goes to the
# terminal's foreground process group, and the X server must outlive the
# program it serves, or the program loses its display in the middle of its
# clean stop. Only tavrik gets the interrupt; it saves and ends by itself,
# and Xvfb is stopped after it. The script ends with tavrik's status.
EXE="$1"
shift
if [ -n "$DISPLAY" ] || [ "$SDL_VIDEODRIVER" = "dummy" ]; then
  exec "$EXE" "$@"
fi
echo "No display found: running tavrik under Xvfb (1024x768)."

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tavrik-xvfb.XXXXXX") || exit 1
XVFB=""
stop_xvfb() {
  if [ -n "$XVFB" ]; then
    kill "$XVFB" 2>/dev/null
    wait "$XVFB" 2>/dev/null
    XVFB=""
  fi
  rm -rf "$WORK"
}
trap stop_xvfb EXIT
# An interrupt before tavrik runs ends the script (and Xvfb with it).
trap 'exit 130' INT TERM

# The display is guarded by a cookie of its own, as xvfb-run does.
AUTH="$WORK/Xauthority"
: >"$AUTH"
COOKIE=$(mcookie)

# Xvfb writes its display number to the file once it accepts clients; a
# number that another server took meanwhile makes it end, and the next is
# tried. It must not reset when its last client leaves: SDL opens the
# display once to see that it is there, closes it, and opens it again, and
# a server in the middle of a reset refuses that second connection.
start_xvfb() {
  : >"$WORK/ready"
  XAUTHORITY="$AUTH" xauth -q add ":$1" . "$COOKIE" >/dev/null 2>&1 || return 1
  setsid Xvfb ":$1" -screen 0 1024x768x24 -nolisten tcp -noreset -auth "$AUTH" -displayfd 3 \
    3>"$WORK/ready" >"$WORK/xvfb.log" 2>&1 </dev/null &
  XVFB=$!
  tries=0
  while [ ! -s "$WORK/ready" ]; do
    if ! kill -0 "$XVFB" 2>/dev/null || [ "$tries" -ge 100 ]; then
      kill "$XVFB" 2>/dev/null
      wait "$XVFB" 2>/dev/null
      XVFB=""
      return 1
    fi
    tries=$((tries + 1))
    sleep 0.1
  done
  return 0
}

NUMBER=99
while [ -e "/tmp/.X$NUMBER-lock" ] || ! start_xvfb "$NUMBER"; do
  NUMBER=$((NUMBER + 1))
  if [ "$NUMBER" -gt 199 ]; then
    echo "Xvfb could not be started:" >&2
    cat "$WORK/xvfb.log" >&2
    exit 1
  fi
done

# From here only tavrik acts on an interrupt; this script waits for it to
# end.
trap : INT
DISPLAY=":$NUMBER" XAUTHORITY="$AUTH" "$EXE" "$@"
STATUS=$?
stop_xvfb
exit "$STATUS"
