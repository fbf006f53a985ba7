#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what arrived: the
# programs (the renderer run from there on a small stream), a manual page for
# each of them (rendered by man when it is there), and no page naming a
# program of ours that was not installed; the print service's filter where
# CUPS looks for filters and its PPD where CUPS looks for models, both
# relative to the prefix, giving the bytes the installed verstak-print gives;
# the settings saved and read per user, never in the prefix.
# Usage: install_test.sh CMAKE BUILD_DIR
set -euo pipefail
cmake_command=$1
build_dir=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

fail() {
  echo "install_test: $*" >&2
  exit 1
}

"$cmake_command" --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }

for program in bin/verstak bin/verstak-print bin/verstak-render lib/cups/filter/verstak-cups-filter; do
  [ -f "$prefix/$program" ] || fail "$program was not installed"
  [ -x "$prefix/$program" ] || fail "$program is not executable"
done
# One version: --version, the manual pages' title lines and the PPD.
version=$("$prefix/bin/verstak-print" --version | sed -n 's/^verstak-print //p')
[ -n "$version" ] || fail "verstak-print --version names no version"
"$prefix/bin/verstak" --version | grep -qxF "verstak, Версия $version" ||
  fail "verstak --version does not name version $version"
for program in "$prefix"/bin/*; do
  name=$(basename "$program")
  page=$prefix/share/man/man1/$name.1
  [ -f "$page" ] || fail "$name was installed without share/man/man1/$name.1"
  sed "1s/ \"verstak\" / \"verstak $version\" /" "$(dirname "$0")/../../docs/$name.1" |
    cmp -s "$page" - ||
    fail "the installed manual page of $name is not docs/$name.1 of version $version"
  for named in $(sed 's/\\-/-/g' "$page" | grep -oE '\bverstak(-[a-z]+)*\b' | sort -u); do
    [ -x "$prefix/bin/$named" ] || [ -x "$prefix/lib/cups/filter/$named" ] ||
      fail "the page of $name names $named, which was not installed"
  done
done
ppd=$prefix/share/ppd/verstak/verstak.ppd
[ -f "$ppd" ] || fail "share/ppd/verstak/verstak.ppd was not installed"
grep -q '^\*NickName: "9-pin Epson FX (Verstak fonts)"$' "$ppd" || fail "the PPD does not have its name"
grep -qxF "*FileVersion: \"$version\"" "$ppd" || fail "the PPD is not of version $version"
if command -v cupstestppd >/dev/null 2>&1; then
  # The filter is looked for in the system's folder, where this prefix did not put it.
  cupstestppd -W filters "$ppd" >"$work/ppd.log" 2>&1 || { cat "$work/ppd.log" >&2; fail "cupstestppd fails the PPD"; }
fi

# The installed verstak-print and filter give the same bytes for a text.
printf 'Hello\r\n' >"$work/hello.txt"
HOME=$work XDG_CONFIG_HOME=$work/config "$prefix/bin/verstak-print" -o "$work/print.prn" "$work/hello.txt" ||
  fail "the installed verstak-print failed"
PPD=$ppd "$prefix/lib/cups/filter/verstak-cups-filter" 1 user title 1 "" "$work/hello.txt" >"$work/filter.prn" ||
  fail "the installed filter failed"
cmp -s "$work/print.prn" "$work/filter.prn" || fail "the installed filter and verstak-print differ"

# The installed renderer works on its own: "A", carriage return, form feed
# make one sheet.
printf 'A\r\f' >"$work/job.prn"
"$prefix/bin/verstak-render" "$work/job.prn" "$work/sheets" >"$work/render.log" 2>&1 ||
  { cat "$work/render.log" >&2; fail "the installed verstak-render failed"; }
[ -s "$work/sheets/job-001.png" ] || fail "the installed verstak-render wrote no sheet"
# png_width FILE: the width in the PNG header.
png_width() {
  od -An -tu1 -j16 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'
}
[ "$(png_width "$work/sheets/job-001.png")" = 2040 ] || fail "the sheet is not 8.5 inches wide"
# A wide carriage: 13.6 inches of print line on paper half an inch wider.
"$prefix/bin/verstak-render" --carriage 13.6 --name wide "$work/job.prn" "$work/sheets" \
  >"$work/render.log" 2>&1 || { cat "$work/render.log" >&2; fail "--carriage 13.6 failed"; }
[ "$(png_width "$work/sheets/wide-001.png")" = 3384 ] ||
  fail "a 13.6-inch carriage gives a sheet $(png_width "$work/sheets/wide-001.png") dots wide"
"$prefix/bin/verstak-render" --carriage 14 "$work/job.prn" "$work/sheets" >/dev/null 2>&1 &&
  fail "--carriage 14 was taken"
"$prefix/bin/verstak-render" --help | grep -q '^Usage: verstak-render' ||
  fail "the installed verstak-render gives no usage"

if command -v man >/dev/null 2>&1; then
  for page in "$prefix"/share/man/man1/*.1; do
    MANWIDTH=80 man --warnings -l "$page" >"$work/page.txt" 2>"$work/man.log" ||
      { cat "$work/man.log" >&2; fail "man cannot render $(basename "$page")"; }
    [ ! -s "$work/man.log" ] || { cat "$work/man.log" >&2; fail "man warns about $(basename "$page")"; }
    grep -q '^NAME' "$work/page.txt" || fail "the rendered $(basename "$page") has no NAME section"
    grep -q "^ *$(basename "$page" .1) " "$work/page.txt" ||
      fail "the rendered $(basename "$page") does not name its program"
  done
else
  echo "install_test: man is missing; the page was not rendered" >&2
fi

# The installed programs keep their settings per user: F9 of the installed
# verstak saves into $XDG_CONFIG_HOME/verstak (never into the prefix), and
# the installed verstak-print reads them from there.
if command -v tmux >/dev/null 2>&1; then
  mkdir -p "$work/home" "$work/c"
  # The host's root on a drive too, so that the prefix (writable here) is
  # within the machine's reach, as for a user who mounts /.
  printf '[drives]\nC = %s\nZ = /\n[printers]\nLPT1 = file:%s\n' "$work/c" "$work/lpt1.prn" \
    >"$work/machine.ini"
  socket="verstak-install-$$"
  tmux -L "$socket" -f /dev/null new-session -d -s install -x 80 -y 25 -c "$work/c" \
    env -u LC_ALL -u LANG LANG=C.UTF-8 TERM=xterm-256color HOME="$work/home" \
    XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    VERSTAK_MACHINE="$work/machine.ini" "$prefix/bin/verstak" ||
    fail "tmux could not start the installed verstak"
  trap 'tmux -L "$socket" kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
  screen_has() { tmux -L "$socket" capture-pane -p -t install 2>/dev/null | grep -qF -- "$1"; }
  wait_screen() {
    for _ in $(seq 150); do screen_has "$1" && return 0; sleep 0.1; done
    fail "the installed verstak never showed \"$1\""
  }
  wait_screen "Конец работы"
  # From "Выбор файла": Up to "Выбор устройства", Left opens the settings;
  # "Тип принтера", Epson FX, then F9.
  tmux -L "$socket" send-keys -t install Up Left
  wait_screen "F9 - сохранение"
  tmux -L "$socket" send-keys -t install Down Enter Up Enter F9
  wait_screen "Параметры сохранены в "
  tmux -L "$socket" kill-server >/dev/null 2>&1 || true
  saved=$work/config/verstak/Verstak.ini
  [ -f "$saved" ] && [ "$(stat -c %s "$saved")" = 32 ] ||
    fail "F9 of the installed verstak did not save into \$XDG_CONFIG_HOME/verstak"
  [ -z "$(find "$prefix" -iname 'verstak.ini')" ] || fail "a settings file was written into the prefix"
  HOME=$work/home XDG_CONFIG_HOME=$work/config "$prefix/bin/verstak-print" --font fast \
    -o "$work/saved.prn" "$work/hello.txt" || fail "the installed verstak-print failed"
  HOME=$work/home XDG_CONFIG_HOME=$work/none "$prefix/bin/verstak-print" --font fast \
    --printer epson -o "$work/epson.prn" "$work/hello.txt" || fail "the installed verstak-print failed"
  cmp -s "$work/saved.prn" "$work/epson.prn" ||
    fail "the installed verstak-print did not read the saved printer type"
  # The print service's filter reads no one's settings: neither the user's
  # nor a Verstak.ini beside it.
  cp "$saved" "$prefix/lib/cups/filter/Verstak.ini"
  HOME=$work/home XDG_CONFIG_HOME=$work/config PPD=$ppd \
    "$prefix/lib/cups/filter/verstak-cups-filter" 1 user title 1 "" "$work/hello.txt" \
    >"$work/filter-again.prn" || fail "the installed filter failed"
  rm "$prefix/lib/cups/filter/Verstak.ini"
  cmp -s "$work/filter.prn" "$work/filter-again.prn" || fail "the filter read a settings file"
else
  echo "install_test: tmux is missing; the installed program's saving was not tried" >&2
fi
