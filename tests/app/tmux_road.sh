#!/bin/sh
# The road of one file through the real program on a real terminal (tmux),
# with real key presses: the main menu of a start without a settings file,
# the settings screen (printer type Epson FX), the file selection into a
# subfolder, the font "машинка" dense with double strike, interval 2.3, the
# page view, F10, and the end of work. Checks the screens on the way, the
# bytes the printer port captured (reset, font download, graphics), the exit
# status, the terminal's modes and the current directory afterwards.
#
# Usage: tmux_road.sh PATH-TO-VERSTAK
# Exit status: 0 passed, 1 failed, 77 skipped (no tmux or perl).
set -u

command -v perl >/dev/null 2>&1 || { echo "perl is not installed: skipped"; exit 77; }
. "$(dirname "$0")/tmux_lib.sh"
tmux_test_setup road "${1:?usage: tmux_road.sh PATH-TO-VERSTAK}"

# Drive C: is the whole temporary folder; the program starts in C:\start,
# which holds only the subfolder with the text. The configuration folder is
# on the drive too, so the settings file would land inside this folder.
mkdir -p "$work/start/docs"
start="$work/start"
# A short invoice with a framed table, CR LF line ends, code page 866.
sed 's/$/\r/' <<'TEXT' | iconv -f UTF-8 -t CP866 >"$start/docs/SCHET.TXT" || exit 1
Счёт № 17 от 3 марта
┌────────────┬────────┐
│ Товар      │ Цена   │
├────────────┼────────┤
│ Бумага     │  12.50 │
│ Лента      │   4.20 │
└────────────┴────────┘
TEXT
write_machine_ini "$work"


# A failure shows the screen marked: chosen values in {}, the cursor bar in [].
fail_screen=marked_screen

# The screen as text, with the program's colours made visible: a chosen
# value (bright red) in {braces}, the cursor bar (bright white) in [brackets].
marked_screen() {
  styled_screen | perl -e '
    my $fg = 39;
    my @open = ("", "{", "["), @close = ("", "}", "]");
    while (my $line = <STDIN>) {
      chomp $line;
      my ($state, $out) = (0, "");
      for my $part (split /(\e\[[0-9;]*m)/, $line) {
        if ($part =~ /^\e\[([0-9;]*)m$/) {
          my @codes = length $1 ? split(/;/, $1) : (0);
          while (@codes) {
            my $code = shift @codes;
            if ($code == 0) { $fg = 39 }
            elsif (($code >= 30 && $code <= 39 && $code != 38) || ($code >= 90 && $code <= 97)) { $fg = $code }
            elsif ($code == 38 || $code == 48) { my $kind = shift(@codes) // 0; splice(@codes, 0, $kind == 5 ? 1 : 3) }
          }
          next;
        }
        next if $part eq "";
        my $want = $fg == 91 ? 1 : $fg == 97 ? 2 : 0;
        if ($want != $state) { $out .= $close[$state] . $open[$want]; $state = $want }
        $out .= $part;
      }
      print $out, $close[$state], "\n";
    }'
}

# The screen both as plain text and marked: a text without marks is found
# whatever its colours.
both_screens() {
  tmux -L "$socket" capture-pane -p -t "$session" 2>/dev/null && marked_screen 2>/dev/null
}

# screen_has finds a text on either.
search_screen=both_screens

# await WHAT TEXT...: waits for a screen holding every text.
await() {
  what=$1
  shift
  wanted=$(printf '%s\n' "$@")
  wait_for screen_has_wanted || fail "$what never showed (waited for: $*)"
}
# The screen holds every line of $wanted.
screen_has_wanted() {
  screen=$(both_screens) || return 1
  printf '%s\n' "$wanted" | while IFS= read -r text; do
    printf '%s\n' "$screen" | grep -qF -- "$text" || exit 1
  done
}

# The printer file has grown past the preparation (sent when the file was
# opened) and its size stays unchanged over a second of polls: the sheet is out.
printing_done() {
  size=$(wc -c <"$work/lpt1.prn" 2>/dev/null) || return 1
  [ "$size" -gt 2709 ] || return 1
  [ "$size" = "${last_size:-}" ] || { last_size=$size; same_polls=0; return 1; }
  same_polls=$((same_polls + 1))
  [ "$same_polls" -ge 10 ]
}

# bytes FROM COUNT: decimal values of the captured bytes, space-separated.
bytes() {
  od -An -v -tu1 -j "$1" -N "$2" "$work/lpt1.prn" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'
}

start_pane "$start" || fail "tmux could not start"

fail_context="main menu"
await "the main menu" "Конец работы" "П Р О Г Р А М М А    П Е Ч А Т И   Т Е К С Т О В" \
  "[ Выбор файла"
# The defaults of a start without a settings file: interval 1.4, 63 lines.
screen_has "└─── {1.4}" || fail "the interval is not the default 1.4"
screen_has "│ Строк на листе ├─ { 63} " || fail "the lines per sheet are not the default 63"
[ -z "$(find "$work" -iname 'verstak.ini')" ] || fail "a settings file exists before the start"

fail_context="settings screen"
keys Up Left
await "the settings screen" "Установка и сохранение параметров" "Epson FX"
keys Down Enter Up Enter
await "Epson FX chosen" "{ Epson FX"
keys Escape
wait_for '! screen_has "Установка и сохранение параметров"' ||
  fail "Esc did not close the settings screen"
await "the main menu after the settings" "[ Выбор файла"

fail_context="file selection"
keys Enter
await "the start folder's listing" "    C:\\start" "│ ..    " "│ docs    "
keys Down Enter
await "the subfolder's listing" "    C:\\start\\docs" "│ SCHET.TXT    "
keys Down Enter
await "the main menu with the file chosen" "│ Выбор файла ├─>{SCHET.TXT}" "[ Шрифт"

fail_context="font"
keys Enter Down Down Enter
await "the font \"машинка\" chosen" "─{ машинка }─"
keys Down Right Enter
await "dense double strike chosen" "{плотный}  *  {*}" "[ Интервал"

fail_context="interval"
keys Enter
wait_for '! screen_has "└─── {1.4}"' || fail "Enter did not open the interval field"
keys -l 2.3
await "the interval 2.3" "└─── {2.3}" "[ Строк на листе"

fail_context="page view"
keys Left Enter
await "the page view" "F10 печ.листа" "║Счёт № 17 от 3 марта" "Лист    1" \
  "П О С Л Е Д Н И Й   Л И С Т"

fail_context="printing"
last_size=""
same_polls=0
keys F10
wait_for printing_done || fail "F10 printed nothing, or the printing never came to rest"
screen_has "Лист    1" || fail "the page view is gone after printing"
keys Escape
await "the main menu after the page view" "Конец работы" "[ Выбор файла"
screen_has "Прекратить печать" && fail "Esc came while the sheet was still printing"

fail_context="end of work"
keys Left Down Enter
wait_for '[ -s "$work/stty_after" ]' || fail "the program did not end"
status=$(cat "$work/exit_status")
[ "$status" = 0 ] || fail "exit status $status, not 0; standard error: $(cat "$work/stderr")"
left_off=$(terminal_mode_left_off)
[ -z "$left_off" ] || fail "terminal mode $left_off is not back on: $(cat "$work/stty_after")"
[ "$(cat "$work/pwd_after")" = "$start" ] ||
  fail "the directory after the program is $(cat "$work/pwd_after"), not $start"
[ -z "$(find "$work" -iname 'verstak.ini')" ] || fail "a settings file was written without F9"
size=$(wc -c <"$work/lpt1.prn")
expected_summary="LPT1: $size bytes appended to $work/lpt1.prn"
[ "$(cat "$work/stderr")" = "$expected_summary" ] ||
  fail "standard error is \"$(cat "$work/stderr")\", not \"$expected_summary\""

fail_context="printer bytes"
# 27 64      ESC @         initialise
# 27 56      ESC 8         ignore the paper-out sensor
# 27 54      ESC 6         codes 128..159 printable
# 27 58 0 0 0  ESC : NUL NUL NUL  copy the printer's characters to the download area
# 0          NUL           (filler of the copy command)
# 27 38 0 32 255  ESC & NUL 32 255  definitions of codes 32..255 follow
# 139        the attribute byte of code 32
header="27 64 27 56 27 54 27 58 0 0 0 0 27 38 0 32 255 139"
[ "$(bytes 0 18)" = "$header" ] || fail "the stream begins with \"$(bytes 0 18)\", not \"$header\""
# 224 definitions of 12 bytes from byte 17, each beginning with the
# attribute byte 139; 17 + 224 * 12 = 2705.
attributes=$(od -An -v -tu1 -j 17 -N 2688 -w12 "$work/lpt1.prn" | awk '{ print $1 }' | sort | uniq -c |
  awk '{ print $1 "x" $2 }')
[ "$attributes" = "224x139" ] || fail "the 224 definitions do not each begin with 139: $attributes"
# 27 37 1 0  ESC % 1 NUL  the downloaded set: the download is 2,709 bytes.
[ "$(bytes 2705 4)" = "27 37 1 0" ] || fail "byte 2705 on is \"$(bytes 2705 4)\", not ESC % 1 NUL"
# The sheet's first advance: 15 NUL filler, ESC 3 NUL CR ESC 3 2 LF, 90 NUL
# filler; then the first line in graphics: ESC % NUL NUL (the printer's own
# set), ESC 3 NUL and the first pass, opened by ESC L or ESC Z.
nuls() { awk -v n="$1" 'BEGIN { for (i = 1; i <= n; i++) printf "%s0", (i > 1 ? " " : "") }'; }
advance="$(nuls 15) 27 51 0 13 27 51 2 10 $(nuls 90)"
[ "$(bytes 2709 113)" = "$advance" ] || fail "the sheet's first advance is \"$(bytes 2709 113)\""
line_start=$(bytes 2822 10)
case "$line_start" in
  "27 37 0 0 27 51 0 32 27 76" | "27 37 0 0 27 51 0 32 27 90") ;;
  *) fail "the first line does not start with a graphics pass: \"$line_start\"" ;;
esac
[ "$size" -gt 2832 ] || fail "the stream ends after the first pass header ($size bytes)"
echo "PASS"
exit 0
