#!/bin/sh
# Smoke test of the real program on a real terminal: starts it in an 80x25
# tmux session on a machine of temporary folders, checks that the screen's
# code page 866 text shows as the right Unicode characters and that its
# version is the one --version gives, ends it with
# SIGTERM and checks that the terminal is back in its normal modes.
#
# Usage: tmux_smoke.sh PATH-TO-VERSTAK
# Exit status: 0 passed, 1 failed, 77 skipped (no tmux).
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_test_setup smoke "${1:?usage: tmux_smoke.sh PATH-TO-VERSTAK}"

mkdir -p "$work/c"
printf 'Proba\r\n' >"$work/c/PROBA.TXT"
write_machine_ini "$work/c"

start_pane "$work/c" || fail "tmux could not start"

# The main menu: its Russian texts and its box drawing, as Unicode.
wait_for 'screen_has "Конец работы"' || fail "the main menu's \"Конец работы\" never showed"
screen_has "Печать" || fail "no \"Печать\" on the main menu"
# --version names the version the main menu's title shows.
version=$("$program" --version | grep -o 'Версия [0-9][0-9.]*')
[ -n "$version" ] || fail "--version says no \"Версия\": $("$program" --version)"
screen_text | head -n 2 | grep -qF -- "$version" || fail "the main menu does not show \"$version\""
screen_text | grep -q '[─│┌┐└┘═║╔╗╚╝]' || fail "no box drawing characters on the screen"
[ ! -e "$work/exit_status" ] || fail "the program ended by itself"

# F1 opens a help screen: the screen changes and the program still answers.
before=$(screen_text)
keys F1
wait_for '[ "$(screen_text)" != "$before" ]' || fail "F1 changed nothing on the screen"
keys Escape

# SIGTERM: the program ends by the signal, and the terminal is usable.
pane_shell=$(tmux -L "$socket" display -p -t "$session" '#{pane_pid}')
program_pid=$(ps -o pid= --ppid "$pane_shell" | tr -d ' ' | head -n 1)
[ -n "$program_pid" ] || fail "cannot find the program's process"
kill -TERM "$program_pid"
wait_for '[ -s "$work/stty_after" ]' || fail "the program did not end on SIGTERM"
status=$(cat "$work/exit_status")
[ "$status" = 143 ] || fail "exit status after SIGTERM is $status, not 143"
left_off=$(terminal_mode_left_off)
[ -z "$left_off" ] || fail "terminal mode $left_off is not back on after SIGTERM"
echo "PASS"
exit 0
