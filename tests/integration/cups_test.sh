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
  [ -f "${work:-}/log/error_log" ] && tail -20 "$work/log/error_log" >&2
  exit 1
}

cupsd=$(command -v cupsd || true)
[ -n "$cupsd" ] || [ ! -x /usr/sbin/cupsd ] || cupsd=/usr/sbin/cupsd
lpadmin=$(command -v lpadmin || true)
[ -n "$lpadmin" ] || [ ! -x /usr/sbin/lpadmin ] || lpadmin=/usr/sbin/lpadmin
[ -n "$cupsd" ] || skip "no cupsd (Debian package cups)"
[ -n "$lpadmin" ] && command -v lp >/dev/null && command -v lpstat >/dev/null ||
  skip "no lp, lpstat or lpadmin (Debian package cups-client)"
[ -x /usr/lib/cups/backend/socket ] || skip "no CUPS socket backend"
command -v perl >/dev/null || skip "no perl for the printer's listener"

work=$(mktemp -d)
chmod 755 "$work"
cupsd_pid=""
listener_pid=""
cleanup() {
  if [ -n "$listener_pid" ]; then kill "$listener_pid" 2>/dev/null || true; fi
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
export XDG_DATA_HOME=$work/data
mkdir -p "$work"/{etc,state,cache,spool,tmp,log}
chmod 755 "$work"/{etc,state,cache,spool,tmp,log}

# A free port: bound, read back and let go.
free_port() {
  perl -MIO::Socket::INET -e \
    'my $s = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0, Listen => 1)
       or die "no port: $!\n"; print $s->sockport, "\n";'
}

# The printer: one connection, everything it sends into a file, then it
# hangs up (which ends the socket backend's wait for the printer).
printer_port=$(free_port)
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

server_port=$(free_port)
cat >"$work/etc/cupsd.conf" <<CONF
Listen 127.0.0.1:$server_port
LogLevel info
Browsing No
WebInterface No
DefaultAuthType None
Printcap $work/printcap
<Location />
  Order allow,deny
  Allow from 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$work/etc/cups-files.conf" <<CONF
FileDevice Yes
ServerRoot $work/etc
StateDir $work/state
CacheDir $work/cache
RequestRoot $work/spool
TempDir $work/tmp
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
CONF

"$cupsd" -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" >"$work/log/cupsd.log" 2>&1 &
cupsd_pid=$!
server=localhost:$server_port
up=0
for _ in $(seq 100); do
  if ! kill -0 "$cupsd_pid" 2>/dev/null; then break; fi
  if lpstat -h "$server" -r >/dev/null 2>&1; then
    up=1
    break
  fi
  sleep 0.1
done
if [ "$up" -ne 1 ]; then
  cat "$work/log/cupsd.log" >&2
  [ -f "$work/log/error_log" ] && tail -5 "$work/log/error_log" >&2
  skip "cupsd does not start in this environment"
fi

# A cupsd that has just started may still be reloading its configuration and
# drop the first connections: the queue is added with a few tries.
added=0
for _ in $(seq 30); do
  if "$lpadmin" -h "$server" -p testq -v "socket://127.0.0.1:$printer_port" -E -m raw \
    >"$work/log/lpadmin.log" 2>&1; then
    added=1
    break
  fi
  sleep 0.2
done
[ "$added" -eq 1 ] || { cat "$work/log/lpadmin.log" >&2; fail "lpadmin failed"; }
# The queue accepts jobs once lpstat lists it.
for _ in $(seq 50); do
  lpstat -h "$server" -a testq >/dev/null 2>&1 && break
  sleep 0.1
done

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
