#!/bin/bash
# What Tavrik costs at rest: starts the program headless on a show, lets it
# settle, then counts the wake-ups of all its threads (voluntary and
# involuntary context switches, from /proc) and its processor use over a
# window, per thread and in total, and then its resident memory (VmRSS, and
# the peak VmHWM, from /proc/<pid>/status).
#
#   tools/idle-cost.sh [--exe build/tavrik] [--show tools/idle-show.xml]
#                      [--settle 5] [--window 10] [--dummy] [--artnet]
#                      [--web PORT]
#
# By default the program draws into a private Xvfb server, as it would on a
# desk. --dummy uses SDL's dummy video driver instead. --artnet switches
# Art-Net on: the program then sends to the local network's broadcast
# address, so use it only on a lighting network or inside a namespace.
# --web switches the web remote on, listening on the port; it should cost
# nothing while no browser asks for a page.
set -eu

exe=build/tavrik
show=tools/idle-show.xml
settle=5
window=10
dummy=0
artnet=0
web=""
while [ $# -gt 0 ]; do
    case "$1" in
    --exe) exe="$2"; shift 2 ;;
    --show) show="$2"; shift 2 ;;
    --settle) settle="$2"; shift 2 ;;
    --window) window="$2"; shift 2 ;;
    --dummy) dummy=1; shift ;;
    --artnet) artnet=1; shift ;;
    --web) web="$2"; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    *) echo "Unknown argument: $1" >&2; exit 2 ;;
    esac
done
[ -x "$exe" ] || { echo "No program at $exe (build it with make build-program)" >&2; exit 1; }
[ -f "$show" ] || { echo "No show at $show" >&2; exit 1; }

home=$(mktemp -d)
xpid=""
pid=""
cleanup() {
    [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
    [ -n "$xpid" ] && kill -TERM "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

data="$home/Documents/Kelmar Devices/Tavrik"
mkdir -p "$data"
cp "$show" "$data/show01.xml"
settings=""
if [ "$artnet" = 1 ]; then
    settings="$settings<enable_artnet>on</enable_artnet>"
fi
if [ -n "$web" ]; then
    settings="$settings<enable_webserver>on</enable_webserver><webserver_port>$web</webserver_port>"
fi
if [ -n "$settings" ]; then
    printf '<?xml version="1.0" encoding="UTF-8" ?>\n<kelmar application="Tavrik"><options>%s</options></kelmar>\n' \
        "$settings" > "$data/options.xml"
fi

if [ "$dummy" = 1 ]; then
    export SDL_VIDEODRIVER=dummy
    unset DISPLAY || true
else
    command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb), or use --dummy" >&2; exit 1; }
    # Xvfb picks a free display itself and writes its number once it
    # accepts clients: a number guessed from the lock files can be taken by
    # another server in the meantime, and a socket file appears before the
    # server answers.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$home/display" >/dev/null 2>&1 &
    xpid=$!
    for _ in $(seq 200); do [ -s "$home/display" ] && break; sleep 0.05; done
    [ -s "$home/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(cat "$home/display")"
    unset SDL_VIDEODRIVER || true
fi

HOME="$home" XDG_DOCUMENTS_DIR="$home/Documents" "$exe" >/dev/null 2>&1 &
pid=$!
sleep "$settle"
kill -0 "$pid" 2>/dev/null || { echo "The program ended during the settling time" >&2; exit 1; }

# One line per thread: id, voluntary and involuntary switches so far,
# processor ticks so far, name.
snapshot() {
    for task in /proc/"$pid"/task/*; do
        [ -r "$task/status" ] || continue
        tid=${task##*/}
        switches=$(awk '/^voluntary_ctxt_switches/ { v = $2 } /^nonvoluntary_ctxt_switches/ { n = $2 } END { print v + 0, n + 0 }' "$task/status" 2>/dev/null || echo 0 0)
        ticks=$(sed 's/^.*) //' "$task/stat" 2>/dev/null | awk '{ print $12 + $13 }' || echo 0)
        name=$(cat "$task/comm" 2>/dev/null || echo "?")
        echo "$tid $switches $ticks $name"
    done
}
before=$(snapshot)
sleep "$window"
after=$(snapshot)
hz=$(getconf CLK_TCK)

awk -v window="$window" -v hz="$hz" '
    NR == FNR { v[$1] = $2; n[$1] = $3; t[$1] = $4; next }
    {
        name = $5
        for (i = 6; i <= NF; i++) name = name " " $i
        dv = $2 - (($1 in v) ? v[$1] : 0)
        dn = $3 - (($1 in n) ? n[$1] : 0)
        dt = $4 - (($1 in t) ? t[$1] : 0)
        printf "%-8s %-16s %10.1f %10.1f %10.1f %8.2f\n", $1, name, dv / window, dn / window, (dv + dn) / window, 100 * dt / hz / window
        total_v += dv; total_n += dn; total_t += dt
    }
    END {
        printf "%-25s %10.1f %10.1f %10.1f %8.2f\n", "total", total_v / window, total_n / window, (total_v + total_n) / window, 100 * total_t / hz / window
    }' <(echo "$before") <(echo "$after") |
    { printf "%-8s %-16s %10s %10s %10s %8s\n" "thread" "name" "volunt./s" "involunt./s" "wakeups/s" "cpu %"; cat; }
awk '/^VmRSS:|^VmHWM:/ { printf "%s %.1f MB\n", ($1 == "VmRSS:" ? "resident" : "resident peak"), $2 / 1024 }' \
    "/proc/$pid/status"
