#!/usr/bin/env bash
# The real print path through CUPS: a private cupsd (its own folders, a free
# port on 127.0.0.1, stopped at the end) with a raw queue; the machine layer's
# command sink runs "lp -h localhost:PORT -d testq -o raw" as the program's
# default configuration does; what the queue delivers must be exactly the
# bytes a file sink receives for the same sheet.
#
# The queue's device is an AppSocket (JetDirect) printer, socket://, played
# by a small listener that keeps what it receives in a file. A file: device
# cannot be used: CUPS runs no filter and no backend for a raw job, so a raw
# job on a file: queue is marked completed with nothing written.
#
# Skipped (77) when cupsd or lp is missing, or when cupsd cannot start here.
# Usage: cups_test.sh PRINT_SHEET
set -euo pipefail
print_sheet=$1

skip() {
  echo "cups_test: skipped: $*" >&2
  exit 77
}
fail() {
  echo "cups_test: $*" >&2
  [ -f "${work:-}/cups/log/error_log" ] && tail -20 "$work/cups/log/error_log" >&2
  exit 1
}

source "$(dirname "$0")/../../scripts/private_cupsd.sh"
[ -x /usr/lib/cups/backend/socket ] || skip "no CUPS socket backend"
command -v perl >/dev/null || skip "no perl for the printer's listener"

work=$(mktemp -d)
chmod 755 "$work"
listener_pid=""
cleanup() {
  if [ -n "$listener_pid" ]; then kill "$listener_pid" 2>/dev/null || true; fi
  private_cupsd_stop
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_DATA_HOME=$work/data
mkdir -p "$work/log"

# The printer: one connection, everything it sends into a file, then it
# hangs up (which ends the socket backend's wait for the printer).
printer_port=$(private_cupsd_free_port)
perl -MIO::Socket::INET -e '
  my ($port, $out) = @ARGV;
  alarm 60;
  my $server = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => $port,
                                     Listen => 1, ReuseAddr => 1) or die "listen: $!\n";
  open(my $file, ">", "$out.part") or die "$out: $!\n";
  binmode $file;
  my $client = $server->accept or die "accept: $!\n";
  binmode $client;
  my $buffer;
  while (my $got = sysread($client, $buffer, 65536)) { print $file $buffer; }
  close $file;
  close $client;
  rename("$out.part", $out) or die "rename: $!\n";
' "$printer_port" "$work/printer.prn" 2>"$work/log/printer.log" &
listener_pid=$!

private_cupsd_start "$work/cups" 2>"$work/log/start.log" ||
  skip "$(tail -1 "$work/log/start.log")"
server=$cupsd_server
private_cupsd_add_queue testq "socket://127.0.0.1:$printer_port" raw || fail "lpadmin failed"

"$print_sheet" "file:$work/direct.prn" 2>"$work/log/direct.log" ||
  { cat "$work/log/direct.log" >&2; fail "the file sink did not take the sheet"; }
"$print_sheet" "command:lp -h $server -d testq -o raw" 2>"$work/log/queue.log" ||
  { cat "$work/log/queue.log" >&2; fail "the command sink did not take the sheet"; }
grep -qx "LPT1: 1 job ($(stat -c %s "$work/direct.prn") bytes) sent to lp" \
  "$work/log/queue.log" || { cat "$work/log/queue.log" >&2; fail "lp did not take the job"; }

# The printer hangs up once the job has reached it.
for _ in $(seq 250); do
  [ -f "$work/printer.prn" ] && break
  kill -0 "$listener_pid" 2>/dev/null || break
  sleep 0.1
done
[ -f "$work/printer.prn" ] || { cat "$work/log/printer.log" >&2; fail "the queue delivered nothing"; }
wait "$listener_pid" || true
listener_pid=""

cmp "$work/direct.prn" "$work/printer.prn" >&2 ||
  fail "the queue delivered $(stat -c %s "$work/printer.prn") bytes, not the sheet's $(stat -c %s "$work/direct.prn")"
