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
# $work/machine.ini and every folder of the user's own inside $work. The
# terminal is $VERSTAK_TEST_TERM (xterm-256color unless set; ctest runs each
# test also under "linux", the console's 8 colours and 64 pairs).
start_pane() {
  folder=$1
  shift
  rm -f "$work/exit_status" "$work/stty_after" "$work/stderr" "$work/pwd_after"
  tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 -c "$folder" \
    env -u LC_ALL -u LANG LANG=C.UTF-8 TERM="${VERSTAK_TEST_TERM:-xterm-256color}" HOME="$work/home" \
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

# What fail and screen_has use, which a test may set after sourcing this file:
#   fail_context   the step or case under way, named in the message
#   fail_screen    the command that shows the screen when a test fails
#   fail_also      a command run after it: more to show, processes to end
#   search_screen  the command whose output screen_has searches
fail_context=""
fail_screen=screen_text
fail_also=:
search_screen=screen_text

# fail MESSAGE: the test fails, showing the screen.
fail() {
  echo "FAIL${fail_context:+ ($fail_context)}: $*"
  echo "--- screen:"
  $fail_screen
  $fail_also
  exit 1
}

# screen_has TEXT...: every text is on the screen (fixed strings).
screen_has() {
  local screen text
  screen=$($search_screen) || return 1
  for text in "$@"; do
    printf '%s\n' "$screen" | grep -qF -- "$text" || return 1
  done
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

# The screen with its attributes, the same on every terminal: each line and
# each change of attributes begins with one "ESC [ FG;BG m", FG 30..37 or
# 90..97 (a bold 30..37, as 8-colour terminals show bright colours, is taken
# as 90..97) or 39, BG 40..47 or 49, then ";1" bold left over, ";4"
# underline, ";5" blink, ";7" reverse, in this order.
styled_screen() {
  tmux -L "$socket" capture-pane -p -e -t "$session" 2>/dev/null | perl -e '
    my ($fg, $bg, $bold, $under, $blink, $reverse) = (39, 49, 0, 0, 0, 0);
    sub code {
      my $f = $fg;
      my $b = $bold;
      if ($b && $f >= 30 && $f <= 37) { $f += 60; $b = 0 }
      elsif ($b && $f >= 90 && $f <= 97) { $b = 0 }
      return "\e[$f;$bg" . ($b ? ";1" : "") . ($under ? ";4" : "") . ($blink ? ";5" : "") .
        ($reverse ? ";7" : "") . "m";
    }
    while (my $line = <STDIN>) {
      chomp $line;
      my ($out, $shown) = ("", "");
      for my $part (split /(\e\[[0-9;:]*m)/, $line) {
        if ($part =~ /^\e\[([0-9;:]*)m$/) {
          my @codes = length $1 ? split(/[;:]/, $1) : (0);
          while (@codes) {
            my $c = shift @codes;
            $c = 0 if $c eq "";
            if ($c == 0) { ($fg, $bg, $bold, $under, $blink, $reverse) = (39, 49, 0, 0, 0, 0) }
            elsif ($c == 1) { $bold = 1 }
            elsif ($c == 22) { $bold = 0 }
            elsif ($c == 4) { $under = 1 }
            elsif ($c == 24) { $under = 0 }
            elsif ($c == 5) { $blink = 1 }
            elsif ($c == 25) { $blink = 0 }
            elsif ($c == 7) { $reverse = 1 }
            elsif ($c == 27) { $reverse = 0 }
            elsif (($c >= 30 && $c <= 37) || $c == 39 || ($c >= 90 && $c <= 97)) { $fg = $c }
            elsif (($c >= 40 && $c <= 47) || $c == 49) { $bg = $c }
            elsif ($c >= 100 && $c <= 107) { $bg = $c - 60 }
            elsif ($c == 38 || $c == 48) {
              my $kind = shift(@codes) // 0;
              my $n = $kind == 5 ? shift(@codes) // 0 : -1;
              splice(@codes, 0, 3) if $kind == 2;
              if ($n >= 0 && $n < 16) {
                if ($c == 38) { $fg = $n < 8 ? 30 + $n : 82 + $n } else { $bg = 40 + $n % 8 }
              }
            }
          }
          next;
        }
        next if $part eq "";
        my $now = code();
        if ($now ne $shown) { $out .= $now; $shown = $now }
        $out .= $part;
      }
      print $out, "\n";
    }'
}

# The first of the terminal modes a program must give back that is not on
# after it ended; nothing when all are back.
terminal_mode_left_off() {
  for mode in icanon echo isig icrnl opost; do
    tr ' ' '\n' <"$work/stty_after" | grep -qx -- "$mode" || { echo "$mode"; return; }
  done
}
