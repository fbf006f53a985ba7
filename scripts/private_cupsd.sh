# A private CUPS server for tests and benchmarks: its own configuration,
# spool and state in a folder, a free port on 127.0.0.1, the installed
# filter of a prefix (or, without one, the system's filters) in its ServerBin.
# Sourced by bash scripts:
#
#   source scripts/private_cupsd.sh
#   private_cupsd_start WORK [PREFIX] || exit 77   # sets $cupsd_server, $cupsd_pid
#   private_cupsd_add_queue NAME DEVICE_URI PPD|raw
#   private_cupsd_restart                           # the same files and port
#   private_cupsd_stop
#
# private_cupsd_start returns 1 (with the reason on standard error) when
# cupsd or the client programs are missing or cupsd cannot start here.

private_cupsd_free_port() {
  perl -MIO::Socket::INET -e \
    'my $s = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 0, Listen => 1)
       or die "no port: $!\n"; print $s->sockport, "\n";'
}

private_cupsd_start() {
  local work=$1 prefix=${2:-}
  local system_bin=/usr/lib/cups
  cupsd_program=$(command -v cupsd || true)
  [ -n "$cupsd_program" ] || [ ! -x /usr/sbin/cupsd ] || cupsd_program=/usr/sbin/cupsd
  cupsd_lpadmin=$(command -v lpadmin || true)
  [ -n "$cupsd_lpadmin" ] || [ ! -x /usr/sbin/lpadmin ] || cupsd_lpadmin=/usr/sbin/lpadmin
  [ -n "$cupsd_program" ] || { echo "no cupsd (Debian package cups)" >&2; return 1; }
  [ -n "$cupsd_lpadmin" ] && command -v lp >/dev/null && command -v lpstat >/dev/null ||
    { echo "no lp, lpstat or lpadmin (Debian package cups-client)" >&2; return 1; }
  command -v perl >/dev/null || { echo "no perl to find a free port" >&2; return 1; }
  [ -d "$system_bin/daemon" ] || { echo "no CUPS ServerBin in $system_bin" >&2; return 1; }

  mkdir -p "$work"/{etc,state,cache,spool,tmp,log,serverbin}
  chmod 755 "$work" "$work"/{etc,state,cache,spool,log,serverbin}
  chmod 1777 "$work/tmp"
  # CUPS runs filters from ServerBin/filter: the prefix's there, the system's
  # helpers beside it.
  local parts=(backend cgi-bin daemon monitor notifier) part
  if [ -n "$prefix" ]; then
    ln -sfn "$prefix/lib/cups/filter" "$work/serverbin/filter"
  else
    parts+=(filter)
  fi
  for part in "${parts[@]}"; do
    [ -e "$system_bin/$part" ] && ln -sfn "$system_bin/$part" "$work/serverbin/$part"
  done
  local port
  port=$(private_cupsd_free_port)
  cat >"$work/etc/cupsd.conf" <<CONF
Listen 127.0.0.1:$port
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
ServerBin $work/serverbin
StateDir $work/state
CacheDir $work/cache
RequestRoot $work/spool
TempDir $work/tmp
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
CONF
  cupsd_work=$work
  cupsd_server=localhost:$port
  private_cupsd_run || return 1
}

# Starts cupsd on the files of private_cupsd_start and waits until it answers.
private_cupsd_run() {
  local work=$cupsd_work _
  "$cupsd_program" -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" \
    >>"$work/log/cupsd.log" 2>&1 &
  cupsd_pid=$!
  for _ in $(seq 100); do
    kill -0 "$cupsd_pid" 2>/dev/null || break
    lpstat -h "$cupsd_server" -r >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  cat "$work/log/cupsd.log" >&2
  [ -f "$work/log/error_log" ] && tail -5 "$work/log/error_log" >&2
  echo "cupsd does not start in this environment" >&2
  private_cupsd_stop
  return 1
}

# Stops cupsd and starts it again on the same files and port: its queues and
# the jobs it keeps are there again.
private_cupsd_restart() {
  private_cupsd_stop
  private_cupsd_run
}

# A cupsd that has just started may still be reloading its configuration and
# drop the first connections: the queue is added with a few tries.
private_cupsd_add_queue() {
  local name=$1 uri=$2 ppd=$3 _
  local model=(-P "$ppd")
  [ "$ppd" != raw ] || model=(-m raw)
  for _ in $(seq 30); do
    if "$cupsd_lpadmin" -h "$cupsd_server" -p "$name" -v "$uri" -E "${model[@]}" >/dev/null 2>&1; then
      for _ in $(seq 50); do
        lpstat -h "$cupsd_server" -a "$name" >/dev/null 2>&1 && return 0
        sleep 0.1
      done
      return 0
    fi
    sleep 0.2
  done
  echo "lpadmin could not add the queue $name" >&2
  return 1
}

# Whether a job has left its queue (printed, or cancelled): true only when the
# server answers without it. A busy cupsd refuses a connection now and then,
# which says nothing of the job.
private_cupsd_job_gone() {
  local job=$1 queue=$2 listed
  listed=$(lpstat -h "$cupsd_server" -o "$queue" 2>/dev/null) || return 1
  ! grep -q "^$job " <<<"$listed"
}

private_cupsd_stop() {
  if [ -n "${cupsd_pid:-}" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
    cupsd_pid=""
  fi
}
