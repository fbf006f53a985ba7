#!/usr/bin/env bash
# verstak-print ended from outside while its output is slow: every signal
# from outside whose default ends a process, two Ctrl+C 50 ms apart, and a
# crash; a file past the file-size limit; a reader that leaves. Each time
# every byte reaches the output at most once, and what the output did not get
# of what was printed before the end is kept, in order: the output and the
# kept file together are the start of the job's stream, with nothing twice
# and nothing missing between them.
# Usage: shutdown_test.sh VERSTAK_PRINT
set -euo pipefail
# Job control: the jobs get the signals' default actions, as a command of a
# terminal does (a shell without it has them ignore SIGINT and SIGQUIT).
set -m
# The crashes asked for here leave no core files behind.
ulimit -c 0
verstak_print=$1

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
case_name=""
fail() {
  echo "shutdown_test ($case_name): $*" >&2
  [ -f "$work/log" ] && { echo "== standard error:" >&2; cat "$work/log" >&2; }
  exit 1
}
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
kept=$XDG_DATA_HOME/verstak/LPT1.undelivered.prn
options=(--font beautiful --size 10 --single --interval 1.4 --lines 60 --margin 0
         --no-numbers --printer epson --control-char '\')
for i in $(seq 1 1500); do printf 'line %d of a text that goes to a slow reader\r\n' "$i"; done \
  >"$work/text.txt"
"$verstak_print" "${options[@]}" -o "$work/expected.prn" "$work/text.txt"
size=$(stat -c %s "$work/expected.prn")

# A reader that takes 4 KB every 20 ms, so that the printer's bytes wait for it.
cat >"$work/slow_reader.py" <<'PY'
import os, sys, time
while True:
    chunk = os.read(0, 4096)
    if not chunk:
        break
    os.write(1, chunk)
    time.sleep(0.02)
PY

wait_for_output() {
  for _ in $(seq 300); do
    [ -s "$1" ] && return 0
    sleep 0.01
  done
  fail "nothing reached $1"
}

# The output, then the kept bytes, are the start of the job's stream.
nothing_twice_nothing_lost() {
  local got
  got=$(stat -c %s "$work/received.prn")
  cmp -s -n "$got" "$work/received.prn" "$work/expected.prn" ||
    fail "the output is not the start of the stream: bytes were sent twice or lost"
  [ "$got" -lt "$size" ] || fail "the whole job went out before the signal"
  { cat "$work/received.prn"; [ ! -f "$kept" ] || cat "$kept"; } >"$work/together.prn"
  cmp -s -n "$(stat -c %s "$work/together.prn")" "$work/together.prn" "$work/expected.prn" ||
    fail "the output and the kept bytes are not the stream's start, in order"
}

# start_slow_job: verstak-print into the slow reader; $job is its process.
start_slow_job() {
  rm -f "$kept" "$work/received.prn" "$work/log" "$work/pipe"
  mkfifo "$work/pipe"
  python3 "$work/slow_reader.py" <"$work/pipe" >"$work/received.prn" &
  pids+=("$!")
  "$verstak_print" "${options[@]}" "$work/text.txt" >"$work/pipe" 2>"$work/log" &
  job=$!
  pids+=("$job")
  wait_for_output "$work/received.prn"
}

finish_job() {
  status=0
  wait "$job" || status=$?
  wait
}

for signal in TERM HUP INT QUIT USR1 USR2 ALRM VTALRM PROF XCPU; do
  case_name="SIG$signal"
  start_slow_job
  kill -"$signal" "$job"
  finish_job
  [ "$status" -eq 1 ] || fail "exit status $status, not 1"
  grep -q "^verstak-print: stopped by .*; what the printer did not take is kept" "$work/log" ||
    fail "no line saying the run was stopped"
  ! grep -q "Interrupted system call" "$work/log" ||
    fail "the output's line gives the stopped write as its fault"
  nothing_twice_nothing_lost
done

# A second Ctrl+C 50 ms after the first, while the end of the run is still
# writing to the slow reader, and a crash: the shutdown never sends again
# what a write had half sent.
for round in 1 2 3 4 5; do
  case_name="Ctrl+C twice, round $round"
  start_slow_job
  kill -INT "$job"
  sleep 0.05
  kill -INT "$job" 2>/dev/null || true  # the end of the run may be over already
  finish_job
  [ "$status" -eq 1 ] || fail "exit status $status, not 1"
  nothing_twice_nothing_lost

  case_name="SIGSEGV, round $round"
  start_slow_job
  kill -SEGV "$job"
  finish_job
  [ "$status" -eq $((128 + 11)) ] || fail "exit status $status, not $((128 + 11))"
  nothing_twice_nothing_lost
done

# A file past the user's file-size limit: the write fails with EFBIG as on a
# full disk, the notice says so, and Ctrl+C keeps the rest.
case_name="ulimit -f"
rm -f "$kept" "$work/log"
(ulimit -f 40 && exec "$verstak_print" "${options[@]}" -o "$work/received.prn" "$work/text.txt") \
  2>"$work/log" &
job=$!
pids+=("$job")
for _ in $(seq 300); do
  grep -qF "File too large; not ready, trying again every 5 seconds" "$work/log" && break
  kill -0 "$job" 2>/dev/null || break
  sleep 0.1
done
grep -qF "verstak-print: LPT1: $work/received.prn: File too large; not ready" "$work/log" ||
  { kill -INT "$job" 2>/dev/null; finish_job; fail "no notice of the file-size limit (exit status $status)"; }
kill -INT "$job"
finish_job
[ "$status" -eq 1 ] || fail "exit status $status, not 1"
nothing_twice_nothing_lost

# A reader that takes the first 1000 bytes and leaves: the rest, those it
# left in the pipe among them, is counted as not reaching it.
case_name="a reader that leaves"
status=0
"$verstak_print" "${options[@]}" "$work/text.txt" 2>"$work/log" | head -c 1000 >/dev/null ||
  status=$?
grep -qxF "standard output was closed by its reader: $((size - 1000)) bytes of printer output did not reach it" \
  "$work/log" || fail "the bytes that did not reach the reader are not $((size - 1000))"

echo PASS
