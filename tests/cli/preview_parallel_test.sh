#!/usr/bin/env bash
# Twelve previews of verstak-print into one folder at once: every sheet of
# every job is kept in a file of its own (36 PNG images), and every job's
# stream in a file of its own that holds exactly that job.
# Usage: preview_parallel_test.sh VERSTAK_PRINT
set -euo pipefail
verstak_print=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "preview_parallel_test: $*" >&2
  exit 1
}
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
options=(--font fast --size 10 --single --interval 1.4 --lines 10 --margin 0 --no-numbers
         --printer graphic)
for job in $(seq 1 12); do
  for i in $(seq 1 30); do printf 'job %d, line %d\r\n' "$job" "$i"; done >"$work/job$job.txt"
  "$verstak_print" "${options[@]}" -o "$work/job$job.prn" "$work/job$job.txt"
done

pids=()
for job in $(seq 1 12); do
  "$verstak_print" "${options[@]}" --preview "$work/preview" "$work/job$job.txt" \
    2>"$work/job$job.log" &
  pids+=("$!")
done
for pid in "${pids[@]}"; do wait "$pid" || fail "a preview failed: $(cat "$work"/job*.log)"; done

sheets=$(find "$work/preview" -name '*.png' | wc -l)
[ "$sheets" -eq 36 ] || fail "$sheets sheets kept of the 36 printed"
streams=$(find "$work/preview" -name '*.prn' | wc -l)
[ "$streams" -eq 12 ] || fail "$streams stream files for the 12 jobs"
for job in $(seq 1 12); do
  found=0
  for stream in "$work"/preview/*.prn; do
    cmp -s "$stream" "$work/job$job.prn" && found=$((found + 1))
  done
  [ "$found" -eq 1 ] || fail "job $job's stream is in $found files, not in one of its own"
done
echo PASS
