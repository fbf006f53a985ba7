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

program=${1:?usage: tmux_runtime_error.sh PATH-TO-VERSTAK}
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }
[ -x "$program" ] || { echo "no program at $program"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/verstak-rterror-XXXXXX") || exit 1
socket="verstak-rterror-$$"
session=rterror
cleanup() {
  tmux -L "$socket" kill-server >/dev/null 2>&1
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT INT TERM HUP

mkdir -p "$work/start" "$work/home" "$work/config" "$work/data"
start="$work/start"
cat >"$work/machine.ini" <<INI
[drives]
C = $work
[printers]
LPT1 = file:$work/lpt1.prn
LPT2 = file:$work/lpt2.prn
LPT3 = file:$work/lpt3.prn
[screen]
adapter = colour
INI

# The pane runs the program with standard error to a file, then records how
# it ended and the terminal's modes (its own directory is gone by then).
cat >"$work/pane.sh" <<'PANE'
#!/bin/sh
# pane.sh PROGRAM WORK-FOLDER
"$1" 2>"$2/stderr"
echo $? >"$2/exit_status"
stty -a >"$2/stty_after" 2>&1
exec sleep 600
PANE
chmod +x "$work/pane.sh"

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  tmux -L "$socket" capture-pane -p -t "$session" 2>/dev/null
  exit 1
}

# Waits up to 15 seconds for a condition (a shell command).
wait_for() {
  tries=0
  while ! eval "$1"; do
    tries=$((tries + 1))
    [ "$tries" -ge 150 ] && return 1
    sleep 0.1
  done
}

screen_has() {
  tmux -L "$socket" capture-pane -p -t "$session" 2>/dev/null | grep -qF -- "$1"
}

# The cursor bar (bright white on the menu) stands on the text.
cursor_on() {
  tmux -L "$socket" capture-pane -p -e -t "$session" 2>/dev/null |
    grep -q -- "$(printf '\033')\[97m\($(printf '\033')\[[0-9;]*m\)* *$1"
}

tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 -c "$start" \
  env -u LC_ALL -u LANG LANG=C.UTF-8 TERM=xterm-256color HOME="$work/home" \
  XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  VERSTAK_MACHINE="$work/machine.ini" "$work/pane.sh" "$program" "$work" ||
  fail "tmux could not start"

wait_for 'screen_has "Конец работы" && cursor_on "Выбор файла"' ||
  fail "the main menu never showed"
rm -rf "$start" || fail "cannot remove the start folder"
# Left from "Выбор файла": "Печать" is passed over without a file, so the
# cursor lands on "Конец работы".
tmux -L "$socket" send-keys -t "$session" Left
wait_for 'cursor_on "Конец работы"' || fail "Left did not bring the cursor to \"Конец работы\""
[ ! -e "$work/exit_status" ] || fail "the program ended before the end of work"
tmux -L "$socket" send-keys -t "$session" Enter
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
for mode in icanon echo isig icrnl opost; do
  tr ' ' '\n' <"$work/stty_after" | grep -qx -- "$mode" ||
    fail "terminal mode $mode is not back on: $(cat "$work/stty_after")"
done
echo "PASS"
exit 0
