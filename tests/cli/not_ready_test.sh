#!/usr/bin/env bash
# verstak-print on a port whose printer is not ready, and on a full disk:
# one line on standard error names the port and the reason, the printer is
# tried again every 5 seconds and gets the whole job once it is there;
# Ctrl+C gives up, exit 1, and what the printer did not take is kept.
# Usage: not_ready_test.sh VERSTAK_PRINT
set -euo pipefail
verstak_print=$1

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "not_ready_test: $*" >&2
  for log in "$work"/*.log; do [ -f "$log" ] && { echo "== $log" >&2; cat "$log" >&2; }; done
  exit 1
}
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
mkdir -p "$XDG_CONFIG_HOME/verstak"
cat >"$XDG_CONFIG_HOME/verstak/machine.ini" <<INI
[printers]
LPT2 = device:$work/lp0
INI
options=(--font beautiful --size 10 --single --interval 1.4 --lines 20 --margin 0
         --no-numbers --printer epson --control-char '\')
for i in $(seq 1 200); do printf 'line %d of a text that goes to a printer port\r\n' "$i"; done >"$work/text.txt"
"$verstak_print" "${options[@]}" -o "$work/expected.prn" "$work/text.txt"
size=$(stat -c %s "$work/expected.prn")

# Waits until the file holds the text.
wait_for() {
  for _ in $(seq 300); do
    grep -qF "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no '$2' in $1"
}

# A printer that is switched on while the job waits: a FIFO without a reader
# cannot be opened, then a reader comes.
mkfifo "$work/lp0"
"$verstak_print" "${options[@]}" --port LPT2 "$work/text.txt" 2>"$work/later.log" &
job=$!
pids+=("$job")
wait_for "$work/later.log" "; not ready, trying again every 5 seconds (Ctrl+C gives up)"
# The device is named from the home folder, which is $work here.
grep -q "^verstak-print: LPT2: ~/lp0: cannot open" "$work/later.log" ||
  fail "the notice does not name the port, its device and the reason"
cat "$work/lp0" >"$work/received.prn" &
pids+=("$!")
status=0
wait "$job" || status=$?
[ "$status" -eq 0 ] || fail "the job that found its printer gave status $status"
grep -qF "verstak-print: LPT2: the printer takes the bytes again" "$work/later.log" ||
  fail "no notice that the printer is back"
wait
cmp "$work/expected.prn" "$work/received.prn" >&2 || fail "the printer did not get the job's $size bytes"

# A printer that stops taking bytes for good: the reader takes a little and
# then holds the pipe full. Ctrl+C gives up; the rest is kept.
rm "$work/lp0"
mkfifo "$work/lp0"
{ head -c 20000 >/dev/null; exec sleep 120; } <"$work/lp0" >/dev/null 2>&1 &
reader=$!
pids+=("$reader")
"$verstak_print" "${options[@]}" --port LPT2 "$work/text.txt" 2>"$work/stuck.log" &
job=$!
pids+=("$job")
wait_for "$work/stuck.log" "verstak-print: LPT2: ~/lp0 is busy; not ready, trying again every 5 seconds"
kill -INT "$job"
status=0
wait "$job" || status=$?
[ "$status" -eq 1 ] || fail "Ctrl+C gave status $status, not 1"
grep -qF "verstak-print: stopped by Ctrl+C; what the printer did not take is kept" "$work/stuck.log" ||
  fail "no line about the give-up"
kept=$XDG_DATA_HOME/verstak/LPT2.undelivered.prn
grep -qF "LPT2: the printer did not take the last" "$work/stuck.log" || fail "no summary of the kept bytes"
[ -s "$kept" ] || fail "nothing was kept"
# The kept bytes are those that followed the ones the printer took.
sent=$(sed -n 's/^LPT2: \([0-9]*\) bytes sent to .*/\1/p' "$work/stuck.log")
[ -n "$sent" ] || fail "no count of the bytes sent"
kept_size=$(stat -c %s "$kept")
cmp -i "$sent:0" -n "$kept_size" "$work/expected.prn" "$kept" >&2 ||
  fail "the kept bytes are not those after the $sent bytes sent"

# A full disk under -o: the same notice with the reason, and Ctrl+C keeps
# what was not written, from the job's first byte.
rm -f "$kept"
"$verstak_print" "${options[@]}" -o /dev/full "$work/text.txt" 2>"$work/full.log" &
job=$!
pids+=("$job")
wait_for "$work/full.log" \
  "verstak-print: LPT1: /dev/full: No space left on device; not ready, trying again every 5 seconds"
kill -INT "$job"
status=0
wait "$job" || status=$?
[ "$status" -eq 1 ] || fail "Ctrl+C on a full disk gave status $status, not 1"
kept=$XDG_DATA_HOME/verstak/LPT1.undelivered.prn
[ -s "$kept" ] || fail "nothing was kept of the job on a full disk"
cmp -n "$(stat -c %s "$kept")" "$kept" "$work/expected.prn" >&2 ||
  fail "the kept bytes are not the start of the job"

# Ctrl+C while the input is still to come ends the wait for it.
mkfifo "$work/input"
sleep 60 >"$work/input" 2>/dev/null &
pids+=("$!")
"$verstak_print" - -o "$work/waiting.prn" <"$work/input" 2>"$work/waiting.log" &
job=$!
pids+=("$job")
sleep 0.5
kill -INT "$job"
for _ in $(seq 100); do
  kill -0 "$job" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$job" 2>/dev/null && fail "Ctrl+C did not end the wait for standard input"
status=0
wait "$job" || status=$?
[ "$status" -eq 1 ] || fail "Ctrl+C on a waiting input gave status $status, not 1"
