#!/usr/bin/env bash
# The print service's filter with copies of a job on standard input: its
# copy of the job has no name in $TMPDIR at any time, so that a filter
# stopped while spooling, or killed, leaves nothing of the job's text behind;
# every copy prints the whole job.
# Usage: cups_filter_spool_test.sh VERSTAK_CUPS_FILTER
set -euo pipefail
filter=$1

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "cups_filter_spool_test: $*" >&2
  exit 1
}
export TMPDIR=$work/tmp HOME=$work
mkdir -p "$TMPDIR"
for i in $(seq 1 300); do printf 'line %d of a job\r\n' "$i"; done >"$work/job.txt"

"$filter" 1 user title 1 "" <"$work/job.txt" >"$work/one.prn"
"$filter" 1 user title 3 "" <"$work/job.txt" >"$work/three.prn"
one=$(stat -c %s "$work/one.prn")
# Three copies, a form feed between two of them.
{ cat "$work/one.prn"; printf '\f'; cat "$work/one.prn"; printf '\f'; cat "$work/one.prn"; } |
  cmp -s - "$work/three.prn" || fail "three copies are not the job three times ($one bytes each)"
[ -z "$(ls -A "$TMPDIR")" ] || fail "the copy of the job was left in \$TMPDIR: $(ls -A "$TMPDIR")"

# Stopped while the job still comes in: nothing of it has a name meanwhile,
# nor after the filter is killed.
mkfifo "$work/input"
"$filter" 1 user title 2 "" <"$work/input" >/dev/null 2>&1 &
pids+=("$!")
filter_pid=$!
exec 3>"$work/input"
head -c 2000 "$work/job.txt" >&3
sleep 0.3
[ -z "$(ls -A "$TMPDIR")" ] || fail "the job's text has a name while spooling: $(ls -A "$TMPDIR")"
kill -9 "$filter_pid"
exec 3>&-
wait "$filter_pid" 2>/dev/null || true
[ -z "$(ls -A "$TMPDIR")" ] || fail "a killed filter left the job's text: $(ls -A "$TMPDIR")"
echo PASS
