#!/bin/sh
# The real program on a real terminal (tmux) ended by SIGTERM, SIGHUP and
# SIGINT: while idle in the main menu, while printing a long file to a slow
# printer (a program that takes one byte at a time), and during the pause
# after the missing-diskette message. Each time the terminal must be back in
# its normal modes and the bytes printed so far must be in the printer's
# output, in order.
#
# Usage: tmux_signals.sh PATH-TO-VERSTAK
# Exit status: 0 passed, 1 failed, 77 skipped (no tmux).
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_test_setup signals "${1:?usage: tmux_signals.sh PATH-TO-VERSTAK}"
runs=0

mkdir -p "$work/c"
# A long text in the mode without printer control: its raw stream is the
# lines with CR LF and a form feed after every 63 lines.
awk 'BEGIN { for (i = 1; i <= 3000; i++) printf "line %d of the long text\r\n", i }' \
  >"$work/c/LONG.TXT"
awk 'BEGIN { for (i = 1; i <= 3000; i++) {
               if (i > 1 && (i - 1) % 63 == 0) printf "\f";
               printf "line %d of the long text\r\n", i }
             printf " \r\n" }' >"$work/expected.prn"
cat >"$work/machine.ini" <<INI
[drives]
C = $work/c
A = removable:$work/no-diskette
[printers]
LPT1 = command:dd of=$work/lpt1.prn bs=1
LPT2 = file:$work/lpt2.prn
LPT3 = file:$work/lpt3.prn
[screen]
adapter = colour
INI



# Every case starts the program afresh on a tmux server of its own.
start_program() {
  rm -f "$work/lpt1.prn"
  restart_program signals
}

program_pid() {
  pane_shell=$(tmux -L "$socket" display -p -t "$session" '#{pane_pid}')
  ps -o pid= --ppid "$pane_shell" | tr -d ' ' | head -n 1
}

# end_by SIGNAL NUMBER: the program ends by the signal and leaves the
# terminal in its normal modes.
end_by() {
  pid=$(program_pid)
  [ -n "$pid" ] || fail "cannot find the program's process"
  kill -"$1" "$pid"
  wait_for '[ -s "$work/stty_after" ]' || fail "the program did not end on SIG$1"
  status=$(cat "$work/exit_status")
  [ "$status" = $((128 + $2)) ] || fail "exit status after SIG$1 is $status, not $((128 + $2))"
  left_off=$(terminal_mode_left_off)
  [ -z "$left_off" ] ||
    fail "terminal mode $left_off is not back on after SIG$1: $(cat "$work/stty_after")"
}

# The bytes the printer got are the beginning of the full raw stream: nothing
# lost in the middle, nothing sent twice when the signal came mid-delivery.
printed_in_order() {
  [ -s "$work/lpt1.prn" ] || fail "nothing reached the printer"
  size=$(wc -c <"$work/lpt1.prn")
  cmp -s -n "$size" "$work/lpt1.prn" "$work/expected.prn" && return 0
  first=$(cmp "$work/lpt1.prn" "$work/expected.prn" 2>/dev/null | awk '{ print $5 }' | tr -d ,)
  fail "the printed bytes are not the beginning of the text's stream (differ at byte $first of $size)"
}

for signal in "TERM 15" "HUP 1" "INT 2"; do
  set -- $signal

  fail_context="SIG$1 in the main menu"
  start_program
  end_by "$@"

  fail_context="SIG$1 while printing"
  start_program
  print_to_end
  wait_for '[ -s "$work/lpt1.prn" ]' || fail "printing did not start"
  end_by "$@"
  printed_in_order
  [ "$(wc -c <"$work/lpt1.prn")" -lt "$(wc -c <"$work/expected.prn")" ] ||
    echo "note ($fail_context): the whole text was printed before the signal"

  fail_context="SIG$1 after the missing-diskette message"
  start_program
  keys Up Enter Right Enter
  wait_for 'screen_has "Вы забыли поставить"' || fail "no missing-diskette message"
  end_by "$@"
done
# The other signals from outside whose default ends a process end the
# program as SIGTERM does: the terminal back, the conventional status.
for signal in "QUIT 3" "USR1 10" "USR2 12" "ALRM 14" "VTALRM 26" "PROF 27" "XCPU 24"; do
  set -- $signal
  fail_context="SIG$1 in the main menu"
  start_program
  end_by "$@"
done

# The end of the work waits up to 10 s for a print command that has its job
# but has not ended: SIGTERM in that wait ends it at once, the command is
# stopped, its whole job (which it never confirmed) is kept, and the
# summary says so.
fail_context="SIGTERM while the end of the work waits for the print command"
cat >"$work/slow-to-end.sh" <<SCRIPT
#!/bin/sh
echo \$\$ >"$work/queue.pid"
cat >/dev/null
exec sleep 60
SCRIPT
chmod +x "$work/slow-to-end.sh"
rm -f "$work/queue.pid"
sed -i "s|^LPT1 = .*|LPT1 = command:$work/slow-to-end.sh|" "$work/machine.ini"
kept="$work/data/verstak/LPT1.undelivered.prn"
rm -f "$kept"
start_program
print_to_end
wait_for 'screen_has "Конец работы"' || fail "the print run did not end"
keys Left Down Enter
wait_for 'grep -q "waiting up to 10 s" "$work/stderr" 2>/dev/null' ||
  fail "the end of the work does not say it waits for the command"
pid=$(program_pid)
[ -n "$pid" ] || fail "cannot find the program's process"
kill -TERM "$pid"
tries=0
until [ -s "$work/stty_after" ]; do
  tries=$((tries + 1))
  [ "$tries" -lt 30 ] || fail "SIGTERM did not end the wait at once"
  sleep 0.1
done
status=$(cat "$work/exit_status")
[ "$status" = 143 ] || fail "exit status $status, not 143"
cmp -s "$kept" "$work/expected.prn" ||
  fail "the whole job the command never confirmed is not kept"
grep -q "LPT1: the printer did not take the last $(wc -c <"$work/expected.prn") bytes; they are kept in" \
  "$work/stderr" || fail "the summary does not say what was kept: $(cat "$work/stderr")"
wait_for '! kill -0 "$(cat "$work/queue.pid")" 2>/dev/null' || fail "the command was left running"

echo "PASS"
exit 0
