# Shared by the tests of the real program on a real terminal (tmux); sourced,
# not run. A test sets its name and calls tmux_test_setup with the program's
# path, then writes its machine.ini into $work (write_machine_ini for the
# usual one) and starts the pane.
#
# After tmux_test_setup: $program, $work (a temporary folder with home,
# config and data below it, removed at the end unless KEEP is set), $socket
# and $session (its own tmux server, killed at the end).

# tmux_test_setup NAME PROGRAM
tmux_test_setup() {
  program=$2
  command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }
  [ -x "$program" ] || { echo "no program at $program"; exit 1; }
  work=$(mktemp -d "${TMPDIR:-/tmp}/verstak-$1-XXXXXX") || exit 1
  socket="verstak-$1-$$"
  session=$1
  trap tmux_test_cleanup EXIT INT TERM HUP
  mkdir -p "$work/home" "$work/config" "$work/data"
  write_pane_script
}

tmux_test_cleanup() {
  tmux -L "$socket" kill-server >/dev/null 2>&1
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}

# The pane runs the program with standard error to a file, then records how
# it ended, the directory it is in and the terminal's modes afterwards, and
# waits to be killed.
write_pane_script() {
  cat >"$work/pane.sh" <<'PANE'
#!/bin/sh
# pane.sh PROGRAM WORK-FOLDER [ARGUMENTS...]
program=$1
work=$2
shift 2
"$program" "$@" 2>"$work/stderr"
echo $? >"$work/exit_status"
pwd >"$work/pwd_after" 2>/dev/null
stty -a >"$work/stty_after" 2>&1
exec sleep 600
PANE
  chmod +x "$work/pane.sh"
}

# start_pane FOLDER [ARGUMENTS...]: the program in an 80x25 pane started in
# FOLDER with the arguments, with a UTF-8 locale, the machine configuration
# $work/machine.ini and every folder of the user's own inside $work; TERM is
# $pane_term when set, else xterm-256color.
start_pane() {
  folder=$1
  shift
  rm -f "$work/exit_status" "$work/stty_after" "$work/stderr" "$work/pwd_after"
  tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 -c "$folder" \
    env -u LC_ALL -u LANG LANG=C.UTF-8 TERM="${pane_term:-xterm-256color}" HOME="$work/home" \
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    VERSTAK_MACHINE="$work/machine.ini" "$work/pane.sh" "$program" "$work" "$@"
}

# write_machine_ini C-FOLDER [LPT1]: drive C on the folder, the three printers
# as files in $work (lpt1.prn ...) unless LPT1 is given, the colour adapter.
write_machine_ini() {
  cat >"$work/machine.ini" <<INI
[drives]
C = $1
[printers]
LPT1 = ${2:-file:$work/lpt1.prn}
LPT2 = file:$work/lpt2.prn
LPT3 = file:$work/lpt3.prn
[screen]
adapter = colour
INI
}

# restart_program NAME: the program started afresh in $work/c on a tmux
# server of its own (verstak-NAME-PID-RUN), waited for up to its main menu.
restart_program() {
  tmux -L "$socket" kill-server >/dev/null 2>&1
  runs=$((${runs:-0} + 1))
  socket="verstak-$1-$$-$runs"
  start_pane "$work/c" || fail "tmux could not start"
  wait_for 'screen_has "Конец работы"' || fail "the main menu never showed"
}

# print_to_end: from the main menu, LONG.TXT of drive C in the mode without
# printer control, "Печать", and F2 (print to the end) in the page view.
print_to_end() {
  keys Enter
  wait_for 'screen_has "LONG.TXT"' || fail "the file selection did not list LONG.TXT"
  keys Enter
  keys Enter Up Enter Left Enter
  wait_for 'screen_has "F2 печать до конца"' || fail "the page view never showed"
  keys F2
}

# fail MESSAGE: the test fails, showing the screen. A test may define its
# own after sourcing this file.
fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  screen_text
  exit 1
}

# screen_has TEXT: the text is on the screen (a fixed string).
screen_has() {
  screen_text | grep -qF -- "$1"
}

# wait_for CONDITION: polls a shell command for up to 15 seconds.
wait_for() {
  tries=0
  while ! eval "$1"; do
    tries=$((tries + 1))
    [ "$tries" -ge 150 ] && return 1
    sleep 0.1
  done
}

keys() {
  tmux -L "$socket" send-keys -t "$session" "$@"
}

screen_text() {
  tmux -L "$socket" capture-pane -p -t "$session" 2>/dev/null
}

# The first of the terminal modes a program must give back that is not on
# after it ended; nothing when all are back.
terminal_mode_left_off() {
  for mode in icanon echo isig icrnl opost; do
    tr ' ' '\n' <"$work/stty_after" | grep -qx -- "$mode" || { echo "$mode"; return; }
  done
}
