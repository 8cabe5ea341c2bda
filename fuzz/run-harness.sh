#!/bin/sh
# Runs one fuzz harness for CI (called by the fuzz build folder's CTest):
#   run-harness.sh replay <harness> <corpus> <work> <seconds> <dictionary>
#   run-harness.sh run    <harness> <corpus> <work> <seconds> <dictionary>
# "replay" runs every seed of the checked-in corpus once; "run" fuzzes for
# the given seconds, starting from the seeds, and keeps what it finds in the
# work folder (never in the checked-in corpus). A failing input is written
# to <work>/crashes/ and named in the output, to be replayed with
# `<harness> <file>`.
set -e
mode=$1 harness=$2 corpus=$3 work=$4 seconds=$5 dictionary=$6
name=$(basename "$corpus")
if [ ! -d "$corpus" ] || [ -z "$(ls -A "$corpus")" ]; then
  echo "fuzz/corpus/$name is missing or empty: every harness needs its seed corpus" >&2
  exit 1
fi
dict=""
if [ -f "$dictionary" ]; then dict="-dict=$dictionary"; fi
mkdir -p "$work/found" "$work/crashes"
case $mode in
  replay)
    # Each seed once, by name, so a failure names the seed.
    exec "$harness" $dict -runs=1 -artifact_prefix="$work/crashes/" "$corpus"/*
    ;;
  run)
    exec "$harness" $dict -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$work/crashes/" "$work/found" "$corpus"
    ;;
esac
echo "unknown mode: $mode" >&2
exit 2
