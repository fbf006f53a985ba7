#!/usr/bin/env bash
# verstak-print and the print service's queue, for ./bench.sh: prints a
# Markdown table.
#  - 1000 sheets of the benchmark text through verstak-print, each font at
#    10 characters per inch, against enscript | gs -sDEVICE=eps9high on the
#    same text in the same run (goal: at least 50 times faster). Both write
#    the printer's bytes to /dev/null, so that neither pays the file
#    system's cost of the 0.1 to 0.6 GB they write; verstak-print into a file
#    is shown beside;
#  - a 100-sheet job through a private cupsd from lp to the last byte on the
#    queue's file device, against verstak-print alone on the same text.
# Usage: print_bench.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
root=$(cd "$(dirname "$0")/.." && pwd)
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data
mkdir -p "$HOME"

now_ns() { date +%s%N; }
# Milliseconds with three decimals of a nanosecond count.
ms() { printf '%d.%03d' $(($1 / 1000000)) $(($1 % 1000000 / 1000)); }

text=$work/print1000.txt
"$build/bench/bench_make_text" "$text" 1000
iconv -f CP866 -t KOI8-R "$text" >"$work/print1000.koi"

# The reference, best of two runs.
ref=""
for _ in 1 2; do
  start=$(now_ns)
  enscript -q -X koi8 --no-header -L 63 -f Courier10 -p - "$work/print1000.koi" |
    gs -q -dNOPAUSE -dBATCH -sDEVICE=eps9high -r240x216 -sOutputFile=/dev/null -
  t=$(($(now_ns) - start))
  if [ -z "$ref" ] || [ "$t" -lt "$ref" ]; then ref=$t; fi
done
enscript -q -X koi8 --no-header -L 63 -f Courier10 -p - "$work/print1000.koi" |
  gs -q -dNOPAUSE -dBATCH -sDEVICE=eps9high -r240x216 -sOutputFile="$work/ref.prn" -
ref_pages=$(enscript -q -X koi8 --no-header -L 63 -f Courier10 -p - "$work/print1000.koi" |
  grep -c '^%%Page:')
ref_bytes=$(stat -c %s "$work/ref.prn")
rm -f "$work/ref.prn"

common=(--size 10 --single --interval 1.4 --lines 63 --margin 0 --no-numbers --control-char '\')
# verstak-print, best of three runs into OUTPUT: nanoseconds.
time_print() {
  local output=$1 best="" t start
  shift
  for _ in 1 2 3; do
    start=$(now_ns)
    "$build/verstak-print" "${common[@]}" "$@" -o "$output" "$text"
    t=$(($(now_ns) - start))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}

echo "| verstak-print, 1000 sheets at 10 cpi | time | bytes | into a file | enscript \\| gs eps9high, same text ($ref_pages pages) | ratio | goal | met? |"
echo "|---|---|---|---|---|---|---|---|"
for row in "fast epson" "fast graphic" "beautiful epson" "typewriter epson" "handwritten epson"; do
  set -- $row
  t=$(time_print /dev/null --font "$1" --printer "$2")
  t_file=$(time_print "$work/out.prn" --font "$1" --printer "$2")
  bytes=$(stat -c %s "$work/out.prn")
  rm -f "$work/out.prn"
  ratio=$(python3 -c "print(f'{$ref / $t:.1f}')")
  met=$(python3 -c "print('yes' if $ref / $t >= 50 else 'no')")
  echo "| $1 ($2 printer) | $(ms "$t") ms | $bytes B | $(ms "$t_file") ms | $(ms "$ref") ms, $ref_bytes B | ${ratio}x faster | >= 50x faster | $met |"
done
echo

# The queue: the build installed into a prefix, a private cupsd, a queue
# from the PPD on a file device.
source "$root/scripts/private_cupsd.sh"
chmod 755 "$work"  # the queue's filter runs as another user and reads from here
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
chmod -R go-w "$prefix"
"$build/bench/bench_make_text" "$work/job100.txt" 100
chmod 644 "$work/job100.txt"
if ! private_cupsd_start "$work/cups" "$prefix" 2>"$work/cupsd.err"; then
  echo "The 100-sheet job through CUPS was not measured: $(tail -1 "$work/cupsd.err")"
  exit 0
fi
trap private_cupsd_stop EXIT
device=$work/device.prn
: >"$device"
chmod 666 "$device"
private_cupsd_add_queue fx "file:$device" "$prefix/share/ppd/verstak/verstak.ppd"

alone=""
for _ in 1 2 3; do
  start=$(now_ns)
  "$prefix/bin/verstak-print" --font typewriter -o "$work/alone.prn" "$work/job100.txt"
  t=$(($(now_ns) - start))
  if [ -z "$alone" ] || [ "$t" -lt "$alone" ]; then alone=$t; fi
done
alone_bytes=$(stat -c %s "$work/alone.prn")

# From lp to the job's end (its last byte on the device), best of three.
queue=""
for _ in 1 2 3; do
  start=$(now_ns)
  job=$(lp -h "$cupsd_server" -d fx -o VerstakFont=typewriter "$work/job100.txt" |
    sed -n 's/^request id is \(fx-[0-9]*\) .*/\1/p')
  [ -n "$job" ] || { echo "lp did not take the job"; exit 0; }
  waited=0
  until private_cupsd_job_gone "$job" fx; do
    sleep 0.005
    waited=$((waited + 1))
    if [ "$waited" -gt 6000 ]; then
      echo "The job through CUPS did not end: $(lpstat -h "$cupsd_server" -l -o fx | grep Status:)"
      exit 0
    fi
  done
  t=$(($(now_ns) - start))
  if [ -z "$queue" ] || [ "$t" -lt "$queue" ]; then queue=$t; fi
done
queue_bytes=$(stat -c %s "$device")
same=$(cmp -s "$device" "$work/alone.prn" && echo "the same bytes" || echo "DIFFERENT bytes")

echo "| 100 sheets, typewriter 10 cpi | time | bytes |"
echo "|---|---|---|"
echo "| verstak-print alone | $(ms "$alone") ms | $alone_bytes B |"
echo "| lp to the last byte on the private cupsd's file device | $(ms "$queue") ms | $queue_bytes B ($same) |"
echo "| the queue's own cost | $(ms $((queue - alone))) ms | |"
