#!/usr/bin/env bash
# The print service's filter through a real CUPS server: a private cupsd (its
# own folders, a free port on 127.0.0.1, stopped at the end) whose ServerBin
# holds the installed filter; a queue made with lpadmin from the installed
# PPD on a file device. A UTF-8 text sent with lp and a font option must
# reach the device as exactly the bytes verstak-print gives for the same
# options, embedded commands off unless the job turns them on (a Windows path
# prints its backslashes); copies print the text again on a new sheet; a job
# with a value the PPD does not allow, and a job that is no text, fail
# visibly in their state and add nothing to the device.
#
# Skipped (77) when cupsd, lp or lpadmin is missing, or when cupsd cannot
# start here.
# Usage: cups_filter_test.sh CMAKE BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/../../scripts/private_cupsd.sh"
cmake_command=$1
build_dir=$2

skip() {
  echo "cups_filter_test: skipped: $*" >&2
  exit 77
}
fail() {
  echo "cups_filter_test: $*" >&2
  [ -f "${work:-}/cups/log/error_log" ] && tail -30 "$work/cups/log/error_log" >&2
  exit 1
}

work=$(mktemp -d)
chmod 755 "$work"
cleanup() {
  private_cupsd_stop
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work"/{log,home}
export HOME=$work/home XDG_CONFIG_HOME=$work/home/config XDG_DATA_HOME=$work/home/data

# The build installed into a prefix of its own, as a user would install it.
prefix=$work/prefix
"$cmake_command" --install "$build_dir" --prefix "$prefix" >"$work/log/install.log" 2>&1 ||
  { cat "$work/log/install.log" >&2; fail "cmake --install failed"; }
chmod -R go-w "$prefix"
ppd=$prefix/share/ppd/verstak/verstak.ppd
verstak_print=$prefix/bin/verstak-print

private_cupsd_start "$work/cups" "$prefix" 2>"$work/log/start.log" ||
  { cat "$work/log/start.log" >&2; skip "see above"; }
server=$cupsd_server

# The device: a file the server writes each job into.
device=$work/device.prn
: >"$device"
chmod 666 "$device"
private_cupsd_add_queue fx "file:$device" "$ppd" || fail "lpadmin failed"

# Waits until the job is over: printed and gone from the queue ("done"), or
# stopped by its filter's error (CUPS keeps such a job, with the reason as
# its state message): "stopped" and the job's lines of lpstat -l.
job_state() {
  local job=$1
  for _ in $(seq 300); do
    if private_cupsd_job_gone "$job" fx; then
      echo done
      return 0
    fi
    if lpstat -h "$server" -l -o fx 2>/dev/null | sed -n "/^$job /,/^fx-/p" >"$work/lines" &&
      grep -q "job-completed-with-errors" "$work/lines"; then
      echo stopped
      cat "$work/lines"
      return 0
    fi
    sleep 0.1
  done
  fail "job $job did not end"
}
submit() {
  lp -h "$server" -d fx "$@" | sed -n 's/^request id is \(fx-[0-9]*\) .*/\1/p'
}

# A UTF-8 text: Russian, Latin, box drawing and embedded commands.
cat >"$work/text.txt" <<'TEXT'
Письмо из дому — a letter from home
╔════════╤═══════╗
║ Товар  │ Цена  ║
╟────────┼───────╢
║ Хлеб   │ 12.50 ║
╚════════╧═══════╝
\кКрасивым шрифтом, \дс двойным ударом\о.
TEXT

# One font option, then several (embedded commands among them). A job's
# text is printed as it is: the backslashes are text.
"$verstak_print" --font typewriter --control-char ' ' -o "$work/expected1.prn" "$work/text.txt"
job=$(submit -o VerstakFont=typewriter "$work/text.txt")
[ -n "$job" ] || fail "lp gave no job"
[ "$(job_state "$job")" = done ] || fail "job $job failed"
cmp "$work/expected1.prn" "$device" >&2 ||
  fail "the device got $(stat -c %s "$device") bytes, not verstak-print's $(stat -c %s "$work/expected1.prn")"

"$verstak_print" --font beautiful --size 12 --double --interval 2.0 --lines 40 --margin 5 \
  --numbers 3 --printer epson -o "$work/expected2.prn" "$work/text.txt"
job=$(submit -o VerstakFont=beautiful -o VerstakSize=12 -o VerstakStrike=double \
  -o VerstakInterval=2.0 -o VerstakLines=40 -o VerstakMargin=5 -o VerstakNumbers=3 \
  -o VerstakPrinter=epson -o VerstakCommands=on "$work/text.txt")
[ "$(job_state "$job")" = done ] || fail "job $job failed"
cmp "$work/expected2.prn" "$device" >&2 || fail "the device did not get verstak-print's bytes for every option"

# A Windows path in the fast font on the text path: its characters, the
# backslashes among them, reach the printer as they stand.
windows_path='C:\mydocs\keys\print.txt'
printf '%s\r\n' "$windows_path" >"$work/path.txt"
job=$(submit -o VerstakPrinter=epson "$work/path.txt")
[ "$(job_state "$job")" = done ] || fail "job $job failed"
grep -qaF "$windows_path" "$device" || fail "the Windows path did not reach the printer as it stands"
"$verstak_print" --printer epson --control-char ' ' -o "$work/expected_path.prn" "$work/path.txt"
cmp "$work/expected_path.prn" "$device" >&2 || fail "the Windows path job is not verstak-print's bytes"

# Copies: the text again, on a new sheet.
"$verstak_print" --font handwritten --control-char ' ' -o "$work/expected3.prn" \
  "$work/text.txt" "$work/text.txt"
job=$(submit -n 2 -o VerstakFont=handwritten "$work/text.txt")
[ "$(job_state "$job")" = done ] || fail "job $job failed"
cmp "$work/expected3.prn" "$device" >&2 || fail "two copies are not the text twice"

# A value the PPD does not have: the job fails and says why; the device
# keeps what it had.
cp "$device" "$work/before.prn"
job=$(submit -o VerstakFont=gothic "$work/text.txt")
job_state "$job" >"$work/log/state4.txt"
[ "$(head -1 "$work/log/state4.txt")" = stopped ] ||
  { cat "$work/log/state4.txt" >&2; fail "the job with a bad option did not fail"; }
grep -qF "Status: verstak-cups-filter: VerstakFont: 'gothic' is not one of none, fast, beautiful, typewriter or handwritten" \
  "$work/log/state4.txt" || { cat "$work/log/state4.txt" >&2; fail "the job's state does not say why"; }
cmp -s "$work/before.prn" "$device" || [ ! -s "$device" ] ||
  fail "the job with a bad option printed something"

# A job that is no text stops with the reason and prints nothing.
cp "$device" "$work/before.prn"
job=$(submit -o document-format=text/plain /bin/ls)
job_state "$job" >"$work/log/state5.txt"
[ "$(head -1 "$work/log/state5.txt")" = stopped ] ||
  { cat "$work/log/state5.txt" >&2; fail "the job of a program did not fail"; }
grep -qF "is no text (a NUL byte at offset" "$work/log/state5.txt" ||
  { cat "$work/log/state5.txt" >&2; fail "the job's state does not say that it is no text"; }
cmp -s "$work/before.prn" "$device" || [ ! -s "$device" ] ||
  fail "the job of a program printed something"

# The queue goes on with the next job.
job=$(submit -o VerstakFont=typewriter "$work/text.txt")
[ "$(job_state "$job")" = done ] || fail "the queue did not print after the failed job"
cmp "$work/expected1.prn" "$device" >&2 || fail "the job after the failed one is not verstak-print's bytes"
echo "cups_filter_test: passed" >&2
