#!/bin/sh
# Smoke test of the real program on a real terminal: starts it in an 80x25
# tmux session on a machine of temporary folders, checks that the screen's
# code page 866 text shows as the right Unicode characters, ends it with
# SIGTERM and checks that the terminal is back in its normal modes.
#
# Usage: tmux_smoke.sh PATH-TO-VERSTAK
# Exit status: 0 passed, 1 failed, 77 skipped (no tmux).
set -u

program=${1:?usage: tmux_smoke.sh PATH-TO-VERSTAK}
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }
[ -x "$program" ] || { echo "no program at $program"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/verstak-smoke-XXXXXX") || exit 1
socket="verstak-smoke-$$"
cleanup() {
  tmux -L "$socket" kill-server >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT INT TERM HUP

mkdir -p "$work/c" "$work/home" "$work/config" "$work/data"
printf 'Proba\r\n' >"$work/c/PROBA.TXT"
cat >"$work/machine.ini" <<INI
[drives]
C = $work/c
[printers]
LPT1 = file:$work/lpt1.prn
LPT2 = file:$work/lpt2.prn
LPT3 = file:$work/lpt3.prn
[screen]
adapter = colour
INI

# The pane runs the program, then records how it ended and the terminal's
# modes afterwards, and waits to be killed.
cat >"$work/pane.sh" <<'PANE'
#!/bin/sh
# pane.sh PROGRAM WORK-FOLDER
"$1"
echo $? >"$2/exit_status"
stty -a >"$2/stty_after" 2>&1
exec sleep 600
PANE
chmod +x "$work/pane.sh"

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  tmux -L "$socket" capture-pane -p -t smoke 2>/dev/null
  exit 1
}

# Waits up to 10 seconds for a condition (a shell command).
wait_for() {
  tries=0
  while ! eval "$1"; do
    tries=$((tries + 1))
    [ "$tries" -ge 100 ] && return 1
    sleep 0.1
  done
}

screen_has() {
  tmux -L "$socket" capture-pane -p -t smoke 2>/dev/null | grep -q -- "$1"
}

tmux -L "$socket" -f /dev/null new-session -d -s smoke -x 80 -y 25 -c "$work/c" \
  env -u LC_ALL -u LANG LANG=C.UTF-8 TERM=xterm-256color HOME="$work/home" \
  XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  VERSTAK_MACHINE="$work/machine.ini" "$work/pane.sh" "$program" "$work" ||
  fail "tmux could not start"

# The main menu: its Russian texts and its box drawing, as Unicode.
wait_for 'screen_has "Конец работы"' || fail "the main menu's \"Конец работы\" never showed"
screen_has "Печать" || fail "no \"Печать\" on the main menu"
tmux -L "$socket" capture-pane -p -t smoke | grep -q '[─│┌┐└┘═║╔╗╚╝]' ||
  fail "no box drawing characters on the screen"
[ ! -e "$work/exit_status" ] || fail "the program ended by itself"

# F1 opens a help screen: the screen changes and the program still answers.
before=$(tmux -L "$socket" capture-pane -p -t smoke)
tmux -L "$socket" send-keys -t smoke F1
wait_for '[ "$(tmux -L "$socket" capture-pane -p -t smoke)" != "$before" ]' ||
  fail "F1 changed nothing on the screen"
tmux -L "$socket" send-keys -t smoke Escape

# SIGTERM: the program ends by the signal, and the terminal is usable.
pane_shell=$(tmux -L "$socket" display -p -t smoke '#{pane_pid}')
program_pid=$(ps -o pid= --ppid "$pane_shell" | tr -d ' ' | head -n 1)
[ -n "$program_pid" ] || fail "cannot find the program's process"
kill -TERM "$program_pid"
wait_for '[ -s "$work/stty_after" ]' || fail "the program did not end on SIGTERM"
status=$(cat "$work/exit_status")
[ "$status" = 143 ] || fail "exit status after SIGTERM is $status, not 143"
for mode in icanon echo isig icrnl opost; do
  tr ' ' '\n' <"$work/stty_after" | grep -qx -- "$mode" ||
    fail "terminal mode $mode is not back on after SIGTERM: $(cat "$work/stty_after")"
done
echo "PASS"
exit 0
