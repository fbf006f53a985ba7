#!/bin/sh
# A run-time error of the real program on a real terminal (tmux): the folder
# the program was started in is removed while the main menu is shown; at the
# end of work the program cannot change back to it and ends with a run-time
# error. Standard error must hold exactly the one line "Runtime error N", the
# exit status must be N, and the terminal must be back in its normal modes.
#
# Usage: tmux_runtime_error.sh PATH-TO-VERSTAK
# Exit status: 0 passed, 1 failed, 77 skipped (no tmux).
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_test_setup rterror "${1:?usage: tmux_runtime_error.sh PATH-TO-VERSTAK}"

mkdir -p "$work/start"
start="$work/start"
write_machine_ini "$work"

# The cursor bar (bright white on the menu) stands on the text.
cursor_on() {
  styled_screen | grep -q -- "$(printf '\033')\[97;[0-9;]*m *$1"
}

start_pane "$start" || fail "tmux could not start"

wait_for 'screen_has "Конец работы" && cursor_on "Выбор файла"' ||
  fail "the main menu never showed"
rm -rf "$start" || fail "cannot remove the start folder"
# Left from "Выбор файла": "Печать" is passed over without a file, so the
# cursor lands on "Конец работы".
keys Left
wait_for 'cursor_on "Конец работы"' || fail "Left did not bring the cursor to \"Конец работы\""
[ ! -e "$work/exit_status" ] || fail "the program ended before the end of work"
keys Enter
wait_for '[ -s "$work/stty_after" ]' || fail "the program did not end"

status=$(cat "$work/exit_status")
lines=$(wc -l <"$work/stderr")
[ "$lines" = 1 ] || fail "standard error has $lines lines, not one: $(cat "$work/stderr")"
line=$(cat "$work/stderr")
printf '%s\n' "$line" | grep -qx 'Runtime error [0-9][0-9]*' ||
  fail "standard error says \"$line\", not \"Runtime error N\""
number=${line#Runtime error }
[ "$number" != 0 ] || fail "the run-time error has the number 0"
[ "$status" = "$number" ] || fail "exit status $status, but standard error says \"$line\""
[ "$number" = 3 ] || echo "note: the machine reports DOS error $number for the vanished directory"
left_off=$(terminal_mode_left_off)
[ -z "$left_off" ] || fail "terminal mode $left_off is not back on: $(cat "$work/stty_after")"
echo "PASS"
exit 0
