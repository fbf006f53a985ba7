#!/usr/bin/env bash
# Print commands that fail, on a real terminal (tmux) and from verstak-print.
#
# lp of a private print server, told to print on a queue that does not
# exist: its own words come on row 15 under the not-ready box, in
# verstak-print's line on standard error and in the end-of-run summary.
#
# A command that fails only once its job has ended (after the port's idle
# time): the box shows while the page view waits, no key pressed.
#
# A quoted command prints (the words split as a shell splits them).
#
# Usage: tmux_command_port.sh PATH-TO-VERSTAK PATH-TO-VERSTAK-PRINT SOURCE-DIR
# Exit status: 0 passed, 1 failed, 77 skipped (no tmux or no cupsd).
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_test_setup cmdport "${1:?usage: tmux_command_port.sh VERSTAK VERSTAK-PRINT SOURCE-DIR}"
verstak_print=${2:?}
. "${3:?}/scripts/private_cupsd.sh"
case_name=""
fail() {
  echo "FAIL ($case_name): $*"
  echo "--- screen:"
  screen_text
  echo "--- standard error:"
  cat "$work/stderr" 2>/dev/null
  private_cupsd_stop
  exit 1
}
trap 'private_cupsd_stop; tmux_test_cleanup' EXIT
private_cupsd_start "$work/cups" || { echo "no private print server: skipped"; exit 77; }

mkdir -p "$work/c"
awk 'BEGIN { for (i = 1; i <= 100; i++) printf "line %d of the text\r\n", i }' >"$work/c/TEXT.TXT"
# From the main menu: TEXT.TXT in the mode without printer control, "Печать".
open_text() {
  keys Enter
  wait_for 'screen_has "TEXT.TXT"' || fail "the file selection did not list TEXT.TXT"
  keys Enter
  keys Enter Up Enter Left Enter
  wait_for 'screen_has "F2 печать до конца"' || fail "the page view never showed"
}
end_of_work() {
  wait_for 'screen_has "Конец работы"' || fail "the main menu did not come back"
  keys Left Down Enter
  wait_for '[ -s "$work/stty_after" ]' || fail "the program did not end"
}
lp_words="lp: Error - The printer or class does not exist."

case_name="lp on a queue that does not exist"
write_machine_ini "$work/c" "command:lp -h $cupsd_server -d nosuch -o raw"
restart_program cmdport
open_text
keys F10
wait_for 'screen_has "Принтер не готов к работе."' || fail "no not-ready box"
wait_for 'screen_has "LPT1: $lp_words"' || fail "row 15 does not give lp's words"
keys Escape
wait_for '! screen_has "Принтер не готов к работе."' || fail "Esc did not give up"
keys Escape
end_of_work
grep -qF "LPT1: 1 job failed (last: $lp_words (exit status 1))" "$work/stderr" ||
  fail "the summary does not give lp's words"

case_name="verstak-print on a queue that does not exist"
VERSTAK_MACHINE=$work/machine.ini HOME=$work/home XDG_CONFIG_HOME=$work/config \
  XDG_DATA_HOME=$work/data "$verstak_print" --port LPT1 "$work/c/TEXT.TXT" 2>"$work/print.log" &
job=$!
# The failure comes at the end of the job (lp answers once it has it all),
# or, if lp ends first, in the middle of it, when the port is tried again.
wait_for 'grep -qF "$lp_words (exit status 1)" "$work/print.log"' ||
  { kill "$job"; cat "$work/print.log"; fail "verstak-print does not give lp's words"; }
kill -INT "$job" 2>/dev/null
status=0
wait "$job" || status=$?
[ "$status" = 1 ] || { cat "$work/print.log"; fail "verstak-print ended with $status, not 1"; }
grep -qE "^(verstak-print: LPT1: |LPT1: 1 job failed \(last: )$lp_words \(exit status 1\)" \
  "$work/print.log" || { cat "$work/print.log"; fail "lp's words are not in verstak-print's line"; }

case_name="a command that fails after its job, while the view waits"
write_machine_ini "$work/c" \
  "command:sh -c \"cat >/dev/null; sleep 1; echo 'the tray is empty' >&2; exit 2\""
restart_program cmdport
open_text
keys F10
# The job ends after the port's idle time; nothing is typed meanwhile.
wait_for 'screen_has "Принтер не готов к работе."' || fail "no box while the view waits"
screen_has "LPT1: the tray is empty" || fail "row 15 does not give the command's words"
keys Escape
wait_for '! screen_has "Принтер не готов к работе."' || fail "Esc did not give up"
keys Escape
end_of_work

case_name="a quoted command prints"
VERSTAK_MACHINE=$work/machine.ini HOME=$work/home XDG_DATA_HOME=$work/data \
  "$verstak_print" -o "$work/expected.prn" "$work/c/TEXT.TXT" || fail "verstak-print -o failed"
write_machine_ini "$work/c" "command:sh -c \"cat > '$work/out file'\""
VERSTAK_MACHINE=$work/machine.ini HOME=$work/home XDG_DATA_HOME=$work/data \
  "$verstak_print" --port LPT1 "$work/c/TEXT.TXT" 2>"$work/quoted.log" ||
  { cat "$work/quoted.log"; fail "verstak-print on the quoted command failed"; }
cmp -s "$work/expected.prn" "$work/out file" || fail "the quoted command did not get the job"
echo "PASS"
exit 0
