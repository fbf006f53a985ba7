#!/usr/bin/env bash
# The device sink on a FIFO: the reader takes a part of the sheet, stops
# while the writer fills the pipe and waits, then takes the rest. Every byte
# of the sheet arrives once and in order: the FIFO's bytes equal those a
# file sink receives for the same sheet.
# Usage: device_fifo_test.sh PRINT_SHEET
set -euo pipefail
print_sheet=$1

work=$(mktemp -d)
reader=""
cleanup() {
  if [ -n "$reader" ]; then kill "$reader" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
# Bytes a sink never took would be kept under the data folder.
export XDG_DATA_HOME=$work/data

fail() {
  echo "device_fifo_test: $*" >&2
  exit 1
}

"$print_sheet" "file:$work/direct.prn" 2>"$work/direct.log" ||
  { cat "$work/direct.log" >&2; fail "the file sink did not take the sheet"; }
size=$(stat -c %s "$work/direct.prn")
# The pause must find the pipe full, so the sheet must be far larger than it.
[ "$size" -gt $((20000 + 65536 * 2)) ] || fail "the sheet has only $size bytes"

mkfifo "$work/lp0"
# The reader: 20000 bytes, a pause with the pipe full, then the rest.
{
  head -c 20000
  sleep 1
  cat
} <"$work/lp0" >"$work/received.prn" &
reader=$!

"$print_sheet" "device:$work/lp0" 2>"$work/device.log" ||
  { cat "$work/device.log" >&2; fail "the device sink kept bytes back"; }
wait "$reader"
reader=""

cmp "$work/direct.prn" "$work/received.prn" >&2 ||
  fail "the FIFO received $(stat -c %s "$work/received.prn") bytes, not the sheet's $size"
grep -q "LPT1: $size bytes sent to $work/lp0" "$work/device.log" ||
  { cat "$work/device.log" >&2; fail "the summary does not count the bytes sent"; }

# No reader at all (a printer switched off): the device cannot be opened, the
# port keeps every byte, and at the end they are kept in a file whose name
# the summary gives.
mkfifo "$work/lp1"
status=0
"$print_sheet" "device:$work/lp1" 2>"$work/off.log" || status=$?
[ "$status" -eq 1 ] || { cat "$work/off.log" >&2; fail "a printer that is off gave status $status"; }
kept=$XDG_DATA_HOME/verstak/LPT1.undelivered.prn
grep -qF "LPT1: the printer did not take the last $size bytes; they are kept in $kept" "$work/off.log" ||
  { cat "$work/off.log" >&2; fail "the summary does not say where the bytes were kept"; }
cmp "$work/direct.prn" "$kept" >&2 || fail "the kept bytes are not the sheet"
