#!/bin/bash
# What Tavrik costs at rest or while a chase runs: starts the program on a
# show, lets it settle, then counts the wake-ups of all its threads
# (voluntary and involuntary context switches, from /proc) and its processor
# use over a window, per thread and in total, and then its resident memory
# (VmRSS, and the peak VmHWM, from /proc/<pid>/status).
#
#   tools/idle-cost.sh [--exe build/tavrik] [--show tools/idle-show.xml | --chase]
#                      [--baseline EXE] [--rounds N]
#                      [--settle 5] [--window 10] [--dummy] [--artnet] [--netns]
#                      [--web PORT]
#
# --chase measures tools/chase-show.xml (a 4-step chase on dimmer and colour
# of the same 48 fixtures, running from the start) instead of the show at
# rest. --baseline measures a second program on the same show, back to back:
# the windows go A B B A A B ... (A the --exe program), each in a fresh
# start, so a load on the machine that rises or falls during the run weighs
# on both alike; --rounds sets the windows per program (1 alone, 2 with a
# baseline). Each program's table holds its threads' averages over its
# windows, and the lines starting with "result" and "ratio" hold the totals
# for a script to read.
#
# By default the program draws into a private Xvfb server, as it would on a
# desk. --dummy uses SDL's dummy video driver instead. --artnet switches
# Art-Net on: the program then sends to the local network's broadcast
# address, so use it only on a lighting network, inside a namespace, or with
# --netns, which runs the server and the program in a network namespace of
# their own wired to a second one (2.0.0.1/8 to 2.0.0.2/8), so the frames
# never leave the machine (needs root and `ip`). --web switches the web
# remote on, listening on the port; it should cost nothing while no browser
# asks for a page. On a machine without a sound card (no /dev/snd) SDL's
# dummy audio driver stands in, so SDL's audio thread runs as it does on a
# desk; SDL_AUDIODRIVER set in the environment is used as it is.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
exe=build/tavrik
baseline=""
show="$here/idle-show.xml"
settle=5
window=10
rounds=""
dummy=0
artnet=0
netns=0
web=""
while [ $# -gt 0 ]; do
    case "$1" in
    --exe) exe="$2"; shift 2 ;;
    --baseline) baseline="$2"; shift 2 ;;
    --show) show="$2"; shift 2 ;;
    --chase) show="$here/chase-show.xml"; shift ;;
    --rounds) rounds="$2"; shift 2 ;;
    --settle) settle="$2"; shift 2 ;;
    --window) window="$2"; shift 2 ;;
    --dummy) dummy=1; shift ;;
    --artnet) artnet=1; shift ;;
    --netns) netns=1; shift ;;
    --web) web="$2"; shift 2 ;;
    -h|--help) sed -n '2,33p' "$0"; exit 0 ;;
    *) echo "Unknown argument: $1" >&2; exit 2 ;;
    esac
done
[ -x "$exe" ] || { echo "No program at $exe (build it with make build-program)" >&2; exit 1; }
[ -z "$baseline" ] || [ -x "$baseline" ] || { echo "No program at $baseline" >&2; exit 1; }
[ -f "$show" ] || { echo "No show at $show" >&2; exit 1; }
[ -n "$rounds" ] || rounds=$([ -n "$baseline" ] && echo 2 || echo 1)
case "$rounds" in '' | *[!0-9]* | 0) echo "--rounds needs a whole number from 1" >&2; exit 2 ;; esac
for number in "$settle" "$window"; do
    case "$number" in '' | *[!0-9.]* | 0 | 0.0) echo "--settle and --window need a positive number of seconds" >&2; exit 2 ;; esac
done
if [ "$dummy" = 0 ]; then
    command -v Xvfb >/dev/null || { echo "Xvfb is missing (apt-get install xvfb), or use --dummy" >&2; exit 1; }
fi

audio=""
if [ -z "${SDL_AUDIODRIVER:-}" ] && [ ! -d /dev/snd ]; then
    export SDL_AUDIODRIVER=dummy
    audio=" (no sound card: SDL's dummy audio driver)"
fi

work=$(mktemp -d)
xpid=""
pid=""
spaces=()
inside=()
stop_program() {
    if [ -n "$pid" ]; then
        kill -TERM "$pid" 2>/dev/null || true
        # A program that does not end within 10 s is killed.
        for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        pid=""
    fi
    if [ -n "$xpid" ]; then
        kill -TERM "$xpid" 2>/dev/null || true
        wait "$xpid" 2>/dev/null || true
        xpid=""
    fi
}
cleanup() {
    stop_program
    for space in ${spaces[@]+"${spaces[@]}"}; do ip netns delete "$space" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ "$netns" = 1 ]; then
    [ "$(id -u)" = 0 ] || { echo "--netns needs root" >&2; exit 1; }
    command -v ip >/dev/null || { echo "--netns needs the ip tool (iproute2)" >&2; exit 1; }
    show_space="tavrik-cost-$$"
    desk_space="tavrik-cost-desk-$$"
    ip netns add "$show_space" && spaces+=("$show_space")
    ip netns add "$desk_space" && spaces+=("$desk_space")
    ip -n "$show_space" link set lo up
    ip -n "$desk_space" link set lo up
    ip -n "$show_space" link add tvk0 type veth peer name tvk1 netns "$desk_space"
    ip -n "$show_space" addr add 2.0.0.1/8 brd + dev tvk0
    ip -n "$desk_space" addr add 2.0.0.2/8 brd + dev tvk1
    ip -n "$show_space" link set tvk0 up
    ip -n "$desk_space" link set tvk1 up
    inside=(ip netns exec "$show_space")
fi

# One line per thread: id, voluntary and involuntary switches so far,
# processor time so far in nanoseconds, name. The time comes from
# schedstat where the kernel keeps it, else from the clock ticks of stat.
hz=$(getconf CLK_TCK)
snapshot() {
    for task in /proc/"$1"/task/*; do
        [ -r "$task/status" ] || continue
        tid=${task##*/}
        switches=$(awk '/^voluntary_ctxt_switches/ { v = $2 } /^nonvoluntary_ctxt_switches/ { n = $2 } END { print v + 0, n + 0 }' "$task/status" 2>/dev/null || echo 0 0)
        ns=$(awk '{ print $1 }' "$task/schedstat" 2>/dev/null || true)
        if [ -z "$ns" ]; then
            ns=$(sed 's/^.*) //' "$task/stat" 2>/dev/null | awk -v hz="$hz" '{ printf "%.0f\n", ($12 + $13) * 1e9 / hz }' || echo 0)
        fi
        name=$(cat "$task/comm" 2>/dev/null || echo "?")
        echo "$tid $switches $ns $name"
    done
}

# The processor time of the whole process (all its threads, ended ones
# included) in nanoseconds: for the X server, which is not itemised.
process_ns() {
    sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | awk -v hz="$hz" '{ printf "%.0f\n", ($12 + $13) * 1e9 / hz }' || echo 0
}

# Starts the program on a fresh home (and its own X server), lets it
# settle, and measures one window. Appends to $work/<label>.threads one
# line per thread: key, voluntary and involuntary switches and processor
# nanoseconds in the window; to $work/<label>.windows one line: processor
# percent, wake-ups per second, resident and peak MB, X server percent.
measure() {
    label=$1
    program=$2
    home="$work/home"
    rm -rf "$home"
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
        # Xvfb picks a free display itself and writes its number once it
        # accepts clients: a number guessed from the lock files can be taken
        # by another server in the meantime, and a socket file appears before
        # the server answers.
        rm -f "$work/display"
        ${inside[@]+"${inside[@]}"} Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
            3>"$work/display" >/dev/null 2>&1 &
        xpid=$!
        for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
        [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
        export DISPLAY=":$(cat "$work/display")"
        unset SDL_VIDEODRIVER || true
    fi

    HOME="$home" XDG_DOCUMENTS_DIR="$home/Documents" ${inside[@]+"${inside[@]}"} "$program" >/dev/null 2>&1 &
    pid=$!
    program_pid=$pid
    sleep "$settle"
    kill -0 "$pid" 2>/dev/null || { echo "$program ended during the settling time" >&2; exit 1; }

    before=$(snapshot "$pid")
    xbefore=$([ -n "$xpid" ] && process_ns "$xpid" || echo 0)
    sleep "$window"
    after=$(snapshot "$pid")
    xafter=$([ -n "$xpid" ] && process_ns "$xpid" || echo 0)
    memory=$(awk '/^VmRSS:/ { r = $2 } /^VmHWM:/ { h = $2 } END { printf "%.1f %.1f\n", r / 1024, h / 1024 }' "/proc/$pid/status")
    stop_program

    # Threads are keyed by name, so that the windows of different starts
    # add up: the main thread is marked, and threads of the same name are
    # told apart by the order they started in.
    awk -v main="$program_pid" '
        NR == FNR { v[$1] = $2; n[$1] = $3; t[$1] = $4; next }
        {
            name = $5
            for (i = 6; i <= NF; i++) name = name "_" $i
            if ($1 == main) name = name "(main)"
            print $1, name, $2 - (($1 in v) ? v[$1] : 0), $3 - (($1 in n) ? n[$1] : 0), $4 - (($1 in t) ? t[$1] : 0)
        }' <(echo "$before") <(echo "$after") |
        sort -n -k1,1 |
        awk '{ seen[$2]++; key = $2 (seen[$2] > 1 ? "#" seen[$2] : ""); print key, $3, $4, $5 }' \
            > "$work/window.threads"
    cat "$work/window.threads" >> "$work/$label.threads"
    awk -v window="$window" -v memory="$memory" -v xns=$((xafter - xbefore)) '
        { v += $2; n += $3; t += $4 }
        END {
            split(memory, m, " ")
            printf "%.3f %.2f %s %s %.3f\n", 100 * t / 1e9 / window, (v + n) / window, m[1], m[2], 100 * xns / 1e9 / window
        }' "$work/window.threads" >> "$work/$label.windows"
}

# Prints a program's table: each thread's average over its windows, the
# total, the memory, and the result line.
report() {
    label=$1
    program=$2
    count=$(wc -l < "$work/$label.windows")
    echo "$label: $program on $show, $count window(s) of $window s after $settle s$audio"
    printf "%-24s %10s %11s %10s %8s\n" "thread" "volunt./s" "involunt./s" "wakeups/s" "cpu %"
    awk -v seconds="$(awk -v c="$count" -v w="$window" 'BEGIN { print c * w }')" '
        { if (!($1 in v)) order[++keys] = $1; v[$1] += $2; n[$1] += $3; t[$1] += $4 }
        END {
            for (k = 1; k <= keys; k++) {
                key = order[k]
                printf "%-24s %10.1f %11.1f %10.1f %8.2f\n", key, v[key] / seconds, n[key] / seconds, (v[key] + n[key]) / seconds, 100 * t[key] / 1e9 / seconds
                tv += v[key]; tn += n[key]; tt += t[key]
            }
            printf "%-24s %10.1f %11.1f %10.1f %8.2f\n", "total", tv / seconds, tn / seconds, (tv + tn) / seconds, 100 * tt / 1e9 / seconds
        }' "$work/$label.threads"
    awk -v label="$label" -v program="$program" -v dummy="$dummy" '
        { cpu[NR] = $1; wake[NR] = $2; rss += $3; peak = ($4 > peak ? $4 : peak); x += $5
          c += $1; w += $2; cmin = (NR == 1 || $1 < cmin) ? $1 : cmin; cmax = ($1 > cmax) ? $1 : cmax }
        END {
            line = ""
            for (i = 1; i <= NR; i++) line = line sprintf(" %.2f/%.0f", cpu[i], wake[i])
            printf "windows (cpu %%/wakeups per s):%s\n", line
            printf "resident %.1f MB\nresident peak %.1f MB\n", rss / NR, peak
            if (!dummy) printf "x server cpu %.2f %% (not in the total)\n", x / NR
            printf "result %s cpu=%.2f wakeups=%.1f rss_mb=%.1f cpu_min=%.2f cpu_max=%.2f xserver_cpu=%.2f windows=%d exe=%s\n", label, c / NR, w / NR, rss / NR, cmin, cmax, x / NR, NR, program
        }' "$work/$label.windows"
}

total_windows=$((rounds * $([ -n "$baseline" ] && echo 2 || echo 1)))
done_windows=0
run_window() {
    done_windows=$((done_windows + 1))
    measure "$1" "$2"
    echo "window $done_windows of $total_windows: $1 $(tail -n 1 "$work/$1.windows" | awk '{ printf "cpu %.2f %%, %.0f wakeups/s", $1, $2 }')" >&2
}
for round in $(seq "$rounds"); do
    if [ -z "$baseline" ]; then
        run_window A "$exe"
    elif [ $((round % 2)) = 1 ]; then
        run_window A "$exe"
        run_window B "$baseline"
    else
        run_window B "$baseline"
        run_window A "$exe"
    fi
done

report A "$exe"
if [ -n "$baseline" ]; then
    echo
    report B "$baseline"
    echo
    awk '
        function Ratio(sum) { return sum[2] > 0 ? (sum[1] / k[1]) / (sum[2] / k[2]) : 0 }
        FNR == 1 { file++ }
        { c[file] += $1; w[file] += $2; r[file] += $3; k[file]++ }
        END {
            printf "ratio A/B cpu=%.3f wakeups=%.3f rss=%.3f\n", Ratio(c), Ratio(w), Ratio(r)
        }' "$work/A.windows" "$work/B.windows"
fi
