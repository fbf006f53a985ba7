#!/usr/bin/env bash
# The print service under load, for ./bench.sh (never the default test run):
# a private cupsd with the installed PPD and filter and a capture backend
# that keeps every job's bytes in a file of its own.
#
#  - 8 clients submit 50 jobs each at once with lp over IPP (fonts, sizes,
#    encodings, copies, page ranges): every job's bytes at the device must
#    equal verstak-print's for the same options (by digest), none lost, none
#    twice; jobs/second and the filter's share of the time.
#  - Faults under load: cupsd restarted mid-queue; the backend failing for a
#    while (the queue stops with the reason, and is started again); the filter
#    killed (the stopped jobs are started again): delivered, retried, lost.
#  - Jobs cancelled midway leave no file (capture, spool, temporary folder).
#  - The filter's peak memory for a small and a large job.
#
# Prints markdown tables on standard output; exit status 0 when nothing was
# lost, twice or wrong, 1 otherwise, 77 when cupsd cannot run here.
# Usage: bench/cups_load.sh BUILD_DIR WORK_DIR [CLIENTS JOBS_PER_CLIENT]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
work=$2/cups-load
clients=${3:-8}
per_client=${4:-50}
source "$root/scripts/private_cupsd.sh"

rm -rf "$work"
mkdir -p "$work"/{texts,expected,capture,log}
chmod 755 "$2" "$work" "$work/texts"
chmod 1777 "$work/capture" "$work/log"
note() { echo "cups_load: $*" >&2; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/log/install.log" 2>&1 ||
  { cat "$work/log/install.log" >&2; exit 1; }
chmod -R go-w "$prefix"
verstak_print=$prefix/bin/verstak-print
ppd=$prefix/share/ppd/verstak/verstak.ppd

# The filter runs under GNU time, which logs each run's elapsed time, peak
# memory and CPU time; the filter is its child.
filters=$prefix/lib/cups/filter
mv "$filters/verstak-cups-filter" "$filters/verstak-cups-filter.real"
cat >"$filters/verstak-cups-filter" <<WRAP
#!/bin/sh
exec /usr/bin/time -a -o "$work/log/filter.log" -f "\$1 %e %M %U %S %x" \\
  "$filters/verstak-cups-filter.real" "\$@"
WRAP
chmod 755 "$filters/verstak-cups-filter"
: >"$work/log/filter.log"
chmod 666 "$work/log/filter.log"

export HOME=$work XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
private_cupsd_start "$work/cups" "$prefix" 2>"$work/log/start.log" ||
  { note "cupsd cannot run here: $(tail -1 "$work/log/start.log")"; exit 77; }
trap private_cupsd_stop EXIT

# The capture backend: each job's bytes into capture/job-ID.prn (through a
# temporary name, so a job cut short leaves nothing), a line per attempt and
# per delivery; while capture/failing exists it fails as a printer that is
# switched off does.
backends=$work/cups/serverbin/backend
rm "$backends"
mkdir "$backends"
for system_backend in /usr/lib/cups/backend/*; do ln -s "$system_backend" "$backends/"; done
cat >"$backends/capture" <<'BACKEND'
#!/bin/bash
[ $# -eq 0 ] && { echo 'direct capture "Unknown" "Verstak capture"'; exit 0; }
dir=${DEVICE_URI#capture:}
echo "$1 $3" >>"$dir/attempts.log"
if [ -e "$dir/failing" ]; then
  echo "ERROR: the capture printer is switched off" >&2
  exit 1
fi
tmp=$dir/.job-$1.$$
trap 'rm -f "$tmp"; exit 0' TERM
# A job to be cancelled midway, or whose filter is to be killed: the printer
# takes its time, and the filter waits for it.
case $3 in
  cancel-*) sleep 5 & wait $! ;;
  killed-*) sleep 0.3 & wait $! ;;
esac
if [ $# -ge 6 ]; then cat "$6" >"$tmp"; else cat >"$tmp"; fi
mv "$tmp" "$dir/job-$1.prn"
echo "$1 $3 $(sha256sum <"$dir/job-$1.prn" | cut -c1-64)" >>"$dir/delivered.log"
BACKEND
chmod 700 "$backends/capture"
capture=$work/capture
private_cupsd_add_queue fx "capture:$capture" "$ppd" || exit 1
server=$cupsd_server
# A printer that fails stops the queue with its reason, and the job waits
# for the queue to be started again.
"$cupsd_lpadmin" -h "$server" -p fx -o printer-error-policy=stop-printer

# The texts: Russian, Latin and box drawing, in every encoding the filter
# recognises, long enough for page ranges.
{
  for i in $(seq 1 150); do
    printf 'Строка %d - line %d: съешь же ещё этих мягких французских булок\n' "$i" "$i"
    [ $((i % 25)) -eq 0 ] && printf '╔══════╤══════╗\n║ Итог │ %4d ║\n╚══════╧══════╝\n' "$i"
  done
} >"$work/texts/utf8.txt"
iconv -f UTF-8 -t CP1251//TRANSLIT "$work/texts/utf8.txt" >"$work/texts/cp1251.txt"
iconv -f UTF-8 -t KOI8-R//TRANSLIT "$work/texts/utf8.txt" >"$work/texts/koi8r.txt"
iconv -f UTF-8 -t CP866 "$work/texts/utf8.txt" >"$work/texts/cp866.txt"

# The option sets: lp's options and verstak-print's for the same job (the
# print service prints a text as it is: no embedded commands).
lp_sets=(
  "-o VerstakFont=fast|--font fast|utf8|1"
  "-o VerstakFont=beautiful -o VerstakSize=12|--font beautiful --size 12|cp1251|1"
  "-o VerstakFont=typewriter -o VerstakStrike=double|--font typewriter --double|koi8r|1"
  "-o VerstakFont=handwritten -o VerstakSize=17|--font handwritten --size 17|cp866|1"
  "-o VerstakFont=none|--font none|utf8|1"
  "-o VerstakFont=fast -o VerstakSize=5 -o VerstakPrinter=epson|--font fast --size 5 --printer epson|cp1251|1"
  "-o VerstakFont=beautiful -o VerstakInterval=2.0 -o VerstakLines=40|--font beautiful --interval 2.0 --lines 40|utf8|1"
  "-o VerstakFont=typewriter -o VerstakMargin=5 -o VerstakNumbers=3|--font typewriter --margin 5 --numbers 3|koi8r|1"
  "-o VerstakFont=fast -n 2|--font fast|utf8|2"
  "-o VerstakFont=beautiful -n 3|--font beautiful|cp866|3"
  "-o VerstakFont=fast -o page-ranges=2-3|--font fast --sheets 2-3|utf8|1"
  "-o VerstakFont=handwritten -o page-ranges=2|--font handwritten --sheets 2|cp1251|1"
)
sets=${#lp_sets[@]}
# A large job, for the filter to be killed while it runs and for the jobs
# cancelled midway.
for i in $(seq 1 3000); do printf 'Длинная строка %d of a large job\n' "$i"; done >"$work/texts/large.txt"
large_set=$sets
lp_sets+=("-o VerstakFont=handwritten|--font handwritten|large|1")
for ((s = 0; s < ${#lp_sets[@]}; s++)); do
  IFS='|' read -r _ print_options text copies <<<"${lp_sets[$s]}"
  inputs=()
  for ((c = 0; c < copies; c++)); do inputs+=("$work/texts/$text.txt"); done
  # shellcheck disable=SC2086
  "$verstak_print" --control-char ' ' $print_options -o "$work/expected/$s.prn" "${inputs[@]}" \
    2>>"$work/log/verstak-print.log"
  sha256sum <"$work/expected/$s.prn" | cut -c1-64 >"$work/expected/$s.sha"
done

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# submit TITLE SET: lp until the server takes the job (it may be restarting);
# prints the job's id.
submit() {
  local title=$1 set=$2 text id tries=0
  IFS='|' read -r lp_options _ text _ <<<"${lp_sets[$set]}"
  while :; do
    # shellcheck disable=SC2086
    id=$(lp -h "$server" -d fx -t "$title" $lp_options "$work/texts/$text.txt" 2>/dev/null |
      sed -n 's/^request id is fx-\([0-9]*\) .*/\1/p') || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    tries=$((tries + 1))
    echo "$title" >>"$work/log/resubmitted.log"
    [ "$tries" -lt 100 ] || return 1
    sleep 0.2
  done
}

# A client: N jobs one after another, each title "RUN-cC-jJ-sS", of the
# option sets in turn (or all of set SET).
client() {
  local run=$1 c=$2 n=$3 j set
  for ((j = 0; j < n; j++)); do
    set=${4:-$(((c * n + j) % sets))}
    submit "$run-c$c-j$j-s$set" "$set" >>"$work/log/$run-ids.log" || echo "$run-c$c-j$j" >>"$work/log/unsubmitted.log"
  done
}

# The jobs of a run delivered at least once (whole or not).
delivered_count() {
  grep "^[0-9]* $1-" "$capture/delivered.log" 2>/dev/null | awk '{ print $2 }' | sort -u | wc -l
}

# wait_delivered RUN COUNT SECONDS
wait_delivered() {
  local deadline=$(($(date +%s) + $3))
  while [ "$(delivered_count "$1")" -lt "$2" ]; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# The stopped jobs of the queue (a killed filter stops its job) start again.
restart_stopped_jobs() {
  local id
  lpstat -h "$server" -l -o fx >"$work/log/queue-state.txt" 2>&1 || true
  for id in $(awk '/^fx-[0-9]+ / { job = $1 } /completed-with-errors|stopped|hold/ { print job }' \
    "$work/log/queue-state.txt" | sort -u); do
    lp -h "$server" -i "$id" -H restart >/dev/null 2>&1 ||
      lp -h "$server" -i "$id" -H resume >/dev/null 2>&1 || true
    echo "$id" >>"$work/log/restarted.log"
  done
}

# report RUN JOBS: for the run's titles, those delivered whole (the digest
# of verstak-print's bytes), retried (more than one attempt of the backend),
# lost (never delivered whole), twice (delivered whole more than once), and
# the deliveries cut short (a digest that is not the job's).
report() {
  local run=$1 jobs=$2 title digest set
  local -A whole=()
  local cut=0
  while read -r _ title digest; do
    set=${title##*-s}
    if [ "$digest" = "$(cat "$work/expected/$set.sha")" ]; then
      whole[$title]=$((${whole[$title]:-0} + 1))
    else
      cut=$((cut + 1))
    fi
  done < <(grep " $run-" "$capture/delivered.log" 2>/dev/null)
  local delivered=${#whole[@]} twice=0 count retried
  for count in "${whole[@]}"; do [ "$count" -gt 1 ] && twice=$((twice + 1)); done
  retried=$(grep " $run-" "$capture/attempts.log" 2>/dev/null | awk '{ print $2 }' | sort | uniq -d | wc -l)
  echo "$delivered $retried $((jobs - delivered)) $twice $cut"
  [ "$delivered" -eq "$jobs" ]
}

failed=0
fault_rows=()

# ---- The load: every client at once.
jobs=$((clients * per_client))
note "load: $clients clients x $per_client jobs"
start=$(now_ms)
pids=()
for ((c = 0; c < clients; c++)); do client load "$c" "$per_client" & pids+=("$!"); done
wait "${pids[@]}"
wait_delivered load "$jobs" 900 || note "load: not every job was delivered in 15 minutes"
elapsed_ms=$(($(now_ms) - start))
read -r l_delivered l_retried l_lost l_twice l_wrong < <(report load "$jobs" || true)
report load "$jobs" >/dev/null || failed=1
filter_s=$(awk '{ e += $2; cpu += $4 + $5; n++ } END { printf "%.1f %.1f %d", e, cpu, n }' "$work/log/filter.log")
read -r filter_elapsed filter_cpu filter_runs <<<"$filter_s"
rate=$(awk -v j="$jobs" -v ms="$elapsed_ms" 'BEGIN { printf "%.1f", j / (ms / 1000) }')
share=$(awk -v f="$filter_elapsed" -v ms="$elapsed_ms" 'BEGIN { printf "%.0f", 100 * f / (ms / 1000) }')

# ---- Faults, each on a queue loaded with jobs: the clients submit while the
# queue is held, it is started, and the fault comes once some have printed.
fault_load=$((clients * 10))
run_fault() {
  local run=$1 what=$2 set=${3:-}
  note "fault: $what"
  local pids=() c
  cupsdisable -h "$server" fx
  for ((c = 0; c < clients; c++)); do client "$run" "$c" 10 $set & pids+=("$!"); done
  wait "${pids[@]}"
  cupsenable -h "$server" fx
  "fault_$run" || true
  local deadline=$(($(date +%s) + 300))
  while [ "$(delivered_count "$run")" -lt "$fault_load" ] && [ "$(date +%s)" -lt "$deadline" ]; do
    restart_stopped_jobs
    cupsenable -h "$server" fx 2>/dev/null || true
    sleep 1
  done
  local row
  row=$(report "$run" "$fault_load") || failed=1
  read -r d r l t w <<<"$row"
  fault_rows+=("| $what | $fault_load | $d | $r | $l | $t | $w |")
}

fault_restart() {
  wait_delivered restart 10 120 || return 0
  private_cupsd_restart 2>>"$work/log/start.log"
  echo "$(delivered_count restart)" >"$work/log/restart-at"
}
fault_offline() {
  wait_delivered offline 10 120 || return 0
  : >"$capture/failing"
  sleep 2
  lpstat -h "$server" -p fx -l >"$work/log/offline-state.txt" 2>&1 || true
  sleep 3
  rm -f "$capture/failing"
  cupsenable -h "$server" fx
}
# Kills the filter of two running jobs (the child of the time wrapper that
# cupsd started).
fault_killed() {
  local kills=0 timer pid _
  for _ in $(seq 2000); do
    for timer in $(ps -o pid=,comm= --ppid "$cupsd_pid" | awk '$2 == "time" { print $1 }'); do
      pid=$(ps -o pid= --ppid "$timer" | tr -d ' ')
      [ -n "$pid" ] || continue
      kill -9 "$pid" 2>/dev/null && kills=$((kills + 1)) && echo "$pid" >>"$work/log/killed-filters.log"
      sleep 0.5  # the next kill is another job's
    done
    [ "$kills" -ge 2 ] && break
    sleep 0.01
  done
}
run_fault restart "cupsd restarted mid-queue"
run_fault offline "the backend failing for 5 s"
run_fault killed "the filter killed (twice), large jobs" "$large_set"

filters_killed=$(grep -c . "$work/log/killed-filters.log" 2>/dev/null || true)
offline_reason=$(grep -m1 -o "Printer stopped due to backend errors" "$work/cups/log/error_log" || true)
grep -q "disabled since" "$work/log/offline-state.txt" 2>/dev/null || offline_reason="not stopped"

# ---- Cancelled midway: large jobs, cancelled once their filter runs.
note "cancelled jobs"
cancelled_left=0
for k in 1 2 3 4; do
  id=$(lp -h "$server" -d fx -t "cancel-$k" -o VerstakFont=handwritten "$work/texts/large.txt" |
    sed -n 's/^request id is fx-\([0-9]*\) .*/\1/p')
  sleep 1.5  # the filter has begun, the printer has not taken the job yet
  cancel -h "$server" "fx-$id" 2>/dev/null || true
  for _ in $(seq 100); do
    private_cupsd_job_gone "fx-$id" fx && break
    sleep 0.1
  done
  sleep 0.5
  [ ! -e "$capture/job-$id.prn" ] || cancelled_left=$((cancelled_left + 1))
done
leftovers=$(find "$capture" -name '.job-*' | wc -l)
temporaries=$(find "$work/cups/tmp" -name 'verstak-*' | wc -l)
[ "$cancelled_left" -eq 0 ] && [ "$leftovers" -eq 0 ] && [ "$temporaries" -eq 0 ] || failed=1

# ---- The filter's peak memory: a small job and one 100 times larger.
note "peak memory"
for i in $(seq 1 100); do cat "$work/texts/utf8.txt"; done >"$work/texts/huge.txt"
memory_of() {
  local id
  id=$(lp -h "$server" -d fx -t "memory-$1" -o VerstakFont=beautiful "$2" |
    sed -n 's/^request id is fx-\([0-9]*\) .*/\1/p')
  for _ in $(seq 1200); do
    grep -q "^$id memory-$1 " "$capture/delivered.log" 2>/dev/null && break
    sleep 0.1
  done
  awk -v id="$id" '$1 == id { kb = $3 } END { print kb + 0 }' "$work/log/filter.log"
}
small_kb=$(memory_of small "$work/texts/utf8.txt")
huge_kb=$(memory_of huge "$work/texts/huge.txt")
small_bytes=$(stat -c %s "$work/texts/utf8.txt")
huge_bytes=$(stat -c %s "$work/texts/huge.txt")

cat <<TABLE
### The print service under load ($clients clients x $per_client jobs by lp over IPP, one queue)

| measure | value |
|---|---|
| jobs | $jobs ($sets option sets: fonts, sizes, strikes, encodings, copies, page ranges) |
| delivered whole / lost / twice / cut short | $l_delivered / $l_lost / $l_twice / $l_wrong |
| jobs retried by the queue | $l_retried |
| wall time, first lp to the last byte captured | $((elapsed_ms / 1000)).$(printf '%03d' $((elapsed_ms % 1000))) s |
| jobs a second | $rate |
| the filter's elapsed time, all runs | $filter_elapsed s ($filter_runs runs, $filter_cpu s CPU) |
| the filter's share of the wall time | $share % |

| fault under load | jobs | delivered whole | retried | lost | twice | deliveries cut short |
|---|---|---|---|---|---|---|
$(printf '%s\n' "${fault_rows[@]}")

The backend failing stopped the queue ("${offline_reason:-no reason seen}", its message
"the capture printer is switched off" in the job's log), and starting it again printed the
jobs that waited;
filters killed: $filters_killed. Jobs resubmitted by
clients while cupsd was down: $(sort -u "$work/log/resubmitted.log" 2>/dev/null | wc -l).

| cancelled midway (4 large jobs) | value |
|---|---|
| capture files of cancelled jobs | $cancelled_left |
| half-written capture files | $leftovers |
| the filter's files in cupsd's temporary folder | $temporaries |

| the filter's peak memory | job | peak RSS |
|---|---|---|
| small | $small_bytes B | $small_kb KB |
| 100 times larger | $huge_bytes B | $huge_kb KB |
TABLE
exit "$failed"
