#!/bin/sh
# The same screens in colour on an 8-colour terminal as on a 256-colour one:
# the real program on a real terminal (tmux) walks the main menu, a help
# screen, the settings screen, the file selection (a folder and a file) and
# the page view, once under xterm-256color and once under the Linux
# console's terminfo (8 colours, 64 colour pairs), and every screen must
# show the same characters in the same colours, bright foregrounds shown
# bold on the console.
#
# Usage: tmux_colours.sh PATH-TO-VERSTAK
# Exit status: 0 passed, 1 failed, 77 skipped (no tmux, perl, or terminfo).
set -u
command -v perl >/dev/null 2>&1 || { echo "perl is not installed: skipped"; exit 77; }
for term in xterm-256color linux; do
  infocmp "$term" >/dev/null 2>&1 || { echo "no terminfo for $term: skipped"; exit 77; }
done
. "$(dirname "$0")/tmux_lib.sh"
tmux_test_setup colours "${1:?usage: tmux_colours.sh PATH-TO-VERSTAK}"

mkdir -p "$work/start/docs"
printf 'Счёт № 17\r\n' | iconv -f UTF-8 -t CP866 >"$work/start/docs/SCHET.TXT" || exit 1
write_machine_ini "$work"

# settled NAME: waits until two captures a moment apart agree, then keeps the
# styled screen as $work/TERM.NAME.
settled() {
  previous=""
  tries=0
  while :; do
    now=$(styled_screen)
    [ -n "$now" ] && [ "$now" = "$previous" ] && break
    tries=$((tries + 1))
    [ "$tries" -ge 50 ] && fail "the screen \"$1\" never settled"
    previous=$now
    sleep 0.2
  done
  printf '%s\n' "$now" >"$work/$VERSTAK_TEST_TERM.$1"
}

screens="menu help settings files file-chosen page-view"
walk() {
  export VERSTAK_TEST_TERM=$1
  tmux -L "$socket" kill-server >/dev/null 2>&1
  socket="verstak-colours-$$-$1"
  start_pane "$work/start" || fail "tmux could not start"
  wait_for 'screen_has "Конец работы"' || fail "the main menu never showed"
  settled menu
  keys F1
  wait_for '! screen_has "Конец работы"' || fail "F1 showed no help"
  settled help
  keys Escape
  wait_for 'screen_has "Конец работы"' || fail "Esc did not close the help"
  keys Up Left
  wait_for 'screen_has "Установка и сохранение параметров"' || fail "no settings screen"
  settled settings
  keys Escape
  wait_for '! screen_has "Установка и сохранение параметров"' || fail "the settings stayed"
  keys Enter
  wait_for 'screen_has "│ docs    "' || fail "the file selection never showed"
  settled files
  keys Down Enter
  wait_for 'screen_has "│ SCHET.TXT    "' || fail "the subfolder's listing never showed"
  keys Down Enter
  wait_for 'screen_has "SCHET.TXT" && screen_has "Конец работы"' || fail "the file was not chosen"
  settled file-chosen
  keys Left Enter
  wait_for 'screen_has "F10 печ.листа"' || fail "the page view never showed"
  settled page-view
}

walk xterm-256color
walk linux
for screen in $screens; do
  if ! cmp -s "$work/xterm-256color.$screen" "$work/linux.$screen"; then
    echo "FAIL: the screen \"$screen\" differs under TERM=linux (<) and xterm-256color (>):"
    diff "$work/linux.$screen" "$work/xterm-256color.$screen" | cat -v | head -n 20
    exit 1
  fi
done
# The colours are there: the menu's cursor bar is bright white.
grep -q "$(printf '\033')\[97;" "$work/linux.menu" || fail "no bright white on the main menu"
echo "PASS"
exit 0
