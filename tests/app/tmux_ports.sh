#!/bin/sh
# Printer ports that fail under the real program on a real terminal (tmux).
#
# A pipe whose reader goes away: the program must not end by SIGPIPE; the
# not-ready box shows right after the sheet with the reason under it, Esc
# gives up, and what the reader took plus what was kept is the beginning of
# the text's stream, ending after a sheet.
#
# A crash (SIGSEGV) while a print queue holds a job it never reads: the
# program ends at once by the signal, with the terminal put back, the queue
# is stopped, and the crash path keeps the whole job the queue never
# confirmed.
#
# Usage: tmux_ports.sh PATH-TO-VERSTAK
# Exit status: 0 passed, 1 failed, 77 skipped (no tmux).
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_test_setup ports "${1:?usage: tmux_ports.sh PATH-TO-VERSTAK}"
# A shell in a terminal leaves SIGPIPE at its default, which ends a process;
# tmux ignores it, and an ignored signal would be inherited by the program.
env --default-signal=PIPE true 2>/dev/null || { echo "env cannot reset signals: skipped"; exit 77; }
cat >"$work/default-sigpipe.sh" <<WRAPPER
#!/bin/sh
exec env --default-signal=PIPE "$program"
WRAPPER
chmod +x "$work/default-sigpipe.sh"
program="$work/default-sigpipe.sh"
runs=0
reader=""

mkdir -p "$work/c"
awk 'BEGIN { for (i = 1; i <= 3000; i++) printf "line %d of the long text\r\n", i }' \
  >"$work/c/LONG.TXT"
awk 'BEGIN { for (i = 1; i <= 3000; i++) {
               if (i > 1 && (i - 1) % 63 == 0) printf "\f";
               printf "line %d of the long text\r\n", i }
             printf " \r\n" }' >"$work/expected.prn"
kept="$work/data/verstak/LPT1.undelivered.prn"

# When a case fails: its standard error, and no reader or queue left running.
show_stderr_and_stop() {
  echo "--- standard error:"
  cat "$work/stderr" 2>/dev/null
  [ -z "$reader" ] || kill "$reader" 2>/dev/null
  [ ! -s "$work/queue.pid" ] || kill "$(cat "$work/queue.pid")" 2>/dev/null
}
fail_also=show_stderr_and_stop

machine() {
  write_machine_ini "$work/c" "$1"
}

start_program() {
  rm -rf "$work/data"
  restart_program ports
}

# $1 is the beginning of the expected stream.
is_beginning() {
  size=$(wc -c <"$1")
  cmp -s -n "$size" "$1" "$work/expected.prn"
}

program_pid() {
  pane_shell=$(tmux -L "$socket" display -p -t "$session" '#{pane_pid}')
  ps -o pid= --ppid "$pane_shell" | tr -d ' ' | head -n 1
}

fail_context="a pipe whose reader goes away"
rm -f "$work/lp0"
mkfifo "$work/lp0"
machine "device:$work/lp0"
head -c 100 <"$work/lp0" >"$work/got" &
reader=$!
start_program
print_to_end
wait_for 'screen_has "Принтер не готов к работе."' ||
  fail "no not-ready box (exit status $(cat "$work/exit_status" 2>/dev/null))"
screen_has "LPT1: " && screen_has "канал закрыт" || fail "row 15 does not say the pipe was closed"
wait "$reader"
reader=""
keys Escape
wait_for '! screen_has "Принтер не готов к работе."' || fail "Esc did not give up"
keys Escape
wait_for 'screen_has "Конец работы"' || fail "the main menu did not come back"
keys Left Down Enter
wait_for '[ -s "$work/stty_after" ]' || fail "the program did not end"
[ "$(cat "$work/exit_status")" = 0 ] || fail "exit status $(cat "$work/exit_status"), not 0"
left_off=$(terminal_mode_left_off)
[ -z "$left_off" ] || fail "terminal mode $left_off is not back on"
[ -s "$kept" ] || fail "nothing was kept"
cat "$work/got" "$kept" >"$work/both.prn"
is_beginning "$work/both.prn" ||
  fail "what the reader got and what was kept is not the beginning of the stream"
[ "$(tail -c 1 "$work/both.prn" | od -An -c | tr -d ' ')" = '\f' ] ||
  [ "$(wc -c <"$work/both.prn")" = "$(wc -c <"$work/expected.prn")" ] ||
  fail "the printing did not stop after a sheet"
grep -q "LPT1: 100 bytes sent to $work/lp0 (Broken pipe)" "$work/stderr" ||
  fail "the summary does not say what the pipe took"

fail_context="a crash while a print queue holds a job"
cat >"$work/never-reads.sh" <<SCRIPT
#!/bin/sh
echo \$\$ >"$work/queue.pid"
exec sleep 60
SCRIPT
chmod +x "$work/never-reads.sh"
rm -f "$work/queue.pid"
machine "command:$work/never-reads.sh"
start_program
print_to_end
wait_for 'screen_has "Конец работы"' || fail "the print run did not end"
pid=$(program_pid)
[ -n "$pid" ] || fail "cannot find the program's process"
kill -SEGV "$pid"
wait_for '[ -s "$work/stty_after" ]' || fail "the program did not end at once on SIGSEGV"
[ "$(cat "$work/exit_status")" = 139 ] || fail "exit status $(cat "$work/exit_status"), not 139"
left_off=$(terminal_mode_left_off)
[ -z "$left_off" ] || fail "terminal mode $left_off is not back on"
[ -s "$kept" ] || fail "the crash path kept nothing"
# The queue never confirmed the job: all of it is kept, what it was given
# as well as what still waited in the port, and the queue is stopped before
# it could print a job cut short.
cmp -s "$kept" "$work/expected.prn" ||
  fail "the $(wc -c <"$kept") bytes kept are not the whole job of $(wc -c <"$work/expected.prn")"
wait_for '! kill -0 "$(cat "$work/queue.pid")" 2>/dev/null' || fail "the queue was left running"
echo "PASS"
exit 0
