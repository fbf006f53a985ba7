#!/bin/sh
# `verstak FILE` in the real program on a real terminal (tmux): the program
# starts with FILE chosen, so Left and Enter show FILE's first sheet; FILE is
# a UTF-8 text with LF line ends, read as code page 866, and standard error
# says so at the end. A FILE that is missing ends the program at once with
# one line on standard error and exit status 2, the screen untouched.
#
# Usage: tmux_start_file.sh PATH-TO-VERSTAK
# Exit status: 0 passed, 1 failed, 77 skipped (no tmux).
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_test_setup start_file "${1:?usage: tmux_start_file.sh PATH-TO-VERSTAK}"

mkdir -p "$work/c/letters" "$work/c/elsewhere"
cat >"$work/c/letters/pismo.txt" <<'TEXT'
Дорогая Анна Петровна!
	Посылаю Вам счёт «за бумагу» — и ленту.
TEXT
write_machine_ini "$work/c"

# Started in another folder, with a relative name.
start_pane "$work/c/elsewhere" ../letters/pismo.txt || fail "tmux could not start"
wait_for 'screen_has "Конец работы"' || fail "the main menu never showed"
screen_has "pismo.txt" || fail "the main menu does not show the file named at the start"
keys Left
keys Enter
wait_for 'screen_has "Лист    1"' || fail "Left, Enter did not open the page view"
screen_has "║Дорогая Анна Петровна!" || fail "the first line of the file is not on its sheet"
screen_has '║        Посылаю Вам счёт "за бумагу" - и ленту.' ||
  fail "the second line is not shown with its tab, quotes and dash"
# Back to the main menu and the end of work.
keys Escape
wait_for 'screen_has "Конец работы"' || fail "Esc did not go back to the main menu"
keys Left Down Enter
wait_for '[ -s "$work/stty_after" ]' || fail "the program did not end"
status=$(cat "$work/exit_status")
[ "$status" = 0 ] || fail "exit status $status, not 0"
grep -q "letters/pismo.txt was read as UTF-8" "$work/stderr" ||
  fail "standard error does not name the converted file: $(cat "$work/stderr")"
tmux -L "$socket" kill-server >/dev/null 2>&1
# A server of its own: a new one on the socket of one still ending may die
# with it.
socket="$socket-missing"

# A missing file: one line, exit status 2, no screen of the program.
start_pane "$work/c" missing.txt || fail "tmux could not start"
wait_for '[ -s "$work/stty_after" ]' || fail "the program did not end for a missing file"
status=$(cat "$work/exit_status")
[ "$status" = 2 ] || fail "exit status $status for a missing file, not 2"
[ "$(wc -l <"$work/stderr")" = 1 ] || fail "not one line on standard error: $(cat "$work/stderr")"
grep -q "^verstak: missing.txt: No such file or directory$" "$work/stderr" ||
  fail "standard error says: $(cat "$work/stderr")"
screen_has "Конец работы" && fail "the main menu showed for a missing file"
echo "PASS"
exit 0
