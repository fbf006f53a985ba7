#!/bin/sh
# The real program in a terminal made smaller than 80x25 while its page view
# is open: the size notice shows and every key typed meanwhile does nothing
# (no sheet is printed, the view stays); made large again, the view is back
# and answers keys. A terminal the screen cannot be drawn on (unknown, or
# without cursor addressing) is refused with one line and exit status 2.
#
# Usage: tmux_small_terminal.sh PATH-TO-VERSTAK
# Exit status: 0 passed, 1 failed, 77 skipped (no tmux).
set -u
. "$(dirname "$0")/tmux_lib.sh"
tmux_test_setup small "${1:?usage: tmux_small_terminal.sh PATH-TO-VERSTAK}"

mkdir -p "$work/c"
printf 'Proba\r\n' >"$work/c/PROBA.TXT"
write_machine_ini "$work/c"
start_pane "$work/c" || fail "tmux could not start"
wait_for 'screen_has "Конец работы"' || fail "the main menu never showed"

# The file, the fast font, the page view.
keys Enter
wait_for 'screen_has "PROBA.TXT"' || fail "the file list never showed"
keys Enter
wait_for 'screen_has "─>PROBA.TXT"' || fail "the file was not chosen"
keys Left Enter
wait_for 'screen_has "F10 печ.листа"' || fail "the page view never showed"

tmux -L "$socket" resize-window -t "$session" -x 60 -y 20
wait_for 'screen_has "Нужно окно 80x25, сейчас 60x20."' || fail "no size notice in a 60x20 terminal"
# Blind keys: print the sheet, print to the end, answer a stop question,
# leave the view.
keys F10 F2 Space d Escape Enter
sleep 1
tmux -L "$socket" resize-window -t "$session" -x 80 -y 25
wait_for 'screen_has "F10 печ.листа"' || fail "the page view did not come back at 80x25"
[ ! -s "$work/lpt1.prn" ] || fail "keys typed at the size notice printed $(wc -c <"$work/lpt1.prn") bytes"
[ ! -e "$work/exit_status" ] || fail "the program ended"

# The view answers again: F10 prints the sheet.
keys F10
wait_for '[ -s "$work/lpt1.prn" ]' || fail "F10 at 80x25 printed nothing"
# Refused terminals: one line on standard error, exit status 2.
for term in dumb no-such-terminal; do
  tmux -L "$socket" kill-server >/dev/null 2>&1
  socket="verstak-small-$$-$term"
  VERSTAK_TEST_TERM=$term start_pane "$work/c" || fail "tmux could not start"
  wait_for '[ -s "$work/exit_status" ]' || fail "TERM=$term: the program did not end"
  [ "$(cat "$work/exit_status")" = 2 ] || fail "TERM=$term: exit status $(cat "$work/exit_status"), not 2"
  [ "$(wc -l <"$work/stderr")" = 1 ] && grep -q "^verstak: .*(TERM=$term)" "$work/stderr" ||
    fail "TERM=$term: not one line naming the terminal: $(cat "$work/stderr")"
done
echo "PASS"
exit 0
