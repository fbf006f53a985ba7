#!/bin/sh
# The real program with a machine configuration that is wrong in one line:
# it stops before touching the terminal, exit status 2, with one line on
# standard error naming the file and the line; control codes of the file
# reach that line escaped. A configuration that is right (a byte-order mark
# first) gets past this check to the terminal's.
#
# Usage: config_errors.sh PATH-TO-VERSTAK
set -u
program=${1:?usage: config_errors.sh PATH-TO-VERSTAK}
work=$(mktemp -d "${TMPDIR:-/tmp}/verstak-config-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/c" "$work/home"
ini=$work/m.ini
failed=0

# run: the program on $ini, without a terminal; sets $status and $said.
run() {
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" VERSTAK_MACHINE="$ini" \
    "$program" </dev/null >"$work/out" 2>"$work/err"
  status=$?
  said=$(cat "$work/err")
}

# refused NAME EXPECTED-MESSAGE: the configuration in $ini is refused with it.
refused() {
  run
  if [ "$status" != 2 ] || [ "$said" != "verstak: $ini:$2" ]; then
    echo "FAIL ($1): exit status $status, said: $said"
    echo "      wanted: verstak: $ini:$2"
    failed=1
  fi
}

printf '[drives]\nC = /nonexistent-verstak-drive\n' >"$ini"
refused "missing drive root" '2: drive C: "/nonexistent-verstak-drive": No such file or directory'

printf '[drives]\nC = %s\n[printers]\nLPT1 = file:/tmp/a\000b\n' "$work/c" >"$ini"
refused "NUL byte" '4: the line holds a NUL byte'

printf '[printers]\nLPT1 = file:%s/a.prn\nLPT2 = file:%s/b.prn\nLPT1 = file:%s/c.prn\n' \
  "$work" "$work" "$work" >"$ini"
refused "second LPT1" '4: printer LPT1 is given twice'

printf '[printers]\nLPT1.carriage = 15\n' >"$ini"
refused "carriage" '2: LPT1.carriage: "15" is not a print line in inches from 8 to 13.6'

# A title-setting and a screen-clearing sequence in a malformed line.
printf '[printers]\nLPT1 = \033]0;owned\007\033[2J\n' >"$ini"
run
if [ "$status" != 2 ] || grep -q "$(printf '\033')" "$work/err" ||
  ! grep -qF '"\x1B]0;owned\x07\x1B[2J" is not a printer' "$work/err"; then
  echo "FAIL (escape sequences): exit status $status, said: $(od -c "$work/err" | head -5)"
  failed=1
fi

# Right, behind a byte-order mark: the next complaint is the terminal's.
printf '\357\273\277[drives]\nC = %s\n[printers]\nLPT1 = file: %s/a.prn\n' "$work/c" "$work" >"$ini"
run
case "$said" in
  "verstak: standard input and output must be a terminal") ;;
  *) echo "FAIL (byte-order mark): exit status $status, said: $said"; failed=1 ;;
esac

[ "$failed" = 0 ] && echo "PASS"
exit "$failed"
